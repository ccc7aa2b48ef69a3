/*
 * Checks the rules that decide what an edit does to a feed's bookkeeping. Each rule takes the feed
 * and a stamp setting, raises the changed flag of the feed or of its archive, may set
 * lastBuildDate, and returns whether the feed's label has to be renewed. One table lists the state
 * before and after for each kind of edit, and the test runs it with the automatic date on and off.
 */
#include "core/feed/FeedChange.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Lies in the past, so a stamp with the current time is bound to differ from it.
constexpr const char* kOldDate = "Mon, 01 Jan 2024 00:00:00 +0000";

// One row of the table: flags before, the rule, then its answer and the flags after. Rules whose
// parameters differ are wrapped in lambdas to fit the common signature.
struct Case {
    const char* name;
    int changed;  // flags before the edit
    int archiveChanged;
    std::function<bool(CFeedDocument&, const CFeedChange::Stamp&)> rule;
    bool relabel;  // what the rule answers
    int changedAfter;
    int archiveChangedAfter;
    bool stamped;  // lastBuildDate set to now (with AutoLMDate on)
};

TEST(FeedChangeTest, EachRuleSetsItsFlagsLabelAndStamp)
{
    using K = CFeedDocument::ListKind;
    // A channel edit stamps and relabels when m_changed goes from 0 to 1, even if the archive was
    // changed before. An article edit stamps every time but relabels the first time. An edit in
    // the archive raises the archive flag alone and sets no date, except for a clone when both
    // flags were 0.
    const Case cases[] = {
        {"channel, first change", 0, 0, CFeedChange::Channel, true, 1, 0, true},
        {"channel, later change", 1, 0, CFeedChange::Channel, false, 1, 0, false},
        {"channel after an archive change", 0, 1, CFeedChange::Channel, true, 1, 1, true},
        {"title, every keystroke", 1, 0, CFeedChange::ChannelTitle, true, 1, 0, true},
        {"change date, never a stamp", 0, 0, [](auto& f, auto&) { return CFeedChange::ChannelChangeDate(f); }, true, 1,
            0, false},
        {"article, first", 0, 0, [](auto& f, auto& s) { return CFeedChange::Article(f, K::kArticles, s); }, true, 1, 0,
            true},
        {"article, every change stamps", 1, 0,
            [](auto& f, auto& s) { return CFeedChange::Article(f, K::kArticles, s); }, false, 1, 0, true},
        {"archived article, no stamp", 0, 0, [](auto& f, auto& s) { return CFeedChange::Article(f, K::kArchive, s); },
            true, 0, 1, false},
        {"archived article after a channel change", 1, 0,
            [](auto& f, auto& s) { return CFeedChange::Article(f, K::kArchive, s); }, false, 1, 1, false},
        {"clone in the archive of an unchanged feed stamps", 0, 0,
            [](auto& f, auto& s) { return CFeedChange::ArticleClone(f, K::kArchive, s); }, true, 0, 1, true},
        {"clone in the archive of a changed feed", 0, 1,
            [](auto& f, auto& s) { return CFeedChange::ArticleClone(f, K::kArchive, s); }, false, 0, 1, false},
        {"archive or restore", 0, 0, CFeedChange::ArticleMoved, true, 1, 1, true},
        {"style sheet, first", 0, 0, [](auto& f, auto&) { return CFeedChange::StyleSheet(f); }, true, 1, 0, false},
        {"style sheet, later", 1, 0, [](auto& f, auto&) { return CFeedChange::StyleSheet(f); }, false, 1, 0, false},
    };
    CAppContext context;
    // Switching the date off must affect nothing but the stamp: flags and answer are compared with
    // the same expectations in both rounds.
    for (const bool autoLastModified : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (autoLastModified ? "" : ", AutoLMDate off"));
            // A new feed for every row, so that no flags carry over from the row before.
            CFeedDocument feed(context, "News", false);
            feed.m_changed = c.changed;
            feed.m_archiveChanged = c.archiveChanged;
            feed.m_channel.m_lastBuildDate = kOldDate;
            EXPECT_EQ(c.rule(feed, {autoLastModified, " +0100"}), c.relabel);
            EXPECT_EQ(feed.m_changed, c.changedAfter);
            EXPECT_EQ(feed.m_archiveChanged, c.archiveChangedAfter);
            EXPECT_EQ(feed.m_channel.m_lastBuildDate != kOldDate, c.stamped && autoLastModified)
                << feed.m_channel.m_lastBuildDate;
        }
    }
}

}  // namespace
