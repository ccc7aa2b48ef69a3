/*
 * Holds the open feeds in a list of slots and carries out what is done with them as a whole:
 * restoring, opening, creating, saving, deleting, and the questions before upload, preview and
 * closing. Feeds are addressed by slot index; slots are appended and not erased here, so an index
 * keeps its meaning after a feed is dropped. A restore first makes pending slots with
 * BeginRestore, then ReadEntry reads a feed apart from the workspace and Restored puts it into its
 * slot. LiveFeed hides pending and removed feeds from the other steps. Observers hear of results
 * through Notify.
 */
#include "core/app/Workspace.h"

#include "core/app/TextKeys.h"
#include "core/feed/FeedEditor.h"

#include "core/app/AppContext.h"
#include "core/app/FeedFiles.h"
#include "core/app/FeedPromptText.h"
#include "core/app/FileTrash.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/WorkspaceObserver.h"
#include "core/feed/ArchiveFile.h"
#include "core/publish/ImageCollector.h"
#include "core/publish/MediaCollector.h"
#include "core/publish/RelativePath.h"
#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationRules.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The error_code form makes a path that can't be examined count as no file instead of throwing.
bool IsFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Reads the leading digits only, so a name that starts with "12." gives 12 and one without leading
// digits gives 0.
uint32_t ArchiveNumber(const std::string& name)
{
    return static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 10));
}

// A feed as the configuration lists it, not read yet.
std::unique_ptr<CFeedDocument> FeedOf(const IFeedEnvironment& environment, const CWorkspaceEntry& entry)
{
    auto feed = std::make_unique<CFeedDocument>(environment, entry.m_name, false);
    feed->m_location = entry.m_location;
    feed->m_publishing = entry.m_publishing;
    feed->m_view = entry.m_view;
    return feed;
}

// The name is left empty; PendingEntries fills it in from the feed's title.
CWorkspaceEntry EntryOf(const CFeedDocument& feed)
{
    CWorkspaceEntry entry;
    entry.m_location = feed.m_location;
    entry.m_publishing = feed.m_publishing;
    entry.m_view = feed.m_view;
    return entry;
}

}  // namespace

CWorkspace::CWorkspace(CAppContext& context) : m_context(context)
{
    context.m_pWorkspace = this;
}

CWorkspace::~CWorkspace()
{
    // Another workspace may have put itself into the context since; its pointer must stay.
    if (m_context.m_pWorkspace == this)
        m_context.m_pWorkspace = nullptr;
}

void CWorkspace::AddObserver(IWorkspaceObserver* observer)
{
    // A null pointer is ignored, and a second registration too, so that one notice doesn't reach
    // an observer twice.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CWorkspace::RemoveObserver(IWorkspaceObserver* observer)
{
    std::erase(m_observers, observer);
}

template <class Notice> void CWorkspace::Notify(const Notice& notice) const
{
    // An observer may go away while it is notified.
    const std::vector<IWorkspaceObserver*> observers = m_observers;
    // The copy is walked and the current list is asked before each call. An observer removed by an
    // earlier one is therefore not called any more, and one added meanwhile hears only the next
    // notice.
    for (IWorkspaceObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            notice(*observer);
    }
}

CFeedFiles CWorkspace::Files() const
{
    return CFeedFiles(m_context);
}

// The gate for work on a feed: null for an index out of range, a feed still waiting to be read and
// a removed one. The slot keeps ownership of the document returned.
CFeedDocument* CWorkspace::LiveFeed(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    const Slot& slot = m_feeds[static_cast<size_t>(index)];
    return slot.m_feed && !slot.m_pending && !slot.m_feed->m_removed ? slot.m_feed.get() : nullptr;
}

int CWorkspace::LiveFeedCount() const
{
    return static_cast<int>(LiveFeedIndexes().size());
}

// The indexes are a snapshot, so a caller can discard or save feeds while walking them.
std::vector<int> CWorkspace::LiveFeedIndexes() const
{
    std::vector<int> indexes;
    for (int i = 0; i < Count(); ++i) {
        if (LiveFeed(i))
            indexes.push_back(i);
    }
    return indexes;
}

// Looks at pending feeds too: a file whose restore hasn't finished already counts as open.
int CWorkspace::OpenFeedIndex(const std::string& path) const
{
    for (int i = 0; i < Count(); ++i) {
        const CFeedDocument* feed = m_feeds[static_cast<size_t>(i)].m_feed.get();
        if (!feed || feed->m_removed || feed->m_location.m_fileName.empty())
            continue;
        const std::string open = feed->FilePath();
        std::error_code error;
        // Equal text settles it without touching the disk; equivalent also finds one file under
        // two spellings or through a link. If the paths can't be compared, they count as
        // different.
        if (open == path || (std::filesystem::equivalent(open, path, error) && !error))
            return i;
    }
    return -1;
}

int CWorkspace::Add(std::unique_ptr<CFeedDocument> feed)
{
    m_feeds.push_back({std::move(feed), false});
    return Count() - 1;
}

// Fills the list with unread feeds at once, in the order of the entries, so that each has its
// index before any file is read.
void CWorkspace::BeginRestore(const std::vector<CWorkspaceEntry>& entries)
{
    for (const CWorkspaceEntry& entry : entries) {
        m_feeds.push_back({FeedOf(m_context, entry), true});
        // Deliver compares with this index to decide whether closing all further unreadable feeds
        // is still worth offering.
        m_lastEntry = Count() - 1;
    }
    // Added up, not set, because the count of finished feeds isn't reset either: after rounds of 3
    // and 2 entries, progress ends at 5 of 5.
    m_restoreTotal += static_cast<int>(entries.size());
    // A Cancel given in an earlier round must not close feeds of this one unasked.
    m_closeUnreadable = false;
}

// Pairs each unread entry with its slot index, which has to come back to Restored with the feed
// that was read.
std::vector<std::pair<int, CWorkspaceEntry>> CWorkspace::PendingEntries() const
{
    std::vector<std::pair<int, CWorkspaceEntry>> pending;
    for (int i = 0; i < Count(); ++i) {
        const Slot& slot = m_feeds[static_cast<size_t>(i)];
        if (slot.m_pending) {
            CWorkspaceEntry entry = EntryOf(*slot.m_feed);
            entry.m_name = slot.m_feed->m_channel.m_title;
            pending.emplace_back(i, std::move(entry));
        }
    }
    return pending;
}

// Works on its arguments alone and neither asks nor tells anything. Failures travel in the result,
// and Deliver reports them later.
CWorkspace::ReadEntryResult CWorkspace::ReadEntry(const IFeedEnvironment& environment, const CWorkspaceEntry& entry)
{
    ReadEntryResult result;
    result.m_feed = FeedOf(environment, entry);
    result.m_read = CRssReader::ReadFeed(*result.m_feed);
    // The archive is read only for an accepted feed. When that fails, whatever part of it arrived
    // is cleared, while the feed itself stays usable.
    if (result.m_read.Accepted() && !CArchiveFile::ReadArchive(*result.m_feed)) {
        result.m_archiveRead = false;
        result.m_feed->ClearArchive();
    }
    return result;
}

bool CWorkspace::Restoring() const
{
    return std::any_of(m_feeds.begin(), m_feeds.end(), [](const Slot& slot) { return slot.m_pending; });
}

// Delivers one feed at a time. If feed 1 arrives while the question about feed 0 is open, the
// inner call only queues it and returns; the loop of the outer call picks it up after the answer.
void CWorkspace::Restored(int index, ReadEntryResult read)
{
    m_deliveries.emplace_back(index, std::move(read));
    // A question's event loop may hand over the next feed: it waits for the question's answer.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_deliveries.empty()) {
        // Taken out of the queue before delivery, because a nested call can append to the queue
        // while Deliver runs.
        auto [next, result] = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        Deliver(next, std::move(result));
    }
    m_delivering = false;
}

void CWorkspace::Deliver(int index, ReadEntryResult read)
{
    // A second result for the same slot, or one without a feed, is dropped and doesn't count
    // towards the progress.
    if (index < 0 || index >= Count() || !m_feeds[static_cast<size_t>(index)].m_pending || !read.m_feed)
        return;
    Slot& slot = m_feeds[static_cast<size_t>(index)];
    // The document read replaces the placeholder, so pointers to the placeholder end here.
    // Clearing the pending mark makes the feed visible to LiveFeed.
    slot.m_feed = std::move(read.m_feed);
    slot.m_pending = false;
    // Refers to the document and not to the slot: the list may grow while a question is open,
    // which can move slots but not the documents they point to.
    CFeedDocument& feed = *slot.m_feed;
    const CFeedFiles files = Files();
    bool live = true;
    if (read.m_read.Accepted()) {
        if (!read.m_archiveRead)
            files.TellArchiveUnreadable(feed);
        files.TellReadResult(feed, read.m_read);
        SeparateSharedArchive(feed);
    } else {
        // Cancel also stands for not asking: without prompts, or after an earlier Cancel, the feed
        // is closed silently.
        IPrompts::Answer answer = IPrompts::Cancel;
        if (!m_closeUnreadable && m_context.m_pPrompts) {
            std::string question = m_context.LangText(TextKey::kLoadError) + "\n\n" + feed.FilePath() + "\n\n"
                + m_context.LangText(TextKey::kSearchForFile);
            // Cancel is offered only while the list holds a later entry; for the last one Yes and
            // No are enough.
            if (index < m_lastEntry) {
                question += "\n\n" + m_context.LangText(TextKey::kCloseUnreadable);
                answer = m_context.m_pPrompts->AskYesNoCancel(question);
            } else {
                answer = m_context.m_pPrompts->AskYesNo(question);
            }
        }
        if (answer == IPrompts::Yes) {
            LocateFeedFile(index);
            // Looking for the file can itself end with the feed discarded, so its state is asked
            // again.
            live = LiveFeed(index) != nullptr;
        } else {
            // Closed without its archive going: the file may only be out of reach for now (an
            // unmounted disk), and the user was never asked about the archived articles.
            m_closeUnreadable = m_closeUnreadable || answer != IPrompts::No;
            feed.Discard();
            live = false;
        }
    }
    if (live)
        Notify([index](IWorkspaceObserver& observer) { observer.FeedRestored(index); });
    // Counts closed feeds as well as restored ones, otherwise the progress would not reach the
    // total.
    ++m_restoreDone;
    const int done = m_restoreDone;
    const int total = m_restoreTotal;
    Notify([done, total](IWorkspaceObserver& observer) { observer.RestoreProgress(done, total); });
}

// Lets the user point an unreadable feed at another file, keeping its slot and its other settings.
// The index must be that of a slot with a feed.
void CWorkspace::LocateFeedFile(int index)
{
    CFeedDocument& feed = *m_feeds[static_cast<size_t>(index)].m_feed;
    if (!m_context.m_pPrompts)
        return;
    const CMasterConfig* config = m_context.m_pConfig;
    // Starts in the configured feed folder, or in the default one when there is no configuration
    // or it names none.
    const std::string& start =
        config && !config->m_feedPath.empty() ? config->m_feedPath : m_context.m_defaultFeedFolder;
    const CFeedFiles files = Files();
    const std::string chosen = m_context.m_pPrompts->ChooseOpenFile(files.Filters(CFeedFiles::kOpenPatterns), start);
    // A file that is already open is not taken, as two feeds would then write to the same file.
    if (chosen.empty() || OpenFeedIndex(chosen) >= 0)
        return;
    feed.SetFilePath(chosen);
    if (files.Read(feed).Accepted()) {
        files.ReadArchive(feed);
        SeparateSharedArchive(feed);
        return;
    }
    feed.Discard();
}

// Two feeds with one archive file would overwrite each other's articles. Pending feeds don't count
// as holders, so the first feed delivered keeps the file and a later one is moved off it.
void CWorkspace::SeparateSharedArchive(CFeedDocument& feed) const
{
    if (!ArchiveHeldByOther(feed, feed.m_location.m_archiveFileName))
        return;
    // The name must go before the save, or the save would be aimed at the shared file. The change
    // mark shows that the articles read from there still need a file for this feed.
    feed.m_location.m_archiveFileName.clear();
    feed.m_archiveChanged = 1;
    Files().SaveArchiveFile(feed, true);
}

// A pending feed is listed without looking for its file, so a list taken in the middle of a
// restore doesn't lose the feeds not read yet.
std::vector<CWorkspaceEntry> CWorkspace::Entries() const
{
    std::vector<CWorkspaceEntry> entries;
    for (const Slot& slot : m_feeds) {
        const CFeedDocument* feed = slot.m_feed.get();
        // A removed feed, or one never saved to disk, has no place in the workspace file.
        if (feed && (slot.m_pending || (!feed->m_removed && IsFile(feed->FilePath()))))
            entries.push_back(EntryOf(*feed));
    }
    return entries;
}

std::vector<CWorkspace::Opened> CWorkspace::OpenFiles(const std::string& startFolder)
{
    std::vector<Opened> opened;
    if (!m_context.m_pPrompts)
        return opened;
    const std::vector<std::string> paths =
        m_context.m_pPrompts->ChooseOpenFiles(Files().Filters(CFeedFiles::kOpenPatterns), startFolder);
    // Each path has a result of its own, in the order chosen; one that is no feed doesn't stop the
    // rest. Open sets the index only when the file was opened or was open already.
    for (const std::string& path : paths) {
        Opened& file = opened.emplace_back();
        file.m_path = path;
        file.m_result = Open(path, &file.m_index);
    }
    return opened;
}

CWorkspace::OpenResult CWorkspace::Open(const std::string& path, int* index)
{
    // The same file open twice would let two feeds overwrite each other's edits.
    if (const int open = OpenFeedIndex(path); open >= 0) {
        if (index)
            *index = open;
        return kAlreadyOpen;
    }
    // The feed gets its slot before it is read. If reading fails, it is discarded but stays in the
    // list, so no other index moves.
    const int added = Add(std::make_unique<CFeedDocument>(m_context, std::string(), false));
    CFeedDocument& feed = *m_feeds.back().m_feed;
    feed.SetFilePath(path);
    const CFeedFiles files = Files();
    if (!files.Read(feed).Accepted()) {
        feed.Discard();
        return kNotAFeed;
    }
    files.ReadArchive(feed);
    if (index)
        *index = added;
    return kOpened;
}

int CWorkspace::NewFeed(FirstArticle firstArticle, Marking marking)
{
    // The title is chosen before the feed joins the list; otherwise the feed would find its own
    // title taken.
    auto feed = std::make_unique<CFeedDocument>(m_context, NewFeedTitle(), true);
    feed->m_channel.m_version = CFeedDocument::kVersion20;
    feed->m_changed = marking == kMarkedChanged ? 1 : 0;
    if (firstArticle == kWithArticle)
        feed->NewArticle(CFeedDocument::kArticles);
    return Add(std::move(feed));
}

std::string CWorkspace::NewFeedTitle() const
{
    const std::string name = m_context.LangText(TextKey::kNewFeedName);
    const std::string folder = CMasterConfig::NewFeedFolder(m_context);
    // Starts one above the number of live feeds and goes up until title and file name are free:
    // with two live feeds it tries "Feed 3", then "Feed 4". Lower numbers that have become free
    // are not looked for.
    for (int number = LiveFeedCount() + 1;; ++number) {
        std::string title = name + " " + std::to_string(number);
        const std::string fileName = CFeedDocument::FileNameFor(title);
        // Goes through the slots themselves, so titles of removed and pending feeds count as taken
        // too.
        const bool listed = std::any_of(m_feeds.begin(), m_feeds.end(), [&](const Slot& slot) {
            return slot.m_feed
                && (slot.m_feed->m_channel.m_title == title || slot.m_feed->m_location.m_fileName == fileName);
        });
        std::error_code error;
        // The status of the link itself is asked: a dangling link also occupies the file name.
        if (!listed && !std::filesystem::exists(std::filesystem::symlink_status(folder + fileName, error)))
            return title;
    }
}

bool CWorkspace::Save(int index)
{
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return false;
    const CFeedFiles files = Files();
    const bool fileWritten = files.SaveFeedFile(*feed);
    // The archive is written only after the feed file succeeded. The return value needs both,
    // while FeedSaveDone reports the feed file alone.
    const bool written = fileWritten && files.SaveArchiveFile(*feed);
    const std::string path = feed->FilePath();
    Notify([&](IWorkspaceObserver& observer) {
        observer.FeedFlagsChanged(index);
        observer.FeedSaveDone(index, path, fileWritten);
    });
    return written;
}

// Returns the chosen path even when writing failed, so a path is no proof of a saved file;
// FeedSaveDone is sent only on success. An empty result means that nothing was chosen or could be
// asked.
std::string CWorkspace::SaveAs(int index, const std::string& startFolder)
{
    CFeedDocument* feed = LiveFeed(index);
    if (!feed || !m_context.m_pPrompts)
        return {};
    const CFeedFiles files = Files();
    std::string path = m_context.m_pPrompts->ChooseSaveFile(
        files.Filters(CFeedFiles::kSavePatterns), startFolder, feed->m_location.m_fileName);
    if (path.empty())
        return {};
    // Kept for two uses: to put the feed back on its old file if writing fails, and to find the
    // style sheet beside that file.
    const std::string oldFolder = feed->m_location.m_folder;
    const std::string oldFileName = feed->m_location.m_fileName;
    feed->SetFilePath(path);
    if (!files.SaveFeedFile(*feed)) {
        // The feed goes back to its former place, so that a later save doesn't aim at the path
        // that failed.
        feed->m_location.m_folder = oldFolder;
        feed->m_location.m_fileName = oldFileName;
        return path;
    }
    const std::string written = feed->FilePath();
    Notify([&](IWorkspaceObserver& observer) { observer.FeedSaveDone(index, written, true); });
    // Only an href inside the folder is followed: the feed came from elsewhere.
    const std::string& sheet = feed->m_channel.m_styleHref;
    // The sheet is copied along so that its relative href still works in the new folder. An
    // existing file there is left alone, and a failed copy doesn't undo the save.
    if (!sheet.empty() && CRelativePath::StaysInside(sheet)) {
        std::error_code error;
        std::filesystem::copy_file(
            oldFolder + sheet, feed->m_location.m_folder + sheet, std::filesystem::copy_options::none, error);
    }
    // Comes before the notice about the flags, so that observers see the state after both files
    // were handled.
    files.SaveArchiveFile(*feed);
    Notify([index](IWorkspaceObserver& observer) { observer.FeedFlagsChanged(index); });
    return path;
}

// Without prompts nobody can confirm, so nothing is deleted. The question is given the number of
// archived articles, since the archive goes as well.
bool CWorkspace::Delete(int index)
{
    const CFeedDocument* feed = LiveFeed(index);
    if (!feed || !m_context.m_pPrompts)
        return false;
    const std::string question = CFeedPromptText::DeleteQuestion(m_context, false, feed->m_archive.Count());
    if (m_context.m_pPrompts->AskYesNo(question) != IPrompts::Yes)
        return false;
    Discard(index);
    return true;
}

bool CWorkspace::DeleteAll()
{
    if (!m_context.m_pPrompts)
        return false;
    // The list is fixed before the question, which names the sum of their archived articles;
    // Discard passes over a feed that is no longer live by then.
    const std::vector<int> feeds = LiveFeedIndexes();
    size_t archived = 0;
    for (int index : feeds)
        archived += LiveFeed(index)->m_archive.Count();
    if (m_context.m_pPrompts->AskYesNo(CFeedPromptText::DeleteQuestion(m_context, true, archived)) != IPrompts::Yes)
        return false;
    for (int index : feeds)
        Discard(index);
    return true;
}

void CWorkspace::Discard(int index)
{
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    // Name and path are copied while the feed still has its location. The archive goes after the
    // feed is discarded, because until then the feed itself would count as a holder of the file.
    const std::string name = feed->m_location.m_archiveFileName;
    const std::string path = feed->ArchivePath();
    feed->Discard();
    TrashArchive(name, path);
}

void CWorkspace::TrashArchive(const std::string& name, const std::string& path) const
{
    // Needs a trash, a proper archive name and an archive folder; if one is missing, the file
    // stays where it is.
    if (!m_pTrash || !CArchiveFile::IsArchiveName(name) || m_context.ArchiveFolder().empty())
        return;
    // Unlike ArchiveHeldByOther, this counts pending feeds as holders: the archive of a feed not
    // read yet must not vanish with another feed that names it.
    const bool held = std::any_of(m_feeds.begin(), m_feeds.end(), [&](const Slot& slot) {
        return slot.m_feed && !slot.m_feed->m_removed && slot.m_feed->m_location.m_archiveFileName == name;
    });
    std::error_code error;
    // Looks at the entry itself and not at what a link leads to, so a dangling link is moved as
    // well.
    if (!held && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        m_pTrash->MoveToTrash(path);
}

// Callers must pass the index of a live feed, as the result of LiveFeed is used without a check.
void CWorkspace::StripImageFolder(int index)
{
    // The two branches give a temporary copy, which the reference keeps alive until the method
    // ends.
    const std::string& imageFolder = m_context.m_pConfig ? m_context.m_pConfig->m_imageReplPath : std::string();
    // A step of its own that marks the feed without a stamp; the edit observer shows it.
    CFeedEditor editor(*LiveFeed(index), {false, m_context.m_zoneSuffix}, m_pEditObserver);
    // Stays in scope until both collectors are done, so that their edits belong to the same step.
    const CFeedEditor::CStep step(
        editor, CFeedEditor::kFieldStepNames + static_cast<int>(FeedField::kDescription), CFeedDocument::kArticles);
    CImageCollector::StripImageFolder(editor, imageFolder);
    CMediaCollector::StripImageFolder(editor, imageFolder);
}

// Writes the feed file without the archive, for a live feed. A failed write is not returned; it
// reaches the observers through the last argument of FeedSaveDone.
void CWorkspace::SaveFeedFileFor(int index)
{
    CFeedDocument& feed = *LiveFeed(index);
    const bool written = Files().SaveFeedFile(feed);
    const std::string path = feed.FilePath();
    Notify([&](IWorkspaceObserver& observer) {
        observer.FeedFlagsChanged(index);
        observer.FeedSaveDone(index, path, written);
    });
}

// Works in three passes: strip and save the changed feeds, ask about feeds with errors, then list
// the files. Nothing comes back when the user cancels or refuses every feed; allFeeds with no
// feeds gives empty lists. The indexes must be those of live feeds.
std::optional<CWorkspace::UploadFiles> CWorkspace::PrepareUpload(const std::vector<int>& feeds, bool allFeeds)
{
    if ((feeds.empty() && !allFeeds) || !m_context.m_pPrompts)
        return std::nullopt;
    // Lives outside the loop so that an answer with forAll also serves the feeds after it; without
    // forAll the next changed feed brings a new question.
    IPrompts::SaveFeedAnswer answer;
    for (int index : feeds) {
        CFeedDocument& feed = *LiveFeed(index);
        StripImageFolder(index);
        // Tested after the stripping, which can itself mark the feed as changed.
        if (!feed.m_changed)
            continue;
        if (!answer.forAll) {
            answer = m_context.m_pPrompts->AskSaveFeed(CFeedPromptText::ChangeMessage(m_context, feed.m_channel.m_title,
                                                           m_context.LangText(TextKey::kSaveBeforeUpload)),
                !allFeeds);
        }
        // Ends the upload, but feeds saved earlier in this loop stay saved.
        if (answer.result == IPrompts::Cancel)
            return std::nullopt;
        // With Nein the loop goes on without saving, and the file as it stands on disk is what
        // gets uploaded.
        if (answer.save) {
            StripImageFolder(index);
            SaveFeedFileFor(index);
        }
    }

    // A separate pass after the saving, because the check reads the files on disk and must see
    // what was just written.
    std::vector<int> uploaded;
    for (int index : feeds) {
        if (UploadDespiteErrors(*LiveFeed(index)))
            uploaded.push_back(index);
    }
    // Nothing is left to upload when every feed was refused.
    if (!feeds.empty() && uploaded.empty())
        return std::nullopt;
    UploadFiles files;
    // An uploaded feed exists here: without allFeeds, an empty list was turned away at the start
    // and a list with every feed refused just above.
    if (!allFeeds) {
        // Archive files stay local, and so do the images of archived articles.
        const CFeedDocument& feed = *LiveFeed(uploaded.front());
        const std::string& imageFolder = m_context.m_pConfig ? m_context.m_pConfig->m_imageReplPath : std::string();
        // The two lists run in parallel: the folder and the file name at one position belong
        // together, so each addition or removal has to touch both.
        CImageCollector::CollectImages(feed.m_channel.m_description, imageFolder, files.m_folders, files.m_fileNames);
        CImageCollector::CollectImages(
            feed.m_channel.m_imageDescription, imageFolder, files.m_folders, files.m_fileNames);
        for (const CFeedArticle& article : feed.m_articles.Rows())
            CImageCollector::CollectImages(article.m_description, imageFolder, files.m_folders, files.m_fileNames);
        std::vector<std::string> refused;
        CMediaCollector::CollectPictures(feed, imageFolder, files.m_folders, files.m_fileNames, refused);
        CMediaCollector::CollectEnclosures(feed, files.m_folders, files.m_fileNames, refused);
        for (const std::string& address : refused)
            m_context.Log("Upload : not sent, no file inside its folder : " + address);
        // The feed takes the place of a file of its name.
        for (size_t i = files.m_fileNames.size(); i-- > 0;) {
            // Going backwards, an erase shifts only entries that were already looked at.
            if (files.m_fileNames[i] == feed.m_location.m_fileName) {
                files.m_fileNames.erase(files.m_fileNames.begin() + static_cast<std::ptrdiff_t>(i));
                files.m_folders.erase(files.m_folders.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    for (int index : uploaded) {
        files.m_fileNames.push_back(LiveFeed(index)->m_location.m_fileName);
        files.m_folders.push_back(LiveFeed(index)->m_location.m_folder);
    }
    return files;
}

// Yes is assumed without a question when asking is switched off for this feed, when its file is
// missing or when the check finds no errors. The prompts must exist; PrepareUpload has tested
// that.
bool CWorkspace::UploadDespiteErrors(CFeedDocument& feed) const
{
    std::error_code error;
    // What goes up is the file; without one the transfer tells what is missing.
    if (!feed.m_publishing.m_askUploadErrors || !std::filesystem::is_regular_file(feed.FilePath(), error))
        return true;
    const CValidationReport report = CFeedValidator::CheckFile(feed.FilePath(), CFeedValidator::OptionsFor(feed));
    if (!report.HasErrors())
        return true;
    const std::string values[] = {
        CFeedPromptText::CutTitle(feed.m_channel.m_title), std::to_string(report.Count(ProblemSeverity::kError))};
    const std::string question =
        CValidationRules::Fill(m_context.LangText(CValidationRules::kUploadQuestionKey), values);
    bool dontAskAgain = false;
    if (m_context.m_pPrompts->AskUploadWithErrors(question, dontAskAgain) != IPrompts::Yes)
        return false;
    // Reached only after Yes, so a ticked box together with No doesn't silence later questions.
    if (dontAskAgain)
        feed.m_publishing.m_askUploadErrors = 0;
    return true;
}

// True means that the preview may go on, not that the file was written: an unchanged feed and the
// answer Nein give true as well.
bool CWorkspace::PreparePreview(int index)
{
    CFeedDocument* feed = LiveFeed(index);
    if (!feed || !m_context.m_pPrompts)
        return false;
    if (!feed->m_changed)
        return true;
    const IPrompts::SaveFeedAnswer answer =
        m_context.m_pPrompts->AskSaveFeed(CFeedPromptText::ChangeMessage(m_context, feed->m_channel.m_title,
                                              m_context.LangText(TextKey::kSaveBeforePreview)),
            true);
    if (answer.result == IPrompts::Cancel)
        return false;
    if (answer.save)
        SaveFeedFileFor(index);
    return true;
}

// Leaves in toSave the changed feeds that the caller still has to save, and leaves it empty on
// false. With changed feeds A, B and C, Ja for A and then Ja for all at B, A is saved before B's
// question and toSave ends as B, C.
bool CWorkspace::AskBeforeClose(bool shutdown, std::vector<int>& toSave)
{
    toSave.clear();
    // In shutdown mode the answer is Ja for all feeds from the start.
    IPrompts::SaveFeedAnswer answer;
    // With forAll set no question comes up, so this mode also works without prompts and puts every
    // changed feed into toSave.
    if (shutdown)
        answer = {IPrompts::Ok, 1, 1};
    for (int index : LiveFeedIndexes()) {
        const CFeedDocument& feed = *LiveFeed(index);
        if (!feed.m_changed && !feed.m_archiveChanged)
            continue;
        if (!answer.forAll) {
            // Changes that nobody can be asked about stop the closing instead of being lost.
            if (!m_context.m_pPrompts)
                return false;
            // What was answered Ja so far is saved before the next question.
            SaveChanged(toSave, false);
            toSave.clear();
            answer = m_context.m_pPrompts->AskSaveFeed(CFeedPromptText::ChangeMessage(m_context, feed.m_channel.m_title,
                                                           m_context.LangText(TextKey::kSaveChanges)),
                false);
        }
        // Feeds saved before an earlier question stay saved; only the closing is given up.
        if (answer.result == IPrompts::Cancel)
            return false;
        if (answer.result == IPrompts::Ok && answer.save)
            toSave.push_back(index);
    }
    return true;
}

// Each file is written only if its own mark is set, and the archive is tried even when the feed
// file failed, unlike in Save. Indexes that are no longer live are passed over.
void CWorkspace::SaveChanged(const std::vector<int>& feeds, bool quiet)
{
    const CFeedFiles files = Files();
    for (int index : feeds) {
        CFeedDocument* feed = LiveFeed(index);
        if (!feed)
            continue;
        if (feed->m_changed)
            files.SaveFeedFile(*feed, quiet);
        if (feed->m_archiveChanged)
            files.SaveArchiveFile(*feed, quiet);
        Notify([index](IWorkspaceObserver& observer) { observer.FeedFlagsChanged(index); });
    }
}

// Removed and pending feeds count as well, so that their numbers are not given out again while
// they are in the list. The asking feed is told apart by its address.
void CWorkspace::AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const
{
    for (const Slot& slot : m_feeds) {
        const CFeedDocument* feed = slot.m_feed.get();
        if (feed && feed != &asking && !feed->m_location.m_archiveFileName.empty())
            numbers.insert(ArchiveNumber(feed->m_location.m_archiveFileName));
    }
}

// Only feeds already read and not removed count as holders, and an empty name is held by nobody.
// SeparateSharedArchive relies on this to let the first restored feed keep the file.
bool CWorkspace::ArchiveHeldByOther(const CFeedDocument& asking, const std::string& name) const
{
    return !name.empty() && std::any_of(m_feeds.begin(), m_feeds.end(), [&](const Slot& slot) {
        const CFeedDocument* feed = slot.m_feed.get();
        return feed && feed != &asking && !slot.m_pending && !feed->m_removed
            && feed->m_location.m_archiveFileName == name;
    });
}
