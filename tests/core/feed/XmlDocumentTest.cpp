/*
 * Exercises CXmlDocument in both directions: text parsed from memory or a file is examined through
 * path lookups and child lists, and trees built node by node are written out and parsed again.
 * Comparing the reparsed values, not only the bytes, shows whether escaping and encoding keep the
 * content. One test parses what CXmlStreamWriter produced instead. A load replaces the document's
 * earlier content, so several tests use one object for successive loads.
 */
#include "core/feed/XmlDocument.h"
#include "core/feed/XmlStreamWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

// Ends in a slash so that a file name can be appended directly; by itself it names a folder, which
// the first test uses as input that can't be loaded.
const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";

TEST(XmlDocumentTest, OnlyACompleteWellFormedParseLoads)
{
    CXmlDocument document;
    // The channel element is still open when rss closes, so whatever was parsed up to there must
    // not count as a loaded document.
    EXPECT_FALSE(document.LoadMemory("<rss><channel></rss>"));
    EXPECT_FALSE(document.LastError().empty());
    // Each element is well formed by itself, but XML allows a single root.
    EXPECT_FALSE(document.LoadMemory("<rss/><second/>"));
    EXPECT_FALSE(document.LoadFile(kData + "no-such-file.xml"));
    EXPECT_FALSE(document.LoadFile(kData));  // a folder
    EXPECT_TRUE(document.LoadMemory("<rss version='2.0'/>"));
    // The object still carries the failures above, so this also shows that a successful load
    // clears the old error.
    EXPECT_TRUE(document.LastError().empty());
}

TEST(XmlDocumentTest, ExternalEntitiesAreNeverLoadedAndInternalOnesResolve)
{
    CXmlDocument document;
    ASSERT_TRUE(document.LoadFile(kData + "external-entity.xml")) << document.LastError();
    EXPECT_EQ(document.SelectSingleNode("rss/channel/title").Text(), "[] Tidewright");

    // The same through memory, with an absolute file address and a parameter entity.
    TempFolder folder;
    const std::string secret = folder.Write("secret.txt", "SECRET-CONTENT");
    const std::string text = "<?xml version='1.0'?>\n<!DOCTYPE rss [<!ENTITY s SYSTEM 'file://" + secret
        + "'>]>\n<rss version='2.0'><channel><title>&s;</title></channel></rss>";
    // An external reference that isn't fetched is no load error: the document loads and the title
    // merely lacks the file's content.
    ASSERT_TRUE(document.LoadMemory(text)) << document.LastError();
    EXPECT_EQ(document.SelectSingleNode("rss/channel/title").Text().find("SECRET"), std::string::npos);
}

TEST(XmlDocumentTest, EntityExpansionBombsAreRefused)
{
    CXmlDocument document;
    EXPECT_FALSE(document.LoadFile(kData + "billion-laughs.xml"));

    // One large entity referenced many times: 100 kB times 20,000 would be 2 GB of text.
    const std::string quadratic =
        "<!DOCTYPE rss [<!ENTITY a '" + std::string(100000, 'x') + "'>]><rss version='2.0'><title>";
    // The input itself stays near 160 kB, the entity's 100,000 characters plus 20,000 references
    // of three bytes; only expansion makes it huge.
    std::string text = quadratic;
    for (int i = 0; i < 20000; ++i)
        text += "&a;";
    text += "</title></rss>";
    EXPECT_FALSE(document.LoadMemory(text));
}

TEST(XmlDocumentTest, PathsFindTheFirstMatchInDocumentOrder)
{
    CXmlDocument document;
    ASSERT_TRUE(document.LoadMemory(R"(<rss xmlns:media="urn:m">
  <channel><link>only a link</link></channel>
  <channel>
    <media:title>extension</media:title>
    <title>second <b>channel</b> <![CDATA[<raw>]]></title>
    <item>1</item><item>2</item>
  </channel>
</rss>)"));
    // The first channel has no title, so the search has to go on to the second one, where
    // media:title doesn't match the plain name. Text() then joins the text of nested elements and
    // CDATA: "second ", "channel", " " and "<raw>".
    EXPECT_EQ(document.SelectSingleNode("rss/channel/title").Text(), "second channel <raw>");
    EXPECT_EQ(document.SelectSingleNode("rss/channel/media:title").Text(), "extension");
    EXPECT_FALSE(document.SelectSingleNode("channel"));  // the first step names the root
    EXPECT_FALSE(document.SelectSingleNode("rss/channel/missing"));
    const std::vector<CXmlNode> items = document.SelectNodes("rss/channel/item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Text(), "2");

    // Whitespace between elements is no node; the document lists its instructions too.
    const std::vector<CXmlNode> channels = document.Root().ChildNodes();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].Name(), "channel");
    ASSERT_TRUE(
        document.LoadMemory("<?xml version='1.0'?>\n<?xml-stylesheet type='text/xsl' href='a'?>\n<!-- c -->\n<rss/>"));
    // The XML declaration isn't listed as a node, which leaves three: the stylesheet instruction,
    // the comment and the root.
    const std::vector<CXmlNode> top = document.ChildNodes();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].NodeType(), CXmlNode::ProcessingInstruction);
    EXPECT_EQ(top[0].Name(), "xml-stylesheet");
    // An instruction's text is everything after its target as one string; what looks like
    // attributes isn't split up.
    EXPECT_EQ(top[0].Text(), "type='text/xsl' href='a'");
    EXPECT_EQ(top[1].NodeType(), CXmlNode::Comment);
    EXPECT_EQ(top[2].Name(), "rss");
}

TEST(XmlDocumentTest, BuiltDocumentSavesAndLoadsBackWithEscapes)
{
    TempFolder folder;
    const std::string path = folder.Path() + "config.xml";
    CXmlDocument document;
    document.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    CXmlNode root = document.AppendRootElement("Config");
    CXmlNode feed = root.AppendElement("Feed");
    // A parser turns a literal tab or line break in an attribute value into a space, so these two
    // survive only if they are written as character references.
    feed.SetAttribute("File", "a \"b\" & <c>\tnew\nline");
    // The text holds a literal &amp;, whose ampersand must be escaped again or it would load back
    // as a bare &. The sequence ]]> is not allowed in character data, so it needs escaping as
    // well.
    feed.AppendElement("Title").SetText("Fish & Chips <tasty> &amp; ]]>");
    root.AppendElement("Empty");
    ASSERT_TRUE(document.Save(path)) << document.LastError();

    const std::string bytes = TempFolder::Read(path);
    // Searching backwards from position 0 can match only at the very start, so nothing, not even a
    // byte order mark, may precede the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='UTF-8'?>", 0), 0u) << bytes;
    CXmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(path)) << loaded.LastError();
    EXPECT_EQ(loaded.DeclaredEncoding(), "UTF-8");
    EXPECT_EQ(loaded.SelectSingleNode("Config/Feed").Attribute("File"), "a \"b\" & <c>\tnew\nline");
    EXPECT_EQ(loaded.SelectSingleNode("Config/Feed/Title").Text(), "Fish & Chips <tasty> &amp; ]]>");
    EXPECT_TRUE(loaded.SelectSingleNode("Config/Empty"));
    EXPECT_FALSE(loaded.SelectSingleNode("Config/Feed").Attribute("Missing"));
}

TEST(XmlDocumentTest, LoadedDocumentSavesInItsDeclaredEncodingWithoutDoublingIndentation)
{
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>\n  <a>Caf\xE9</a>\n  <p>mixed "
                               "<b>bold</b> text</p>\n</r>\n";
    CXmlDocument document;
    ASSERT_TRUE(document.LoadMemory(latin1));
    const std::string once = document.SaveToString();
    // The single byte E9 shows that the text went back to Latin-1; UTF-8 output would hold C3 A9
    // instead.
    EXPECT_NE(once.find("Caf\xE9"), std::string::npos) << once;
    EXPECT_NE(once.find("<p>mixed <b>bold</b> text</p>"), std::string::npos) << once;
    ASSERT_TRUE(document.LoadMemory(once));
    // Saving what was saved must change nothing. If the indentation of the first output were kept
    // as text and new indentation added, the second output would grow.
    EXPECT_EQ(document.SaveToString(), once);
}

TEST(XmlDocumentTest, CharactersMissingFromTheEncodingBecomeReferencesInText)
{
    CXmlDocument document;
    document.SetEncoding("ISO-8859-1");
    CXmlNode root = document.AppendRootElement("r");
    root.SetAttribute("a", "\xCE\xA9");  // Ω
    // Latin-1 has é as the byte E9 but neither of the other two characters, so they become decimal
    // references: U+03A9 is 937 and U+20AC is 8364.
    root.SetText("Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC");  // Café Ω €
    const std::string bytes = document.SaveToString();
    EXPECT_NE(bytes.find("encoding='ISO-8859-1'"), std::string::npos);
    EXPECT_NE(bytes.find("Caf\xE9 &#937; &#8364;"), std::string::npos) << bytes;
    ASSERT_TRUE(document.LoadMemory(bytes));
    EXPECT_EQ(document.Root().Text(), "Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC");
    // The attribute value needs the same treatment as text, which is checked here by its value
    // after loading.
    EXPECT_EQ(document.Root().Attribute("a"), "\xCE\xA9");
}

TEST(XmlDocumentTest, WhatCantBeWrittenFaithfullyFailsAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.Write("old.xml", "old bytes");
    // An instruction has no escape mechanism: references aren't recognized inside it, so a
    // character outside the encoding can't be replaced, and a ?> in its data would end it early.
    // The other cases name encodings that can't be used for a file meant to be loaded again.
    struct Case {
        const char* name;
        std::string encoding;
        std::string instruction;
    } cases[] = {
        {"unknown encoding", "x-no-such-encoding", "a"},
        {"encoding name with a suffix", "ISO-8859-1//TRANSLIT", "a"},
        {"encoding the parser can't read back", "UTF-32", "a"},
        {"instruction outside Latin-1", "ISO-8859-1", "title='\xCE\xA9'"},
        {"instruction that closes itself", "UTF-8", "a ?> b"},
    };
    for (const Case& c : cases) {
        CXmlDocument document;
        document.SetEncoding(c.encoding);
        document.AppendProcessingInstruction("pi", c.instruction);
        document.AppendRootElement("r").SetText("text");
        EXPECT_FALSE(document.Save(path)) << c.name;
        EXPECT_FALSE(document.LastError().empty()) << c.name;
        // The target already exists, so a save that truncated it before noticing the failure would
        // show up here.
        EXPECT_EQ(TempFolder::Read(path), "old bytes") << c.name;
        // Saving to a string fails as a whole too: the result is empty, not the part written
        // before the error.
        EXPECT_EQ(document.SaveToString(), "") << c.name;
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(XmlDocumentTest, TextXmlCantHoldIsCleanedSoTheFileStaysReadable)
{
    CXmlStreamWriter writer;
    ASSERT_TRUE(writer.OpenString(""));
    writer.Declaration();
    writer.StartElement("r");
    // Explicit lengths are needed because the text below contains a NUL, at which a plain C string
    // would end. The attribute has to precede the text, since it belongs in the start tag.
    writer.Attribute("a", std::string("x\x01y\xFFz", 5));
    writer.Text(std::string("bell\x07 nul\0 bad\xC3 ok\xC3\xA9 lone\rcr crlf\r\nend", 38));
    writer.EndElement();
    const std::string bytes = writer.TakeString();
    CXmlDocument document;
    ASSERT_TRUE(document.LoadMemory(bytes)) << bytes;
    // Two kinds of bad input are treated differently: the control character U+0001 is dropped,
    // while the byte FF, which is invalid in UTF-8, becomes the replacement character U+FFFD.
    EXPECT_EQ(document.Root().Attribute("a"), "xy\xEF\xBF\xBDz");
    // Every CR survives as a reference: a plain CR LF would read back as LF.
    EXPECT_EQ(document.Root().Text(), "bell nul bad\xEF\xBF\xBD ok\xC3\xA9 lone\rcr crlf\r\nend");
}

TEST(XmlDocumentTest, MultiByteAndCodePageEncodingsRoundTrip)
{
    for (const std::string encoding : {"UTF-16", "UTF-16LE", "windows-1252"}) {
        CXmlDocument document;
        document.SetEncoding(encoding);
        // The last character doesn't exist in windows-1252, so that round trip also depends on a
        // character reference, while both UTF-16 forms can hold it directly.
        document.AppendRootElement("r").SetText("\xC3\x84rger \xE2\x82\xAC \xE6\x97\xA5");  // Ärger € 日
        const std::string bytes = document.SaveToString();
        ASSERT_TRUE(document.LoadMemory(bytes)) << encoding << ": " << document.LastError();
        // The name has to come back as it was set: UTF-16LE must not turn into UTF-16.
        EXPECT_EQ(document.DeclaredEncoding(), encoding);
        EXPECT_EQ(document.Root().Text(), "\xC3\x84rger \xE2\x82\xAC \xE6\x97\xA5") << encoding;
    }
}

}  // namespace
