/*
 * Runs pieces of HTML and single addresses through CHtmlSanitizer and compares the results with
 * the exact text expected. The markup tables go through one helper that calls Append, while
 * SafeAddress is also called directly to pin down the rules that decide whether an href, src or
 * cite survives. Expected output is rebuilt markup rather than a filtered copy of the input: tag
 * names come out in lower case, attribute values in double quotes, and open elements closed. The
 * last test covers very deep nesting and very long text.
 */
#include "core/publish/HtmlSanitizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

std::string Sanitized(const std::string& html)
{
    std::string out = "<";  // what came before is left alone
    CHtmlSanitizer::Append(out, html);
    // Append adds to the string it is given, so the seed character must still stand in front.
    // Cutting it off leaves just the sanitizer's own output, which is "" for empty input.
    return out.substr(1);
}

TEST(HtmlSanitizerTest, KeepsTheAllowedMarkupAndItsText)
{
    // Attributes are judged one by one: the link keeps href and title but loses target and rel,
    // and the cell keeps colspan=2, now quoted, but loses rowspan=x, which is no number. Entities
    // are decoded and just the markup characters escaped again, so &eacute; comes out as é while
    // &lt;b&gt; stays escaped and can't turn into a tag.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Nur Text & mehr", "Nur Text &amp; mehr"},
        {"Text <b>fett</b> und <i>kursiv</i>", "Text <b>fett</b> und <i>kursiv</i>"},
        {"<p>Eins<p>Zwei", "<p>Eins</p><p>Zwei</p>"},
        {"<UL><LI>a<LI>b</UL>", "<ul><li>a</li><li>b</li></ul>"},
        {"Zeile<br>Zeile<hr/>", "Zeile<br>Zeile<hr>"},
        {"<a href=\"https://a.example/?x=1&amp;y=2\" title=\"T\" target=\"_blank\" rel=\"x\">L</a>",
            "<a href=\"https://a.example/?x=1&amp;y=2\" title=\"T\">L</a>"},
        {"<a href=\"bild/a.html\">r</a><a href=\"mailto:a@b.example\">m</a><a href=\"#oben\">o</a>",
            "<a href=\"bild/a.html\">r</a><a href=\"mailto:a@b.example\">m</a><a href=\"#oben\">o</a>"},
        {"<img src=\"https://a.example/b.png\" alt=\"Bild &quot;1&quot;\" width=\"80\" height=\"50%\">",
            "<img src=\"https://a.example/b.png\" alt=\"Bild &quot;1&quot;\" width=\"80\" height=\"50%\">"},
        {"<table border=1><tr><td colspan=2 rowspan=x style=\"color:red\">z</td></tr></table>",
            "<table><tr><td colspan=\"2\">z</td></tr></table>"},
        {"<blockquote cite=\"https://q.example/\" lang=\"de\" dir=\"ltr\">q</blockquote>",
            "<blockquote cite=\"https://q.example/\" lang=\"de\" dir=\"ltr\">q</blockquote>"},
        {"caf&eacute; &#x20AC; &lt;b&gt;", "café € &lt;b&gt;"},
        {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
        {"<b>offen", "<b>offen</b>"},
        {"Grüße", "Grüße"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
    // failed.
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(Sanitized(html), expected) << html;
}

TEST(HtmlSanitizerTest, DropsScriptsHandlersFramesAndStyles)
{
    // Unwanted elements go in two ways. Script, iframe, object, style, svg, noscript and form
    // controls take their content with them; font, center and form lose just their tags, so "u"
    // and "f" remain. CDATA has no special meaning here: its opening becomes escaped text, and the
    // <b> inside is a real element that gets closed at the end.
    const std::pair<std::string, std::string> cases[] = {
        {"vor<script>alert('<b>x</b>')</script>nach", "vornach"},
        {"<SCRIPT SRC=//x.example/a.js></SCRIPT>", ""},
        {"<img src=x onerror=\"alert(1)\">", "<img src=\"x\">"},
        {"<p onclick=\"alert(1)\" onmouseover=alert(2) class=\"c\" id=\"i\" style=\"x\">t</p>", "<p>t</p>"},
        {"<iframe src=\"https://evil.example/\">innen</iframe>rest", "rest"},
        {"<object data=x><embed src=y><param name=a></object>o", "o"},
        {"<style>p { color: red }</style><link rel=stylesheet href=x><meta http-equiv=refresh content=0>t", "t"},
        {"<svg><script>alert(1)</script><text>s</text></svg><math>m</math>t", "t"},
        {"<form action=x><input value=v><textarea>ta</textarea><select><option>o</select><button>b</button>f</form>",
            "f"},
        {"<noscript><img src=x></noscript><template><b>t</b></template>n", "n"},
        {"<title>T</title><base href=\"https://evil.example/\">b", "b"},
        {"<!-- <script>x</script> -->k<![CDATA[<b>]]>", "k&lt;![CDATA[<b>]]&gt;</b>"},
        {"<font color=red><center>u</center></font>", "u"},
        {"</div></body></html><script>alert(1)</script>x", "<p>x</p>"},
        {"<html><body onload=alert(1)>a</body></html>b", "ab"},
        {"<div><div>innen</div></div>", "<div><div>innen</div></div>"},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(Sanitized(html), expected) << html;
}

TEST(HtmlSanitizerTest, LinksOnlyToSafeAddresses)
{
    // A refused address costs the element its attribute, not its place or text, hence <a>j</a> and
    // a bare <img>. The check sees decoded values: java&#x09;script: holds a real tab by then, and
    // &#106; is already a j. A mailto address is kept in a link but dropped from an image.
    const std::pair<std::string, std::string> cases[] = {
        {"<a href=\"javascript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\" JaVaScRiPt:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"java&#x09;script:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"java\nscript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"&#106;avascript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"vbscript:x\">v</a><a href=\"data:text/html,x\">d</a>", "<a>v</a><a>d</a>"},
        {"<img src=\"data:image/svg+xml,x\"><img src=\"mailto:a@b.example\"><img src=\"file:///etc/passwd\">",
            "<img><img><img>"},
        {"<a href=\"//evil.example/x\">p</a><a href=\"\\\\evil\\share\">u</a>", "<a>p</a><a>u</a>"},
        {"<blockquote cite=\"javascript:x\">q</blockquote>", "<blockquote>q</blockquote>"},
        {"<a href=\"  https://a.example/  \">t</a>", "<a href=\"https://a.example/\">t</a>"},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(Sanitized(html), expected) << html;
}

TEST(HtmlSanitizerTest, SafeAddresses)
{
    // White space at the ends is trimmed, and tabs and line breaks inside are removed before the
    // scheme is judged, so "jav\tascript:" is refused as javascript:. Other control characters
    // refuse the whole address. A colon after a slash, ? or # belongs to a path, query or
    // fragment, which is why "/wurzel/seite.html?x=a:b#c:d" passes and "a b:c" doesn't.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://a.example/?a=1&b=2", "https://a.example/?a=1&b=2"},
        {"HTTP://A.EXAMPLE/", "HTTP://A.EXAMPLE/"},
        {"mailto:anna@a.example", "mailto:anna@a.example"},
        {"seite.html", "seite.html"},
        {"/wurzel/seite.html?x=a:b#c:d", "/wurzel/seite.html?x=a:b#c:d"},
        {"?q=1", "?q=1"},
        {"#anker", "#anker"},
        {"\t https://a.example/\n ", "https://a.example/"},
        {"https://a.example/a\tb\r\nc", "https://a.example/abc"},
        {"", std::nullopt},
        {"  \t", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"\x01javascript:alert(1)", std::nullopt},
        {"jav\tascript:alert(1)", std::nullopt},
        {"JAVASCRIPT:alert(1)", std::nullopt},
        {"data:text/html;base64,PHNjcmlwdD4=", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"ftp://a.example/", std::nullopt},
        {"//evil.example/", std::nullopt},
        {"\\/evil.example/", std::nullopt},
        {"https://a.example/\x01x", std::nullopt},
        {"https://a.example/\x7F", std::nullopt},
        {"1http://a.example/", std::nullopt},  // no scheme, and no plain path either
        {"a b:c", std::nullopt},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(CHtmlSanitizer::SafeAddress(address), expected) << address;
    // With false as second argument, mailto is refused, though the table above accepts it by
    // default.
    EXPECT_EQ(CHtmlSanitizer::SafeAddress("mailto:a@b.example", false), std::nullopt);
}

TEST(HtmlSanitizerTest, DeepNestingAndLongInputEndWell)
{
    // Each level opens two elements: nested(2) gives <span><b><span><b>tief, so nested(100) leaves
    // 200 elements open.
    auto nested = [](int depth) {
        std::string html;
        for (int i = 0; i < depth; ++i)
            html += "<span><b>";
        return html + "tief";
    };
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        // Searching on from at + 1 is enough, since a tag can't overlap with itself: "<b><b>" is
        // found at 0 and 3 and counts 2.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    std::string closing;
    // The <b> is the inner element of each pair, so it has to close first.
    for (int i = 0; i < 100; ++i)
        closing += "</b></span>";
    EXPECT_EQ(Sanitized(nested(100)), nested(100) + closing);
    // Beyond the parser's depth limit the rest is left out; what comes out is still balanced.
    const std::string deep = Sanitized(nested(20000));
    // The depth at which the parser stops isn't fixed here; the test asks just that each opening
    // tag has its closing one.
    EXPECT_EQ(count(deep, "<b>"), count(deep, "</b>"));
    EXPECT_EQ(count(deep, "<span>"), count(deep, "</span>"));

    // Three MiB in a single run of text must come out whole, neither cut off nor split.
    const std::string longText(3 * 1024 * 1024, 'x');
    EXPECT_EQ(Sanitized("<p>" + longText + "</p>"), "<p>" + longText + "</p>");
}

}  // namespace
