/*
 * Drives the article form as a user would, with key presses, clicks and row changes, and compares
 * what the widgets show with what the feed document holds. Values a test needs in an article are
 * put into the document before Show(), so that the pages are filled with them. After that the
 * traffic runs the other way: an edit on a page must reach the selected article at once and show
 * in its list row. The feed's m_changed and the count in m_marked tell a real edit from a mere
 * fill.
 */
#include "ArticlesFixture.h"

#include "gui/common/DateTimeEdits.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/pages/FromArticles3_20.h"
#include "gui/pages/FromArticles4_20.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class FromArticlesTest : public ArticlesFixture {};

TEST_F(FromArticlesTest, EveryFieldWritesItsColumnAndTheRowFollows)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"});
    CFormFeedArticles& view = Show();
    // The second row is selected so that a write to the wrong article would show up in the first.
    view.List()->selectRow(1);

    struct Field {
        QLineEdit* edit;
        // A pointer to member lets one loop read the same field from either article.
        std::string CFeedArticle::*column;
        int listColumn;
    };
    // Date, size and type (columns 4, 14 and 15) are missing here because they are not plain text
    // copied as typed; tests further down check them.
    const std::vector<Field> fields {
        {view.Page1()->TitleEdit(), &CFeedArticle::m_title, 1},
        {view.Page1()->LinkEdit(), &CFeedArticle::m_link, 2},
        {view.Page2()->AuthorEdit(), &CFeedArticle::m_author, 5},
        {view.Page2()->CommentsEdit(), &CFeedArticle::m_comments, 6},
        {view.Page2()->GuidEdit(), &CFeedArticle::m_guid, 7},
        {view.Page3()->SourceEdit(), &CFeedArticle::m_source, 9},
        {view.Page3()->SourceUrlEdit(), &CFeedArticle::m_sourceUrl, 10},
        {view.Page3()->CategoryEdit(), &CFeedArticle::m_category, 11},
        {view.Page3()->CategoryDomainEdit(), &CFeedArticle::m_categoryDomain, 12},
        {view.Page4()->UrlEdit(), &CFeedArticle::m_enclosureUrl, 13},
    };
    for (const Field& field : fields) {
        // The checks sit on the same lines for each field, so a failure needs the column number to
        // tell which one it was.
        SCOPED_TRACE(field.listColumn);
        field.edit->clear();
        // The blanks at both ends prove that the text is stored as typed, without trimming.
        QTest::keyClicks(field.edit, " x ");
        EXPECT_EQ(feed.m_articles.At(1).*field.column, " x ");
        EXPECT_EQ(view.List()->model()->index(1, field.listColumn).data().toString(), " x ");
        // Only the title was given a value by AddFeedWith(), so the first article must still have
        // "A" there and nothing in the other fields.
        EXPECT_EQ(feed.m_articles.At(0).*field.column, field.listColumn == 1 ? "A" : "");
    }
    // Ten fields with three keys each make thirty edits, yet both values stay at 1: the feed is
    // marked at the first change and not again.
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(m_marked->count(), 1);
}

TEST_F(FromArticlesTest, FillingAndSwitchingArticlesWritesNothing)
{
    CFeedDocument& feed = AddFeedWith({"A", "B"});
    feed.m_articles.At(0).m_pubDate = "Sun, 12 Dec 2004 18:05:00 +0100";
    feed.m_articles.At(0).m_enclosureType = "Image/PNG";
    // This has to be a copy; a reference would compare the article with itself.
    const CFeedArticle before = feed.m_articles.At(0);
    CFormFeedArticles& view = Show();
    // Going away and back fills the widgets with other values and then with these again. Date
    // edits emit their change signals when set from code too, and none of that may count as an
    // edit.
    view.List()->selectRow(1);
    view.List()->selectRow(0);
    EXPECT_EQ(view.Page2()->PubDate()->DateEdit()->date(), QDate(2004, 12, 12));
    // The clock time is shown as the text has it; it is not converted from +0100 to the zone of
    // the machine.
    EXPECT_EQ(view.Page2()->PubDate()->TimeEdit()->time(), QTime(18, 5, 0));
    EXPECT_EQ(feed.m_articles.At(0), before);
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(m_marked->count(), 0);
}

TEST_F(FromArticlesTest, DescriptionKeepsLineBreaksAsTheDocumentHoldsThem)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_description = "one\r\ntwo";
    CFormFeedArticles& view = Show();
    CDescriptionEdit* description = view.Page1()->DescriptionEdit();
    EXPECT_EQ(description->toPlainText(), "one\ntwo");
    // The plain text has "\n" for a line separator as well as for a new paragraph, so only the
    // block count shows that the break became a real paragraph.
    EXPECT_EQ(description->document()->blockCount(), 2);

    description->moveCursor(QTextCursor::End);
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, "three");
    // The edit works with "\n" alone; both the old break and the one just typed must come back as
    // "\r\n".
    EXPECT_EQ(feed.m_articles.At(0).m_description, "one\r\ntwo\r\nthree");

    // Tab leaves the edit instead of typing a tab.
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_EQ(feed.m_articles.At(0).m_description, "one\r\ntwo\r\nthree");
}

TEST_F(FromArticlesTest, HtmlEditorCancelChangesNothing)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_description = "keep";
    CFormFeedArticles& view = Show();
    QTest::mouseClick(view.Page1()->HtmlEditorButton(), Qt::LeftButton);
    // The editor is handed the stored text, and exactly once.
    EXPECT_EQ(m_htmlAsked, (std::vector<std::string> {"keep"}));
    EXPECT_EQ(feed.m_articles.At(0).m_description, "keep");
    EXPECT_EQ(feed.m_changed, 0);
}

TEST_F(FromArticlesTest, DatePickersAndNowButtonWriteTheComposedDate)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_pubDate = "Sun, 12 Dec 2004 18:05:00 +0100";
    CFormFeedArticles& view = Show();
    CDateTimeEdits& pubDate = *view.Page2()->PubDate();

    pubDate.TimeEdit()->setTime(QTime(9, 7, 5));
    // Only the clock part is replaced, padded to two digits; weekday, date and offset stay.
    EXPECT_EQ(feed.m_articles.At(0).m_pubDate, "Sun, 12 Dec 2004 09:07:05 +0100");
    EXPECT_EQ(view.List()->model()->index(0, 4).data().toString(), "Sun, 12 Dec 2004 09:07:05 +0100");

    QTest::mouseClick(view.Page2()->NowButton(), Qt::LeftButton);
    const std::string written = feed.m_articles.At(0).m_pubDate;
    // The moment of the click is not known to the second, so the form of the text is checked. The
    // offset must still be the article's +0100, whatever zone the machine is in.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d \\+0100$"))
            .match(QString::fromStdString(written))
            .hasMatch())
        << written;
    EXPECT_EQ(pubDate.DateEdit()->date(), QDate::currentDate());
}

TEST_F(FromArticlesTest, NewGuidIsAnUpperCaseUuidAndLeavesPermanentLinkAlone)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_isPermaLink = 0;
    CFormFeedArticles& view = Show();

    QTest::mouseClick(view.Page2()->NewGuidButton(), Qt::LeftButton);
    const QString guid = QString::fromStdString(feed.m_articles.At(0).m_guid);
    // The pattern asks for a random UUID: version digit 4, variant digit 8, 9, A or B, no braces.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"))
            .match(guid)
            .hasMatch())
        << guid.toStdString();
    EXPECT_EQ(view.Page2()->GuidEdit()->text(), guid);
    EXPECT_EQ(feed.m_articles.At(0).m_isPermaLink, 0);
    EXPECT_FALSE(view.Page2()->PermaLinkBox()->isChecked());
    EXPECT_EQ(feed.m_changed, 1);

    // A second click must not repeat the first GUID.
    QTest::mouseClick(view.Page2()->NewGuidButton(), Qt::LeftButton);
    EXPECT_NE(QString::fromStdString(feed.m_articles.At(0).m_guid), guid);
}

TEST_F(FromArticlesTest, MimeBoxShowsTheMatchingEntryAndKeepsTheStoredText)
{
    CFeedDocument& feed = AddFeedWith({"png", "other", "empty"});
    feed.m_articles.At(0).m_enclosureType = "Image/PNG";
    feed.m_articles.At(1).m_enclosureType = "application/x-thing";
    CFormFeedArticles& view = Show();
    QComboBox* type = view.Page4()->TypeBox();
    // The checks below reach for entry 12, so the count has to be right before going on.
    ASSERT_EQ(type->count(), 13);
    EXPECT_EQ(type->itemText(0), "application/zip");
    EXPECT_EQ(type->itemText(12), "video/mpeg");

    // The entry is found regardless of case: "Image/PNG" selects "image/png" while the article
    // keeps its own spelling.
    EXPECT_EQ(type->currentText(), "image/png");
    EXPECT_EQ(type->currentIndex(), 6);
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureType, "Image/PNG");

    view.List()->selectRow(1);
    // A type outside the list has no index, but its text still shows in the box's edit.
    EXPECT_EQ(type->currentIndex(), -1);
    EXPECT_EQ(type->currentText(), "application/x-thing");
    view.List()->selectRow(2);
    EXPECT_TRUE(type->currentText().isEmpty());
    EXPECT_EQ(feed.m_changed, 0);

    // Choosing an entry writes it; typing writes the box's text as typed.
    type->setFocus();
    // With nothing selected, the first step down lands on entry 0.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(feed.m_articles.At(2).m_enclosureType, "application/zip");
    type->lineEdit()->clear();
    QTest::keyClicks(type->lineEdit(), "Audio/Ogg");
    EXPECT_EQ(feed.m_articles.At(2).m_enclosureType, "Audio/Ogg");
    EXPECT_EQ(view.List()->model()->index(2, 15).data().toString(), "Audio/Ogg");
}

TEST_F(FromArticlesTest, EnclosureSizeTakesDigitsOnly)
{
    CFeedDocument& feed = AddFeedWith({"A"});
    feed.m_articles.At(0).m_enclosureLength = 0;
    CFormFeedArticles& view = Show();
    QLineEdit* length = view.Page4()->LengthEdit();
    EXPECT_TRUE(length->text().isEmpty());

    QTest::keyClicks(length, "0-12a5");
    // The minus and the letter are refused as they are typed. The leading zero stays visible, and
    // the number is read as decimal: 0125 gives 125, not the octal 85.
    EXPECT_EQ(length->text(), "0125");
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureLength, 125);
    EXPECT_EQ(view.List()->model()->index(0, 14).data().toString(), "125");
    length->selectAll();
    QTest::keyClick(length, Qt::Key_Backspace);
    // An emptied field is stored as 0, which the fill above showed as empty.
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureLength, 0);
    QTest::keyClicks(length, "99999999999");
    // Too large a number ends at the greatest 32-bit int instead of wrapping round.
    EXPECT_EQ(feed.m_articles.At(0).m_enclosureLength, 2147483647);
}

TEST_F(FromArticlesTest, WithoutAnArticleTheFieldsAreEmptyDisabledAndTheNowButtonTouchesOnlyThePickers)
{
    AddFeedWith({});
    CFormFeedArticles& view = Show();
    CFeedDocument& feed = *app.m_workspace.LiveFeed(app.m_currentFeed);
    // A marker that would be lost if the button wrote its date to the channel for want of an
    // article.
    feed.m_channel.m_lastBuildDate = "untouched";

    for (QLineEdit* edit :
        {view.Page1()->TitleEdit(), view.Page1()->LinkEdit(), view.Page2()->AuthorEdit(), view.Page2()->GuidEdit(),
            view.Page3()->CategoryEdit(), view.Page4()->UrlEdit(), view.Page4()->LengthEdit()}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_FALSE(edit->isEnabled());
    }
    EXPECT_TRUE(view.Page1()->DescriptionEdit()->toPlainText().isEmpty());
    EXPECT_FALSE(view.Page1()->HtmlEditorButton()->isEnabled());
    EXPECT_FALSE(view.Page2()->PermaLinkBox()->isChecked());
    EXPECT_FALSE(view.Page2()->PermaLinkBox()->isEnabled());
    EXPECT_FALSE(view.Page4()->TypeBox()->isEnabled());
    EXPECT_TRUE(view.Page4()->TypeBox()->currentText().isEmpty());
    CDateTimeEdits& pubDate = *view.Page2()->PubDate();
    EXPECT_FALSE(pubDate.DateEdit()->isEnabled());
    EXPECT_EQ(pubDate.DateEdit()->date(), QDate::currentDate());
    // Two seconds are allowed between filling the picker and reading the clock.
    EXPECT_LE(std::abs(pubDate.TimeEdit()->time().secsTo(QTime::currentTime())), 2);

    // Moves the picker away from the present, so that the click has something to put right.
    pubDate.TimeEdit()->setTime(QTime(1, 2, 3));
    ASSERT_TRUE(view.Page2()->NowButton()->isEnabled());
    QTest::mouseClick(view.Page2()->NowButton(), Qt::LeftButton);
    EXPECT_LE(std::abs(pubDate.TimeEdit()->time().secsTo(QTime::currentTime())), 2);
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "untouched");
    EXPECT_EQ(m_marked->count(), 0);
}

TEST_F(FromArticlesTest, HelpTipsFollowTheSettingAndLabelsNameTheirFields)
{
    AddFeedWith({"A"});
    CFormFeedArticles& view = Show();
    // Without a name findChild() gives the first label it meets; the buddy check confirms that it
    // is the title's.
    auto* title = view.Page1()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->buddy(), view.Page1()->TitleEdit());
    EXPECT_TRUE(title->toolTip().contains("Der Titel des Artikels."));
    EXPECT_EQ(title->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_TRUE(view.Page2()->PermaLinkBox()->toolTip().contains("Permanenter Link"));
    EXPECT_FALSE(view.Page2()->NowButton()->accessibleName().isEmpty());

    // One call on the form has to reach its pages, of which the first and the last are checked.
    view.ApplyHelpTips(false);
    EXPECT_TRUE(title->toolTip().isEmpty());
    EXPECT_TRUE(view.Page4()->findChild<QLabel*>()->toolTip().isEmpty());
}
