/*
 * Drives the two-page feed info view through its real widgets and compares them with the feed
 * document behind it. A test puts values into the document and calls RefreshFromFeed to see what
 * the controls show, or sends keys and clicks to the controls and reads the document back.
 * Controls are looked up by numeric id on the page that holds them. The view and its MarkSpy are
 * built together on first use, so marks are counted from then on. Two counters recur: the
 * document's m_changed flag, and Marks(), which counts how often the history reported the feed as
 * changed.
 */
#include "gui/support/MarkSpy.h"
#include "gui/support/PageFixture.h"

#include "core/app/LanguageTable.h"
#include "gui/common/TranslateWindow.h"
#include "gui/pages/FormFeedInfo.h"
#include "gui/pages/FormFeedInfo1.h"
#include "gui/pages/FormFeedInfo2.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fixed date text. The tests put it into the last build date and expect it back unchanged, so a
// stamp with the current time would show up as a difference.
constexpr const char* kOldDate = "Mon, 01 Jan 2024 00:00:00 +0000";

// The widget below parent that carries this control id.
template <class T> T* Control(const QWidget* parent, int id)
{
    // findChildren searches the whole subtree, so a control nested in a group or layout container
    // is found as well. The first match wins.
    for (T* widget : parent->findChildren<T*>()) {
        if (ControlId(widget) == id)
            return widget;
    }
    // ADD_FAILURE records the missing id but does not end the test, so the caller still receives
    // the null pointer.
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

// The control id of the focused widget; the line edit of an editable list counts as the list.
int FocusedId()
{
    const QWidget* focused = QApplication::focusWidget();
    // A negative id counts as "no id". One step up to the parent is taken, which is enough for the
    // line edit inside a list.
    if (focused && ControlId(focused) < 0 && focused->parentWidget())
        focused = focused->parentWidget();
    return focused ? ControlId(focused) : -1;
}

// The fixture's own members go before those of PageFixture, so the view is destroyed while the app
// it was built from still exists. Within the fixture the spy goes first, being declared last.
class FormFeedInfoTest : public PageFixture {
protected:
    CFormFeedInfo& View()
    {
        // Built lazily so that a test can add feeds and change settings before the view exists.
        // The accessors below go through View() too, so the first of them to be called also builds
        // it.
        if (!m_view) {
            m_view = std::make_unique<CFormFeedInfo>(app);
            m_marked = std::make_unique<MarkSpy>(app.History());
        }
        return *m_view;
    }
    CFormFeedInfo& Shown()
    {
        // Fills the controls from the current feed but opens no window. Tests that depend on focus
        // call show() on the result.
        View().RefreshFromFeed();
        return View();
    }

    QLineEdit* Fact(int id) { return Control<QLineEdit>(View().Page1(), id); }
    QRadioButton* Format() { return Control<QRadioButton>(View().Page1(), CFormFeedInfo1::kFormatId); }
    QComboBox* Box(int id) { return Control<QComboBox>(View().Page2(), id); }
    QLineEdit* Edit(int id) { return Control<QLineEdit>(View().Page2(), id); }
    QPushButton* Browse() { return Control<QPushButton>(View().Page2(), CFormFeedInfo2::kBrowseId); }

    // The row of the encoding list whose identifier is id.
    int EncodingRow(const std::string& id) const
    {
        const auto& ids = app.m_config.m_charsetIds;
        // Row 0 is the "Keine" entry, so the identifier at index 4 sits in row 5. An identifier
        // that is not in the list gives size + 1, not row 0.
        return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()) + 1;
    }

    int Marks() const { return m_marked ? static_cast<int>(m_marked->count()) : 0; }

    std::unique_ptr<CFormFeedInfo> m_view;
    std::unique_ptr<MarkSpy> m_marked;
};

}  // namespace

TEST_F(FormFeedInfoTest, FeedInfoShowsTheFileFacts)
{
    CFeedDocument& feed = AddFeed("Alpha");
    // Three articles and twelve archived ones: with different counts, two swapped fields would be
    // noticed.
    for (int i = 0; i < 3; ++i)
        feed.NewArticle(CFeedDocument::kArticles);
    for (int i = 0; i < 12; ++i)
        feed.NewArticle(CFeedDocument::kArchive);
    Shown();

    EXPECT_EQ(View().Tabs()->count(), 2);
    EXPECT_EQ(View().Tabs()->tabText(0), QStringLiteral("Feed Info"));
    EXPECT_EQ(View().Tabs()->tabText(1), QStringLiteral("XML Style Sheet"));
    EXPECT_EQ(ControlId(View().Tabs()), CFormFeedInfo::kTabsId);
    EXPECT_EQ(Fact(CFormFeedInfo1::kFileNameId)->text(), QStringLiteral("Alpha.xml"));
    EXPECT_EQ(Fact(CFormFeedInfo1::kFolderId)->text().toStdString(), feeds.Path());
    EXPECT_EQ(Fact(CFormFeedInfo1::kArticlesId)->text(), QStringLiteral("3"));
    EXPECT_EQ(Fact(CFormFeedInfo1::kArchivedId)->text(), QStringLiteral("12"));
    // Read-only rather than disabled, so the facts can still take focus and be selected for
    // copying. The tab order test relies on this.
    for (int id : {CFormFeedInfo1::kFileNameId, CFormFeedInfo1::kFolderId, CFormFeedInfo1::kArticlesId,
             CFormFeedInfo1::kArchivedId})
        EXPECT_TRUE(Fact(id)->isReadOnly()) << id;
    EXPECT_FALSE(Format()->isEnabled());
    EXPECT_EQ(Format()->text(), QStringLiteral("RSS 2.0"));
}

TEST_F(FormFeedInfoTest, FormatBoxFollowsTheVersionCode)
{
    CFeedDocument& feed = AddFeed("Alpha");
    struct Step {
        int version;
        bool checked;
    };
    // Read feeds are 2.0; a code that names no format read leaves the box as it was.
    const Step steps[] = {{CFeedDocument::kVersion20, true}, {CFeedDocument::kVersion091, false},
        {CFeedDocument::kVersionUnknown, false}, {CFeedDocument::kVersion20, true},
        {CFeedDocument::kVersionUnknown, true}, {CFeedDocument::kVersion092, false}};
    // One view serves the whole table, so each step starts from the box state the step before
    // left. The unknown version comes twice for that reason: after 0.91 the box stays unchecked,
    // after 2.0 it stays checked.
    for (const Step& step : steps) {
        feed.m_channel.m_version = step.version;
        View().RefreshFromFeed();
        EXPECT_EQ(Format()->isChecked(), step.checked) << "version " << step.version;
    }
}

TEST_F(FormFeedInfoTest, EncodingSelectsItsRowInAnyLetterCase)
{
    CFeedDocument& feed = AddFeed("Alpha");
    QComboBox* encoding = Box(CFormFeedInfo2::kEncodingId);
    // One row more than there are keys, because of the "Keine" row. The row numbers in the table
    // below depend on that offset, hence ASSERT.
    ASSERT_EQ(encoding->count(), static_cast<int>(app.m_config.m_charsetKeys.size()) + 1);
    EXPECT_EQ(encoding->itemText(0), QStringLiteral("Keine"));
    EXPECT_EQ(encoding->itemText(1), QStringLiteral("Arabisch (ASMO 708)"));
    EXPECT_FALSE(encoding->isEditable());

    struct Case {
        const char* stored;
        int row;
    };
    // Three spellings of one identifier lead to the same row. A name that is not in the list, like
    // an empty one, falls back to row 0.
    const Case cases[] = {
        {"UTF-8", EncodingRow("utf-8")},
        {"utf-8", EncodingRow("utf-8")},
        {"Utf-8", EncodingRow("utf-8")},
        {"x-unknown-8", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        feed.m_channel.m_encoding = c.stored;
        View().RefreshFromFeed();
        EXPECT_EQ(encoding->currentIndex(), c.row) << c.stored;
        // Showing a row must not rewrite the document: "UTF-8" keeps its capitals although the
        // row's identifier is lower case, and "x-unknown-8" survives behind "Keine".
        EXPECT_EQ(feed.m_channel.m_encoding, c.stored);
    }
    // Filling the list changes its current row in code. That must not be taken for a choice by the
    // user, so the feed stays unchanged and unmarked.
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(FormFeedInfoTest, ChoosingARowWritesItsIdentifierAndNoneEmptiesTheEncoding)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_encoding = "UTF-8";
    feed.m_channel.m_lastBuildDate = kOldDate;
    QComboBox* encoding = Box(CFormFeedInfo2::kEncodingId);
    Shown();

    // Home picks the first row of a list that is not editable, here "Keine", which stands for an
    // empty encoding.
    QTest::keyClick(encoding, Qt::Key_Home);
    EXPECT_EQ(encoding->currentIndex(), 0);
    EXPECT_EQ(feed.m_channel.m_encoding, "");
    EXPECT_EQ(feed.m_changed, 1);

    QTest::keyClick(encoding, Qt::Key_End);
    EXPECT_EQ(feed.m_channel.m_encoding, app.m_config.m_charsetIds.back());
    // Two choices but one mark: the first set m_changed to 1, and a feed that is already changed
    // is not marked again.
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, kOldDate);
}

TEST_F(FormFeedInfoTest, ListsSelectTheLowerCaseEntryOrShowTheStoredText)
{
    CFeedDocument& feed = AddFeed("Alpha");
    QComboBox* type = Box(CFormFeedInfo2::kTypeId);
    QComboBox* media = Box(CFormFeedInfo2::kMediaId);
    EXPECT_EQ(type->count(), 4);
    EXPECT_EQ(media->count(), 8);

    struct Case {
        const char* stored;
        int index;
        const char* shown;
    };
    // The order matters. The row has to come back after "text/plain" left the list without one,
    // and the empty value at the end has to clear the text that "text/dsssl" put there.
    const Case types[] = {{"Text/XSL", 0, "text/xsl"}, {"TEXT/CSS", 1, "text/css"}, {"text/plain", -1, "text/plain"},
        {"text/dsssl", 3, "text/dsssl"}, {"", -1, ""}};
    for (const Case& c : types) {
        feed.m_channel.m_styleType = c.stored;
        View().RefreshFromFeed();
        EXPECT_EQ(type->currentIndex(), c.index) << c.stored;
        EXPECT_EQ(type->currentText().toStdString(), c.shown);
        // The list shows its own lower-case entry while the document keeps the spelling it was
        // given, for example "Text/XSL".
        EXPECT_EQ(feed.m_channel.m_styleType, c.stored);
    }
    const Case media_[] = {{"PRINT", 5, "print"}, {"speech", -1, "speech"}, {"Screen", 0, "screen"}};
    for (const Case& c : media_) {
        feed.m_channel.m_styleMedia = c.stored;
        View().RefreshFromFeed();
        EXPECT_EQ(media->currentIndex(), c.index) << c.stored;
        EXPECT_EQ(media->currentText().toStdString(), c.shown);
        EXPECT_EQ(feed.m_channel.m_styleMedia, c.stored);
    }
    EXPECT_EQ(feed.m_changed, 0);
}

TEST_F(FormFeedInfoTest, TypingWritesEachFieldAndMarksTheFeedOnce)
{
    // Switched on deliberately: with automatic stamping active, the unchanged build date at the
    // end shows that edits on this view do not stamp.
    app.m_config.m_autoLastModified = 1;
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_lastBuildDate = kOldDate;
    // A type outside the list, so the editable list holds free text and one Backspace turns it
    // into "text/plai".
    feed.m_channel.m_styleType = "text/plain";
    Shown().show();

    QTest::keyClicks(Edit(CFormFeedInfo2::kHrefId), "feed.xsl");
    QTest::keyClicks(Edit(CFormFeedInfo2::kTitleId), "Hell");
    QTest::keyClicks(Edit(CFormFeedInfo2::kCharsetId), "ISO-8859-1");
    QTest::keyClicks(Box(CFormFeedInfo2::kMediaId)->lineEdit(), "Beamer");
    QTest::keyClick(Box(CFormFeedInfo2::kTypeId)->lineEdit(), Qt::Key_Backspace);

    EXPECT_EQ(feed.m_channel.m_styleHref, "feed.xsl");
    EXPECT_EQ(feed.m_channel.m_styleTitle, "Hell");
    EXPECT_EQ(feed.m_channel.m_styleCharset, "ISO-8859-1");
    EXPECT_EQ(feed.m_channel.m_styleMedia, "Beamer");
    EXPECT_EQ(feed.m_channel.m_styleType, "text/plai");
    EXPECT_EQ(feed.m_changed, 1);
    // keyClicks sends one key per character, so "feed.xsl" alone is eight edits. Together with the
    // other four fields they still give a single mark.
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(m_marked->at(0).at(0).toInt(), 0);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, kOldDate);

    // Typed text stays as typed: Enter neither completes it to an entry nor adds one.
    QComboBox* type = Box(CFormFeedInfo2::kTypeId);
    // "text/c" is the start of the entry "text/css", and the finished "text/cSS" differs from it
    // only in letter case. A QComboBox with its default completer and insert policy would adjust
    // such text or add it as a new entry on Enter, so the test checks the text as well as the
    // count.
    type->lineEdit()->selectAll();
    QTest::keyClicks(type, "text/c");
    QTest::keyClicks(type, "SS");
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(feed.m_channel.m_styleType, "text/cSS");
    EXPECT_EQ(type->currentText(), QStringLiteral("text/cSS"));
    EXPECT_EQ(type->count(), 4);
    // Choosing from a list writes the entry, from the keyboard too.
    QTest::keyClick(type, Qt::Key_Down);
    // Down lands on row 0, so no row was current before. Had the typed "text/cSS" selected
    // "text/css" in row 1, Down would have gone to row 2.
    EXPECT_EQ(feed.m_channel.m_styleType, "text/xsl");
    QTest::keyClick(Box(CFormFeedInfo2::kMediaId), Qt::Key_Down);
    EXPECT_EQ(feed.m_channel.m_styleMedia, "screen");
    EXPECT_EQ(Marks(), 1);
}

TEST_F(FormFeedInfoTest, SearchCopiesTheStyleSheetBesideTheFeed)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_lastBuildDate = kOldDate;
    TempFolder templates;
    const std::string source = templates.Write("style.xsl", "<xsl:stylesheet/>");
    Shown();

    // The path the file prompt will answer with. Without it the prompt counts as cancelled, as
    // CancelledSearchChangesNothing shows.
    prompts.SetNextPath(source);
    QTest::mouseClick(Browse(), Qt::LeftButton);

    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].kind, "open");
    // The prompt opens in the feed's own folder, which is also where the chosen file is copied.
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    ASSERT_EQ(prompts.m_lastFilters.size(), 2u);
    EXPECT_EQ(prompts.m_lastFilters[0].label, "Style Sheet Dateien (*.css,*.xsl,*.xslt)");
    EXPECT_EQ(prompts.m_lastFilters[0].pattern, "*.css;*.xsl;*.xslt");
    EXPECT_EQ(prompts.m_lastFilters[1].label, "Alle Dateien (*.*)");
    EXPECT_EQ(prompts.m_lastFilters[1].pattern, "*");

    EXPECT_EQ(TempFolder::Read(feeds.Path() + "style.xsl"), "<xsl:stylesheet/>");
    // The href is the bare file name and not the source path, because the copy lies next to the
    // feed file.
    EXPECT_EQ(Edit(CFormFeedInfo2::kHrefId)->text(), QStringLiteral("style.xsl"));
    EXPECT_EQ(feed.m_channel.m_styleHref, "style.xsl");
    EXPECT_EQ(feed.m_changed, 1);
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, kOldDate);
}

TEST_F(FormFeedInfoTest, SearchKeepsAFileOfThatNameAndCreatesNoFolder)
{
    CFeedDocument& feed = AddFeed("Alpha");
    // The feed folder already holds a file of that name with other content. The search must leave
    // it as it is and still point the href to it.
    feeds.Write("style.css", "mine");
    TempFolder templates;
    const std::string source = templates.Write("style.css", "theirs");
    Shown();

    prompts.SetNextPath(source);
    QTest::mouseClick(Browse(), Qt::LeftButton);
    EXPECT_EQ(TempFolder::Read(feeds.Path() + "style.css"), "mine");
    EXPECT_EQ(feed.m_channel.m_styleHref, "style.css");

    // A feed folder removed since: nothing is copied and no folder made, the href is set all the same.
    feed.m_location.m_folder = feeds.Path() + "gone/";
    const std::string other = templates.Write("other.xsl", "x");
    prompts.SetNextPath(other);
    QTest::mouseClick(Browse(), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(feed.m_location.m_folder));
    EXPECT_EQ(feed.m_channel.m_styleHref, "other.xsl");
}

TEST_F(FormFeedInfoTest, CancelledSearchChangesNothing)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_styleHref = "old.css";
    Shown();

    QTest::mouseClick(Browse(), Qt::LeftButton);
    // One log entry shows that the prompt did open and that the cancelled answer, not a missing
    // click, is why nothing changed.
    EXPECT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(Edit(CFormFeedInfo2::kHrefId)->text(), QStringLiteral("old.css"));
    EXPECT_EQ(feed.m_channel.m_styleHref, "old.css");
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(FormFeedInfoTest, EditsWhileFillingOrWithoutACurrentFeedWriteNothing)
{
    CFeedDocument& feed = AddFeed("Alpha");
    feed.m_channel.m_encoding = "utf-8";
    Shown();
    TempFolder templates;
    const std::string source = templates.Write("style.xsl", "x");

    struct Case {
        const char* name;
        bool accepting;
        int current;
        int removed;
    };
    // Each case turns off one of the three conditions for writing and leaves the other two
    // fulfilled, so each guard is tested by itself.
    const Case cases[] = {
        {"filling", false, 0, 0},
        {"no current feed", true, -1, 0},
        {"current feed removed", true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().Page2()->m_bAcceptEdits = c.accepting;
        app.m_currentFeed = c.current;
        feed.m_removed = c.removed;
        // With an answer waiting, a prompt that opened by mistake would go on to set the href and
        // copy the file, and the checks below would notice.
        prompts.SetNextPath(source);

        QTest::keyClicks(Edit(CFormFeedInfo2::kHrefId), "a");
        QTest::keyClicks(Edit(CFormFeedInfo2::kTitleId), "b");
        QTest::keyClicks(Box(CFormFeedInfo2::kTypeId)->lineEdit(), "c");
        QTest::keyClick(Box(CFormFeedInfo2::kEncodingId), Qt::Key_Home);
        QTest::mouseClick(Browse(), Qt::LeftButton);

        EXPECT_EQ(feed.m_channel.m_styleHref, "");
        EXPECT_EQ(feed.m_channel.m_styleTitle, "");
        EXPECT_EQ(feed.m_channel.m_styleType, "");
        EXPECT_EQ(feed.m_channel.m_encoding, "utf-8");
        EXPECT_EQ(feed.m_changed, 0);
        // The button does not even ask for a file when its result could not be stored.
        EXPECT_TRUE(prompts.Log().empty());
        EXPECT_FALSE(std::filesystem::exists(feeds.Path() + "style.xsl"));
        prompts.ClearLog();
    }
    EXPECT_EQ(Marks(), 0);
}

TEST_F(FormFeedInfoTest, TabReachesEveryFieldInScreenOrder)
{
    AddFeed("Alpha");
    Shown().show();
    View().activateWindow();
    // Keyboard focus needs an active window. Without the wait, focusWidget() could still be null
    // when the first Tab is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));

    Fact(CFormFeedInfo1::kFileNameId)->setFocus();
    std::vector<int> order {FocusedId()};
    for (int i = 0; i < 3; ++i) {
        // Tab goes to whichever widget has the focus now, since each press moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(FocusedId());
    }
    EXPECT_EQ(order, (std::vector<int> {1033, 1023, 1024, 1025}));

    // A page has to be in front before one of its controls can take the focus. Six presses from
    // the encoding list then cover the seven controls of this page.
    View().Tabs()->setCurrentIndex(1);
    Box(CFormFeedInfo2::kEncodingId)->setFocus();
    order = {FocusedId()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(FocusedId());
    }
    EXPECT_EQ(order, (std::vector<int> {1132, 1113, 1068, 1026, 1087, 1116, 1114}));
}

TEST_F(FormFeedInfoTest, HelpTipsAndLanguageSwitch)
{
    AddFeed("Alpha").m_channel.m_styleHref = "feed.xsl";
    Shown();
    View().ApplyHelpTips(true);
    const QLabel* fileLabel = Control<QLabel>(View().Page1(), 1032);
    EXPECT_TRUE(fileLabel->toolTip().contains(QStringLiteral("Datei Name des Feeds.")));
    EXPECT_TRUE(Control<QLabel>(View().Page2(), 1056)->toolTip().contains(QStringLiteral("Zeichensatz in welchem")));
    // With tips switched on, a label that has no help text keeps an empty tool tip.
    EXPECT_TRUE(Control<QLabel>(View().Page2(), 1080)->toolTip().isEmpty());
    EXPECT_EQ(fileLabel->buddy(), Fact(CFormFeedInfo1::kFileNameId));

    app.m_pLanguageTable = CLanguageTable::Load(std::string(TIDEWRIGHT_SOURCE_DIR) + "/resources/languages/en-en.lng");
    ASSERT_TRUE(app.m_pLanguageTable);
    // The context holds a plain pointer while the app owns the table, so it is set after the table
    // has been loaded and has to be renewed with each new table.
    app.m_context.m_pLanguageTable = app.m_pLanguageTable.get();
    View().ApplyLanguage();

    EXPECT_EQ(fileLabel->text(), QStringLiteral("File name:"));
    // The tips were on before the switch, so ApplyLanguage has to rebuild them in the new language
    // and not just change the captions.
    EXPECT_TRUE(fileLabel->toolTip().contains(QStringLiteral("File name of the feed.")));
    EXPECT_EQ(Browse()->text(), QStringLiteral("Browse..."));
    EXPECT_EQ(View().Tabs()->tabText(1), QStringLiteral("XML Style Sheet"));
    EXPECT_EQ(Edit(CFormFeedInfo2::kHrefId)->text(), QStringLiteral("feed.xsl"));
    // Both pages must take edits again after the switch. With the flag left false, typing would be
    // ignored, as the "filling" case above shows.
    EXPECT_TRUE(View().Page1()->m_bAcceptEdits);
    EXPECT_TRUE(View().Page2()->m_bAcceptEdits);

    View().ApplyHelpTips(false);
    EXPECT_TRUE(fileLabel->toolTip().isEmpty());
}
