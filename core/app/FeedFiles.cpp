/*
 * Passes reads and writes on to the feed reader, the feed writer and the archive file, and turns
 * their outcome into messages. The feed is read first, its archive in a separate call afterwards.
 * Both saves share one failure path, where quiet holds back the message but not the log line.
 * Every message goes through Tell, which drops it when the context has no prompts.
 */
#include "core/app/FeedFiles.h"

#include "core/app/AppContext.h"
#include "core/app/FeedPromptText.h"
#include "core/app/TextKeys.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssWriter.h"

std::vector<IPrompts::FileFilter> CFeedFiles::Filters(const char* patterns) const
{
    return {
        {m_context.LangText(TextKey::kRssFiles), patterns},
        {m_context.LangText(TextKey::kAllFiles), "*"},
    };
}

CRssReader::Result CFeedFiles::Read(CFeedDocument& feed) const
{
    CRssReader::Result result = CRssReader::ReadFeed(feed);
    TellReadResult(feed, result);
    return result;
}

void CFeedFiles::TellReadResult(const CFeedDocument& feed, const CRssReader::Result& result) const
{
    // A refused file returns here, so a read shows one message at most.
    if (!result.Accepted()) {
        Tell(m_context.LangText(TextKey::kNotRss));
        return;
    }
    if (!result.Complete())
        Tell(CFeedPromptText::PartialReadMessage(m_context, feed.m_channel.m_title, result.m_detail));
}

void CFeedFiles::ReadArchive(CFeedDocument& feed) const
{
    if (!CArchiveFile::ReadArchive(feed)) {
        TellArchiveUnreadable(feed);
        feed.ClearArchive();
    }
}

void CFeedFiles::TellArchiveUnreadable(const CFeedDocument& feed) const
{
    // Folder and name are joined as they are, so the folder must end in a separator.
    Tell(m_context.LangText(TextKey::kLoadError) + m_context.m_userDataFolder + feed.m_location.m_archiveFileName);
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
    // Logged before the message and whatever quiet says; an empty cause leaves out the last " : "
    // as well.
    m_context.Log("Save failed : " + folder + fileName + (cause.empty() ? std::string() : " : " + cause));
    if (!quiet)
        Tell(CFeedPromptText::SaveErrorMessage(m_context, folder, fileName, cause));
}

void CFeedFiles::Tell(const std::string& text) const
{
    if (m_context.m_pPrompts)
        m_context.m_pPrompts->Message(text);
}
