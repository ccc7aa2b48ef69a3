#include "core/app/FeedFiles.h"

#include "core/app/AppContext.h"
#include "core/app/FeedPromptText.h"
#include "core/app/MasterConfig.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"

#include <memory>

std::vector<IPrompts::FileFilter> CFeedFiles::Filters(const char* patterns) const
{
    return {
        {m_context.LangText(17001), patterns},
        {m_context.LangText(17002), "*"},
    };
}

CFeedFiles::OpenResult CFeedFiles::Open(const std::string& path, int* index) const
{
    CMasterConfig& config = *m_context.m_pConfig;
    // The same file open twice would let two entries overwrite each other's edits.
    if (const int open = config.OpenFeedIndex(path); open >= 0) {
        if (index)
            *index = open;
        return kAlreadyOpen;
    }
    config.m_feedList.push_back(std::make_unique<CFeedDocument>(m_context, std::string(), false));
    CFeedDocument& feed = *config.m_feedList.back();
    feed.SetFilePath(path);
    if (!CRssReader::ReadFeed(feed)) {
        feed.Discard();
        Tell(m_context.LangText(16001));
        return kNotAFeed;
    }
    ReadArchive(feed);
    if (index)
        *index = static_cast<int>(config.m_feedList.size() - 1);
    return kOpened;
}

void CFeedFiles::ReadArchive(CFeedDocument& feed) const
{
    if (feed.m_location.m_archiveFileName.empty())
        return;
    if (!CArchiveFile::ReadArchive(feed)) {
        Tell(m_context.LangText(16012) + m_context.m_userDataFolder + feed.m_location.m_archiveFileName);
        feed.ClearArchive();
    }
    // An archive that another entry holds too (a hand-edited configuration) is copied into one of
    // this feed's own at once: deleting either feed later must not take the other's articles.
    if (!m_context.ArchiveHeldByOther(feed, feed.m_location.m_archiveFileName))
        return;
    feed.m_location.m_archiveFileName = std::to_string(feed.NewUniqueNumber(1)) + "_Archive.ar";
    feed.m_archiveChanged = 1;
    SaveArchiveFile(feed, true);
}

void CFeedFiles::LocateFeedFile(size_t index) const
{
    CMasterConfig& config = *m_context.m_pConfig;
    if (index >= config.m_feedList.size() || !config.m_feedList[index] || config.m_feedList[index]->m_removed)
        return;
    if (!m_context.m_pPrompts)
        return;
    CFeedDocument& feed = *config.m_feedList[index];
    const std::string& start = config.m_feedPath.empty() ? m_context.m_defaultFeedFolder : config.m_feedPath;
    const std::string chosen = m_context.m_pPrompts->ChooseOpenFile(Filters(kOpenPatterns), start);
    if (chosen.empty() || config.IsFeedOpen(chosen))
        return;
    feed.SetFilePath(chosen);
    if (CRssReader::ReadFeed(feed)) {
        ReadArchive(feed);
        return;
    }
    feed.Discard(false);
    Tell(m_context.LangText(16001));
}

int CFeedFiles::NewFeed(FirstArticle firstArticle) const
{
    CMasterConfig& config = *m_context.m_pConfig;
    auto feed = std::make_unique<CFeedDocument>(m_context, config.NewFeedTitle(m_context), true);
    feed->m_channel.m_version = CFeedDocument::kVersion20;
    feed->m_changed = 1;
    if (firstArticle == kWithArticle)
        feed->NewArticle(CFeedDocument::kArticles);
    config.m_feedList.push_back(std::move(feed));
    return static_cast<int>(config.m_feedList.size() - 1);
}

bool CFeedFiles::SaveFeedFile(CFeedDocument& feed, bool quiet) const
{
    std::string cause;
    if (CRssWriter::WriteFeed(feed, &cause))
        return true;
    SaveFailed(feed.m_location.m_folder, feed.m_location.m_fileName, cause, quiet);
    return false;
}

bool CFeedFiles::SaveArchiveFile(CFeedDocument& feed, bool quiet) const
{
    std::string cause;
    if (CArchiveFile::WriteArchive(feed, &cause))
        return true;
    SaveFailed(m_context.m_userDataFolder, feed.m_location.m_archiveFileName, cause, quiet);
    return false;
}

void CFeedFiles::SaveFailed(
    const std::string& folder, const std::string& fileName, const std::string& cause, bool quiet) const
{
    m_context.Log("Save failed : " + folder + fileName + (cause.empty() ? std::string() : " : " + cause));
    if (!quiet)
        Tell(CFeedPromptText::SaveErrorMessage(m_context, folder, fileName, cause));
}

bool CFeedFiles::SaveFeedAndArchive(CFeedDocument& feed) const
{
    return SaveFeedFile(feed) && SaveArchiveFile(feed);
}

void CFeedFiles::Tell(const std::string& text) const
{
    if (m_context.m_pPrompts)
        m_context.m_pPrompts->Message(text);
}
