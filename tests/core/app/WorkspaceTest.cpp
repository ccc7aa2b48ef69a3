#include "WorkspaceFixture.h"

#include "core/app/WorkspaceObserver.h"
#include "core/feed/ArchiveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kArchiveWithOneItem = "<?xml version='1.0'?><rss version=\"2.0\"><channel><title>A</title>"
                                        "<item><title>Alt</title><guid>g-1</guid></item></channel></rss>";

// What the view hears.
class RecordingObserver : public IWorkspaceObserver {
public:
    void FeedRestored(int index) override { m_notes.push_back("restored " + std::to_string(index)); }
    void RestoreProgress(int done, int total) override
    {
        m_notes.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    }
    void FeedSaveDone(int index, const std::string& path, bool written) override
    {
        m_notes.push_back("saved " + std::to_string(index) + (written ? " " + path : " failed"));
    }

    std::vector<std::string> m_notes;
};

// The scripted prompts, with something that happens while a question is open, as a modal box's
// event loop lets it happen.
class BusyPrompts : public ScriptedPrompts {
public:
    Answer AskYesNoCancel(const std::string& text) override
    {
        if (auto during = std::exchange(m_during, nullptr))
            during();
        return ScriptedPrompts::AskYesNoCancel(text);
    }

    std::function<void()> m_during;
};

class WorkspaceTest : public WorkspaceFixture {};

// The file may only be out of reach (an unmounted disk): the archived articles stay on disk.
TEST_F(WorkspaceTest, UnreadableFeedDeclinedIsClosedButKeepsItsArchive)
{
    const std::string archive = m_data.Write("77_Archive.ar", kArchiveWithOneItem);
    Run& run = Start(ConfigText(Entry("Feed1", m_feeds.Path(), "weg.xml", "77_Archive.ar")));
    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].kind, "yesno");
    EXPECT_EQ(m_prompts.Log()[0].text,
        "Fehler beim Laden von :\n\n" + m_feeds.Path() + "weg.xml\n\nWollen Sie nach der Datei suchen ?");
    ASSERT_EQ(run.workspace->Count(), 1);
    EXPECT_EQ(run.workspace->LiveFeedCount(), 0);
    EXPECT_EQ(run.workspace->LiveFeed(0), nullptr);
    EXPECT_FALSE(run.workspace->Restoring());
    EXPECT_TRUE(std::filesystem::exists(archive));
    EXPECT_TRUE(m_trash.Moved().empty());
}

// Two entries naming one archive file (a hand edit): the later one gets a copy of its own at once,
// so that deleting either feed takes nothing of the other's, in both orders.
TEST_F(WorkspaceTest, SharedArchiveIsCopiedForTheLaterEntry)
{
    WriteFeed("live.xml");
    const std::string shared = m_data.Path() + "5_Archive.ar";
    const std::string live = Entry("Feed1", m_feeds.Path(), "live.xml", "5_Archive.ar");
    const std::string unreadable = Entry("Feed2", m_feeds.Path(), "gone.xml", "5_Archive.ar");

    // The unreadable entry first, kept open by a cancelled file search, then deleted.
    m_data.Write("5_Archive.ar", ArchiveText(50));
    m_prompts.SetNextAnswer(IPrompts::Yes);
    m_prompts.SetNextPath("");
    Run& first = Start(ConfigText(unreadable + live));
    ASSERT_EQ(first.workspace->Count(), 2);
    CFeedDocument& later = Feed(first, 1);
    EXPECT_NE(later.m_location.m_archiveFileName, "5_Archive.ar");
    EXPECT_EQ(later.m_archive.Count(), 50u);
    EXPECT_EQ(later.m_archiveChanged, 0) << "the copy is written at once";
    first.workspace->Discard(0);
    EXPECT_FALSE(std::filesystem::exists(shared)) << "no live entry holds it any more";
    CFeedDocument reread(first.context, "", false);
    reread.m_location.m_archiveFileName = later.m_location.m_archiveFileName;
    ASSERT_EQ(CArchiveFile::ReadArchive(reread), 1);
    EXPECT_EQ(reread.m_archive.Count(), 50u);

    // The live entry first: the unreadable one keeps the name, and its delete leaves the file.
    m_data.Write("5_Archive.ar", ArchiveText(50));
    m_prompts.SetNextAnswer(IPrompts::Yes);
    m_prompts.SetNextPath("");
    Run& second = Start(ConfigText(live + unreadable));
    ASSERT_EQ(second.workspace->Count(), 2);
    EXPECT_EQ(Feed(second, 0).m_location.m_archiveFileName, "5_Archive.ar");
    EXPECT_EQ(Feed(second, 0).m_archive.Count(), 50u);
    EXPECT_EQ(Feed(second, 1).m_location.m_archiveFileName, "5_Archive.ar");
    second.workspace->Discard(1);
    EXPECT_TRUE(std::filesystem::exists(shared));
    second.workspace->Discard(0);
    EXPECT_FALSE(std::filesystem::exists(shared));
    EXPECT_TRUE(std::filesystem::exists(m_trash.Folder().Path() + "5_Archive.ar")) << "it went to the trash";
}

// Only a name of the archive form is taken from the file, or a hand-edited entry would send the
// configuration, the password key or the log to the trash with its feed.
TEST_F(WorkspaceTest, OnlyArchiveNamesAreTakenAndTrashed)
{
    WriteFeed("hafen.xml");
    const std::string key = m_data.Write("Tidewright.key", "key");
    const std::string bak = m_data.Write("5_Archive.ar.bak", "bak");
    for (const char* name : {"Tidewright.config", "Tidewright.key", "Tidewright.log", "5_Archive.ar.bak", "_Archive.ar",
             "x5_Archive.ar", "5_archive.ar", "../5_Archive.ar"}) {
        SCOPED_TRACE(name);
        m_log.Write("line");
        Run& run = Start(ConfigText(Entry("Feed1", m_feeds.Path(), "hafen.xml", name)));
        ASSERT_EQ(run.workspace->Count(), 1);
        EXPECT_TRUE(Feed(run, 0).m_location.m_archiveFileName.empty());
        run.workspace->Discard(0);
        for (const std::string& kept : {ConfigPath(), key, bak, m_log.Path()})
            EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    }
    EXPECT_TRUE(m_trash.Moved().empty());
}

TEST_F(WorkspaceTest, LocatingAFeed)
{
    const std::string moved = WriteFeed("neu/hafen.xml");
    WriteFeed("andere.xml");
    const std::string notRss = m_feeds.Write("notiz.txt", "kein Feed");
    m_data.Write("5_Archive.ar", kArchiveWithOneItem);
    const std::string feeds =
        Entry("Feed1", m_feeds.Path(), "andere.xml") + Entry("Feed2", m_feeds.Path(), "alt.xml", "5_Archive.ar");
    const std::string settings = "<FeedSettings FeedPath=\"" + m_feeds.Path() + "\"/>";

    struct Case {
        const char* name;
        std::string chosen;
        std::function<void(const CFeedDocument*)> check;  // null: the feed was closed
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"found elsewhere", moved,
            [&](const CFeedDocument* feed) {
                ASSERT_NE(feed, nullptr);
                EXPECT_EQ(feed->m_location.m_folder, m_feeds.Path() + "neu/");
                EXPECT_EQ(feed->m_location.m_fileName, "hafen.xml");
                EXPECT_EQ(feed->m_channel.m_title, "Hafenbericht");
                EXPECT_EQ(feed->m_archive.Count(), 1u);
            },
            {"yesno", "open"}},
        {"cancelled", "",
            [&](const CFeedDocument* feed) {
                ASSERT_NE(feed, nullptr);
                EXPECT_EQ(feed->m_channel.m_title, "Feed2") << "the entry name stays the title of an unread feed";
                EXPECT_EQ(feed->m_location.m_fileName, "alt.xml");
            },
            {"yesno", "open"}},
        {"already open", m_feeds.Path() + "./andere.xml",
            [&](const CFeedDocument* feed) {
                ASSERT_NE(feed, nullptr);
                EXPECT_EQ(feed->m_location.m_fileName, "alt.xml");
            },
            {"yesno", "open"}},
        {"not a feed", notRss,
            [&](const CFeedDocument* feed) {
                EXPECT_EQ(feed, nullptr);
                EXPECT_TRUE(std::filesystem::exists(m_data.Path() + "5_Archive.ar")) << "the archive is kept";
            },
            {"yesno", "open", "message"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.ClearLog();
        m_prompts.SetNextAnswer(IPrompts::Yes);
        m_prompts.SetNextPath(c.chosen);
        if (!std::filesystem::exists(m_data.Path() + "5_Archive.ar"))
            m_data.Write("5_Archive.ar", kArchiveWithOneItem);
        Run& run = Start(ConfigText(feeds, settings));
        ASSERT_EQ(run.workspace->Count(), 2);
        c.check(run.workspace->LiveFeed(1));
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(m_prompts.Log()[1].text, m_feeds.Path()) << "the chooser starts in the feed folder";
        if (c.asked.size() > 2) {
            EXPECT_EQ(m_prompts.Log()[2].text, "Diese Datei ist kein gültiger RSS Feed.");
        }
    }
    ASSERT_EQ(m_prompts.m_lastFilters.size(), 2u);
    EXPECT_EQ(m_prompts.m_lastFilters[0].label, "RSS Dateien (*.rss,*.xml,*.rdf)");
    EXPECT_EQ(m_prompts.m_lastFilters[0].pattern, "*.rss;*.xml;*.rdf");
    EXPECT_EQ(m_prompts.m_lastFilters[1].label, "Alle Dateien (*.*)");
    EXPECT_EQ(m_prompts.m_lastFilters[1].pattern, "*") << "\"*.*\" would hide names without a dot";
}

TEST_F(WorkspaceTest, ArchiveProblems)
{
    WriteFeed("hafen.xml");
    m_data.Write("9_Archive.ar", "<rss version=\"2.0\"><channel><item>");
    Run& run = Start(ConfigText(Entry("Feed1", m_feeds.Path(), "hafen.xml", "9_Archive.ar")
        + Entry("Feed2", m_feeds.Path(), "hafen.xml", "10_Archive.ar")));
    ASSERT_EQ(m_prompts.Log().size(), 1u) << "a missing archive is no problem, a corrupt one is";
    EXPECT_EQ(m_prompts.Log()[0].kind, "message");
    EXPECT_EQ(m_prompts.Log()[0].text, "Fehler beim Laden von :" + m_data.Path() + "9_Archive.ar");
    ASSERT_EQ(run.workspace->Count(), 2);
    EXPECT_EQ(Feed(run, 0).m_archive.Count(), 0u);
    EXPECT_EQ(Feed(run, 0).m_articles.Count(), 1u);
    EXPECT_NE(run.workspace->LiveFeed(1), nullptr);
}

// A workspace whose feeds are all out of reach (an unmounted disk) must not ask ten thousand
// questions, nor delete archives of feeds that may come back.
TEST_F(WorkspaceTest, ManyUnreadableFeedsCanBeClosedAtOnce)
{
    constexpr int kCount = 10000;
    std::string feeds;
    for (int i = 1; i <= kCount; ++i)
        feeds += Entry("Feed" + std::to_string(i), "/nowhere/", "f" + std::to_string(i) + ".xml",
            std::to_string(i) + "_Archive.ar");
    const std::string firstArchive = m_data.Write("1_Archive.ar", kArchiveWithOneItem);
    const std::string lastArchive = m_data.Write(std::to_string(kCount) + "_Archive.ar", kArchiveWithOneItem);
    m_prompts.SetNextAnswer(IPrompts::Cancel);
    Run& run = Start(ConfigText(feeds, "<Shell XML=\"true\"/>"));

    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].kind, "yesnocancel");
    EXPECT_NE(m_prompts.Log()[0].text.find("Abbrechen"), std::string::npos);
    ASSERT_EQ(run.workspace->Count(), kCount);
    EXPECT_EQ(run.workspace->LiveFeedCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(firstArchive));
    EXPECT_TRUE(std::filesystem::exists(lastArchive));
    EXPECT_EQ(run.config.m_shellXml, 1) << "the settings after the feeds are still read";
}

// Feeds are read away from the workspace and handed over one by one: until then they hold their
// places, count as open, and are listed again if the program ends first. One handed over while a
// question about another waits is handled once the question is answered.
TEST_F(WorkspaceTest, RestoreHandsOverFeedsInOrderAndKeepsWhatIsNotHandledYet)
{
    WriteFeed("a.xml");
    const std::string b = WriteFeed("b.xml");
    Run& run = NewRun();
    RecordingObserver observer;
    run.workspace->AddObserver(&observer);
    run.workspace->BeginRestore(run.config.Load(
        m_data.Write(CMasterConfig::kFileName,
            ConfigText(Entry("Feed1", m_feeds.Path(), "a.xml") + Entry("Feed2", m_feeds.Path(), "weg.xml")
                + Entry("Feed3", m_feeds.Path(), "b.xml", "3_Archive.ar"))),
        run.context));
    const auto pending = run.workspace->PendingEntries();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_TRUE(run.workspace->Restoring());
    EXPECT_EQ(run.workspace->LiveFeedCount(), 0);
    EXPECT_EQ(run.workspace->OpenFeedIndex(b), 2);
    EXPECT_EQ(run.workspace->Open(b), CWorkspace::kAlreadyOpen);

    // The program ends before anything is handed over: every entry is listed as it was.
    std::vector<CWorkspaceEntry> listed = run.workspace->Entries();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2].m_location.m_archiveFileName, "3_Archive.ar");

    BusyPrompts busy;
    run.context.m_pPrompts = &busy;
    busy.SetNextAnswer(IPrompts::No);
    busy.m_during = [&] { run.workspace->Restored(2, CWorkspace::ReadEntry(run.context, pending[2].second)); };
    run.workspace->Restored(0, CWorkspace::ReadEntry(run.context, pending[0].second));
    run.workspace->Restored(1, CWorkspace::ReadEntry(run.context, pending[1].second));

    EXPECT_FALSE(run.workspace->Restoring());
    EXPECT_EQ(observer.m_notes,
        (std::vector<std::string> {"restored 0", "progress 1/3", "progress 2/3", "restored 2", "progress 3/3"}));
    EXPECT_EQ(Feed(run, 2).m_channel.m_title, "Hafenbericht");
    EXPECT_EQ(run.workspace->Entries().size(), 2u);
}

// A feed read only in part (the read ran out of memory half-way) says so, naming the feed, when it
// is handed over.
TEST_F(WorkspaceTest, FeedReadInPartIsNamedInAMessage)
{
    Run& run = NewRun();
    CWorkspaceEntry entry;
    entry.m_name = "Feed1";
    entry.m_location.m_folder = m_feeds.Path();
    entry.m_location.m_fileName = "gross.xml";
    run.workspace->BeginRestore({entry});
    CWorkspace::ReadEntryResult read;
    read.m_feed = std::make_unique<CFeedDocument>(run.context, "Gross", false);
    read.m_feed->m_location = entry.m_location;
    read.m_read = {CRssReader::Result::kPartial, CRssReader::Result::kFailed, "out of memory"};
    run.workspace->Restored(0, std::move(read));

    ASSERT_EQ(m_prompts.Log().size(), 1u);
    EXPECT_EQ(m_prompts.Log()[0].kind, "message");
    EXPECT_EQ(m_prompts.Log()[0].text,
        "Der Feed \"Gross\" konnte nur teilweise gelesen werden: out of memory\n\n"
        "Was fehlt, geht beim nächsten Speichern des Feeds verloren.");
    EXPECT_NE(run.workspace->LiveFeed(0), nullptr);
}

// Several files chosen at once are all opened, in order; one open already is named as open, one
// that is no feed gets its message.
TEST_F(WorkspaceTest, OpenFilesOpensEveryFileChosen)
{
    Run& run = NewRun();
    const std::string first = WriteFeed("eins.xml");
    const std::string second = WriteFeed("zwei.xml");
    const std::string note = m_feeds.Write("notiz.txt", "kein Feed");
    ASSERT_EQ(run.workspace->Open(second), CWorkspace::kOpened);

    m_prompts.SetNextPaths({first, note, second});
    const std::vector<CWorkspace::Opened> opened = run.workspace->OpenFiles(m_feeds.Path());

    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].m_result, CWorkspace::kOpened);
    EXPECT_EQ(opened[0].m_index, 1);
    EXPECT_EQ(opened[1].m_result, CWorkspace::kNotAFeed);
    EXPECT_EQ(opened[2].m_result, CWorkspace::kAlreadyOpen);
    EXPECT_EQ(opened[2].m_index, 0);
    EXPECT_EQ(run.workspace->LiveFeedCount(), 2);
    EXPECT_EQ(Asked(), (std::vector<std::string> {"open", "message"}));
    EXPECT_EQ(m_prompts.Log()[0].text, m_feeds.Path());

    m_prompts.ClearLog();
    EXPECT_TRUE(run.workspace->OpenFiles(m_feeds.Path()).empty()) << "cancelled";
}

// Deleting a feed moves its archive to the trash, and the question says how many archived
// articles go with it; without a trash the file stays.
TEST_F(WorkspaceTest, DeleteNamesTheArchivedArticlesAndTrashesTheArchive)
{
    Run& run = NewRun();
    CFeedDocument& alpha = AddFeed(run, "alpha.xml");
    alpha.m_location.m_archiveFileName = "11_Archive.ar";
    const std::string alphaArchive = m_data.Write("11_Archive.ar", ArchiveText(3));
    ASSERT_EQ(CArchiveFile::ReadArchive(alpha), 1);
    CFeedDocument& beta = AddFeed(run, "beta.xml");
    AddFeed(run, "gamma.xml").m_location.m_archiveFileName = "13_Archive.ar";
    const std::string gammaArchive = m_data.Write("13_Archive.ar", ArchiveText(0));

    m_prompts.SetNextAnswer(IPrompts::No);
    EXPECT_FALSE(run.workspace->Delete(0));
    EXPECT_EQ(m_prompts.Log().back().text,
        "Wollen Sie wirklich diesen Feed löschen ?\n\n"
        "Archivierte Artikel: 3. Das Archiv wird in den Papierkorb verschoben.");
    EXPECT_TRUE(std::filesystem::exists(alphaArchive));

    m_prompts.SetNextAnswer(IPrompts::Yes);
    EXPECT_TRUE(run.workspace->Delete(0));
    EXPECT_EQ(run.workspace->LiveFeed(0), nullptr);
    EXPECT_EQ(m_trash.Moved(), std::vector<std::string> {alphaArchive});
    EXPECT_EQ(TempFolder::Read(m_trash.Folder().Path() + "11_Archive.ar"), ArchiveText(3));

    // No archived article: the plain question. Every feed at once: the articles of all.
    beta.NewArticle(CFeedDocument::kArchive);
    beta.NewArticle(CFeedDocument::kArchive);
    m_prompts.SetNextAnswer(IPrompts::No);
    EXPECT_FALSE(run.workspace->DeleteAll());
    EXPECT_EQ(m_prompts.Log().back().text,
        "Wollen Sie wirklich alle Feeds löschen ?\n\n"
        "Archivierte Artikel aller Feeds: 2. Die Archive werden in den Papierkorb "
        "verschoben.");
    m_prompts.SetNextAnswer(IPrompts::No);
    EXPECT_FALSE(run.workspace->Delete(2));
    EXPECT_EQ(m_prompts.Log().back().text, "Wollen Sie wirklich diesen Feed löschen ?");

    run.workspace->SetTrash(nullptr);
    m_prompts.SetNextAnswer(IPrompts::Yes);
    EXPECT_TRUE(run.workspace->DeleteAll());
    EXPECT_EQ(run.workspace->LiveFeedCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(gammaArchive)) << "no trash: the file stays";
}

// A save says which file it wrote; a new archive gets its name when it is first written.
TEST_F(WorkspaceTest, SaveReportsTheFileWritten)
{
    Run& run = NewRun();
    RecordingObserver observer;
    run.workspace->AddObserver(&observer);
    const int index = run.workspace->NewFeed();
    CFeedDocument& feed = Feed(run, index);
    EXPECT_TRUE(feed.m_location.m_archiveFileName.empty());

    EXPECT_TRUE(run.workspace->Save(index));
    EXPECT_EQ(observer.m_notes, std::vector<std::string> {"saved 0 " + m_feeds.Path() + "Feed 1.xml"});
    EXPECT_TRUE(CArchiveFile::IsArchiveName(feed.m_location.m_archiveFileName));
    EXPECT_TRUE(std::filesystem::exists(feed.ArchivePath()));

    feed.m_location.m_folder = m_feeds.Path() + "missing/";
    EXPECT_FALSE(run.workspace->Save(index));
    EXPECT_EQ(observer.m_notes.back(), "saved 0 failed");
}

// Before the program ends: a feed answered Ja is saved before the next prompt, so that Abbrechen
// there leaves it saved; the saves after the last prompt wait for the window to go. A feed made
// only so that the workspace isn't empty asks nothing.
TEST_F(WorkspaceTest, ChangePromptsBeforeClosing)
{
    Run& run = NewRun();
    const int starter = run.workspace->NewFeed(CWorkspace::kWithArticle, CWorkspace::kUnmarked);
    const int alpha = run.workspace->NewFeed();
    const int beta = run.workspace->NewFeed();
    const int gamma = run.workspace->NewFeed();
    EXPECT_EQ(Feed(run, starter).m_changed, 0);
    EXPECT_EQ(Feed(run, starter).m_articles.Count(), 1u);

    std::vector<int> toSave;
    m_prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    m_prompts.SetNextSaveFeedAnswer({IPrompts::Cancel, 0, 0});
    EXPECT_FALSE(run.workspace->AskBeforeClose(false, toSave));
    EXPECT_EQ(Asked(), (std::vector<std::string> {"savefeed", "savefeed"}));
    EXPECT_EQ(Feed(run, alpha).m_changed, 0) << "saved before the second prompt";
    EXPECT_EQ(Feed(run, beta).m_changed, 1);

    m_prompts.ClearLog();
    m_prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 0});
    m_prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    EXPECT_TRUE(run.workspace->AskBeforeClose(false, toSave));
    EXPECT_EQ(toSave, std::vector<int> {gamma});
    EXPECT_EQ(Feed(run, gamma).m_changed, 1) << "not yet: the window goes first";
    run.workspace->SaveChanged(toSave, false);
    EXPECT_EQ(Feed(run, gamma).m_changed, 0);

    // Shutdown: no prompt, every changed feed to save.
    m_prompts.ClearLog();
    EXPECT_TRUE(run.workspace->AskBeforeClose(true, toSave));
    EXPECT_EQ(toSave, std::vector<int> {beta});
    EXPECT_TRUE(m_prompts.Log().empty());
}

}  // namespace
