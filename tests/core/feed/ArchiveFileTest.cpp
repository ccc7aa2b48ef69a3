/*
 * Checks how archived articles are stored in a file of their own, apart from the feed: which file
 * names count as archives, what reading gives for a missing, cut off or foreign file, and what a
 * write leaves behind when it fails. The archive lies in the user data folder of the context, the
 * feed in a second temporary folder, so the two files of one document never share a place. The
 * round trips move articles with ArchiveArticle, write feed and archive, load both into a fresh
 * document and compare. ReadArchive and WriteArchive report 1 for success and 0 for failure.
 */
#include "core/feed/ArchiveFile.h"
#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/feed/XmlDocument.h"
#include "support/KeptElements.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

class ArchiveFileTest : public ::testing::Test {
protected:
    // m_log is built from m_data's path, so m_data has to be declared before it. The context keeps
    // a pointer to m_log, which lives as long as the fixture.
    ArchiveFileTest() : m_log(m_data.Path(), kTidewrightVersion)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pLog = &m_log;
    }

    // The document starts without a file; its location is filled in by hand. The context is handed
    // over too, and through it the archive is found in m_data.
    std::unique_ptr<CFeedDocument> Feed(const std::string& archiveName = "123_Archive.ar")
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = m_feeds.Path();
        feed->m_location.m_fileName = "feed.xml";
        feed->m_location.m_archiveFileName = archiveName;
        return feed;
    }

    // Fills fields with values that a round trip could lose: a CR LF inside the description, a
    // GUID that is no permalink, and a category and source with their attributes.
    static CFeedArticle Article(const std::string& title)
    {
        CFeedArticle article;
        article.m_title = title;
        article.m_description = "one\r\ntwo";
        article.m_guid = "g-" + title;
        article.m_isPermaLink = 0;
        article.m_categoryDomain = "d";
        article.m_category = "c";
        article.m_sourceUrl = "http://example.com/s";
        article.m_source = "s";
        article.m_enclosureLength = 5;
        return article;
    }

    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    CAppContext m_context;
};

TEST(ArchiveNameTest, DigitsAndTheEndingOnly)
{
    // Leading zeros are fine, and so is a single digit.
    for (const char* name : {"0_Archive.ar", "4711_Archive.ar", "00012_Archive.ar"})
        EXPECT_TRUE(CArchiveFile::IsArchiveName(name)) << name;
    // The whole name has to match: no digits, a sign, another case, a blank, a longer ending or a
    // path part before or after the name each make it fail.
    for (const char* name : {"", "_Archive.ar", "Archive.ar", "-5_Archive.ar", "5_archive.ar", "5_Archive.arx",
             "5_Archive.ar/", "../5_Archive.ar", "5 _Archive.ar", "Tidewright.config"})
        EXPECT_FALSE(CArchiveFile::IsArchiveName(name)) << name;
}

TEST_F(ArchiveFileTest, MissingArchiveReadsAsEmpty)
{
    auto feed = Feed();
    // A missing file is a success with no articles, unlike the broken file in the next test, and
    // it leaves no log file behind.
    EXPECT_EQ(CArchiveFile::ReadArchive(*feed), 1);
    EXPECT_TRUE(feed->m_archive.Empty());
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() + "Tidewright.log"));
}

TEST_F(ArchiveFileTest, CorruptArchiveFailsToLoad)
{
    // The first item is complete and the second breaks off. The archive must still stay empty, so
    // a broken file is not taken over in part.
    m_data.Write("123_Archive.ar", "<rss version='2.0'><channel><item><title>whole</title></item><item><title>cut off");
    auto feed = Feed();
    EXPECT_EQ(CArchiveFile::ReadArchive(*feed), 0);
    EXPECT_TRUE(feed->m_archive.Empty());
}

TEST_F(ArchiveFileTest, ArchivedArticleSurvivesSaveAndReopen)
{
    auto feed = Feed();
    feed->m_channel.m_title = "Caf\xC3\xA9";
    feed->m_channel.m_encoding = "ISO-8859-1";  // the archive is UTF-8 whatever the feed uses
    feed->m_channel.m_styleType = "text/xsl";
    feed->m_channel.m_styleHref = "s.xsl";
    feed->m_channel.m_link = "http://example.com/";
    CFeedArticle article = Article("only");
    // An enclosure of length 0 keeps its length attribute, which RSS requires.
    article.m_enclosureUrl = "http://example.com/a.pdf";
    article.m_enclosureLength = 0;
    article.m_enclosureType = "application/pdf";
    feed->AppendArticle(CFeedDocument::kArticles, article);
    // Moves the row from the articles to the archive, which is why the saved feed has no item
    // further down.
    feed->ArchiveArticle(feed->m_articles.At(0).m_id);
    feed->m_changed = feed->m_archiveChanged = 1;

    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    ASSERT_EQ(CArchiveFile::WriteArchive(*feed), 1);
    EXPECT_EQ(feed->m_archiveChanged, 0);

    CXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(feed->FilePath()));
    EXPECT_TRUE(saved.SelectNodes("rss/channel/item").empty());

    const std::string bytes = TempFolder::Read(feed->ArchivePath());
    // rfind with position 0 tests the start of the text. The rss element follows the declaration
    // directly, so the channel's style sheet is not carried into the archive.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0'?>\n<rss version=\"2.0\">", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("<enclosure url=\"http://example.com/a.pdf\" length=\"0\" type=\"application/pdf\"/>"),
        std::string::npos)
        << bytes;
    CXmlDocument archive;
    ASSERT_TRUE(archive.LoadFile(feed->ArchivePath()));
    const std::vector<CXmlNode> channel = archive.SelectSingleNode("rss/channel").ChildNodes();
    // Of the channel's own data the title alone is written: the link set above would make a third
    // child.
    ASSERT_EQ(channel.size(), 2u);
    EXPECT_EQ(channel[0].Name(), "title");
    EXPECT_EQ(channel[0].Text(), "Caf\xC3\xA9");
    EXPECT_EQ(channel[1].Name(), "item");

    auto reopened = Feed();
    ASSERT_TRUE(CRssReader::ReadFeed(*reopened).Accepted());
    ASSERT_EQ(CArchiveFile::ReadArchive(*reopened), 1);
    EXPECT_TRUE(reopened->m_articles.Empty());
    ASSERT_EQ(reopened->m_archive.Count(), 1u);
    CFeedArticle row = reopened->m_archive.At(0);
    CFeedArticle expected = feed->m_archive.At(0);
    // Ids belong to the loaded document and not to the file, so both are set to 0 before the whole
    // rows are compared.
    row.m_id = expected.m_id = 0;
    EXPECT_EQ(row, expected);
}

TEST_F(ArchiveFileTest, EmptyTitleAndEmptyListStillWriteTheChannel)
{
    auto feed = Feed();
    feed->m_archiveChanged = 1;
    ASSERT_EQ(CArchiveFile::WriteArchive(*feed), 1);
    CXmlDocument archive;
    ASSERT_TRUE(archive.LoadFile(feed->ArchivePath()));
    ASSERT_TRUE(archive.SelectSingleNode("rss/channel"));
    // An empty title writes no title element, but the channel itself must be there for the file to
    // have its usual shape.
    EXPECT_TRUE(archive.SelectSingleNode("rss/channel").ChildNodes().empty());
}

TEST_F(ArchiveFileTest, ReadAppendsItemsInOrderWithIdsDistinctFromTheArticles)
{
    m_data.Write("7_Archive.ar",
        "<rss><channel><title>ignored</title><item><title>a</title></item>"
        "<item><title>b</title><description>x\ny</description></item></channel></rss>");
    auto feed = Feed("7_Archive.ar");
    for (int i = 0; i < 20; ++i)
        feed->AppendArticle(CFeedDocument::kArticles, Article(std::to_string(i)));
    ASSERT_EQ(CArchiveFile::ReadArchive(*feed), 1);
    ASSERT_EQ(feed->m_archive.Count(), 2u);
    EXPECT_EQ(feed->m_archive.At(0).m_title, "a");
    // A bare line feed in the file becomes CR LF in memory, the form that Article() uses as well.
    EXPECT_EQ(feed->m_archive.At(1).m_description, "x\r\ny");
    EXPECT_EQ(feed->m_channel.m_title, "");  // the archive's channel title is not read
    std::set<uint32_t> ids;
    for (const CFeedArticle& row : feed->m_articles.Rows())
        ids.insert(row.m_id);
    for (const CFeedArticle& row : feed->m_archive.Rows())
        ids.insert(row.m_id);
    // 20 articles and 2 archived rows make 22 ids. An id used in both lists would shrink the set,
    // and ids are what ArchiveArticle and RestoreArticle go by.
    EXPECT_EQ(ids.size(), 22u);
}

TEST_F(ArchiveFileTest, FailedWriteKeepsTheOldArchiveAndTheFlag)
{
    auto feed = Feed();
    const std::string old = m_data.Write("123_Archive.ar", "old archive");
    feed->m_archiveChanged = 1;
    std::filesystem::permissions(
        m_data.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The folder now refuses new files, while the old archive's own permissions are unchanged.
    // This is an EXPECT because an ASSERT would leave the test before the permissions are put
    // back.
    EXPECT_EQ(CArchiveFile::WriteArchive(*feed), 0);
    std::filesystem::permissions(m_data.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(feed->m_archiveChanged, 1);
    EXPECT_EQ(TempFolder::Read(old), "old archive");

    // The folder gone/ was never created. The change reaches a document that already exists, so
    // the archive path follows the context at the time of the write.
    m_context.m_userDataFolder = m_data.Path() + "gone/";
    EXPECT_EQ(CArchiveFile::WriteArchive(*feed), 0);
}

// Archive every article, save, reopen with the archive, restore them all, save: every element
// kept by the read is in the archive file and back in the feed file, as canonical XML.
TEST_F(ArchiveFileTest, ArchiveAndRestoreKeepEveryKeptElement)
{
    const std::string data = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";
    for (const char* file : {"podcast-extensions.xml", "news-extensions.xml", "rss-unmodelled-elements.xml",
             "default-namespace.xml", "prefix-clash.xml"}) {
        SCOPED_TRACE(file);
        const auto mode = KeptElements::Mode::Exclusive;
        const KeptElements source = KeptElements::FromFile(data + file, mode);
        auto feed = Feed();
        feed->m_location.m_folder = data;
        feed->m_location.m_fileName = file;
        ASSERT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        // Read from the test data, write to the temporary folder: without this switch WriteFeed
        // would replace the test data file.
        feed->m_location.m_folder = m_feeds.Path();
        feed->m_location.m_fileName = "feed.xml";
        // Archiving removes the row from the list, so index 0 is the next article each time and
        // the loop ends when the list is empty.
        while (!feed->m_articles.Empty())
            feed->ArchiveArticle(feed->m_articles.At(0).m_id);
        ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
        ASSERT_EQ(CArchiveFile::WriteArchive(*feed), 1);
        // Just the items are compared here, since the archive leaves out channel data. The
        // restored feed below is compared as a whole.
        EXPECT_EQ(KeptElements::FromFile(feed->ArchivePath(), mode).m_items, source.m_items);

        auto reopened = Feed();
        ASSERT_TRUE(CRssReader::ReadFeed(*reopened).Accepted());
        ASSERT_EQ(CArchiveFile::ReadArchive(*reopened), 1);
        while (!reopened->m_archive.Empty())
            reopened->RestoreArticle(reopened->m_archive.At(0).m_id);
        // The restored feed gets a name of its own, so the feed.xml written without articles is
        // not overwritten.
        reopened->m_location.m_fileName = "restored.xml";
        ASSERT_EQ(CRssWriter::WriteFeed(*reopened), 1);
        EXPECT_EQ(KeptElements::FromFile(reopened->FilePath(), mode), source);
    }
}

}  // namespace
