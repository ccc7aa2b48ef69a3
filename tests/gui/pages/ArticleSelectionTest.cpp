/*
 * Exercises the article view with several rows selected: what the pages show, which buttons are
 * on, and how delete, archive and the bulk change dialog act on the whole selection. Rows are
 * chosen through the selection model or by clicks, the action is triggered, and the feed's lists,
 * the undo stack and the remaining selection are compared. Each action on several articles has to
 * be a single undo step, whatever the number of articles.
 */
#include "ArticlesFixture.h"

#include "core/app/LanguageTable.h"
#include "gui/common/FeedHistory.h"
#include "gui/pages/DlgBulkChange.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

using Names = std::vector<std::string>;

}  // namespace

class ArticleSelectionTest : public ArticlesFixture {
protected:
    void Click(int buttonId) { QTest::mouseClick(m_view->Button(buttonId), Qt::LeftButton); }
    // Rows added to the selection as Ctrl+click does.
    void AddRows(std::initializer_list<int> rows)
    {
        for (const int row : rows) {
            // Select without Clear keeps the rows already chosen, and Rows widens the one cell to
            // its whole row, which selectedRows needs in order to count it.
            m_view->List()->selectionModel()->select(
                m_view->List()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // A plain click on a row: it alone is selected.
    void ClickRow(int row)
    {
        QTableView* list = m_view->List();
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the table itself.
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // The pointer is dereferenced unchecked, so a feed must be current.
    QUndoStack& Stack() { return *app.History().Stack(app.m_currentFeed); }
    // Sends the shortcut to the list and returns the dialog found below the view, or null when
    // none opened. The dialog must not block in its own event loop: the caller fills it in after
    // the key press has returned. The window has to be active first, as the shortcut would not
    // fire otherwise.
    CDlgBulkChange* OpenBulkDialog()
    {
        m_view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->List()->setFocus();
        QTest::keyClick(m_view->List(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        return m_view->findChild<CDlgBulkChange*>();
    }
};

TEST_F(ArticleSelectionTest, CtrlASelectsAllAndThePagesShowTheFirstReadOnlyUnderACountLine)
{
    AddFeedWith({"A", "B", "C", "D"});
    CFormFeedArticles& view = Show();
    view.List()->setFocus();
    // Row 2 is chosen before Ctrl+A, so that "A" in the page shows that the first selected article
    // counts, not the one shown before.
    view.List()->selectRow(2);
    QTest::keyClick(view.List(), Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(view.SelectedIds().size(), 4u);
    EXPECT_TRUE(view.SelectionCount()->isVisible());
    EXPECT_EQ(view.SelectionCount()->text(), "4 Artikel ausgewählt");
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "A");
    // The fields show one article's values while several are selected, so typing there is ruled
    // out; bulk editing comes on, and cloning and moving go off.
    EXPECT_FALSE(view.Page1()->TitleEdit()->isEnabled());
    EXPECT_FALSE(view.Page2()->GuidEdit()->isEnabled());
    EXPECT_TRUE(view.Page1()->m_readOnly);
    EXPECT_FALSE(view.CanEditHtml());
    EXPECT_TRUE(view.Button(CFormFeedArticles::kBulkEditId)->isEnabled());
    EXPECT_FALSE(view.Button(CFormFeedArticles::kCloneId)->isEnabled());
    EXPECT_FALSE(view.Button(CFormFeedArticles::kMoveUpId)->isEnabled());
    EXPECT_EQ(view.Button(CFormFeedArticles::kBulkEditId)->accessibleName(), "Bearbeiten...");

    // Back to one row: editable again, no count line.
    ClickRow(1);
    EXPECT_EQ(view.SelectedIds().size(), 1u);
    EXPECT_FALSE(view.SelectionCount()->isVisible());
    EXPECT_TRUE(view.Page1()->TitleEdit()->isEnabled());
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "B");
    EXPECT_FALSE(view.Button(CFormFeedArticles::kBulkEditId)->isEnabled());
    EXPECT_TRUE(view.Button(CFormFeedArticles::kCloneId)->isEnabled());
}

TEST_F(ArticleSelectionTest, SelectedIdsComeInFeedOrderWhateverTheOrderOfSelecting)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C", "D", "E"});
    CFormFeedArticles& view = Show();
    // Row 3 is selected first and rows 0 and 2 after it, yet the ids come as 0, 2, 3, and the
    // pages turn to article 0.
    view.List()->selectRow(3);
    AddRows({0, 2});
    EXPECT_EQ(view.SelectedIds(),
        (std::vector<uint32_t> {feed.m_articles.At(0).m_id, feed.m_articles.At(2).m_id, feed.m_articles.At(3).m_id}));
    EXPECT_EQ(view.m_currentArticle, 0);
    EXPECT_EQ(view.SelectionCount()->text(), "3 Artikel ausgewählt");
}

TEST_F(ArticleSelectionTest, DeleteArchiveAndRestoreOfSeveralAreOneUndoStepEach)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C", "D", "E"}, {"X", "Y"});
    CFormFeedArticles& view = Show();
    // Rows 1, 3 and 4 are B, D and E. They are not adjacent, so removing one shifts the later
    // ones; a delete that worked by stale row numbers would leave the wrong titles.
    view.List()->selectRow(1);
    AddRows({3, 4});

    Click(CFormFeedArticles::kDeleteId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "C"}));
    EXPECT_EQ(Stack().index(), 1);
    // The row that took the first one's place is selected, alone.
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "C");
    EXPECT_FALSE(view.SelectionCount()->isVisible());
    Stack().undo();
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "B", "C", "D", "E"}));

    view.List()->selectRow(0);
    AddRows({2});
    Click(CFormFeedArticles::kArchiveId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "D", "E"}));
    EXPECT_EQ(Titles(feed.m_archive), (Names {"X", "Y", "A", "C"}));
    // Still 1: the delete was undone, and pushing the archive step dropped it from the stack.
    EXPECT_EQ(Stack().index(), 1);

    Show(CFeedDocument::kArchive);
    // The archive now reads X, Y, A, C, so rows 0, 2 and 3 leave only Y.
    view.List()->selectRow(0);
    AddRows({2, 3});
    QTest::keyClick(view.List(), Qt::Key_Delete);
    EXPECT_EQ(Titles(feed.m_archive), (Names {"Y"}));
    // Both lists of a feed share one undo stack, so the archive step and this delete count
    // together.
    EXPECT_EQ(Stack().index(), 2);
    // The first undo restores X, A and C to the archive; the second takes A and C back to their
    // old places among the articles.
    Stack().undo();
    Stack().undo();
    EXPECT_EQ(Titles(feed.m_archive), (Names {"X", "Y"}));
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "B", "C", "D", "E"}));
}

TEST_F(ArticleSelectionTest, BulkEditChangesTheSelectedArticlesInOneStepAndKeepsThemSelected)
{
    CFeedDocument& feed = AddFeedWith({"News 1", "News 2", "News 3", "Other"});
    // Written straight into the feed, past the undo stack, so the stack is still empty when the
    // dialog is confirmed. The date is half an hour before the end of January: one hour more has
    // to change the day, the month and the weekday, and keep the +0100 offset.
    for (size_t i = 0; i < feed.m_articles.Count(); ++i) {
        feed.m_articles.At(i).m_guid = "g" + std::to_string(i);
        feed.m_articles.At(i).m_pubDate = "Mon, 31 Jan 2022 23:30:00 +0100";
    }
    CFormFeedArticles& view = Show();
    view.List()->selectRow(0);
    // One article: no dialog.
    EXPECT_EQ(OpenBulkDialog(), nullptr);
    // "News 3" stays unselected although it fits the pattern used below, so a change reaching
    // beyond the selection would show.
    AddRows({1, 3});

    CDlgBulkChange* dialog = OpenBulkDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->FieldEdit(CDlgBulkChange::kAuthor)->isEnabled());
    // The edit takes no keys until its box is ticked, so the click has to come before the typing.
    dialog->FieldBox(CDlgBulkChange::kAuthor)->click();
    QTest::keyClicks(dialog->FieldEdit(CDlgBulkChange::kAuthor), "team@example.org");
    dialog->Hours()->setValue(1);
    QTest::keyClicks(dialog->FindEdit(), "News (\\d)");
    // $1 is the first captured group: "News 1" becomes "Neues 1".
    QTest::keyClicks(dialog->ReplaceEdit(), "Neues $1");
    dialog->RegexBox()->click();
    dialog->UpdatePreview();
    // Three articles are selected, but "Other" has no match; it still gets the author and the
    // later date.
    EXPECT_EQ(dialog->Preview()->text(), "2 Treffer in 2 Artikeln");
    dialog->Buttons()->button(QDialogButtonBox::Ok)->click();

    EXPECT_EQ(Titles(feed.m_articles), (Names {"Neues 1", "Neues 2", "News 3", "Other"}));
    for (const size_t i : {0, 1, 3}) {
        EXPECT_EQ(feed.m_articles.At(i).m_author, "team@example.org");
        EXPECT_EQ(feed.m_articles.At(i).m_pubDate, "Tue, 01 Feb 2022 00:30:00 +0100");
        // The guid has to survive a change of title and date.
        EXPECT_EQ(feed.m_articles.At(i).m_guid, "g" + std::to_string(i));
    }
    EXPECT_EQ(feed.m_articles.At(2).m_author, "");
    // Author, date and title of three articles together are one step, so the one undo below takes
    // them all back.
    EXPECT_EQ(Stack().index(), 1);
    EXPECT_EQ(view.SelectedIds().size(), 3u);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Neues 1");
    EXPECT_EQ(RowTitles(), Titles(feed.m_articles));

    Stack().undo();
    EXPECT_EQ(Titles(feed.m_articles), (Names {"News 1", "News 2", "News 3", "Other"}));
    EXPECT_EQ(feed.m_articles.At(0).m_author, "");
    EXPECT_EQ(feed.m_articles.At(3).m_pubDate, "Mon, 31 Jan 2022 23:30:00 +0100");
}

TEST_F(ArticleSelectionTest, ABrokenExpressionIsShownAndCannotBeConfirmed)
{
    AddFeedWith({"A", "B"});
    CFormFeedArticles& view = Show();
    view.List()->selectRow(0);
    AddRows({1});
    CDlgBulkChange* dialog = OpenBulkDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->RegexBox()->click();
    // An unclosed group is an error as an expression but ordinary text otherwise, so unticking the
    // box has to enable OK again.
    QTest::keyClicks(dialog->FindEdit(), "(A");
    dialog->UpdatePreview();
    EXPECT_TRUE(dialog->Preview()->text().startsWith("Ungültiger Ausdruck: "))
        << dialog->Preview()->text().toStdString();
    EXPECT_FALSE(dialog->Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    dialog->RegexBox()->click();
    EXPECT_TRUE(dialog->Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
    // Read without another UpdatePreview call: toggling the box has to refresh the preview itself.
    // Neither title contains "(A".
    EXPECT_EQ(dialog->Preview()->text(), "0 Treffer in 0 Artikeln");
    dialog->reject();
    EXPECT_EQ(Stack().index(), 0);
}

TEST_F(ArticleSelectionTest, AChangeOfMoreRowsThanAreToldOneByOneKeepsThemSelected)
{
    std::vector<std::string> titles;
    for (int i = 0; i < 100; ++i)
        titles.push_back("T" + std::to_string(i));
    CFeedDocument& feed = AddFeedWith(titles);
    CFormFeedArticles& view = Show();
    view.List()->selectAll();
    ASSERT_EQ(view.SelectedIds().size(), 100u);
    CDlgBulkChange* dialog = OpenBulkDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->FieldBox(CDlgBulkChange::kComments)->click();
    QTest::keyClicks(dialog->FieldEdit(CDlgBulkChange::kComments), "c");
    dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
    // The last article shows that the change went through the whole selection.
    EXPECT_EQ(feed.m_articles.At(99).m_comments, "c");
    // The selection has to outlast the change, the switch of language and the undo, each of which
    // could refresh the list.
    EXPECT_EQ(view.SelectedIds().size(), 100u);
    EXPECT_EQ(view.SelectionCount()->text(), "100 Artikel ausgewählt");
    app.m_pLanguageTable = CLanguageTable::Load(TIDEWRIGHT_SOURCE_DIR "/resources/languages/en-en.lng");
    ASSERT_TRUE(app.m_pLanguageTable);
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();
    view.ApplyLanguage();
    EXPECT_EQ(view.SelectionCount()->text(), "100 articles selected");
    EXPECT_EQ(view.Button(CFormFeedArticles::kBulkEditId)->text(), "Edit...");
    Stack().undo();
    EXPECT_EQ(feed.m_articles.At(99).m_comments, "");
    EXPECT_EQ(view.SelectedIds().size(), 100u);
}
