#include "gui/support/PageFixture.h"

#include "core/app/MasterConfig.h"
#include "core/feed/FeedEditor.h"
#include "gui/common/FeedHistory.h"

#include <QUndoStack>

#include <malloc.h>

#include <string>

class FeedHistoryTest : public PageFixture {
protected:
    CFeedHistory& History() { return app.History(); }
    QUndoStack& Stack() { return *History().Stack(app.m_currentFeed); }
    void SetTitle(CFeedDocument& feed, const std::string& title)
    {
        History().Editor(feed).SetField(FeedField::kTitle, title);
    }
};

// The feed's mark follows its history: back at the saved state it goes, past it it comes back.
TEST_F(FeedHistoryTest, TheMarkFollowsTheSavedStateThroughUndoAndRedo)
{
    CFeedDocument& feed = AddFeed("Alt");
    Stack();
    SetTitle(feed, "Neu");
    EXPECT_EQ(feed.m_changed, 1);
    Stack().undo();
    EXPECT_EQ(feed.m_channel.m_title, "Alt");
    EXPECT_EQ(feed.m_changed, 0) << "undone back to the saved state";
    Stack().redo();
    EXPECT_EQ(feed.m_channel.m_title, "Neu");
    EXPECT_EQ(feed.m_changed, 1);

    // Saved with the new title: undoing goes past the saved state, redoing comes back to it.
    feed.m_changed = 0;
    feed.m_archiveChanged = 0;
    History().MarkSaved(app.m_currentFeed);
    Stack().undo();
    EXPECT_EQ(feed.m_channel.m_title, "Alt");
    EXPECT_EQ(feed.m_changed, 1);
    Stack().redo();
    EXPECT_EQ(feed.m_changed, 0);
    EXPECT_EQ(Stack().count(), 1) << "saving keeps the history";

    History().Forget(app.m_currentFeed);
    EXPECT_EQ(Stack().count(), 0) << "a closed feed's history is gone";
}

// Typing into one field is one step until the focus leaves it or another field is edited.
TEST_F(FeedHistoryTest, TypingIntoOneFieldIsOneStep)
{
    CFeedDocument& feed = AddFeed("A");
    for (const char* typed : {"Ab", "Abc", "Abcd"})
        SetTitle(feed, typed);
    EXPECT_EQ(Stack().count(), 1);
    History().Editor(feed).SetField(FeedField::kLink, std::string("https://example.org/"));
    EXPECT_EQ(Stack().count(), 2);
    SetTitle(feed, "Abcde");
    History().EndTyping();
    SetTitle(feed, "Abcdef");
    EXPECT_EQ(Stack().count(), 4);
    Stack().undo();
    Stack().undo();
    Stack().undo();
    Stack().undo();
    EXPECT_EQ(feed.m_channel.m_title, "A");
    EXPECT_EQ(feed.m_channel.m_link, "");
}

TEST_F(FeedHistoryTest, KeepsAtMostTheConfiguredNumberOfSteps)
{
    app.m_config.m_undoSteps = 3;
    CFeedDocument& feed = AddFeed("A");
    for (int i = 0; i < 5; ++i) {
        SetTitle(feed, "Titel " + std::to_string(i));
        History().EndTyping();
    }
    EXPECT_EQ(Stack().count(), 3);
    while (Stack().canUndo())
        Stack().undo();
    EXPECT_EQ(feed.m_channel.m_title, "Titel 1");
}

// A step holds what it changed, never a copy of the feed: 1,000 title edits of a feed with
// 100,000 articles take a small part of the feed's own memory (about 5 % here, with articles that
// hold little but their defaults).
TEST_F(FeedHistoryTest, StepsHoldOnlyWhatTheyChanged)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    const size_t before = mallinfo2().uordblks;
    CFeedDocument& feed = AddFeed("Groß");
    feed.m_articles.Reserve(100000);
    for (int i = 0; i < 100000; ++i)
        feed.m_articles.Append(feed.NewArticleRow(CFeedDocument::kArticles));
    const size_t feedBytes = mallinfo2().uordblks - before;
    Stack();

    const size_t start = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t id = feed.m_articles.At(static_cast<size_t>(i) * 100).m_id;
        History().Editor(feed).SetArticleField(
            CFeedDocument::kArticles, id, FeedField::kTitle, "Ein neuer Titel " + std::to_string(i));
        History().EndTyping();
    }
    const size_t historyBytes = mallinfo2().uordblks - start;
    EXPECT_EQ(Stack().count(), 1000);
    EXPECT_LT(historyBytes, 1000u * 1024) << "at most a KiB a step";
    EXPECT_LT(historyBytes * 10, feedBytes) << historyBytes << " bytes of history for a feed of " << feedBytes;
#endif
}
