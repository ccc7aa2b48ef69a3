/*
 * Checks the feed document itself: how a new feed gets its defaults and file names, and how
 * articles are added, cloned, moved, archived, restored and deleted. The constructor's last
 * argument separates a new feed, which is filled with defaults, from one about to be read, which
 * stays plain. Articles live in two lists and are addressed by an id that must be unique across
 * both. The archive gets its name later, on demand, and discarding a feed empties the object
 * without touching the disk.
 */
#include "core/feed/FeedDocument.h"
#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/ArchiveFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// Two separate folders stand for user data and for feeds, so a test can tell which one a path came
// from. The zone suffix is fixed, which makes the end of every written date predictable on any
// machine.
class FeedDocumentTest : public ::testing::Test {
protected:
    FeedDocumentTest()
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_defaultFeedFolder = m_feeds.Path();
        m_context.m_zoneSuffix = " +0100";
        m_context.m_pConfig = &m_config;
    }

    // Title and GUID are filled, the id is left alone: a row gets its id when it is appended.
    CFeedArticle Row(const std::string& title)
    {
        CFeedArticle row;
        row.m_title = title;
        row.m_guid = "guid-" + title;
        return row;
    }

    // One kept element, as the reader holds it.
    static CFeedExtensions Kept(const std::string& xml)
    {
        CFeedExtensions::Entry entry;
        // The single entry ends where the text ends, so it takes in the whole element.
        entry.m_textEnd = static_cast<uint32_t>(xml.size());
        entry.m_place = CFeedExtensions::kItemTitle;
        return CFeedExtensions(xml, std::span(&entry, 1), {});
    }

    TempFolder m_data;
    TempFolder m_feeds;
    CMasterConfig m_config;
    CAppContext m_context;
};

TEST_F(FeedDocumentTest, NewFeedGetsDefaultsWhenAutoFillIsOn)
{
    CFeedDocument feed(m_context, "News", true);
    EXPECT_EQ(feed.m_location.m_fileName, "News.xml");
    EXPECT_EQ(feed.m_channel.m_language, "de");
    EXPECT_EQ(feed.m_channel.m_generator, "Morvane Tidewright");
    EXPECT_FALSE(feed.m_channel.m_docs.empty());
    // Both dates must carry the same text, which they would not reliably do if the clock were read
    // once for each.
    EXPECT_EQ(feed.m_channel.m_pubDate, feed.m_channel.m_lastBuildDate);
    EXPECT_EQ(feed.m_channel.m_pubDate.substr(feed.m_channel.m_pubDate.size() - 6), " +0100");
    EXPECT_EQ(feed.m_location.m_folder, m_feeds.Path());
    EXPECT_EQ(feed.m_channel.m_version, -1);
}

TEST_F(FeedDocumentTest, AutoFillOffAndMissingFeedFolder)
{
    m_config.m_autoFillLanguage = m_config.m_autoFillEditor = m_config.m_autoFillDocs = 0;
    // A configured folder that does not exist is ignored, and the default folder of the context is
    // used instead.
    m_config.m_feedPath = m_feeds.Path() + "missing";
    CFeedDocument feed(m_context, "News", true);
    EXPECT_TRUE(feed.m_channel.m_language.empty());
    EXPECT_TRUE(feed.m_channel.m_generator.empty());
    EXPECT_TRUE(feed.m_channel.m_docs.empty());
    EXPECT_EQ(feed.m_location.m_folder, m_feeds.Path());

    // The configured path is accepted without its closing slash, and the feed's folder must come
    // out with it.
    m_config.m_feedPath = m_data.Path().substr(0, m_data.Path().size() - 1);  // without the slash
    CFeedDocument second(m_context, "Other", true);
    EXPECT_EQ(second.m_location.m_folder, m_data.Path());
}

// A new feed's file name comes from its title, which a language file gives: whatever it holds,
// the name is one that can be written.
TEST(FeedDocumentFileName, IsSafeWhateverTheTitle)
{
    // 199 bytes plus the two of the first "ä" make 201. Cutting at 200 would leave half a
    // character, so the whole character is dropped and 199 bytes remain.
    const std::string longTitle = std::string(199, 'a') + "\xC3\xA4\xC3\xA4";  // the limit inside an "ä"
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"Feed 1", "Feed 1.xml"},
        {"Nachrichten/Politik 2", "Nachrichten_Politik 2.xml"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.xml"},
        {std::string("tab\there\nnew") + '\x7F', "tab_here_new_.xml"},
        {"..", "Feed.xml"},
        {" ../etc/passwd ", "_etc_passwd.xml"},
        {"", "Feed.xml"},
        {"Straße 1", "Straße 1.xml"},
        {longTitle, std::string(199, 'a') + ".xml"},
    };
    // Characters that separate paths or are barred in file names become underscores, control
    // characters too. Blanks and dots at the front are dropped first: " ../etc/passwd " loses "
    // .." and its last blank, then both slashes turn into underscores. If nothing is left, as with
    // "..", the name is Feed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CFeedDocument::FileNameFor(c.title), c.name);
    }
}

TEST_F(FeedDocumentTest, FeedToBeReadHasOnlyPlainValues)
{
    CFeedDocument feed(m_context, "Name", false);
    EXPECT_EQ(feed.m_channel.m_title, "Name");
    EXPECT_TRUE(feed.m_location.m_fileName.empty());
    EXPECT_TRUE(feed.m_location.m_folder.empty());
    EXPECT_TRUE(feed.m_channel.m_pubDate.empty());
    // Here -1 stands for a value that has not been set, distinct from 0.
    EXPECT_EQ(feed.m_publishing.m_proxyType, -1);
    EXPECT_EQ(feed.m_publishing.m_proxyPort, -1);
    EXPECT_EQ(feed.m_publishing.m_saveProxy, 1);
    EXPECT_EQ(feed.m_view.m_expanded, 1);
    // Its archive is named when first written: making a feed reads no folder.
    EXPECT_TRUE(feed.m_location.m_archiveFileName.empty());
    // The first call draws the name and stores it in the feed; the second must return the stored
    // one instead of drawing again.
    EXPECT_TRUE(CArchiveFile::IsArchiveName(feed.EnsureArchiveName()));
    EXPECT_EQ(feed.EnsureArchiveName(), feed.m_location.m_archiveFileName);
}

// Half of the feeds write their archives, the others only have them named: no name is drawn
// twice, nor one a file of the folder has.
TEST_F(FeedDocumentTest, ArchiveNumbersAvoidExistingFilesAndOtherFeeds)
{
    CWorkspace workspace(m_context);
    // Occupies a name on disk that belongs to none of the feeds in the workspace.
    m_data.Write("123_Archive.ar", "");
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        CFeedDocument& feed =
            *workspace.LiveFeed(workspace.Add(std::make_unique<CFeedDocument>(m_context, "F", false)));
        // Even rounds put a file into the folder, and WriteArchive has to name it by itself as no
        // name was asked for yet. Odd rounds leave a name known to the feed alone. Avoiding both
        // kinds takes a look at the folder and at the other feeds.
        if (i % 2 == 0) {
            ASSERT_EQ(CArchiveFile::WriteArchive(feed), 1);
        }
        const std::string name = feed.EnsureArchiveName();
        EXPECT_NE(name, "123_Archive.ar");
        EXPECT_TRUE(names.insert(name).second) << "duplicate archive name " << name;
    }
}

TEST_F(FeedDocumentTest, NewArticleGoesOnTopWithNextNumber)
{
    CFeedDocument feed(m_context, "F", false);
    feed.AppendArticle(CFeedDocument::kArticles, Row("a"));
    feed.AppendArticle(CFeedDocument::kArticles, Row("b"));
    feed.NewArticle(CFeedDocument::kArticles);
    ASSERT_EQ(feed.m_articles.Count(), 3u);
    const CFeedArticle& top = feed.m_articles.At(0);
    // The number is the count of articles with the new one included: two were there, so it is 3.
    EXPECT_EQ(top.m_title, "Artikel 3");
    // A GUID of its own, which is no address.
    EXPECT_EQ(top.m_guid.rfind("urn:uuid:", 0), 0u);
    EXPECT_EQ(top.m_isPermaLink, 0);
    EXPECT_EQ(top.m_enclosureLength, 0);
    EXPECT_TRUE(top.m_extensions.Empty());
    EXPECT_EQ(top.m_pubDate.substr(top.m_pubDate.size() - 6), " +0100");
    EXPECT_EQ(feed.m_articles.At(1).m_title, "a");
}

TEST_F(FeedDocumentTest, CloneArchiveRestoreKeepIdentity)
{
    CFeedDocument feed(m_context, "F", false);
    CFeedArticle a = Row("a");
    a.m_extensions = Kept("<itunes:duration>42</itunes:duration>");
    feed.AppendArticle(CFeedDocument::kArticles, a);
    feed.AppendArticle(CFeedDocument::kArticles, Row("b"));
    // The id is the handle for all that follows, because cloning and archiving change the row's
    // position.
    const uint32_t idA = feed.m_articles.At(0).m_id;

    feed.CloneArticle(CFeedDocument::kArticles, idA);
    ASSERT_EQ(feed.m_articles.Count(), 3u);
    // A copy, as the id is overwritten below for the comparison and the feed must keep its own.
    // The clone sits on top and the original has moved to row 1.
    CFeedArticle clone = feed.m_articles.At(0);
    EXPECT_NE(clone.m_id, idA);
    clone.m_id = idA;
    EXPECT_EQ(clone, feed.m_articles.At(1));  // everything but the id, guid and kept elements included
    EXPECT_EQ(clone.m_extensions.Names(), std::vector<std::string> {"itunes:duration"});

    feed.ArchiveArticle(idA);
    EXPECT_EQ(feed.m_articles.Count(), 2u);
    ASSERT_EQ(feed.m_archive.Count(), 1u);
    // Archiving moves the row with its id, so the same id is good for restoring it.
    EXPECT_EQ(feed.m_archive.At(0).m_id, idA);

    feed.RestoreArticle(idA);
    EXPECT_TRUE(feed.m_archive.Empty());
    // A restored article goes to the end of the list, not to its former place: the clone and "b"
    // come before it.
    EXPECT_EQ(feed.m_articles.At(2).m_id, idA);
    EXPECT_EQ(feed.m_articles.At(2).m_title, "a");

    // Unknown ids change nothing.
    feed.DeleteArticle(CFeedDocument::kArticles, 999999);
    feed.ArchiveArticle(999999);
    // The id exists, but in the articles. Looked up in the archive it is unknown, so nothing
    // moves.
    feed.MoveArticleUp(CFeedDocument::kArchive, idA);
    EXPECT_EQ(feed.m_articles.Count(), 3u);
}

TEST_F(FeedDocumentTest, MoveExchangesNeighboursAndStopsAtTheEnds)
{
    CFeedDocument feed(m_context, "F", false);
    for (const char* title : {"0", "1", "2", "3", "4"})
        feed.AppendArticle(CFeedDocument::kArticles, Row(title));
    // Copies, not references: the move exchanges the contents of these rows, and the old values
    // are needed for comparison.
    const CFeedArticle third = feed.m_articles.At(3);
    const CFeedArticle second = feed.m_articles.At(2);
    feed.MoveArticleUp(CFeedDocument::kArticles, third.m_id);
    EXPECT_EQ(feed.m_articles.At(2), third);
    EXPECT_EQ(feed.m_articles.At(3), second);

    const uint32_t first = feed.m_articles.At(0).m_id;
    const uint32_t last = feed.m_articles.At(4).m_id;
    // The first row cannot go up and the last cannot go down; both calls must leave the order
    // alone instead of wrapping round or reaching outside the list.
    feed.MoveArticleUp(CFeedDocument::kArticles, first);
    feed.MoveArticleDown(CFeedDocument::kArticles, last);
    EXPECT_EQ(feed.m_articles.At(0).m_id, first);
    EXPECT_EQ(feed.m_articles.At(4).m_id, last);
    feed.MoveArticleDown(CFeedDocument::kArticles, first);
    EXPECT_EQ(feed.m_articles.At(1).m_id, first);
}

TEST_F(FeedDocumentTest, IdsStayUniqueBeyondTheRandomRange)
{
    CFeedDocument feed(m_context, "F", false);
    constexpr size_t kCount = 50000;
    feed.m_articles.Reserve(kCount);
    for (size_t i = 0; i < kCount; ++i)
        feed.AppendArticle(CFeedDocument::kArticles, CFeedArticle {});
    // This one goes into the archive, so that the count below also proves ids unique across both
    // lists: 50000 articles and one archived make 50001.
    feed.NewArticle(CFeedDocument::kArchive);
    std::set<uint32_t> ids;
    for (const CFeedArticle& row : feed.m_articles.Rows())
        ids.insert(row.m_id);
    ids.insert(feed.m_archive.At(0).m_id);
    EXPECT_EQ(ids.size(), kCount + 1);

    // A freed id can be handed out again, but never while it is in use.
    const uint32_t freed = feed.m_articles.At(10).m_id;
    feed.DeleteArticle(CFeedDocument::kArticles, freed);
    feed.NewArticle(CFeedDocument::kArticles);
    std::set<uint32_t> after;
    for (const CFeedArticle& row : feed.m_articles.Rows())
        EXPECT_TRUE(after.insert(row.m_id).second);
}

// What becomes of the archive file is the workspace's decision: the document leaves it.
TEST_F(FeedDocumentTest, DiscardEmptiesTheFeedAndKeepsItsFiles)
{
    CFeedDocument feed(m_context, "News", true);
    feed.NewArticle(CFeedDocument::kArticles);
    feed.NewArticle(CFeedDocument::kArchive);
    // Kept elements and namespaces are filled so that their removal can be seen below; they would
    // be empty in a new feed anyway.
    feed.m_channel.m_extensions = Kept("<cloud/>");
    feed.m_channel.m_namespaces.DeclareOnRoot("x", "urn:x");
    feed.EnsureArchiveName();
    // Taken before Discard, which clears the archive's name and with it the way to this path.
    const std::string archive = feed.ArchivePath();
    m_data.Write(feed.m_location.m_archiveFileName, "<rss/>");

    feed.Discard();
    EXPECT_EQ(feed.m_removed, 1);
    EXPECT_TRUE(feed.m_location.m_fileName.empty());
    EXPECT_TRUE(feed.m_location.m_archiveFileName.empty());
    EXPECT_TRUE(feed.m_channel.m_title.empty());
    // This flag and the proxy flag below start at 1 in a fresh feed, so a discarded feed is not
    // the same as a newly made one.
    EXPECT_EQ(feed.m_view.m_expanded, 0);
    EXPECT_EQ(feed.m_publishing.m_saveProxy, 0);
    EXPECT_TRUE(feed.m_articles.Empty());
    EXPECT_TRUE(feed.m_archive.Empty());
    EXPECT_TRUE(feed.m_channel.m_extensions.Empty());
    EXPECT_EQ(feed.m_channel.m_namespaces.Count(), 0u);
    EXPECT_TRUE(std::filesystem::exists(archive));
}

}  // namespace
