/*
 * Exercises bulk edits of chosen articles and the two helpers behind them, text replacement and
 * date shifting. A CBulkChange is filled with the fields to set and handed to a CFeedEditor
 * together with a list and article ids; the editor alters the feed and passes a step to the
 * recorder. The tests then play that step back and forth with Undo and Redo and compare whole
 * snapshots of the feed. The replacer and the date shift are also tested alone, with tables of
 * inputs that include refused ones.
 */
#include "core/feed/BulkChange.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditObserver.h"
#include "core/feed/FeedEditor.h"
#include "support/FeedSnapshot.h"
#include "support/FilledFeed.h"
#include "support/StepRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kArticles = CFeedDocument::kArticles;
constexpr int kArchive = CFeedDocument::kArchive;

// Gives each test a freshly filled feed and an empty recorder. m_context points at m_config and
// m_feed is built from m_context, so the members must stay declared in this order: they are built
// from the top down and destroyed from the bottom up.
class BulkChangeTest : public ::testing::Test {
public:
    // m_feed already exists when this body runs, so the folder and the configuration reach it
    // through the context afterwards. The tests address rows up to 4 of the articles and up to 2
    // of the archive; a smaller filling would break them.
    BulkChangeTest()
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pConfig = &m_config;
        FillEveryField(m_feed, 5, 3);
    }

    // Turns row positions into ids as the list stands at the moment of the call. After a move or a
    // deletion the same position can give another id.
    std::vector<uint32_t> Ids(int list, std::initializer_list<size_t> indices) const
    {
        std::vector<uint32_t> ids;
        for (const size_t index : indices)
            ids.push_back(m_feed.List(list).At(index).m_id);
        return ids;
    }
    // Every editor made here reports to the same m_recorder, so steps of several editors in one
    // test add up in m_steps.
    CFeedEditor Editor() { return CFeedEditor(m_feed, {true, " +0100"}, &m_recorder); }
    const CFeedArticle& Article(int list, size_t index) const { return m_feed.List(list).At(index); }

    TempFolder m_data;
    CMasterConfig m_config;
    CAppContext m_context;
    CFeedDocument m_feed {m_context, "Channel", false};
    StepRecorder m_recorder;
};

}  // namespace

TEST_F(BulkChangeTest, EachChangeIsOneStepThatUndoesToTheFeedBeforeAndNeverTouchesGuids)
{
    // One bulk edit: make fills the change, rows are the positions it is applied to, and check
    // runs on each of those rows afterwards. Rows not listed must come out equal to what they
    // were.
    struct Case {
        const char* name;
        int list;
        std::vector<size_t> rows;
        std::function<void(CBulkChange&)> make;
        std::function<void(const CFeedArticle&)> check;
    };
    const Case cases[] = {
        {"author", kArticles, {0, 2, 4}, [](CBulkChange& c) { c.m_author = "redaktion@example.org"; },
            [](const CFeedArticle& a) { EXPECT_EQ(a.m_author, "redaktion@example.org"); }},
        {"category with domain", kArticles, {1},
            [](CBulkChange& c) {
                c.m_category = "Sport";
                c.m_categoryDomain = "http://example.org/cat";
            },
            [](const CFeedArticle& a) {
                EXPECT_EQ(a.m_category, "Sport");
                EXPECT_EQ(a.m_categoryDomain, "http://example.org/cat");
            }},
        {"enclosure type and comments emptied", kArchive, {0, 2},
            [](CBulkChange& c) {
                c.m_enclosureType = "audio/mpeg";
                // An empty text is a value to set, not a sign to leave the field alone: the check
                // expects the comments to be gone.
                c.m_comments = "";
            },
            [](const CFeedArticle& a) {
                EXPECT_EQ(a.m_enclosureType, "audio/mpeg");
                EXPECT_EQ(a.m_comments, "");
            }},
        {"date back a day and a half", kArticles, {3}, [](CBulkChange& c) { c.m_dateShift = -(36 * 3600); },
            [](const CFeedArticle& a) { EXPECT_EQ(a.m_pubDate, "Sat, 31 Dec 2022 22:00:00 +0100"); }},
        {"plain replace in titles only", kArticles, {0, 1},
            [](CBulkChange& c) {
                c.SetReplace("Title", "Titel", false);
                // Descriptions are searched unless this is switched off; the regex case below
                // leaves the flag alone and expects its hits there.
                c.m_replaceInDescriptions = false;
            },
            [](const CFeedArticle& a) {
                // With a start position of 0, rfind can match at the very beginning alone, so this
                // asks whether the title starts with the new word.
                EXPECT_EQ(a.m_title.rfind("Titel ", 0), 0u) << a.m_title;
                EXPECT_EQ(a.m_description.find("Titel"), std::string::npos);
            }},
        {"regex in descriptions", kArticles, {2, 4},
            [](CBulkChange& c) { c.SetReplace("<p>Text (\\w+)</p>", "<b>$1</b>", true); },
            [](const CFeedArticle& a) { EXPECT_EQ(a.m_description.rfind("<b>", 0), 0u) << a.m_description; }},
        {"everything at once", kArticles, {0, 1, 2, 3, 4},
            [](CBulkChange& c) {
                c.m_author = "x";
                c.m_comments = "y";
                // The shift is in seconds: 60 takes 10:00:00 to 10:01:00. The earlier case of -(36
                // * 3600) takes Monday 2 January 10:00 back to Saturday 31 December 22:00, across
                // the year's end.
                c.m_dateShift = 60;
                c.SetReplace("e", "E", false);
            },
            [](const CFeedArticle& a) {
                EXPECT_EQ(a.m_author, "x");
                EXPECT_EQ(a.m_pubDate, "Mon, 02 Jan 2023 10:01:00 +0100");
                EXPECT_EQ(a.m_title.find('e'), std::string::npos);
            }},
    };
    // All cases run on the same m_feed, so each relies on the one before having put the feed back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, front() below would still be the step of the first case.
        m_recorder.m_steps.clear();
        CBulkChange change;
        c.make(change);
        std::vector<uint32_t> ids;
        for (const size_t row : c.rows)
            ids.push_back(Article(c.list, row).m_id);
        const FeedSnapshot before(m_feed);
        CFeedEditor editor = Editor();
        // The return value counts the articles that really changed. It equals the number of rows
        // here because each case gives its rows at least one value they did not have.
        EXPECT_EQ(editor.ChangeArticles(c.list, ids, change), c.rows.size());
        ASSERT_EQ(m_recorder.m_steps.size(), 1u);
        EXPECT_EQ(m_recorder.m_steps.front()->NameKey(), CFeedEditor::kBulkChangeStep);
        const FeedSnapshot after(m_feed);
        const std::vector<CFeedArticle>& rows = c.list == kArticles ? after.articles : after.archive;
        const std::vector<CFeedArticle>& old = c.list == kArticles ? before.articles : before.archive;
        // Walks the whole list, not just the selection, so that a change spilling over to a
        // neighbouring row is noticed. GUID and permalink flag are compared for the selected rows
        // too, since those skip the full comparison.
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].m_guid, old[i].m_guid);
            EXPECT_EQ(rows[i].m_isPermaLink, old[i].m_isPermaLink);
            if (std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end())
                c.check(rows[i]);
            else
                EXPECT_EQ(rows[i], old[i]) << "row " << i << " was not selected";
        }

        // The same step object is used three times: undo, redo, undo. That shows a redo leaves it
        // fit for another undo, and the last undo hands the original feed to the next case.
        editor.Undo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), before);
        editor.Redo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), after);
        editor.Undo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), before);
    }
}

TEST_F(BulkChangeTest, AChangeThatChangesNothingMakesNoStepAndAStepHoldsOnlyWhatChanged)
{
    // Both parts have no effect: the author is the one the row already has, and the text to find
    // does not occur. The row therefore counts as unchanged and the result is 0.
    CBulkChange same;
    same.m_author = Article(kArticles, 0).m_author;
    same.SetReplace("absent", "x", false);
    EXPECT_EQ(Editor().ChangeArticles(kArticles, Ids(kArticles, {0}), same), 0u);
    EXPECT_TRUE(m_recorder.m_steps.empty());

    // A long description on every article; only the authors change: the step holds the
    // authors, never the descriptions.
    for (size_t i = 0; i < m_feed.m_articles.Count(); ++i)
        m_feed.m_articles.At(i).m_description = std::string(100000, 'd');
    CBulkChange author;
    author.m_author = "a";
    Editor().ChangeArticles(kArticles, Ids(kArticles, {0, 1, 2, 3, 4}), author);
    // The descriptions were written straight into the rows, past the editor, so the author change
    // is the one recorded step. A single description of 100000 characters would already burst the
    // limit of 2000 below.
    ASSERT_EQ(m_recorder.m_steps.size(), 1u);
    EXPECT_LT(m_recorder.m_steps.front()->Size(), 2000u);
}

TEST_F(BulkChangeTest, UndoFindsRowsThatAnotherStepMovedSince)
{
    CBulkChange change;
    change.m_comments = "c";
    CFeedEditor editor = Editor();
    // The steps are recorded in order: 0 is this change, 1 the move, 2 the deletion. They are
    // undone newest first, as each expects the feed as it stood right after it was made.
    editor.ChangeArticles(kArticles, Ids(kArticles, {0, 4}), change);
    const FeedSnapshot changed(m_feed);
    editor.MoveArticle(kArticles, Article(kArticles, 0).m_id, 1);
    // Ids runs after the move, so position 2 is that of the order the move left.
    editor.DeleteArticles(kArticles, Ids(kArticles, {2}));
    editor.Undo(*m_recorder.m_steps.at(2));
    editor.Undo(*m_recorder.m_steps.at(1));
    editor.Undo(*m_recorder.m_steps.at(0));
    for (const CFeedArticle& article : m_feed.m_articles.Rows())
        EXPECT_NE(article.m_comments, "c");
    // Redone on the feed with all three steps taken back, the first step must give the very state
    // seen before the move and the deletion.
    editor.Redo(*m_recorder.m_steps.at(0));
    EXPECT_EQ(FeedSnapshot(m_feed), changed);
}

TEST(TextReplacerTest, PlainAndRegularReplaceAndCount)
{
    struct Case {
        const char* find;
        const char* replacement;
        bool regex;
        const char* text;
        size_t count;
        const char* result;  // null: nothing replaced
    };
    // Unquoted, the dot matches any character, so "a.b" hits "aab" as a regex but not as plain
    // text. "x*" also matches nothing at all: in "ab" that is before a, before b and at the end,
    // three hits. An empty plain search finds nothing instead. The byte FF is not valid UTF-8 and
    // must pass through unharmed; its literal is split because "\xFFb" would be read as one longer
    // hex number.
    const Case cases[] = {
        {"a.b", "x", false, "a.b aab a.b", 2, "x aab x"},
        {"a.b", "x", true, "a.b aab", 2, "x x"},
        {"Äpfel", "Birnen", false, "Äpfel und Äpfel", 2, "Birnen und Birnen"},
        {"(\\d+)-(\\d+)", "$2-$1", true, "1-2 und 30-40", 2, "2-1 und 40-30"},
        {"(?i)news", "Neues", true, "News, NEWS", 2, "Neues, Neues"},
        {"\\bö\\w*", "X", true, "öl über", 1, "X über"},
        {"x*", "-", true, "ab", 3, "-a-b-"},
        {"", "x", false, "abc", 0, nullptr},
        {"zz", "x", false, "abc", 0, nullptr},
        {"zz", "x", true, "abc", 0, nullptr},
        {"b", "\xC3\xA4", true,
            "a\xFF"
            "b",
            1, "a\xFF\xC3\xA4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        const CTextReplacer replacer(c.find, c.replacement, c.regex);
        ASSERT_TRUE(replacer.Valid()) << replacer.Error();
        EXPECT_EQ(replacer.Count(c.text), c.count);
        // A marker that shows whether Replace wrote to its output: where nothing is found it must
        // return false and leave the string as it was.
        std::string result = "untouched";
        EXPECT_EQ(replacer.Replace(c.text, result), c.result != nullptr);
        EXPECT_EQ(result, c.result ? c.result : "untouched");
    }

    // The open bracket makes the expression invalid. The object can still be called: Replace
    // answers false and Count answers 0.
    const CTextReplacer broken("(a", "x", true);
    EXPECT_FALSE(broken.Valid());
    EXPECT_NE(broken.Error().find("(3)"), std::string::npos) << broken.Error();
    std::string result;
    EXPECT_FALSE(broken.Replace("(a", result));
    EXPECT_EQ(broken.Count("(a"), 0u);
    // A group the expression lacks makes no replacement rather than a wrong one.
    EXPECT_FALSE(CTextReplacer("a", "$2", true).Replace("a", result));
    // The replacement may be longer than any first guess.
    EXPECT_TRUE(CTextReplacer("a", std::string(500, 'z'), true).Replace("aa", result));
    // Two hits of 500 characters each make 1000.
    EXPECT_EQ(result, std::string(1000, 'z'));
}

TEST(BulkDateShiftTest, DatesMoveOnTheCalendarAndKeepTheirZone)
{
    struct Case {
        const char* date;
        long long seconds;
        const char* shifted;  // null: left as it is
    };
    // Shifts are plain seconds, so a year is 365 of these days: 29 Feb 2024 lands on 28 Feb 2025.
    // That input lacks day name and seconds, and the result gains both. The written offset is
    // never adjusted: on 27 March 2022 01:30 becomes 02:30, whatever summer time does. Refused are
    // an empty text, the ISO form, 30 February, hour 24 and a result before year 1.
    constexpr long long kDay = 86400;
    const Case cases[] = {
        {"Mon, 31 Jan 2022 23:30:00 +0100", 3600, "Tue, 01 Feb 2022 00:30:00 +0100"},
        {"Tue, 01 Mar 2022 00:10:00 GMT", -20 * 60, "Mon, 28 Feb 2022 23:50:00 GMT"},
        {"29 Feb 2024 12:00 -0500", 365 * kDay, "Fri, 28 Feb 2025 12:00:00 -0500"},
        {"Thu, 31 Dec 2099 23:59:59 +0000", 1, "Fri, 01 Jan 2100 00:00:00 +0000"},
        {"Sun, 27 Mar 2022 01:30:00 +0100", 3600, "Sun, 27 Mar 2022 02:30:00 +0100"},
        {"Sat, 07 Sep 2002 09:42:31", -10 * kDay, "Wed, 28 Aug 2002 09:42:31"},
        {"Mon, 02 Jan 2023 10:00:00 +0100", 0, "Mon, 02 Jan 2023 10:00:00 +0100"},
        {"", kDay, nullptr},
        {"2023-01-02T10:00:00Z", kDay, nullptr},
        {"Mon, 30 Feb 2023 10:00:00 +0100", kDay, nullptr},
        {"Mon, 02 Jan 2023 24:00:00 +0100", kDay, nullptr},
        {"Mon, 01 Jan 0001 00:00:00 +0000", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // An absent result is mapped to "none" on both sides, so refused and shifted dates share
        // one comparison.
        const std::optional<std::string> shifted = CBulkChange::ShiftDate(c.date, c.seconds);
        EXPECT_EQ(shifted.value_or("none"), c.shifted ? c.shifted : "none");
    }
}
