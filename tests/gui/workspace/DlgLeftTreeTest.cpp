/*
 * Tests the feed tree on the left: how it mirrors the workspace, and how its commands create,
 * open, save and delete feeds. A test normally fills the workspace, calls MakeTree(), then selects
 * a node and runs a command; the effects are read from the workspace, the tree's nodes, the
 * emitted signals and the log of prompts. Answers to dialogs have to be queued before the command
 * that asks. Feeds are addressed by their position in the workspace, which a removed feed keeps
 * occupying, so positions and the order of visible nodes can differ.
 */
#include "gui/support/LeftTreeFixture.h"

#include "core/app/MasterConfig.h"
#include "gui/common/TranslateWindow.h"
#include "gui/support/QtTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>

namespace {

// Path of a sample file in the test data, which the tests copy into their own folders before they
// open it.
std::string Fixture(const std::string& name)
{
    return std::string(TIDEWRIGHT_TEST_DATA) + "/workspace/" + name;
}

std::string Text(const QTreeWidgetItem* item)
{
    return item->text(0).toStdString();
}

// The number stored with a node: the workspace position for a feed node, the kind (0 to 2) for one
// of its three children.
int Data(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}

// Reduces a menu to comparable strings: the object name, which holds the command's number, for an
// action and a dash for a separator.
QStringList MenuEntries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return entries;
}

}  // namespace

class DlgLeftTreeTest : public LeftTreeFixture {};

TEST_F(DlgLeftTreeTest, RebuildSkipsRemovedFeedsAndMarksUnsavedOnes)
{
    AddFeed("Alpha");
    AddFeed("Beta").Discard();
    CFeedDocument& gamma = AddFeed("Gamma");
    // An unsaved archive is enough to earn the star in the node's text, although the feed itself
    // isn't marked as changed.
    gamma.m_archiveChanged = 1;
    gamma.m_view.m_expanded = 0;
    MakeTree();
    // The language change rebuilds a tree that was built once already.
    tree->RebuildTree();

    // Still a single root: rebuilding replaces the old nodes and doesn't add a second set.
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Text(Root()), "Tidewright");
    EXPECT_TRUE(Root()->isExpanded());
    ASSERT_EQ(Root()->childCount(), 2);
    // Beta has no node but keeps position 1, so Gamma, the second child, carries 2. Code that took
    // the child's index for the position would reach the wrong feed.
    EXPECT_EQ(Data(Root()->child(0)), 0);
    EXPECT_EQ(Data(Root()->child(1)), 2);
    EXPECT_EQ(Text(Root()->child(0)), "Alpha");
    EXPECT_EQ(Text(Root()->child(1)), "Gamma*");
    EXPECT_TRUE(Root()->child(0)->isExpanded());
    EXPECT_FALSE(Root()->child(1)->isExpanded());
    // In the order of the kinds, so the index serves both as the child's place and as its stored
    // number.
    const char* labels[] = {"Artikel", "Artikel Archiv", "Feed Info"};
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(Text(Child(2, kind)), labels[kind]);
        EXPECT_EQ(Data(Child(2, kind)), kind);
    }
    EXPECT_TRUE(tree->Tree()->selectedItems().isEmpty());
    EXPECT_EQ(ControlId(tree->Tree()), 1046);
    EXPECT_EQ(tree->TreeFont().family(), QStringLiteral("Courir New"));
    EXPECT_EQ(tree->TreeFont().pixelSize(), 16);
}

TEST_F(DlgLeftTreeTest, SelectionSetsCurrentFeedViewAndTitle)
{
    AddFeed("Alpha");
    AddFeed("Beta");
    MakeTree();
    struct Case {
        int feed;
        int kind;  // -1 the feed node, -2 the root
        int currentFeed;
        int view;
        int articleKind;  // 0: no article view request
        int pages;  // -1: no page refresh
        std::string title;
    } cases[] = {
        {1, -1, 1, CDlgLeftTree::kChannelView, 0, CDlgLeftTree::kChannelPages, "Morvane Tidewright - Beta"},
        {0, 0, 0, CDlgLeftTree::kArticleView, 2, -1, "Morvane Tidewright - Alpha -> Artikel"},
        {1, 1, 1, CDlgLeftTree::kArticleView, 1, -1, "Morvane Tidewright - Beta -> Artikel Archiv"},
        {0, 2, 0, CDlgLeftTree::kFeedInfoView, 0, CDlgLeftTree::kFeedInfoPages,
            "Morvane Tidewright - Alpha -> Feed Info"},
        // The root shows the program's name alone, not the feed shown before.
        {0, -2, -1, CDlgLeftTree::kWelcomeView, 0, -1, "Morvane Tidewright"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.kind));
        // New spies for each row, so the counts cover one click and nothing before it.
        QSignalSpy views(tree.get(), &CDlgLeftTree::ViewRequested);
        QSignalSpy titles(tree.get(), &CDlgLeftTree::TitleRequested);
        QSignalSpy articles(tree.get(), &CDlgLeftTree::ArticleViewRequested);
        QSignalSpy pages(tree.get(), &CDlgLeftTree::PagesRefreshRequested);
        Click(c.kind == -2 ? Root() : c.kind == -1 ? Node(c.feed) : Child(c.feed, c.kind));

        EXPECT_EQ(app.m_currentFeed, c.currentFeed);
        ASSERT_EQ(views.count(), 1);
        EXPECT_EQ(views.at(0).at(0).toInt(), c.view);
        // value() gives an empty default when no signal came, so the comparison fails instead of
        // reading past the end of the list.
        EXPECT_EQ(titles.value(0).value(0).toString().toStdString(), c.title);
        EXPECT_EQ(articles.count(), c.articleKind ? 1 : 0);
        if (c.articleKind) {
            EXPECT_EQ(articles.at(0).at(0).toInt(), c.articleKind);
        }
        // The table uses -1 for no refresh, because 0 is accepted as a page number.
        EXPECT_EQ(pages.count(), c.pages >= 0 ? 1 : 0);
        if (c.pages >= 0) {
            EXPECT_EQ(pages.at(0).at(0).toInt(), c.pages);
        }
    }
}

TEST_F(DlgLeftTreeTest, NewFeedTakesTheFirstFreeNumber)
{
    struct Case {
        std::string otherTitle;
        std::string otherFileName;
        std::string expected;
        std::string fileOnDisk = {};  // a file in the feed folder that no feed of the list names
    } cases[] = {
        {"Alpha", "Alpha.xml", "Feed 3"},
        {"Feed 3", "Feed 3.xml", "Feed 4"},
        {"Other", "Feed 3.xml", "Feed 4"},  // a file of that name is taken as well
        {"feed 3", "feed 3.xml", "Feed 3"},  // names compare case-sensitively
        // Saving the new feed would overwrite it, a feed deleted in an earlier run, say.
        {"Alpha", "Alpha.xml", "Feed 5", "Feed 3.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherTitle + " / " + c.otherFileName);
        // Gives the position of the next feed to be added. The two feeds below take first and
        // first + 1, and the new one lands at first + 2.
        const int first = FreshWorkspace();
        // Clears what a row with files on disk may have left, so that the rows don't depend on
        // their order. Removing a file that doesn't exist is no error here.
        std::filesystem::remove(feeds.Path() + "Feed 3.xml");
        std::filesystem::remove(feeds.Path() + "Feed 4.xml");
        // Such a row blocks two numbers, Feed 3.xml and Feed 4.xml, which is why it expects Feed
        // 5.
        if (!c.fileOnDisk.empty()) {
            feeds.Write(c.fileOnDisk, "kept");
            feeds.Write("Feed 4.xml", "kept");
        }
        AddFeed("Zeta");
        CFeedDocument& other = AddFeed(c.otherTitle);
        other.m_location.m_fileName = c.otherFileName;
        MakeTree();
        ASSERT_EQ(app.m_workspace.LiveFeedCount(), 2);

        tree->NewFeed();

        ASSERT_EQ(app.m_workspace.Count(), first + 3);
        const CFeedDocument& feed = *app.m_workspace.LiveFeed(first + 2);
        EXPECT_EQ(feed.m_channel.m_title, c.expected);
        EXPECT_EQ(feed.m_location.m_fileName, c.expected + ".xml");
        EXPECT_EQ(feed.m_location.m_folder, feeds.Path());
        EXPECT_EQ(feed.m_channel.m_version, CFeedDocument::kVersion20);
        // A new feed counts as changed from the start, hence the star in its node's text, and it
        // already contains one article.
        EXPECT_EQ(feed.m_changed, 1);
        EXPECT_EQ(feed.m_articles.Count(), 1u);
        ASSERT_NE(Node(first + 2), nullptr);
        EXPECT_EQ(Text(Node(first + 2)), c.expected + "*");
        EXPECT_TRUE(Node(first + 2)->isExpanded());
        EXPECT_EQ(Node(first + 2)->childCount(), 3);
        // Selected, so that the command is seen to work: its pages are shown.
        EXPECT_EQ(tree->Tree()->selectedItems(), QList<QTreeWidgetItem*> {Node(first + 2)});
        EXPECT_EQ(app.m_currentFeed, first + 2);
    }
}

TEST_F(DlgLeftTreeTest, NewAndOpenedFeedsComeIntoView)
{
    // Enough feeds to overflow the view. The check further down makes sure that the last one is
    // really out of sight, since otherwise the test would prove nothing.
    for (int i = 0; i < 40; ++i)
        AddFeed("Feed " + std::to_string(100 + i));
    const std::string path = feeds.Write("News.xml", TempFolder::Read(Fixture("news-rss20.xml")));
    MakeTree();
    QTreeWidget* view = tree->Tree();
    // The item's whole rectangle has to lie within the viewport; a row cut off at the edge doesn't
    // count.
    auto inView = [view](
                      QTreeWidgetItem* item) { return view->viewport()->rect().contains(view->visualItemRect(item)); };
    ASSERT_FALSE(inView(Root()->child(39)));

    QSignalSpy titles(tree.get(), &CDlgLeftTree::TitleRequested);
    tree->NewFeed();
    EXPECT_TRUE(inView(Node(40)));
    // Forty live feeds make 41 the first number tried, while the position, counted from 0, is 40.
    EXPECT_EQ(titles.value(0).value(0).toString(), QStringLiteral("Morvane Tidewright - Feed 41*"));

    // Scrolls away from the end, so that the opened feed comes into view by the command and not
    // because of the step before.
    view->scrollToTop();
    prompts.SetNextPath(path);
    tree->OpenFeed();
    EXPECT_TRUE(inView(Node(41)));
    EXPECT_EQ(view->currentItem(), Node(41));

    // Opening it again shows the feed that is open already.
    Click(Root());
    view->scrollToTop();
    prompts.SetNextPath(path);
    tree->OpenFeed();
    // Forty feeds, the new one and the opened one; the second opening added no entry.
    EXPECT_EQ(app.m_workspace.Count(), 42);
    EXPECT_EQ(view->currentItem(), Node(41));
    EXPECT_TRUE(inView(Node(41)));
    EXPECT_EQ(app.m_currentFeed, 41);
}

// Each kind of file dialog starts where the last one of its kind was left.
TEST_F(DlgLeftTreeTest, FileDialogsStartInTheFolderLastUsed)
{
    TempFolder elsewhere;
    const std::string news = TempFolder::Read(Fixture("news-rss20.xml"));
    MakeTree();
    // The first dialog starts in the feed folder. Choosing a file in another folder makes that one
    // the start of the second dialog.
    prompts.SetNextPath(elsewhere.Write("A.xml", news));
    tree->OpenFeed();
    prompts.SetNextPath(feeds.Write("B.xml", news));
    tree->OpenFeed();
    ASSERT_EQ(Count("open"), 2);
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    EXPECT_EQ(prompts.Log()[1].text, elsewhere.Path());

    // Saving under another name keeps a folder of its own: the feed's own until one is chosen.
    TempFolder target;
    prompts.SetNextPath(target.Path() + "B.xml");
    // Opening B selected it, so this saves B, and the dialog starts in B's own folder.
    tree->SaveSelectionAs();
    // Node 0 is A, whose own folder is a different one. The dialog still starts in the target
    // folder, so the last choice takes precedence over the feed's folder.
    Click(Node(0));
    tree->SaveSelectionAs();
    ASSERT_EQ(Count("save"), 2);
    // The log keeps all prompts in order: entries 0 and 1 are the open dialogs, 2 and 3 the save
    // dialogs.
    EXPECT_EQ(prompts.Log()[2].text, feeds.Path());
    EXPECT_EQ(prompts.Log()[3].text, target.Path());
}

TEST_F(DlgLeftTreeTest, OpenFeedAddsItsNodeAndRefusesWhatItCannotOrNeedNotOpen)
{
    const std::string path = feeds.Write("News.xml", TempFolder::Read(Fixture("news-rss20.xml")));
    MakeTree();

    prompts.SetNextPath(path);
    tree->OpenFeed();
    ASSERT_EQ(app.m_workspace.Count(), 1);
    const CFeedDocument& feed = *app.m_workspace.LiveFeed(0);
    EXPECT_EQ(feed.m_channel.m_title, "News");
    EXPECT_EQ(feed.m_location.m_folder, feeds.Path());
    EXPECT_EQ(feed.m_location.m_fileName, "News.xml");
    ASSERT_NE(Node(0), nullptr);
    EXPECT_EQ(Text(Node(0)), "News");
    EXPECT_TRUE(Node(0)->isExpanded());
    EXPECT_EQ(tree->Tree()->selectedItems(), QList<QTreeWidgetItem*> {Node(0)});
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].kind, "open");
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    // The label is what the user reads, the pattern what the dialog filters by; the label
    // separates with commas, the pattern with semicolons.
    ASSERT_EQ(prompts.m_lastFilters.size(), 2u);
    EXPECT_EQ(prompts.m_lastFilters[0].label, "RSS Dateien (*.rss,*.xml,*.rdf)");
    EXPECT_EQ(prompts.m_lastFilters[0].pattern, "*.rss;*.xml;*.rdf");
    EXPECT_EQ(prompts.m_lastFilters[1].label, "Alle Dateien (*.*)");

    // The same file again, also spelt another way: nothing is opened.
    prompts.SetNextPath(path);
    tree->OpenFeed();
    // The same file through a redundant ./, so comparing the paths as plain text wouldn't
    // recognise it.
    prompts.SetNextPath(feeds.Path() + "./News.xml");
    tree->OpenFeed();
    EXPECT_EQ(app.m_workspace.Count(), 1);
    EXPECT_EQ(Count("message"), 0);

    // Not a feed: one more removed entry, a message, no node.
    prompts.SetNextPath(feeds.Write("page.xml", TempFolder::Read(Fixture("not-rss.xml"))));
    tree->OpenFeed();
    // The failed file uses up position 1, so a feed opened next would get 2. LiveFeed() gives null
    // for such an entry.
    ASSERT_EQ(app.m_workspace.Count(), 2);
    EXPECT_EQ(app.m_workspace.LiveFeed(1), nullptr);
    EXPECT_EQ(prompts.Log().back().text, "Diese Datei ist kein gültiger RSS Feed.");
    EXPECT_EQ(Root()->childCount(), 1);

    // Cancelled chooser: nothing.
    tree->OpenFeed();
    EXPECT_EQ(app.m_workspace.Count(), 2);
}

// "Öffnen..." with several files chosen opens them all: each gets its node, the last is selected.
TEST_F(DlgLeftTreeTest, OpenFeedOpensEveryFileChosen)
{
    const std::string news = TempFolder::Read(Fixture("news-rss20.xml"));
    const std::string first = feeds.Write("Eins.xml", news);
    const std::string second = feeds.Write("Zwei.xml", news);
    MakeTree();
    prompts.SetNextPaths({first, second});
    tree->OpenFeed();
    // One dialog for both files; the feeds take their positions in the order of the chosen paths.
    EXPECT_EQ(Count("open"), 1);
    ASSERT_EQ(Root()->childCount(), 2);
    EXPECT_EQ(app.m_workspace.LiveFeed(0)->m_location.m_fileName, "Eins.xml");
    EXPECT_EQ(app.m_workspace.LiveFeed(1)->m_location.m_fileName, "Zwei.xml");
    EXPECT_EQ(tree->Tree()->selectedItems(), QList<QTreeWidgetItem*> {Node(1)});
}

TEST_F(DlgLeftTreeTest, OpenProposedFileStartsTheChooserAtThatFile)
{
    const std::string path = feeds.Write("Handed.xml", TempFolder::Read(Fixture("news-rss20.xml")));
    MakeTree();
    // The proposal just sets where the dialog starts. Which file is opened depends on the answer
    // queued here.
    prompts.SetNextPath(path);
    tree->OpenProposedFile(QString::fromStdString(path));
    ASSERT_FALSE(prompts.Log().empty());
    EXPECT_EQ(prompts.Log()[0].kind, "open");
    // The full path, not merely the folder, as in the ordinary open command.
    EXPECT_EQ(prompts.Log()[0].text, path);
    ASSERT_NE(Node(0), nullptr);
    // The node shows the title stored in the feed, not the file name Handed.
    EXPECT_EQ(Text(Node(0)), "News");
}

TEST_F(DlgLeftTreeTest, DeleteOneFeedMovesTheSelectionOn)
{
    AddFeed("Alpha");
    AddFeed("Beta");
    AddFeed("Gamma");
    MakeTree();
    // A child node stands for its feed as well, so the deletion below is aimed at Beta although
    // the feed node isn't selected.
    Click(Child(1, CDlgLeftTree::kFeedInfoNode));
    ASSERT_EQ(app.m_currentFeed, 1);

    prompts.SetNextAnswer(IPrompts::No);
    tree->DeleteSelection();
    EXPECT_NE(app.m_workspace.LiveFeed(1), nullptr);
    EXPECT_EQ(prompts.Log().back().text, "Wollen Sie wirklich diesen Feed löschen ?");

    // Created after the refused deletion, so exactly one view request has to come from the
    // confirmed one.
    QSignalSpy views(tree.get(), &CDlgLeftTree::ViewRequested);
    prompts.SetNextAnswer(IPrompts::Yes);
    tree->DeleteSelection();
    EXPECT_EQ(app.m_workspace.LiveFeed(1), nullptr);
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 2);
    // Beta's position stays occupied by a removed entry. Gamma therefore keeps position 2 and can
    // still be reached as Node(2).
    EXPECT_EQ(Node(1), nullptr);
    EXPECT_EQ(Root()->childCount(), 2);
    // The next feed is selected and becomes the current one.
    EXPECT_EQ(app.m_currentFeed, 2);
    ASSERT_EQ(views.count(), 1);
    EXPECT_EQ(views.at(0).at(0).toInt(), CDlgLeftTree::kChannelView);

    // The last feed gone, the selection ends at the root.
    Click(Node(0));
    prompts.SetNextAnswer(IPrompts::Yes);
    tree->DeleteSelection();
    Click(Node(2));
    prompts.SetNextAnswer(IPrompts::Yes);
    tree->DeleteSelection();
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(app.m_currentFeed, -1);
    EXPECT_TRUE(Root()->isSelected());
}

TEST_F(DlgLeftTreeTest, DeleteAllFromTheRootDiscardsEveryFeedAndTrashesItsArchive)
{
    CFeedDocument& alpha = AddFeed("Alpha");
    AddFeed("Beta");
    // The archive lies in the user data folder and the feed file in the feed folder. Deleting
    // treats them differently: the archive moves to the trash, the feed file stays.
    alpha.m_location.m_archiveFileName = "31415_Archive.ar";
    const std::string archive = userData.Write(alpha.m_location.m_archiveFileName, "<rss/>");
    const std::string feedFile = feeds.Write("Alpha.xml", "<rss/>");
    MakeTree();
    Click(Root());

    prompts.SetNextAnswer(IPrompts::Yes);
    tree->DeleteSelection();

    EXPECT_EQ(prompts.Log().back().text, "Wollen Sie wirklich alle Feeds löschen ?");
    // Both entries remain in the list as removed ones; the live count is what drops to 0.
    EXPECT_EQ(app.m_workspace.Count(), 2);
    EXPECT_EQ(app.m_workspace.LiveFeedCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(archive));
    // In the desktop's trash, from which the user can take it back.
    EXPECT_TRUE(std::filesystem::exists(QtTestEnvironment::HomeFolder() + "data/Trash/files/31415_Archive.ar"));
    EXPECT_TRUE(std::filesystem::exists(feedFile));
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(Text(Root()), "Tidewright");
}

// Two entries naming one archive (a hand-edited configuration): deleting one leaves the file to
// the other, deleting that one too removes it.
TEST_F(DlgLeftTreeTest, DeleteLeavesAnArchiveThatAnotherFeedHolds)
{
    CFeedDocument& alpha = AddFeed("Alpha");
    alpha.m_location.m_archiveFileName = "4_Archive.ar";
    AddFeed("Beta").m_location.m_archiveFileName = alpha.m_location.m_archiveFileName;
    const std::string archive = userData.Write(alpha.m_location.m_archiveFileName, "<rss/>");
    MakeTree();
    for (int node : {0, 1}) {
        // Positions don't move when a feed is removed, so Beta is still node 1 after Alpha is
        // gone.
        Click(Node(node));
        prompts.SetNextAnswer(IPrompts::Yes);
        tree->DeleteSelection();
        EXPECT_EQ(std::filesystem::exists(archive), node == 0);
    }
}

TEST_F(DlgLeftTreeTest, DeleteKeyInTheTreeAsksToDelete)
{
    AddFeed("Alpha");
    MakeTree();
    Click(Node(0));
    prompts.SetNextAnswer(IPrompts::Yes);
    // The key goes to the tree widget itself and has to lead to the same question as the delete
    // command, asked exactly once.
    QTest::keyClick(tree->Tree(), Qt::Key_Delete);
    EXPECT_EQ(Count("yesno"), 1);
    EXPECT_EQ(app.m_workspace.LiveFeed(0), nullptr);
}

TEST_F(DlgLeftTreeTest, OperationsIgnoreACurrentFeedThatIsGoneOrOutOfRange)
{
    // Before any selection the current feed is 0, which an empty workspace doesn't have.
    MakeTree();
    ASSERT_EQ(app.m_currentFeed, 0);
    QSignalSpy uploads(tree.get(), &CDlgLeftTree::UploadRequested);
    QSignalSpy exports(tree.get(), &CDlgLeftTree::ExportRequested);
    QSignalSpy previews(tree.get(), &CDlgLeftTree::PreviewRequested);
    // One position just past the end of the empty list, one far beyond it, and the value that
    // stands for the root. None of the commands may index the workspace with them.
    for (int current : {0, 7, -1}) {
        app.m_currentFeed = current;
        tree->DeleteSelection();
        tree->SaveSelection();
        tree->SaveSelectionAs();
        tree->UploadSelection();
        tree->ExportSelection();
        tree->PreviewCurrentFeed();
    }
    // A removed feed counts as gone.
    AddFeed("Alpha").Discard();
    app.m_currentFeed = 0;
    tree->DeleteSelection();
    tree->SaveSelection();
    tree->UploadSelection();
    tree->PreviewCurrentFeed();

    // An empty log means that no question, message or file dialog appeared, not even one that
    // would be cancelled.
    EXPECT_TRUE(prompts.Log().empty());
    EXPECT_EQ(uploads.count() + exports.count() + previews.count(), 0);
}

TEST_F(DlgLeftTreeTest, ContextMenuDependsOnTheNodeHit)
{
    AddFeed("Alpha");
    MakeTree();
    // Both menus share the stretch from 32791 to 32821. The root's menu has three further commands
    // in front of it, the feed's menu has 32888 after it.
    const QStringList rootMenu = {
        "32809", "-", "32802", "32782", "-", "32791", "32806", "-", "32792", "-", "32793", "-", "32821"};
    const QStringList feedMenu = {"32791", "32806", "-", "32792", "-", "32793", "-", "32821", "-", "32888"};
    // The window's command actions, which the menus show; the tree is its own window here.
    for (const QString& id : rootMenu + feedMenu) {
        if (id != QStringLiteral("-") && !tree->findChild<QAction*>(id, Qt::FindDirectChildrenOnly))
            (new QAction(tree.get()))->setObjectName(id);
    }
    struct Case {
        QTreeWidgetItem* item;
        QStringList entries;  // empty: no menu
    } cases[] = {
        {Root(), rootMenu},
        {Node(0), feedMenu},
        {Child(0, CDlgLeftTree::kArticlesNode), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.item));
        // The click has to come before OpenContextMenu(), which decides by the node that was hit;
        // the click also selects that node.
        RightClickAt(tree->Tree()->visualItemRect(c.item).center());
        EXPECT_TRUE(c.item->isSelected());
        QMenu* menu = tree->OpenContextMenu();
        if (c.entries.isEmpty()) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuEntries(menu), c.entries);
        menu->close();
        // Carries out pending deferred deletions, so that a closed menu is gone before the next
        // row opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // On the feed node's expand button: selected, but no menu.
    const QRect label = tree->Tree()->visualItemRect(Node(0));
    // The item's rectangle begins right of the expand button, so five pixels to its left fall on
    // the button and not on the text.
    RightClickAt(QPoint(label.left() - 5, label.center().y()));
    EXPECT_TRUE(Node(0)->isSelected());
    EXPECT_EQ(tree->OpenContextMenu(), nullptr);
    // Nothing hit: nothing happens.
    RightClickAt(QPoint(5, tree->Tree()->viewport()->height() - 5));
    EXPECT_TRUE(Node(0)->isSelected());
}

TEST_F(DlgLeftTreeTest, ContextMenuUsesTheWindowsCommandActions)
{
    AddFeed("Alpha");
    // Declared before the tree and the menu, so it is destroyed after both. As their parent it
    // would otherwise delete objects that have another owner.
    QWidget frame;
    auto* save = new QAction(QStringLiteral("&Speichern"), &frame);
    save->setObjectName(QStringLiteral("32791"));
    CDlgLeftTree tree(app, &frame);
    frame.resize(300, 300);
    frame.show();

    // The caller owns the returned menu. The actions in it belong to the window, so deleting the
    // menu leaves them alone.
    std::unique_ptr<QMenu> menu(tree.CreateContextMenu(CDlgLeftTree::kFeedMenu, &frame));
    ASSERT_TRUE(menu);
    // 32791 comes first in the feed menu. The test compares pointers because the entry must be the
    // window's own action, not a copy with the same text.
    EXPECT_EQ(menu->actions().at(0), save);
    // A command the window doesn't have is left out: the menu has no texts of its own.
    for (const QAction* action : menu->actions())
        EXPECT_TRUE(action == save || action->isSeparator()) << action->text().toStdString();
}

TEST_F(DlgLeftTreeTest, StoreExpandedStatesCopiesEachNodesState)
{
    AddFeed("Alpha");
    // The removed feed in the middle makes sure that states are stored by workspace position: the
    // second visible node belongs to feed 2.
    AddFeed("Beta").Discard();
    AddFeed("Gamma").m_view.m_expanded = 0;
    MakeTree();
    // Both nodes are switched to the opposite of what their feeds hold, so the values checked
    // below can't be leftovers from building the tree.
    Node(0)->setExpanded(false);
    Node(2)->setExpanded(true);
    tree->StoreExpandedStates();
    EXPECT_EQ(app.m_workspace.LiveFeed(0)->m_view.m_expanded, 0);
    EXPECT_EQ(app.m_workspace.LiveFeed(2)->m_view.m_expanded, 1);
}
