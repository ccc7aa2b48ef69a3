/*
 * Runs the application's main window inside a Qt test and checks it from the outside: menus,
 * toolbar, views, window title, prompts, and the files and settings left behind. A typical test
 * first fills the workspace and the configuration, then creates the frame, triggers commands by
 * their id, and reads the result from widgets, the prompt log or the disk. The application object,
 * the scripted prompts and the temporary feed folder come from the shared fixture. Prompt answers
 * have to be queued before the command that asks, because the command consumes them while it runs.
 * Tests about focus, visibility or closing also have to show the frame first.
 */
#include "core/TidewrightVersion.h"
#include "gui/support/AppFixture.h"
#include "gui/support/UrlRecorder.h"
#include "gui/support/WizardDriver.h"

#include "gui/app/MainFrame.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/publish/DlgFTPServerPage.h"
#include "gui/publish/DlgFTPUpload.h"
#include "gui/workspace/DlgLeftTree.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QProcess>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// Flattens a menu or toolbar into strings, so that one comparison covers both order and grouping.
// The object name of a command is its id in decimal: command 32850 followed by a separator becomes
// "32850", "-".
QStringList Entries(const QList<QAction*>& actions)
{
    QStringList entries;
    for (const QAction* action : actions)
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return entries;
}

// Builds the expected side for Entries(). The ids are written as strings because they are compared
// with object names; they hold digits and dashes, so Latin-1 decoding is enough.
QStringList Ids(std::initializer_list<const char*> ids)
{
    QStringList list;
    for (const char* id : ids)
        list << QString::fromLatin1(id);
    return list;
}

// Hands every dialog to a function as it shows, then closes it, while it lives.
class ModalCloser : public QObject {
public:
    // The filter sits on the application object, so it sees the events of dialogs that a command
    // creates on its own and the test has no pointer to. It works for the lifetime of this object,
    // so whatever the function captures by reference has to be declared before it.
    explicit ModalCloser(std::function<void(QDialog&)> shown) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~ModalCloser() override { qApp->removeEventFilter(this); }

protected:
    // Qt calls this before the dialog itself gets the event, at which point the dialog is fully
    // built and its contents can be read. Objects that are no dialogs give a null pointer from the
    // cast and pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A dialog run with exec() is made modal before it shows, so this test picks those and
        // leaves other windows open.
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            m_shown(*dialog);
            // Queued, because the show is still in progress here. The call is delivered once the
            // dialog's own event loop runs, which ends that loop and lets the blocked command go
            // on.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        // False passes the event on; true would swallow it and the dialog would miss its own show
        // event.
        return false;
    }

private:
    std::function<void(QDialog&)> m_shown;
};

}  // namespace

// Keeps the frame in app.m_pMainFrame instead of a copy of its own, so the helpers follow along
// when a test deletes the frame and makes a second one.
class MainFrameTest : public AppFixture {
protected:
    void SetUp() override
    {
        // Closing a frame stores its size and bars. Without this reset the 900 x 700 left by the
        // exit test could turn up in the test of the default layout.
        CLayoutSettings::SetMainWindowLayout({}, {});
        app.m_config.m_feedPath = feeds.Path();
        // Exit goes straight to the change prompts; the tests about the exit question set this
        // back to 1 themselves.
        app.m_config.m_askOnExit = 0;
    }

    // The workspace takes ownership and returns the index of the new entry, which LiveFeed() turns
    // into a pointer. The reference is good as long as the workspace holds the feed. The tests
    // here add their feeds before MakeFrame(), so the tree finds them when it is built, and a
    // feed's index is also its number in Tree().FeedNode().
    CFeedDocument& AddFeed(const std::string& title, bool changed = false)
    {
        CFeedDocument& feed =
            *app.m_workspace.LiveFeed(app.m_workspace.Add(std::make_unique<CFeedDocument>(app.m_context, title, true)));
        feed.m_channel.m_version = CFeedDocument::kVersion20;
        // Set last and in both cases, so the flag is what the caller asked for, whatever the lines
        // above did to the feed.
        feed.m_changed = changed ? 1 : 0;
        return feed;
    }

    // Leaves the frame hidden. A test that depends on focus, on isVisible() or on the window
    // closing calls show() afterwards.
    CMainFrame& MakeFrame()
    {
        app.CreateMainFrame(false, false);
        return *app.m_pMainFrame;
    }

    // Dereferences the pointer unchecked, so MakeFrame() has to come first. Command(), Tree() and
    // Select() go through here and have the same precondition.
    CMainFrame& Frame() const { return *app.m_pMainFrame; }
    QAction* Command(int id) const { return Frame().Command(id); }
    CDlgLeftTree& Tree() const { return *Frame().LeftTree(); }
    // Goes through the tree's current item, the same way a click does, so view, title and command
    // states follow from the tree's own signal and not from a call made by the test.
    void Select(QTreeWidgetItem* item) const { Tree().Tree()->setCurrentItem(item); }

    // Looks at the disk and not at the changed flag: AddFeed() creates a feed in memory, so its
    // file appears with the first successful save.
    bool Saved(const CFeedDocument& feed) const { return std::filesystem::exists(feed.FilePath()); }
    bool ConfigWritten() const { return std::filesystem::exists(app.ConfigPath()); }
};

TEST_F(MainFrameTest, CommandTableGivesTextsKeysDescriptionsAndIcons)
{
    MakeFrame();
    // The text carries the key as a label after the tab, the next column the key that is really
    // bound. The two differ on purpose for cut, copy, paste, delete and select all: they show a
    // key but bind none, since Qt's edit boxes handle those keys themselves. The last column is
    // compared in both directions, so the three entries that toggle a bar must have no icon.
    const struct {
        int id;
        const char* text;
        const char* shortcut;
        const char* description;
        bool icon;
    } rows[] = {
        {32809, "&Assistent...\tStrg + W", "Ctrl+W", "Öffnet den Assistenten zur Feed Erstellung.", true},
        {32802, "&Neu\tStrg + N", "Ctrl+N", "Erstellt einen neuen Feed.", true},
        {32782, "Ö&ffnen...\tStrg + O", "Ctrl+O", "Öffnet einen vorhandenen Feed.", true},
        {32791, "&Speichern\tStrg + S", "Ctrl+S", "Speichert den gewählten Feed.", true},
        {32806, "Speichern &unter...", "", "Speichert den gewählten Feed unter anderem Namen.", true},
        {32792, "&Löschen\tStrg + D", "Ctrl+D", "Löscht den gewählten Feed.", true},
        {32793, "U&pload...\tStrg + U", "Ctrl+U", "Lädt den gewählten Feed über FTP auf einen Webserver hoch.", true},
        {32821, "&Export...\tStrg + E", "Ctrl+E", "Exportiert den gewählten Feed in andere Formate.", true},
        {32888, "Feed &Vorschau...\tStrg + P", "Ctrl+P", "Zeigt eine Vorschau des gewählten Feeds.", true},
        {32895, "Feed p&rüfen\tF7", "F7",
            "Prüft den gewählten Feed und listet seine Probleme mit Tipps zur Behebung auf.", true},
        {57665, "&Beenden\tStrg + Q", "Ctrl+Q", "Beendet die Anwendung und fordert zum Speichern der Feeds auf.", true},
        {57643, "&Rückgängig\tStrg + Z", "Ctrl+Z", "Macht den letzten Vorgang rückgängig.", true},
        {57644, "&Wiederherstellen\tStrg + Y", "Ctrl+Y", "Stellt den zuletzt rückgängig gemachten Vorgang wieder her.",
            true},
        {57635, "Ausschnei&den\tStrg + X", "", "Überträgt die Auswahl in die Zwischenablage.", true},
        {57634, "&Kopieren\tStrg + C", "", "Kopiert die Auswahl in die Zwischenablage.", true},
        {57637, "E&infügen\tStrg + V", "", "Fügt den Inhalt der Zwischenablage ein.", true},
        {57632, "&Löschen\tEntf", "", "Löscht die Auswahl.", true},
        {57642, "&Alles auswählen\tStrg + A", "", "Markiert das gesamte Dokument.", true},
        {32857, "&Symbolleiste", "", "Blendet die Symbolleiste ein oder aus.", false},
        {32772, "&Navigationsfenster", "", "Blendet das Navigationsfenster ein oder aus.", false},
        {59393, "S&tatusleiste", "", "Blendet die Statusleiste ein oder aus.", false},
        {32850, "&HTML Editor...\tStrg + H", "Ctrl+H", "Öffnet den HTML Editor zum Erstellen einer Beschreibung.",
            true},
        {32894, "&Optionen...", "", "Öffnet das Fenster mit den Optionen von Tidewright.", true},
        {32817, "&Support Forum\tF1", "F1", "Öffnet die Webseite des Support Forums.", true},
        {32818, "&Updates suchen", "", "Sucht nach verfügbaren Updates.", true},
        {57664, "&Info über Tidewright...", "", "Zeigt Programm-, Versions- und Copyrightinformationen an.", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const QAction* action = Command(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        // An empty string gives an empty key sequence, which equals the shortcut of an action that
        // has none, so rows without a key are checked too.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
        EXPECT_EQ(action->toolTip().toStdString(), row.description);
        EXPECT_EQ(action->statusTip().toStdString(), row.description);
        // Theme icon or the bundled one: a toolbar button is never blank.
        EXPECT_EQ(!action->icon().pixmap(16, 16).isNull(), row.icon);
    }
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright"));
}

TEST_F(MainFrameTest, MenusAndToolbarInTheirOrder)
{
    MakeFrame();
    const QStringList titles = {"&Feed", "&Bearbeiten", "&Ansicht", "&Tools", "&Hilfe"};
    // entries[i] belongs to titles[i], and the loop below counts to 5 for both; a new menu needs a
    // line in each list and a higher bound.
    const QStringList entries[] = {
        Ids({"32809", "-", "32802", "32782", "-", "32791", "32806", "-", "32792", "-", "32793", "-", "32821", "-",
            "32888", "32895", "-", "57665"}),
        Ids({"57643", "57644", "-", "57635", "57634", "57637", "57632", "-", "57642"}),
        Ids({"32857", "32772", "59393"}),
        Ids({"32850", "32894"}),
        Ids({"32817", "32818", "-", "57664"}),
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Frame().Menu(i)->title(), titles[i]);
        EXPECT_EQ(Entries(Frame().Menu(i)->actions()), entries[i]);
    }
    // The toolbar is a selection from the menus in an order of its own: undo and redo stand before
    // delete, while feed check, exit, the clipboard commands and the bar toggles are left out.
    EXPECT_EQ(Entries(Frame().ToolBar()->actions()),
        Ids({"32809", "-", "32802", "32782", "-", "32791", "32806", "-", "57643", "57644", "-", "32792", "-", "32793",
            "-", "32821", "-", "32888", "-", "32850", "-", "32894", "-", "32817", "32818", "57664"}));
    EXPECT_EQ(Frame().ToolBar()->windowTitle(), QStringLiteral("Toolbar"));
    EXPECT_EQ(Frame().NavigationBar()->windowTitle(), QStringLiteral("Navigationsfenster"));
    EXPECT_EQ(Frame().NavigationBar()->widget(), Frame().LeftTree());
}

TEST_F(MainFrameTest, EnabledStatesFollowTheSelection)
{
    // One article in the articles list and none in the archive: that is why the HTML editor is
    // expected on for the first node and off for the second, though both show articles.
    AddFeed("News").NewArticle(CFeedDocument::kArticles);
    MakeFrame();
    QTreeWidgetItem* root = Tree().RootItem();
    QTreeWidgetItem* feed = Tree().FeedNode(0);
    // The cases run on one frame, so a state left over from the case before would show. Delete
    // goes from on to off and back on at the root, and the HTML editor goes off at the archive
    // after two cases with it on.
    const struct {
        QTreeWidgetItem* node;
        bool deleteEnabled;
        bool htmlEditorEnabled;  // the "Feed" tab, or the first article tab with an article
    } cases[] = {
        {feed, true, true},
        {feed->child(CDlgLeftTree::kArticlesNode), false, true},
        {feed->child(CDlgLeftTree::kArchiveNode), false, false},
        {feed->child(CDlgLeftTree::kFeedInfoNode), false, false},
        {root, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->text(0).toStdString());
        Select(c.node);
        EXPECT_EQ(Command(CMainFrame::kDelete)->isEnabled(), c.deleteEnabled);
        EXPECT_EQ(Command(CMainFrame::kHtmlEditor)->isEnabled(), c.htmlEditorEnabled);
        for (int id : {CMainFrame::kWizard, CMainFrame::kNewFeed, CMainFrame::kOpenFeed, CMainFrame::kSave,
                 CMainFrame::kSaveAs, CMainFrame::kUpload, CMainFrame::kExport, CMainFrame::kExit,
                 CMainFrame::kToggleToolBar, CMainFrame::kOptions, CMainFrame::kSupportForum, CMainFrame::kAbout})
            EXPECT_TRUE(Command(id)->isEnabled()) << id;
        // Preview needs a feed, so the root is the one node here that turns it off.
        EXPECT_EQ(Command(CMainFrame::kPreview)->isEnabled(), c.node != root);
    }
}

// Ctrl+H edits the description of the tab shown: "Feed" and "Bild" of the channel, the first
// article tab; never "Feed (Optional)".
TEST_F(MainFrameTest, HtmlEditorFollowsTheTabShown)
{
    CFeedDocument& news = AddFeed("News");
    news.m_channel.m_description = "Kanal";
    news.m_channel.m_imageDescription = "Bild";
    news.NewArticle(CFeedDocument::kArticles);
    news.m_articles.At(0).m_description = "Artikel";
    std::vector<std::string> asked;
    // Stands in for the editor window: it notes the text it was given and returns it in bold, so
    // the test can tell both which field was read and which one was written back.
    app.m_editHtml = [&asked](const std::string& html) -> std::optional<std::string> {
        asked.push_back(html);
        return "<b>" + html + "</b>";
    };
    MakeFrame();
    QAction* editor = Command(CMainFrame::kHtmlEditor);

    Select(Tree().FeedNode(0));
    QTabWidget* channelTabs = Frame().ChannelView()->Tabs();
    // The trigger also runs on tab 1, where the command is off. Qt does not emit triggered() for a
    // disabled action, so that round must add nothing to the list.
    for (const int tab : {0, 1, 2}) {
        channelTabs->setCurrentIndex(tab);
        EXPECT_EQ(editor->isEnabled(), tab != 1) << tab;
        editor->trigger();
    }
    Select(Tree().FeedNode(0)->child(CDlgLeftTree::kArticlesNode));
    ASSERT_TRUE(editor->isEnabled());
    editor->trigger();
    // The second article tab has no description to edit, so changing the tab must switch the
    // command off without a new selection in the tree.
    Frame().ArticleView()->Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(editor->isEnabled());

    // Three entries from four triggers: channel tabs 0 and 2 and the first article tab, in the
    // order they were triggered.
    EXPECT_EQ(asked, (std::vector<std::string> {"Kanal", "Bild", "Artikel"}));
    EXPECT_EQ(news.m_channel.m_description, "<b>Kanal</b>");
    EXPECT_EQ(news.m_channel.m_imageDescription, "<b>Bild</b>");
    EXPECT_EQ(news.m_articles.At(0).m_description, "<b>Artikel</b>");
    EXPECT_EQ(news.m_changed, 1);
    EXPECT_EQ(Tree().FeedNode(0)->text(0), QStringLiteral("News*"));
}

TEST_F(MainFrameTest, ShortcutsReachTheirCommands)
{
    AddFeed("News");
    MakeFrame();
    Frame().show();
    Frame().activateWindow();
    // Qt matches shortcuts against the active window, so keys sent before the activation has gone
    // through would be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Keeps the focus away from edit boxes, which could take a key for themselves before it
    // becomes a shortcut.
    Tree().Tree()->setFocus();

    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(app.m_workspace.Count(), 2);
    EXPECT_EQ(Feed(1).m_channel.m_title, "Feed 2");
    // The new feed is unsaved: Nein lets the window close.
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 0});
    QTest::keyClick(&Frame(), Qt::Key_Q, Qt::ControlModifier);
    // One prompt for two feeds: "News" was added unchanged and is not asked about.
    EXPECT_EQ(Count("savefeed"), 1);
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(MainFrameTest, SelectionSwitchesViewAndTitle)
{
    AddFeed("News");
    MakeFrame();
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kWelcomeView);
    QTreeWidgetItem* feed = Tree().FeedNode(0);

    Select(feed);
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kChannelView);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - News"));
    Select(feed->child(CDlgLeftTree::kArticlesNode));
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kArticleView);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - News -> Artikel"));
    Select(feed->child(CDlgLeftTree::kFeedInfoNode));
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kFeedInfoView);

    // This call must leave the view alone: the id expected next is still the one from the
    // selection before it.
    Frame().ShowView(59648);
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kFeedInfoView);
    Select(Tree().RootItem());
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kWelcomeView);
    // The root stands for no feed, which the application records as -1; the title loses its feed
    // part at the same time.
    EXPECT_EQ(app.m_currentFeed, -1);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright"));
}

// The title follows the changed flag of the feed shown: a change puts the "*" in, a save takes
// it out again.
TEST_F(MainFrameTest, TitleFollowsTheChangesOfTheFeedShown)
{
    AddFeed("News");
    MakeFrame();
    Select(Tree().FeedNode(0)->child(CDlgLeftTree::kArticlesNode));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - News -> Artikel"));

    // Changes the feed through the view, with no new selection, so the title has to be refreshed
    // by the change itself. The star belongs to the feed's name and stands before the arrow.
    Frame().ArticleView()->NewArticle();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - News* -> Artikel"));
    Command(CMainFrame::kSave)->trigger();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - News -> Artikel"));
}

// An undone change of an article the search hides shows that article, in the list and the pages.
TEST_F(MainFrameTest, UndoShowsTheArticleChangedThroughTheSearch)
{
    CFeedDocument& news = AddFeed("News");
    for (const char* title : {"Apfel", "Birne", "Aprikose"}) {
        CFeedArticle article;
        article.m_title = title;
        news.AppendArticle(CFeedDocument::kArticles, article);
    }
    // The id is kept and not the row, because the search changes the rows: the article is at index
    // 1 in the feed but has no row at all while it is hidden.
    const uint32_t birne = news.m_articles.At(1).m_id;
    MakeFrame();
    Select(Tree().FeedNode(0)->child(CDlgLeftTree::kArticlesNode));
    CFormFeedArticles& view = *Frame().ArticleView();
    // Ctrl+F finds the search field from the tree too.
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Tree().Tree()->setFocus();
    QTest::keyClick(Tree().Tree(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.SearchEdit());
    // The change goes through the history's editor, which records the step that undo takes back
    // later. Writing to m_title directly would leave nothing to undo.
    app.History().Editor(news).SetArticleField(
        CFeedDocument::kArticles, birne, FeedField::kTitle, std::string("Birnen"));
    view.SearchEdit()->setText(QStringLiteral("ap"));
    // Called by hand, so the row check that follows does not depend on when the typed text would
    // take effect. "ap" is found in "Apfel" and "Aprikose" whatever the case, but not in "Birnen",
    // which therefore has row -1.
    view.ApplySearch();
    ASSERT_EQ(view.Model()->RowOf(birne), -1);

    Command(kUndo)->trigger();
    EXPECT_EQ(news.m_articles.At(1).m_title, "Birne");
    // "Birne" does not contain "ap" either, so the row cannot come from the search matching again;
    // undo has to bring the article into view itself. Row 1 is its place between "Apfel" and
    // "Aprikose".
    EXPECT_EQ(view.Model()->RowOf(birne), 1);
    EXPECT_EQ(view.List()->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(view.m_currentArticle, 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Birne");
}

// Every save names the file it wrote in the status bar; a failed one names none.
TEST_F(MainFrameTest, SaveNamesTheFileWrittenInTheStatusBar)
{
    AddFeed("News", true);
    // The folder does not exist, so the write fails. The other tests with "gone/" use the same
    // trick.
    AddFeed("Hafen", true).m_location.m_folder = feeds.Path() + "gone/";
    MakeFrame();
    Select(Tree().FeedNode(0));
    Command(CMainFrame::kSave)->trigger();
    EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString(), "Gespeichert: " + feeds.Path() + "News.xml");

    Select(Tree().FeedNode(1));
    Command(CMainFrame::kSave)->trigger();
    EXPECT_EQ(Count("message"), 1);
    // Still the message of the first save: the failure is reported through the prompt and leaves
    // the status bar as it was.
    EXPECT_EQ(Frame().statusBar()->currentMessage().toStdString(), "Gespeichert: " + feeds.Path() + "News.xml");
}

// Once the last change prompt is answered the window goes at once; the saves it asked for come
// after it, and a failure is still told.
TEST_F(MainFrameTest, TheWindowGoesBeforeTheSavesAfterTheLastPrompt)
{
    // Notes whether the window was visible at the moment the message came, which cannot be read
    // off afterwards, then passes the message on so that it is logged as usual.
    struct WatchingPrompts : ScriptedPrompts {
        void Message(const std::string& text, Icon icon) override
        {
            shownWithWindow = frame && frame->isVisible();
            ScriptedPrompts::Message(text, icon);
        }
        const QWidget* frame = nullptr;
        // Starts as true, the failing value, so the test does not pass when no message comes at
        // all.
        bool shownWithWindow = true;
    } watching;
    CFeedDocument& alpha = AddFeed("Alpha", true);
    alpha.m_location.m_folder = feeds.Path() + "gone/";
    MakeFrame();
    Frame().show();
    // Set before the exit; with a null pointer the flag would turn false even if the window were
    // still there.
    watching.frame = &Frame();
    // Replaces the fixture's prompts for this test, so answers and log are those of the local
    // object and not of the member named prompts.
    app.m_context.m_pPrompts = &watching;
    watching.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    Command(CMainFrame::kExit)->trigger();

    // The change prompt for "Alpha" comes first, then the message about its failed write. The size
    // is asserted first because the next line reads index 1.
    ASSERT_EQ(watching.Log().size(), 2u);
    EXPECT_EQ(watching.Log()[1].kind, "message");
    EXPECT_FALSE(watching.shownWithWindow);
    EXPECT_TRUE(ConfigWritten());
}

// The wizard's feed gets its node at the bottom of the tree, selected and in view.
TEST_F(MainFrameTest, WizardFinishedShowsTheNewFeed)
{
    // Thirty feeds take indexes 0 to 29, so the wizard's feed becomes number 30. They also make
    // the tree longer than its pane, otherwise the new node would be in view without scrolling.
    for (int i = 0; i < 30; ++i)
        AddFeed("Feed " + std::to_string(100 + i));
    MakeFrame();
    Frame().show();
    // The sheet is created without being run, so the test can drive it step by step; it also owns
    // it through the unique_ptr.
    const std::unique_ptr<CXPropertySheet> sheet = Frame().CreateWizard();
    sheet->show();
    WizardDriver wizard(*sheet);
    wizard.Fill(QStringLiteral("Aus dem Assistenten"), QString(), QString());
    wizard.Finish();

    QTreeWidgetItem* node = Tree().FeedNode(30);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Aus dem Assistenten*"));
    EXPECT_EQ(Tree().Tree()->currentItem(), node);
    // Both rectangles are in viewport coordinates. Containing the whole rectangle means that a
    // node cut off at the edge fails as well.
    EXPECT_TRUE(Tree().Tree()->viewport()->rect().contains(Tree().Tree()->visualItemRect(node)));
    EXPECT_EQ(Frame().CurrentViewId(), CDlgLeftTree::kChannelView);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Morvane Tidewright - Aus dem Assistenten*"));

    // The command runs the wizard modally; Abbrechen leaves one more removed entry, no node.
    WizardDriver::WhenShown([](CXPropertySheet& shown) { WizardDriver(shown).Cancel(); });
    // The trigger blocks until the wizard is closed, so the function that cancels it has to be
    // registered beforehand.
    Command(CMainFrame::kWizard)->trigger();
    // 30 feeds, the finished one and the cancelled one make 32. A removed entry keeps its slot, so
    // Count() is no count of living feeds and the indexes of the others do not shift; the tree
    // shows 31 nodes.
    ASSERT_EQ(app.m_workspace.Count(), 32);
    EXPECT_EQ(app.m_workspace.LiveFeed(31), nullptr);
    EXPECT_EQ(Tree().FeedNode(31), nullptr);
    EXPECT_EQ(Tree().RootItem()->childCount(), 31);
}

// A toolbar button is named by its command alone; the shortcut is the menu's business.
TEST_F(MainFrameTest, ToolbarButtonsAreNamedByTheirCommand)
{
    MakeFrame();
    // The names are the command texts without the mnemonic mark, the dots and the part after the
    // tab: "Ö&ffnen...\tStrg + O" has to give "Öffnen". A screen reader would otherwise read the
    // leftovers aloud.
    const struct {
        int id;
        const char* name;
    } buttons[] = {
        {CMainFrame::kNewFeed, "Neu"},
        {CMainFrame::kOpenFeed, "Öffnen"},
        {CMainFrame::kPreview, "Feed Vorschau"},
        {CMainFrame::kAbout, "Info über Tidewright"},
    };
    for (const auto& b : buttons) {
        // Null if the command is not on the toolbar, hence the assertion before the button is
        // used.
        QWidget* button = Frame().ToolBar()->widgetForAction(Command(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).toStdString(), b.name);
    }
}

TEST_F(MainFrameTest, EditCommandsWorkOnTheFocusedEditBox)
{
    MakeFrame();
    // A child of the welcome view, which is the one shown at the start, so the box can become
    // visible and take the focus. The view owns it and deletes it.
    auto* edit = new QLineEdit(Frame().View(CDlgLeftTree::kWelcomeView));
    Frame().show();
    edit->show();
    const int editCommands[] = {
        CMainFrame::kCut, CMainFrame::kCopy, CMainFrame::kPaste, CMainFrame::kClear, CMainFrame::kSelectAll};

    Tree().Tree()->setFocus();
    // With text on the clipboard, paste can be off here for one reason alone: the focus is not in
    // an edit box.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    Frame().UpdateCommandStates();
    for (int id : editCommands)
        EXPECT_FALSE(Command(id)->isEnabled()) << "tree focused, " << id;

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("hello world"));
    Frame().UpdateCommandStates();
    // Typing leaves the caret at the end with nothing selected, so there is nothing to copy, while
    // paste needs no selection.
    EXPECT_FALSE(Command(CMainFrame::kCopy)->isEnabled());
    EXPECT_TRUE(Command(CMainFrame::kPaste)->isEnabled());

    Command(CMainFrame::kSelectAll)->trigger();
    // Checked without another UpdateCommandStates(): cut has to come on as a result of the select
    // all command.
    EXPECT_TRUE(Command(CMainFrame::kCut)->isEnabled());
    Command(CMainFrame::kCut)->trigger();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello world"));
    Command(CMainFrame::kPaste)->trigger();
    Command(CMainFrame::kPaste)->trigger();
    // The cut emptied the box, and a paste leaves the caret behind the inserted text, so two of
    // them line up one after the other.
    EXPECT_EQ(edit->text(), QStringLiteral("hello worldhello world"));
    edit->setText(QStringLiteral("hello world"));
    // Selects the six characters "hello ", so deleting the selection leaves "world".
    edit->setSelection(0, 6);
    // The menu updates its entries as it opens.
    Frame().Menu(1)->popup(QPoint());
    Command(CMainFrame::kClear)->trigger();
    Frame().Menu(1)->hide();
    EXPECT_EQ(edit->text(), QStringLiteral("world"));

    // A read-only box still lets its text be copied, but the three commands that would change it
    // have to go off even with everything selected.
    edit->setReadOnly(true);
    edit->selectAll();
    Frame().UpdateCommandStates();
    EXPECT_TRUE(Command(CMainFrame::kCopy)->isEnabled());
    for (int id : {CMainFrame::kCut, CMainFrame::kPaste, CMainFrame::kClear})
        EXPECT_FALSE(Command(id)->isEnabled()) << "read-only, " << id;
}

TEST_F(MainFrameTest, DefaultLayoutAndMinimumSize)
{
    MakeFrame();
    EXPECT_EQ(Frame().size(), QSize(735, 600));
    EXPECT_EQ(Frame().minimumSize(), QSize(735, 600));
    EXPECT_EQ(Frame().dockWidgetArea(Frame().NavigationBar()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar()), Qt::TopToolBarArea);
    Frame().show();
    // The dock gets its width when the layout runs after the show, so the test polls for up to two
    // seconds instead of reading it once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Frame().NavigationBar()->width() == 185; }, 2000))
        << Frame().NavigationBar()->width();

    Frame().resize(400, 300);
    // Qt raises a smaller request to the minimum size. The comparison allows more, since the
    // window system may have its own say in the final size.
    EXPECT_GE(Frame().width(), 735);
    EXPECT_GE(Frame().height(), 600);
}

// The minimum never asks for more than the screen's free area beside the window's frame.
TEST_F(MainFrameTest, MinimumSizeFitsTheScreen)
{
    // The expected size is 735 x 600, cut to the free area less the frame's margins (left, top,
    // right, bottom). In the second case the width is 800 - 4 - 4 = 792, enough for 735, but the
    // height is 576 - 28 - 4 = 544, less than 600. The third case is cut in both directions. An
    // empty rectangle tells nothing about the screen and must not shrink the window to nothing.
    const struct {
        QRect available;
        QMargins frame;
        QSize expected;
    } cases[] = {
        {QRect(0, 0, 1920, 1080), QMargins(1, 30, 1, 1), QSize(735, 600)},
        // 800 x 600 with a panel and a title bar: the status bar stays on the screen.
        {QRect(0, 24, 800, 576), QMargins(4, 28, 4, 4), QSize(735, 544)},
        {QRect(0, 0, 720, 500), QMargins(), QSize(720, 500)},
        {QRect(), QMargins(), QSize(735, 600)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrame::MinimumSizeFor(c.available, c.frame), c.expected) << c.available.width();
}

TEST_F(MainFrameTest, ViewCommandsToggleTheBarsWithCheckMarks)
{
    MakeFrame();
    // A bar counts as visible only when its window is, so without this the checks after the second
    // trigger would fail.
    Frame().show();
    const struct {
        int id;
        QWidget* bar;
    } bars[] = {
        {CMainFrame::kToggleToolBar, Frame().ToolBar()},
        {CMainFrame::kToggleNavigation, Frame().NavigationBar()},
        {CMainFrame::kToggleStatusBar, Frame().statusBar()},
    };
    // Triggers twice, so that the bar and its check mark are compared in both positions and end
    // where they began.
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.id);
        EXPECT_TRUE(Command(bar.id)->isChecked());
        Command(bar.id)->trigger();
        EXPECT_FALSE(bar.bar->isVisible());
        EXPECT_FALSE(Command(bar.id)->isChecked());
        Command(bar.id)->trigger();
        EXPECT_TRUE(bar.bar->isVisible());
        EXPECT_TRUE(Command(bar.id)->isChecked());
    }
}

TEST_F(MainFrameTest, ExitWithoutQuestionOrChangesClosesAndStoresEverything)
{
    CFeedDocument& feed = AddFeed("News");
    MakeFrame();
    Frame().show();
    Frame().resize(900, 700);
    Frame().ToolBar()->hide();
    // The exit has to copy this into the feed's view settings, which is checked below. The feed
    // itself counts as unchanged, so no prompt appears.
    Tree().FeedNode(0)->setExpanded(false);

    Command(CMainFrame::kExit)->trigger();
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(prompts.Log().empty());
    EXPECT_EQ(feed.m_view.m_expanded, 0);
    EXPECT_TRUE(ConfigWritten());
    EXPECT_FALSE(CLayoutSettings::MainWindowState().isEmpty());

    // The next frame comes back as this one left.
    delete app.m_pMainFrame;
    // The deleted frame must not stay reachable through the application before the second one is
    // created.
    app.m_pMainFrame = nullptr;
    MakeFrame();
    EXPECT_EQ(Frame().size(), QSize(900, 700));
    // The second frame has not been shown, so isVisible() would be false for any bar.
    // isVisibleTo() asks whether the bar would show along with its frame.
    EXPECT_FALSE(Frame().ToolBar()->isVisibleTo(&Frame()));
}

TEST_F(MainFrameTest, NeinToTheExitQuestionKeepsRunningAndTheTickTurnsItOff)
{
    app.m_config.m_askOnExit = 1;
    MakeFrame();
    Frame().show();
    // The second argument is the tick that turns the question off. It counts even though the
    // answer itself is no.
    prompts.SetNextAskOnExitAnswer(IPrompts::Cancel, true);
    Command(CMainFrame::kExit)->trigger();
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_EQ(Count("askonexit"), 1);
    EXPECT_EQ(prompts.Log()[0].text, "Wollen Sie Tidewright wirklich Beenden ?");
    EXPECT_EQ(app.m_config.m_askOnExit, 0);
    // The new setting is held in memory for now; an exit that is called off writes nothing.
    EXPECT_FALSE(ConfigWritten());

    // The window's close button runs the same sequence, now without the question.
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Count("askonexit"), 1);
    EXPECT_TRUE(ConfigWritten());
}

TEST_F(MainFrameTest, NeinForAllFeedsClosesWithoutSavingAny)
{
    CFeedDocument& first = AddFeed("Alpha", true);
    CFeedDocument& second = AddFeed("Beta", true);
    MakeFrame();
    Frame().show();
    // The first number extends the answer to the remaining feeds, the second says whether to save:
    // 1, 0 discards them all after one prompt, 0, 1 saves just the feed asked about.
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 1, 0});
    Command(CMainFrame::kExit)->trigger();

    EXPECT_FALSE(Frame().isVisible());
    ASSERT_EQ(Count("savefeed"), 1);
    EXPECT_EQ(prompts.Log()[0].text, "Der Feed \"Alpha\" wurde verändert.\n\nAktuelle Änderungen speichern ?");
    // Two feeds are changed, so the prompt is not the one for a single feed.
    EXPECT_FALSE(prompts.Log()[0].single);
    EXPECT_FALSE(Saved(first));
    EXPECT_FALSE(Saved(second));
    EXPECT_TRUE(ConfigWritten());
}

TEST_F(MainFrameTest, AbbrechenInTheSecondPromptKeepsRunningWithTheFirstSaved)
{
    CFeedDocument& first = AddFeed("Alpha", true);
    // Sits between the changed feeds and must be passed over without a prompt. It also moves
    // "Beta" to index 2 in the tree.
    AddFeed("Unchanged");
    CFeedDocument& second = AddFeed("Beta", true);
    CFeedDocument& third = AddFeed("Gamma", true);
    MakeFrame();
    Frame().show();
    // The answers are used in the order they were queued: "Alpha" is saved, then "Beta" calls the
    // exit off, and "Gamma" is not asked about.
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    prompts.SetNextSaveFeedAnswer({IPrompts::Cancel, 0, 0});
    Command(CMainFrame::kExit)->trigger();

    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Count("savefeed"), 2);
    // Calling off the exit does not take back what was agreed before: the first feed is on disk,
    // its flag is cleared and its star is gone.
    EXPECT_TRUE(Saved(first));
    EXPECT_EQ(first.m_changed, 0);
    EXPECT_EQ(Tree().FeedNode(0)->text(0), QStringLiteral("Alpha"));
    EXPECT_FALSE(Saved(second));
    EXPECT_FALSE(Saved(third));
    EXPECT_EQ(Tree().FeedNode(2)->text(0), QStringLiteral("Beta*"));
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(MainFrameTest, FailedWriteIsReportedAndTheExitGoesOn)
{
    CFeedDocument& feed = AddFeed("Alpha", true);
    // The file name comes from the title, so the path in the message ends in "gone/Alpha.xml".
    feed.m_location.m_folder = feeds.Path() + "gone/";
    MakeFrame();
    Frame().show();
    prompts.SetNextSaveFeedAnswer({IPrompts::Ok, 0, 1});
    Command(CMainFrame::kExit)->trigger();

    EXPECT_FALSE(Frame().isVisible());
    ASSERT_EQ(Count("message"), 1);
    // The reason is the system's text for a missing path, taken from strerror() so the test does
    // not depend on its wording.
    EXPECT_EQ(prompts.Log().back().text,
        "Fehler beim Speichern von :\n\n" + feeds.Path() + "gone/Alpha.xml\n\n" + std::strerror(ENOENT));
}

TEST_F(MainFrameTest, SessionEndSavesEveryChangedFeedWithoutAnyDialog)
{
    // On, to show that the end of the session skips the exit question along with the change
    // prompts.
    app.m_config.m_askOnExit = 1;
    CFeedDocument& first = AddFeed("Alpha", true);
    CFeedDocument& second = AddFeed("Beta", true);
    CFeedDocument& broken = AddFeed("Broken", true);
    broken.m_location.m_folder = feeds.Path() + "gone/";
    CFeedDocument& archived = AddFeed("Archived");
    // The archive has its own flag. With the feed itself unchanged, its archive file must be
    // written all the same.
    archived.m_archiveChanged = 1;
    MakeFrame();
    Frame().show();

    app.CommitData();
    // Covers "Broken" too: its write fails, but with the session ending nothing may wait for an
    // answer, so the failure is not shown.
    EXPECT_TRUE(prompts.Log().empty());
    EXPECT_TRUE(Saved(first));
    EXPECT_TRUE(Saved(second));
    EXPECT_TRUE(std::filesystem::exists(archived.ArchivePath()));
    EXPECT_EQ(archived.m_archiveChanged, 0);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_TRUE(ConfigWritten());

    // The close that follows the session's end asks nothing more.
    Frame().close();
    EXPECT_TRUE(prompts.Log().empty());
}

TEST_F(MainFrameTest, LanguageSwitchRetranslatesMenusToolbarPaneAndTree)
{
    AddFeed("News");
    AddFeed("Old");
    MakeFrame();
    Tree().FeedNode(1)->setExpanded(false);
    // Translates just a few texts. Those the file does not name stay as they are, which is why the
    // second menu and the open command are still expected in German. The text of the new command
    // is put together from two entries, 38005 and 45002, with a tab between them.
    const std::string english = WriteLanguageFile("en-en.lng",
        {{40,
            {"40001=&File", "38005=&New", "45002=Ctrl + N", "41002=Creates a new feed.", "18003=Navigation",
                "12002=Articles", "12005=Workspace"}}});
    ASSERT_TRUE(app.SwitchLanguage(english));

    EXPECT_EQ(Frame().Menu(0)->title(), QStringLiteral("&File"));
    EXPECT_EQ(Frame().Menu(1)->title(), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(Command(CMainFrame::kNewFeed)->text(), QStringLiteral("&New\tCtrl + N"));
    EXPECT_EQ(Command(CMainFrame::kNewFeed)->toolTip(), QStringLiteral("Creates a new feed."));
    EXPECT_EQ(Command(CMainFrame::kOpenFeed)->text(), QStringLiteral("Ö&ffnen...\tStrg + O"));
    EXPECT_EQ(Frame().NavigationBar()->windowTitle(), QStringLiteral("Navigation"));
    EXPECT_EQ(Tree().RootItem()->text(0), QStringLiteral("Workspace"));
    EXPECT_EQ(Tree().FeedNode(0)->child(0)->text(0), QStringLiteral("Articles"));
    // The rebuilt tree keeps the nodes open or closed as the user left them.
    EXPECT_TRUE(Tree().FeedNode(0)->isExpanded());
    EXPECT_FALSE(Tree().FeedNode(1)->isExpanded());
}

TEST_F(MainFrameTest, SupportForumOpensOnlyWebAddresses)
{
    // Created before the command runs, so it catches the address instead of the desktop opening
    // it.
    UrlRecorder recorder;
    MakeFrame();
    Command(CMainFrame::kSupportForum)->trigger();
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QString::fromStdString(Builtin(20003))));

    // A language file can move the forum, but not to a program on this machine.
    ASSERT_TRUE(app.SwitchLanguage(WriteLanguageFile("x.lng", {{40, {"20003=file:///usr/bin/xterm"}}})));
    Command(CMainFrame::kSupportForum)->trigger();
    // The count has not moved, so the file address was dropped without reaching the desktop.
    EXPECT_EQ(recorder.urls.size(), 1);
}

TEST_F(MainFrameTest, UpdateCheckAsksOnlyForANewerVersion)
{
    UrlRecorder recorder;
    TempFolder site;
    // Has to be higher than kTidewrightVersion for the first check to ask; once the program
    // reaches this number the test needs a new one.
    site.Write("dwnld/version.xml", "<Morvane><Products Tidewright=\"1.1.15.0\"/></Morvane>");
    QProcess server;
    server.setWorkingDirectory(QString::fromStdString(site.Path()));
    // Port 0 lets the system pick a free port, so parallel runs do not collide. "-u" turns off
    // Python's buffering; otherwise the line with the port could stay in its buffer and the loop
    // below would wait in vain.
    server.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
            QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QString port;
    for (int i = 0; i < 50 && port.isEmpty(); ++i) {
        server.waitForReadyRead(200);
        const QString line = QString::fromUtf8(server.readAllStandardOutput());
        const qsizetype at = line.indexOf(QStringLiteral(" port "));
        if (at >= 0)
            port = line.mid(at + 6).section(QLatin1Char(' '), 0, 0);
    }
    ASSERT_FALSE(port.isEmpty());
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);

    MakeFrame();
    const std::string address = "http://127.0.0.1:" + port.toStdString() + "/dwnld/version.xml";
    // Entry 20001 is where the version file is fetched, 20002 the page opened after a yes. Both
    // are read from the language in use, so the switch has to come before the command.
    ASSERT_TRUE(app.SwitchLanguage(
        WriteLanguageFile("up.lng", {{40, {"20001=" + address, "20002=https://download.example/"}}})));

    // The check runs away from the window's thread: its answer comes a moment later.
    prompts.SetNextAnswer(IPrompts::Yes);
    Command(CMainFrame::kCheckUpdates)->trigger();
    // Keeps this thread's event loop running, which the answer needs to get delivered; a plain
    // sleep would hold it back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count("yesno") == 1; }, 30000));
    EXPECT_EQ(
        prompts.Log().back().text, "Neue Version verfügbar : 1.1.15.0\n\nWollen Sie die neue Version runterladen ?");
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("https://download.example/")));

    // Offers the program's own version, so equal must not count as newer.
    site.Write(
        "dwnld/version.xml", std::string("<Morvane><Products Tidewright=\"") + kTidewrightVersion + "\"/></Morvane>");
    Command(CMainFrame::kCheckUpdates)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count("message") == 1; }, 30000));
    EXPECT_EQ(prompts.Log().back().text, "Keine neue Version verfügbar.");

    // Without an answer the user hears that, not that there is nothing new.
    server.kill();
    // Waits until the process is gone, so the next request finds nobody on the port.
    server.waitForFinished(5000);
    Command(CMainFrame::kCheckUpdates)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count("message") == 2; }, 30000));
    EXPECT_EQ(prompts.Log().back().text, "Der Update Server konnte nicht erreicht werden.");
    // Neither of the two later checks asked about a download.
    EXPECT_EQ(Count("yesno"), 1);
}

// A server that takes the request and never answers: the window goes on while the check waits,
// and the answer comes once the server gives up.
TEST_F(MainFrameTest, UpdateCheckLeavesTheWindowFree)
{
    QTcpServer silent;
    // Without a port given, Qt picks a free one; serverPort() supplies it for the address below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    MakeFrame();
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/dwnld/version.xml";
    ASSERT_TRUE(app.SwitchLanguage(WriteLanguageFile("silent.lng", {{40, {"20001=" + address}}})));

    Command(CMainFrame::kCheckUpdates)->trigger();
    // This wait blocks the thread and runs no event loop, so the connection can only arrive if the
    // request is made on another thread.
    ASSERT_TRUE(silent.waitForNewConnection(10000));
    QTcpSocket* connection = silent.nextPendingConnection();
    EXPECT_TRUE(prompts.Log().empty()) << "the window's thread was not kept waiting";
    // Ends the request without a reply, which has to be reported like a server that cannot be
    // reached.
    connection->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count("message") == 1; }, 30000));
    EXPECT_EQ(prompts.Log().back().text, "Der Update Server konnte nicht erreicht werden.");
}

TEST_F(MainFrameTest, AboutBoxNamesVersionLinksAndTranslator)
{
    app.m_translatorName = "Tess Ter";
    app.m_translatorMail = "tess@example.org";
    MakeFrame();
    // The box is created but not run, so its labels can be read without a modal loop.
    const std::unique_ptr<QDialog> about = Frame().CreateAboutBox();
    const QString nameAndVersion = QStringLiteral("Morvane Tidewright ") + QString::fromLatin1(kTidewrightVersion);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Über ") + nameAndVersion);
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>())
        texts << label->text();
    // Joined into one text, since it does not matter which label holds which part. The labels
    // contain rich text, so the links are looked for as href attributes.
    const QString all = texts.join(QLatin1Char('\n'));
    for (const QString& expected : {nameAndVersion, QStringLiteral("Web :"), QStringLiteral("E-Mail :"),
             QStringLiteral("Deutsche Übersetzung von :"), QStringLiteral("Tess Ter"),
             QStringLiteral("href=\"mailto:tess@example.org\""),
             QStringLiteral("href=\"mailto:") + QString::fromStdString(Builtin(20004)),
             QStringLiteral("href=\"") + QString::fromStdString(Builtin(20002))})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString();
}

// Upload, export and preview open their dialogs: export once per feed from the root.
TEST_F(MainFrameTest, PublishingCommandsOpenTheirDialogs)
{
    AddFeed("News").m_location.m_fileName = "news.xml";
    AddFeed("Hafen").m_location.m_fileName = "hafen.xml";
    MakeFrame();
    QStringList opened;
    // Installed before the first command, because each dialog blocks its command until it is
    // closed. For the upload dialog the list of files is noted as well, to show which feeds it
    // covers.
    ModalCloser closer([&](QDialog& dialog) {
        QString what = QString::fromLatin1(dialog.metaObject()->className());
        if (auto* upload = qobject_cast<CDlgFTPUpload*>(&dialog))
            what += QLatin1Char(' ') + upload->ServerPage()->Files()->text();
        opened << what;
    });

    // With the root selected both feeds are meant: export opens two dialogs one after the other,
    // upload a single one with "news.xml;hafen.xml;".
    Select(Tree().RootItem());
    Command(CMainFrame::kExport)->trigger();
    Command(CMainFrame::kUpload)->trigger();
    Select(Tree().FeedNode(1));
    Command(CMainFrame::kExport)->trigger();
    Command(CMainFrame::kPreview)->trigger();

    // Two exports and the upload from the root, then one export and the preview from the second
    // feed.
    EXPECT_EQ(opened.join(QLatin1Char('|')).toStdString(),
        "CDlgExport|CDlgExport|CDlgFTPUpload news.xml;hafen.xml;|CDlgExport|CDlgPreview");
}
