/*
 * Checks CXmlEventReader by turning its callbacks into a flat list of strings that can be compared
 * with an expected sequence. ReadFile drives a Recorder through the handler interface; its result
 * and Fatal() then tell whether the file was read to the end and, if not, why and where. Problems
 * that don't stop the parse arrive through the handler, in order with the other events. The limits
 * test runs its files through CXmlStreamReader too, so that both parsers are held to the same
 * verdict.
 */
#include "core/feed/XmlEventReader.h"
#include "core/feed/XmlStreamReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";

// Records the events as text: "<name@line:column", ">", the text, "!kind:detail".
class Recorder : public CXmlEventReader::IHandler {
public:
    void StartElement(const CXmlEventReader::Element& element) override
    {
        std::string event = "<";
        if (!element.m_prefix.empty())
            event += std::string(element.m_prefix) + ":";
        event += std::string(element.m_localName) + "@" + std::to_string(element.m_position.m_line) + ":"
            + std::to_string(element.m_position.m_column);
        // Namespace declarations are recorded ahead of the attributes whatever their order in the
        // tag, so the rss event shows xmlns:itunes before version.
        for (const CXmlEventReader::Namespace& declared : element.m_namespaces)
            event += " xmlns:" + std::string(declared.m_prefix) + "=" + std::string(declared.m_uri);
        for (const CXmlEventReader::Attribute& attribute : element.m_attributes)
            event += " " + std::string(attribute.m_localName) + "=" + std::string(attribute.m_value);
        m_events.push_back(event);
        // Gets one entry per start tag, not per event, so its index counts elements: in the first
        // test itunes:image is entry 2 here but event 5.
        m_uris.emplace_back(element.m_uri);
    }
    void EndElement() override { m_events.emplace_back(">"); }
    void Text(std::string_view text) override
    {
        // Adjacent text callbacks are joined by inserting before the closing quote, so "a"
        // followed by b becomes "ab". Expectations thus don't depend on how the parser splits text
        // around entities and CDATA.
        if (!m_events.empty() && m_events.back().starts_with("\""))
            m_events.back().insert(m_events.back().size() - 1, text);
        else
            m_events.push_back("\"" + std::string(text) + "\"");
    }
    void Problem(const CXmlEventReader::Error& error) override
    {
        // The kind is recorded as the enumerator's number, so an expected string has to build it
        // with the same cast.
        m_events.push_back("!" + std::to_string(static_cast<int>(error.m_kind)) + ":" + error.m_detail + "@"
            + std::to_string(error.m_position.m_line));
    }

    std::vector<std::string> m_events;
    std::vector<std::string> m_uris;
};

TEST(XmlEventReaderTest, ElementsWithWhereTheyBeginAndTheirNamespaces)
{
    TempFolder folder;
    const std::string path = folder.Write("a.xml",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
        "<ä>Ö &amp; <![CDATA[<b>]]></ä>\n"
        "\t<itunes:image\n    href=\"x&amp;y\"/></rss>");
    CXmlEventReader reader;
    Recorder recorder;
    EXPECT_TRUE(reader.ReadFile(path, recorder));
    const std::vector<std::string> expected = {
        "<rss@2:1 xmlns:itunes=http://www.itunes.com/dtds/podcast-1.0.dtd version=2.0",
        "<ä@2:78",
        "\"Ö & <b>\"",
        ">",
        "\"\n\t\"",
        "<itunes:image@3:2 href=x&y",
        ">",
        ">",
    };
    EXPECT_EQ(recorder.m_events, expected);
    EXPECT_EQ(recorder.m_uris[2], "http://www.itunes.com/dtds/podcast-1.0.dtd");
    EXPECT_TRUE(reader.HasDeclaration());
    EXPECT_EQ(reader.DeclaredEncoding(), "UTF-8");
}

TEST(XmlEventReaderTest, UndeclaredPrefixIsAProblemTheParseGoesOnAfter)
{
    TempFolder folder;
    const std::string path = folder.Write("p.xml", "<rss>\n<z:q>t</z:q></rss>");
    CXmlEventReader reader;
    Recorder recorder;
    EXPECT_TRUE(reader.ReadFile(path, recorder));
    // The problem precedes the element it concerns, and that element is still reported with its
    // prefix, followed by its text and end.
    EXPECT_EQ(recorder.m_events,
        (std::vector<std::string> {"<rss@1:1", "\"\n\"",
            "!" + std::to_string(static_cast<int>(CXmlEventReader::ErrorKind::kUndeclaredPrefix)) + ":z@2", "<z:q@2:1",
            "\"t\"", ">", ">"}));
    EXPECT_FALSE(reader.HasDeclaration());
    EXPECT_EQ(reader.DeclaredEncoding(), "");
}

TEST(XmlEventReaderTest, FatalErrorsSayWhy)
{
    TempFolder folder;
    using Kind = CXmlEventReader::ErrorKind;
    struct Case {
        std::string m_text;
        Kind m_kind;
        int m_line;
    } cases[] = {
        {"", Kind::kNotWellFormed, 1},
        {"<rss><channel></rss>", Kind::kNotWellFormed, 1},
        {"<?xml version=\"1.0\" encoding=\"x-none\"?><rss/>", Kind::kUnknownEncoding, 1},
        {"<rss>\n\xFF</rss>", Kind::kInvalidBytes, 2},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss>\xFF</rss>", Kind::kNone, 0},
        // Four bytes the parser takes for a UCS-4 order it can't read: it says so before parsing.
        {std::string("\0\0<\0\x08\0", 6), Kind::kUnknownEncoding, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_text);
        CXmlEventReader reader;
        Recorder recorder;
        EXPECT_EQ(reader.ReadFile(folder.Write("f.xml", c.m_text), recorder), c.m_kind == Kind::kNone);
        EXPECT_EQ(reader.Fatal().m_kind, c.m_kind);
        EXPECT_EQ(reader.Fatal().m_position.m_line, c.m_line);
    }
    CXmlEventReader reader;
    Recorder recorder;
    // A folder can't be read as a file, which is reported as a kind of its own and not as
    // malformed XML.
    EXPECT_FALSE(reader.ReadFile(folder.Path(), recorder));
    EXPECT_EQ(reader.Fatal().m_kind, Kind::kUnreadable);
}

// Whether the reader's own parse takes the file whole.
bool ReaderTakes(const std::string& path)
{
    CXmlStreamReader reader;
    bool more = reader.Open(path);
    // Read() returns false both at the end and on an error, so only Failed() can tell the two
    // apart.
    while (more)
        more = reader.Read();
    return !reader.Failed();
}

// Puts inner inside the deepest of the given number of nested elements.
std::string Nested(int levels, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += "</a>";
    return text;
}

// What the reader refuses for its depth, for a text too long or for entities that expand too far is
// refused here as beyond its limits, without the expansion; what it takes is read whole.
TEST(XmlEventReaderTest, TheReadersLimitsHold)
{
    TempFolder folder;
    // Exactly as long as the limit allows, so one more byte crosses it. The reference &amp; also
    // adds just one, because the expanded character counts and not its spelling.
    const std::string text(CXmlParseScope::kMaxTextBytes, 'a');
    const std::string bigEntity = "<!DOCTYPE a [<!ENTITY e '" + std::string(100000, 'y') + "'>]>";
    std::string flat;
    // A thousand references of 100,000 characters expand to 100 MB; the accepted case further down
    // reaches only 1.2 MB with sixty of 20,000.
    for (int i = 0; i < 1000; ++i)
        flat += "&e;";
    // Referenced inside 240 literal levels, these 30 reach a depth of 270, more than the 257 that
    // literal tags may have.
    const std::string deepEntity = "<!DOCTYPE a [<!ENTITY d '" + Nested(30) + "'>]>";
    const std::string smallEntity = "<!DOCTYPE a [<!ENTITY s '" + std::string(20000, 's') + "'>]>";
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "&s;";
    // The text limit applies to each unbroken run, so two full-length runs separated by a comment
    // pass although their sum is twice the limit.
    const struct {
        const char* m_name;
        std::string m_text;
        bool m_taken;
    } cases[] = {
        {"257 levels", Nested(257), true},
        {"258 levels", Nested(258), false},
        {"10 MB of text", "<a>" + text + "</a>", true},
        {"a byte more", "<a>" + text + "b</a>", false},
        {"a byte more from a reference", "<a>" + text + "&amp;</a>", false},
        {"text split by a comment", "<a>" + text + "<!-- c -->" + text + "</a>", true},
        {"entity bomb", TempFolder::Read(std::string(TIDEWRIGHT_TEST_DATA) + "/feed/billion-laughs.xml"), false},
        {"one large entity many times", bigEntity + "<a>" + flat + "</a>", false},
        // The reader copies an entity's elements without counting their depth.
        {"nesting from an entity", deepEntity + Nested(240, "&d;"), true},
        {"entities within bounds", smallEntity + "<a>" + sixty + "</a>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        const std::string path = folder.Write("f.xml", c.m_text);
        // Confirms the expected verdict with the stream reader first, so a change to its limits
        // shows up here and not only as a mismatch in the event reader.
        EXPECT_EQ(ReaderTakes(path), c.m_taken);
        CXmlEventReader reader;
        Recorder recorder;
        EXPECT_EQ(reader.ReadFile(path, recorder), c.m_taken);
        EXPECT_EQ(
            reader.Fatal().m_kind, c.m_taken ? CXmlEventReader::ErrorKind::kNone : CXmlEventReader::ErrorKind::kLimit);
    }
    // The entities the reader takes come expanded, once.
    CXmlEventReader reader;
    Recorder recorder;
    ASSERT_TRUE(reader.ReadFile(folder.Write("f.xml", smallEntity + "<a>" + sixty + "</a>"), recorder));
    // Start tag, text and end tag: the recorder has joined the text of all sixty references into
    // one event of 1,200,000 characters.
    ASSERT_EQ(recorder.m_events.size(), 3u);
    EXPECT_EQ(recorder.m_events[1], "\"" + std::string(60 * 20000, 's') + "\"");
    EXPECT_TRUE(reader.DocType().m_present);
    EXPECT_EQ(reader.DocType().m_name, "a");
}

TEST(XmlEventReaderTest, NoOutsideResourceIsLoaded)
{
    CXmlEventReader reader;
    Recorder recorder;
    reader.ReadFile(kData + "external-entity.xml", recorder);
    std::string all;
    // Joining every event lets the search cover attribute values and problem details as well as
    // text.
    for (const std::string& event : recorder.m_events)
        all += event;
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    // An empty recording would pass the check above too, so some of the file's own text must have
    // arrived.
    EXPECT_NE(all.find("Tidewright"), std::string::npos) << all;

    CXmlEventReader bomb;
    // The recorder still holds the earlier events, which doesn't matter as only the result and the
    // fatal error are checked.
    EXPECT_FALSE(bomb.ReadFile(kData + "billion-laughs.xml", recorder));
    EXPECT_EQ(bomb.Fatal().m_kind, CXmlEventReader::ErrorKind::kLimit);
}

}  // namespace
