/*
 * Drives the feed form through visible widgets and checks what reaches the feed document, how
 * often the feed is marked as changed and when its change date is stamped. A test prepares a feed,
 * calls MakeView to build, show and fill the form, then types or clicks and reads the document
 * back. The fixture's view and marked are null until MakeView has run, and Type, Key and Marks
 * need them. Edits go to the feed that app.m_currentFeed selects. Its m_changed flag decides
 * whether an edit counts as the first since the last save, so tests set it to 0 to stand for a
 * save.
 */
#include "gui/support/MarkSpy.h"
#include "gui/support/PageFixture.h"

#include "core/app/LanguageTable.h"
#include "core/app/MasterConfig.h"
#include "core/feed/DateText.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/TranslateWindow.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeed1_20.h"
#include "gui/pages/FormFeed2_20.h"
#include "gui/pages/FormFeed3_20.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// At 22:14:02 an hour up or down stays within the same day, so the picker tests can predict the
// whole text: 23:14:02 or 21:14:02 with the rest unchanged.
constexpr const char* kOldDate = "Sun, 13 Dec 2026 22:14:02 +0100";

// A missing control gives null without recording a failure, so callers have to check the result
// themselves.
template <class T> T* ById(QWidget* page, int id)
{
    for (T* widget : page->findChildren<T*>()) {
        if (ControlId(widget) == id)
            return widget;
    }
    return nullptr;
}

std::string Str(const QString& text)
{
    // toStdString gives UTF-8, which matches the literals with umlauts in this file.
    return text.toStdString();
}

QString AccessibleName(QWidget* widget)
{
    // Asks the accessibility interface, as a screen reader would, and not the widget's
    // accessibleName property. A name that comes from a label's buddy link counts too.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The date a document text stands for, as the pickers are filled from it.
QDate DateOf(const std::string& text)
{
    // The text is normalised before it is parsed. A text that cannot be parsed gives an invalid
    // QDate and not a made-up day.
    const auto date = CDateText::ParseDate(CDateText::Normalise(text));
    return date ? QDate(date->year, date->month, date->day) : QDate();
}

}  // namespace

// Holds the form and the spy for one test, with helpers that act on the form as a user would. Both
// members are destroyed before those of PageFixture, so the app outlives the form built from it.
class FormFeedTest : public PageFixture {
protected:
    // A feed whose fields all differ from the new-feed defaults, unchanged.
    CFeedDocument& AddFilledFeed(const std::string& title, const std::string& tag)
    {
        // The tag goes into most texts, so two feeds filled with different tags can be told apart
        // field by field. Dates, language, TTL, skip lists and image size are the same for each
        // call, and a test that compares those sets its own. Writing straight to the channel
        // leaves m_changed at 0.
        CFeedDocument& feed = AddFeed(title);
        feed.m_channel.m_link = "http://" + tag + ".example/";
        feed.m_channel.m_description = "About " + tag + "\r\nsecond line";
        feed.m_channel.m_pubDate = "Sat, 01 Jan 2005 10:00:00 +0100";
        feed.m_channel.m_lastBuildDate = "Mon, 03 Jan 2005 07:00:00 GMT";
        feed.m_channel.m_managingEditor = tag + "@editor";
        feed.m_channel.m_webMaster = tag + "@web";
        feed.m_channel.m_copyright = "(c) " + tag;
        feed.m_channel.m_category = tag + "/cat";
        feed.m_channel.m_categoryDomain = "http://dmoz." + tag;
        feed.m_channel.m_rating = "pics " + tag;
        feed.m_channel.m_generator = "gen " + tag;
        feed.m_channel.m_language = "de-ch";
        feed.m_channel.m_docs = "http://docs." + tag;
        feed.m_channel.m_ttl = "60";
        feed.m_channel.m_skipHours = "1;2";
        feed.m_channel.m_skipDays = "Monday";
        feed.m_channel.m_imageUrl = "http://" + tag + ".example/logo.png";
        feed.m_channel.m_imageTitle = "Logo " + tag;
        feed.m_channel.m_imageLink = "http://" + tag + ".example/home";
        feed.m_channel.m_imageDescription = "Image of " + tag;
        feed.m_channel.m_imageHeight = 31;
        feed.m_channel.m_imageWidth = 88;
        return feed;
    }

    CFormFeed& MakeView()
    {
        view = std::make_unique<CFormFeed>(app);
        view->resize(800, 600);
        view->show();
        // The spy is attached before the first refresh, so a mark caused by merely filling the
        // pages would be counted and break the tests that expect none.
        marked = std::make_unique<MarkSpy>(app.History());
        view->RefreshFromFeed();
        return *view;
    }

    // Types into a control the way a user does: its page shown, the control focused.
    void Type(QWidget* control, const QString& text)
    {
        ShowPageOf(control);
        // The keys go in at the cursor. A test that has to append to existing text sends End
        // first.
        control->setFocus();
        QTest::keyClicks(control, text);
    }

    void Key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ShowPageOf(control);
        control->setFocus();
        QTest::keyClick(control, key, modifiers);
    }

    void ShowPageOf(QWidget* control)
    {
        for (int tab = 0; tab < view->Tabs()->count(); ++tab) {
            // isAncestorOf also finds controls nested deeper in a page, such as the edits inside a
            // date picker. A control outside the tabs leaves the current tab as it is.
            if (view->Tabs()->widget(tab)->isAncestorOf(control))
                view->Tabs()->setCurrentIndex(tab);
        }
    }

    int Marks() const { return static_cast<int>(marked->count()); }

    // A language file in the program's languages folder with these entries (section -> lines).
    std::string WriteLanguageFile(const std::map<int, std::vector<std::string>>& entries)
    {
        std::string text = "language=Test\nlanguagelocal=Test\ntranslatorname=T\ntranslatoremail=t@example.org\n"
                           "languageid=409\n\n; sections start on line 9\n;\n";
        // Sections 0 to 40 are written in order, with a bare heading where the caller gave no
        // entries, so each section also keeps its position in the file.
        for (int section = 0; section <= 40; ++section) {
            text += "[Tidewright::Section " + std::to_string(section) + "]\n";
            if (const auto found = entries.find(section); found != entries.end()) {
                for (const std::string& line : found->second)
                    text += line + "\n";
            }
        }
        return userData.Write("languages/test.lng", text);
    }

    std::unique_ptr<CFormFeed> view;
    std::unique_ptr<MarkSpy> marked;
};

// Ties the tab positions to the pages. Other tests switch tabs by index: 0 for the channel, 1 for
// the optional fields, 2 for the image.
TEST_F(FormFeedTest, TabsHoldTheFourPagesUnderTheirCaptions)
{
    AddFeed("Alpha");
    CFormFeed& form = MakeView();
    EXPECT_EQ(ControlId(form.Tabs()), 1019);
    ASSERT_EQ(form.Tabs()->count(), 4);
    EXPECT_EQ(form.Tabs()->widget(0), form.Page1());
    EXPECT_EQ(form.Tabs()->widget(1), form.Page2());
    EXPECT_EQ(form.Tabs()->widget(2), form.Page3());
    EXPECT_EQ(Str(form.Tabs()->tabText(0)), "Feed");
    EXPECT_EQ(Str(form.Tabs()->tabText(1)), "Feed (Optional)");
    EXPECT_EQ(Str(form.Tabs()->tabText(2)), "Bild");
    EXPECT_EQ(Str(form.Tabs()->tabText(3)), "Podcast");
    EXPECT_TRUE(form.Page1()->m_bInitialised);
    EXPECT_TRUE(form.Page2()->m_bInitialised);
    EXPECT_TRUE(form.Page3()->m_bInitialised);
}

TEST_F(FormFeedTest, ControlsStretchFillOrKeepToTheRightAsThePageGrows)
{
    AddFeed("Alpha");
    CFormFeed& form = MakeView();
    // Each page's controls by id, placed in a view of the given size.
    const auto place = [&form](QSize size) {
        form.resize(size);
        std::vector<std::map<int, QRect>> pages(3);
        for (int tab = 0; tab < 3; ++tab) {
            // A page behind another tab is not laid out for the new size, so each one is brought
            // to the front before its controls are measured.
            form.Tabs()->setCurrentIndex(tab);
            QWidget* page = form.Tabs()->widget(tab);
            // Qt normally delays a layout pass until an event is processed. Activating it here
            // makes the geometry below valid at once.
            page->layout()->activate();
            for (QWidget* widget : page->findChildren<QWidget*>()) {
                // geometry() is relative to the parent, so only direct children of the page can be
                // compared with each other. Widgets without an id have no key in the map and are
                // skipped.
                if (ControlId(widget) >= 0 && widget->parentWidget() == page)
                    pages[tab][ControlId(widget)] = widget->geometry();
            }
        }
        return pages;
    };
    const auto small = place({700, 500});
    const auto large = place({1000, 650});
    // The view grows from 700 to 1000 in width and from 500 to 650 in height. The pages are
    // expected to pass on the full difference of 300 and 150.
    const int dw = 300;
    const int dh = 150;
    struct Anchors {
        std::vector<int> stretch, fill, right;
    };
    // One entry per tab, because ids such as 1035 and 1036 occur on more than one page. A control
    // that is in none of the three lists has to keep its size and position.
    const Anchors anchors[] = {
        {{1034, 1035}, {1036}, {}},
        {{1004, 1045, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1079, 1077, 1078}, {},
            {1005, 1046, 1084, 1083, 1135, 1134}},
        {{1057, 1058, 1035, 1059, 1014}, {1036}, {}},
    };
    const auto in = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (int tab = 0; tab < 3; ++tab) {
        for (const auto& [id, before] : small[tab]) {
            const QRect after = large[tab].at(id);
            const Anchors& anchor = anchors[tab];
            const bool stretch = in(anchor.stretch, id);
            const bool fill = in(anchor.fill, id);
            const bool right = in(anchor.right, id);
            // The conditional covers the whole "or": stretching and filling controls both gain the
            // full width, the others none.
            EXPECT_EQ(after.width() - before.width(), stretch || fill ? dw : 0) << tab << ' ' << id;
            EXPECT_EQ(after.height() - before.height(), fill ? dh : 0) << tab << ' ' << id;
            EXPECT_EQ(after.x() - before.x(), right ? dw : 0) << tab << ' ' << id;
            // No control moves down. The extra height goes into the description edit, and nothing
            // with an id sits below it on these pages.
            EXPECT_EQ(after.y(), before.y()) << tab << ' ' << id;
        }
    }
}

TEST_F(FormFeedTest, SelectingAnotherFeedFillsAllPagesWithoutMarkingEither)
{
    CFeedDocument& alpha = AddFilledFeed("Alpha", "alpha");
    CFeedDocument& beta = AddFilledFeed("Beta", "beta");
    // These three fields would otherwise be equal in both feeds, and a page that was not refilled
    // would go unnoticed.
    beta.m_channel.m_language = "en-gb";
    beta.m_channel.m_imageWidth = 0;
    beta.m_channel.m_pubDate = "Wed, 02 Feb 2011 03:04:05 +0100";
    // Set before MakeView, because the form fills itself from the current feed there.
    app.m_currentFeed = 0;
    CFormFeed& form = MakeView();
    EXPECT_EQ(Str(form.Page1()->TitleEdit()->text()), "Alpha");

    app.m_currentFeed = 1;
    form.RefreshFromFeed();

    EXPECT_EQ(Str(form.Page1()->TitleEdit()->text()), "Beta");
    EXPECT_EQ(Str(form.Page1()->LinkEdit()->text()), beta.m_channel.m_link);
    EXPECT_EQ(form.Page1()->DescriptionEdit()->Text(), beta.m_channel.m_description);
    // The stored CR LF counts as one line break, so the text makes two blocks and not three.
    EXPECT_EQ(form.Page1()->DescriptionEdit()->blockCount(), 2);
    CFormFeed2_20& optional = *form.Page2();
    EXPECT_EQ(optional.PubDate()->DateEdit()->date(), QDate(2011, 2, 2));
    EXPECT_EQ(optional.PubDate()->TimeEdit()->time(), QTime(3, 4, 5));
    EXPECT_EQ(optional.ChangeDate()->DateEdit()->date(), QDate(2005, 1, 3));
    // The stored 07:00:00 GMT is shown as 7 o'clock: the pickers take the time as written and do
    // not convert the zone.
    EXPECT_EQ(optional.ChangeDate()->TimeEdit()->time(), QTime(7, 0, 0));
    // Pairs each control id with the channel member it has to show, so one loop covers the plain
    // line edits of the page.
    const std::pair<int, std::string CFeedChannel::*> edits[] = {
        {1037, &CFeedChannel::m_managingEditor},
        {1038, &CFeedChannel::m_webMaster},
        {1039, &CFeedChannel::m_copyright},
        {1040, &CFeedChannel::m_category},
        {1083, &CFeedChannel::m_categoryDomain},
        {1041, &CFeedChannel::m_rating},
        {1042, &CFeedChannel::m_generator},
        {1044, &CFeedChannel::m_docs},
        {1079, &CFeedChannel::m_ttl},
        {1077, &CFeedChannel::m_skipHours},
        {1078, &CFeedChannel::m_skipDays},
    };
    for (const auto& [id, field] : edits) {
        ASSERT_NE(optional.Edit(id), nullptr) << id;
        EXPECT_EQ(Str(optional.Edit(id)->text()), beta.m_channel.*field) << id;
    }
    EXPECT_EQ(Str(optional.LanguageList()->currentText()), "English (United Kingdom): en-gb");
    CFormFeed3_20& image = *form.Page3();
    EXPECT_EQ(Str(image.UrlEdit()->text()), beta.m_channel.m_imageUrl);
    EXPECT_EQ(Str(image.TitleEdit()->text()), beta.m_channel.m_imageTitle);
    EXPECT_EQ(Str(image.LinkEdit()->text()), beta.m_channel.m_imageLink);
    EXPECT_EQ(image.DescriptionEdit()->Text(), beta.m_channel.m_imageDescription);
    EXPECT_EQ(Str(image.HeightEdit()->text()), "31");
    // A width of 0 means that none is given and is shown as an empty edit, not as "0".
    EXPECT_EQ(Str(image.WidthEdit()->text()), "");

    EXPECT_EQ(alpha.m_changed, 0);
    EXPECT_EQ(beta.m_changed, 0);
    EXPECT_EQ(beta.m_channel.m_pubDate, "Wed, 02 Feb 2011 03:04:05 +0100");
    // Filling the pickers must not write their value back. Doing so would replace the "GMT" ending
    // with the offset the pickers compose.
    EXPECT_EQ(beta.m_channel.m_lastBuildDate, "Mon, 03 Jan 2005 07:00:00 GMT");
    EXPECT_EQ(Marks(), 0);
}

TEST_F(FormFeedTest, EveryEditWritesItsOwnField)
{
    CFeedDocument& feed = AddFilledFeed("Alpha", "alpha");
    CFormFeed& form = MakeView();
    struct Case {
        QWidget* edit;
        // A function rather than a copied string, so the field is read from the document again
        // after typing.
        std::function<std::string()> field;
    };
    CFormFeed2_20& optional = *form.Page2();
    CFormFeed3_20& image = *form.Page3();
    const Case cases[] = {
        {form.Page1()->LinkEdit(), [&] { return feed.m_channel.m_link; }},
        {optional.Edit(1037), [&] { return feed.m_channel.m_managingEditor; }},
        {optional.Edit(1038), [&] { return feed.m_channel.m_webMaster; }},
        {optional.Edit(1039), [&] { return feed.m_channel.m_copyright; }},
        {optional.Edit(1040), [&] { return feed.m_channel.m_category; }},
        {optional.Edit(1083), [&] { return feed.m_channel.m_categoryDomain; }},
        {optional.Edit(1041), [&] { return feed.m_channel.m_rating; }},
        {optional.Edit(1042), [&] { return feed.m_channel.m_generator; }},
        {optional.Edit(1044), [&] { return feed.m_channel.m_docs; }},
        {image.UrlEdit(), [&] { return feed.m_channel.m_imageUrl; }},
        {image.TitleEdit(), [&] { return feed.m_channel.m_imageTitle; }},
        {image.LinkEdit(), [&] { return feed.m_channel.m_imageLink; }},
    };
    for (const Case& one : cases) {
        const std::string before = one.field();
        // End puts the cursor behind the existing text, which makes the expected value simply the
        // old text plus " x".
        Key(one.edit, Qt::Key_End);
        Type(one.edit, QStringLiteral(" x"));
        EXPECT_EQ(one.field(), before + " x") << ControlId(one.edit);
    }
    // The lists of hours and days are written once whole.
    Key(optional.Edit(1077), Qt::Key_End);
    // "1;2;" has an empty last item, so the document keeps the last complete list until "23" is
    // finished.
    Type(optional.Edit(1077), QStringLiteral(";"));
    EXPECT_EQ(feed.m_channel.m_skipHours, "1;2") << "a list still being typed";
    Type(optional.Edit(1077), QStringLiteral("23"));
    EXPECT_EQ(feed.m_channel.m_skipHours, "1;2;23");
    // What is no hour is refused as it is typed.
    Type(optional.Edit(1077), QStringLiteral("5x,"));
    EXPECT_EQ(optional.Edit(1077)->text(), QStringLiteral("1;2;23"));
    Key(optional.Edit(1078), Qt::Key_End);
    Type(optional.Edit(1078), QStringLiteral(";Sun"));
    // "Sun" is the start of a day name but not a whole one, so the edit takes it while the
    // document still holds the old list.
    EXPECT_EQ(feed.m_channel.m_skipDays, "Monday");
    Type(optional.Edit(1078), QStringLiteral("day"));
    EXPECT_EQ(feed.m_channel.m_skipDays, "Monday;Sunday");
    // The ";" and the "F" are taken, since "Friday" starts that way. Each letter after it would
    // give a text no day begins with and is refused, so the edit stops at "F".
    Type(optional.Edit(1078), QStringLiteral(";Funday"));
    EXPECT_EQ(optional.Edit(1078)->text(), QStringLiteral("Monday;Sunday;F")) << "Friday, maybe";
    // Stored exactly as typed, not checked.
    Key(optional.TtlEdit(), Qt::Key_End);
    Type(optional.TtlEdit(), QStringLiteral("5"));
    EXPECT_EQ(feed.m_channel.m_ttl, "605");
    // None of the edits above may reach the title, which has an edit of its own.
    EXPECT_EQ(feed.m_channel.m_title, "Alpha");
}

TEST_F(FormFeedTest, TitleRelabelsOnEveryKeystrokeOtherFieldsOnlyOnTheFirstChange)
{
    CFeedDocument& feed = AddFeed("Alpha");
    CFormFeed& form = MakeView();

    Type(form.Page1()->TitleEdit(), QStringLiteral("xyz"));
    EXPECT_EQ(feed.m_channel.m_title, "Alphaxyz");
    EXPECT_EQ(feed.m_changed, 1);
    // Three keystrokes give three marks although m_changed stays 1: the title is part of what
    // names the feed elsewhere, so each change to it is reported.
    ASSERT_EQ(Marks(), 3);
    for (const QList<QVariant>& signal : *marked)
        EXPECT_EQ(signal.at(0).toInt(), 0);

    // After a save the first change elsewhere marks once, whichever page it is on.
    for (QWidget* edit :
        std::initializer_list<QWidget*> {form.Page1()->LinkEdit(), form.Page2()->Edit(1037), form.Page3()->UrlEdit()}) {
        feed.m_changed = 0;
        marked->clear();
        // The "a" finds m_changed at 0, sets it and marks the feed. The "b" finds it at 1 and does
        // not mark again.
        Type(edit, QStringLiteral("ab"));
        EXPECT_EQ(feed.m_changed, 1) << ControlId(edit);
        EXPECT_EQ(Marks(), 1) << ControlId(edit);
    }
    // While marked, only the title marks again.
    marked->clear();
    // The "d" in the description adds no mark because the feed is already changed, so the one
    // counted comes from the "!" in the title.
    Type(form.Page1()->DescriptionEdit(), QStringLiteral("d"));
    Type(form.Page1()->TitleEdit(), QStringLiteral("!"));
    EXPECT_EQ(Marks(), 1);
}

TEST_F(FormFeedTest, WithoutCurrentFeedNothingIsWrittenOrMarked)
{
    CFeedDocument& feed = AddFeed("Alpha");
    CFormFeed& form = MakeView();
    // Set after the form was filled, so the controls still show the feed's values and accept keys
    // while there is no feed to write to.
    app.m_currentFeed = -1;
    // An answer is waiting, so an HTML editor opened by mistake would return text as if confirmed.
    // The empty m_htmlAsked below shows that it was not opened.
    m_htmlAnswers = {"<p>html</p>"};

    Type(form.Page1()->TitleEdit(), QStringLiteral("x"));
    Type(form.Page3()->HeightEdit(), QStringLiteral("7"));
    QTest::mouseClick(form.Page2()->PubNowButton(), Qt::LeftButton);
    form.Tabs()->setCurrentIndex(0);
    form.EditHtml();
    form.RefreshFromFeed();

    EXPECT_EQ(feed.m_channel.m_title, "Alpha");
    EXPECT_EQ(feed.m_channel.m_imageHeight, 0);
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_TRUE(m_htmlAsked.empty());
    EXPECT_EQ(Marks(), 0);
}

TEST_F(FormFeedTest, FirstChangeStampsTheChangeDateAndThePickersShowIt)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_lastBuildDate = kOldDate;
    CFormFeed& form = MakeView();
    CDateTimeEdits& change = *form.Page2()->ChangeDate();
    ASSERT_EQ(change.DateEdit()->date(), QDate(2026, 12, 13));

    // From each page: the link, an edit of the same page as the pickers, the image size.
    for (QWidget* edit : std::initializer_list<QWidget*> {
             form.Page1()->LinkEdit(), form.Page2()->Edit(1039), form.Page3()->WidthEdit()}) {
        // Each round starts as if the feed had just been saved with the old date. Refreshing the
        // second page puts that date back into the pickers, so the check below cannot succeed on
        // what the round before left there.
        feed.m_changed = 0;
        feed.m_channel.m_lastBuildDate = kOldDate;
        form.Page2()->RefreshFromFeed();
        Type(edit, QStringLiteral("1"));
        EXPECT_NE(feed.m_channel.m_lastBuildDate, kOldDate) << ControlId(edit);
        // The first 16 characters hold the weekday and the date, as in "Sun, 13 Dec 2026". The
        // rest is taken from the field itself, so a second that passes between the stamp and this
        // check makes no difference.
        EXPECT_EQ(feed.m_channel.m_lastBuildDate,
            CDateText::NowText(" +0100").substr(0, 16) + feed.m_channel.m_lastBuildDate.substr(16));
        EXPECT_EQ(change.DateEdit()->date(), DateOf(feed.m_channel.m_lastBuildDate)) << ControlId(edit);

        // Later changes leave the date alone until the next save.
        feed.m_channel.m_lastBuildDate = kOldDate;
        // m_changed is still 1 from the first keystroke, so this one writes its field but does not
        // stamp.
        Type(edit, QStringLiteral("2"));
        EXPECT_EQ(feed.m_channel.m_lastBuildDate, kOldDate) << ControlId(edit);
    }
    // Every keystroke in the title stamps again.
    Type(form.Page1()->TitleEdit(), QStringLiteral("a"));
    EXPECT_NE(feed.m_channel.m_lastBuildDate, kOldDate);
    feed.m_channel.m_lastBuildDate = kOldDate;
    Type(form.Page1()->TitleEdit(), QStringLiteral("b"));
    EXPECT_NE(feed.m_channel.m_lastBuildDate, kOldDate);
    EXPECT_EQ(change.DateEdit()->date(), DateOf(feed.m_channel.m_lastBuildDate));
}

// Without stamping, marks work as before: two keystrokes in the title give two, and the edit on
// the second page adds none because the feed is already changed.
TEST_F(FormFeedTest, WithAutoLastModifiedOffNothingStamps)
{
    app.m_config.m_autoLastModified = 0;
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_lastBuildDate = kOldDate;
    CFormFeed& form = MakeView();
    Type(form.Page1()->TitleEdit(), QStringLiteral("ab"));
    Type(form.Page2()->Edit(1037), QStringLiteral("c"));
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, kOldDate);
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(Marks(), 2);
}

TEST_F(FormFeedTest, DatePickersComposeTheirFieldAndTheChangeDateNeverStamps)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_pubDate = kOldDate;
    feed.m_channel.m_lastBuildDate = kOldDate;
    CFormFeed& form = MakeView();
    CDateTimeEdits& pub = *form.Page2()->PubDate();
    CDateTimeEdits& change = *form.Page2()->ChangeDate();

    // The change date's own pickers mark the feed on every change, but stamp nothing.
    Key(change.TimeEdit(), Qt::Key_Up);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "Sun, 13 Dec 2026 23:14:02 +0100");
    EXPECT_EQ(feed.m_changed, 1);
    Key(change.DateEdit(), Qt::Key_Down);
    // One day down from Sunday the 13th is Saturday the 12th, so the weekday has to be worked out
    // again along with the day.
    EXPECT_EQ(feed.m_channel.m_lastBuildDate.substr(0, 5), "Sat, ");
    // Both changes mark the feed although the first had already set m_changed. These pickers do
    // not wait for a first change as most edits do.
    EXPECT_EQ(Marks(), 2);

    // The publication date: the first change after a save stamps the change date.
    feed.m_changed = 0;
    // Down takes the publication hour from 22 to 21. As the first change since the reset of
    // m_changed it also replaces the change date with today's, and the other pickers have to
    // follow. The count of three includes the two marks from above.
    Key(pub.TimeEdit(), Qt::Key_Down);
    EXPECT_EQ(feed.m_channel.m_pubDate, "Sun, 13 Dec 2026 21:14:02 +0100");
    EXPECT_EQ(DateOf(feed.m_channel.m_lastBuildDate), QDate::currentDate());
    EXPECT_EQ(change.DateEdit()->date(), DateOf(feed.m_channel.m_lastBuildDate));
    EXPECT_EQ(Marks(), 3);
}

TEST_F(FormFeedTest, NowButtonsSetTheirPickersAndFieldToTheCurrentTime)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_pubDate = kOldDate;
    feed.m_channel.m_lastBuildDate = kOldDate;
    CFormFeed& form = MakeView();
    // The buttons are on the second tab, which has to be in front for a mouse click to reach them.
    form.Tabs()->setCurrentIndex(1);
    CDateTimeEdits& pub = *form.Page2()->PubDate();

    // The pickers hold whole seconds. A click at 10:00:00.7 shows 10:00:00, which would seem
    // earlier than the moment taken before it, so one second is allowed for.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(form.Page2()->PubNowButton(), Qt::LeftButton);
    const QDateTime shown(pub.DateEdit()->date(), pub.TimeEdit()->time());
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, QDateTime::currentDateTime());
    // The field has to hold exactly what the pickers compose, with the fixed offset of six
    // characters at its end.
    EXPECT_EQ(feed.m_channel.m_pubDate, pub.Compose(" +0100"));
    EXPECT_EQ(feed.m_channel.m_pubDate.substr(feed.m_channel.m_pubDate.size() - 6), " +0100");
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(Marks(), 1);

    // The click on the other button was the first change and stamped this date, so it is set back
    // before the second button is tried.
    feed.m_channel.m_lastBuildDate = kOldDate;
    QTest::mouseClick(form.Page2()->ChangeNowButton(), Qt::LeftButton);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, form.Page2()->ChangeDate()->Compose(" +0100"));
    EXPECT_EQ(DateOf(feed.m_channel.m_lastBuildDate), QDate::currentDate());
    // The feed was already changed, yet the second button marks it again, just like the change
    // date's own pickers.
    EXPECT_EQ(Marks(), 2);
}

TEST_F(FormFeedTest, LanguageListShowsOnlyAnExactCodeAndChoosingWritesTheCode)
{
    CFeedDocument& feed = AddFeed("Alpha");
    CFormFeed& form = MakeView();
    QComboBox& list = *form.Page2()->LanguageList();
    // Row 0 for "nothing given" and 96 languages after it.
    ASSERT_EQ(list.count(), 97);
    EXPECT_EQ(Str(list.itemText(0)), "Nichts angeben");
    EXPECT_EQ(Str(list.itemText(1)), "Afrikaans: af");
    EXPECT_EQ(Str(list.itemText(96)), "Ukranian: uk");
    EXPECT_FALSE(list.isEditable());

    // The code has to match exactly: "DE-CH" falls back to row 0 although "de-ch" is in the list.
    // The encoding list of the feed info view differs here, as it ignores letter case.
    const std::pair<std::string, std::string> cases[] = {
        {"de-ch", "German (Switzerland): de-ch"},
        {"DE-CH", "Nichts angeben"},
        {"xx-yy", "Nichts angeben"},
        {"", "Nichts angeben"},
    };
    for (const auto& [language, shown] : cases) {
        feed.m_channel.m_language = language;
        form.RefreshFromFeed();
        EXPECT_EQ(Str(list.currentText()), shown) << language;
        // The fallback row is display only. The document keeps a code the list cannot show.
        EXPECT_EQ(feed.m_channel.m_language, language);
    }
    EXPECT_EQ(feed.m_changed, 0);

    // With DE-CH kept behind "Nichts angeben", choosing rows by keyboard writes their codes.
    feed.m_channel.m_language = "DE-CH";
    form.RefreshFromFeed();
    // The list stands on row 0, so Down chooses row 1, "Afrikaans: af", and the code after the
    // colon is what gets stored.
    Key(&list, Qt::Key_Down);
    EXPECT_EQ(feed.m_channel.m_language, "af");
    // Choosing row 0 by hand does write: it empties the language, whereas merely showing that row
    // left "DE-CH" in place.
    Key(&list, Qt::Key_Home);
    EXPECT_EQ(feed.m_channel.m_language, "");
    EXPECT_EQ(feed.m_changed, 1);
    Key(&list, Qt::Key_End);
    EXPECT_EQ(feed.m_channel.m_language, "uk");
}

TEST_F(FormFeedTest, ImageSizesShowZeroEmptyAndStoreWhatAtoiReads)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_imageWidth = 0;
    feed.m_channel.m_imageHeight = 31;
    CFormFeed& form = MakeView();
    CFormFeed3_20& image = *form.Page3();
    EXPECT_EQ(Str(image.WidthEdit()->text()), "");
    EXPECT_EQ(Str(image.HeightEdit()->text()), "31");

    // Typing keeps the digits only; pasting takes anything, read as atoi reads it.
    Type(image.WidthEdit(), QStringLiteral("-8x8"));
    EXPECT_EQ(Str(image.WidthEdit()->text()), "88");
    EXPECT_EQ(feed.m_channel.m_imageWidth, 88);
    // The edit keeps the pasted text while the document gets a number. "12px" is read up to the
    // first letter, "px" has no digits and gives 0, and the blanks before the 7 are skipped. "-5"
    // is stored as 0, so a negative size does not reach the feed.
    const struct {
        const char* pasted;
        int stored;
    } pastes[] = {{"-5", 0}, {"12px", 12}, {"px", 0}, {"  7", 7}};
    for (const auto& paste : pastes) {
        QApplication::clipboard()->setText(QString::fromLatin1(paste.pasted));
        // The paste replaces the selection, so each case starts without the text of the one
        // before.
        image.HeightEdit()->selectAll();
        Key(image.HeightEdit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Str(image.HeightEdit()->text()), paste.pasted);
        EXPECT_EQ(feed.m_channel.m_imageHeight, paste.stored) << paste.pasted;
    }
    Key(image.HeightEdit(), Qt::Key_A, Qt::ControlModifier);
    Key(image.HeightEdit(), Qt::Key_Backspace);
    // An emptied edit stores 0, the counterpart to showing a stored 0 as empty.
    EXPECT_EQ(feed.m_channel.m_imageHeight, 0);
}

TEST_F(FormFeedTest, DescriptionKeepsItsLineBreaksAsCrLf)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_description = "one\r\ntwo";
    CFormFeed& form = MakeView();
    CDescriptionEdit& edit = *form.Page1()->DescriptionEdit();
    EXPECT_EQ(edit.blockCount(), 2);

    // Ctrl+End goes to the end of the whole text. End alone would stop at the end of the current
    // line.
    Key(&edit, Qt::Key_End, Qt::ControlModifier);
    Key(&edit, Qt::Key_Return);
    Type(&edit, QStringLiteral("three"));
    // Qt's text edit separates lines with a bare line feed, so the stored text shows that breaks
    // are turned into CR LF, both the loaded one and the one typed with Return.
    EXPECT_EQ(feed.m_channel.m_description, "one\r\ntwo\r\nthree");
    EXPECT_EQ(feed.m_changed, 1);
}

TEST_F(FormFeedTest, HtmlEditorReplacesTheDescriptionOnOkOnly)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_description = "old\r\ntext";
    feed.m_channel.m_imageDescription = "old image";
    CFormFeed& form = MakeView();

    // Cancel: nothing changes.
    QTest::mouseClick(form.Page1()->HtmlEditorButton(), Qt::LeftButton);
    ASSERT_EQ(m_htmlAsked, std::vector<std::string> {"old\r\ntext"});
    EXPECT_EQ(feed.m_channel.m_description, "old\r\ntext");
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(Marks(), 0);

    // OK: the edit shows the result and the feed holds it, line breaks as CR LF.
    m_htmlAnswers = {"<p>new</p>\n<p>html</p>"};
    QTest::mouseClick(form.Page1()->HtmlEditorButton(), Qt::LeftButton);
    EXPECT_EQ(feed.m_channel.m_description, "<p>new</p>\r\n<p>html</p>");
    EXPECT_EQ(form.Page1()->DescriptionEdit()->Text(), feed.m_channel.m_description);
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(Marks(), 1);

    m_htmlAnswers = {"<i>image</i>"};
    // The image page has a button of its own, which has to hand over the image description and not
    // the channel's.
    form.Tabs()->setCurrentIndex(2);
    QTest::mouseClick(form.Page3()->HtmlEditorButton(), Qt::LeftButton);
    EXPECT_EQ(m_htmlAsked.back(), "old image");
    EXPECT_EQ(feed.m_channel.m_imageDescription, "<i>image</i>");
    EXPECT_EQ(Str(form.Page3()->DescriptionEdit()->toPlainText()), "<i>image</i>");
}

TEST_F(FormFeedTest, HtmlEditorCommandFollowsTheTabShown)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_description = "channel";
    feed.m_channel.m_imageDescription = "image";
    CFormFeed& form = MakeView();
    // The second tab has no description to edit, so the command is unavailable there and asks for
    // nothing. With no answers queued the editor counts as cancelled, and the texts stay the same
    // from case to case.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"channel"}},
        {1, {}},
        {2, {"image"}},
    };
    for (const auto& [tab, asked] : cases) {
        m_htmlAsked.clear();
        form.Tabs()->setCurrentIndex(tab);
        EXPECT_EQ(form.CanEditHtml(), tab != 1);
        form.EditHtml();
        EXPECT_EQ(m_htmlAsked, asked) << tab;
    }
}

TEST_F(FormFeedTest, HelpTipsShowHelpCursorAndTitledTextOnlyWhileOn)
{
    AddFeed("Alpha");
    CFormFeed& form = MakeView();
    QLabel* title = ById<QLabel>(form.Page1(), 1027);
    QLabel* ttl = ById<QLabel>(form.Page2(), 1080);
    QLabel* width = ById<QLabel>(form.Page3(), 1032);
    QPushButton* html = form.Page1()->HtmlEditorButton();
    QPushButton* now = form.Page2()->ChangeNowButton();
    ASSERT_TRUE(title && ttl && width);

    EXPECT_EQ(title->cursor().shape(), Qt::WhatsThisCursor);
    // The tip is made of the label's caption in bold, a line break and the help text. The language
    // test relies on the same form.
    EXPECT_TRUE(title->toolTip().startsWith(QStringLiteral("<b>Titel :</b><br>Der Name des Feeds.")));
    EXPECT_TRUE(ttl->toolTip().contains(QStringLiteral("TTL ( Time to live )")));
    EXPECT_TRUE(width->toolTip().contains(QStringLiteral("Maximum sind 144 Pixel")));
    EXPECT_TRUE(html->toolTip().contains(QStringLiteral("HTML Editor zum einfachen")));
    EXPECT_TRUE(now->toolTip().contains(QStringLiteral("Setzt das Änderungsdatum")));

    form.ApplyHelpTips(false);
    // The HTML button is left out here because its cursor does not return to the arrow.
    for (QWidget* widget : std::initializer_list<QWidget*> {title, ttl, width, now}) {
        EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(widget->toolTip().isEmpty());
    }
    // The button keeps its own hand cursor.
    EXPECT_EQ(html->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(html->toolTip().isEmpty());

    form.ApplyHelpTips(true);
    EXPECT_EQ(width->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(FormFeedTest, HelpTipsStartAsTheSettingSays)
{
    // Set before MakeView, and no ApplyHelpTips call follows, so the form has to take up the
    // setting by itself.
    app.m_config.m_showToolTips = 0;
    AddFeed("Alpha");
    CFormFeed& form = MakeView();
    QLabel* title = ById<QLabel>(form.Page1(), 1027);
    EXPECT_EQ(title->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(title->toolTip().isEmpty());
}

TEST_F(FormFeedTest, EveryControlHasAnAccessibleNameAndTheTabOrderFollowsTheScreen)
{
    AddFeed("Alpha");
    CFormFeed& form = MakeView();
    EXPECT_EQ(Str(AccessibleName(form.Page1()->TitleEdit())), "Titel :");
    EXPECT_EQ(Str(AccessibleName(form.Page2()->PubDate()->TimeEdit())), "Veröffentlichungsdatum :");
    // The button takes its accessible name from its help text, so a screen reader announces what
    // it sets.
    EXPECT_EQ(Str(AccessibleName(form.Page2()->PubNowButton())), "Setzt das Publikationsdatum auf die aktuelle Zeit.");

    const std::vector<int> orders[] = {
        {1034, 1035, 1036, 1109},
        {1004, 1005, 1135, 1045, 1046, 1134, 1037, 1038, 1039, 1040, 1083, 1041, 1042, 1043, 1044, 1079, 1077, 1078},
        {1057, 1058, 1035, 1059, 1014, 1036, 1109},
    };
    for (int tab = 0; tab < 3; ++tab) {
        QWidget* page = form.Tabs()->widget(tab);
        std::vector<int> order;
        // Walks Qt's focus chain from the page until it leaves the page. The chain does not depend
        // on visibility, so no tab has to be brought to the front.
        for (QWidget* widget = page->nextInFocusChain(); page->isAncestorOf(widget);
             widget = widget->nextInFocusChain()) {
            const int id = ControlId(widget);
            // Inner widgets without an id and controls that Tab does not stop at, such as labels,
            // are part of the chain but not of the order a user sees.
            if (id < 0 || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            order.push_back(id);
            EXPECT_FALSE(AccessibleName(widget).isEmpty()) << id;
        }
        EXPECT_EQ(order, orders[tab]) << tab;
    }
}

TEST_F(FormFeedTest, LanguageSwitchTranslatesEverythingWithoutWritingBack)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_description = "kept";
    feed.m_channel.m_imageDescription = "kept too";
    CFormFeed& form = MakeView();
    // A file that even names the description edits (the view's section reaches both): their
    // texts must neither reach the feed nor stay in the edits for the next keystroke to write.
    const std::string file = WriteLanguageFile({
        {5, {"1036=From the view"}},
        {6, {"1027=Title:", "1036=Not a description"}},
        {7, {"1047=Published:"}},
        {8, {"1032=Width:"}},
        {40, {"13001=Channel", "13003=Image", "37001=None", "25001=The feed's name.", "26015=Publish now"}},
    });
    app.m_pLanguageTable = CLanguageTable::Load(file);
    ASSERT_NE(app.m_pLanguageTable, nullptr);
    // The context keeps a plain pointer to a table the app owns, so it is set once loading has
    // succeeded.
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();

    form.ApplyLanguage();

    EXPECT_EQ(Str(form.Tabs()->tabText(0)), "Channel");
    // The file has no entry for this caption, so the built-in text stays.
    EXPECT_EQ(Str(form.Tabs()->tabText(1)), "Feed (Optional)");
    EXPECT_EQ(Str(form.Tabs()->tabText(2)), "Image");
    EXPECT_EQ(Str(AccessibleName(form.Page1()->TitleEdit())), "Title:");
    EXPECT_EQ(Str(ById<QLabel>(form.Page3(), 1032)->text()), "Width:");
    EXPECT_EQ(Str(form.Page2()->LanguageList()->itemText(0)), "None");
    EXPECT_EQ(Str(AccessibleName(form.Page2()->PubDate()->TimeEdit())), "Published:");
    EXPECT_EQ(Str(AccessibleName(form.Page2()->PubNowButton())), "Publish now");
    // The tip has to be put together anew from the translated caption and the translated help
    // text, both of which come from the file.
    EXPECT_EQ(Str(ById<QLabel>(form.Page1(), 1027)->toolTip()), "<b>Title:</b><br>The feed's name.");
    EXPECT_EQ(feed.m_channel.m_description, "kept");
    EXPECT_EQ(feed.m_channel.m_imageDescription, "kept too");
    // The edits have to show the feed's texts again after the switch, not the strings that the
    // file gave for their ids.
    EXPECT_EQ(form.Page1()->DescriptionEdit()->Text(), "kept");
    EXPECT_EQ(form.Page3()->DescriptionEdit()->Text(), "kept too");
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(Marks(), 0);
    // The pages must be left taking edits again, or whatever is typed after a language switch
    // would be lost.
    EXPECT_TRUE(form.Page1()->m_bAcceptEdits);
    EXPECT_TRUE(form.Page2()->m_bAcceptEdits);
    EXPECT_TRUE(form.Page3()->m_bAcceptEdits);

    // The pages take edits again.
    Type(form.Page1()->LinkEdit(), QStringLiteral("x"));
    EXPECT_EQ(feed.m_changed, 1);
}
