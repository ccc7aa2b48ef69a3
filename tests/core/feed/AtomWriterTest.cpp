/*
 * Turns feeds into Atom text with CAtomWriter and checks the result with libxml2. The text is
 * parsed, ExpectValid holds it against the RELAX NG grammar and the XPath rules in kRequired, and
 * the tests then compare single values by XPath. Feeds come from the fixture as a full one, one of
 * edge cases, an empty one and one read from a file. Most calls pass the fixed time kNow, so a
 * date that falls back to the time of writing has a known value.
 */
#include "core/feed/AtomWriter.h"
#include "FeedFormatsFixture.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/relaxng.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSchema = std::string(TIDEWRIGHT_TEST_DATA) + "/formats/atom.rng";
constexpr std::time_t kNow = 1740787200;  // 2025-03-01T00:00:00Z

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// What RFC 4287 requires beyond what its grammar can say (its Schematron rules and the rules of
// sections 4.1.1 and 4.1.2), each as an XPath that is true when the document keeps the rule.
struct RequiredElement {
    const char* m_rule;
    const char* m_xpath;
};
// Rules about entries are written as "no entry breaks this", so they also hold for a feed without
// entries. The prefix a is bound to the Atom namespace in Texts().
const RequiredElement kRequired[] = {
    {"the feed has one id", "count(/a:feed/a:id) = 1"},
    {"the feed has one title", "count(/a:feed/a:title) = 1"},
    {"the feed has one updated", "count(/a:feed/a:updated) = 1"},
    {"the feed has an author unless every entry has one", "/a:feed/a:author or not(/a:feed/a:entry[not(a:author)])"},
    {"each entry has one id", "not(/a:feed/a:entry[count(a:id) != 1])"},
    {"each entry has one title", "not(/a:feed/a:entry[count(a:title) != 1])"},
    {"each entry has one updated", "not(/a:feed/a:entry[count(a:updated) != 1])"},
    {"each entry has an alternate link or content",
        "not(/a:feed/a:entry[not(a:link[@rel = 'alternate' or not(@rel)]) and not(a:content)])"},
    // Ours carry no type or language: so at most one at all.
    {"at most one alternate link per type and language",
        "count(/a:feed/a:link[@rel = 'alternate' or not(@rel)]) <= 1 "
        "and not(/a:feed/a:entry[count(a:link[@rel = 'alternate' or not(@rel)]) > 1])"},
    {"a summary where the content is out of line", "not(/a:feed/a:entry[a:content/@src and not(a:summary)])"},
};

class AtomWriterTest : public FeedFormatsFixture {
protected:
    // Text that is not well-formed gives a null document, which ExpectValid reports.
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    static Document Parse(const std::string& text)
    {
        return Document(
            xmlReadMemory(text.data(), static_cast<int>(text.size()), "feed.atom", nullptr, XML_PARSE_NONET),
            &xmlFreeDoc);
    }

    // The grammar's complaints, one a line; empty when the document is valid.
    static std::string SchemaErrors(xmlDoc* document)
    {
        std::string errors;
        xmlRelaxNGParserCtxtPtr parser = xmlRelaxNGNewParserCtxt(kSchema.c_str());
        xmlRelaxNGPtr schema = xmlRelaxNGParse(parser);
        // The parser context is needed for building the schema alone and can go before the result
        // is looked at.
        xmlRelaxNGFreeParserCtxt(parser);
        if (!schema)
            return "the schema does not load";
        xmlRelaxNGValidCtxtPtr validator = xmlRelaxNGNewValidCtxt(schema);
        // The callback gets the address of errors as its first argument and appends each message
        // with its line number, so errors has to outlive the validation.
        xmlRelaxNGSetValidStructuredErrors(
            validator,
            [](void* out, xmlErrorPtr error) {
                *static_cast<std::string*>(out) += std::to_string(error->line) + ": " + error->message;
            },
            &errors);
        const int result = xmlRelaxNGValidateDoc(validator, document);
        // The validator refers to the schema, so it is freed first.
        xmlRelaxNGFreeValidCtxt(validator);
        xmlRelaxNGFree(schema);
        // Failure never returns an empty string: a non-zero result without a message becomes
        // "invalid", since callers take "" to mean valid.
        return result == 0 ? std::string() : errors.empty() ? std::string("invalid") : errors;
    }

    // The texts of the nodes the expression selects, in document order; the value of any
    // other result ("3", "true").
    static std::vector<std::string> Texts(xmlDoc* document, const std::string& xpath)
    {
        std::vector<std::string> texts;
        xmlXPathContextPtr context = xmlXPathNewContext(document);
        // XPath 1.0 knows no default namespace: a plain feed would match elements without a
        // namespace and find nothing in an Atom document, hence the prefix a.
        xmlXPathRegisterNs(context, BAD_CAST "a", BAD_CAST "http://www.w3.org/2005/Atom");
        xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context);
        if (!result) {
            // A faulty expression gives a text of its own, so it can't pass for an empty
            // selection.
            texts.emplace_back("bad expression");
        } else if (result->type != XPATH_NODESET) {
            // Numbers and booleans become text, so count(...) can be compared with "3" and
            // boolean(...) with "true". The string is libxml2's and has to be freed here.
            xmlChar* value = xmlXPathCastToString(result);
            texts.emplace_back(reinterpret_cast<const char*>(value));
            xmlFree(value);
        } else if (result->nodesetval) {
            // An empty selection may come with no node set at all; the condition above then leaves
            // the list empty.
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                texts.emplace_back(content ? reinterpret_cast<const char*>(content) : "");
                xmlFree(content);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return texts;
    }

    // Expects exactly one match. None gives "(0 matches)" and two give "(2 matches)", so a missing
    // element differs from an empty one, whose text is "".
    static std::string Text(xmlDoc* document, const std::string& xpath)
    {
        const std::vector<std::string> texts = Texts(document, xpath);
        return texts.size() == 1 ? texts[0] : "(" + std::to_string(texts.size()) + " matches)";
    }

    // Valid by the grammar and every rule of the table.
    static void ExpectValid(xmlDoc* document)
    {
        ASSERT_NE(document, nullptr) << "not well-formed";
        EXPECT_EQ(SchemaErrors(document), "");
        // boolean() makes the result "true" or "false" whatever type the rule's expression has.
        for (const RequiredElement& required : kRequired)
            EXPECT_EQ(Text(document, std::string("boolean(") + required.m_xpath + ")"), "true") << required.m_rule;
        const std::vector<std::string> ids = Texts(document, "/a:feed/a:entry/a:id");
        // A repeated id shrinks the set: three entries with two different ids give 2 against 3.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "entry ids are distinct";
    }
};

TEST_F(AtomWriterTest, EveryFieldLandsInItsElement)
{
    const auto feed = FullFeed();
    const Document document = Parse(CAtomWriter::Text(*feed, kNow));
    ExpectValid(document.get());

    struct Field {
        const char* m_xpath;
        std::string m_value;
    };
    // Predicates such as [@type = 'html'] are part of the check, because a wrong type gives "(0
    // matches)" instead of the text. XPath counts from 1, so entry[1] is the article a0. That
    // entry has both a summary and a content; entry[2] has its text as content and therefore no
    // summary.
    const Field fields[] = {
        {"/a:feed/@xml:lang", "de"},
        {"/a:feed/a:id", "https://example.org/"},
        {"/a:feed/a:title", "Channel"},
        {"/a:feed/a:subtitle[@type = 'html']", "About\nus"},
        {"/a:feed/a:updated", "2023-01-01T09:00:00+01:00"},  // lastBuildDate before pubDate
        {"/a:feed/a:link[@rel = 'alternate']/@href", "https://example.org/"},
        {"/a:feed/a:link[@rel = 'self']/@href", kSelf},
        {"/a:feed/a:author/a:name", "Eva"},
        {"/a:feed/a:author/a:email", "editor@example.org"},
        {"/a:feed/a:rights", "(c) 2023"},
        {"/a:feed/a:generator", "Generator"},
        {"/a:feed/a:logo", "https://example.org/logo.png"},
        {"count(/a:feed/a:icon)", "0"},  // 88 x 31 is no icon
        {"/a:feed/a:category/@term", "News"},
        {"/a:feed/a:category/@scheme", "https://example.org/categories"},
        {"count(/a:feed/a:entry)", "3"},  // the archive stays out
        {"/a:feed/a:entry[1]/a:id", "urn:uuid:a0"},
        {"/a:feed/a:entry[1]/a:title", "Title a0"},
        {"/a:feed/a:entry[1]/a:updated", "2023-01-02T10:00:00+01:00"},
        {"/a:feed/a:entry[1]/a:published", "2023-01-02T10:00:00+01:00"},
        {"/a:feed/a:entry[1]/a:link[@rel = 'alternate']/@href", "https://example.org/a0"},
        {"/a:feed/a:entry[1]/a:link[@rel = 'enclosure']/@href", "https://example.org/a0.mp3"},
        {"/a:feed/a:entry[1]/a:link[@rel = 'enclosure']/@type", "audio/mpeg"},
        {"/a:feed/a:entry[1]/a:link[@rel = 'enclosure']/@length", "12345"},
        {"/a:feed/a:entry[1]/a:author/a:name", "Anna"},
        {"/a:feed/a:entry[1]/a:author/a:email", "a0@example.org"},
        {"/a:feed/a:entry[1]/a:category/@term", "Category a0"},
        {"/a:feed/a:entry[1]/a:summary[@type = 'html']", "<p>Text a0</p>\nmore"},
        {"/a:feed/a:entry[1]/a:content[@type = 'html']", kEncoded},
        {"/a:feed/a:entry[2]/a:content[@type = 'html']", "<p>Text a1</p>\nmore"},
        {"count(/a:feed/a:entry[2]/a:summary)", "0"},
    };
    for (const Field& field : fields)
        EXPECT_EQ(Text(document.get(), field.m_xpath), field.m_value) << field.m_xpath;
}

TEST_F(AtomWriterTest, EdgeCasesStayValidAndLoseNoText)
{
    const auto feed = EdgeFeed();
    const std::string text = CAtomWriter::Text(*feed, kNow);
    const Document document = Parse(text);
    ExpectValid(document.get());

    // No link: an id from the title; no editor: the title as author; a language tag XML
    // doesn't take is left out; the one date that reads is the feed's.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:id").substr(0, 9), "urn:uuid:");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:title"), "Hafen & <Co> \"Ölmühle\"");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:author/a:name"), "Hafen & <Co> \"Ölmühle\"");
    // The union counts both kinds of node at once, so 0 means that neither the language nor any
    // link of the feed was written.
    EXPECT_EQ(Text(document.get(), "count(/a:feed/@xml:lang | /a:feed/a:link)"), "0");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:updated"), "2025-03-03T08:00:00+01:00");

    // The untitled article: its title from the text, its HTML back exactly (CR LF as a line
    // break, the control character and the broken byte as XML has them), its date left out.
    std::string html = FeedFormatsFixture::kTrickyHtml;
    // These edits turn the source HTML into what an XML reader hands back: CR LF becomes LF, the
    // control character goes, and the broken byte becomes EF BF BD, the UTF-8 form of U+FFFD. Each
    // find has to succeed, since replace throws at npos.
    html.replace(html.find("\r\n"), 2, "\n");
    html.replace(html.find('\x01'), 1, "");
    html.replace(html.find('\xff'), 1, "\xEF\xBF\xBD");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:content[@type = 'html']"), html);
    // The title is made from the article's text with tags removed and entities resolved. Its first
    // 21 characters are compared, up to the blank after the 2.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:title").substr(0, 21), "Fish & Chips < 3 > 2 ");
    // The entry's own date can't be read, so updated, which Atom requires, takes the feed's date.
    // The optional published is left out instead.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:updated"), "2025-03-03T08:00:00+01:00");
    EXPECT_EQ(Text(document.get(), "count(/a:feed/a:entry[1]/a:published)"), "0");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:id").substr(0, 9), "urn:uuid:");
    // With no usable type or length the attributes are missing altogether, not empty; the
    // enclosure link itself is not counted here.
    EXPECT_EQ(Text(document.get(), "count(/a:feed/a:entry[1]/a:link[@rel = 'enclosure']/@type)"), "0");
    EXPECT_EQ(Text(document.get(), "count(/a:feed/a:entry[1]/a:link[@rel = 'enclosure']/@length)"), "0");

    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[2]/a:title"), "A & B <c> ]]>");
    // An Atom id has to be an IRI, so this GUID is turned into a URN. The same text gives the same
    // URN each time, which keeps the entry's id stable from one writing to the next.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[2]/a:id"), CFeedConversion::UuidUrn("nicht eine IRI"));
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[2]/a:published"), "2025-03-03T08:00:00+01:00");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[2]/a:author/a:name"), "Jürgen (");
    // Nothing at all: an empty content stands in for the missing link.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[3]/a:content"), "");
}

TEST_F(AtomWriterTest, WithoutAnyDateTheTimeOfWritingIsTheFeedsAndEntriesTakeIt)
{
    auto feed = NewFeed();
    feed->m_channel.m_title = "T";
    feed->m_channel.m_managingEditor = "a@example.org";
    // An article with no fields set: its id, title and date all have to be supplied by the writer
    // for ExpectValid to pass.
    feed->AppendArticle(CFeedDocument::kArticles, CFeedArticle());
    const Document document = Parse(CAtomWriter::Text(*feed, kNow));
    ExpectValid(document.get());
    // The list holds the feed's date and the entry's, and both are kNow.
    EXPECT_EQ(Texts(document.get(), "//a:updated"),
        (std::vector<std::string> {"2025-03-01T00:00:00Z", "2025-03-01T00:00:00Z"}));
    // The editor has an address but no name, and Atom requires a name in an author, so the address
    // serves as one.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:author/a:name"), "a@example.org");
}

TEST_F(AtomWriterTest, ReadFeedKeepsItsSelfLinkAndFullContent)
{
    const auto feed = ReadFeed(std::string(TIDEWRIGHT_TEST_DATA) + "/feed/news-extensions.xml");
    const Document document = Parse(CAtomWriter::Text(*feed, kNow));
    ExpectValid(document.get());
    EXPECT_EQ(
        Text(document.get(), "/a:feed/a:link[@rel = 'self']/@href"), "https://www.example.org/nachrichten/rss.xml");
    // The HTML comes back as text with its own markup intact: &amp; and &#8211; belong to the HTML
    // and must not be resolved once more.
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:content"),
        "<p>Der <b>Stadtrat</b> hat am Montag &amp; Dienstag beraten.</p>\n"
        "<p>Mehr unter <a href=\"https://www.example.org/?a=1&b=2\">Details</a> &#8211; bald.</p>");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[1]/a:summary"), "Der Stadtrat beschließt neue Radwege.");
    EXPECT_EQ(Text(document.get(), "/a:feed/a:entry[2]/a:content"), "<p>Ab <i>Juni</i> schon um 7 Uhr. Ω</p>");
}

TEST_F(AtomWriterTest, FileIsWrittenWholeOrNotAtAll)
{
    const auto feed = FullFeed();
    const std::string target = m_out.Path() + "feed.atom";
    std::string cause;
    EXPECT_EQ(CAtomWriter::Write(*feed, target, &cause), CFeedConversion::Written::kDone) << cause;
    // Write takes no time, so the expected text is made with the current one. The full feed has
    // dates of its own, which are used before the time of writing.
    EXPECT_EQ(TempFolder::Read(target), CAtomWriter::Text(*feed, std::time(nullptr)));

    const std::string missing = m_out.Path() + "fehlt/feed.atom";
    // The parent folder does not exist and is not created. The cause names the whole target path
    // and the system's reason.
    EXPECT_EQ(CAtomWriter::Write(*feed, missing, &cause), CFeedConversion::Written::kNotOpened);
    EXPECT_EQ(cause, "missing folder for " + missing + ": No such file or directory");
    // Neither the finished write nor the failed one may leave a temporary file in the output
    // folder.
    for (const auto& entry : fs::directory_iterator(m_out.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
