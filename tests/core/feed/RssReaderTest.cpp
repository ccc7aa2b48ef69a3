/*
 * Tests what CRssReader::ReadFeed makes of an RSS file: whether it accepts the file, what it
 * stores for the elements it finds, and what it leaves alone when it refuses. Feed, Fixture and
 * FromText only give a CFeedDocument a location; nothing is loaded until ReadFeed opens that path
 * and fills the channel and the article list. The feeds start with the title "Constructed", so a
 * test that still finds it afterwards knows the reader didn't assign one. The final test also
 * saves through CRssWriter and compares the kept elements of the saved file with those of its
 * source.
 */
#include "core/feed/RssReader.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssWriter.h"
#include "support/KeptElements.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The trailing slash is part of the value because tests append a file name directly, as in kData +
// "rss091-latin1.xml".
const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";

// googletest builds a new fixture object for each TEST_F, so neither the context nor the log
// carries state from one test to the next. Feed files written by a test go to m_feeds, apart from
// the user data folder that the log is given.
class RssReaderTest : public ::testing::Test {
protected:
    RssReaderTest() : m_log(m_data.Path(), kTidewrightVersion)
    {
        // The context holds a plain pointer to the log. The log is a member of the fixture, so it
        // outlives the feeds, which are locals of the test bodies and were built on this context.
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pLog = &m_log;
    }

    // A feed about to be read, as the open command constructs it.
    std::unique_ptr<CFeedDocument> Feed(const std::string& folder, const std::string& file)
    {
        // The constructor's title ends up in m_channel.m_title. Tests for refused files and for
        // missing elements compare against exactly this word, so changing it here means changing
        // them too.
        auto feed = std::make_unique<CFeedDocument>(m_context, "Constructed", false);
        feed->m_location.m_folder = folder;
        feed->m_location.m_fileName = file;
        return feed;
    }

    std::unique_ptr<CFeedDocument> Fixture(const std::string& file) { return Feed(kData, file); }

    // Every call writes the same feed.xml, so a feed must be read before the next call replaces
    // its text. The tests that loop over texts construct, read and check one feed per pass for
    // this reason.
    std::unique_ptr<CFeedDocument> FromText(const std::string& text)
    {
        m_feeds.Write("feed.xml", text);
        return Feed(m_feeds.Path(), "feed.xml");
    }

    // Members are initialised in the order of declaration, and the constructor passes
    // m_data.Path() to m_log. m_data therefore has to stay above m_log.
    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    CAppContext m_context;
};

// Whatever the file's encoding, the text stored in the feed is UTF-8, which is why the expected
// titles are spelled as bytes: \xC3\xA9 is é and \xE2\x82\xAC is the euro sign. The encoding
// itself is stored under the name the file declares. A hex escape swallows all hex digits after
// it, so a title with a letter from a to f right behind an escape would need its literal split.
TEST_F(RssReaderTest, ReadsFilesInTheirDeclaredEncoding)
{
    struct Case {
        const char* file;
        const char* encoding;
        const char* title;
    } cases[] = {
        {"rss091-latin1.xml", "ISO-8859-1", "Caf\xC3\xA9 M\xC3\xBCller"},
        {"windows-1252.xml", "windows-1252", "\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"utf16.xml", "UTF-16", "\xC3\x84rger \xCE\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const Case& c : cases) {
        auto feed = Fixture(c.file);
        ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted()) << c.file;
        // The version doesn't tell the accepted formats apart: the file named rss091 comes out as
        // kVersion20 like the others.
        EXPECT_EQ(feed->m_channel.m_version, CFeedDocument::kVersion20) << c.file;
        EXPECT_EQ(feed->m_channel.m_encoding, c.encoding);
        EXPECT_EQ(feed->m_channel.m_title, c.title);
    }
}

TEST_F(RssReaderTest, RefusesWhatIsNoRssFeedOfAKnownVersion)
{
    // Both archive names get the bytes of a feed that reads without error, so the difference
    // between their results can come from the name alone.
    const std::string valid = TempFolder::Read(kData + "rss091-latin1.xml");
    m_feeds.Write("feed_Archive.ar", valid);
    m_feeds.Write("feed_archive.ar", valid);
    // As a number 2.00 equals 2.0, yet the row below expects a refusal: the version is matched as
    // text. The next file has a valid rss element, but inside another root, and only the root
    // counts.
    m_feeds.Write("rss-200.xml", "<rss version='2.00'><channel/></rss>");
    m_feeds.Write("root-not-rss.xml", "<feed version='2.0'><rss version='2.0'/></feed>");

    using Result = CRssReader::Result;
    // A row with kNone expects a complete read, any other cause a refusal. Rows for malformed and
    // unreadable files give no detail: their wording isn't fixed here, but the loop still demands
    // that it isn't empty.
    struct Case {
        std::string folder;
        const char* file;
        Result::Cause cause;  // kNone: read completely
        std::string detail = {};
    } cases[] = {
        {kData, "rdf-root.xml", Result::kNotRss, "<rdf:RDF>"},
        {kData, "rss-version-201.xml", Result::kNotRss, "<rss version=\"2.01\">"},
        {kData, "rss-no-version.xml", Result::kNotRss, "<rss> without a version"},
        {kData, "not-well-formed.xml", Result::kMalformed}, {kData, "no-such-file.xml", Result::kUnreadable},
        {m_feeds.Path(), "feed_Archive.ar", Result::kArchiveName, "feed_Archive.ar"},
        {m_feeds.Path(), "rss-200.xml", Result::kNotRss, "<rss version=\"2.00\">"},
        {m_feeds.Path(), "root-not-rss.xml", Result::kNotRss, "<feed>"},
        {m_feeds.Path(), "feed_archive.ar", Result::kNone},  // the archive ending is compared exactly
    };
    for (const Case& c : cases) {
        auto feed = Feed(c.folder, c.file);
        const Result result = CRssReader::ReadFeed(*feed);
        EXPECT_EQ(result.m_cause, c.cause) << c.file;
        // The outcome follows from the cause, so the table needs no column for it: kNone goes with
        // kComplete and everything else with kRefused.
        EXPECT_EQ(result.m_outcome, c.cause == Result::kNone ? Result::kComplete : Result::kRefused) << c.file;
        if (!c.detail.empty()) {
            EXPECT_EQ(result.m_detail, c.detail) << c.file;
        }
        if (c.cause != Result::kNone) {
            EXPECT_FALSE(result.m_detail.empty()) << c.file;
            // A refusal must leave the feed as constructed. The version stays unknown even for
            // files whose root is an rss element, such as the one with version 2.01.
            EXPECT_EQ(feed->m_channel.m_version, CFeedDocument::kVersionUnknown) << c.file;
            EXPECT_EQ(feed->m_channel.m_title, "Constructed") << c.file;
        }
    }
}

TEST_F(RssReaderTest, UnsafeOrBrokenFilesLeaveTheFeedAsItWas)
{
    // The text stops after the second item with channel and rss still open. Its error shows up
    // only at the end of the input, when a title and two items have already gone by, so a reader
    // that filled the feed while parsing would leave "T" and two articles behind.
    const std::string items = "<?xml version='1.0' encoding='ISO-8859-1'?><rss version='2.0'><channel><title>T</title>"
                              "<item><title>1</title></item><item><title>2</title></item>";
    m_feeds.Write("truncated.xml", items);
    // This one closes both elements correctly and then adds a second root, which XML doesn't
    // allow. The error comes after a whole valid feed.
    m_feeds.Write("extra-root.xml", items + "</channel></rss><rss version='2.0'/>");
    // A pipe with no writer: opening it must not wait for one.
    ASSERT_EQ(mkfifo((m_feeds.Path() + "pipe.xml").c_str(), 0600), 0);
    struct Case {
        std::string folder;
        const char* file;
    } cases[] = {
        {kData, "billion-laughs.xml"},
        {m_feeds.Path(), "truncated.xml"},
        {m_feeds.Path(), "extra-root.xml"},
        {m_feeds.Path(), "pipe.xml"},
    };
    for (const Case& c : cases) {
        auto feed = Feed(c.folder, c.file);
        EXPECT_FALSE(CRssReader::ReadFeed(*feed).Accepted()) << c.file;
        EXPECT_EQ(feed->m_channel.m_title, "Constructed") << c.file;
        // The two texts written above declare ISO-8859-1, so an encoding stored before the parse
        // had succeeded would be visible here.
        EXPECT_EQ(feed->m_channel.m_encoding, "") << c.file;
        EXPECT_EQ(feed->m_channel.m_version, CFeedDocument::kVersionUnknown) << c.file;
        EXPECT_TRUE(feed->m_articles.Empty()) << c.file;
    }

    // External entities are never fetched; internal ones resolve.
    auto feed = Fixture("external-entity.xml");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    // The external entity leaves nothing between the brackets, and the feed is still accepted: an
    // entity that isn't fetched is no reason to refuse.
    EXPECT_EQ(feed->m_channel.m_title, "[] Tidewright");
}

TEST_F(RssReaderTest, ReadsEveryChannelElementAndOnlyTheFirstOfEach)
{
    auto feed = Fixture("channel-full.xml");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_encoding, "UTF-8");
    EXPECT_EQ(feed->m_channel.m_styleType, "text/xsl");
    EXPECT_EQ(feed->m_channel.m_styleHref, "style.xsl");
    EXPECT_EQ(feed->m_channel.m_styleTitle, "Plain");
    EXPECT_EQ(feed->m_channel.m_styleCharset, "UTF-8");
    EXPECT_EQ(feed->m_channel.m_styleMedia, "screen");
    EXPECT_EQ(feed->m_channel.m_title, "Full & complete");
    EXPECT_EQ(feed->m_channel.m_link, "http://example.com/");
    // Descriptions get CR LF line ends, although an XML parser hands over plain line feeds.
    EXPECT_EQ(feed->m_channel.m_description, "First line\r\nsecond line");
    EXPECT_EQ(feed->m_channel.m_pubDate, "Mon, 01 Jan 2024 10:00:00 +0100");
    EXPECT_EQ(feed->m_channel.m_lastBuildDate, "Tue, 02 Jan 2024 11:00:00 +0100");
    EXPECT_EQ(feed->m_channel.m_managingEditor, "editor@example.com");
    EXPECT_EQ(feed->m_channel.m_webMaster, "web@example.com");
    EXPECT_EQ(feed->m_channel.m_copyright, "(c) 2024");
    EXPECT_EQ(feed->m_channel.m_category, "News");
    EXPECT_EQ(feed->m_channel.m_categoryDomain, "http://example.com/cats");
    EXPECT_EQ(feed->m_channel.m_rating, "PICS");
    EXPECT_EQ(feed->m_channel.m_generator, "Hand");
    EXPECT_EQ(feed->m_channel.m_language, "en");
    EXPECT_EQ(feed->m_channel.m_docs, "http://example.com/docs");
    EXPECT_EQ(feed->m_channel.m_ttl, "60");
    // Several hour or day elements are joined into one string with semicolons. The writer splits
    // the string again: "0;6;12" becomes three hour elements.
    EXPECT_EQ(feed->m_channel.m_skipHours, "0;23");
    EXPECT_EQ(feed->m_channel.m_skipDays, "Saturday;Sunday");
    EXPECT_EQ(feed->m_channel.m_imageUrl, "http://example.com/logo.png");
    EXPECT_EQ(feed->m_channel.m_imageTitle, "Logo");
    EXPECT_EQ(feed->m_channel.m_imageLink, "http://example.com/");
    EXPECT_EQ(feed->m_channel.m_imageDescription, "Logo\r\ntext");
    EXPECT_EQ(feed->m_channel.m_imageWidth, 88);
    EXPECT_EQ(feed->m_channel.m_imageHeight, 31);
    EXPECT_EQ(feed->m_articles.Count(), 0u);
    // Reading isn't an edit, so a feed that was just read doesn't count as changed.
    EXPECT_EQ(feed->m_changed, 0);
}

TEST_F(RssReaderTest, MissingChannelElementsKeepTheirValues)
{
    auto feed =
        FromText("<rss version='0.92'><channel><link>l</link><image><width>wide</width></image></channel></rss>");
    // Set before the read, so that a reader that clears the encoding when the file declares none
    // can be told from one that leaves it alone.
    feed->m_channel.m_encoding = "kept";
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_title, "Constructed");
    EXPECT_EQ(feed->m_channel.m_encoding, "kept");  // no declaration names one
    EXPECT_EQ(feed->m_channel.m_link, "l");
    // "wide" is no number. The feed is accepted all the same and the width is 0.
    EXPECT_EQ(feed->m_channel.m_imageWidth, 0);
    EXPECT_EQ(feed->m_channel.m_category, "");
}

TEST_F(RssReaderTest, ReadsItemColumnsWithTheirDefaults)
{
    auto feed = Fixture("items.xml");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    ASSERT_EQ(feed->m_articles.Count(), 3u);

    const CFeedArticle& full = feed->m_articles.At(0);
    EXPECT_EQ(full.m_title, "First");
    EXPECT_EQ(full.m_link, "http://example.com/1");
    EXPECT_EQ(full.m_description, "<p>One</p>\r\nand two");
    EXPECT_EQ(full.m_pubDate, "Wed, 03 Jan 2024 12:00:00 +0100");
    EXPECT_EQ(full.m_author, "a@example.com");
    EXPECT_EQ(full.m_guid, "id-1");
    EXPECT_EQ(full.m_isPermaLink, 0);
    EXPECT_EQ(full.m_comments, "http://example.com/1#c");
    EXPECT_EQ(full.m_category, "Tech");
    EXPECT_EQ(full.m_categoryDomain, "http://example.com/cats");
    EXPECT_EQ(full.m_source, "Source");
    EXPECT_EQ(full.m_sourceUrl, "http://example.com/src.xml");
    EXPECT_EQ(full.m_enclosureUrl, "http://example.com/a.mp3");
    EXPECT_EQ(full.m_enclosureLength, 12);
    EXPECT_EQ(full.m_enclosureType, "audio/mpeg");

    const CFeedArticle& capitalFalse = feed->m_articles.At(1);
    EXPECT_EQ(capitalFalse.m_guid, "id-2");
    EXPECT_EQ(capitalFalse.m_isPermaLink, 1);
    // The type is stored although the length is 0: the columns of an enclosure don't depend on one
    // another.
    EXPECT_EQ(capitalFalse.m_enclosureType, "audio/ogg");
    EXPECT_EQ(capitalFalse.m_enclosureLength, 0);

    // Taken as a copy, so clearing the id doesn't touch the list. The id is given to the article
    // in the list and would be the one difference from a default article; with it cleared, every
    // column has to hold its default.
    CFeedArticle empty = feed->m_articles.At(2);
    empty.m_id = 0;
    EXPECT_EQ(empty, CFeedArticle());
}

TEST_F(RssReaderTest, StyleSheetValuesRunToTheQuoteThatOpenedThem)
{
    // An empty expectation means that nothing was stored. In the unclosed row the quote before
    // text/xsl has no partner and x has no quote at all, so type and href both stay empty. With
    // two instructions the later one replaces just the values it names: href goes from 1 to 2
    // while type keeps a. In the last row the first two-byte character stands in for the opening
    // quote; dropping one byte of it would leave a stray \x9D in front of the value.
    struct Case {
        const char* instructions;
        const char* type;
        const char* href;
        const char* title;
    } cases[] = {
        {"<?xml-stylesheet type='text/xsl' href='a.xsl'?>", "text/xsl", "a.xsl", ""},
        {"<?xml-stylesheet type=\"text/css\" href=\"b.css\" title=\"Bob's\"?>", "text/css", "b.css", "Bob's"},
        {"<?xml-stylesheet type=\"text/css\" href='c.css'?>", "text/css", "c.css", ""},
        {"<?xml-stylesheet type='text/xsl href=x?>", "", "", ""},  // never closed
        {"<?xml-stylesheet type='a' href='1'?><?xml-stylesheet href='2' title='t'?>", "a", "2", "t"},
        // A character standing where the quote belongs is skipped whole: the value stays UTF-8.
        {"<?xml-stylesheet type=\xC3\x9D\xC3\x9Dx' href='a'?>", "\xC3\x9Dx", "a", ""},
    };
    for (const Case& c : cases) {
        // An XML declaration is valid only at the very start of a document and the instructions
        // belong before the root, hence this order.
        auto feed =
            FromText(std::string("<?xml version='1.0'?>") + c.instructions + "<rss version='2.0'><channel/></rss>");
        ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted()) << c.instructions;
        EXPECT_EQ(feed->m_channel.m_styleType, c.type) << c.instructions;
        EXPECT_EQ(feed->m_channel.m_styleHref, c.href) << c.instructions;
        EXPECT_EQ(feed->m_channel.m_styleTitle, c.title) << c.instructions;
        EXPECT_EQ(feed->m_channel.m_styleMedia, "") << c.instructions;
    }
}

TEST_F(RssReaderTest, LineFeedsBecomeCrLfWithoutDoublingACarriageReturn)
{
    EXPECT_EQ(CRssReader::WithCrLf("a\nb\n"), "a\r\nb\r\n");
    // The first line feed has no character before it and still gets its CR; the second already
    // follows one and is left alone.
    EXPECT_EQ(CRssReader::WithCrLf("\na\r\nb"), "\r\na\r\nb");
    // A CR written as a reference escapes the parser's line-end handling. So "x&#13;" and a line
    // feed arrive as CR LF and stay so, while the lone &#10; after "one" arrives as LF and gains a
    // CR.
    auto feed = FromText("<rss version='2.0'><channel><description>x&#13;\ny</description>"
                         "<item><description>one&#10;two&#13;&#10;three</description></item></channel></rss>");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_description, "x\r\ny");
    EXPECT_EQ(feed->m_articles.At(0).m_description, "one\r\ntwo\r\nthree");
}

TEST_F(RssReaderTest, ManyItemsKeepFileOrderWithDistinctIds)
{
    for (const int count : {10, 50000}) {
        std::string text = "<rss version='2.0'><channel>\n";
        for (int i = 0; i < count; ++i)
            text += "<item><title>" + std::to_string(i) + "</title><guid>g" + std::to_string(i) + "</guid></item>\n";
        text += "</channel></rss>";
        auto feed = FromText(text);
        ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        ASSERT_EQ(feed->m_articles.Count(), static_cast<size_t>(count));
        std::set<uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(feed->m_articles.At(i).m_title, std::to_string(i));
            // A set drops duplicates, so its size equals the number of items only if no id was
            // given twice.
            ids.insert(feed->m_articles.At(i).m_id);
        }
        EXPECT_EQ(ids.size(), static_cast<size_t>(count));
    }
}

// Everything the program doesn't model is kept where it stands, with all it holds: elements of a
// namespace, those RSS doesn't define and those it has elsewhere. Only a second copy of an element
// the program models once is dropped.
TEST_F(RssReaderTest, KeepsWhatItDoesNotModelAndDropsOnlySecondCopies)
{
    auto feed = FromText(R"(<rss version="2.0" xmlns:x="urn:x" xmlns:atom="http://www.w3.org/2005/Atom">
<x:before/>
<channel>
  <x:first/>
  <title>T</title>
  <title>second title: dropped</title>
  <cloud domain="d" port="80" path="/p" registerProcedure="r" protocol="soap"/>
  <category>one</category>
  <unknown>kept</unknown>
  <category>two</category>
  <hour>5</hour>
  <textInput><title>t</title></textInput>
  <y:undeclared>kept: its prefix names no namespace</y:undeclared>
  <local xmlns="urn:default"><child/></local>
  <image><url>u</url><x:width/><caption>c</caption><title>i</title><url>second url: dropped</url></image>
  <item>
    <x:top/>
    <title>I</title>
    <enclosure url="a"/>
    <category>c1</category>
    <enclosure url="b"/>
    <category>c2</category>
    <atom:link href="h"/>
    <guid>g</guid>
    <guid>second guid: dropped</guid>
    <comments>c</comments>
    <categories><category>c3</category><category>c4</category></categories>
    <item>nested item: kept</item>
  </item>
  <x:after/>
</channel>
<item><title>after the channel</title></item>
</rss>)");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_title, "T");
    EXPECT_EQ(feed->m_channel.m_category, "one");
    // The kept names stand in file order. The category here is the second one, "two", because the
    // first went into m_category. The second title is missing since the program models that
    // element once, and hour and textInput are kept because the channel isn't where the program
    // models them.
    EXPECT_EQ(feed->m_channel.m_extensions.Names(),
        (std::vector<std::string> {
            "x:first", "cloud", "unknown", "category", "hour", "textInput", "y:undeclared", "local", "x:after"}));
    EXPECT_EQ(feed->m_channel.m_imageUrl, "u");
    EXPECT_EQ(feed->m_channel.m_imageTitle, "i");
    EXPECT_EQ(feed->m_channel.m_imageExtensions.Names(), (std::vector<std::string> {"x:width", "caption"}));
    // The caption follows url and x:width and precedes title. Its place names the modelled element
    // before it, url, and not the kept one in between.
    EXPECT_EQ(feed->m_channel.m_imageExtensions.At(1).m_place, CFeedExtensions::kImageUrl);
    // The item behind the channel is kept as an element of rss and doesn't become an article,
    // which is why the article count below is 1.
    EXPECT_EQ(feed->m_channel.m_rssExtensions.Names(), (std::vector<std::string> {"x:before", "item"}));
    EXPECT_EQ(feed->m_channel.m_rssExtensions.At(0).m_place, CFeedExtensions::kRssBeforeChannel);
    EXPECT_EQ(feed->m_channel.m_rssExtensions.At(1).m_place, CFeedExtensions::kRssAfterChannel);
    ASSERT_EQ(feed->m_articles.Count(), 1u);
    const CFeedArticle& item = feed->m_articles.At(0);
    EXPECT_EQ(item.m_enclosureUrl, "a");
    EXPECT_EQ(item.m_category, "c1");
    EXPECT_EQ(item.m_guid, "g");
    EXPECT_EQ(item.m_extensions.Names(),
        (std::vector<std::string> {"x:top", "enclosure", "category", "atom:link", "categories", "item"}));
    EXPECT_EQ(item.m_extensions.At(1).m_xml, R"(<enclosure url="b"/>)");
    EXPECT_EQ(
        item.m_extensions.At(4).m_xml, R"(<categories><category>c3</category><category>c4</category></categories>)");
    // comments stands directly before categories, but the place is the enclosure. What counts is
    // the element that the writer puts out last among those already seen, so that categories is
    // saved behind everything that preceded it.
    EXPECT_EQ(item.m_extensions.At(4).m_place, CFeedExtensions::kItemEnclosure);
}

TEST_F(RssReaderTest, FeedWithoutKeptElementsHoldsNone)
{
    // RSS elements in a default namespace are read as before; nothing of them is kept twice.
    auto feed = FromText(R"(<rss version="2.0" xmlns="http://backend.userland.com/rss2">
<channel><title>T</title><item><title>I</title><category>c</category></item></channel></rss>)");
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_title, "T");
    EXPECT_EQ(feed->m_articles.At(0).m_category, "c");
    EXPECT_TRUE(feed->m_channel.m_extensions.Empty());
    EXPECT_TRUE(feed->m_articles.At(0).m_extensions.Empty());
    // The xmlns on rss leaves no recorded namespace either.
    EXPECT_EQ(feed->m_channel.m_namespaces.Count(), 0u);
}

TEST_F(RssReaderTest, HostileExtensionsAreRefusedOrKeptWithoutBlowUp)
{
    // Nesting beyond the parser's depth limit and an entity bomb are refused as a whole feed.
    std::string deep = "<rss version='2.0' xmlns:x='urn:x'><channel><title>T</title><item><x:deep>";
    for (int i = 0; i < 10000; ++i)
        deep += "<x:a>";
    for (int i = 0; i < 10000; ++i)
        deep += "</x:a>";
    deep += "</x:deep></item></channel></rss>";
    std::string bomb = TempFolder::Read(kData + "billion-laughs.xml");
    // The 21 characters are the whole title element: 7 for the start tag, 6 for the entity and 8
    // for the end tag. Should the fixture lose this text, find returns npos and replace throws, so
    // the test can't go on with an unchanged file. The new element declares x itself and needs
    // nothing from the root.
    bomb.replace(bomb.find("<title>&lol9;</title>"), 21, "<x:bomb xmlns:x='urn:x'>&lol9;</x:bomb>");
    for (const std::string& text : {deep, bomb}) {
        auto feed = FromText(text);
        EXPECT_FALSE(CRssReader::ReadFeed(*feed).Accepted());
        EXPECT_EQ(feed->m_channel.m_title, "Constructed");
        EXPECT_TRUE(feed->m_articles.Empty());
        EXPECT_TRUE(feed->m_channel.m_extensions.Empty());
        EXPECT_EQ(feed->m_channel.m_namespaces.Count(), 0u);
    }

    // Thousands of declarations on rss and on one element, and thousands of prefixes in use:
    // kept, and written back whole.
    constexpr int kDeclarations = 2000;
    // Builds r0 to r1999 on rss, then e0 to e1999 and x on x:wide, and 2000 children such as <r7:a
    // e7:b='1'/>, each of which uses one prefix from either set.
    std::string many = "<rss version='2.0'";
    for (int i = 0; i < kDeclarations; ++i)
        many += " xmlns:r" + std::to_string(i) + "='urn:root:" + std::to_string(i) + "'";
    many += "><channel><item><x:wide xmlns:x='urn:x'";
    for (int i = 0; i < kDeclarations; ++i)
        many += " xmlns:e" + std::to_string(i) + "='urn:own:" + std::to_string(i) + "'";
    many += ">";
    for (int i = 0; i < kDeclarations; ++i)
        many += "<r" + std::to_string(i) + ":a e" + std::to_string(i) + ":b='1'/>";
    many += "</x:wide></item></channel></rss>";
    auto feed = FromText(many);
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    EXPECT_EQ(feed->m_channel.m_namespaces.RootDeclarations().size(), static_cast<size_t>(kDeclarations));
    ASSERT_EQ(feed->m_articles.At(0).m_extensions.Count(), 1u);
    // This matches the 2000 r prefixes the element takes from rss, not the 2001 declarations it
    // carries itself.
    EXPECT_EQ(feed->m_articles.At(0).m_extensions.At(0).m_namespaces.size(), static_cast<size_t>(kDeclarations));
    // Saving under a second name keeps feed.xml, the source that the result is compared with.
    feed->m_location.m_fileName = "saved.xml";
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    // The exclusive canonical form lists just the namespaces an element visibly uses, so it
    // doesn't matter on which element a declaration ends up.
    const auto mode = KeptElements::Mode::Exclusive;
    EXPECT_EQ(
        KeptElements::FromFile(feed->FilePath(), mode), KeptElements::FromFile(m_feeds.Path() + "feed.xml", mode));
}

}  // namespace
