#include "validate/FeedFix.h"
#include "app/AppContext.h"
#include "feed/FeedDocument.h"
#include "support/TempFolder.h"
#include "validate/DocumentValidator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Rule = ValidationRule;

class FeedFixTest : public ::testing::Test {
protected:
    FeedFixTest()
    {
        m_context.m_userDataFolder = m_folder.Path();
        m_feed.m_link = "https://example.org/";
        m_feed.m_description = "Nachrichten";
        CFeedArticle article;
        article.m_title = "Eins";
        article.m_guid = "eins";
        article.m_pubDate = "2025-02-28 10:00:00+01:00";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
        article.m_title = "Zwei";
        article.m_guid.clear();
        article.m_pubDate = "Fri, 28 Feb 2025 10:00:00 +0100";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
    }

    // The first problem of the rule in the document as it stands.
    CFeedProblem Problem(Rule rule) const
    {
        CValidationOptions options;
        options.m_now = 1740787200;
        for (const CFeedProblem& problem : CDocumentValidator::Check(m_feed, options).m_problems) {
            if (problem.m_rule == rule)
                return problem;
        }
        ADD_FAILURE() << "no problem of that rule";
        return {};
    }

    TempFolder m_folder;
    CAppContext m_context;
    CFeedDocument m_feed {m_context, "Lindenau", false};
    const CFeedChange::Stamp m_stamp {false, " +0100"};
};

TEST_F(FeedFixTest, NormalisesADateOnlyWhileItIsUnchanged)
{
    const CFeedProblem date = Problem(Rule::kDateInvalid);
    EXPECT_EQ(date.m_fix, FixKind::kNormaliseDate);
    EXPECT_TRUE(CFeedFix::CanApply(m_feed, date));

    m_feed.m_articles.At(0).m_pubDate = "anders";
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, date));
    EXPECT_FALSE(CFeedFix::Apply(m_feed, date, m_stamp).m_applied);
    EXPECT_EQ(m_feed.m_articles.At(0).m_pubDate, "anders");
    EXPECT_EQ(m_feed.m_changed, 0);

    m_feed.m_articles.At(0).m_pubDate = date.m_value;
    const CFeedFix::Outcome outcome = CFeedFix::Apply(m_feed, date, m_stamp);
    EXPECT_TRUE(outcome.m_applied);
    EXPECT_TRUE(outcome.m_relabel);
    EXPECT_EQ(m_feed.m_articles.At(0).m_pubDate, "Fri, 28 Feb 2025 10:00:00 +0100");
    EXPECT_EQ(m_feed.m_changed, 1);
}

TEST_F(FeedFixTest, ChannelDatesAndTheLastBuildDate)
{
    m_feed.m_lastBuildDate = "Sat, 01 Mar 2025 10:00:00 MEZ";
    const CFeedProblem zone = Problem(Rule::kDateZoneNonstandard);
    EXPECT_EQ(zone.m_field, FeedField::kLastBuildDate);
    // The change date itself never gets stamped over by the fix's own change.
    const CFeedChange::Stamp stamping {true, " +0100"};
    EXPECT_TRUE(CFeedFix::Apply(m_feed, zone, stamping).m_applied);
    EXPECT_EQ(m_feed.m_lastBuildDate, "Sat, 01 Mar 2025 10:00:00 +0100");
}

TEST_F(FeedFixTest, GivesAGuidOrTakesThePermalinkAway)
{
    const CFeedProblem missing = Problem(Rule::kGuidMissing);
    EXPECT_EQ(missing.m_article, 1);
    ASSERT_TRUE(CFeedFix::Apply(m_feed, missing, m_stamp).m_applied);
    const CFeedArticle& second = m_feed.m_articles.At(1);
    EXPECT_EQ(second.m_guid.size(), 36u);
    EXPECT_EQ(second.m_isPermaLink, 0);
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, missing));

    const CFeedProblem notUrl = Problem(Rule::kGuidNotUrl);
    EXPECT_EQ(notUrl.m_article, 0);
    ASSERT_TRUE(CFeedFix::Apply(m_feed, notUrl, m_stamp).m_applied);
    EXPECT_EQ(m_feed.m_articles.At(0).m_guid, "eins");
    EXPECT_EQ(m_feed.m_articles.At(0).m_isPermaLink, 0);

    CValidationOptions options;
    options.m_now = 1740787200;
    for (const CFeedProblem& problem : CDocumentValidator::Check(m_feed, options).m_problems)
        EXPECT_EQ(problem.m_rule, Rule::kDateInvalid);
}

TEST_F(FeedFixTest, DroppingADuplicateMarksTheFeedForSaving)
{
    CFeedProblem duplicate;
    duplicate.m_rule = Rule::kElementDuplicate;
    duplicate.m_fix = FixKind::kDropDuplicate;
    duplicate.m_field = FeedField::kTitle;
    duplicate.m_article = 5;  // beyond the articles: the file has changed since
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, duplicate));
    duplicate.m_article = -1;
    const CFeedFix::Outcome outcome = CFeedFix::Apply(m_feed, duplicate, m_stamp);
    EXPECT_TRUE(outcome.m_applied);
    EXPECT_TRUE(outcome.m_relabel);
    EXPECT_EQ(m_feed.m_title, "Lindenau");
    EXPECT_EQ(m_feed.m_changed, 1);

    CFeedProblem none;
    none.m_field = FeedField::kTitle;
    EXPECT_FALSE(CFeedFix::Apply(m_feed, none, m_stamp).m_applied);
}

}  // namespace
