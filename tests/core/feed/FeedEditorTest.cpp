/*
 * Makes changes to a filled feed through an editor and checks the steps that reach a recorder: one
 * step for a change, none for a change without effect, and undo and redo that bring the feed back
 * as a snapshot sees it. Editors made here work on the fixture's one feed and report to its one
 * recorder, so marks and recorded steps pile up within a test unless it clears them. Articles are
 * named by id, looked up from list and position when the edit runs. The later tests cover the
 * changed marks, the stamped build date, the merging of steps and the notes sent along with them.
 */
#include "core/feed/FeedEditor.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditObserver.h"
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

// The members are public because the case lambdas are not members and reach Id and m_feed through
// a reference to the test.
class FeedEditorTest : public ::testing::Test {
public:
    // Runs after the members are built, so m_feed is constructed from a context whose folder, zone
    // and config are still unset.
    FeedEditorTest()
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_zoneSuffix = " +0100";
        m_context.m_pConfig = &m_config;
        // Five articles and three archived ones: the cases use index 4 and index 2, and the test
        // for moves without effect needs index 4 to be the last row.
        FillEveryField(m_feed, 5, 3);
    }

    uint32_t Id(int list, size_t index) const { return m_feed.List(list).At(index).m_id; }
    // The flag switches the stamping of the build date on, and the text is the zone suffix, the
    // same one the context has. Calls share the feed and the recorder.
    CFeedEditor Editor() { return CFeedEditor(m_feed, {true, " +0100"}, &m_recorder); }

    TempFolder m_data;
    CMasterConfig m_config;
    CAppContext m_context;
    // Must stay below m_context, since members are initialised in the order of their declaration
    // and this one takes the context.
    CFeedDocument m_feed {m_context, "Channel", false};
    StepRecorder m_recorder;
};

constexpr int kArticles = CFeedDocument::kArticles;
constexpr int kArchive = CFeedDocument::kArchive;

TEST_F(FeedEditorTest, EveryKindOfStepIsUndoneAndRedoneFieldByField)
{
    struct Case {
        const char* name;
        // Gets the test object too, so that ids are looked up when the change runs and not when
        // the table is built.
        std::function<void(CFeedEditor&, FeedEditorTest&)> change;
    };
    const Case cases[] = {
        {"channel text", [](auto& e, auto&) { e.SetField(FeedField::kDescription, std::string("Neu")); }},
        {"channel title", [](auto& e, auto&) { e.SetField(FeedField::kTitle, std::string("Other")); }},
        {"channel number", [](auto& e, auto&) { e.SetField(FeedField::kImageWidth, 120); }},
        {"change date", [](auto& e, auto&) { e.SetField(FeedField::kLastBuildDate, std::string()); }},
        {"style sheet", [](auto& e, auto&) { e.SetField(FeedField::kStyleHref, std::string("other.xsl")); }},
        {"article field",
            [](auto& e, auto& t) {
                e.SetArticleField(kArticles, t.Id(kArticles, 2), FeedField::kTitle, std::string("T"));
            }},
        {"archived article field",
            [](auto& e, auto& t) { e.SetArticleField(kArchive, t.Id(kArchive, 1), FeedField::kEnclosureLength, 0); }},
        {"new article", [](auto& e, auto&) { e.NewArticle(kArticles); }},
        {"new archived article", [](auto& e, auto&) { e.NewArticle(kArchive); }},
        {"clone", [](auto& e, auto& t) { e.CloneArticle(kArticles, t.Id(kArticles, 3)); }},
        {"delete several",
            [](auto& e, auto& t) {
                // The ids are out of row order and not adjacent, so undo has to put the articles
                // back at their own places, whatever the order of the request.
                e.DeleteArticles(kArticles, {t.Id(kArticles, 4), t.Id(kArticles, 0), t.Id(kArticles, 2)});
            }},
        {"delete archived", [](auto& e, auto& t) { e.DeleteArticles(kArchive, {t.Id(kArchive, 1)}); }},
        {"archive several",
            [](auto& e, auto& t) {
                e.ArchiveArticles({t.Id(kArticles, 1), t.Id(kArticles, 3)});
            }},
        {"restore",
            [](auto& e, auto& t) {
                e.RestoreArticles({t.Id(kArchive, 0), t.Id(kArchive, 2)});
            }},
        {"move up", [](auto& e, auto& t) { e.MoveArticle(kArticles, t.Id(kArticles, 3), -1); }},
        {"move down", [](auto& e, auto& t) { e.MoveArticle(kArchive, t.Id(kArchive, 0), 1); }},
        {"channel kept elements with a namespace",
            [](auto& e, auto& t) {
                // The declaration goes onto a copy, so the feed itself changes only through the
                // editor call.
                CFeedNamespaces namespaces = t.m_feed.m_channel.m_namespaces;
                namespaces.DeclareOnRoot("atom", "http://www.w3.org/2005/Atom");
                e.SetKeptElements(KeptElement("<atom:link rel=\"self\"/>"), namespaces);
            }},
        {"article kept elements",
            [](auto& e, auto& t) { e.SetArticleKeptElements(kArticles, t.Id(kArticles, 1), CFeedExtensions()); }},
        {"several as one step",
            [](auto& e, auto& t) {
                // Edits made while this object lives are gathered into one step, which is complete
                // when the lambda returns. It needs a name, as a temporary would end before the
                // first edit.
                const CFeedEditor::CStep step(e, 0);
                e.SetField(FeedField::kCopyright, std::string("(c) 2024"));
                e.SetArticleField(kArticles, t.Id(kArticles, 0), FeedField::kAuthor, std::string("x@example.org"));
                e.DeleteArticles(kArticles, {t.Id(kArticles, 1)});
                e.ArchiveArticles({t.Id(kArticles, 3)});
            }},
    };
    for (const Case& c : cases) {
        // Marks and recorded steps start afresh for each case. The content needs no reset, because
        // the closing undo of the case before has restored it.
        m_feed.m_changed = m_feed.m_archiveChanged = 0;
        m_recorder.m_steps.clear();
        const FeedSnapshot before(m_feed);
        CFeedEditor editor = Editor();
        c.change(editor, *this);
        // An assertion that ends the test, as front() below must not be called on an empty list.
        ASSERT_EQ(m_recorder.m_steps.size(), 1u) << c.name;
        const FeedSnapshot after(m_feed);
        // Without this a change that did nothing would pass the comparisons below.
        EXPECT_NE(after, before) << c.name;

        editor.Undo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), before) << c.name;
        editor.Redo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), after) << c.name;
        // The second undo shows that a redone step can still be taken back.
        editor.Undo(*m_recorder.m_steps.front());
        EXPECT_EQ(FeedSnapshot(m_feed), before) << c.name;
    }
}

TEST_F(FeedEditorTest, StepsFollowTheMarkingRulesAndCarryTheirStamp)
{
    const std::string oldDate = m_feed.m_channel.m_lastBuildDate;
    CFeedEditor editor = Editor();
    editor.SetField(FeedField::kLink, std::string("https://example.org/neu"));
    EXPECT_EQ(m_feed.m_changed, 1);
    EXPECT_NE(m_feed.m_channel.m_lastBuildDate, oldDate) << "the first change stamps";
    editor.Undo(*m_recorder.m_steps.back());
    EXPECT_EQ(m_feed.m_channel.m_lastBuildDate, oldDate) << "undo takes the stamp back";

    // Cleared by hand, so the mark checked next can only come from the next edit.
    m_feed.m_changed = 0;
    editor.SetField(FeedField::kStyleType, std::string("text/css"));
    EXPECT_EQ(m_feed.m_changed, 1);
    EXPECT_EQ(m_feed.m_channel.m_lastBuildDate, oldDate) << "the style sheet never stamps";

    m_feed.m_changed = 0;
    editor.SetArticleField(kArchive, Id(kArchive, 0), FeedField::kTitle, std::string("Alt"));
    EXPECT_EQ(m_feed.m_changed, 0);
    EXPECT_EQ(m_feed.m_archiveChanged, 1);

    // Archiving takes a row out of the article list, so the feed itself is marked and not just the
    // archive.
    editor.ArchiveArticles({Id(kArticles, 0)});
    EXPECT_EQ(m_feed.m_changed, 1);

    m_feed.m_changed = 0;
    // Read again here, because the edits since oldDate was taken may have stamped the feed.
    const std::string stamped = m_feed.m_channel.m_lastBuildDate;
    CFeedEditor noStamp(m_feed, {false, ""}, &m_recorder);
    noStamp.SetField(FeedField::kRating, std::string("x"));
    EXPECT_EQ(m_feed.m_channel.m_lastBuildDate, stamped) << "AutoLMDate off";
}

TEST_F(FeedEditorTest, UnchangedValuesAndUnknownArticlesMakeNoStep)
{
    CFeedEditor editor = Editor();
    editor.SetField(FeedField::kTitle, m_feed.m_channel.m_title);
    // A number field given as text: "88" equals the width the filled feed already has, so it
    // counts as unchanged.
    editor.SetField(FeedField::kImageWidth, std::string("88"));
    editor.SetArticleField(kArticles, 999999, FeedField::kTitle, std::string("x"));
    editor.DeleteArticles(kArticles, {999999});
    // The first row can't go up, nor can the last, index 4 of five, go down.
    editor.MoveArticle(kArticles, Id(kArticles, 0), -1);
    editor.MoveArticle(kArticles, Id(kArticles, 4), 1);
    EXPECT_EQ(editor.CloneArticle(kArchive, 999999), 0u);
    {
        // The inner block closes the step before the check below; having gathered no edit, it
        // reports nothing.
        const CFeedEditor::CStep empty(editor, 0);
    }
    EXPECT_TRUE(m_recorder.m_steps.empty());
    EXPECT_EQ(m_feed.m_changed, 0);
}

TEST_F(FeedEditorTest, TypingIntoOneFieldCanBeTakenIntoOneStep)
{
    CFeedEditor editor = Editor();
    editor.SetField(FeedField::kTitle, std::string("C"));
    editor.SetField(FeedField::kTitle, std::string("Ch"));
    editor.SetField(FeedField::kLink, std::string("x"));
    ASSERT_EQ(m_recorder.m_steps.size(), 3u);
    CFeedEdit& first = *m_recorder.m_steps[0];
    EXPECT_TRUE(first.CanAbsorb(*m_recorder.m_steps[1]));
    EXPECT_FALSE(first.CanAbsorb(*m_recorder.m_steps[2]));
    // The merged step keeps the old value of the first and takes the new value of the second:
    // "Channel" to "C" and "C" to "Ch" become "Channel" to "Ch".
    first.Absorb(*m_recorder.m_steps[1]);
    editor.Undo(first);
    EXPECT_EQ(m_feed.m_channel.m_title, "Channel");
    editor.Redo(first);
    EXPECT_EQ(m_feed.m_channel.m_title, "Ch");
}

TEST_F(FeedEditorTest, NotesNameWhatChanged)
{
    CFeedEditor editor = Editor();
    const uint32_t id = Id(kArticles, 1);
    editor.SetArticleField(kArticles, id, FeedField::kGuid, std::string("g"));
    editor.DeleteArticles(kArchive, {Id(kArchive, 0)});
    editor.SetField(FeedField::kTtl, std::string("5"));
    // One set of notes for a step, in the order of the edits, so the indexes below match the three
    // calls above.
    ASSERT_EQ(m_recorder.m_notes.size(), 3u);
    const auto& field = m_recorder.m_notes[0].Notes();
    ASSERT_FALSE(field.empty());
    EXPECT_EQ(field[0].m_kind, CFeedChangeNote::kField);
    EXPECT_EQ(field[0].m_articleId, id);
    EXPECT_EQ(field[0].m_field, FeedField::kGuid);
    EXPECT_TRUE(m_recorder.m_notes[1].TouchesRows(kArchive));
    EXPECT_FALSE(m_recorder.m_notes[1].TouchesRows(kArticles));
    EXPECT_TRUE(m_recorder.m_notes[2].TouchesChannel());
}

}  // namespace
