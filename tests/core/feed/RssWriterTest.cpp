/*
 * Tests what CRssWriter::WriteFeed puts on disk, and what it leaves alone when it can't save. The
 * contract checked throughout is that a save returns 1 and the new file is in place, or it returns
 * 0, m_changed stays set and the old target is as it was. Feeds are built in memory or read from a
 * file, saved into a temporary folder, and then looked at as raw bytes, as a parsed CXmlDocument,
 * or through CRssReader. The round trips therefore depend on the reader as much as on the writer,
 * and a change to either can break them. Failures are brought about through the real file system,
 * with permissions, a size limit and symbolic links.
 */
#include "core/feed/RssWriter.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/XmlDocument.h"
#include "core/feed/XmlStreamWriter.h"
#include "support/KeptElements.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The reader tests define a constant of the same name. The unnamed namespace keeps the two apart
// if both files are linked into one program.
const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";

// The log gets its own folder, m_data, so that m_feeds holds nothing but feed files. Tests that
// count the entries in m_feeds to find leftovers of a failed save rely on this.
class RssWriterTest : public ::testing::Test {
protected:
    RssWriterTest() : m_log(m_data.Path(), kTidewrightVersion)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pLog = &m_log;
    }

    std::unique_ptr<CFeedDocument> Feed(const std::string& file = "feed.xml")
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = m_feeds.Path();
        feed->m_location.m_fileName = file;
        // Starts as changed, so that a test can see the difference afterwards: a successful save
        // sets this to 0 and a failed one leaves 1.
        feed->m_changed = 1;
        return feed;
    }

    std::unique_ptr<CFeedDocument> ReadBack(const std::string& file = "feed.xml")
    {
        // Constructed with an empty title, so a title found in the result was read from the file.
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = m_feeds.Path();
        feed->m_location.m_fileName = file;
        // An ASSERT macro returns without a value and can't be used in a function that returns
        // one. After a failed read the test is marked as failed but goes on with the feed as it
        // is.
        EXPECT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        return feed;
    }

    // The saved file as a document, to look at its structure.
    std::unique_ptr<CXmlDocument> Saved(CFeedDocument& feed)
    {
        // Each call saves the feed again and so replaces the file at its location; the document
        // shows the feed as it is at the time of the call.
        EXPECT_EQ(CRssWriter::WriteFeed(feed), 1);
        auto document = std::make_unique<CXmlDocument>();
        EXPECT_TRUE(document->LoadFile(feed.FilePath())) << document->LastError();
        return document;
    }

    // The tag goes into title, link and guid, so articles in one feed can be told apart. The
    // ampersands, angle brackets and line breaks are there because they come back unchanged only
    // if the writer escapes them properly. The flag is 0 because that is the value that has to be
    // written out.
    static CFeedArticle FullArticle(const std::string& tag)
    {
        CFeedArticle article;
        article.m_title = "Title " + tag + " & <more>";
        article.m_link = "http://example.com/" + tag + "?a=1&b=2";
        article.m_description = "<p>Line one</p>\r\nLine \"two\"\r\n";
        article.m_pubDate = "Wed, 03 Jan 2024 12:00:00 +0100";
        article.m_author = "a@example.com";
        article.m_guid = "guid-" + tag;
        article.m_isPermaLink = 0;
        article.m_comments = "http://example.com/c";
        article.m_source = "Source";
        article.m_sourceUrl = "http://example.com/s.xml";
        article.m_category = "Cat";
        article.m_categoryDomain = "http://example.com/cats";
        article.m_enclosureUrl = "http://example.com/a.mp3";
        article.m_enclosureLength = 1234;
        article.m_enclosureType = "audio/mpeg";
        return article;
    }

    static void FillChannel(CFeedDocument& feed)
    {
        feed.m_channel.m_encoding = "UTF-8";
        feed.m_channel.m_styleType = "text/xsl";
        feed.m_channel.m_styleHref = "style.xsl";
        // The apostrophe matters: the writer normally puts these values in single quotes, and this
        // one would end there too early.
        feed.m_channel.m_styleTitle = "Mike's style";
        feed.m_channel.m_styleCharset = "UTF-8";
        feed.m_channel.m_styleMedia = "screen";
        feed.m_channel.m_title = "Caf\xC3\xA9 & Bar";
        feed.m_channel.m_link = "http://example.com/";
        feed.m_channel.m_description = "Two\r\nlines";
        feed.m_channel.m_pubDate = "Mon, 01 Jan 2024 10:00:00 +0100";
        feed.m_channel.m_lastBuildDate = "Tue, 02 Jan 2024 11:00:00 +0100";
        feed.m_channel.m_managingEditor = "editor@example.com";
        feed.m_channel.m_webMaster = "web@example.com";
        feed.m_channel.m_copyright = "(c)";
        feed.m_channel.m_category = "News";
        feed.m_channel.m_categoryDomain = "http://example.com/cats";
        feed.m_channel.m_rating = "PICS";
        feed.m_channel.m_generator = "Generator";
        feed.m_channel.m_language = "de";
        feed.m_channel.m_docs = "http://example.com/docs";
        feed.m_channel.m_ttl = "60";
        // The empty entry between the semicolons has to survive as well, since the round trip
        // compares the string as a whole.
        feed.m_channel.m_skipHours = "0;;12";
        feed.m_channel.m_skipDays = "Saturday;Sunday";
        feed.m_channel.m_imageUrl = "http://example.com/logo.png";
        feed.m_channel.m_imageTitle = "Logo";
        feed.m_channel.m_imageLink = "http://example.com/";
        feed.m_channel.m_imageDescription = "Image\r\ntext";
        feed.m_channel.m_imageWidth = 88;
        feed.m_channel.m_imageHeight = 31;
    }

    // Ids belong to the list an article is in and aren't part of the file, so they are cleared in
    // a copy before two lists are compared.
    static std::vector<CFeedArticle> RowsWithoutIds(const CFeedArticleList& list)
    {
        std::vector<CFeedArticle> rows = list.Rows();
        for (CFeedArticle& row : rows)
            row.m_id = 0;
        return rows;
    }

    static size_t FilesIn(const std::string& folder)
    {
        // A default-constructed iterator, here {}, marks the end of a folder. Subfolders count as
        // one entry and aren't entered.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    // m_data must stay above m_log: members are initialised in this order, and the log is
    // constructed with the folder's path.
    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    CAppContext m_context;
};

TEST_F(RssWriterTest, RoundTripGivesBackEveryField)
{
    auto feed = Feed();
    FillChannel(*feed);
    feed->AppendArticle(CFeedDocument::kArticles, FullArticle("1"));
    // Becomes an item without children, which must come back as an article with default columns
    // instead of disappearing.
    feed->AppendArticle(CFeedDocument::kArticles, CFeedArticle());  // all columns empty
    CFeedArticle permaLink = FullArticle("3");
    permaLink.m_isPermaLink = 1;
    feed->AppendArticle(CFeedDocument::kArticles, permaLink);

    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    EXPECT_EQ(feed->m_changed, 0);
    const std::string firstBytes = TempFolder::Read(feed->FilePath());

    auto back = ReadBack();
    EXPECT_EQ(back->m_channel.m_version, CFeedDocument::kVersion20);
    // Pointers to members let one loop compare the string fields. The list is kept by hand, so a
    // new string field of the channel is not covered until it is added here. Width and height are
    // numbers and are checked separately below.
    for (auto member : {&CFeedChannel::m_encoding, &CFeedChannel::m_styleType, &CFeedChannel::m_styleHref,
             &CFeedChannel::m_styleTitle, &CFeedChannel::m_styleCharset, &CFeedChannel::m_styleMedia,
             &CFeedChannel::m_title, &CFeedChannel::m_link, &CFeedChannel::m_description, &CFeedChannel::m_pubDate,
             &CFeedChannel::m_lastBuildDate, &CFeedChannel::m_managingEditor, &CFeedChannel::m_webMaster,
             &CFeedChannel::m_copyright, &CFeedChannel::m_category, &CFeedChannel::m_categoryDomain,
             &CFeedChannel::m_rating, &CFeedChannel::m_generator, &CFeedChannel::m_language, &CFeedChannel::m_docs,
             &CFeedChannel::m_ttl, &CFeedChannel::m_skipHours, &CFeedChannel::m_skipDays, &CFeedChannel::m_imageUrl,
             &CFeedChannel::m_imageTitle, &CFeedChannel::m_imageLink, &CFeedChannel::m_imageDescription}) {
        EXPECT_EQ(back->m_channel.*member, feed->m_channel.*member);
    }
    EXPECT_EQ(back->m_channel.m_imageWidth, 88);
    EXPECT_EQ(back->m_channel.m_imageHeight, 31);
    EXPECT_EQ(RowsWithoutIds(back->m_articles), RowsWithoutIds(feed->m_articles));

    // Saving what was read gives the same bytes: CR LF survives the parser's line-end handling.
    back->m_changed = 1;
    ASSERT_EQ(CRssWriter::WriteFeed(*back), 1);
    EXPECT_EQ(TempFolder::Read(back->FilePath()), firstBytes);
}

TEST_F(RssWriterTest, OldVersionIsSavedAsRss20)
{
    auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
    feed->m_location.m_folder = kData;
    feed->m_location.m_fileName = "rss091-latin1.xml";
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    // The location moves to the temporary folder before the save; otherwise WriteFeed would
    // overwrite the shared test file.
    feed->m_location.m_folder = m_feeds.Path();
    feed->m_location.m_fileName = "feed.xml";
    auto document = Saved(*feed);
    EXPECT_EQ(document->SelectSingleNode("rss").Attribute("version"), "2.0");
    // The version is raised to 2.0, but the encoding stays the one the source declared.
    EXPECT_EQ(document->DeclaredEncoding(), "ISO-8859-1");

    auto back = ReadBack();
    EXPECT_EQ(back->m_channel.m_title, feed->m_channel.m_title);
    EXPECT_EQ(back->m_channel.m_language, "de");
    EXPECT_EQ(RowsWithoutIds(back->m_articles), RowsWithoutIds(feed->m_articles));
}

TEST_F(RssWriterTest, CarriageReturnsSurviveASaveExactly)
{
    // A parser reads a plain CR LF as LF: outside descriptions every CR has to be written as a
    // reference, and a description's "\r\r\n" must keep both CRs.
    auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
    feed->m_location.m_folder = kData;
    feed->m_location.m_fileName = "carriage-returns.xml";
    ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
    ASSERT_EQ(feed->m_articles.Count(), 1u);
    EXPECT_EQ(feed->m_channel.m_title, "Two\r\nlines");
    // Two CRs before a line feed are the delicate case. If the writer made a reference of the
    // first and left a plain CR LF behind it, the parser would deliver CR LF, and WithCrLf would
    // take that as finished: three characters saved, two read.
    EXPECT_EQ(feed->m_channel.m_description, "Kept\r\r\nbreak");
    // Titles don't go through the line-end conversion, so a single CR stays a single CR.
    EXPECT_EQ(feed->m_articles.At(0).m_title, "Lone\rcr");
    EXPECT_EQ(feed->m_articles.At(0).m_description, "one\r\ntwo\r\r\nthree");
    EXPECT_EQ(feed->m_articles.At(0).m_guid, "g\r\n1");

    // Moves the save away from the shared test file that was just read.
    feed->m_location.m_folder = m_feeds.Path();
    feed->m_location.m_fileName = "feed.xml";
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    // Description line breaks stay plain CR LF in the file.
    EXPECT_NE(TempFolder::Read(feed->FilePath()).find("one\r\ntwo"), std::string::npos);
    auto back = ReadBack();
    EXPECT_EQ(back->m_channel.m_title, feed->m_channel.m_title);
    EXPECT_EQ(back->m_channel.m_description, feed->m_channel.m_description);
    EXPECT_EQ(RowsWithoutIds(back->m_articles), RowsWithoutIds(feed->m_articles));
}

TEST_F(RssWriterTest, EmptyFieldsWriteNoElement)
{
    auto feed = Feed();
    feed->m_channel.m_title = "Only a title";
    feed->m_channel.m_styleType = "text/xsl";  // no href: no instruction
    feed->m_channel.m_imageWidth = 88;
    feed->m_channel.m_skipHours = "0;6;12";
    // The texts these attributes belong to are empty: no source for the address, no category for
    // the domain. Both are dropped with their elements, as the list of the item's children shows
    // further down. The enclosure has no text of its own and is written for its type alone.
    CFeedArticle article;
    article.m_isPermaLink = 0;  // no guid text: no guid whatever the flag
    article.m_sourceUrl = "http://lost.example.com/";
    article.m_categoryDomain = "lost";
    article.m_enclosureType = "audio/ogg";
    feed->AppendArticle(CFeedDocument::kArticles, article);

    auto document = Saved(*feed);
    const std::string bytes = TempFolder::Read(feed->FilePath());
    // rfind with position 0 can match only at the start, so this tests a prefix without searching
    // the rest of the file.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0'?>\n<rss", 0), 0u) << bytes;  // UTF-8, none named
    const CXmlNode channel = document->SelectSingleNode("rss/channel");
    std::vector<std::string> names;
    for (const CXmlNode& child : channel.ChildNodes())
        names.push_back(child.Name());
    // Everything with an empty value is absent, link and description included. The order is the
    // writer's own and not the order in which the fields were set above.
    EXPECT_EQ(names, (std::vector<std::string> {"title", "skipHours", "image", "item"}));
    EXPECT_EQ(document->SelectNodes("rss/channel/skipHours/hour").size(), 3u);
    const std::vector<CXmlNode> image = document->SelectSingleNode("rss/channel/image").ChildNodes();
    // The width alone is enough for an image element, and the empty address, title and link add
    // nothing to it.
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].Name(), "width");
    EXPECT_EQ(image[0].Text(), "88");

    const std::vector<CXmlNode> item = document->SelectSingleNode("rss/channel/item").ChildNodes();
    ASSERT_EQ(item.size(), 1u);
    EXPECT_EQ(item[0].Name(), "enclosure");
    EXPECT_EQ(item[0].Attribute("type"), "audio/ogg");
    // Attribute tells an absent attribute from an empty one, and these two must be absent. A
    // length of 0 is written only together with an address, as the next test shows.
    EXPECT_FALSE(item[0].Attribute("url"));
    EXPECT_FALSE(item[0].Attribute("length"));
}

TEST_F(RssWriterTest, AttributesFollowTheirColumns)
{
    auto feed = Feed();
    CFeedArticle permaLink;
    permaLink.m_guid = "g1";
    permaLink.m_enclosureUrl = "http://example.com/a.mp3";
    permaLink.m_enclosureType = "audio/mpeg";
    CFeedArticle notPermaLink;
    notPermaLink.m_guid = "g2";
    notPermaLink.m_isPermaLink = 0;
    feed->AppendArticle(CFeedDocument::kArticles, permaLink);
    feed->AppendArticle(CFeedDocument::kArticles, notPermaLink);
    feed->m_channel.m_styleType = "text/css";
    feed->m_channel.m_styleHref = "a.css";

    auto document = Saved(*feed);
    // The first child is the style-sheet instruction, as the XML declaration isn't a node. Title,
    // charset and media are empty and leave no trace in it.
    EXPECT_EQ(document->ChildNodes()[0].Text(), "type='text/css' href='a.css'");
    const std::vector<CXmlNode> guids = document->SelectNodes("rss/channel/item/guid");
    ASSERT_EQ(guids.size(), 2u);
    // RSS takes a guid for a permanent link unless told otherwise, so the attribute is written
    // just for the value 0.
    EXPECT_FALSE(guids[0].HasAttributes());
    EXPECT_EQ(guids[1].Attribute("isPermaLink"), "false");
    // An enclosure with an address has its length, 0 included: RSS requires the attribute.
    const CXmlNode enclosure = document->SelectSingleNode("rss/channel/item/enclosure");
    EXPECT_TRUE(enclosure.Attribute("url"));
    EXPECT_EQ(enclosure.Attribute("length"), "0");
    EXPECT_TRUE(enclosure.Attribute("type"));
}

TEST_F(RssWriterTest, SavesInTheEncodingTheFeedNames)
{
    auto feed = Feed();
    feed->m_channel.m_encoding = "ISO-8859-1";
    feed->m_channel.m_title = "Caf\xC3\xA9 \xCE\xA9";  // Café Ω: Ω is not in Latin-1
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    const std::string bytes = TempFolder::Read(feed->FilePath());
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='ISO-8859-1'?>", 0), 0u);
    // é exists in Latin-1 and becomes the single byte E9. Ω is U+03A9, which is 937 in decimal,
    // and has to be written as a reference.
    EXPECT_NE(bytes.find("<title>Caf\xE9 &#937;</title>"), std::string::npos) << bytes;
    auto back = ReadBack();
    EXPECT_EQ(back->m_channel.m_title, feed->m_channel.m_title);
    EXPECT_EQ(back->m_channel.m_encoding, "ISO-8859-1");
}

TEST_F(RssWriterTest, UnwritableContentFailsAndKeepsTheOldFile)
{
    // The last two cases fail because a processing instruction can't contain character references.
    // Ω has no other way into a Latin-1 file, and a "?>" inside a value would end the instruction
    // there.
    struct Case {
        const char* name;
        std::string encoding;
        std::string styleTitle;
    } cases[] = {
        {"unknown encoding", "x-unknown-encoding", ""},
        {"style-sheet title outside the encoding", "ISO-8859-1", "\xCE\xA9"},
        {"style-sheet value that ends the instruction", "UTF-8", "a?>b"},
    };
    const std::string old = m_feeds.Write("feed.xml", "old bytes");
    for (const Case& c : cases) {
        auto feed = Feed();
        feed->m_channel.m_title = "T";
        feed->m_channel.m_encoding = c.encoding;
        feed->m_channel.m_styleType = "text/xsl";
        feed->m_channel.m_styleHref = "s.xsl";
        feed->m_channel.m_styleTitle = c.styleTitle;
        EXPECT_EQ(CRssWriter::WriteFeed(*feed), 0) << c.name;
        EXPECT_EQ(feed->m_changed, 1) << c.name;
        EXPECT_EQ(TempFolder::Read(old), "old bytes") << c.name;
        // One entry means that the old file is alone in its folder: the failed save left no
        // partial file beside it.
        EXPECT_EQ(FilesIn(m_feeds.Path()), 1u) << c.name;
    }
}

TEST_F(RssWriterTest, TextTheReaderCantTakeFailsTheSaveInsteadOfTheNextOpen)
{
    // An image pasted into a description as a data address can make it this long.
    auto feed = Feed();
    CFeedArticle article;
    // Exactly the limit: this length must be both saved and read back. One more character, added
    // below, must be refused.
    article.m_description = std::string(CXmlStreamWriter::kMaxTextLength, 'A');
    feed->AppendArticle(CFeedDocument::kArticles, article);
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    auto back = ReadBack();
    ASSERT_EQ(back->m_articles.Count(), 1u);
    EXPECT_EQ(back->m_articles.At(0).m_description.size(), CXmlStreamWriter::kMaxTextLength);

    // Taken after the good save, so the failed one can be shown to have left these very bytes.
    const std::string written = TempFolder::Read(feed->FilePath());
    feed->m_articles.At(0).m_description += 'A';
    feed->m_changed = 1;
    EXPECT_EQ(CRssWriter::WriteFeed(*feed), 0);
    EXPECT_EQ(feed->m_changed, 1);
    EXPECT_EQ(TempFolder::Read(feed->FilePath()), written);
}

TEST_F(RssWriterTest, FailedSaveLeavesTheTargetAsItWas)
{
    TempFolder place;
    const std::string readOnlyFolder = place.Write("locked/feed.xml", "old locked");
    // Read and execute allow listing and opening what is inside, but no file can be created,
    // renamed or removed there. Permission bits don't stop root, so this case and the next need an
    // ordinary user.
    fs::permissions(place.Path() + "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string readOnlyFile = place.Write("open/feed.xml", "old read-only");
    // The folder stays writable here. Renaming a new file over the old one needs just the folder's
    // permission and would succeed, so the writer has to respect the file's own.
    fs::permissions(readOnlyFile, fs::perms::owner_read);
    // Makes a folder with the name of the feed file, which no save may replace.
    fs::create_directories(place.Path() + "dir/feed.xml");

    struct Case {
        const char* name;
        std::string folder;
        std::string oldBytes;
        int cause;
    } cases[] = {
        {"read-only folder", place.Path() + "locked/", "old locked", EACCES},
        {"read-only file", place.Path() + "open/", "old read-only", EACCES},
        {"missing folder", place.Path() + "missing/", "", ENOENT},
        {"target is a folder", place.Path() + "dir/", "", EISDIR},
    };
    for (const Case& c : cases) {
        auto feed = Feed();
        feed->m_location.m_folder = c.folder;
        feed->m_channel.m_title = "New";
        std::string cause;
        EXPECT_EQ(CRssWriter::WriteFeed(*feed, &cause), 0) << c.name;
        // The caller gets the system's own text for the error number, so the cause in the table is
        // an errno value.
        EXPECT_EQ(cause, std::strerror(c.cause)) << c.name;
        EXPECT_EQ(feed->m_changed, 1) << c.name;
        // The last two cases have no old file to compare: in one the folder is missing, in the
        // other the target is itself a folder.
        if (!c.oldBytes.empty()) {
            EXPECT_EQ(TempFolder::Read(feed->FilePath()), c.oldBytes) << c.name;
            EXPECT_EQ(FilesIn(c.folder), 1u) << c.name;
        }
    }
    EXPECT_TRUE(fs::is_directory(place.Path() + "dir/feed.xml"));
    // Entries of a folder without write permission can't be deleted, so the permission is given
    // back before place goes out of scope.
    fs::permissions(place.Path() + "locked", fs::perms::owner_all);
}

TEST_F(RssWriterTest, WriteErrorHalfwayLeavesTheOldBytes)
{
    auto feed = Feed();
    const std::string old = m_feeds.Write("feed.xml", "old bytes");
    // 2000 articles with well over 100 bytes of text each make more than 200000 bytes, far beyond
    // the limit of 65536 set below. The failure therefore comes in the middle of the output.
    for (int i = 0; i < 2000; ++i)
        feed->AppendArticle(CFeedDocument::kArticles, FullArticle(std::to_string(i)));

    // A file size limit makes the write fail part of the way, as a full disk would.
    struct sigaction ignore {};
    struct sigaction previous {};
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, and the writer can report it.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Lowers the soft limit only. A process may raise that again up to its hard limit, but without
    // privileges it couldn't undo a lowered hard one.
    limited.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string cause;
    const int result = CRssWriter::WriteFeed(*feed, &cause);
    // Limit and signal handling apply to the whole process, so both are restored before the first
    // expectation; a failure message that goes to a file would otherwise run into the limit too.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(cause, std::strerror(EFBIG));
    EXPECT_EQ(feed->m_changed, 1);
    EXPECT_EQ(TempFolder::Read(old), "old bytes");
    EXPECT_EQ(FilesIn(m_feeds.Path()), 1u);
}

TEST_F(RssWriterTest, SaveKeepsPermissionsAndSymbolicLinks)
{
    // Mode 0640, which must still be on the real file after its content has been replaced.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const std::string real = m_feeds.Write("real/feed.xml", "old");
    fs::permissions(real, mode);
    fs::create_symlink(real, m_feeds.Path() + "feed.xml");
    auto feed = Feed();
    feed->m_channel.m_title = "New";
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    // is_symlink looks at the link itself, while status in the next line follows it. A save that
    // renamed a new file onto feed.xml would turn the link into a plain file and leave the real
    // one old.
    EXPECT_TRUE(fs::is_symlink(feed->FilePath()));
    EXPECT_EQ(fs::status(real).permissions(), mode);
    EXPECT_NE(TempFolder::Read(real).find("<title>New</title>"), std::string::npos);
}

TEST_F(RssWriterTest, KeptElementsStayBehindWhatPrecededThem)
{
    m_feeds.Write("source.xml", R"(<rss version="2.0" xmlns:x="urn:x"><channel>
<x:a/><link>l</link><x:b/><title>t</title><x:c/>
<item><title>1</title><x:i1/><guid>g</guid><x:i2/></item>
<x:d/>
<item><title>2</title></item>
<x:e/>
</channel></rss>)");
    auto feed = ReadBack("source.xml");
    // Saves the feed each time it is called and lists the channel's children, with items shown by
    // title so that their order is visible. The first call overwrites source.xml, which does no
    // harm as the feed is already in memory.
    const auto channelNames = [&] {
        const auto document = Saved(*feed);
        std::vector<std::string> names;
        for (const CXmlNode& child : document->SelectSingleNode("rss/channel").ChildNodes())
            names.push_back(child.Name() == "item" ? "item " + child.SelectSingleNode("title").Text() : child.Name());
        return names;
    };
    // The writer's order of the modelled elements; each kept one after all that came before it.
    EXPECT_EQ(channelNames(),
        (std::vector<std::string> {"x:a", "title", "link", "x:b", "x:c", "item 1", "x:d", "item 2", "x:e"}));
    const auto document = Saved(*feed);
    const std::vector<CXmlNode> item = document->SelectSingleNode("rss/channel/item").ChildNodes();
    ASSERT_EQ(item.size(), 4u);
    EXPECT_EQ(item[1].Name(), "x:i1");
    EXPECT_EQ(item[3].Name(), "x:i2");

    // An element between items goes with the article before it; the last ones stay last.
    const uint32_t first = feed->m_articles.At(0).m_id;
    // Archiving and restoring puts the article at the end of the list. x:d stood behind it and
    // moves along, giving item 2, item 1, x:d; x:e followed the last item in the file and remains
    // last.
    feed->ArchiveArticle(first);
    feed->RestoreArticle(first);
    EXPECT_EQ(channelNames(),
        (std::vector<std::string> {"x:a", "title", "link", "x:b", "x:c", "item 2", "item 1", "x:d", "x:e"}));
    // Deleting the article must not take x:d with it: the element now stands behind item 2, the
    // article that remains.
    feed->DeleteArticle(CFeedDocument::kArticles, first);
    EXPECT_EQ(
        channelNames(), (std::vector<std::string> {"x:a", "title", "link", "x:b", "x:c", "item 2", "x:d", "x:e"}));
}

TEST_F(RssWriterTest, KeptElementsTakeTheFeedsEncoding)
{
    // Text outside the encoding becomes a reference (in an element with a name outside ASCII
    // all its text does); a name outside the encoding fails the save rather than change it.
    m_feeds.Write("source.xml",
        "<?xml version='1.0' encoding='ISO-8859-1'?><rss version='2.0' xmlns:x='urn:x'>"
        "<channel><x:m\xE4rz a='\xE9'>\xE4 &#937;</x:m\xE4rz></channel></rss>");
    auto feed = ReadBack("source.xml");
    feed->m_location.m_fileName = "feed.xml";
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    // In the source ä and é were single bytes, E4 and E9. Because the element's name contains ä,
    // its text and attribute are written as references, 228 and 233, although Latin-1 could hold
    // them.
    EXPECT_NE(TempFolder::Read(feed->FilePath()).find("<x:m\xE4rz a=\"&#233;\">&#228; &#937;</x:m\xE4rz>"),
        std::string::npos);
    auto back = ReadBack("feed.xml");
    EXPECT_EQ(back->m_channel.m_extensions, feed->m_channel.m_extensions);

    // A name can't contain a character reference, so ä in an element name has no form in ASCII.
    // The save has to fail.
    feed->m_channel.m_encoding = "US-ASCII";
    feed->m_changed = 1;
    EXPECT_EQ(CRssWriter::WriteFeed(*feed), 0);
    EXPECT_EQ(feed->m_changed, 1);
    // Reads the file from the earlier save once more; it must still hold the same elements.
    EXPECT_EQ(ReadBack("feed.xml")->m_channel.m_extensions, back->m_channel.m_extensions);
}

// Read, edit one title, save, read, save: every kept element survives as canonical XML (the
// inclusive form too where the file declares its namespaces on rss or channel, as feeds do; an
// item's own declarations move to the elements that need them), and the second save gives the
// same bytes as the first.
TEST_F(RssWriterTest, KeptElementsSurviveAnEditedSave)
{
    // kept is the number of kept elements in the source file. Checking it makes sure that the
    // comparison isn't between two empty lists.
    const struct Case {
        const char* file;
        size_t kept;
        bool inclusive;
    } cases[] = {
        {"podcast-extensions.xml", 26, true},
        {"news-extensions.xml", 11, true},
        {"rss-unmodelled-elements.xml", 16, true},
        {"default-namespace.xml", 2, true},
        {"prefix-clash.xml", 5, false},  // an item declares media itself,
        {"channel-full.xml", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = kData;
        feed->m_location.m_fileName = c.file;
        ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        // A feed without articles gets its edit in the channel title instead; the check after
        // reading back makes the same choice.
        if (feed->m_articles.Empty())
            feed->m_channel.m_title = "Edited";
        else
            feed->m_articles.At(0).m_title = "Edited";
        feed->m_location.m_folder = m_feeds.Path();
        feed->m_location.m_fileName = "saved.xml";
        ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);

        for (const auto mode : {KeptElements::Mode::Exclusive, KeptElements::Mode::Inclusive}) {
            // The inclusive form renders every namespace in scope, used or not, so moving a
            // declaration from an item to the elements below changes it. The exclusive form stays
            // the same.
            if (mode == KeptElements::Mode::Inclusive && !c.inclusive)
                continue;
            const KeptElements source = KeptElements::FromFile(kData + c.file, mode);
            EXPECT_EQ(source.Count(), c.kept);
            EXPECT_EQ(KeptElements::FromFile(feed->FilePath(), mode), source);
        }

        auto back = ReadBack("saved.xml");
        EXPECT_EQ(back->m_articles.Empty() ? back->m_channel.m_title : back->m_articles.At(0).m_title, "Edited");
        EXPECT_EQ(back->m_channel.m_encoding, feed->m_channel.m_encoding);
        // A third name, so that the first save remains for the byte comparison.
        back->m_location.m_fileName = "saved-again.xml";
        ASSERT_EQ(CRssWriter::WriteFeed(*back), 1);
        EXPECT_EQ(TempFolder::Read(back->FilePath()), TempFolder::Read(feed->FilePath()));
    }
}

// A link stays a link also when nothing stands at its end yet: the file is made there. A loop, or
// an end in a missing folder, fails with its reason and leaves the link as it was.
TEST_F(RssWriterTest, DanglingAndLoopingLinksAreNeverReplaced)
{
    fs::create_directories(m_feeds.Path() + "real");
    // The relative targets count from the folder that holds the link, not from the working
    // directory. The chain goes through two links and a detour over "..", and the feed must land
    // at the end of it.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name -> what it points to
        std::string written;  // where the feed lands; "" when the save fails
        int cause;
    } cases[] = {
        {"absolute", {{"feed.xml", m_feeds.Path() + "real/a.xml"}}, "real/a.xml", 0},
        {"relative", {{"feed.xml", "real/b.xml"}}, "real/b.xml", 0},
        {"chain", {{"feed.xml", "step.xml"}, {"step.xml", "real/../real/c.xml"}}, "real/c.xml", 0},
        {"to itself", {{"feed.xml", "feed.xml"}}, "", ELOOP},
        {"loop of two", {{"feed.xml", "other.xml"}, {"other.xml", "feed.xml"}}, "", ELOOP},
        {"missing folder", {{"feed.xml", "missing/d.xml"}}, "", ENOENT},
        {"to a folder", {{"feed.xml", "real"}}, "", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // create_symlink takes the target first and the link second, the reverse of the pairs in
        // the table.
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, m_feeds.Path() + name);
        auto feed = Feed();
        feed->m_channel.m_title = "New";
        std::string cause;
        EXPECT_EQ(CRssWriter::WriteFeed(*feed, &cause), c.written.empty() ? 0 : 1);
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_feeds.Path() + name));
            EXPECT_EQ(fs::read_symlink(m_feeds.Path() + name), to);
            // Removes the link and not what it points to. The next case needs the name feed.xml
            // free.
            fs::remove(m_feeds.Path() + name);
        }
        if (c.written.empty()) {
            EXPECT_EQ(cause, std::strerror(c.cause));
            EXPECT_EQ(feed->m_changed, 1);
        } else {
            EXPECT_NE(TempFolder::Read(m_feeds.Path() + c.written).find("<title>New</title>"), std::string::npos);
        }
        // Files saved inside "real" aren't counted, because FilesIn doesn't enter subfolders. A
        // second entry would be a temporary file left by a save or a link that was not removed.
        EXPECT_EQ(FilesIn(m_feeds.Path()), 1u) << "only the folder \"real\" stays";
    }
}

}  // namespace
