/*
 * Pins down how articles are found and sorted. Text is folded to a plain lower-case form, and both
 * the search words and the title sort keys are compared in that form. A query is set first and
 * then put to one article or to a list, which is answered with indices into that list. The search
 * keeps the texts it has read, so a changed article stays unseen until the search is told. Sorting
 * reorders a vector of such indices and leaves the list as it was.
 */
#include "core/pages/ArticleSearch.h"
#include "core/feed/FeedArticleList.h"
#include "core/pages/ArticleOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFeedArticle Article(uint32_t id, std::string title)
{
    CFeedArticle article;
    article.m_id = id;
    article.m_title = std::move(title);
    return article;
}

// The list's own order, 0 to count - 1, from which a sort starts.
std::vector<size_t> Indices(size_t count)
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < count; ++i)
        indices.push_back(i);
    return indices;
}

}  // namespace

TEST(ArticleSearchTest, FoldingIgnoresCaseAndAccentsAndSpellsOutUmlautsOnRequest)
{
    // plain is what Fold(in) gives and expanded what Fold(in, true) gives, where ä, ö and ü become
    // ae, oe and ue instead of just losing their dots.
    struct Case {
        std::string in;
        std::string plain;
        std::string expanded;
    };
    const Case cases[] = {
        {"Straße", "strasse", "strasse"},
        {"Müller ÄÖÜ", "muller aou", "mueller aeoeue"},
        {"Café CRÈME brûlée", "cafe creme brulee", "cafe creme brulee"},
        {"Cafe\xCC\x81", "cafe", "cafe"},  // e + combining acute
        {"Mu\xCC\x88ller", "muller", "mueller"},  // u + combining diaeresis
        {"Łódź Œuvre Æsir ẞ", "lodz oeuvre aesir ss", "lodz oeuvre aesir ss"},
        {"ΑΘΗΝΑ Москва", "αθηνα москва", "αθηνα москва"},
        {"a\xFF\xC3z", "a\xFF\xC3z", "a\xFF\xC3z"},  // bytes that are no UTF-8 stay
        {"2 × 3", "2 × 3", "2 × 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CArticleSearch::Fold(c.in), c.plain) << c.in;
        EXPECT_EQ(CArticleSearch::Fold(c.in, true), c.expanded) << c.in;
    }
}

TEST(ArticleSearchTest, EveryWordMustOccurInTheSearchedFields)
{
    // The words that should be found occur in one field each, so a hit proves that this very field
    // was searched.
    CFeedArticle article = Article(1, "Café am Markt");
    article.m_description = "<p>Herr <b>Müller</b> &amp; die Stra&szlig;e</p>";
    article.m_author = "Redaktion (Zoë Weiß)";
    article.m_category = "Lokales";
    article.m_guid = "urn:uuid:4711-abc";
    article.m_link = "https://example.org/onlyinlink";
    article.m_comments = "https://example.org/onlyincomments";

    struct Case {
        std::string query;
        bool found;
    };
    // A blank query has no word that could fail, so it matches. "p" would be found if tag names or
    // the link were searched, and "marktmuller" is one word that no single field holds.
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"cafe", true},
        {"CAFÉ", true},
        {"muller", true},
        {"mueller", true},
        {"Müller", true},
        {"strasse", true},
        {"straße", true},
        {"& die", true},  // the reference resolved
        {"amp", false},
        {"<b>", false},  // tags are no text
        {"p", false},
        {"zoe weiss", true},
        {"lokales", true},
        {"4711-ABC", true},
        {"uuid:4711", true},
        {"markt muller lokales", true},  // several words, several fields
        {"markt meier", false},  // every word must match
        {"onlyinlink", false},  // link and comments are not searched
        {"onlyincomments", false},
        {"marktmuller", false},
    };
    CArticleSearch search;
    for (const Case& c : cases) {
        search.SetQuery(c.query);
        EXPECT_EQ(search.Matches(article), c.found) << c.query;
    }
}

TEST(ArticleSearchTest, AnUmlautInTheQueryFindsItsSpellingWithE)
{
    CArticleSearch search;
    search.SetQuery("Müller");
    EXPECT_TRUE(search.Matches(Article(1, "Familie Mueller")));
    EXPECT_TRUE(search.Matches(Article(2, "Familie Muller")));
    EXPECT_FALSE(search.Matches(Article(3, "Familie Miller")));

    // A spelling with e finds the umlaut, decomposed too, but no plain vowel.
    struct Case {
        std::string query;
        std::string title;
        bool found;
    };
    // "blue" must not be cut down to "blu", which Blume contains. "ueber brucke" mixes both
    // spellings in one query, so the words are matched independently of each other.
    const Case cases[] = {
        {"mueller", "Müller", true},
        {"mueller", "Mu\xCC\x88ller", true},
        {"mueller", "Muller", false},
        {"blue", "Blume", false},
        {"blue", "Blue Note", true},
        {"goethe", "Göthe", true},
        {"oeffnungszeiten aendern", "Öffnungszeiten ändern sich", true},
        {"ueber brucke", "Über die Brücke", true},
        {"aeusserst", "Äußerst", true},
        {"aeusserst", "Äusserst", true},
        {"maerchen", "Marchen", false},
    };
    // A new id for each title keeps the cases separate articles, so no text kept under an id can
    // answer for another title.
    uint32_t id = 10;
    for (const Case& c : cases) {
        search.SetQuery(c.query);
        EXPECT_EQ(search.Matches(Article(++id, c.title)), c.found) << c.query << " in " << c.title;
    }
}

TEST(ArticleSearchTest, KeptTextsFollowTheArticlesOnceTold)
{
    CFeedArticleList list;
    list.Append(Article(1, "Alpha"));
    list.Append(Article(2, "Beta"));
    list.Append(Article(3, "Alphabet"));
    CArticleSearch search;
    search.SetQuery("alpha");
    EXPECT_EQ(search.Filter(list), (std::vector<size_t> {0, 2}));
    // The second argument holds the ids of articles to keep whatever the query says: id 2 is Beta
    // at index 1, which does not contain "alpha".
    EXPECT_EQ(search.Filter(list, {2}), (std::vector<size_t> {0, 1, 2}));

    list.At(1).m_title = "Alphorn";
    list.At(0).m_title = "Omega";
    // Forget takes an article's id, not its index. Id 2 is read anew as Alphorn, which still lacks
    // "alpha", while index 0 goes on matching by its old text Alpha.
    search.Forget(2);
    EXPECT_EQ(search.Filter(list), (std::vector<size_t> {0, 2}));  // the untold change is not seen yet
    // A new query does not refresh kept texts: index 0 still matches as Alpha, index 1 now matches
    // as Alphorn.
    search.SetQuery("alph");
    EXPECT_EQ(search.Filter(list), (std::vector<size_t> {0, 1, 2}));
    search.Recheck();
    EXPECT_EQ(search.Filter(list), (std::vector<size_t> {1, 2}));
}

TEST(ArticleOrderTest, SortsStablyByFoldedTextDateAndNumber)
{
    CFeedArticleList list;
    // Folded, these are beta, alpha, alpha, beta, gamma. Compared byte by byte, "Beta" would come
    // first and "Älpha" last.
    const char* titles[] = {"beta", "Älpha", "alpha", "Beta", "gamma"};
    // The first and third show the same clock time but lie an hour apart because of their zones.
    const char* dates[] = {"Sun, 12 Dec 2004 18:05:00 +0100", "", "Sun, 12 Dec 2004 18:05:00 GMT",
        "Mon, 03 Jan 2005 08:00:00 +0000", "Sat, 11 Dec 2004 23:59:59 -0500"};
    // Compared as text, 100 would come before 9.
    const int lengths[] = {10, 9, 100, 10, 0};
    for (uint32_t i = 0; i < 5; ++i) {
        CFeedArticle article = Article(i + 1, titles[i]);
        article.m_pubDate = dates[i];
        article.m_enclosureLength = lengths[i];
        list.Append(article);
    }
    struct Case {
        FeedField field;
        bool descending;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        // Equal keys keep the list's order in both directions.
        {FeedField::kTitle, false, {1, 2, 0, 3, 4}},
        {FeedField::kTitle, true, {4, 0, 3, 1, 2}},
        // By the moment, not the text: on 12 Dec 04:59, 17:05 and 18:05 UTC; no date first.
        {FeedField::kPubDate, false, {1, 4, 0, 2, 3}},
        {FeedField::kPubDate, true, {3, 2, 0, 4, 1}},
        {FeedField::kEnclosureLength, false, {4, 1, 0, 3, 2}},
        {FeedField::kEnclosureLength, true, {2, 0, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        // Each case needs fresh indices: the sort is stable, so ties would otherwise keep the
        // order the previous case left behind.
        std::vector<size_t> indices = Indices(list.Count());
        CArticleOrder::Sort(list, indices, c.field, c.descending);
        EXPECT_EQ(indices, c.order) << static_cast<int>(c.field) << (c.descending ? " descending" : " ascending");
    }
    // A subset, as a search leaves it, sorts among itself.
    std::vector<size_t> some {0, 3, 4};
    // Gamma (4) comes first, then the equal titles beta (0) and Beta (3) in the order they were
    // given.
    CArticleOrder::Sort(list, some, FeedField::kTitle, true);
    EXPECT_EQ(some, (std::vector<size_t> {4, 0, 3}));
    // A text that is no date yields no key.
    EXPECT_FALSE(CArticleOrder::DateKey("gestern"));
}
