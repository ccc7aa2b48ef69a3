/*
 * Follows a template from the file on disk to the finished export: listing templates, deriving
 * file names, decoding bytes to UTF-8, filling in a feed and writing the target. The first tests
 * use small files in a temporary folder, and TemplateExportFileTest adds a hand-made feed and
 * checks what a failed export leaves behind. ShippedTemplatesTest runs the real templates over
 * feeds read from the fixtures and reads the output back by other means: libxml2 for HTML, ReadCsv
 * for CSV and string searches for text. Editing a shipped template can therefore fail these tests
 * without any change to code.
 */
#include "core/publish/TemplateExport.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/publish/TextEscape.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kTemplates = TIDEWRIGHT_SOURCE_DIR "/resources/templates/";

TEST(TemplateExportTest, ListsTheFilesSortedByName)
{
    TempFolder folder;
    for (const char* name : {"b.csv", "a.html", "Z.txt", ".versteckt", "ohne"})
        folder.Write(name, "x");
    folder.Write("unterordner/c.html", "x");

    std::vector<std::string> names;
    for (const CTemplateExport::TemplateFile& file : CTemplateExport::List(folder.Path())) {
        names.push_back(file.m_fileName);
        EXPECT_EQ(file.m_path, folder.Path() + file.m_fileName);
    }
    // Names sort by byte value, not as in a dictionary: 'Z' is 0x5A and 'a' is 0x61, so "Z.txt"
    // comes first. The dot file and the subfolder are left out, while a file without an extension
    // is listed.
    EXPECT_EQ(names, (std::vector<std::string> {"Z.txt", "a.html", "b.csv", "ohne"}));
    EXPECT_TRUE(CTemplateExport::List(folder.Path() + "fehlt/").empty());
}

TEST(TemplateExportTest, NamesAndExtensions)
{
    EXPECT_EQ(CTemplateExport::NameWithoutExtension("HTML Tabelle.html"), "HTML Tabelle");
    EXPECT_EQ(CTemplateExport::NameWithoutExtension("a.b.txt"), "a.b");
    EXPECT_EQ(CTemplateExport::NameWithoutExtension("ohne"), "ohne");
    EXPECT_EQ(CTemplateExport::Extension("HTML Tabelle.html"), ".html");
    EXPECT_EQ(CTemplateExport::Extension("ohne"), "");
    EXPECT_EQ(CTemplateExport::SwitchExtension("/out/feed.html", ".csv"), "/out/feed.csv");
    EXPECT_EQ(CTemplateExport::SwitchExtension("feed", ".csv"), ".csv");
    EXPECT_EQ(CTemplateExport::SwitchExtension("", ".csv"), ".csv");
    EXPECT_EQ(CTemplateExport::ProposedName("News.xml", ".html"), "News.html");
    EXPECT_EQ(CTemplateExport::ProposedName("News.atom.rss", ".csv"), "News.atom.csv");
}

TEST(TemplateExportTest, TemplatesAreReadAsUtf8OrWindows1252)
{
    TempFolder folder;
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("utf8.html", "Grüße #FeedTitle#")), "Grüße #FeedTitle#");
    // 0xFC followed by 0xDF is not valid UTF-8, so the bytes are read as Windows-1252, where 0x80
    // is the euro sign. The literal is split after 0xDF because a hex escape swallows the hex
    // digits that follow it, and "e" is one.
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("ansi.html",
                  "Gr\xFC\xDF"
                  "e \x80")),
        "Grüße €");
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("bom.html", "\xEF\xBB\xBFohne BOM")), "ohne BOM");
    // The explicit length of 8 (3 + 1 + 4) is needed: made from the bare literal, the string would
    // end at the NUL and the file would hold nothing to cut off.
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("nul.html", std::string("vor\0nach", 8))), "vor");
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("leer.html", "")), "");
    std::string cause;
    EXPECT_FALSE(CTemplateExport::ReadTemplate(folder.Path() + "fehlt.html", &cause));
    EXPECT_EQ(cause, "can't read " + folder.Path() + "fehlt.html: No such file or directory");
    EXPECT_FALSE(CTemplateExport::ReadTemplate(folder.Path(), &cause));
    EXPECT_EQ(cause, "not a regular file: " + folder.Path());
}

TEST(TemplateExportTest, Utf16TemplatesWithAByteOrderMarkAreDecoded)
{
    // "<h1>Grüße €</h1>#FeedTitle#" and a clef beyond the basic plane, as a surrogate pair.
    const std::u16string text = u"<h1>Grüße €</h1>#FeedTitle# \U0001D11E";
    const std::string utf8 = "<h1>Grüße €</h1>#FeedTitle# \xF0\x9D\x84\x9E";
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    // Units are split by value, so the bytes don't depend on the host's own byte order. The clef
    // U+1D11E is the pair D834 DD1E: 34 D8 1E DD in the little-endian file, D8 34 DD 1E in the
    // big-endian one.
    for (char16_t unit : text) {
        little += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        big += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    }
    TempFolder folder;
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("le.html", little)), utf8);
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("be.html", big)), utf8);
    // A lone surrogate and a last odd byte are no characters; a NUL ends the text as in UTF-8.
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("kaputt.html",
                  std::string("\xFF\xFE"
                              "a\0\x00\xD8"
                              "b\0\x41",
                      9))),
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD");
    // Eight bytes: the mark, then the units 0061, 0000 and 0062. The zero byte within "a" must not
    // end the text, but the whole zero unit does.
    EXPECT_EQ(CTemplateExport::ReadTemplate(folder.Write("nul.html", std::string("\xFE\xFF\0a\0\0\0b", 8))), "a");

    CAppContext context;
    CFeedDocument feed(context, "Hafen", false);
    feed.m_channel.m_title = "Hafen";
    const std::string target = folder.Path() + "export.html";
    EXPECT_EQ(CTemplateExport::Export(feed, folder.Path() + "le.html", target), CTemplateExport::kExported);
    EXPECT_EQ(TempFolder::Read(target), "<h1>Grüße €</h1>Hafen \xF0\x9D\x84\x9E");
}

class TemplateExportFileTest : public testing::Test {
protected:
    TemplateExportFileTest() : m_feed(m_context, "Hafen", false)
    {
        m_feed.m_channel.m_title = "Hafen & Co";
        CFeedArticle article;
        article.m_title = "Grüße";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
        // The template starts with a UTF-8 byte order mark, which must not reach the output. Its
        // placeholders carry no escape suffix, so the "&" of the feed title is expected to come
        // out unescaped.
        m_template = m_folder.Write("vorlage.html",
            "\xEF\xBB\xBF<h1>#FeedTitle#</h1>#ArticleBegin#<p>#ArticleTitle#</p>"
            "#ArticleEnd#");
    }

    // Has to stay ahead of m_feed: members are built in declaration order, and the feed's
    // constructor takes the context.
    CAppContext m_context;
    CFeedDocument m_feed;
    TempFolder m_folder;
    std::string m_template;
};

TEST_F(TemplateExportFileTest, WritesUtf8WithoutByteOrderMarkAndReplacesAnEarlierExport)
{
    const std::string target = m_folder.Write("export.html", "alt");
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_template, target), CTemplateExport::kExported);
    EXPECT_EQ(TempFolder::Read(target), "<h1>Hafen & Co</h1><p>Grüße</p>");
    const std::string fresh = m_folder.Path() + "neu.html";
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_template, fresh), CTemplateExport::kExported);
    EXPECT_EQ(TempFolder::Read(fresh), TempFolder::Read(target));
}

TEST_F(TemplateExportFileTest, FailuresLeaveTheTargetAsItWas)
{
    std::string cause;
    const std::string locked = m_folder.Write("gesperrt.html", "alt");
    // On POSIX a rename over this file could succeed, as that asks for write permission on the
    // folder and not on the file. The export must refuse the read-only target all the same.
    chmod(locked.c_str(), 0444);
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_template, locked, &cause), CTemplateExport::kTargetNotReplaced);
    EXPECT_EQ(TempFolder::Read(locked), "alt");
    EXPECT_EQ(cause, "read-only file " + locked + ": Permission denied");

    fs::create_directory(m_folder.Path() + "ordner.html");
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_template, m_folder.Path() + "ordner.html", &cause),
        CTemplateExport::kTargetNotReplaced);
    EXPECT_TRUE(fs::is_directory(m_folder.Path() + "ordner.html"));
    EXPECT_EQ(cause, "a folder stands at " + m_folder.Path() + "ordner.html: Is a directory");

    // Nothing stands at this target, so the result is kTargetNotWritten and not
    // kTargetNotReplaced. The missing folder isn't created along the way, as the listing at the
    // end of the test shows.
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_template, m_folder.Path() + "fehlt/export.html", &cause),
        CTemplateExport::kTargetNotWritten);
    EXPECT_EQ(cause, "missing folder for " + m_folder.Path() + "fehlt/export.html: No such file or directory");

    const std::string kept = m_folder.Write("bleibt.html", "alt");
    EXPECT_EQ(CTemplateExport::Export(m_feed, m_folder.Path() + "keine.html", kept, &cause),
        CTemplateExport::kTemplateUnreadable);
    EXPECT_EQ(TempFolder::Read(kept), "alt");
    EXPECT_EQ(cause, "can't read " + m_folder.Path() + "keine.html: No such file or directory");

    // No temporary file is left beside the targets.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"bleibt.html", "gesperrt.html", "ordner.html", "vorlage.html"}));
}

// The feeds of the project's fixtures that the reader takes.
std::vector<std::unique_ptr<CFeedDocument>> FixtureFeeds(const CAppContext& context)
{
    std::vector<std::unique_ptr<CFeedDocument>> feeds;
    std::vector<fs::path> paths {fs::path(TIDEWRIGHT_SOURCE_DIR) / "samples" / "sample-feed.xml"};
    for (const auto& entry : fs::recursive_directory_iterator(TIDEWRIGHT_TEST_DATA)) {
        if (entry.path().extension() == ".xml" || entry.path().extension() == ".rss")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        auto feed = std::make_unique<CFeedDocument>(context, "", false);
        feed->SetFilePath(path.string());
        // A file the reader refuses is dropped without a failure, so broken feeds may lie among
        // the fixtures. The lower bound in FourTemplatesShip guards against the other extreme:
        // with no feeds at all, the loops over them would pass without checking anything.
        if (CRssReader::ReadFeed(*feed).Accepted())
            feeds.push_back(std::move(feed));
    }
    return feeds;
}

// libxml2's HTML parser on the text: every error it reports, and the document.
struct ParsedHtml {
    std::vector<std::string> errors;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document {nullptr, &xmlFreeDoc};

    explicit ParsedHtml(const std::string& text)
    {
        // libxml2 keeps the handler outside this object and passes &errors back as user. The
        // lambda must capture nothing, or it couldn't be converted to the C function pointer that
        // is wanted here.
        xmlSetStructuredErrorFunc(&errors, [](void* user, xmlErrorPtr error) {
            static_cast<std::vector<std::string>*>(user)->push_back(
                std::to_string(error->line) + ": " + (error->message ? error->message : ""));
        });
        document.reset(htmlReadMemory(text.data(), static_cast<int>(text.size()), "export.html", "UTF-8",
            HTML_PARSE_NONET | HTML_PARSE_NOBLANKS));
        // Without this reset, a later libxml2 error elsewhere in the test program would be written
        // to a vector that may be gone.
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    }

    // Gives the text of the nodes an XPath selects, with character references decoded: for an
    // element the text of its whole subtree, for an attribute its value. No match gives an empty
    // list.
    std::vector<std::string> Texts(const char* xpath) const
    {
        std::vector<std::string> texts;
        std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
            xmlXPathNewContext(document.get()), &xmlXPathFreeContext);
        std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context.get()), &xmlXPathFreeObject);
        if (!result || !result->nodesetval)
            return texts;
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            texts.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
            xmlFree(content);
        }
        return texts;
    }
};

// A strict RFC 4180 reader: records end in CR LF; a field is quoted, with quotes doubled, or
// holds no quote, comma, CR or LF. Nothing on any breach.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(const std::string& text)
{
    // One record with one empty field exists from the start, so back().back() has something to
    // refer to at the first character.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    size_t i = 0;
    while (i < text.size()) {
        // Fetched again in each round, because adding a field or a record may move the strings in
        // memory.
        std::string& field = records.back().back();
        if (text[i] == '"' && field.empty()) {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                // The doubled quote has to be tested before the closing one. In "a""b" this yields
                // a"b; the other way round the field would end after a.
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    field += text[i];
                }
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r')
                return std::nullopt;
        } else if (text[i] == ',') {
            records.back().emplace_back();
            ++i;
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return std::nullopt;
            i += 2;
            // No record is opened after the last CR LF, or n records would be counted as n + 1.
            if (i < text.size())
                records.emplace_back(1);
        } else if (text[i] == '"' || text[i] == '\n') {
            return std::nullopt;
        } else {
            field += text[i++];
        }
    }
    // A last record without its CR LF is refused, and so is an empty text.
    if (!text.ends_with("\r\n"))
        return std::nullopt;
    return records;
}

std::string Html(const std::string& text)
{
    std::string out;
    CTextEscape::AppendHtml(out, text);
    return out;
}

std::string PlainText(const std::string& html)
{
    std::string out;
    CTextEscape::AppendPlainText(out, html);
    return out;
}

class ShippedTemplatesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the feeds are read anew and a test
    // can't disturb the next one's. FixtureFeeds needs m_context, which is why that member is
    // declared first.
    ShippedTemplatesTest() : m_feeds(FixtureFeeds(m_context)) {}

    // The template's output for a feed, written through the export as the program writes it.
    std::string Exported(const CFeedDocument& feed, const std::string& templateName)
    {
        // The calls share one target name, so an export replaces the one before it. The output is
        // read into a string at once and stays valid after that.
        const std::string target = m_out.Path() + "export";
        EXPECT_EQ(CTemplateExport::Export(feed, kTemplates + templateName, target), CTemplateExport::kExported);
        const std::string text = TempFolder::Read(target);
        // Placeholders within feed text aren't filled in either, so a fixture whose own text held
        // "#Feed" or "#Article" would fail here too.
        EXPECT_EQ(text.find("#Feed"), std::string::npos) << "a placeholder was left";
        EXPECT_EQ(text.find("#Article"), std::string::npos) << "a placeholder was left";
        return text;
    }

    CAppContext m_context;
    std::vector<std::unique_ptr<CFeedDocument>> m_feeds;
    TempFolder m_out;
};

TEST_F(ShippedTemplatesTest, FourTemplatesShip)
{
    std::vector<std::string> names;
    for (const CTemplateExport::TemplateFile& file : CTemplateExport::List(kTemplates))
        names.push_back(file.m_fileName);
    // Has to follow when a template is added, renamed or removed. The tests below name their
    // templates one by one, so a new template also needs checks of its own.
    EXPECT_EQ(names,
        (std::vector<std::string> {"CSV Datei.csv", "HTML Tabelle.html", "HTML Webseite.html", "Text Datei.txt"}));
    EXPECT_GE(m_feeds.size(), 8u) << "too few fixtures read";
}

TEST_F(ShippedTemplatesTest, HtmlPagesParseCleanlyWithOneEntryPerArticle)
{
    struct Page {
        const char* name;
        const char* entries;  // one node per article
        const char* titles;  // the article titles as links
    };
    const Page pages[] = {
        {"HTML Tabelle.html", "//tbody/tr", "//tbody/tr/td[1]/a"},
        {"HTML Webseite.html", "//div[@class='article']", "//div[@class='article']/h2/a"},
    };
    // The bare "&" and the article tag, which libxml2's HTML parser doesn't know, must give one
    // error each. This proves that the handler catches errors; otherwise the empty lists expected
    // below would mean nothing, hence ASSERT.
    ASSERT_EQ(ParsedHtml("<p>a & b</p><article>c</article>").errors.size(), 2u) << "the check sees errors";
    for (const Page& page : pages) {
        for (const auto& feed : m_feeds) {
            SCOPED_TRACE(std::string(page.name) + " with " + feed->m_location.m_fileName);
            const ParsedHtml html(Exported(*feed, page.name));
            ASSERT_TRUE(html.document);
            EXPECT_EQ(html.errors, std::vector<std::string> {});
            EXPECT_EQ(html.Texts("/html/head/title"), std::vector<std::string> {feed->m_channel.m_title});
            EXPECT_EQ(html.Texts(page.entries).size(), feed->m_articles.Count());
            std::vector<std::string> titles;
            for (const CFeedArticle& article : feed->m_articles.Rows())
                titles.push_back(article.m_title);
            // The XPath asks for a elements, so a title written without its link would be missing
            // from this list. The order must be the feed's.
            EXPECT_EQ(html.Texts(page.titles), titles);
        }
    }
}

TEST_F(ShippedTemplatesTest, CsvHasAHeaderAndOneRecordPerArticle)
{
    for (const auto& feed : m_feeds) {
        SCOPED_TRACE(feed->m_location.m_fileName);
        const auto records = ReadCsv(Exported(*feed, "CSV Datei.csv"));
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), feed->m_articles.Count() + 1);
        EXPECT_EQ(records->front(),
            (std::vector<std::string> {"Titel", "Link", "Datum", "Autor", "Kategorie", "GUID", "Beschreibung"}));
        for (size_t i = 0; i < feed->m_articles.Count(); ++i) {
            const CFeedArticle& article = feed->m_articles.At(i);
            // The fields come back exactly as the feed holds them. The description is still HTML
            // here, unlike in the text file.
            EXPECT_EQ((*records)[i + 1],
                (std::vector<std::string> {article.m_title, article.m_link, article.m_pubDate, article.m_author,
                    article.m_category, article.m_guid, article.m_description}));
        }
    }
}

TEST_F(ShippedTemplatesTest, TextFileHoldsTheArticlesAsPlainText)
{
    for (const auto& feed : m_feeds) {
        SCOPED_TRACE(feed->m_location.m_fileName);
        const std::string text = Exported(*feed, "Text Datei.txt");
        EXPECT_TRUE(text.starts_with(feed->m_channel.m_title + "\n" + PlainText(feed->m_channel.m_description) + "\n"));
        // Searching on from the last match pins the order of the articles; starting at 0 each time
        // would accept any order.
        size_t at = 0;
        for (const CFeedArticle& article : feed->m_articles.Rows()) {
            const std::string entry = "\n" + article.m_title + "\n" + article.m_pubDate + "\n" + article.m_link + "\n\n"
                + PlainText(article.m_description) + "\n\n";
            at = text.find(entry, at);
            ASSERT_NE(at, std::string::npos) << entry;
        }
        // This covers feed text as well: a fixture with a literal "<" in a title or a decoded
        // description would fail here, whatever the template does.
        EXPECT_EQ(text.find('<'), std::string::npos) << "no markup in the text file";
    }
}

TEST_F(ShippedTemplatesTest, TextThatLooksLikeMarkupStaysText)
{
    CFeedDocument feed(m_context, "", false);
    feed.m_channel.m_title = "<script>alert(1)</script> & \"Co\"";
    CFeedArticle article;
    article.m_title = "a < b, \"c\"";
    article.m_link = "https://a.example/?x=1&y=\"2\"";
    article.m_description = "<p>Text</p>";
    feed.AppendArticle(CFeedDocument::kArticles, article);

    for (const char* name : {"HTML Tabelle.html", "HTML Webseite.html"}) {
        SCOPED_TRACE(name);
        const std::string page = Exported(feed, name);
        const ParsedHtml html(page);
        EXPECT_EQ(html.errors, std::vector<std::string> {});
        EXPECT_EQ(html.Texts("//h1"), std::vector<std::string> {feed.m_channel.m_title});
        EXPECT_EQ(html.Texts("//script"), std::vector<std::string> {});
        // Looks at the page source, because the parser would already have undone the escaping. A
        // raw quote in the link would end the attribute early, so &quot; is expected for it and
        // &amp; for "&".
        EXPECT_NE(page.find("href=\"" + Html(article.m_link) + "\""), std::string::npos);
    }
    // Plain text keeps every character of the plain fields.
    EXPECT_TRUE(Exported(feed, "Text Datei.txt").starts_with(feed.m_channel.m_title + "\n"));
}

TEST_F(ShippedTemplatesTest, FeedMarkupCantScriptTheHtmlPages)
{
    CFeedDocument feed(m_context, "", false);
    feed.m_channel.m_title = "Hafen";
    feed.m_channel.m_link = "javascript:alert('kanal')";
    feed.m_channel.m_description = "Neues vom <b>Hafen</b><script>alert(1)</script>";
    // Browsers drop a tab inside an address and blanks in front of it, and they ignore the case of
    // the scheme. The first and third links would therefore run as script; the middle one has to
    // survive.
    const char* links[] = {"java\tscript:alert(2)", "https://a.example/1?x=1&y=2", " JAVASCRIPT:alert(3)"};
    for (const char* link : links) {
        CFeedArticle article;
        article.m_title = "Artikel";
        article.m_link = link;
        article.m_description =
            "<p onclick=\"alert(4)\">Text <img src=x onerror=\"alert(5)\"></p>"
            "<iframe src=\"https://evil.example/\"></iframe><a href=\"javascript:alert(6)\">mehr</a>"
            "<a href=\"https://a.example/mehr\">weiter</a><object data=\"x.swf\"></object>";
        feed.AppendArticle(CFeedDocument::kArticles, article);
    }

    for (const char* name : {"HTML Tabelle.html", "HTML Webseite.html"}) {
        SCOPED_TRACE(name);
        const ParsedHtml html(Exported(feed, name));
        EXPECT_EQ(html.errors, std::vector<std::string> {});
        for (const char* banned : {"//script", "//iframe", "//object", "//@*[starts-with(name(), 'on')]"})
            EXPECT_EQ(html.Texts(banned), std::vector<std::string> {}) << banned;
        // One address for the channel, then two per article: 1 + 3 * 2 = 7. A refused address
        // leaves an empty href in the template's own links, while the "mehr" link inside the
        // description loses the attribute and so doesn't appear here.
        EXPECT_EQ(html.Texts("//body//a/@href"),
            (std::vector<std::string> {"", "", "https://a.example/mehr", "https://a.example/1?x=1&y=2",
                "https://a.example/mehr", "", "https://a.example/mehr"}));
        // The feed's description shows as HTML, as the articles' do.
        EXPECT_EQ(html.Texts("//div[@class='description']/b"), std::vector<std::string> {"Hafen"});
        // The images stay, one per article, with their src; just the onerror attribute goes.
        EXPECT_EQ(html.Texts("//img/@src").size(), 3u);
    }
}

}  // namespace
