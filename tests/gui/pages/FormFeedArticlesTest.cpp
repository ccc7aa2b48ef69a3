/*
 * Drives the form that lists a feed's articles or archive and checks that the feed, the rows, the
 * selection and the tab pages stay in step. A test adds a feed, shows the form, acts through the
 * widgets as a user would and then reads both sides. The results are followed through the two
 * changed flags, the channel's build date, which starts as "untouched", and the signals recorded
 * in m_marked when a feed is first marked as changed. Further tests cover the columns: their
 * order, width and visibility, how these are stored when the form is destroyed, and how a new form
 * reads them back.
 */
#include "ArticlesFixture.h"
#include "gui/common/FeedHistory.h"

#include "core/app/LanguageTable.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/XHeaderCtrl.h"
#include "gui/common/XListCtrl.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/pages/FromArticles3_20.h"
#include "gui/pages/FromArticles4_20.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

namespace {

using Names = std::vector<std::string>;

// Packs the values as 32-bit little-endian integers, the layout of the stored column state. Each
// takes four bytes, so 16 columns give 64 bytes.
QByteArray Ints(const std::vector<int>& values)
{
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<int32_t>(values[i], bytes.data() + i * 4);
    return bytes;
}

// Lists the column indices from left to right as displayed. Hidden columns are included, because
// count() covers them too. With column 5 dragged to the front the result starts 5, 0, 1.
std::vector<int> Order(const QHeaderView& header)
{
    std::vector<int> order;
    for (int place = 0; place < header.count(); ++place)
        order.push_back(header.logicalIndex(place));
    return order;
}

}  // namespace

// Clicks and selections go through the real widgets, so the form's own handlers run. Both helpers
// use m_view, so Show() has to come first.
class FormFeedArticlesTest : public ArticlesFixture {
protected:
    void Click(int buttonId) { QTest::mouseClick(m_view->Button(buttonId), Qt::LeftButton); }
    void SelectRow(int row) { m_view->List()->selectRow(row); }
};

TEST_F(FormFeedArticlesTest, ShowSelectsTheFirstRowAndThePagesFollowTheSelection)
{
    AddFeedWith({"A", "B", "C"}, {"X"});
    CFormFeedArticles& view = Show();
    EXPECT_EQ(RowTitles(), (Names {"A", "B", "C"}));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(view.m_currentArticle, 0);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "A");

    // The key goes to the list, and the new row has to reach the form's index and that of the
    // pages.
    QTest::keyClick(view.List(), Qt::Key_Down);
    EXPECT_EQ(view.m_currentArticle, 1);
    EXPECT_EQ(view.Page4()->m_currentArticle, 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "B");

    // The same form changes over to the archive, so the reference stays valid. Its archive button
    // now works the other way, as the tooltip tells.
    Show(CFeedDocument::kArchive);
    EXPECT_EQ(RowTitles(), (Names {"X"}));
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "X");
    EXPECT_EQ(view.Page2()->m_listKind, CFeedDocument::kArchive);
    EXPECT_EQ(view.Button(CFormFeedArticles::kArchiveId)->toolTip(), "Artikel zurück zu Feed Artikeln übertragen");
    Show();
    EXPECT_EQ(view.Button(CFormFeedArticles::kArchiveId)->toolTip(), "Artikel Archivieren");
    // Showing lists and moving the selection are no changes, so the feed was not marked.
    EXPECT_EQ(m_marked->count(), 0);
}

TEST_F(FormFeedArticlesTest, NewArticleGoesOnTopSelectedAndMarksTheFeed)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C"});
    CFormFeedArticles& view = Show();
    ASSERT_EQ(SelectedRow(), 0);

    Click(CFormFeedArticles::kNewId);
    // Three articles were there, so the new one is number 4.
    EXPECT_EQ(RowTitles(), (Names {"Artikel 4", "A", "B", "C"}));
    EXPECT_EQ(SelectedRow(), 0);
    // Row 0 was current before: the pages still show the new article, not the old one.
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "Artikel 4");
    EXPECT_TRUE(view.Page1()->TitleEdit()->isEnabled());
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(feed.m_archiveChanged, 0);
    // The exact date depends on the clock; it is enough that the initial text was replaced.
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    ASSERT_EQ(m_marked->count(), 1);
    // The signal carries the index of the feed that was marked.
    EXPECT_EQ(m_marked->at(0).at(0).toInt(), app.m_currentFeed);

    // Marked already: no new relabelling.
    Click(CFormFeedArticles::kNewId);
    EXPECT_EQ(m_marked->count(), 1);
}

TEST_F(FormFeedArticlesTest, CloneCopiesTheSelectedArticleOnTop)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"});
    // A known GUID on the source shows below that the copy gets another one and the source keeps
    // its own.
    feed.m_articles.At(1).m_guid = "g-1";
    Show();
    SelectRow(1);

    Click(CFormFeedArticles::kCloneId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "A", "B"}));
    // Readers would drop a copy under the same GUID: it gets one of its own.
    EXPECT_EQ(feed.m_articles.At(0).m_guid.rfind("urn:uuid:", 0), 0u) << feed.m_articles.At(0).m_guid;
    EXPECT_EQ(feed.m_articles.At(2).m_guid, "g-1");
    // The ids have to differ as well, since the feed editor addresses articles by id.
    EXPECT_NE(feed.m_articles.At(0).m_id, feed.m_articles.At(2).m_id);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(feed.m_changed, 1);
}

TEST_F(FormFeedArticlesTest, DeleteSelectsTheRowThatTookThePlaceOrTheNewLast)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C", "D", "E"});
    CFormFeedArticles& view = Show();
    SelectRow(2);

    Click(CFormFeedArticles::kDeleteId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "B", "D", "E"}));
    EXPECT_EQ(RowTitles(), Titles(feed.m_articles));
    // C was at row 2. D moves up into its place and is selected there.
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(view.m_currentArticle, 2);
    // The index stayed, the article changed: the pages show the one now at row 2.
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "D");
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(m_marked->count(), 1);

    // Row 3 is the last one now. Once E is gone only rows 0 to 2 remain, so the selection falls
    // back to 2, which is D again.
    SelectRow(3);
    Click(CFormFeedArticles::kDeleteId);
    EXPECT_EQ(RowTitles(), (Names {"A", "B", "D"}));
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "D");
}

TEST_F(FormFeedArticlesTest, DeletingTheLastRowEmptiesAndDisablesThePages)
{
    CFeedDocument& feed = AddFeedWith({"Only"});
    CFormFeedArticles& view = Show();
    ASSERT_TRUE(view.Page1()->TitleEdit()->isEnabled());

    Click(CFormFeedArticles::kDeleteId);
    EXPECT_TRUE(feed.m_articles.Empty());
    // -1 stands for no article, in the form as well as in its pages.
    EXPECT_EQ(view.m_currentArticle, -1);
    EXPECT_EQ(view.Page3()->m_currentArticle, -1);
    EXPECT_TRUE(view.Page1()->TitleEdit()->text().isEmpty());
    EXPECT_FALSE(view.Page1()->TitleEdit()->isEnabled());
    EXPECT_FALSE(view.Page4()->UrlEdit()->isEnabled());
    // The first tab is still in front, but without an article there is no description to edit.
    EXPECT_FALSE(view.CanEditHtml());

    // Nothing selected: every button does nothing.
    feed.m_changed = 0;
    for (int id : {CFormFeedArticles::kCloneId, CFormFeedArticles::kDeleteId, CFormFeedArticles::kArchiveId,
             CFormFeedArticles::kMoveUpId, CFormFeedArticles::kMoveDownId})
        Click(id);
    EXPECT_EQ(feed.m_changed, 0);
    // With the flag back at 0 a change would have marked the feed anew. The one signal is still
    // that of the deletion.
    EXPECT_EQ(m_marked->count(), 1);
}

TEST_F(FormFeedArticlesTest, DeleteKeyDeletesFromTheListAndItsButtonsButNotFromThePages)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C"});
    CFormFeedArticles& view = Show();

    QTest::keyClick(view.List(), Qt::Key_Delete);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "C"}));
    // The focus is on a button here, yet the key deletes the selected row, which is B after the
    // first deletion.
    QTest::keyClick(view.Button(CFormFeedArticles::kMoveDownId), Qt::Key_Delete);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"C"}));

    QLineEdit* title = view.Page1()->TitleEdit();
    title->setFocus();
    // With the cursor in front of the "C" the key has a character to remove. The article stays and
    // only its title becomes empty.
    title->setCursorPosition(0);
    QTest::keyClick(title, Qt::Key_Delete);
    EXPECT_EQ(Titles(feed.m_articles), (Names {""}));
    EXPECT_EQ(RowTitles(), (Names {""}));
}

TEST_F(FormFeedArticlesTest, ArchiveAndRestoreMoveTheArticleAndSetBothFlags)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"}, {"X"});
    CFormFeedArticles& view = Show();
    SelectRow(1);
    // The id is the proof that the very same article moves between the lists, not a copy under a
    // new id.
    const uint32_t id = feed.m_articles.At(1).m_id;

    Click(CFormFeedArticles::kArchiveId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A"}));
    // An archived article goes to the end, behind X.
    EXPECT_EQ(Titles(feed.m_archive), (Names {"X", "B"}));
    EXPECT_EQ(feed.m_archive.At(1).m_id, id);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(feed.m_archiveChanged, 1);
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    // Both flags were set, but the feed is marked only once for the move.
    EXPECT_EQ(m_marked->count(), 1);

    // Restoring stamps the date too, from the archive.
    feed.m_changed = feed.m_archiveChanged = 0;
    // Put back so that a second stamp can be told from the first.
    feed.m_channel.m_lastBuildDate = "untouched";
    Show(CFeedDocument::kArchive);
    SelectRow(1);
    Click(CFormFeedArticles::kArchiveId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "B"}));
    EXPECT_EQ(Titles(feed.m_archive), (Names {"X"}));
    EXPECT_EQ(feed.m_articles.At(1).m_id, id);
    // The archive is still the list on show. B was its last row, so the selection falls back to X.
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "X");
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(feed.m_archiveChanged, 1);
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    // The flags were cleared in between, so the restore counts as a first change again and marks
    // the feed a second time.
    EXPECT_EQ(m_marked->count(), 2);
}

TEST_F(FormFeedArticlesTest, ArchiveAndRestoreLeaveTheDateWithoutAutoLMDate)
{
    // Set before the click, because the move consults it. At 0 the article still moves and the
    // flag is still set, but the date is left alone.
    app.m_config.m_autoLastModified = 0;
    CFeedDocument& feed = AddFeedWith({"A"});
    Show();
    Click(CFormFeedArticles::kArchiveId);
    EXPECT_EQ(feed.m_archiveChanged, 1);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "untouched");
}

TEST_F(FormFeedArticlesTest, ChangesInTheArchiveSetOnlyTheArchiveFlagAndNeverStamp)
{
    CFeedDocument& feed = AddFeedWith({"A"}, {"X", "Y"});
    CFormFeedArticles& view = Show(CFeedDocument::kArchive);

    // Typing appends to the selected archive article X; the article in row 0 of the other list
    // must not change with it.
    QTest::keyClicks(view.Page1()->TitleEdit(), "1");
    EXPECT_EQ(feed.m_archive.At(0).m_title, "X1");
    EXPECT_EQ(feed.m_articles.At(0).m_title, "A");
    Click(CFormFeedArticles::kNewId);
    // The new article sits on top and is selected. Moving it down gives X1, new, Y, and deleting
    // it leaves X1, Y, so three kinds of change have run by then.
    Click(CFormFeedArticles::kMoveDownId);
    Click(CFormFeedArticles::kDeleteId);
    EXPECT_EQ(Titles(feed.m_archive), (Names {"X1", "Y"}));
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(feed.m_archiveChanged, 1);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "untouched");
    // The first keystroke marked the feed; the changes after it find it marked already.
    EXPECT_EQ(m_marked->count(), 1);
}

TEST_F(FormFeedArticlesTest, CloneInTheArchiveStampsOnlyTheFirstChange)
{
    CFeedDocument& feed = AddFeedWith({}, {"X"});
    Show(CFeedDocument::kArchive);
    Click(CFormFeedArticles::kCloneId);
    // Cloning differs from typing in the archive: the first clone stamps the date although the
    // flag of the articles stays 0.
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    EXPECT_EQ(feed.m_changed, 0);

    // Reset so that a stamp by the second clone would show.
    feed.m_channel.m_lastBuildDate = "untouched";
    Click(CFormFeedArticles::kCloneId);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "untouched");
    // The original and two copies: the second clone did take place, it just left the date alone.
    EXPECT_EQ(feed.m_archive.Count(), 3u);
}

TEST_F(FormFeedArticlesTest, MoveUpAndDownStopAtTheEndsAndTheSelectionFollows)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C"});
    CFormFeedArticles& view = Show();

    // Row 0 is selected and can't go higher, so the click must not count as a change.
    Click(CFormFeedArticles::kMoveUpId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"A", "B", "C"}));
    EXPECT_EQ(feed.m_changed, 0);

    Click(CFormFeedArticles::kMoveDownId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "A", "C"}));
    EXPECT_EQ(RowTitles(), Titles(feed.m_articles));
    EXPECT_EQ(SelectedRow(), 1);
    // The selection stays with the article A and not with the row number, hence 1 after the first
    // move.
    EXPECT_EQ(view.m_currentArticle, 1);
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "A");
    EXPECT_EQ(feed.m_changed, 1);

    Click(CFormFeedArticles::kMoveDownId);
    // A reached row 2 with the click before, so this one has nowhere to go and the order stays B,
    // C, A.
    Click(CFormFeedArticles::kMoveDownId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "C", "A"}));
    EXPECT_EQ(SelectedRow(), 2);

    Click(CFormFeedArticles::kMoveUpId);
    EXPECT_EQ(Titles(feed.m_articles), (Names {"B", "A", "C"}));
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "A");
}

TEST_F(FormFeedArticlesTest, AKeystrokeInTheTitleChangesOnlyItsRowAndMarksTheFeed)
{
    CFeedDocument& feed = AddFeedWith({"A", "B", "C"});
    CFormFeedArticles& view = Show();
    SelectRow(1);
    QAbstractItemModel* model = view.List()->model();
    // The spies are attached after the form is shown and the row selected, so they record only
    // what the keystroke causes.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);

    QTest::keyClicks(view.Page1()->TitleEdit(), "x");
    EXPECT_EQ(feed.m_articles.At(1).m_title, "Bx");
    EXPECT_EQ(RowTitles(), (Names {"A", "Bx", "C"}));
    ASSERT_EQ(changed.count(), 1);
    // The first and last index of the signal both name row 1, so the view refreshes that row
    // alone. A reset of the model would cost the list its selection.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    EXPECT_EQ(m_marked->count(), 1);

    // Every keystroke in the articles stamps the date again; the mark is set only once.
    feed.m_channel.m_lastBuildDate = "untouched";
    QTest::keyClicks(view.Page1()->TitleEdit(), "y");
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "untouched");
    EXPECT_EQ(m_marked->count(), 1);
}

TEST_F(FormFeedArticlesTest, CellsShowTheMarkersAndTheEnclosureLengthAsTheRulesSay)
{
    CFeedDocument& feed = AddFeedWith({"a", "b", "c", "d"});
    feed.m_articles.At(0).m_guid = "http://example.org/1";
    feed.m_articles.At(1).m_guid = "http://example.org/2";
    // This article has a GUID but is no permalink, so it must stay without the marker.
    feed.m_articles.At(1).m_isPermaLink = 0;
    feed.m_articles.At(3).m_enclosureUrl = "http://example.org/a.mp3";
    feed.m_articles.At(3).m_enclosureLength = 512;
    // A cell has one line: the line break, CR and LF together, shows as a single blank.
    feed.m_articles.At(2).m_description = "one\r\ntwo";
    CFormFeedArticles& view = Show();
    const QAbstractItemModel& model = *view.List()->model();
    // Markers are icons, so a cell has one when its decoration is not null.
    auto marker = [&](int row, int column) { return !model.index(row, column).data(Qt::DecorationRole).isNull(); };

    // PermaLink: a guid and isPermaLink 1; an empty guid shows none even with isPermaLink 1.
    EXPECT_TRUE(marker(0, CArticleListModel::kColumnPermaLinkMarker));
    EXPECT_FALSE(marker(1, CArticleListModel::kColumnPermaLinkMarker));
    EXPECT_FALSE(marker(2, CArticleListModel::kColumnPermaLinkMarker));
    EXPECT_FALSE(marker(0, CArticleListModel::kColumnEnclosureMarker));
    EXPECT_TRUE(marker(3, CArticleListModel::kColumnEnclosureMarker));
    EXPECT_TRUE(marker(0, CArticleListModel::kColumnTitle));
    // A marker column shows just the icon; any text would be squeezed into its 20 pixels.
    EXPECT_TRUE(model.index(0, CArticleListModel::kColumnEnclosureMarker).data().toString().isEmpty());
    EXPECT_EQ(model.index(0, CArticleListModel::kColumnEnclosureLength).data().toString(), "0");
    EXPECT_EQ(model.index(3, CArticleListModel::kColumnEnclosureLength).data().toString(), "512");
    EXPECT_EQ(model.index(2, CArticleListModel::kColumnDescription).data().toString(), "one two");
    EXPECT_EQ(model.index(1, 0).data(CArticleListModel::kIdRole).toUInt(), feed.m_articles.At(1).m_id);
    // The enclosure length 0 shows as an empty size field while the column shows 0.
    EXPECT_TRUE(view.Page4()->LengthEdit()->text().isEmpty());

    // Unchecking "Permanenter Link" takes the marker away at once.
    SelectRow(0);
    // The click has to reach the feed through the page and come back to the row through the model,
    // without showing the list again.
    QTest::mouseClick(view.Page2()->PermaLinkBox(), Qt::LeftButton);
    EXPECT_EQ(feed.m_articles.At(0).m_isPermaLink, 0);
    EXPECT_FALSE(marker(0, CArticleListModel::kColumnPermaLinkMarker));
}

TEST_F(FormFeedArticlesTest, ColumnsHaveTheirCaptionsWidthsAndTheTabsTheirPages)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    const QHeaderView& header = *view.List()->horizontalHeader();
    EXPECT_EQ(header.count(), 16);
    // A sample of columns spread over all 16, among them the first, the last and the narrow marker
    // columns 0 and 8.
    const std::vector<std::pair<int, std::string>> columns {
        {0, "Anhang"}, {1, "Titel"}, {4, "Datum"}, {8, "PermaLink"}, {14, "Anhang Größe"}, {15, "Anhang Mime Typ"}};
    for (const auto& [column, caption] : columns)
        EXPECT_EQ(view.List()->model()->headerData(column, Qt::Horizontal).toString().toStdString(), caption);
    EXPECT_EQ(header.sectionSize(0), 20);
    EXPECT_EQ(header.sectionSize(1), 280);
    EXPECT_EQ(header.sectionSize(2), 100);
    EXPECT_EQ(header.sectionSize(8), 20);

    const QTabWidget& tabs = *view.Tabs();
    // An assertion, because the lines below index the tabs.
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(0), "Artikel (Optional 1)");
    EXPECT_EQ(tabs.tabText(3), "Anhang (Enclosure)");
    EXPECT_EQ(tabs.tabText(4), "Episode");
    EXPECT_EQ(tabs.widget(1), view.Page2());
    EXPECT_TRUE(view.CanEditHtml());
    view.Tabs()->setCurrentIndex(1);
    // Editing HTML belongs to the first tab, so bringing another one to the front switches it off.
    EXPECT_FALSE(view.CanEditHtml());

    // Icon-only buttons: named by hand; tooltips only while they are switched on.
    EXPECT_EQ(view.Button(CFormFeedArticles::kNewId)->accessibleName(), "Neuer Artikel");
    EXPECT_EQ(view.Button(CFormFeedArticles::kMoveDownId)->toolTip(), "Nach unten verschieben");
    view.ApplyHelpTips(false);
    EXPECT_TRUE(view.Button(CFormFeedArticles::kMoveDownId)->toolTip().isEmpty());
    // Switching the tooltips off must not take away the name, which is all that assistive tools
    // have for a button without text.
    EXPECT_EQ(view.Button(CFormFeedArticles::kMoveDownId)->accessibleName(), "Nach unten verschieben");
}

TEST_F(FormFeedArticlesTest, HeaderMenuOffersEveryColumnButTheTitleAndHiddenColumnsGoLast)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    CXHeaderCtrl& header = *view.ListCtrl()->Header();
    // The menu has no parent, so the test owns it and has to delete it.
    std::unique_ptr<QMenu> menu(header.CreateColumnMenu(nullptr));
    const QList<QAction*> entries = menu->actions();
    // All 16 columns less the title, which can't be hidden.
    ASSERT_EQ(entries.size(), 15);
    for (QAction* entry : entries) {
        EXPECT_NE(entry->text(), "Titel");
        EXPECT_TRUE(entry->isChecked());
    }
    EXPECT_EQ(entries[0]->text(), "Anhang");
    // The title is left out, so entry 0 is column 0 but entry 1 is column 2. An entry's position
    // is not its column index.
    EXPECT_EQ(entries[1]->text(), "Link");

    // Hiding "Link" (column 2) moves it last with width 0.
    entries[1]->trigger();
    EXPECT_FALSE(header.IsColumnVisible(2));
    EXPECT_TRUE(header.isSectionHidden(2));
    EXPECT_EQ(header.visualIndex(2), 15);
    // With column 2 gone to the end, column 3 moves up into place 2.
    EXPECT_EQ(header.logicalIndex(2), 3);
    // Built anew to see that a menu takes its check marks from the current visibility.
    std::unique_ptr<QMenu> again(header.CreateColumnMenu(nullptr));
    EXPECT_FALSE(again->actions()[1]->isChecked());

    // A dragged column lands among the visible ones, never behind a hidden one.
    header.resizeSection(3, 150);
    // Place 15 is asked for, but the hidden column 2 holds it, so column 3 ends at 14, the last
    // place among the visible ones.
    header.moveSection(header.visualIndex(3), 15);
    EXPECT_EQ(header.visualIndex(3), 14);
    EXPECT_EQ(header.visualIndex(2), 15);

    // Showing brings back the inserted width at the place of its own index.
    again->actions()[1]->trigger();
    EXPECT_TRUE(header.IsColumnVisible(2));
    // The column comes back with 100, the width it was inserted with, and not with the 0 it had
    // while hidden.
    EXPECT_EQ(header.sectionSize(2), 100);
    EXPECT_EQ(header.visualIndex(2), 2);
}

TEST_F(FormFeedArticlesTest, ShowingWithFewerVisibleColumnsPutsTheColumnLast)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    CXHeaderCtrl& header = *view.ListCtrl()->Header();
    for (int column = 0; column < 16; ++column) {
        // The title always stays visible, so the loop leaves it out.
        if (column != CArticleListModel::kColumnTitle)
            header.SetColumnVisible(column, false);
    }
    // The hidden columns went behind it, which leaves the title in front although its index is 1.
    EXPECT_EQ(header.visualIndex(1), 0);
    // Place 12 is out of reach with only one column visible, so the column goes right behind the
    // title, to place 1.
    header.SetColumnVisible(12, true);
    EXPECT_EQ(header.visualIndex(1), 0);
    EXPECT_EQ(header.visualIndex(12), 1);
    // Place 0 does exist, so column 0 goes there and pushes the others along: 0, 1, 12.
    header.SetColumnVisible(0, true);
    EXPECT_EQ(Order(header)[0], 0);
    EXPECT_EQ(Order(header)[1], 1);
    EXPECT_EQ(Order(header)[2], 12);
}

TEST_F(FormFeedArticlesTest, ColumnStateSurvivesARestart)
{
    AddFeedWith({"A", "B"});
    std::vector<int> order;
    {
        CFormFeedArticles& view = Show();
        CXHeaderCtrl& header = *view.ListCtrl()->Header();
        header.resizeSection(1, 333);
        // The three changes touch different columns, so that order, width and visibility can each
        // be told apart after the restart.
        header.moveSection(header.visualIndex(5), 0);
        header.SetColumnVisible(7, false);
        order = Order(header);
        // Destroying the form stores its column state. The references to it end with the block,
        // and the order had to be read before.
        m_view.reset();
    }
    const CLayoutSettings::ColumnState stored =
        CLayoutSettings::ListColumns(QLatin1String(CFormFeedArticles::kColumnStateSection));
    EXPECT_EQ(stored.count, 16);
    EXPECT_EQ(stored.order, Ints(order));
    EXPECT_EQ(stored.width.size(), 64);
    // The entries are sorted by column and not by place: column 7 starts at byte 7 * 4 = 28,
    // wherever it is displayed. A hidden column is stored with width 0.
    EXPECT_EQ(qFromLittleEndian<int32_t>(stored.width.constData() + 7 * 4), 0);
    EXPECT_EQ(qFromLittleEndian<int32_t>(stored.visible.constData() + 7 * 4), 0);

    // The old form is gone, so Show() builds a new one, which reads the stored state.
    CFormFeedArticles& second = Show();
    CXHeaderCtrl& header = *second.ListCtrl()->Header();
    EXPECT_EQ(Order(header), order);
    EXPECT_EQ(header.visualIndex(5), 0);
    EXPECT_EQ(header.sectionSize(1), 333);
    EXPECT_FALSE(header.IsColumnVisible(7));
    EXPECT_TRUE(header.isSectionHidden(7));
    // Shown again, the hidden column gets its inserted width back.
    header.SetColumnVisible(7, true);
    // The stored width was 0 and can't be used, so the width of insertion, 100, applies.
    EXPECT_EQ(header.sectionSize(7), 100);
}

TEST_F(FormFeedArticlesTest, InvalidColumnStateIsIgnoredFromTheFailingStepOn)
{
    AddFeedWith({"A"});
    std::vector<int> identity(16);
    for (int i = 0; i < 16; ++i)
        identity[static_cast<size_t>(i)] = i;
    std::vector<int> swapped = identity;
    // Column 2 in first place is the sign by which the loop below recognises an applied order.
    std::swap(swapped[0], swapped[2]);
    std::vector<int> twice = identity;
    // Now 4 occurs twice and 3 is missing, so this is no order of 16 columns although the length
    // is right.
    twice[3] = 4;
    std::vector<int> outOfRange = identity;
    // Valid columns run from 0 to 15, so 16 is the first value beyond the end.
    outOfRange[15] = 16;
    std::vector<int> widths(16, 50);
    std::vector<int> hidden(16, 1);
    hidden[4] = 0;
    hidden[1] = 0;  // "Titel", which the user can't hide nor show again

    // The flags name the steps expected to take effect. The state is applied as order, widths,
    // visibility, and the first invalid part stops the rest, so a false is never followed by a
    // true.
    struct Case {
        const char* name;
        CLayoutSettings::ColumnState state;
        bool orderApplied;
        bool widthsApplied;
        bool visibilityApplied;
    };
    // Each row spoils one part and keeps the others valid. Cutting the order to 60 bytes leaves 15
    // values, so nothing is applied. Widths of 63 instead of 64 bytes come after a valid order,
    // which therefore stays, while the valid visibility behind them is dropped.
    const std::vector<Case> cases {
        {"count differs", {15, Ints(swapped), Ints(widths), Ints(hidden)}, false, false, false},
        {"value twice", {16, Ints(twice), Ints(widths), Ints(hidden)}, false, false, false},
        {"value out of range", {16, Ints(outOfRange), Ints(widths), Ints(hidden)}, false, false, false},
        {"order short", {16, Ints(swapped).left(60), Ints(widths), Ints(hidden)}, false, false, false},
        {"widths short", {16, Ints(swapped), Ints(widths).left(63), Ints(hidden)}, true, false, false},
        {"visibility missing", {16, Ints(swapped), Ints(widths), {}}, true, true, false},
        {"all valid", {16, Ints(swapped), Ints(widths), Ints(hidden)}, true, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CLayoutSettings::SetListColumns(QLatin1String(CFormFeedArticles::kColumnStateSection), test.state);
        // Built after the state was stored, because the form reads it on construction. A fresh one
        // in each turn keeps the cases apart.
        CFormFeedArticles view(app);
        CXHeaderCtrl& header = *view.ListCtrl()->Header();
        EXPECT_EQ(header.logicalIndex(0), test.orderApplied ? 2 : 0);
        // 50 comes from the stored widths, 100 is the width the column was inserted with.
        EXPECT_EQ(header.sectionSize(2), test.widthsApplied ? 50 : 100);
        EXPECT_EQ(header.IsColumnVisible(4), !test.visibilityApplied);
        // Holds in the last case too, where the stored state wants the title hidden.
        EXPECT_TRUE(header.IsColumnVisible(1));
    }
}

TEST_F(FormFeedArticlesTest, DoubleClickOnADividerSizesTheColumnToItsWidestCell)
{
    CFeedDocument& feed = AddFeedWith({"short", "a much longer title than the other"});
    CFormFeedArticles& view = Show();
    CXListCtrl& list = *view.ListCtrl();
    const QFontMetrics metrics(list.font());
    // Measured in the list's own font, so the expected width holds for whatever font the platform
    // picks.
    const int widest = metrics.horizontalAdvance(QStringLiteral("a much longer title than the other"));
    // The signal is emitted by hand, which saves finding the pixel position of the divider.
    emit list.Header()->sectionHandleDoubleClicked(CArticleListModel::kColumnTitle);
    // Title cells carry an icon, so its width is added to that of the text and the margin.
    EXPECT_EQ(list.Header()->sectionSize(CArticleListModel::kColumnTitle),
        widest + CXListCtrl::kContentMargin + list.iconSize().width());
    emit list.Header()->sectionHandleDoubleClicked(CArticleListModel::kColumnLink);
    // The links are empty and have no icon, so only the margin is left.
    EXPECT_EQ(list.Header()->sectionSize(CArticleListModel::kColumnLink), CXListCtrl::kContentMargin);

    // Without rows nothing changes.
    feed.m_articles.Clear();
    // The articles were cleared directly in the feed, so the form has to be shown again to take
    // notice.
    Show();
    emit list.Header()->sectionHandleDoubleClicked(CArticleListModel::kColumnTitle);
    EXPECT_EQ(list.Header()->sectionSize(CArticleListModel::kColumnLink), CXListCtrl::kContentMargin);
    EXPECT_EQ(list.Header()->sectionSize(CArticleListModel::kColumnTitle),
        widest + CXListCtrl::kContentMargin + list.iconSize().width());
}

TEST_F(FormFeedArticlesTest, TheHtmlEditorRunsOnTheFirstPageOnly)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_description = "old";
    CFormFeedArticles& view = Show();
    // Queued as the answer of the HTML editor, which doesn't really open. What the form hands over
    // to it is recorded in m_htmlAsked.
    m_htmlAnswers.push_back(std::string("<b>new</b>"));
    view.EditHtml();
    ASSERT_EQ(m_htmlAsked, (std::vector<std::string> {"old"}));
    EXPECT_EQ(feed.m_articles.At(0).m_description, "<b>new</b>");
    EXPECT_EQ(view.Page1()->DescriptionEdit()->toPlainText(), "<b>new</b>");

    view.Tabs()->setCurrentIndex(2);
    // Another tab is in front, so nothing may be asked; no answer is queued either.
    view.EditHtml();
    EXPECT_EQ(m_htmlAsked.size(), 1u);
}

TEST_F(FormFeedArticlesTest, ChangesMadeElsewhereShowInTheRowAndThePages)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"});
    CFormFeedArticles& view = Show();
    // An editor from the shared history stands for any other place in the program that changes the
    // feed. The form is not told directly and has to follow by itself.
    CFeedEditor editor = app.History().Editor(feed);
    editor.SetArticleField(
        CFeedDocument::kArticles, feed.m_articles.At(0).m_id, FeedField::kDescription, std::string("rewritten"));
    EXPECT_EQ(view.Page1()->DescriptionEdit()->toPlainText(), "rewritten");
    EXPECT_EQ(view.Model()->index(0, CArticleListModel::kColumnDescription).data().toString(), "rewritten");
    // The article deleted is the selected one, so the pages must move on to B, which takes over
    // row 0.
    editor.DeleteArticles(CFeedDocument::kArticles, {feed.m_articles.At(0).m_id});
    EXPECT_EQ(RowTitles(), std::vector<std::string> {"B"});
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "B");
}

TEST_F(FormFeedArticlesTest, TabMovesThroughListButtonsAndTheFirstPageInScreenOrder)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    std::vector<QWidget*> reached;
    // The focus chain is a ring without an end, so the walk stops by count, after as many widgets
    // as are expected below.
    for (QWidget* widget = view.List(); reached.size() < 12; widget = widget->nextInFocusChain()) {
        // Tab passes over a widget that hands its focus to another, as the tab widget does.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisibleTo(&view)
            && widget->isEnabled())
            reached.push_back(widget);
    }
    // The list comes first, then the buttons, the tab bar and the fields of the front page. The
    // other pages are hidden, so their fields don't appear.
    const std::vector<QWidget*> expected {view.List(), view.Button(CFormFeedArticles::kNewId),
        view.Button(CFormFeedArticles::kCloneId), view.Button(CFormFeedArticles::kDeleteId),
        view.Button(CFormFeedArticles::kArchiveId), view.Button(CFormFeedArticles::kMoveUpId),
        view.Button(CFormFeedArticles::kMoveDownId), view.Tabs()->tabBar(), view.Page1()->TitleEdit(),
        view.Page1()->LinkEdit(), view.Page1()->DescriptionEdit(), view.Page1()->HtmlEditorButton()};
    EXPECT_EQ(reached, expected);
}

TEST_F(FormFeedArticlesTest, ALanguageSwitchRenamesCaptionsButKeepsColumnsAndEdits)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    CXHeaderCtrl& header = *view.ListCtrl()->Header();
    // A width and a hidden column set by the user, which the new captions must not reset.
    header.resizeSection(1, 222);
    header.SetColumnVisible(3, false);

    app.m_pLanguageTable = CLanguageTable::Load(TIDEWRIGHT_SOURCE_DIR "/resources/languages/en-en.lng");
    ASSERT_TRUE(app.m_pLanguageTable);
    // The context holds a plain pointer to the table, so it has to be set to the new one before
    // ApplyLanguage() looks up any text.
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();
    view.ApplyLanguage();
    EXPECT_EQ(view.List()->model()->headerData(1, Qt::Horizontal).toString(), "Title");
    EXPECT_EQ(view.Tabs()->tabText(0), "Article (Optional 1)");
    EXPECT_EQ(view.Button(CFormFeedArticles::kNewId)->toolTip(), "New article");
    EXPECT_EQ(view.Page2()->PermaLinkBox()->text(), "Permanent link");
    EXPECT_EQ(header.sectionSize(1), 222);
    EXPECT_FALSE(header.IsColumnVisible(3));
    EXPECT_EQ(view.Page1()->TitleEdit()->text(), "A");
    // Rewriting captions and pages must not pass for an edit by the user.
    EXPECT_EQ(feed.m_changed, 0);

    // After the switch the title field must still be connected to its article, so that typing
    // reaches the feed.
    QTest::keyClicks(view.Page1()->TitleEdit(), "b");
    EXPECT_EQ(feed.m_articles.At(0).m_title, "Ab");
}
