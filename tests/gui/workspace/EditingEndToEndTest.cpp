/*
 * Follows one feed from disk through the user interface and back to disk. The test writes a feed
 * file, opens it with Ctrl+O, retypes the channel title and an article title in their edits, saves
 * with Ctrl+S and parses the result with a fresh document. On the way it checks that the tree and
 * the article list follow the typing. The steps build on one another: a view's edits can be found
 * only after a click on its tree node has brought that view up.
 */
#include "gui/support/AppFixture.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "gui/app/MainFrame.h"
#include "gui/common/LayoutSettings.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/workspace/DlgLeftTree.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// The reachable edit that screen readers and automation know by this name, inside a view.
QLineEdit* EditNamed(QWidget* view, const QString& name)
{
    for (QLineEdit* edit : view->findChildren<QLineEdit*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        // Several edits may bear the same name, so hidden ones are passed over and the first
        // visible match wins. The caller has to check for null, the result when the view is not
        // showing such an edit.
        if (edit->isVisible() && accessible && accessible->text(QAccessible::Name) == name)
            return edit;
    }
    return nullptr;
}

}  // namespace

class EditingEndToEndTest : public AppFixture {
protected:
    void SetUp() override
    {
        // Starts from an empty window layout, and without the question on exit, which nobody would
        // answer here.
        CLayoutSettings::SetMainWindowLayout({}, {});
        app.m_config.m_feedPath = feeds.Path();
        app.m_config.m_askOnExit = 0;
    }

    void Click(QTreeWidgetItem* item)
    {
        QTreeWidget* view = app.m_pMainFrame->LeftTree()->Tree();
        // The item's rectangle is in viewport coordinates, so the item is scrolled into view
        // before its centre is taken. The click goes to the viewport because that is the widget
        // that receives a tree's mouse events.
        view->scrollToItem(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // Replaces the edit's text by typing, as a user does.
    static void Retype(QLineEdit* edit, const QString& text)
    {
        // The click gives the edit the focus; with everything selected, the first typed character
        // replaces the old text.
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
};

// Open a feed, change the channel title and an article's title through the widgets, save with
// Ctrl+S, and read the saved file back.
TEST_F(EditingEndToEndTest, EditsThroughTheWidgetsReachTheSavedFile)
{
    const std::string path = WriteFeedFile("hafen.xml", "Hafen");
    app.CreateMainFrame(true, false);
    CMainFrame& frame = *app.m_pMainFrame;
    frame.activateWindow();
    // Qt delivers shortcuts such as Ctrl+O only in an active window, so going on without one would
    // make the later steps fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    // The answer must be waiting before the key press, since the file prompt comes up while the
    // key is being handled.
    prompts.SetNextPath(path);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    QTreeWidgetItem* node = frame.LeftTree()->FeedNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Hafen"));

    Click(node);
    ASSERT_EQ(frame.CurrentViewId(), CDlgLeftTree::kChannelView);
    QLineEdit* channelTitle = EditNamed(frame.ChannelView(), QStringLiteral("Titel :"));
    ASSERT_NE(channelTitle, nullptr);
    EXPECT_EQ(channelTitle->text(), QStringLiteral("Hafen"));
    Retype(channelTitle, QStringLiteral("Neuer Hafen"));
    EXPECT_EQ(node->text(0), QStringLiteral("Neuer Hafen*")) << "the tree follows the title";

    Click(node->child(CDlgLeftTree::kArticlesNode));
    ASSERT_EQ(frame.CurrentViewId(), CDlgLeftTree::kArticleView);
    CFormFeedArticles& articles = *frame.ArticleView();
    // The first article is already current without a click in the list, so its title can be edited
    // straight away.
    ASSERT_EQ(articles.m_currentArticle, 0);
    // The channel view has an edit of the same name; searching only inside the article view keeps
    // the two apart.
    QLineEdit* articleTitle = EditNamed(&articles, QStringLiteral("Titel :"));
    ASSERT_NE(articleTitle, nullptr);
    EXPECT_EQ(articleTitle->text(), QStringLiteral("First"));
    Retype(articleTitle, QStringLiteral("Zweiter Titel"));
    const QAbstractItemModel* rows = articles.List()->model();
    EXPECT_EQ(rows->data(rows->index(0, 1)).toString(), QStringLiteral("Zweiter Titel")) << "the row follows";

    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(node->text(0), QStringLiteral("Neuer Hafen")) << "saved: the mark is gone";
    // The one logged prompt is the opening of the file. Saving therefore neither asked for a path
    // nor reported an error.
    EXPECT_TRUE(prompts.Log().size() == 1 && prompts.Log()[0].kind == "open") << "no message";

    // A context and document of their own, so that the values below come from the file and not
    // from the feed still open in the program.
    CAppContext readerContext;
    CFeedDocument saved(readerContext, std::string(), false);
    saved.SetFilePath(path);
    ASSERT_TRUE(CRssReader::ReadFeed(saved).Accepted());
    EXPECT_EQ(saved.m_channel.m_title, "Neuer Hafen");
    ASSERT_EQ(saved.m_articles.Count(), 1u);
    EXPECT_EQ(saved.m_articles.At(0).m_title, "Zweiter Titel");
    EXPECT_EQ(saved.m_channel.m_link, "http://example.org/") << "untouched fields as they were";
}
