/*
 * Drives the main window with real key presses and mouse clicks and checks the docked list of feed
 * problems. A test writes a feed into the temporary feed folder, opens it with OpenFeed, presses
 * F7 and compares the rules held by the bar's model with those its feed was written to break. From
 * there it follows a row to its input field, presses the fix button, edits and saves, or closes
 * and reopens the dock. The helpers reach the window through app.m_pMainFrame, so OpenFeed has to
 * run before any of them.
 */
#include "gui/support/AppFixture.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/PodcastFields.h"
#include "core/validate/ValidationRules.h"
#include "gui/app/MainFrame.h"
#include "gui/common/DateTimeEdits.h"
#include "gui/common/DescriptionEdit.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/pages/FormArticleEpisode.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeed2_20.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FormFeedPodcast.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/validate/FeedCheckBar.h"
#include "gui/validate/ProblemListModel.h"
#include "gui/workspace/DlgLeftTree.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <string>

namespace {

// A feed of three items with what a case puts into each, as a file of the feed folder would
// hold it: channel complete with its self link, the items with title, GUID and date unless the
// case writes its own.
std::string FeedText(
    const std::string& channel, const std::string& first, const std::string& second = "", const std::string& third = "")
{
    // This channel text breaks no rule of its own, so a test that compares the complete rule set
    // sees just what its items add. An empty channel argument still leaves a line break behind,
    // which shifts the line numbers of the items by one.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n"
                       "<title>Lindenau</title>\n<link>https://example.org/</link>\n"
                       "<description>Nachrichten</description>\n"
                       "<atom:link href=\"https://example.org/feed.xml\" rel=\"self\"/>\n"
        + channel + "\n";
    // An empty string adds no item at all, which is why second and third can be left out. The
    // order given here is the article index used later: first becomes m_articles.At(0), second
    // At(1).
    for (const std::string& item : {first, second, third}) {
        if (!item.empty())
            text += "<item>" + item + "</item>\n";
    }
    return text + "</channel>\n</rss>\n";
}

}  // namespace

// Sets a known start state and offers short ways to reach the bar, its rows and the open feed. The
// accessors return references into live objects without a check, so they need the main window that
// OpenFeed creates.
class FeedCheckBarTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The layout and the list height are stored settings, and the height test below leaves a
        // value behind on purpose. Resetting both here, before any window exists, keeps one test's
        // dock size out of the next.
        CLayoutSettings::SetMainWindowLayout({}, {});
        CLayoutSettings::SetProblemListHeight(0);
        app.m_config.m_feedPath = feeds.Path();
        app.m_config.m_askOnExit = 0;
        app.m_config.m_autoLastModified = 0;
    }

    // The main window, shown and active, with the feed file opened through "Öffnen..." and its
    // node selected, as a user starts.
    CMainFrame& OpenFeed(const std::string& path)
    {
        app.CreateMainFrame(true, false);
        CMainFrame& frame = *app.m_pMainFrame;
        frame.activateWindow();
        // Ctrl+O and F7 are window shortcuts, and Qt matches those in the active window. Without
        // this wait the key presses could arrive too early and open or check nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        // The path has to be queued before the key press: keyClick returns after the shortcut has
        // been handled, and by then the file prompt has already been answered.
        prompts.SetNextPath(path);
        QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
        return frame;
    }

    CMainFrame& Frame() const { return *app.m_pMainFrame; }
    CFeedCheckBar& Bar() const { return *Frame().ProblemBar(); }
    CFeedDocument& Feed(int index) const { return *app.m_workspace.LiveFeed(index); }

    // F7, as the user presses it anywhere in the window.
    void PressF7() const { QTest::keyClick(&Frame(), Qt::Key_F7); }

    // Collects the rules of the listed problems without regard to row order. A multiset is used so
    // that a rule reported twice counts as two and fails a comparison that expects it once.
    std::multiset<ValidationRule> Rules() const
    {
        std::multiset<ValidationRule> rules;
        for (const CFeedProblem& problem : Bar().Model()->Problems())
            rules.insert(problem.m_rule);
        return rules;
    }

    // Finds the first row that shows the rule, or -1 if none does. The model is rebuilt by each
    // check, so a row number should be looked up again after a fix, an edit or a save instead of
    // being kept.
    int RowOf(ValidationRule rule) const
    {
        const std::vector<CFeedProblem>& problems = Bar().Model()->Problems();
        for (size_t row = 0; row < problems.size(); ++row) {
            if (problems[row].m_rule == rule)
                return static_cast<int>(row);
        }
        return -1;
    }

    // Makes the row current without the mouse, which is enough for the hint label and the fix
    // button to follow it.
    void SelectRow(int row) const
    {
        QTableView* list = Bar().List();
        list->setCurrentIndex(Bar().Model()->index(row, CProblemListModel::kColumnMessage));
    }

    void DoubleClickRow(int row) const
    {
        QTableView* list = Bar().List();
        const QModelIndex index = Bar().Model()->index(row, CProblemListModel::kColumnMessage);
        // A row outside the visible part of the list has a rectangle outside the viewport, and a
        // click there would miss it. Scrolling comes first so that the centre computed next can be
        // hit.
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        // Item views take mouse events on their viewport, not on the view itself. The single click
        // goes first, as in a real double-click, so the row is already pressed when the
        // double-click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Selects the problem's row and presses the fix button for it. A failed ASSERT leaves just
    // this helper and the calling test runs on, so the rule's id is printed to tell which fix went
    // wrong.
    void Fix(ValidationRule rule) const
    {
        const int row = RowOf(rule);
        ASSERT_GE(row, 0) << CValidationRules::Id(rule);
        SelectRow(row);
        ASSERT_TRUE(Bar().FixButton()->isEnabled()) << CValidationRules::Id(rule);
        QTest::mouseClick(Bar().FixButton(), Qt::LeftButton);
    }
};

// The feed a new user checks: a bad date, an item without title, a duplicate GUID and a script.
// F7 lists four problems, each with its hint; each is mended by "Beheben" or shown by a
// double-click (or Enter) on its field.
TEST_F(FeedCheckBarTest, FourProblemsShowWithHintsAndLeadToTheirFields)
{
    // The sample is copied into the temporary feed folder, so the window works on the copy and the
    // shared test data stays as it is.
    const std::string path =
        feeds.Write("nachrichten.xml", TempFolder::Read(TIDEWRIGHT_TEST_DATA "/cli/four-problems.xml"));
    CMainFrame& frame = OpenFeed(path);
    // The bar exists as soon as the window does but stays hidden until the first check; otherwise
    // the check after F7 would prove nothing.
    ASSERT_EQ(Bar().isHidden(), true);
    EXPECT_EQ(Frame().Command(CMainFrame::kCheckFeed)->shortcut(), QKeySequence(Qt::Key_F7));

    PressF7();
    ASSERT_FALSE(Bar().isHidden());
    EXPECT_EQ(frame.dockWidgetArea(&Bar()), Qt::BottomDockWidgetArea);
    // F7 moves the focus into the list, so the rows can be walked with the arrow keys straight
    // away.
    EXPECT_EQ(QApplication::focusWidget(), Bar().List());
    EXPECT_EQ(Bar().windowTitle(), QStringLiteral("Probleme"));
    EXPECT_EQ(Bar().List()->accessibleName(), QStringLiteral("Probleme"));
    EXPECT_EQ(Bar().FeedIndex(), 0);
    ASSERT_EQ(Rules(),
        (std::multiset<ValidationRule> {ValidationRule::kHtmlScript, ValidationRule::kDateInvalid,
            ValidationRule::kItemTitleMissing, ValidationRule::kGuidDuplicate}));
    // The counts have to add up to the four rules above: 3 errors, 1 warning and 0 notes.
    EXPECT_EQ(
        Bar().SummaryLabel()->text(), QStringLiteral("Lindenauer Nachrichten: Fehler: 3, Warnungen: 1, Hinweise: 0"));

    // Severity as an icon (and its word for screen readers), message, element, line.
    const CProblemListModel& model = *Bar().Model();
    const int script = RowOf(ValidationRule::kHtmlScript);
    // Reads a cell through the model's roles, just as the view and a screen reader would, so the
    // checks do not depend on how the table paints.
    auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model.index(row, column).data(role); };
    EXPECT_FALSE(cell(script, CProblemListModel::kColumnSeverity, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(
        cell(script, CProblemListModel::kColumnSeverity, Qt::AccessibleTextRole).toString(), QStringLiteral("Fehler"));
    EXPECT_EQ(cell(script, CProblemListModel::kColumnMessage).toString(),
        QStringLiteral("Skript in der Beschreibung: <script>"));
    // The element path counts items from one while the article index counts from zero: item[1]
    // here is m_article 0 in the table below.
    EXPECT_EQ(
        cell(script, CProblemListModel::kColumnElement).toString(), QStringLiteral("rss/channel/item[1]/description"));
    EXPECT_EQ(cell(script, CProblemListModel::kColumnLine).toString(), QStringLiteral("11"));
    EXPECT_EQ(model.headerData(CProblemListModel::kColumnLine, Qt::Horizontal).toString(), QStringLiteral("Zeile"));

    // Where each problem has to lead: the article's index, the tab of the article view (0 holds
    // Page1, 1 holds Page2) and the control that must receive the focus.
    const struct {
        ValidationRule m_rule;
        int m_article;
        int m_tab;
        QWidget* m_control;
    } places[] = {
        {ValidationRule::kHtmlScript, 0, 0, frame.ArticleView()->Page1()->DescriptionEdit()},
        {ValidationRule::kDateInvalid, 0, 1, frame.ArticleView()->Page2()->PubDate()->DateEdit()},
        {ValidationRule::kItemTitleMissing, 1, 0, frame.ArticleView()->Page1()->TitleEdit()},
        {ValidationRule::kGuidDuplicate, 2, 1, frame.ArticleView()->Page2()->GuidEdit()},
    };
    // Switches between the two ways of opening a row: the first and third places are opened by
    // double-click, the second and fourth by Enter.
    bool byEnter = false;
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(CValidationRules::Id(place.m_rule)));
        const int row = RowOf(place.m_rule);
        SelectRow(row);
        const QString hint = Bar().HintLabel()->text();
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Tipp: ")));
        // The prefix "Tipp: " takes 6 characters, so more than 20 means a hint of at least 15
        // characters. The next check cuts those 6 off and compares the rest with the model's own
        // hint.
        EXPECT_GT(hint.size(), 20);
        EXPECT_EQ(hint.mid(6), model.index(row, 0).data(CProblemListModel::kHintRole).toString());
        // Nothing here is a safe fix: the date names no zone, the rest wants the user's words.
        EXPECT_FALSE(Bar().FixButton()->isEnabled());

        // Moves the window away from the target first, to another channel tab and to the feed's
        // node. The view, article and tab checked below must then come from opening the row and
        // cannot be left over from the previous pass.
        frame.ChannelView()->Tabs()->setCurrentIndex(2);
        frame.LeftTree()->Tree()->setCurrentItem(frame.LeftTree()->FeedNode(0));
        if (byEnter) {
            // The previous pass left the focus in an input field. Starting from the list makes the
            // focus check below see a real move to the field.
            Bar().List()->setFocus();
            QTest::keyClick(Bar().List(), Qt::Key_Return);
        } else {
            DoubleClickRow(row);
        }
        byEnter = !byEnter;
        EXPECT_EQ(frame.CurrentViewId(), CDlgLeftTree::kArticleView);
        EXPECT_EQ(frame.ArticleView()->m_currentArticle, place.m_article);
        EXPECT_EQ(frame.ArticleView()->Tabs()->currentIndex(), place.m_tab);
        EXPECT_EQ(QApplication::focusWidget(), place.m_control);
        EXPECT_EQ(Bar().FeedIndex(), 0);
    }
}

// A podcast problem leads to its field on the page "Podcast" or "Episode".
TEST_F(FeedCheckBarTest, PodcastProblemsLeadToThePodcastFields)
{
    // Two values break a rule, the type "weekly" in the channel and the season 0 in the item. The
    // self link, image and GUID are filled in so that no further rule joins the expected set.
    const std::string path = feeds.Write("podcast.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n<title>Hafen</title>\n"
        "<link>https://example.org/</link>\n<description>Podcast</description>\n"
        "<atom:link href=\"https://example.org/feed.xml\" rel=\"self\" type=\"application/rss+xml\"/>\n"
        "<itunes:image href=\"https://example.org/cover.jpg\"/>\n<itunes:type>weekly</itunes:type>\n"
        "<item>\n<title>Eins</title>\n<guid isPermaLink=\"false\">eins</guid>\n"
        "<itunes:season>0</itunes:season>\n</item>\n</channel>\n</rss>\n");
    CMainFrame& frame = OpenFeed(path);
    PressF7();
    ASSERT_EQ(Rules(),
        (std::multiset<ValidationRule> {ValidationRule::kPodcastTypeInvalid, ValidationRule::kPodcastNumberInvalid}));

    // The type belongs to the channel, so the row must switch to the channel view and its podcast
    // page. The season further down belongs to the item and has to switch to the article view
    // instead.
    DoubleClickRow(RowOf(ValidationRule::kPodcastTypeInvalid));
    EXPECT_EQ(frame.CurrentViewId(), CDlgLeftTree::kChannelView);
    EXPECT_EQ(frame.ChannelView()->Tabs()->currentWidget(), frame.ChannelView()->PodcastPage());
    EXPECT_EQ(QApplication::focusWidget(), frame.ChannelView()->PodcastPage()->FieldWidget(CPodcastFields::kType));

    DoubleClickRow(RowOf(ValidationRule::kPodcastNumberInvalid));
    EXPECT_EQ(frame.CurrentViewId(), CDlgLeftTree::kArticleView);
    EXPECT_EQ(frame.ArticleView()->m_currentArticle, 0);
    EXPECT_EQ(frame.ArticleView()->Tabs()->currentWidget(), frame.ArticleView()->EpisodePage());
    EXPECT_EQ(QApplication::focusWidget(), frame.ArticleView()->EpisodePage()->FieldWidget(CPodcastFields::kSeason));
}

// The later podcast rules lead to their fields too; a fix writes the field the page shows, as one
// step Ctrl+Z takes back.
TEST_F(FeedCheckBarTest, LaterPodcastProblemsLeadToTheirFieldsAndAreFixedInOneStep)
{
    // Each expected rule has one cause: "yes" in lower case for the block flag, an e-mail address
    // without an @, a locked element that names no owner, two authors, and a transcript with the
    // type text/srt.
    const std::string path = feeds.Write("podcast.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
        "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\" "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n<title>Hafen</title>\n"
        "<link>https://example.org/</link>\n<description>Podcast</description>\n"
        "<atom:link href=\"https://example.org/feed.xml\" rel=\"self\" type=\"application/rss+xml\"/>\n"
        "<itunes:image href=\"https://example.org/cover.jpg\"/>\n<itunes:block>yes</itunes:block>\n"
        "<itunes:owner><itunes:email>Jana</itunes:email></itunes:owner>\n<podcast:locked>yes</podcast:locked>\n"
        "<itunes:author>Jana</itunes:author>\n<itunes:author>Tom</itunes:author>\n"
        "<item>\n<title>Eins</title>\n<guid isPermaLink=\"false\">eins</guid>\n"
        "<podcast:transcript url=\"https://example.org/1.srt\" type=\"text/srt\"/>\n</item>\n</channel>\n</rss>\n");
    CMainFrame& frame = OpenFeed(path);
    PressF7();
    ASSERT_EQ(Rules(),
        (std::multiset<ValidationRule> {ValidationRule::kPodcastFlagNoEffect, ValidationRule::kPodcastEmailInvalid,
            ValidationRule::kPodcastLockedOwnerMissing, ValidationRule::kPodcastElementDuplicate,
            ValidationRule::kPodcastTranscriptTypeInvalid}));
    const struct {
        ValidationRule m_rule;
        CPodcastFields::Field m_field;
    } places[] = {
        {ValidationRule::kPodcastFlagNoEffect, CPodcastFields::kBlock},
        {ValidationRule::kPodcastEmailInvalid, CPodcastFields::kOwnerEmail},
        {ValidationRule::kPodcastLockedOwnerMissing, CPodcastFields::kLockedOwner},
        {ValidationRule::kPodcastElementDuplicate, CPodcastFields::kAuthor},
        {ValidationRule::kPodcastTranscriptTypeInvalid, CPodcastFields::kTranscriptType},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(CValidationRules::Id(place.m_rule)));
        DoubleClickRow(RowOf(place.m_rule));
        // The transcript sits in the item and is edited on the episode page; the other four
        // elements sit in the channel and are edited on the podcast page.
        QWidget* control = CPodcastFields::IsEpisodeField(place.m_field)
            ? frame.ArticleView()->EpisodePage()->FieldWidget(place.m_field)
            : frame.ChannelView()->PodcastPage()->FieldWidget(place.m_field);
        // focusWidget() is null when nothing has the focus. Without this check a field that was
        // not found would equal it and the comparison below would pass.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), control);
    }

    const CFeedDocument& feed = Feed(0);
    // Reads the stored text from the document at each call, not from the page's check box, because
    // "yes" and "Yes" have to be told apart here.
    auto block = [&feed] {
        return CPodcastFields::Get(feed.m_channel.m_extensions, feed.m_channel.m_namespaces, CPodcastFields::kBlock);
    };
    Fix(ValidationRule::kPodcastFlagNoEffect);
    EXPECT_EQ(block(), "Yes");
    EXPECT_EQ(Rules().count(ValidationRule::kPodcastFlagNoEffect), 0u);
    // The page must follow the document: once the fix has written "Yes", the box is ticked without
    // the page being opened again.
    EXPECT_TRUE(
        qobject_cast<QCheckBox*>(frame.ChannelView()->PodcastPage()->FieldWidget(CPodcastFields::kBlock))->isChecked());
    // Undo is reached by a window shortcut too, so the frame is made active again after the click
    // on the docked bar.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(block(), "yes");
    // Undoing the one step brings back the exact text of the file, "yes", and with it the
    // unchanged state. A fix made of two steps would leave the feed marked as changed here.
    EXPECT_EQ(feed.m_changed, 0);
}

// The first item carries the two-digit year 24, the second has no GUID and two enclosures. The
// date and GUID are mended at once, while removing the second enclosure needs a yes; all of it can
// be undone.
TEST_F(FeedCheckBarTest, FixMendsADateAndAMissingGuidAndAsksBeforeDroppingAnElement)
{
    const std::string path = feeds.Write("feed.xml",
        FeedText("",
            "<title>Eins</title><guid isPermaLink=\"false\">1</guid><pubDate>Tue, 31 Dec 24 18:00:00 +0100</pubDate>",
            "<title>Zwei</title><pubDate>Tue, 31 Dec 2024 18:00:00 +0100</pubDate>"
            "<enclosure url=\"https://example.org/a.pdf\" length=\"1\" type=\"application/pdf\"/>"
            "<enclosure url=\"https://example.org/b.pdf\" length=\"2\" type=\"application/pdf\"/>"));
    CMainFrame& frame = OpenFeed(path);
    frame.LeftTree()->Tree()->setCurrentItem(frame.LeftTree()->FeedNode(0)->child(CDlgLeftTree::kArticlesNode));
    PressF7();
    ASSERT_EQ(Rules(),
        (std::multiset<ValidationRule> {
            ValidationRule::kDateTwoDigitYear, ValidationRule::kGuidMissing, ValidationRule::kEnclosureMultiple}));
    CFeedDocument& feed = Feed(0);
    int fixes = 0;
    // Counts the changes reported by the history, to show further down that the first two fixes
    // made exactly two.
    QObject::connect(&app.History(), &CFeedHistory::Changed, [&fixes] { ++fixes; });

    Fix(ValidationRule::kDateTwoDigitYear);
    EXPECT_EQ(feed.m_articles.At(0).m_pubDate, "Tue, 31 Dec 2024 18:00:00 +0100");
    // The star after the feed's name in the tree marks unsaved changes, so a fix counts as an edit
    // like one made by hand.
    EXPECT_EQ(frame.LeftTree()->FeedNode(0)->text(0), QStringLiteral("Lindenau*"));
    EXPECT_EQ(
        Rules(), (std::multiset<ValidationRule> {ValidationRule::kGuidMissing, ValidationRule::kEnclosureMultiple}));
    // The focus stays in the list after a fix, so the user can go on to the next problem without
    // reaching for the mouse.
    EXPECT_EQ(QApplication::focusWidget(), Bar().List());

    Fix(ValidationRule::kGuidMissing);
    // This reference is read again after later fixes and undo steps, so it relies on the article
    // staying in place while its fields change.
    const CFeedArticle& second = feed.m_articles.At(1);
    // The new GUID has 36 characters, the length of a UUID in text form: 32 digits and 4 hyphens.
    // It is no web address, so the permalink flag must be off.
    EXPECT_EQ(second.m_guid.size(), 36u);
    EXPECT_EQ(second.m_isPermaLink, 0);
    EXPECT_EQ(Rules(), std::multiset<ValidationRule> {ValidationRule::kEnclosureMultiple});
    EXPECT_EQ(fixes, 2);
    // The pages show what the fix wrote.
    frame.ArticleView()->ShowArticle(1);
    EXPECT_EQ(frame.ArticleView()->Page2()->GuidEdit()->text().toStdString(), second.m_guid);

    // Dropping an element asks first; Nein keeps it.
    prompts.SetNextAnswer(IPrompts::No);
    Fix(ValidationRule::kEnclosureMultiple);
    // The count covers the whole test so far. Exactly 1 also shows that the date and GUID fixes
    // asked nothing.
    ASSERT_EQ(Count("yesno"), 1);
    EXPECT_EQ(prompts.Log().back().text,
        "Das doppelte Element enclosure wird entfernt; nach dem nächsten Speichern steht es nicht mehr in der Datei. "
        "Fortfahren ?");
    // The article keeps the surplus enclosure among its extensions: the count stays 1 after Nein
    // and falls to 0 after Ja.
    EXPECT_EQ(second.m_extensions.Count(), 1u);
    prompts.SetNextAnswer(IPrompts::Yes);
    Fix(ValidationRule::kEnclosureMultiple);
    EXPECT_EQ(second.m_extensions.Count(), 0u);
    EXPECT_EQ(Bar().Model()->rowCount(), 0);
    EXPECT_EQ(Bar().SummaryLabel()->text(), QStringLiteral("Lindenau: Keine Probleme gefunden."));
    // With the last problem gone no row is left to act on, so the fix button has to go dark as
    // well.
    EXPECT_FALSE(Bar().FixButton()->isEnabled());

    // Each fix is a step: Ctrl+Z takes them back one by one, Ctrl+Y makes them again.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Three undos for three fixes carried out: enclosure, GUID, then date. The fix answered with
    // Nein changed nothing and must not have left a step, or the date would still read 2024 here.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(second.m_extensions.Count(), 1u);
    EXPECT_TRUE(second.m_guid.empty());
    EXPECT_EQ(feed.m_articles.At(0).m_pubDate, "Tue, 31 Dec 24 18:00:00 +0100");
    EXPECT_EQ(feed.m_changed, 0) << "back at the file's state";
    // Redo runs forward from the oldest step, so a single Ctrl+Y brings back the date fix and
    // turns the year 24 into 2024 again.
    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(feed.m_articles.At(0).m_pubDate, "Tue, 31 Dec 2024 18:00:00 +0100");
}

// Typing checks nothing; a short pause after the last change does, reading no file, and a save
// checks at once.
TEST_F(FeedCheckBarTest, ListFollowsAnEditAfterTheIdleTimeAndASave)
{
    const std::string path = feeds.Write(
        "feed.xml", FeedText("", "<description>Ohne Titel</description><guid isPermaLink=\"false\">1</guid>"));
    CMainFrame& frame = OpenFeed(path);
    frame.LeftTree()->Tree()->setCurrentItem(frame.LeftTree()->FeedNode(0)->child(CDlgLeftTree::kArticlesNode));
    PressF7();
    ASSERT_EQ(Rules(), std::multiset<ValidationRule> {ValidationRule::kItemTitleMissing});
    // The list has just one row, so row 0 is the missing title and the double-click puts the caret
    // into the title field.
    DoubleClickRow(0);
    QLineEdit* title = frame.ArticleView()->Page1()->TitleEdit();
    ASSERT_EQ(QApplication::focusWidget(), title);

    // Each check resets the model once, so counting resets counts checks. The spy starts after F7
    // and leaves that first check out.
    QSignalSpy checks(Bar().Model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(title, QStringLiteral("Neuer Titel"));
    // The document follows each key at once; it is the check that waits. The list therefore still
    // shows the missing title a few lines below, although the title is already there.
    EXPECT_EQ(Feed(0).m_articles.At(0).m_title, "Neuer Titel");
    EXPECT_EQ(checks.count(), 0);
    EXPECT_TRUE(Bar().IdleTimer()->isActive());
    EXPECT_EQ(Bar().IdleTimer()->interval(), CFeedCheckBar::kIdleMilliseconds);
    EXPECT_EQ(Rules(), std::multiset<ValidationRule> {ValidationRule::kItemTitleMissing});
    EXPECT_EQ(QApplication::focusWidget(), title) << "the list takes no focus while the user types";

    // Waits up to four times the idle time to leave room on a slow machine. The eleven characters
    // typed must lead to a single check, which shows that they share one pause.
    ASSERT_TRUE(checks.wait(CFeedCheckBar::kIdleMilliseconds * 4));
    EXPECT_EQ(checks.count(), 1);
    EXPECT_TRUE(Bar().Model()->Problems().empty());

    // A new error typed, then saved before the pause is over: the save checks at once.
    QTest::keyClicks(frame.ArticleView()->Page1()->LinkEdit(), QStringLiteral("a b"));
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    // No waiting here: the count must already be 2 when the key press returns, so the save itself
    // ran the check. The stopped timer then shows that the edit's own pause will not run another.
    EXPECT_EQ(checks.count(), 2);
    EXPECT_FALSE(Bar().IdleTimer()->isActive());
    EXPECT_EQ(Rules(), std::multiset<ValidationRule> {ValidationRule::kUrlInvalid});
    EXPECT_GT(Bar().Model()->Problems().front().m_line, 0) << "the saved file is checked with its lines";
}

// The list opens eight rows high however small the dock was laid out, and at the height the user
// gave it when opened again.
TEST_F(FeedCheckBarTest, ListOpensEightRowsHighAndKeepsTheHeightGiven)
{
    const std::string path = feeds.Write(
        "feed.xml", FeedText("", "<description>Ohne Titel</description><guid isPermaLink=\"false\">1</guid>"));
    CMainFrame& frame = OpenFeed(path);
    // The window has to be tall enough for eight rows plus the views above; in a smaller one the
    // dock could not reach the height asked for.
    frame.resize(1000, 1100);
    PressF7();
    QTableView* list = Bar().List();
    const int row = list->verticalHeader()->defaultSectionSize();
    // Docks are laid out through the event loop, so the height is polled instead of read once. The
    // row height comes from the header because it varies with the font and style.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->viewport()->height() >= CFeedCheckBar::kOpenRows * row; }))
        << list->viewport()->height();

    // Three rows more than the current height, so the size given by the user differs from the one
    // the list opens with. At 20 pixels a row that would be 60 more.
    const int taller = Bar().height() + 3 * row;
    frame.resizeDocks({&Bar()}, {taller}, Qt::Vertical);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Bar().height() == taller; })) << Bar().height();
    Bar().close();
    PressF7();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Bar().height() == taller; })) << Bar().height();
    // The height must also reach the stored settings, not just the dock object, which survives
    // being closed.
    EXPECT_EQ(CLayoutSettings::ProblemListHeight(), taller);
}
