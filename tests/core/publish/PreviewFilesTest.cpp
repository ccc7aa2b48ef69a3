/*
 * Checks the temporary files that CPreviewFiles makes for a preview: one for each usable template,
 * filled from the feed, and a copy of the feed itself. The fixture points the user data folder at
 * a temporary folder, and the files appear in its tmp subfolder under numbered names. Create
 * writes them; Remove or the end of the object deletes them, along with tmp if nothing else lies
 * there. Other tests cover the style names shown for templates and the search for a free file
 * number.
 */
#include "core/publish/PreviewFiles.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTable.h"
#include "core/app/MasterConfig.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PreviewFilesTest : public testing::Test {
protected:
    // The feed takes the context, so m_context must be declared before m_feed: members are built
    // in the order of their declaration, whatever the initializer list says. The context keeps
    // just a pointer to m_config, which is declared earlier still and so outlives it.
    PreviewFilesTest() : m_feed(m_context, "", false)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pConfig = &m_config;
        m_feed.m_channel.m_title = "Hafen";
        m_feed.m_channel.m_link = "https://hafen.example";
        CFeedArticle article;
        article.m_title = "Eins";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
    }

    TempFolder m_data;
    TempFolder m_templates;
    CMasterConfig m_config;
    CAppContext m_context;
    CFeedDocument m_feed;
};

TEST_F(PreviewFilesTest, FillsEachReadableTemplateAsTheExportDoesAndRemovesEverythingAfterwards)
{
    m_feed.m_channel.m_copyright = "© <Hafen>";
    m_feed.m_articles.At(0).m_author = "Anna & Ben";
    m_feed.m_articles.At(0).m_guid = "g,1";
    m_feed.m_articles.At(0).m_description = "<p>Text<script>x()</script></p>";
    // The suffix after the colon picks the encoding: html escapes markup, csv puts "g,1" in quotes
    // because of its comma, and safehtml drops the script but keeps the paragraph. Fields without
    // a suffix go in as they are.
    m_templates.Write("HTML Tabelle.html",
        "<h1>#FeedTitle#</h1><a href=\"#FeedLink#\">#FeedCopyRight:html#</a>#ArticleBegin#<p>"
        "#ArticleTitle#|#ArticleAuthor:html#|#ArticleGUID:csv#|#ArticleDescription:safehtml#</p>#ArticleEnd#");
    // The length is given because the text contains zero bytes, at the first of which the string
    // would otherwise end: 2 bytes of byte order mark and 11 characters of 2 bytes make 24.
    m_templates.Write("Meine.txt", std::string("\xFF\xFE#\0F\0e\0e\0d\0T\0i\0t\0l\0e\0#\0", 24));  // UTF-16
    // An empty template yields no entry, so four files give three entries.
    m_templates.Write("leer.html", "");
    m_templates.Write("Zweite.html", "#FeedTitle#");
    const std::vector<CTemplateExport::TemplateFile> templates = CTemplateExport::List(m_templates.Path());
    // Declared outside the block, so that the paths can still be checked once the preview object
    // is gone.
    std::vector<std::string> paths;
    {
        CPreviewFiles files(m_context);
        const std::vector<CPreviewFiles::Entry>& entries = files.Create(m_feed, templates);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].m_templateFileName, "HTML Tabelle.html");
        EXPECT_EQ(entries[1].m_templateFileName, "Meine.txt");
        EXPECT_EQ(entries[2].m_templateFileName, "Zweite.html");
        EXPECT_EQ(TempFolder::Read(entries[0].m_path),
            "<h1>Hafen</h1><a href=\"https://hafen.example\">© &lt;Hafen&gt;</a><p>Eins|Anna &amp; Ben|\"g,1\"|"
            "<p>Text</p></p>");
        // The UTF-16 template gives plain single-byte text here, without a byte order mark.
        EXPECT_EQ(TempFolder::Read(entries[1].m_path), "Hafen");
        for (const CPreviewFiles::Entry& entry : entries) {
            SCOPED_TRACE(entry.m_templateFileName);
            // Lies beside tmp and not in it, where a foreign file would keep the folder from being
            // removed.
            const std::string exported = m_data.Path() + "export";
            ASSERT_EQ(CTemplateExport::Export(m_feed, m_templates.Path() + entry.m_templateFileName, exported),
                CTemplateExport::kExported);
            EXPECT_EQ(TempFolder::Read(entry.m_path), TempFolder::Read(exported));
            // The name is a number, two dots and the template's extension, for example 17..html.
            EXPECT_TRUE(std::regex_match(entry.m_path, std::regex(m_data.Path() + R"(tmp/\d+\.\.(html|txt))")))
                << entry.m_path;
            paths.push_back(entry.m_path);
        }
        EXPECT_NE(entries[0].m_path, entries[2].m_path) << "two templates of one extension";
        EXPECT_TRUE(std::regex_match(files.FeedPath(), std::regex(m_data.Path() + R"(tmp/\d+\.\.xml)")));
        paths.push_back(files.FeedPath());
    }
    for (const std::string& path : paths)
        EXPECT_FALSE(fs::exists(path));
    // The folder goes too, as the preview's own files were the last things in it.
    EXPECT_FALSE(fs::exists(m_data.Path() + "tmp"));
}

TEST_F(PreviewFilesTest, TheFeedIsWrittenAsItIsInMemory)
{
    struct Case {
        std::string folder;
        std::string href;
        // The copy lies in another folder than the feed, so a relative address would no longer
        // lead to the style sheet. It is joined to the feed's folder as a file address, with
        // spaces escaped and ".." left in place. Without a folder there is nothing to join, and
        // rooted or web addresses stay as they are.
        std::string written;  // the copy's style sheet address
    };
    const Case cases[] = {
        {"", "style.xsl", "style.xsl"},  // never saved
        {"/srv/feeds/mein ordner/", "xsl/style.xsl?v=1", "file:///srv/feeds/mein%20ordner/xsl/style.xsl?v=1"},
        {"/srv/feeds/", "../style.xsl", "file:///srv/feeds/../style.xsl"},
        {"/srv/feeds/", "/style.xsl", "/style.xsl"},
        {"/srv/feeds/", "https://a.example/style.xsl", "https://a.example/style.xsl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        m_feed.m_location.m_folder = c.folder;
        m_feed.m_location.m_fileName = c.folder.empty() ? "" : "hafen.xml";
        m_feed.m_channel.m_styleType = "text/xsl";
        m_feed.m_channel.m_styleHref = c.href;
        m_feed.m_channel.m_title = "Hafen, nicht gespeichert";
        m_feed.m_changed = 1;
        CPreviewFiles files(m_context);
        // The copy of the feed is written even with no templates.
        files.Create(m_feed, {});
        ASSERT_FALSE(files.FeedPath().empty());

        CFeedDocument copy(m_context, "", false);
        copy.SetFilePath(files.FeedPath());
        // Reading the copy with the normal reader proves that it is a valid feed, not just that a
        // file exists.
        ASSERT_TRUE(CRssReader::ReadFeed(copy).Accepted());
        EXPECT_EQ(copy.m_channel.m_title, "Hafen, nicht gespeichert");
        ASSERT_EQ(copy.m_articles.Count(), 1u);
        EXPECT_EQ(copy.m_articles.At(0).m_title, "Eins");
        EXPECT_EQ(copy.m_channel.m_styleHref, c.written);
        // The adjusted address belongs to the copy alone; the open feed keeps what the user
        // entered.
        EXPECT_EQ(m_feed.m_channel.m_styleHref, c.href);
        EXPECT_EQ(m_feed.m_changed, 1) << "the feed is still unsaved";
    }
}

TEST_F(PreviewFilesTest, KeepsTheFolderWhenSomethingElseLiesInIt)
{
    // This file isn't the preview's own, so it has to survive, and tmp with it.
    const std::string stranger = m_data.Write("tmp/fremd.txt", "x");
    m_templates.Write("a.html", "#FeedTitle#");
    CPreviewFiles files(m_context);
    ASSERT_EQ(files.Create(m_feed, CTemplateExport::List(m_templates.Path())).size(), 1u);
    files.Remove();
    EXPECT_TRUE(files.Entries().empty());
    EXPECT_TRUE(fs::exists(stranger));
}

TEST_F(PreviewFilesTest, StyleNamesOfTheShippedTemplatesAreTranslated)
{
    // With no language table the name is simply the file name without its extension.
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "HTML Tabelle.html"), "HTML Tabelle");
    const auto english = CLanguageTable::Load(TIDEWRIGHT_SOURCE_DIR "/resources/languages/en-en.lng");
    ASSERT_TRUE(english);
    m_context.m_pLanguageTable = english.get();
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "HTML Tabelle.html"), "HTML Table");
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "HTML Webseite.html"), "HTML Web Page");
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "Text Datei.txt"), "Text File");
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "Meine.txt"), "Meine");
    // "CSV Datei" and "Meine" stay as they are even with the English table loaded.
    EXPECT_EQ(CPreviewFiles::StyleName(m_context, "CSV Datei.csv"), "CSV Datei");
    // The table is released at the end of this test, before the fixture's context, which must not
    // be left pointing at it.
    m_context.m_pLanguageTable = nullptr;
}

// Every number but one taken by "<n>..html" files: the free one is found. Files of another
// extension don't count.
TEST_F(PreviewFilesTest, FileNumbersPassOverTheFilesThere)
{
    // No numbered files lie here, so any number from 0 to 32767 will do.
    const int first = CPreviewFiles::FreeNumber(m_data.Path(), ".html");
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 32768);
    const std::string tmp = m_data.Path() + "tmp/";
    std::filesystem::create_directories(tmp);
    for (int n = 0; n < 32768; ++n) {
        // Opening the stream is enough to create the empty file.
        if (n != 12345)
            std::ofstream(tmp + std::to_string(n) + "..html");
    }
    std::ofstream(tmp + "12345..css");
    EXPECT_EQ(CPreviewFiles::FreeNumber(tmp, ".html"), 12345);
    // The extension may be given with or without its dot.
    EXPECT_EQ(CPreviewFiles::FreeNumber(tmp, "html"), 12345);
}

}  // namespace
