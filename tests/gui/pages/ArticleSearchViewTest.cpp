/*
 * Drives the article view's search field, column header and buttons with simulated input and
 * compares the rows, count text and selection with the feed's own lists. Searching and sorting
 * arrange the view alone, so a row number and an article's index in the feed can differ;
 * m_currentArticle holds the index. A test fills a feed with AddFeedWith and then calls Show,
 * which creates the m_view that the helpers use.
 */
#include "ArticlesFixture.h"

#include "core/app/LanguageTable.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/XHeaderCtrl.h"
#include "gui/common/XListCtrl.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FromArticles1_20.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

using Names = std::vector<std::string>;

const char* const kArrangedTip =
    "Verschieben geht nur in der Reihenfolge des Feeds: Suche leeren und Sortierung aufheben";

}  // namespace

class ArticleSearchViewTest : public ArticlesFixture {
protected:
    // Types into the search field and waits until the list shows the search.
    void Search(const QString& text)
    {
        // Selecting the old text makes the typed keys replace it. An empty text would type nothing
        // and leave the old search standing, so the tests clear with Escape instead.
        QLineEdit* edit = m_view->SearchEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Polls, because the model may take up the query some time after the last key press.
        QTRY_COMPARE(m_view->Model()->Query(), text.toStdString());
    }

    void ClickHeader(int column)
    {
        CXHeaderCtrl* header = m_view->ListCtrl()->Header();
        // The middle of the section in viewport coordinates: a press near an edge would start
        // resizing the column instead of sorting.
        const QPoint middle(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    }

    void Click(int buttonId) { QTest::mouseClick(m_view->Button(buttonId), Qt::LeftButton); }
    QString Count() const { return m_view->CountLabel()->text(); }
    QToolButton* MoveUp() const { return m_view->Button(CFormFeedArticles::kMoveUpId); }
    QToolButton* MoveDown() const { return m_view->Button(CFormFeedArticles::kMoveDownId); }
};

TEST_F(ArticleSearchViewTest, TypingFiltersByEveryWordWithoutCaseOrAccentsAndEscClears)
{
    CFeedDocument& feed = AddFeedWith({"Café Central", "Straße gesperrt", "Herr Müller gewinnt", "Nichts"});
    // "Nichts" can match "cafe" only through this description, so the search has to look past the
    // tags, decode the entity and drop the accent.
    feed.m_articles.At(3).m_description = "<p>Neues aus dem <b>Caf&eacute;</b></p>";
    // "strasse verkehr" finds this article with one word in the title and the other in the
    // category: every word must match, but not all in the same field.
    feed.m_articles.At(1).m_category = "Verkehr";
    CFormFeedArticles& view = Show();
    EXPECT_EQ(Count(), "4 von 4");

    Search("cafe");
    EXPECT_EQ(RowTitles(), (Names {"Café Central", "Nichts"}));
    EXPECT_EQ(Count(), "2 von 4");
    Search("strasse verkehr");
    EXPECT_EQ(RowTitles(), (Names {"Straße gesperrt"}));
    // The first row shown is selected and in the pages.
    EXPECT_EQ(SelectedRow(), 0);
    // Row 0 of the filtered list is article 1 of the feed.
    EXPECT_EQ(view.m_currentArticle, 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Straße gesperrt");
    Search("MULLER");
    EXPECT_EQ(RowTitles(), (Names {"Herr Müller gewinnt"}));
    Search("nirgends");
    EXPECT_EQ(RowTitles(), Names {});
    EXPECT_EQ(Count(), "0 von 4");
    // With no row left there is no article to edit, so the page's fields are off.
    EXPECT_FALSE(view.Page1()->TitleEdit()->isEnabled());

    QTest::keyClick(view.SearchEdit(), Qt::Key_Escape);
    EXPECT_EQ(view.SearchEdit()->text(), "");
    // Compared without polling: Escape has to bring all rows back at once, not after a delay.
    EXPECT_EQ(RowTitles(), Titles(feed.m_articles));
    EXPECT_EQ(Count(), "4 von 4");
    EXPECT_EQ(SelectedRow(), 0);
    // Filtering and selecting must not mark the feed as changed.
    EXPECT_EQ(feed.m_changed, 0);
}

TEST_F(ArticleSearchViewTest, CtrlFFocusesTheSearchField)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    // Key shortcuts reach a widget only in the active window, so the test waits for activation
    // before sending Ctrl+F.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.List()->setFocus();
    QTest::keyClick(view.List(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(view.SearchEdit()->hasFocus());
}

TEST_F(ArticleSearchViewTest, TheCountGroupsDigitsAsTheInterfaceLanguageDoes)
{
    std::vector<std::string> titles;
    // More than 999 articles, so that the counts need a thousands separator.
    for (int n = 1; n <= 1234; ++n)
        titles.push_back("Nummer " + std::to_string(n));
    AddFeedWith(titles);
    CFormFeedArticles& view = Show();
    EXPECT_EQ(Count(), "1.234 von 1.234");
    Search("nummer 12");
    // The 67 titles with "12" in their number: 12; 112 to 912 in hundreds (9); 120 to 129 (10);
    // 1012 and 1112; 1120 to 1129 (10); 1200 to 1234 (35).
    EXPECT_EQ(Count(), "67 von 1.234");

    // The app keeps the table alive while the context gets the bare pointer. Both have to be set
    // before ApplyLanguage, which then rewrites the count and the accessible names with the search
    // still in place.
    app.m_pLanguageTable = CLanguageTable::Load(TIDEWRIGHT_SOURCE_DIR "/resources/languages/en-en.lng");
    ASSERT_TRUE(app.m_pLanguageTable);
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();
    view.ApplyLanguage();
    EXPECT_EQ(Count(), "67 of 1,234");
    EXPECT_EQ(view.SearchEdit()->accessibleName(), "Search articles");
    EXPECT_EQ(view.CountLabel()->accessibleName(), "Articles shown");
}

TEST_F(ArticleSearchViewTest, AHeaderClickSortsUpThenDownThenBackToTheFeedsOrder)
{
    CFeedDocument& feed = AddFeedWith({"b", "C", "a", "B"});
    // Sorted as text these dates would run Mon, Sun, Tue, Wed, which is the feed's own order b, C,
    // a, B. Sorted by moment they give C (12 Dec), B (29 Dec), b (3 Jan), a (1 Feb), so the two
    // ways can be told apart.
    feed.m_articles.At(0).m_pubDate = "Mon, 03 Jan 2005 08:00:00 +0000";
    feed.m_articles.At(1).m_pubDate = "Sun, 12 Dec 2004 18:05:00 +0100";
    feed.m_articles.At(2).m_pubDate = "Tue, 01 Feb 2005 08:00:00 +0000";
    feed.m_articles.At(3).m_pubDate = "Wed, 29 Dec 2004 08:00:00 +0000";
    CFormFeedArticles& view = Show();
    view.List()->selectRow(1);

    ClickHeader(CArticleListModel::kColumnTitle);
    // Stable: "b" stays before "B".
    EXPECT_EQ(RowTitles(), (Names {"a", "b", "B", "C"}));
    EXPECT_TRUE(view.ListCtrl()->Header()->isSortIndicatorShown());
    EXPECT_EQ(view.ListCtrl()->Header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The article shown stays selected where it went.
    EXPECT_EQ(SelectedRow(), 3);
    // The row moved from 1 to 3, but the index still counts in the feed's order.
    EXPECT_EQ(view.m_currentArticle, 1);
    EXPECT_FALSE(MoveUp()->isEnabled());
    EXPECT_FALSE(MoveDown()->isEnabled());
    EXPECT_EQ(MoveUp()->toolTip(), kArrangedTip);

    ClickHeader(CArticleListModel::kColumnTitle);
    // Not the ascending list turned round: "b" and "B" compare equal and keep the feed's order in
    // both directions.
    EXPECT_EQ(RowTitles(), (Names {"C", "b", "B", "a"}));
    EXPECT_EQ(view.ListCtrl()->Header()->sortIndicatorOrder(), Qt::DescendingOrder);
    ClickHeader(CArticleListModel::kColumnTitle);
    EXPECT_EQ(RowTitles(), (Names {"b", "C", "a", "B"}));
    EXPECT_FALSE(view.ListCtrl()->Header()->isSortIndicatorShown());
    EXPECT_TRUE(MoveUp()->isEnabled());
    EXPECT_NE(MoveUp()->toolTip(), kArrangedTip);

    // Dates by the moment, not the text; another column starts ascending.
    ClickHeader(CArticleListModel::kColumnDate);
    EXPECT_EQ(RowTitles(), (Names {"C", "B", "b", "a"}));
    // Sorting three ways has left the stored list and the changed mark as they were.
    EXPECT_EQ(Titles(feed.m_articles), (Names {"b", "C", "a", "B"}));
    EXPECT_EQ(feed.m_changed, 0);
}

TEST_F(ArticleSearchViewTest, MovingIsOffWhileFiltered)
{
    CFeedDocument& feed = AddFeedWith({"Apfel", "Birne", "Aprikose"});
    CFormFeedArticles& view = Show();
    Search("ap");
    EXPECT_FALSE(MoveUp()->isEnabled());
    EXPECT_FALSE(MoveDown()->isEnabled());
    EXPECT_EQ(MoveDown()->toolTip(), kArrangedTip);
    view.List()->selectRow(1);
    // Called directly, as the disabled button would swallow a click. Row 1 is "Aprikose", article
    // 2 of the feed; if the method did not refuse by itself, it could move past the hidden
    // "Birne".
    view.MoveArticleUp();
    EXPECT_EQ(Titles(feed.m_articles), (Names {"Apfel", "Birne", "Aprikose"}));
    QTest::keyClick(view.SearchEdit(), Qt::Key_Escape);
    EXPECT_TRUE(MoveUp()->isEnabled());
}

TEST_F(ArticleSearchViewTest, RowsOfAFilteredListStandForTheirArticles)
{
    CFeedDocument& feed = AddFeedWith({"Apfel", "Birne", "Ananas", "Kirsche", "Aprikose"});
    CFormFeedArticles& view = Show();
    Search("ap");
    ASSERT_EQ(RowTitles(), (Names {"Apfel", "Aprikose"}));

    view.List()->selectRow(1);
    // Row 1 of the filtered list is article 4 of the feed; editing and deleting below must hit
    // that article and not "Birne" at index 1.
    EXPECT_EQ(view.m_currentArticle, 4);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Aprikose");
    QTest::keyClicks(view.Page1()->TitleEdit(), "n");
    EXPECT_EQ(feed.m_articles.At(4).m_title, "Aprikosen");
    // An edit shows in the row at once, and the row stays in the filtered list.
    EXPECT_EQ(RowTitles(), (Names {"Apfel", "Aprikosen"}));

    Click(CFormFeedArticles::kDeleteId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"Apfel", "Birne", "Ananas", "Kirsche"}));
    EXPECT_EQ(RowTitles(), (Names {"Apfel"}));
    EXPECT_EQ(Count(), "1 von 4");
    // The deleted row was the last one shown, so the selection falls back to the row before it.
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Apfel");

    // Undo brings the article back into the filtered list; redo takes it out again.
    app.History().Stack(app.m_currentFeed)->undo();
    EXPECT_EQ(RowTitles(), (Names {"Apfel", "Aprikosen"}));
    EXPECT_EQ(Count(), "2 von 5");
    app.History().Stack(app.m_currentFeed)->redo();
    EXPECT_EQ(RowTitles(), (Names {"Apfel"}));

    // Cloning and a new article show at once, matching or not, until the search changes.
    Click(CFormFeedArticles::kCloneId);
    EXPECT_EQ(RowTitles(), (Names {"Apfel", "Apfel"}));
    Click(CFormFeedArticles::kNewId);
    // The new article goes to the front of the feed. Its title is read from the feed, so the test
    // does not depend on the default wording.
    EXPECT_EQ(RowTitles(), (Names {feed.m_articles.At(0).m_title, "Apfel", "Apfel"}));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(view.m_currentArticle, 0);
    Search("apf");
    // A changed query filters afresh: the new article drops out, while the clone matches and
    // stays.
    EXPECT_EQ(RowTitles(), (Names {"Apfel", "Apfel"}));
}

TEST_F(ArticleSearchViewTest, ShowingAnArticleTheSearchHidesKeepsItInTheList)
{
    AddFeedWith({"Apfel", "Birne", "Aprikose"});
    CFormFeedArticles& view = Show();
    Search("ap");
    // ShowArticle takes an index in the feed, not a row. "Birne" does not match "ap", yet it is
    // put in at its place in the feed's order.
    view.ShowArticle(1);
    EXPECT_EQ(RowTitles(), (Names {"Apfel", "Birne", "Aprikose"}));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Birne");
    EXPECT_EQ(view.m_currentArticle, 1);
}

TEST_F(ArticleSearchViewTest, TheArchiveListSearchesAndSortsAlike)
{
    CFeedDocument& feed = AddFeedWith({"Neu"}, {"Alt zwei", "Alt eins", "Älter"});
    CFormFeedArticles& view = Show(CFeedDocument::kArchive);
    Search("alt");
    // "Älter" matches "alt" because its accent and case are ignored.
    EXPECT_EQ(RowTitles(), (Names {"Alt zwei", "Alt eins", "Älter"}));
    ClickHeader(CArticleListModel::kColumnTitle);
    EXPECT_EQ(RowTitles(), (Names {"Alt eins", "Alt zwei", "Älter"}));
    view.List()->selectRow(1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Alt zwei");
    // In the archive list this button works the other way: "Alt zwei", the row selected after
    // sorting, goes back to the feed's articles, which grow from one to two.
    Click(CFormFeedArticles::kArchiveId);
    EXPECT_EQ(feed.m_articles.Count(), 2U);
    EXPECT_EQ(Titles(feed.m_archive), (Names {"Alt eins", "Älter"}));
    EXPECT_EQ(RowTitles(), (Names {"Alt eins", "Älter"}));
}

TEST_F(ArticleSearchViewTest, AnotherListStartsWithoutTheSearchButTheSameListKeepsIt)
{
    AddFeedWith({"Apfel", "Birne"}, {"Alter Apfel", "Pflaume"});
    CFormFeedArticles& view = Show();
    Search("apfel");
    // Showing the same list again must not reset the search; switching to the archive does, so its
    // rows are not filtered by a text typed for another list.
    Show();
    EXPECT_EQ(RowTitles(), (Names {"Apfel"}));
    EXPECT_EQ(view.SearchEdit()->text(), "apfel");
    Show(CFeedDocument::kArchive);
    EXPECT_EQ(view.SearchEdit()->text(), "");
    EXPECT_EQ(RowTitles(), (Names {"Alter Apfel", "Pflaume"}));
    EXPECT_EQ(Count(), "2 von 2");
}

TEST_F(ArticleSearchViewTest, TheSearchFieldComesBeforeTheListAndHasItsName)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    EXPECT_EQ(view.SearchEdit()->accessibleName(), "Artikel suchen");
    EXPECT_EQ(view.CountLabel()->accessibleName(), "Gezeigte Artikel");
    // Walks on past widgets that Tab cannot reach, and stops at the list or at the first other Tab
    // stop, which would then fail the comparison.
    QWidget* next = view.SearchEdit()->nextInFocusChain();
    while (next != view.List() && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, view.List());
}
