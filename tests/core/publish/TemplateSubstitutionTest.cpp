/*
 * Checks how a template text and a feed become the output. The part between #ArticleBegin# and
 * #ArticleEnd# is repeated for the articles, feed placeholders are filled in around it, and a
 * suffix such as :html picks the escape for a value. Most tests add articles to the fixture's feed
 * and compare the whole result of Substitute(). The last one builds a CTemplateSubstitution and
 * compares its two ways of delivering: one string, or pieces handed to a callback that can stop
 * the work.
 */
#include "core/publish/TemplateSubstitution.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TemplateSubstitutionTest : public testing::Test {
protected:
    // The name passed here becomes the channel title: the first test expects "Hafen" in the output
    // without ever setting m_title.
    TemplateSubstitutionTest() : m_feed(m_context, "Hafen", false) {}

    // Returns the article held by the feed, not the local one that was appended, so a test can set
    // further fields through the reference. This relies on AppendArticle putting the new article
    // last.
    CFeedArticle& Add(const std::string& title, const std::string& link = "", const std::string& description = "")
    {
        CFeedArticle article;
        article.m_title = title;
        article.m_link = link;
        article.m_description = description;
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
        return m_feed.m_articles.At(m_feed.m_articles.Count() - 1);
    }

    std::string Export(const std::string& text) { return CTemplateSubstitution::Substitute(m_feed, text); }

    CAppContext m_context;
    CFeedDocument m_feed;
};

TEST_F(TemplateSubstitutionTest, BlockRepeatsPerArticleInOrderWithFeedFieldsAround)
{
    Add("Eins", "https://a.example/1");
    Add("Zwei", "https://a.example/2");
    // Goes into the archive list of the same feed and must not show up in the output.
    CFeedArticle archived;
    archived.m_title = "Archiviert";
    m_feed.AppendArticle(CFeedDocument::kArchive, archived);

    EXPECT_EQ(Export("<h1>#FeedTitle#</h1><ul>#ArticleBegin#<li><a href=\"#ArticleLink#\">#ArticleTitle#</a></li>"
                     "#ArticleEnd#</ul><p>#FeedTitle#</p>"),
        "<h1>Hafen</h1><ul><li><a href=\"https://a.example/1\">Eins</a></li><li><a href=\"https://a.example/2\">"
        "Zwei</a></li></ul><p>Hafen</p>");

    // Without articles the block disappears as a whole, and the page around it stays.
    m_feed.m_articles.Clear();
    EXPECT_EQ(Export("<ul>#ArticleBegin#<li>#ArticleTitle#</li>#ArticleEnd#</ul>"), "<ul></ul>");
}

TEST_F(TemplateSubstitutionTest, ValuesGoInExactlyAsHeld)
{
    m_feed.m_channel.m_title = "Fish & Chips";
    // The CR LF, the tags and the "&" are there to show that a placeholder without a suffix
    // changes nothing, neither escaping nor line ends.
    Add("A&B", "", "<p>Erste Zeile</p>\r\n<b>fett</b>").m_pubDate = "Sun, 02 Mar 2025 18:00:00 +0100";

    EXPECT_EQ(Export("#FeedTitle##ArticleBegin#[#ArticleTitle#|#ArticleDescription#|#ArticleDateTime#]#ArticleEnd#"),
        "Fish & Chips[A&B|<p>Erste Zeile</p>\r\n<b>fett</b>|Sun, 02 Mar 2025 18:00:00 +0100]");
}

TEST_F(TemplateSubstitutionTest, EveryFeedPlaceholderHasItsField)
{
    struct Case {
        const char* placeholder;
        std::string CFeedChannel::*field;
    };
    const Case cases[] = {
        {"FeedTitle", &CFeedChannel::m_title},
        {"FeedLink", &CFeedChannel::m_link},
        {"FeedDescription", &CFeedChannel::m_description},
        {"FeedPubDateTime", &CFeedChannel::m_pubDate},
        {"FeedLastMDateTime", &CFeedChannel::m_lastBuildDate},
        {"FeedAuthor", &CFeedChannel::m_managingEditor},
        {"FeedWebmaster", &CFeedChannel::m_webMaster},
        {"FeedCopyRight", &CFeedChannel::m_copyright},
        {"FeedEditor", &CFeedChannel::m_generator},
        {"FeedCategory", &CFeedChannel::m_category},
        {"FeedCategoryURL", &CFeedChannel::m_categoryDomain},
        {"FeedRating", &CFeedChannel::m_rating},
        {"FeedLanguage", &CFeedChannel::m_language},
        {"FeedDocs", &CFeedChannel::m_docs},
        {"FeedImageURL", &CFeedChannel::m_imageUrl},
        {"FeedImageTitle", &CFeedChannel::m_imageTitle},
        {"FeedImageLink", &CFeedChannel::m_imageLink},
        {"FeedImageDesc", &CFeedChannel::m_imageDescription},
    };
    for (const Case& c : cases) {
        // The value contains the placeholder's own name, so two entries with swapped fields would
        // show up as a mismatch and not pass by chance.
        m_feed.m_channel.*c.field = std::string("Wert von ") + c.placeholder;
        EXPECT_EQ(Export(std::string("[#") + c.placeholder + "#]"), std::string("[Wert von ") + c.placeholder + "]");
        m_feed.m_channel.*c.field = "";
    }
    // A width of 0 stands for no width and is written as empty text, not as "0".
    m_feed.m_channel.m_imageWidth = 0;
    m_feed.m_channel.m_imageHeight = 88;
    EXPECT_EQ(Export("[#FeedImageWidth#][#FeedImageHeight#]"), "[][88]");

    CFeedArticle& article = Add("T", "L", "D");
    article.m_pubDate = "P";
    article.m_guid = "G";
    article.m_author = "A";
    article.m_category = "C";
    article.m_enclosureUrl = "E";
    EXPECT_EQ(Export("#ArticleBegin##ArticleTitle#,#ArticleLink#,#ArticleDescription#,#ArticleDateTime#,"
                     "#ArticleGUID#,#ArticleAuthor#,#ArticleCategory#,#ArticleEnclosureURL##ArticleEnd#"),
        "T,L,D,P,G,A,C,E");
}

TEST_F(TemplateSubstitutionTest, FeedTextIsNeverReadAsTemplate)
{
    // The values hold placeholders that exist. They must come out as written, which means that an
    // inserted value isn't scanned again; a second pass over the finished text would replace them.
    m_feed.m_channel.m_title = "Titel mit #FeedLink# und #ArticleBegin#";
    m_feed.m_channel.m_link = "https://hafen.example";
    Add("Artikel #ArticleLink# #FeedTitle#", "https://a.example/1", "#ArticleTitle#");

    EXPECT_EQ(Export("#FeedTitle# #FeedLink##ArticleBegin#|#ArticleTitle#|#ArticleLink#|#ArticleDescription#"
                     "#ArticleEnd#"),
        "Titel mit #FeedLink# und #ArticleBegin# https://hafen.example|Artikel #ArticleLink# #FeedTitle#|"
        "https://a.example/1|#ArticleTitle#");
}

TEST_F(TemplateSubstitutionTest, PlaceholdersOnlyWhereTheyBelong)
{
    // A "#" that starts no placeholder costs just itself, and the scan resumes right behind it. In
    // "#FeedTitle ##FeedTitle#" the name with the blank doesn't match and the next "#" finds no
    // name either, but the third one starts a real placeholder, which gives "#FeedTitle #Hafen".
    m_feed.m_channel.m_title = "Hafen";
    Add("Eins");
    // Feed placeholders inside the block and article placeholders outside it stay as written;
    // so do unknown names, wrong case and lone or stray "#"s.
    EXPECT_EQ(Export("#ArticleTitle# #feedtitle# #Nope# ## #FeedTitle ##FeedTitle#"
                     "#ArticleBegin#[#FeedTitle# #ArticleTitle#]#ArticleEnd# #ArticleEnd# color: #fff;"),
        "#ArticleTitle# #feedtitle# #Nope# ## #FeedTitle #Hafen[#FeedTitle# Eins] #ArticleEnd# color: #fff;");
    // A "#" whose partner is far away is no placeholder, and the scan goes on after it.
    EXPECT_EQ(Export("#" + std::string(60, 'x') + "#FeedTitle#"), "#" + std::string(60, 'x') + "Hafen");
    // Every "#ArticleBegin#" left in the page receives the articles.
    EXPECT_EQ(Export("<#ArticleBegin#(#ArticleTitle#)#ArticleEnd#><#ArticleBegin#>"), "<(Eins)><(Eins)>");
}

TEST_F(TemplateSubstitutionTest, TemplateWithoutABlockGivesThePageAlone)
{
    m_feed.m_channel.m_title = "Hafen";
    // The article is there to show that it stays out. A block needs a begin marker with an end
    // marker after it; with one of them missing, or both in the wrong order, the markers vanish
    // and the text between them remains as part of the page. That is why #ArticleTitle# isn't
    // filled in below.
    Add("Eins");
    EXPECT_EQ(Export("<h1>#FeedTitle#</h1>"), "<h1>Hafen</h1>");
    EXPECT_EQ(Export("a#ArticleBegin#b#ArticleTitle#c"), "ab#ArticleTitle#c");
    EXPECT_EQ(Export("a#ArticleEnd#b#ArticleTitle#c"), "ab#ArticleTitle#c");
    EXPECT_EQ(Export("a#ArticleEnd#b#ArticleTitle#c#ArticleBegin#d"), "ab#ArticleTitle#cd");
    EXPECT_EQ(Export(""), "");
}

TEST_F(TemplateSubstitutionTest, EscapeSuffixes)
{
    m_feed.m_channel.m_title = "Tom & \"Jerry\"";
    CFeedArticle& article = Add("<b>Grüße</b> & 'mehr'", "https://a.example/?a=1&b=2", "<p>Fish &amp; Chips</p>");
    article.m_author = "a,b";

    // The csv form wraps the value in quotes and doubles those inside, so Tom & "Jerry" becomes
    // "Tom & ""Jerry""". An unknown suffix such as :json leaves the whole placeholder as written.
    EXPECT_EQ(Export("#FeedTitle:html#|#FeedTitle:xml#|#FeedTitle:csv#|#FeedTitle:text#|#FeedTitle:json#"),
        "Tom &amp; &quot;Jerry&quot;|Tom &amp; &quot;Jerry&quot;|\"Tom & \"\"Jerry\"\"\"|Tom & \"Jerry\"|"
        "#FeedTitle:json#");
    // The html and xml forms differ in the apostrophe: &#39; in the first, &apos; in the second.
    EXPECT_EQ(Export("#ArticleBegin#<a href=\"#ArticleLink:html#\">#ArticleTitle:html#</a>#ArticleAuthor:csv#,"
                     "#ArticleDescription:text#,#ArticleTitle:xml##ArticleEnd#"),
        "<a href=\"https://a.example/?a=1&amp;b=2\">&lt;b&gt;Grüße&lt;/b&gt; &amp; &#39;mehr&#39;</a>\"a,b\","
        "Fish & Chips,&lt;b&gt;Grüße&lt;/b&gt; &amp; &apos;mehr&apos;");
}

TEST_F(TemplateSubstitutionTest, DescriptionsAreHtmlEveryOtherFieldPlainText)
{
    m_feed.m_channel.m_title = "geändert & <neu>";
    m_feed.m_channel.m_description = "<p>Neues</p><p>vom <b>Hafen</b><script>x()</script></p>";
    // In spite of its name this field counts as plain text, so :text must keep "<alt>" where it
    // would strip a tag from the channel's description.
    m_feed.m_channel.m_imageDescription = "Logo <alt>";
    m_feed.m_channel.m_link = "javascript:alert(1)";
    CFeedArticle& article = Add("<Eins>", "https://a.example/1?a=1&b=2", "Text<br>mit <i onclick=\"x()\">Umbruch</i>");
    article.m_author = "anna@a.example (Anna <A.>)";
    article.m_enclosureUrl = "data:audio/mpeg,x";

    // :text reduces HTML to text and leaves plain text whole.
    EXPECT_EQ(Export("#FeedTitle:text#|#FeedDescription:text#|#FeedImageDesc:text#"
                     "#ArticleBegin#|#ArticleTitle:text#|#ArticleDescription:text#|#ArticleAuthor:text##ArticleEnd#"),
        "geändert & <neu>|Neues\nvom Hafen|Logo <alt>|<Eins>|Text\nmit Umbruch|anna@a.example (Anna <A.>)");
    // :safehtml sanitises HTML and escapes plain text.
    EXPECT_EQ(Export("#FeedTitle:safehtml#|#FeedDescription:safehtml#"
                     "#ArticleBegin#|#ArticleTitle:safehtml#|#ArticleDescription:safehtml##ArticleEnd#"),
        "geändert &amp; &lt;neu&gt;|<p>Neues</p><p>vom <b>Hafen</b></p>|&lt;Eins&gt;|Text<br>mit <i>Umbruch</i>");
    // :url writes safe addresses of any field, escaped, and nothing else.
    EXPECT_EQ(Export("[#FeedLink:url#]#ArticleBegin#[#ArticleLink:url#][#ArticleEnclosureURL:url#]#ArticleEnd#"),
        "[][https://a.example/1?a=1&amp;b=2][]");
}

TEST_F(TemplateSubstitutionTest, LargeFeedsArriveInPiecesAndAWriteFailureStops)
{
    // The descriptions alone come to 600,000 bytes, enough for the output to be handed over in
    // more than one piece. The test pins neither the size of a piece nor their number.
    for (int i = 0; i < 3000; ++i)
        Add("Artikel " + std::to_string(i), "", std::string(200, 'x'));
    const CTemplateSubstitution substitution("<ul>#ArticleBegin#<li>#ArticleTitle# #ArticleDescription#</li>"
                                             "#ArticleEnd#</ul>");

    std::string joined;
    int pieces = 0;
    EXPECT_TRUE(substitution.Fill(m_feed, [&](std::string_view piece) {
        joined.append(piece);
        ++pieces;
        return true;
    }));
    EXPECT_GT(pieces, 1);
    // Joined in the order of the calls, the pieces must equal the one-string form byte for byte.
    EXPECT_EQ(joined, substitution.Fill(m_feed));
    EXPECT_TRUE(joined.ends_with("<li>Artikel 2999 " + std::string(200, 'x') + "</li></ul>"));

    int calls = 0;
    // The callback refuses the first piece, since ++calls is 1 and 1 < 1 is false. Fill must then
    // return false without calling again, although plenty of output is left.
    EXPECT_FALSE(substitution.Fill(m_feed, [&](std::string_view) { return ++calls < 1; }));
    EXPECT_EQ(calls, 1);
}

}  // namespace
