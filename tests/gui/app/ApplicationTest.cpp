/*
 * Takes the application through its start, its language choice and its end, with prompts answered
 * from a script instead of by a user. Most tests follow the program's own order: answers are set
 * first, LoadWorkspace reads the configuration, CreateMainFrame builds the window, and
 * RestoreFeeds then reads the feeds that the configuration lists. The tests at the end start the
 * real program as a child process and send it signals, since they look at its exit code and at the
 * files it leaves behind.
 */
#include "core/TidewrightVersion.h"
#include "gui/support/AppFixture.h"
#include "gui/support/ProgramRun.h"
#include "gui/support/UnattendedPrompts.h"
#include "gui/support/WizardDriver.h"

#include "core/app/LanguageTable.h"
#include "gui/app/MainFrame.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/LayoutSettings.h"
#include "gui/workspace/DlgLeftTree.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // The name is kept as a pointer and must outlive the object, which the string literals used
    // here do. The value is copied by setenv, so passing c_str() of a temporary works. The old
    // value is copied before setenv runs, because that call may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    // Two objects for the same variable may overlap: the later one is destroyed first and puts
    // back the earlier one's value, then the earlier one restores the original.
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty optional means that the variable wasn't set, which differs from being set to an empty
    // text; the destructor then removes it again.
    std::optional<std::string> m_old;
};

}  // namespace

// Fixture of the tests that run the application inside the test process. It clears the stored
// language before each test, because SwitchLanguage and SetLanguage leave a choice behind that
// would otherwise decide which language a later test starts with.
class ApplicationTest : public AppFixture {
protected:
    void SetUp() override { CLayoutSettings::SetLanguage(std::string()); }
};

TEST_F(ApplicationTest, FirstStartReadsNoConfigurationAndStartsWithFeed1)
{
    ASSERT_TRUE(app.IsFirstStart());
    // The answer has to be waiting before LoadWorkspace, which asks the question while it runs.
    prompts.SetNextAnswer(IPrompts::Yes);
    ASSERT_TRUE(app.LoadWorkspace(std::string()));

    // The flag is set although no m_runStartWizard is given here; that absence is why the starter
    // feed appears after all.
    EXPECT_EQ(app.m_showWizardAtStart, 1);
    EXPECT_EQ(app.m_context.m_versionText, kTidewrightVersion);
    EXPECT_EQ(app.m_config.m_feedPath, feeds.Path());
    EXPECT_EQ(app.m_config.m_imageReplPath, feeds.Path());
    // Without a wizard to show, the workspace gets its starter feed.
    ASSERT_EQ(app.m_workspace.Count(), 1);
    const CFeedDocument& feed = Feed(0);
    EXPECT_EQ(feed.m_channel.m_title, "Feed 1");
    EXPECT_EQ(feed.m_location.m_fileName, "Feed 1.xml");
    EXPECT_EQ(feed.m_channel.m_version, CFeedDocument::kVersion20);
    // Nothing asks to save it unless it is edited.
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(feed.m_articles.Count(), 1u);
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 1);
    // The one question of a first start: whether the program is to open feed files.
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].kind, "yesno");
    EXPECT_EQ(prompts.Log()[0].text,
        "Soll Morvane Tidewright das Standardprogramm für RSS und RDF Dateien werden ?\n\n"
        "Sie können das jederzeit in den Optionen ändern.");
    // A single Yes switches on both types named in the question.
    EXPECT_EQ(app.m_config.m_shellRss, 1);
    EXPECT_EQ(app.m_config.m_shellRdf, 1);
}

// The starter feed is saved like any other once it is edited, and the exit asks about it then.
TEST_F(ApplicationTest, StarterFeedIsSavedOnceEdited)
{
    // A configuration without feeds is enough to make this no first start, so no question about
    // file types comes and the starter feed is made.
    WriteConfig({});
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    // Turns off the general question at exit, so that the one about saving the feed remains.
    app.m_config.m_askOnExit = 0;
    app.CreateMainFrame(false, false);
    // Stands in for an edit. A starter feed has 0 here and would leave without a question.
    Feed(0).m_changed = 1;
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    ASSERT_TRUE(app.m_pMainFrame->RunExitSequence(false));
    EXPECT_EQ(Count("savefeed"), 1);
    EXPECT_TRUE(std::filesystem::exists(feeds.Path() + "Feed 1.xml"));
}

// No to the first start's question: nothing is registered, and the options show it so.
TEST_F(ApplicationTest, FirstStartDeclinedLeavesTheFileTypesUnticked)
{
    // Both XDG folders point into a temporary folder, so that registering file types can't touch
    // the desktop settings of whoever runs the tests.
    TempFolder xdg;
    ScopedEnv data("XDG_DATA_HOME", (xdg.Path() + "data").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (xdg.Path() + "config").c_str());
    app.m_programPath = "/opt/tidewright/bin/tidewright";
    prompts.SetNextAnswer(IPrompts::No);
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_EQ(app.m_config.m_shellRss, 0);
    EXPECT_EQ(app.m_config.m_shellXml, 0);
    EXPECT_EQ(app.m_config.m_shellRdf, 0);
    for (const auto type : {CGCFileTypeAccess::Rss, CGCFileTypeAccess::Xml, CGCFileTypeAccess::Rdf})
        EXPECT_FALSE(app.m_fileTypes.IsFileTypeRegistered(type));
    // Not only the types are unregistered: the file that would hold the associations hasn't even
    // been created.
    EXPECT_FALSE(std::filesystem::exists(CGCFileTypeAccess::MimeAppsPath()));

    // Asked once: a later start asks nothing.
    WriteConfig({});
    prompts.ClearLog();
    // A second application object plays the later start. It takes over the folders with the copied
    // context, but the copy still points to the first object's configuration and workspace, so
    // both pointers are set to its own before it loads.
    CApplication later;
    later.m_context = app.m_context;
    later.m_context.m_pConfig = &later.m_config;
    later.m_context.m_pWorkspace = &later.m_workspace;
    ASSERT_TRUE(later.LoadWorkspace(std::string()));
    EXPECT_TRUE(prompts.Log().empty());
}

TEST_F(ApplicationTest, SwitchedOnFileTypesAreRegisteredAtStart)
{
    TempFolder xdg;
    ScopedEnv data("XDG_DATA_HOME", (xdg.Path() + "data").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (xdg.Path() + "config").c_str());
    app.m_programPath = "/opt/tidewright/bin/tidewright";
    app.m_config.m_shellRss = 1;
    // Xml is off beforehand and the Yes covers only RSS and RDF, so this type must stay
    // unregistered while the other two are registered.
    app.m_config.m_shellXml = 0;
    app.m_config.m_shellRdf = 1;
    prompts.SetNextAnswer(IPrompts::Yes);
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_TRUE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_FALSE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Xml));
    EXPECT_TRUE(app.m_fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rdf));
}

TEST_F(ApplicationTest, WizardShownAtFirstStartReplacesTheStarterFeed)
{
    int runs = 0;
    // Takes the wizard's place and returns true without making a feed. The workspace staying empty
    // shows that the starter feed depends on whether a wizard ran, not on whether it left a feed.
    app.m_runStartWizard = [&runs] {
        ++runs;
        return true;
    };
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(app.m_workspace.Count(), 0);
}

// The first start leads through the wizard before the main window exists; the window then
// shows the feed the wizard made, or an empty workspace when it was cancelled.
TEST_F(ApplicationTest, FirstStartWizardFinishedShowsItsFeed)
{
    app.m_runStartWizard = [this] { return app.RunStartWizard(); };
    // Has to be set up before LoadWorkspace, because the wizard runs inside that call, which goes
    // on only once the wizard is closed.
    WizardDriver::WhenShown([this](CXPropertySheet& sheet) {
        EXPECT_EQ(app.m_pMainFrame, nullptr);
        WizardDriver wizard(sheet);
        // The first Fill gives the feed its title, description and link; the second fills in the
        // article, which is the one counted below.
        wizard.Fill(QStringLiteral("Mein Feed"), QStringLiteral("Worum es geht"), QStringLiteral("http://x.example/"));
        wizard.Fill(QStringLiteral("Hallo"), QString(), QString());
        wizard.Finish();
    });
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    ASSERT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(Feed(0).m_articles.Count(), 1u);

    app.CreateMainFrame(false, false);
    const CDlgLeftTree& tree = *app.m_pMainFrame->LeftTree();
    ASSERT_EQ(tree.RootItem()->childCount(), 1);
    // The star marks a feed with changes not yet saved. The wizard's feed has it, while an
    // untouched starter feed is shown without.
    EXPECT_EQ(tree.FeedNode(0)->text(0), QStringLiteral("Mein Feed*"));
    EXPECT_EQ(tree.Tree()->currentItem(), tree.FeedNode(0));
}

TEST_F(ApplicationTest, FirstStartWizardCancelledLeavesOnlyTheRoot)
{
    app.m_runStartWizard = [this] { return app.RunStartWizard(); };
    WizardDriver::WhenShown([](CXPropertySheet& sheet) { WizardDriver(sheet).Cancel(); });
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    // Live feeds are counted, not slots: Count() can include an entry whose feed is gone.
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 0);

    app.CreateMainFrame(false, false);
    EXPECT_EQ(app.m_pMainFrame->LeftTree()->RootItem()->childCount(), 0);
}

TEST_F(ApplicationTest, EmptyWorkspaceFromConfigurationGetsFeed1AndNoWizard)
{
    // The configuration exists but lists nothing. That it exists decides against a first start, so
    // the wizard given below must not run.
    WriteConfig({});
    int runs = 0;
    app.m_runStartWizard = [&runs] {
        ++runs;
        return true;
    };
    ASSERT_FALSE(app.IsFirstStart());
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_EQ(app.m_showWizardAtStart, 0);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(Feed(0).m_channel.m_title, "Feed 1");
}

TEST_F(ApplicationTest, StarterFeedPassesOverAFileOfItsNameInTheFeedFolder)
{
    // A feed of an earlier run, deleted from the workspace but kept on disk: saving the starter
    // feed must not overwrite it.
    WriteFeedFile("Feed 1.xml", "Earlier");
    WriteConfig({});
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    ASSERT_EQ(app.m_workspace.Count(), 1);
    const CFeedDocument& feed = Feed(0);
    // The next free number is used for title and file name alike: "Feed 1.xml" is taken on disk,
    // so both become "Feed 2", even though the workspace itself is empty.
    EXPECT_EQ(feed.m_channel.m_title, "Feed 2");
    EXPECT_EQ(feed.FilePath(), feeds.Path() + "Feed 2.xml");
}

TEST_F(ApplicationTest, ConfigurationFeedsAreRestoredWithoutStarterFeed)
{
    const std::string news = WriteFeedFile("news.xml", "News");
    WriteConfig({news});
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    // LoadWorkspace only notes the feeds of the configuration; their contents, such as the title
    // checked below, are there after this call.
    RestoreFeeds();
    ASSERT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(Feed(0).m_channel.m_title, "News");
}

// The configuration's feeds are read behind the window: start-up reads and asks nothing about
// them. Once the window is there they come into the tree in their order as they are read, the
// status bar counting them, and a feed that can't be read is asked about then.
TEST_F(ApplicationTest, FeedsAreReadBehindTheWindow)
{
    const std::string news = WriteFeedFile("news.xml", "News");
    const std::string sport = WriteFeedFile("sport.xml", "Sport");
    // The unreadable feed stands between two good ones, to show that the reading goes on after it
    // and the order is kept.
    WriteConfig({news, feeds.Path() + "weg.xml", sport});
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_TRUE(prompts.Log().empty());
    EXPECT_TRUE(app.m_workspace.Restoring());
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 0);

    app.CreateMainFrame(true, false);
    const CDlgLeftTree& tree = *app.m_pMainFrame->LeftTree();
    EXPECT_EQ(tree.RootItem()->childCount(), 0);
    // Connected after the window exists and before any feed is read, so that no status message is
    // missed.
    QSignalSpy status(&tree, &CDlgLeftTree::StatusMessage);
    // No to the question about the feed that can't be read: it gets no node in the tree, which
    // ends up with two.
    prompts.SetNextAnswer(IPrompts::No);
    RestoreFeeds();

    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].kind, "yesnocancel");
    ASSERT_EQ(tree.RootItem()->childCount(), 2);
    EXPECT_EQ(tree.RootItem()->child(0)->text(0), QStringLiteral("News"));
    EXPECT_EQ(tree.RootItem()->child(1)->text(0), QStringLiteral("Sport"));
    // Three entries give three messages: the first counts "1 von 3" and the last is empty. The
    // total takes in the feed that can't be read.
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Feeds werden geladen: 1 von 3"));
    EXPECT_EQ(status.at(2).at(0).toString(), QString()) << "done: the line is cleared";
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 2) << "no feed of its own for a workspace with feeds";
}

// A workspace whose every feed is gone gets its own feed once the last one is handled.
TEST_F(ApplicationTest, RestoredWorkspaceLeftEmptyGetsFeed1)
{
    WriteConfig({feeds.Path() + "weg.xml"});
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    app.CreateMainFrame(false, false);
    RestoreFeeds();
    EXPECT_EQ(Count("yesno"), 1);
    ASSERT_EQ(app.m_workspace.LiveFeedCount(), 1);
    // Index 1, because slot 0 still belongs to the lost feed. Only one of the two slots holds a
    // live feed, as the count above shows.
    EXPECT_EQ(Feed(1).m_channel.m_title, "Feed 1");
    EXPECT_EQ(Feed(1).m_changed, 0);
    ASSERT_NE(app.m_pMainFrame->LeftTree()->FeedNode(1), nullptr);
    EXPECT_EQ(app.m_pMainFrame->LeftTree()->FeedNode(1)->text(0), QStringLiteral("Feed 1"));
}

TEST_F(ApplicationTest, CommandLineFileAlreadyInWorkspaceOpensNothingNew)
{
    const std::string news = WriteFeedFile("news.xml", "News");
    WriteConfig({news});
    // The path on the command line is the one in the configuration, so the file must not get a
    // second entry.
    ASSERT_TRUE(app.LoadWorkspace(news));
    EXPECT_EQ(app.m_workspace.Count(), 1);
    // The same file reached through another name.
    std::filesystem::create_symlink(news, feeds.Path() + "link.xml");
    // The link has a path of its own but leads to the same file, so comparing the paths as text
    // wouldn't recognise it. The call still succeeds, and no question is asked.
    ASSERT_TRUE(app.OpenCommandLineFile(feeds.Path() + "link.xml"));
    EXPECT_EQ(app.m_workspace.Count(), 1);
    EXPECT_TRUE(prompts.Log().empty());
}

TEST_F(ApplicationTest, CommandLineFileJoinsTheWorkspace)
{
    WriteConfig({WriteFeedFile("news.xml", "News")});
    const std::string sport = WriteFeedFile("sport.rss", "Sport");
    ASSERT_TRUE(app.LoadWorkspace(sport));
    // The feed of the configuration holds slot 0 although RestoreFeeds hasn't run, so the file
    // from the command line comes second, already read.
    ASSERT_EQ(app.m_workspace.Count(), 2);
    const CFeedDocument& feed = Feed(1);
    EXPECT_EQ(feed.m_channel.m_title, "Sport");
    EXPECT_EQ(feed.m_location.m_folder, feeds.Path());
    EXPECT_EQ(feed.m_location.m_fileName, "sport.rss");
    EXPECT_EQ(feed.m_changed, 0);
}

TEST_F(ApplicationTest, CommandLineFileOnFirstStartIsOpenedInsteadOfTheWizard)
{
    const std::string news = WriteFeedFile("news.xml", "News");
    ASSERT_TRUE(app.LoadWorkspace(news));
    // On a first start this flag would be 1; a file on the command line takes the wizard's place,
    // and no starter feed is added beside it.
    EXPECT_EQ(app.m_showWizardAtStart, 0);
    ASSERT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(Feed(0).m_channel.m_title, "News");
}

TEST_F(ApplicationTest, CommandLineFileThatIsNoFeedEndsTheStart)
{
    WriteConfig({});
    const std::string text = feeds.Write("notes.txt", "just some notes\n");
    // False tells the caller not to go on with the start.
    EXPECT_FALSE(app.LoadWorkspace(text));
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].text, "Diese Datei ist kein gültiger RSS Feed.");
    // The slot made for the file stays in the workspace but holds no live feed, so Count() is 1
    // while LiveFeed(0) is null.
    ASSERT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(app.m_workspace.LiveFeed(0), nullptr);
}

TEST_F(ApplicationTest, CommandLineArgumentsBecomeOneExistingPath)
{
    // Blanks in both the folder and the file name make sure that an unquoted path falls into at
    // least three arguments.
    const std::string spaced = feeds.Write("my feeds/news feed.xml", Rss("News"));
    const std::string plain = WriteFeedFile("plain.xml", "Plain");
    const QString spacedQ = QString::fromStdString(spaced);
    const QString plainQ = QString::fromStdString(plain);
    const struct {
        QStringList arguments;
        // The path that CommandLineFile should return, or empty when the joined arguments name no
        // existing file. Quotation marks around the path are removed, and "my feeds/../plain.xml"
        // comes back as the plain path without the detour.
        std::string expected;
    } cases[] = {
        {{"tidewright"}, ""},
        {{"tidewright", spacedQ}, spaced},
        // The words of an unquoted path with blanks are joined again.
        {QStringList {"tidewright"} + spacedQ.split(' '), spaced},
        {{"tidewright", QLatin1Char('"') + spacedQ + QLatin1Char('"')}, spaced},
        {{"tidewright", QString::fromStdString(feeds.Path() + "my feeds/../plain.xml")}, plain},
        // Two file names are one name that doesn't exist.
        {{"tidewright", plainQ, plainQ}, ""},
        {{"tidewright", QString::fromStdString(feeds.Path() + "missing.xml")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        EXPECT_EQ(CApplication::CommandLineFile(c.arguments), c.expected);
    }
}

TEST_F(ApplicationTest, ScreenChecks)
{
    const struct {
        // The problem is the number of the message to show, 0 for none. 800 by 600 with a depth of
        // 4 just passes. 1024 by 599 and 799 by 768 each miss one side by one and give 16017, and
        // a depth of 3 gives 16018.
        int width, height, depth, problem;
    } cases[] = {
        {1024, 768, 8, 0}, {800, 600, 4, 0}, {640, 480, 32, 16017}, {1024, 599, 32, 16017}, {799, 768, 32, 16017},
        {1024, 768, 3, 16018}, {0, 0, 0, 0},  // nothing known: no check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth));
        EXPECT_EQ(CApplication::ScreenProblem(c.width, c.height, c.depth), c.problem);
    }
}

TEST_F(ApplicationTest, MissingFoldersEndTheStartWithTheirMessage)
{
    // A folder that doesn't exist ends the start with one message, before any other question is
    // asked.
    app.m_context.m_programFolder = program.Path() + "gone/";
    EXPECT_FALSE(app.LoadWorkspace(std::string()));
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].text, "Morvane Tidewright System Path Error !");

    prompts.ClearLog();
    // The program folder is put back so that the user data folder is the only thing wrong in the
    // second run; the cleared log makes its message the only entry.
    app.m_context.m_programFolder = program.Path();
    app.m_context.m_userDataFolder.clear();
    EXPECT_FALSE(app.LoadWorkspace(std::string()));
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].text, "Morvane Tidewright System Fehler.\n\nKein Benutzer Pfad gefunden !");
}

TEST_F(ApplicationTest, MissingFeedFolderFallsBackToTheUserDataFolder)
{
    // Unlike the two folders of the test before, a lost feed folder doesn't end the start: the
    // user data folder takes its place in the context, and the starter feed is put there.
    app.m_context.m_defaultFeedFolder = feeds.Path() + "gone/";
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    EXPECT_EQ(app.m_context.m_defaultFeedFolder, userData.Path());
    EXPECT_EQ(Feed(0).m_location.m_folder, userData.Path());
}

TEST_F(ApplicationTest, FoldersFollowTheXdgFolders)
{
    TempFolder home;
    ScopedEnv data("XDG_DATA_HOME", (home.Path() + "data").c_str());
    // HOME is redirected too, so that the feed folder, which is created for real, ends up in the
    // temporary folder rather than in the user's own.
    ScopedEnv homeEnv("HOME", home.Path().c_str());
    app.FindFolders(QStringLiteral("/opt/tidewright/bin/tidewright"));
    EXPECT_EQ(app.m_programPath, "/opt/tidewright/bin/tidewright");
    // Folders end with a slash here, so that file names can be appended directly.
    EXPECT_EQ(app.m_context.m_programFolder, "/opt/tidewright/bin/");
    EXPECT_EQ(app.m_context.m_userDataFolder, home.Path() + "data/Morvane/Tidewright/");
    EXPECT_TRUE(std::filesystem::is_directory(app.m_context.m_userDataFolder));
    // Only the beginning and the end of the feed folder are compared; what lies between them is
    // left open.
    EXPECT_EQ(app.m_context.m_defaultFeedFolder.substr(0, home.Path().size()), home.Path());
    EXPECT_TRUE(app.m_context.m_defaultFeedFolder.ends_with("/Tidewright/"));
    EXPECT_TRUE(std::filesystem::is_directory(app.m_context.m_defaultFeedFolder));
}

TEST_F(ApplicationTest, LanguageChoiceOrder)
{
    ScopedEnv locale("LC_ALL", "de_CH.UTF-8");
    // The file that is first by name is German too but lists only 407. The second also lists 807,
    // which is what the Swiss locale set above asks for, so it wins although it comes later.
    WriteLanguageFile("a-first.lng", {{40, {"12001=Erster"}}}, "407");
    WriteLanguageFile("b-swiss.lng", {{40, {"12001=Schweizer"}}}, "407;807");
    WriteLanguageFile("en-en.lng", {{40, {"12001=English"}}}, "409");
    WriteLanguageFile("chosen.lng", {{40, {"12001=Chosen"}}}, "413", "");

    // Nothing chosen yet: the first file for the user's language.
    app.InitLanguage();
    EXPECT_EQ(app.m_context.LangText(12001), "Schweizer");
    EXPECT_EQ(app.m_translatorName, "Tess Ter");
    EXPECT_EQ(app.m_translatorMail, "tess@example.org");

    // A stored full path counts by its file name only, looked up in our folder.
    CLayoutSettings::SetLanguage("/somewhere/else/chosen.lng");
    app.InitLanguage();
    EXPECT_EQ(app.m_context.LangText(12001), "Chosen");
    // A file without translator name credits the maker.
    EXPECT_EQ(app.m_translatorName, "Morvane Software Solutions");
    // Without a translator name, the mail address comes from the built-in texts as well.
    EXPECT_EQ(app.m_translatorMail, Builtin(20004));

    // The remembered file doesn't exist and no file is for French, so the choice falls to
    // en-en.lng. The second ScopedEnv covers the first until the test ends.
    CLayoutSettings::SetLanguage("gone.lng");
    ScopedEnv other("LC_ALL", "fr_FR.UTF-8");
    app.InitLanguage();
    EXPECT_EQ(app.m_context.LangText(12001), "English");
}

TEST_F(ApplicationTest, WithoutLanguageFilesTheTextsAreGerman)
{
    app.InitLanguage();
    // No table is loaded, and LangText then answers from the built-in German texts.
    EXPECT_EQ(app.m_pLanguageTable, nullptr);
    EXPECT_EQ(app.m_context.LangText(12001), "Feed");
}

// Qt's own buttons and dialogs speak the language of the interface, and switch with it.
TEST_F(ApplicationTest, QtTextsFollowTheInterfaceLanguage)
{
    app.InitLanguage();
    EXPECT_EQ(app.InterfaceLocale(), "de");
    // Asks Qt for one of its own texts, not one from the language files, to show that Qt's
    // translation is loaded along with the interface language.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QWizard", "&Next >"), QStringLiteral("&Weiter >"));

    // So do the date pickers' month names.
    QWidget page;
    CDateTimeEdits pickers(1, 2, &page);
    // December is used because its German and English names differ, which makes the language of
    // the picker visible in its text.
    pickers.Fill("Tue, 15 Dec 2026 10:00:00 +0100");
    EXPECT_TRUE(pickers.DateEdit()->text().contains(QStringLiteral("Dezember")))
        << pickers.DateEdit()->text().toStdString();

    // The file has no texts of its own; its number 809 alone decides that the interface locale
    // becomes British English.
    ASSERT_TRUE(app.SwitchLanguage(WriteLanguageFile("en-en.lng", {}, "809")));
    EXPECT_EQ(app.InterfaceLocale(), "en_GB");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // The pickers already exist at this point and are told to take up the new locale; the date
    // they hold must come through unchanged.
    pickers.ApplyLocale();
    EXPECT_TRUE(pickers.DateEdit()->text().contains(QStringLiteral("December")))
        << pickers.DateEdit()->text().toStdString();
    EXPECT_EQ(pickers.DateEdit()->date(), QDate(2026, 12, 15));
    // Switching back checks that the English texts don't stay in place, and that the default
    // QLocale changes as well.
    ASSERT_TRUE(app.SwitchLanguage(WriteLanguageFile("de-de.lng", {}, "807;407")));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().language(), QLocale::German);
}

TEST_F(ApplicationTest, SwitchLanguageRemembersTheFileAndKeepsTheOldOneOnFailure)
{
    const std::string english = WriteLanguageFile("en-en.lng", {{40, {"12001=Channel"}}});
    ASSERT_TRUE(app.SwitchLanguage(english));
    EXPECT_EQ(app.m_context.LangText(12001), "Channel");
    // Only the file name is remembered, not the full path given to SwitchLanguage. InitLanguage
    // looks that name up in the language folder.
    EXPECT_EQ(CLayoutSettings::Language(), "en-en.lng");

    // A file without a header can't be loaded. The table in use and the remembered name must both
    // survive the attempt, so that the next start doesn't try the broken file.
    const std::string broken = program.Write("languages/broken.lng", "no header here\n");
    EXPECT_FALSE(app.SwitchLanguage(broken));
    EXPECT_EQ(app.m_context.LangText(12001), "Channel");
    EXPECT_EQ(CLayoutSettings::Language(), "en-en.lng");
}

TEST_F(ApplicationTest, HandOverOffersTheFileOnceTheFrameExists)
{
    ASSERT_TRUE(app.LoadWorkspace(std::string()));
    const std::string news = WriteFeedFile("news.xml", "News");

    // During start-up the file waits for the main frame.
    app.OnAnotherInstanceMessage(QString::fromStdString(news));
    // The file isn't lost here: it is kept until CreateMainFrame has built the window.
    EXPECT_EQ(Count("open"), 0);

    // The path with which the scripted prompt answers the open question; it has to be set before
    // the event loop gets to ask.
    prompts.SetNextPath(news);
    app.CreateMainFrame(false, false);
    // The kept file is offered from the event loop, not within CreateMainFrame, so the test has to
    // let events run, for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count("open") == 1; }, 5000));
    EXPECT_EQ(prompts.Log().back().text, news);
    // The starter feed of this first start is slot 0, and the file handed over becomes slot 1.
    ASSERT_EQ(app.m_workspace.Count(), 2);
    EXPECT_EQ(Feed(1).m_channel.m_title, "News");
    EXPECT_NE(app.m_pMainFrame->LeftTree()->FeedNode(1), nullptr);

    // A later hand-over of a file already open asks again and opens nothing new.
    prompts.SetNextPath(news);
    app.OnAnotherInstanceMessage(QString::fromStdString(news));
    // With the window there, the question comes within the call itself, so nothing has to be
    // waited for.
    EXPECT_EQ(Count("open"), 2);
    EXPECT_EQ(app.m_workspace.Count(), 2);
}

namespace {

// Gives the bare names in a folder, sorted, because directory_iterator promises no order and the
// result is compared with a fixed list.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The program, asked at start-up about a feed it can't find (while the workspace's feeds are being
// read behind the window, in a question that waits as a modal box does), gets each termination
// signal: it ends at once, with 128 + the signal, and writes nothing: the configuration and the
// archives stay as they were.
TEST(ApplicationSignalTest, TerminationDuringAStartUpQuestionEndsWithoutWriting)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ProgramRun run;
        // Makes the child's question stay open instead of being answered at once, so that the
        // signal arrives while it is waiting.
        run.SetVariable(UnattendedPrompts::kQuestionsWaitVariable, QStringLiteral("1"));
        const std::string missing = run.Root().Path() + "feeds/";
        // Two feeds that don't exist: the question about the first is open when the signal comes.
        // If the program only closed that question and went on, it would ask about the second,
        // which the count of questions below would show.
        const std::string config = "<Tidewright><FeedList><Feed1><Path>" + missing
            + "</Path><File>weg.xml</File><FileAr>5_Archive.ar</FileAr></Feed1><Feed2><Path>" + missing
            + "</Path><File>auch-weg.xml</File><FileAr>6_Archive.ar</FileAr></Feed2></FeedList></Tidewright>";
        const std::string archive = "<rss version=\"2.0\"><channel><item><title>Alt</title></item></channel></rss>";
        // The folder is made by hand because the configuration and the archive must be there
        // before the program starts.
        std::filesystem::create_directories(run.DataFolder());
        run.Root().Write("data/Morvane/Tidewright/Tidewright.config", config);
        run.Root().Write("data/Morvane/Tidewright/5_Archive.ar", archive);

        QProcess program;
        ASSERT_TRUE(run.Start(program, {}, true));
        QByteArray errors;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Each read takes away what has arrived so far, so the pieces are collected; the
                // marker may also come split over two reads.
                errors += program.readAllStandardError();
                return errors.contains("[question]");
            },
            60000))
            << errors.toStdString();
        ::kill(static_cast<pid_t>(program.processId()), signal);

        ASSERT_TRUE(program.waitForFinished(20000)) << "the termination request was swallowed";
        // QProcess reports a process killed by a signal as CrashExit. NormalExit therefore means
        // that the program caught the signal and ended by itself.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // That makes 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP, the values a shell
        // reports for these signals.
        EXPECT_EQ(program.exitCode(), 128 + signal);
        errors += program.readAllStandardError();
        EXPECT_EQ(errors.count("[question]"), 1) << errors.toStdString();
        EXPECT_EQ(TempFolder::Read(run.DataFolder() + "Tidewright.config"), config);
        EXPECT_EQ(TempFolder::Read(run.DataFolder() + "5_Archive.ar"), archive);
        std::vector<std::string> names = FileNames(run.DataFolder());
        // The log may be written and is left out. With it gone, the list must match exactly, so
        // that a stray temporary or backup file would fail the test as well.
        std::erase(names, std::string("Tidewright.log"));
        EXPECT_EQ(names, (std::vector<std::string> {"5_Archive.ar", "Tidewright.config"}));
    }
}

// Once the main window is up, an interrupt or a hang-up ends the program as the end of a session
// does (as SIGTERM always did): the workspace is saved, no save is cut off.
TEST(ApplicationSignalTest, InterruptOrHangUpOfTheRunningProgramSavesTheWorkspace)
{
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ProgramRun run;
        QProcess program;
        ASSERT_TRUE(run.Start(program, {}));
        // The socket shows that the program is up and can be reached by a second start, but not
        // yet that its window exists.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(run.SocketPath()); }, 60000));
        // A second start is answered from the event loop: the main window exists by then.
        QProcess second;
        // The second program passes its request to the first and ends. Waiting for that end puts
        // the signal after start-up, where it must lead to a normal exit with saving.
        ASSERT_TRUE(run.Start(second, {}));
        ASSERT_TRUE(second.waitForFinished(15000));
        ::kill(static_cast<pid_t>(program.processId()), signal);

        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // Zero, not 128 plus the signal as during start-up: here the signal leads to an ordinary
        // end of the program.
        EXPECT_EQ(program.exitCode(), 0);
        // The feed list in the configuration shows that the workspace was written before the
        // program ended.
        EXPECT_NE(TempFolder::Read(run.DataFolder() + "Tidewright.config").find("<FeedList"), std::string::npos);
    }
}
