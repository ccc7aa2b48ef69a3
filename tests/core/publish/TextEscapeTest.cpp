/*
 * Checks the conversions behind the template suffixes: markup and CSV escaping, reducing HTML to
 * plain text, filtering addresses and sanitising HTML. FromSuffix turns a suffix into a kind, and
 * Append adds the converted text to a string. The tests reach Append through Escaped(), mostly
 * with tables of input and expected output.
 */
#include "core/publish/TextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Escaped(const std::string& text, CTextEscape::Kind kind)
{
    // If Append converted the whole string and not just its addition, this "<" would become "&lt;"
    // and the comparison would fail. substr(1) takes it off again.
    std::string out = "<";  // what came before is left alone
    CTextEscape::Append(out, text, kind);
    return out.substr(1);
}

TEST(TextEscapeTest, SuffixesNameTheEscapes)
{
    EXPECT_EQ(CTextEscape::FromSuffix("html"), CTextEscape::kHtml);
    EXPECT_EQ(CTextEscape::FromSuffix("xml"), CTextEscape::kXml);
    EXPECT_EQ(CTextEscape::FromSuffix("csv"), CTextEscape::kCsv);
    EXPECT_EQ(CTextEscape::FromSuffix("text"), CTextEscape::kText);
    EXPECT_EQ(CTextEscape::FromSuffix("safehtml"), CTextEscape::kSafeHtml);
    EXPECT_EQ(CTextEscape::FromSuffix("url"), CTextEscape::kUrl);
    // Matching is exact, including case and blanks; anything else is kNone, which leaves text
    // unchanged.
    for (const char* other : {"", "HTML", "htm", "json", "html ", "safe", "URL"})
        EXPECT_EQ(CTextEscape::FromSuffix(other), CTextEscape::kNone) << other;
}

TEST(TextEscapeTest, MarkupAndCsv)
{
    struct Case {
        std::string text;
        std::string html;
        std::string xml;
        std::string csv;
    };
    // Text is taken literally, so an existing "&amp;" is escaped once more. CSV values are quoted
    // even when empty, and two quotes become six: doubled to four, plus the enclosing pair.
    const Case cases[] = {
        {"Fish & Chips", "Fish &amp; Chips", "Fish &amp; Chips", "\"Fish & Chips\""},
        {"<b a=\"1\" c='2'>", "&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;", "&lt;b a=&quot;1&quot; c=&apos;2&apos;&gt;",
            "\"<b a=\"\"1\"\" c='2'>\""},
        {"&amp;", "&amp;amp;", "&amp;amp;", "\"&amp;\""},
        {"", "", "", "\"\""},
        {"a,b\r\nc", "a,b\r\nc", "a,b\r\nc", "\"a,b\r\nc\""},
        {"\"\"", "&quot;&quot;", "&quot;&quot;", "\"\"\"\"\"\""},
        {"Grüße €", "Grüße €", "Grüße €", "\"Grüße €\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Escaped(c.text, CTextEscape::kHtml), c.html);
        EXPECT_EQ(Escaped(c.text, CTextEscape::kXml), c.xml);
        EXPECT_EQ(Escaped(c.text, CTextEscape::kCsv), c.csv);
        EXPECT_EQ(Escaped(c.text, CTextEscape::kNone), c.text);
    }
}

TEST(TextEscapeTest, PlainTextOfHtml)
{
    // Tag names are compared whole, so "scripted" keeps its content where "script" loses it. A
    // comment or script that isn't closed swallows the rest, while an unclosed paragraph keeps its
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {"<p>Fish &amp; <b>Chips</b></p>", "Fish & Chips"},
        {"Grad: 20&#176;C, &#x20AC; 5, &euro; 5, &Auml;pfel, &apos;q&apos;", "Grad: 20°C, € 5, € 5, Äpfel, 'q'"},
        {"a < b && c > d", "a < b && c > d"},  // no tag, no reference: stays
        {"&unknown; &amp &#; &#xZZ; &#12a;", "&unknown; &amp &#; &#xZZ; &#12a;"},
        {"&#0; &#xD800; &#99999999;", "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},  // no such character
        {"<a href=\"x?a>b\" title='>'>Link</a>", "Link"},  // ">" inside quoted attribute values
        {"vor<!-- <b>nichts</b> -->nach", "vornach"},
        {"<script type=\"text/javascript\">if (a < b) alert('<p>')</script>Text", "Text"},
        {"<STYLE>p { color: red }</STYLE>Text<scripted>bleibt</scripted>", "Textbleibt"},
        {"Zeile 1\r\nZeile 2", "Zeile 1\r\nZeile 2"},  // no markup: the lines stay as they are
        {"<p>offen", "offen"},
        {"<!-- offen", ""},
        {"<script>nie zu", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(Escaped(html, CTextEscape::kText), text) << html;
}

TEST(TextEscapeTest, BlocksAndBreaksBecomeLines)
{
    // Neighbouring block tags share one line break, but each br counts, so "a<br><br>b" keeps an
    // empty line. Breaks at the very start and end are dropped, as is the source's own line end
    // between blocks.
    const std::pair<std::string, std::string> cases[] = {
        {"<p>Erster Absatz</p>\r\n<p>Zweiter <b>Absatz</b></p>", "Erster Absatz\nZweiter Absatz"},
        {"Zeile 1<br>\r\nZeile 2<BR/>Zeile 3", "Zeile 1\nZeile 2\nZeile 3"},
        {"a<br><br>b", "a\n\nb"},
        {"<ul>\n  <li>eins</li>\n  <li>zwei</li>\n</ul>danach", "eins\nzwei\ndanach"},
        {"<h2>Titel</h2>Text<div>Block</div>Ende", "Titel\nText\nBlock\nEnde"},
        {"<table><tr><td>a</td></tr><tr><td>b</td></tr></table>", "a\nb"},
        {"<br><p></p>mitten<p></p><br>", "mitten"},
        {"Wort <span>im</span> <b>Satz</b>", "Wort im Satz"},
        {"<p>vor &amp; nach</p><pre>x</pre>", "vor & nach\nx"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(Escaped(html, CTextEscape::kText), text) << html;
}

TEST(TextEscapeTest, AddressesOnlyWhenSafe)
{
    EXPECT_EQ(
        Escaped("https://a.example/?a=1&b=\"2\"", CTextEscape::kUrl), "https://a.example/?a=1&amp;b=&quot;2&quot;");
    EXPECT_EQ(Escaped(" seite.html ", CTextEscape::kUrl), "seite.html");
    // "//evil.example/" has no scheme but still names another host, so it is refused, unlike the
    // relative "seite.html". Refusal means empty output.
    for (const char* unsafe : {"javascript:alert(1)", "data:text/html,x", "//evil.example/", ""})
        EXPECT_EQ(Escaped(unsafe, CTextEscape::kUrl), "") << unsafe;
    EXPECT_EQ(Escaped("<p onclick=x>a</p><script>b</script>", CTextEscape::kSafeHtml), "<p>a</p>");
}

}  // namespace
