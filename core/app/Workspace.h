#pragma once

#include "core/app/WorkspaceEntry.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class CFeedFiles;
class IFeedEnvironment;
class IFileTrash;
class IFeedEditObserver;
class IWorkspaceObserver;
struct CAppContext;

// The feeds the program holds, and what is done to them as a whole: restoring them from the
// configuration at start-up, opening, new feeds, saving, saving under another name, deleting,
// preparing an upload or a preview, and the change prompts before the program ends. Every
// question goes through the context's prompts; the views hear of changes they did not make
// through their observers.
//
// A feed keeps its index for the whole run: a deleted or closed feed stays in the list, marked
// removed, and a feed of the configuration holds its place while it is being read.
class CWorkspace {
public:
    enum OpenResult { kOpened, kAlreadyOpen, kNotAFeed };
    enum FirstArticle { kWithArticle, kWithoutArticle };
    enum Marking { kMarkedChanged, kUnmarked };

    // One file of an open command and what became of it: index is the new feed's, or the open
    // feed's when the file was open already.
    struct Opened {
        std::string m_path;
        OpenResult m_result = kNotAFeed;
        int m_index = -1;
    };

    // A feed of the configuration read away from the workspace (in a worker thread): the
    // document, how its file was read, and whether its archive could be loaded.
    struct ReadEntryResult {
        std::unique_ptr<CFeedDocument> m_feed;
        CRssReader::Result m_read;
        bool m_archiveRead = true;
    };

    // The files an upload sends, in order, each with the folder it lies in: one feed's local
    // pictures (its descriptions', its cover and its episodes') and the media files its
    // enclosures name relative to it, then the feed files. The feeds go last: an upload stopped
    // before them leaves the server's feeds as they were, never naming files that aren't there.
    struct UploadFiles {
        std::vector<std::string> m_fileNames;
        std::vector<std::string> m_folders;
    };

    // Points context.m_pWorkspace at this object: the context must outlive the feeds.
    explicit CWorkspace(CAppContext& context);
    ~CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    void AddObserver(IWorkspaceObserver* observer);
    void RemoveObserver(IWorkspaceObserver* observer);
    // Where deleted archives go; null: nowhere, they stay on disk.
    void SetTrash(IFileTrash* trash) { m_pTrash = trash; }
    // Who hears of the changes the workspace makes to feeds (the upload's image folder); null: nobody.
    void SetEditObserver(IFeedEditObserver* observer) { m_pEditObserver = observer; }

    // The size of the list, removed feeds and feeds being restored included.
    int Count() const { return static_cast<int>(m_feeds.size()); }
    // The feed at this index; null when the index is out of range, or the feed is removed or
    // still being restored.
    CFeedDocument* LiveFeed(int index) const;
    int LiveFeedCount() const;
    // The indexes of the live feeds, in list order.
    std::vector<int> LiveFeedIndexes() const;
    // The index of the feed (live or being restored) whose file this is: the same path, or another
    // name of the same file on disk (a link, another spelling of the folder); -1 when none is.
    int OpenFeedIndex(const std::string& path) const;
    // Appends a feed made elsewhere; its index.
    int Add(std::unique_ptr<CFeedDocument> feed);

    // Start-up, step one: a place in the list for each entry, in order, not live yet.
    void BeginRestore(const std::vector<CWorkspaceEntry>& entries);
    // What is left to read: the index of each place and its entry.
    std::vector<std::pair<int, CWorkspaceEntry>> PendingEntries() const;
    // Reads one entry into a fresh document; touches nothing of the workspace, so it may run in
    // a worker thread while the program goes on.
    static ReadEntryResult ReadEntry(const IFeedEnvironment& environment, const CWorkspaceEntry& entry);
    // Start-up, step two, for each entry in order: the read feed takes its place. A feed whose
    // file can't be read brings the question whether to look for it (with Abbrechen for the rest
    // while more follow); closed by No or Abbrechen it keeps its archive file, since its file may
    // only be out of reach for now. A call made while an earlier one waits for an answer is
    // handled once that one is done.
    void Restored(int index, ReadEntryResult read);
    // True while entries wait to be read or handled.
    bool Restoring() const;
    // The feeds the configuration is to list: every live feed whose file exists, and the feeds
    // still waiting to be restored as they were listed.
    std::vector<CWorkspaceEntry> Entries() const;

    // Asks for feed files to open (one or more), the chooser starting in startFolder, and opens
    // each; in the order chosen, nothing when cancelled.
    std::vector<Opened> OpenFiles(const std::string& startFolder);
    // Opens the file as a new feed of the list, then its archive. A file open already is left
    // alone; a file that is no feed gets message 16001 and leaves a removed entry behind.
    OpenResult Open(const std::string& path, int* index = nullptr);
    // Appends "Feed <n>" with the new-feed defaults, RSS 2.0, with one new article unless the
    // wizard is to write the articles; returns its index. A feed made only so that the workspace
    // isn't empty is left unmarked: nothing asks to save it until it is edited.
    int NewFeed(FirstArticle firstArticle = kWithArticle, Marking marking = kMarkedChanged);
    // The title of the next new feed, "Feed <n>" in the current language, n counting on from the
    // live feeds. A number is passed over while a feed of the list has that title or file name, or
    // while a file of that name lies in the new-feed folder already: saving the new feed must not
    // overwrite a file the workspace doesn't know, such as that of a feed deleted in an earlier run.
    std::string NewFeedTitle() const;

    // Writes the feed file, then the archive; a failure shows its message. True when both were
    // written.
    bool Save(int index);
    // Asks where to save the feed, the chooser starting in startFolder, and writes it there, then
    // its archive; the style sheet the feed names goes along unless the new folder has one of that
    // name. The chosen path, empty when cancelled; a failed write keeps the old place.
    std::string SaveAs(int index, const std::string& startFolder);
    // Asks, naming the number of archived articles that go with it, then closes the feed and moves
    // its archive file to the trash. True when deleted.
    bool Delete(int index);
    // The same for every live feed, with one question.
    bool DeleteAll();
    // Closes the feed and moves its archive file to the trash, asking nothing. Only a name of the
    // archive form is touched, and never one that another live feed holds.
    void Discard(int index);

    // An upload of these feeds (every live feed when allFeeds): the image folder is removed from
    // their descriptions and picture addresses, a changed feed is offered to be saved first
    // (Aktion für alle Feeds durchführen carries the first answer on), and a feed whose file has
    // errors goes along only when the user wants it so. An address that would send a file from
    // outside its folder is logged and left out. Nothing when a prompt was cancelled or every
    // feed was refused.
    std::optional<UploadFiles> PrepareUpload(const std::vector<int>& feeds, bool allFeeds);
    // Offers to save the changed feed before its preview; false when cancelled.
    bool PreparePreview(int index);

    // The change prompt for every changed feed before the program ends; in shutdown mode every
    // answer is Ja without a prompt. A feed answered Ja is saved before a further prompt shows,
    // so that Abbrechen there leaves it saved; the saves after the last prompt are left in toSave,
    // for once the window is gone. False when the user chose to keep working.
    bool AskBeforeClose(bool shutdown, std::vector<int>& toSave);
    // Saves the changed files of these feeds; quiet: failures only logged.
    void SaveChanged(const std::vector<int>& feeds, bool quiet);

    // For the feeds' environment: the archive numbers the other feeds hold.
    void AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const;

private:
    struct Slot {
        std::unique_ptr<CFeedDocument> m_feed;
        bool m_pending = false;  // an entry of the configuration, not read or not handled yet
    };

    CFeedFiles Files() const;
    template <class Notice> void Notify(const Notice& notice) const;
    void Deliver(int index, ReadEntryResult read);
    // Lets the user choose where the unreadable feed lies now and reads it from there. Cancelled,
    // or a file open already: the feed stays as it is. A file that is no feed closes it after
    // message 16001; its archive file is kept.
    void LocateFeedFile(int index);
    // An archive file that another feed holds too (a hand-edited configuration) is copied into
    // one of this feed's own at once: deleting either feed later must not take the other's articles.
    void SeparateSharedArchive(CFeedDocument& feed) const;
    void TrashArchive(const std::string& name, const std::string& path) const;
    // True when a live feed other than asking holds this archive file name.
    bool ArchiveHeldByOther(const CFeedDocument& asking, const std::string& name) const;
    bool UploadDespiteErrors(CFeedDocument& feed) const;
    void StripImageFolder(int index);
    void SaveFeedFileFor(int index);

    CAppContext& m_context;
    std::vector<Slot> m_feeds;
    std::vector<IWorkspaceObserver*> m_observers;
    IFileTrash* m_pTrash = nullptr;
    IFeedEditObserver* m_pEditObserver = nullptr;
    std::deque<std::pair<int, ReadEntryResult>> m_deliveries;
    bool m_delivering = false;
    bool m_closeUnreadable = false;  // Abbrechen: further unreadable feeds close without a question
    int m_lastEntry = -1;  // the index of the configuration's last entry
    int m_restoreTotal = 0;
    int m_restoreDone = 0;
};
