/*
 * Checks when articles receive a generated GUID and how the document remembers the GUID that its
 * file holds. New and cloned articles are made through CFeedEditor, which follows the
 * m_newArticleGuid setting reached through the context. SavedGuid answers from what the last
 * RememberSavedGuids call recorded for a list, so later edits don't show until that call is
 * repeated.
 */
#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/GuidText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

constexpr int kArticles = CFeedDocument::kArticles;
constexpr int kArchive = CFeedDocument::kArchive;

// Accepts a whole string of the form urn:uuid: plus groups of 8, 4, 4, 4 and 12 lower-case hex
// digits. The third group must start with 4 (version 4) and the fourth with 8, 9, a or b (the
// variant bits).
bool IsUrnGuid(const std::string& guid)
{
    static const std::regex form("urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(guid, form);
}

class ArticleGuidTest : public ::testing::Test {
public:
    ArticleGuidTest()
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pConfig = &m_config;
    }

    CFeedEditor Editor() { return CFeedEditor(m_feed, {false, ""}); }
    // The id has to be in the given list: the result of FindIndex is used as an index without a
    // check.
    const CFeedArticle& Row(int list, uint32_t id) const
    {
        return m_feed.List(list).At(static_cast<size_t>(m_feed.List(list).FindIndex(id)));
    }

    TempFolder m_data;
    CMasterConfig m_config;
    CAppContext m_context;
    CFeedDocument m_feed {m_context, "Channel", false};
};

}  // namespace

TEST_F(ArticleGuidTest, NewArticlesGetAUrnGuidOfTheirOwnUnlessTheSettingIsOff)
{
    CFeedEditor editor = Editor();
    const CFeedArticle& first = Row(kArticles, editor.NewArticle(kArticles));
    EXPECT_TRUE(IsUrnGuid(first.m_guid)) << first.m_guid;
    EXPECT_EQ(first.m_isPermaLink, 0);
    // A copy, because first refers to a row inside the document and the next calls add rows.
    const std::string firstGuid = first.m_guid;
    const CFeedArticle& second = Row(kArchive, editor.NewArticle(kArchive));
    EXPECT_TRUE(IsUrnGuid(second.m_guid));
    EXPECT_NE(second.m_guid, firstGuid);

    // The editor made above is used again, so the setting is looked up when an article is created
    // and not when the editor is.
    m_config.m_newArticleGuid = 0;
    const CFeedArticle& plain = Row(kArticles, editor.NewArticle(kArticles));
    EXPECT_EQ(plain.m_guid, "");
    EXPECT_EQ(plain.m_isPermaLink, 1);
}

TEST_F(ArticleGuidTest, AClonedArticleGetsANewGuidWhenItsOriginalHadOneOrTheSettingIsOn)
{
    struct Case {
        const char* guid;
        int setting;
        bool newGuid;
    };
    // A clone keeps an empty GUID in just one case: the original had none and the setting is off.
    // With a GUID in the original a new one is due even with the setting off, or two articles
    // would share it.
    const Case cases[] = {
        {"http://example.org/a", 1, true},
        {"http://example.org/a", 0, true},
        {"", 1, true},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.guid) + " setting " + std::to_string(c.setting));
        m_config.m_newArticleGuid = c.setting;
        CFeedArticle original;
        original.m_title = "A";
        original.m_guid = c.guid;
        original.m_isPermaLink = 1;
        m_feed.AppendArticle(kArticles, original);
        // The feed is not emptied between cases, so this case's original is the last row and not
        // the first.
        const uint32_t id = m_feed.m_articles.At(m_feed.m_articles.Count() - 1).m_id;
        const CFeedArticle& copy = Row(kArticles, Editor().CloneArticle(kArticles, id));
        EXPECT_EQ(copy.m_title, "A");
        EXPECT_EQ(IsUrnGuid(copy.m_guid), c.newGuid) << copy.m_guid;
        // A generated URN is no web address, so the flag drops to 0; the plain copy keeps the
        // original's 1.
        EXPECT_EQ(copy.m_isPermaLink, c.newGuid ? 0 : 1);
        EXPECT_EQ(Row(kArticles, id).m_guid, c.guid);
    }
}

TEST_F(ArticleGuidTest, TheSavedGuidIsKnownForArticlesOfTheFilesOnly)
{
    CFeedArticle read;
    read.m_guid = "g-1";
    m_feed.AppendArticle(kArticles, read);
    m_feed.AppendArticle(kArchive, read);
    const uint32_t inFeed = m_feed.m_articles.At(0).m_id;
    const uint32_t inArchive = m_feed.m_archive.At(0).m_id;
    // Appending alone records nothing: a GUID counts as saved after RememberSavedGuids has run for
    // its list.
    EXPECT_EQ(m_feed.SavedGuid(inFeed), nullptr);
    m_feed.RememberSavedGuids(kArticles);
    m_feed.RememberSavedGuids(kArchive);

    const uint32_t added = Editor().NewArticle(kArticles);
    Editor().SetArticleField(kArticles, inFeed, FeedField::kGuid, std::string("g-2"));
    ASSERT_NE(m_feed.SavedGuid(inFeed), nullptr);
    // The edit to g-2 is in memory only, so the record still gives g-1, the value in the file.
    EXPECT_EQ(*m_feed.SavedGuid(inFeed), "g-1");
    ASSERT_NE(m_feed.SavedGuid(inArchive), nullptr);
    EXPECT_EQ(m_feed.SavedGuid(added), nullptr);

    // Written again: the file holds the new GUID and the new article.
    m_feed.RememberSavedGuids(kArticles);
    EXPECT_EQ(*m_feed.SavedGuid(inFeed), "g-2");
    ASSERT_NE(m_feed.SavedGuid(added), nullptr);
    EXPECT_EQ(*m_feed.SavedGuid(added), Row(kArticles, added).m_guid);
}

TEST(GuidTextTest, UrnGuidsAreLowerCaseVersion4AndDiffer)
{
    const std::string first = CGuidText::NewUrnGuid();
    EXPECT_TRUE(IsUrnGuid(first)) << first;
    // Two calls in a row must not give the same value.
    EXPECT_NE(CGuidText::NewUrnGuid(), first);
}
