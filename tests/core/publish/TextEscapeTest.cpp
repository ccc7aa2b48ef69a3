#include "core/publish/TextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Escaped(const std::string& text, CTextEscape::Kind kind)
{
    std::string out = "<";  // what came before is left alone
    CTextEscape::Append(out, text, kind);
    return out.substr(1);
}

TEST(TextEscapeTest, SuffixesNameTheFourEscapes)
{
    EXPECT_EQ(CTextEscape::FromSuffix("html"), CTextEscape::kHtml);
    EXPECT_EQ(CTextEscape::FromSuffix("xml"), CTextEscape::kXml);
    EXPECT_EQ(CTextEscape::FromSuffix("csv"), CTextEscape::kCsv);
    EXPECT_EQ(CTextEscape::FromSuffix("text"), CTextEscape::kText);
    for (const char* other : {"", "HTML", "htm", "json", "html "})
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
        {"Zeile 1<br>\r\nZeile 2", "Zeile 1\r\nZeile 2"},
        {"<p>offen", "offen"},
        {"<!-- offen", ""},
        {"<script>nie zu", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(Escaped(html, CTextEscape::kText), text) << html;
}

}  // namespace
