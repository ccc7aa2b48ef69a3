/*
 * Feeds HTML fragments to CHtmlContentCheck and compares the findings, as pairs of kind and
 * detail, with fixed expectations. One checker object serves a whole table, so anything left over
 * from one fragment would show up as a failure in the next. The second test takes plain text,
 * where a tag or an escaped entity is itself what gets reported.
 */
#include "core/validate/HtmlContentCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = CHtmlContentCheck::Kind;
using Finding = CHtmlContentCheck::Finding;

// Reduces each finding to a pair that EXPECT_EQ can compare and keeps the order, so the table also
// fixes the order in which findings come back.
std::vector<std::pair<Kind, std::string>> Found(CHtmlContentCheck& check, const std::string& html)
{
    std::vector<std::pair<Kind, std::string>> found;
    for (const Finding& finding : check.CheckHtml(html))
        found.emplace_back(finding.m_kind, finding.m_detail);
    return found;
}

TEST(HtmlContentCheckTest, FindsWhatReadersShouldNotGet)
{
    struct Case {
        const char* m_html;
        // At most one finding of a kind is expected, the first in the fragment: an iframe followed
        // by an embed gives only "<iframe>". They come in the order of the kinds, not of the text:
        // in the last row onclick stands before the script but is listed after it. A doubly
        // escaped entity is shown decoded once, so "&amp;ndash;" gives "&ndash;", while
        // "&amp;foo;" gives nothing because foo names no entity.
        std::vector<std::pair<Kind, std::string>> m_found;
    } cases[] = {
        {"<p>Hallo &ndash; <a href=\"https://example.org/?a=1&amp;b=2\">Welt</a> &#8364; 5</p>", {}},
        {"Nur Text ohne Auszeichnung", {}},
        {"<p>x</p><SCRIPT>alert(1)</SCRIPT>", {{Kind::kScript, "<script>"}}},
        {"<img src=\"https://example.org/a.png\" OnError=\"alert(1)\">", {{Kind::kEventHandler, "onerror"}}},
        {"<div><iframe src=\"https://example.org/\"></iframe><embed src=\"https://example.org/x.swf\"></div>",
            {{Kind::kEmbeddedObject, "<iframe>"}}},
        {"<object data=\"https://example.org/x\"></object>", {{Kind::kEmbeddedObject, "<object>"}}},
        {"<a href=\" javascript:alert(1)\">x</a>", {{Kind::kScriptLink, " javascript:alert(1)"}}},
        {"<a href=\"&#106;avascript:alert(1)\">x</a>", {{Kind::kScriptLink, "javascript:alert(1)"}}},
        {"<a href=\"javascript&colon;alert(1)\">x</a>", {{Kind::kScriptLink, "javascript&colon;alert(1)"}}},
        {"<form action=\"vbscript:x\"></form>", {{Kind::kScriptLink, "vbscript:x"}}},
        {"<img src=\"bilder/a.png\"><a href=\"/seite\">x</a>", {{Kind::kRelativeUrl, "bilder/a.png"}}},
        {"<a href=\"#oben\">x</a><a href=\"//example.org/x\">y</a><a href=\"mailto:a@example.org\">z</a>", {}},
        {"<p>Tom &amp;amp; Jerry</p>", {{Kind::kDoubleEscaped, "&amp;"}}},
        {"<p>&amp;ndash; und &amp;#8364;</p>", {{Kind::kDoubleEscaped, "&ndash;"}}},
        {"<p>AT&amp;T; &amp;foo;</p>", {}},
        // Escaped markup is text, not a script: only its entities escaped twice count.
        {"&lt;script&gt;alert(1)&lt;/script&gt;", {}},
        // In a script, entities are the script's own business.
        {"<script>if (a &amp;&amp; b) {}</script>", {{Kind::kScript, "<script>"}}},
        {"<p onclick=\"x()\"><script src=\"s.js\"></script><iframe></iframe><a href=\"javascript:y\">a</a></p>"
         "<img src=\"r.png\"><p>&amp;lt;</p>",
            {{Kind::kScript, "<script>"}, {Kind::kEventHandler, "onclick"}, {Kind::kEmbeddedObject, "<iframe>"},
                {Kind::kScriptLink, "javascript:y"}, {Kind::kRelativeUrl, "s.js"}, {Kind::kDoubleEscaped, "&lt;"}}},
    };
    CHtmlContentCheck check;
    for (const Case& c : cases)
        EXPECT_EQ(Found(check, c.m_html), c.m_found) << c.m_html;
}

TEST(HtmlContentCheckTest, MarkupAndEscapedEntitiesInPlainText)
{
    CHtmlContentCheck check;
    EXPECT_EQ(check.MarkupIn("Tom <b>Jerry</b>"), "<b>");
    // The detail is the bare tag name in angle brackets; the slash of "<br/>" is dropped.
    EXPECT_EQ(check.MarkupIn("Preise <br/> heute"), "<br>");
    // A "<" followed by a blank opens no tag, so comparisons in a text pass.
    EXPECT_EQ(check.MarkupIn("3 < 4 und 5 > 2"), "");
    EXPECT_EQ(check.MarkupIn("Tom & Jerry"), "");
    EXPECT_EQ(check.MarkupIn("Schlicht"), "");

    EXPECT_EQ(CHtmlContentCheck::EscapedEntity("Tom &amp; Jerry"), "&amp;");
    EXPECT_EQ(CHtmlContentCheck::EscapedEntity("&#8364; 5"), "&#8364;");
    EXPECT_EQ(CHtmlContentCheck::EscapedEntity("&#x20AC; 5"), "&#x20AC;");
    // An ampersand counts only with a known name or a number and a semicolon: "T" and "nosuchname"
    // are no entities, and "&#;" has no digits.
    EXPECT_EQ(CHtmlContentCheck::EscapedEntity("AT&T; R&D &nosuchname; &#; & ;"), "");
}

}  // namespace
