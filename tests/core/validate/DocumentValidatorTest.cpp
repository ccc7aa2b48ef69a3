/*
 * Checks that CDocumentValidator finds problems in a feed held in memory and ties each one to its
 * rule, field, article and element path. Clean builds a feed that gives no problems; a table of
 * edits then breaks one thing at a time in a fresh feed, and Check must report exactly that one
 * problem. The test of the clean feed is the base for the table: a stray problem in it would turn
 * up in the edited feeds too.
 */
#include "core/validate/DocumentValidator.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/validate/ValidationRules.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Rule = ValidationRule;

class DocumentValidatorTest : public ::testing::Test {
protected:
    // Set before a test builds a document from the context, so the documents work with a temporary
    // data folder.
    DocumentValidatorTest() { m_context.m_userDataFolder = m_folder.Path(); }

    // A feed without problems: the channel's required fields and its self link, two articles
    // with title, link, permalink GUID and date.
    std::unique_ptr<CFeedDocument> Clean() const
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "Lindenau", false);
        feed->m_channel.m_link = "https://example.org/";
        feed->m_channel.m_description = "Nachrichten";
        feed->m_channel.m_pubDate = "Sat, 01 Mar 2025 00:00:00 +0000";
        for (int i = 0; i < 2; ++i) {
            CFeedArticle article;
            article.m_title = "Artikel " + std::to_string(i);
            // The number keeps the two links apart; equal ones would be reported as
            // kLinkDuplicate.
            article.m_link = "https://example.org/" + std::to_string(i);
            // A GUID counts as a permalink unless it is marked otherwise, so it has to be an
            // address; the link serves for that.
            article.m_guid = article.m_link;
            article.m_pubDate = "Fri, 28 Feb 2025 10:00:00 +0100";
            feed->AppendArticle(CFeedDocument::kArticles, article);
        }
        const std::string selfLink = "<atom:link xmlns:atom=\"http://www.w3.org/2005/Atom\" "
                                     "href=\"https://example.org/feed.xml\" rel=\"self\"/>";
        // One entry as long as the whole link text, filed as a channel link.
        const CFeedExtensions::Entry entry {
            static_cast<uint32_t>(selfLink.size()), 0, 0, CFeedExtensions::kChannelLink, 0};
        feed->m_channel.m_extensions = CFeedExtensions(selfLink, {&entry, 1}, {});
        return feed;
    }

    static CValidationReport Check(const CFeedDocument& feed)
    {
        CValidationOptions options;
        // 1 March 2025, 00:00:00 UTC, the same moment as the channel's pubDate. A fixed time keeps
        // the result independent of the day the test runs.
        options.m_now = 1740787200;
        return CDocumentValidator::Check(feed, options);
    }

    // Declared before the context, so it is destroyed after it.
    TempFolder m_folder;
    CAppContext m_context;
};

TEST_F(DocumentValidatorTest, CleanDocumentHasNoProblems)
{
    EXPECT_TRUE(Check(*Clean()).m_problems.empty());
}

// The document is checked as the writer will write it: each problem names its field and article.
TEST_F(DocumentValidatorTest, ProblemsNameFieldAndArticle)
{
    // m_article is a zero-based index, or -1 for the channel, while m_path counts items from 1:
    // article 1 is item[2]. The encoding has an empty path. The skipHours text is split at its
    // semicolons, so "1;" holds a second, empty hour and "1;23;1" has the hour 1 twice.
    struct Case {
        const char* m_name;
        std::function<void(CFeedDocument&)> m_edit;
        Rule m_rule;
        FeedField m_field;
        long m_article;
        std::string m_path;
    } cases[] = {
        {"title emptied", [](CFeedDocument& f) { f.m_channel.m_title = " "; }, Rule::kRequiredMissing,
            FeedField::kTitle, -1, "rss/channel/title"},
        {"encoding", [](CFeedDocument& f) { f.m_channel.m_encoding = "ISO-8859-1"; }, Rule::kEncodingNotUtf8,
            FeedField::kEncoding, -1, ""},
        {"channel date", [](CFeedDocument& f) { f.m_channel.m_lastBuildDate = "gestern"; }, Rule::kDateInvalid,
            FeedField::kLastBuildDate, -1, "rss/channel/lastBuildDate"},
        {"hours split at ;", [](CFeedDocument& f) { f.m_channel.m_skipHours = "1;23;1"; }, Rule::kSkipHourDuplicate,
            FeedField::kSkipHours, -1, "rss/channel/skipHours/hour"},
        {"empty hour", [](CFeedDocument& f) { f.m_channel.m_skipHours = "1;"; }, Rule::kSkipHourInvalid,
            FeedField::kSkipHours, -1, "rss/channel/skipHours/hour"},
        {"image without title and link",
            [](CFeedDocument& f) {
                // The image's link is filled in here, so the title is the only required part left
                // to report.
                f.m_channel.m_imageUrl = "https://example.org/logo.png";
                f.m_channel.m_imageWidth = 88;
                f.m_channel.m_imageLink = f.m_channel.m_link;
            },
            Rule::kRequiredMissing, FeedField::kImageTitle, -1, "rss/channel/image/title"},
        {"image width",
            [](CFeedDocument& f) {
                // Address, title and link are complete, so that the negative width is the only
                // thing wrong.
                f.m_channel.m_imageUrl = "https://example.org/logo.png";
                f.m_channel.m_imageTitle = f.m_channel.m_title;
                f.m_channel.m_imageLink = f.m_channel.m_link;
                f.m_channel.m_imageWidth = -3;
            },
            Rule::kImageSizeInvalid, FeedField::kImageWidth, -1, "rss/channel/image/width"},
        {"domain without category", [](CFeedDocument& f) { f.m_channel.m_categoryDomain = "https://example.org/t"; },
            Rule::kAttributeWithoutText, FeedField::kCategory, -1, "rss/channel/category"},
        {"article without title",
            [](CFeedDocument& f) {
                // The article keeps a description but has no title. The path ends at the item, as
                // there is no title element to point to.
                f.m_articles.At(1).m_title.clear();
                f.m_articles.At(1).m_description = "Text";
            },
            Rule::kItemTitleMissing, FeedField::kTitle, 1, "rss/channel/item[2]"},
        {"no guid", [](CFeedDocument& f) { f.m_articles.At(0).m_guid.clear(); }, Rule::kGuidMissing, FeedField::kGuid,
            0, "rss/channel/item[1]"},
        {"guid not an address", [](CFeedDocument& f) { f.m_articles.At(1).m_guid = "zwei"; }, Rule::kGuidNotUrl,
            FeedField::kGuid, 1, "rss/channel/item[2]/guid"},
        {"same link",
            [](CFeedDocument& f) {
                // The later of the two articles with the same link is the one reported. Its GUID
                // gets an address different from both links.
                f.m_articles.At(1).m_link = f.m_articles.At(0).m_link;
                f.m_articles.At(1).m_guid = "https://example.org/zwei";
            },
            Rule::kLinkDuplicate, FeedField::kLink, 1, "rss/channel/item[2]/link"},
        {"enclosure without an address",
            [](CFeedDocument& f) {
                // Length and type alone make an enclosure; the problem names the address field but
                // the path of the whole element.
                f.m_articles.At(0).m_enclosureLength = 12;
                f.m_articles.At(0).m_enclosureType = "application/pdf";
            },
            Rule::kEnclosureAttributeMissing, FeedField::kEnclosureUrl, 0, "rss/channel/item[1]/enclosure"},

        {"source url without source",
            [](CFeedDocument& f) { f.m_articles.At(0).m_sourceUrl = "https://example.org/s"; },
            Rule::kAttributeWithoutText, FeedField::kSource, 0, "rss/channel/item[1]/source"},
        {"script", [](CFeedDocument& f) { f.m_articles.At(1).m_description = "<p>x</p>\r\n<script>y()</script>"; },
            Rule::kHtmlScript, FeedField::kDescription, 1, "rss/channel/item[2]/description"},
        {"author", [](CFeedDocument& f) { f.m_articles.At(0).m_author = "Jana"; }, Rule::kEmailInvalid,
            FeedField::kAuthor, 0, "rss/channel/item[1]/author"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Each case starts from a new feed, so one edit can't leak into the next.
        const std::unique_ptr<CFeedDocument> feed = Clean();
        c.m_edit(*feed);
        const CValidationReport report = Check(*feed);
        // Exactly one: an edit that broke a second rule as well would fail here, and the lines
        // below look only at the first entry.
        ASSERT_EQ(report.m_problems.size(), 1u) << CValidationRules::Id(report.m_problems.front().m_rule);
        const CFeedProblem& problem = report.m_problems[0];
        EXPECT_EQ(problem.m_rule, c.m_rule);
        EXPECT_EQ(problem.m_field, c.m_field);
        EXPECT_EQ(problem.m_article, c.m_article);
        EXPECT_EQ(problem.m_path, c.m_path);
        // The feed was never read from a file, so there is no source line to give.
        EXPECT_EQ(problem.m_line, 0);
    }
}

}  // namespace
