/*
 * Checks how CUriCheck sorts addresses into absolute, relative, invalid and empty ones, and which
 * scheme it reads from them. Check judges an address as written, apart from blanks around it,
 * whereas BrowserScheme takes an attribute value the way a browser does and so finds schemes
 * hidden behind entities or control characters.
 */
#include "core/validate/UriCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(UriCheckTest, SortsAddressesAsReadersTakeThem)
{
    using Kind = CUriCheck::Kind;
    struct Case {
        const char* m_text;
        Kind m_kind;
        // Expected in lower case, as "HTTP:" gives "http", and empty for anything that isn't
        // absolute.
        const char* m_scheme;
    } cases[] = {
        {"https://example.org/a%20b?x=1&y=2#top", Kind::kAbsolute, "https"},
        {"  HTTP://user:pw@example.org:8080/\n", Kind::kAbsolute, "http"},
        {"ftp://[2001:db8::1]:21/datei", Kind::kAbsolute, "ftp"},
        {"https://bücher.example/köln", Kind::kAbsolute, "https"},
        {"mailto:jana@example.org", Kind::kAbsolute, "mailto"},
        {"urn:uuid:0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", Kind::kAbsolute, "urn"},
        {"javascript:alert(1)", Kind::kAbsolute, "javascript"},
        {"/news/1", Kind::kRelative, ""},
        {"news/1.html", Kind::kRelative, ""},
        {"//example.org/x", Kind::kRelative, ""},
        {"1http://example.org", Kind::kRelative, ""},
        {"https://example.org/a b", Kind::kInvalid, ""},
        {"https://example.org/%zz", Kind::kInvalid, ""},
        {"https://example.org/\"x\"", Kind::kInvalid, ""},
        {"http:/example.org", Kind::kInvalid, ""},
        {"https://", Kind::kInvalid, ""},
        {"http://example.org:80a/", Kind::kInvalid, ""},
        {"http://exa mple.org/", Kind::kInvalid, ""},
        {"   ", Kind::kEmpty, ""},
    };
    for (const Case& c : cases) {
        const CUriCheck::Result result = CUriCheck::Check(c.m_text);
        EXPECT_EQ(result.m_kind, c.m_kind) << c.m_text;
        EXPECT_EQ(result.m_scheme, c.m_scheme) << c.m_text;
    }
    // An IRI's host: a URI writes it in ASCII; outside the host, characters may be encoded later.
    EXPECT_FALSE(CUriCheck::Check("https://bücher.example/köln").m_asciiHost);
    // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
    // the "c" of "cher" would become part of \xBC.
    EXPECT_FALSE(CUriCheck::Check("http://user@b\xC3\xBC"
                                  "cher.example:80/")
                     .m_asciiHost);
    // Only the host counts: the umlaut in the path doesn't matter here, and the urn in the next
    // line has no host at all.
    EXPECT_TRUE(CUriCheck::Check("https://xn--bcher-kva.example/köln").m_asciiHost);
    EXPECT_TRUE(CUriCheck::Check("urn:köln").m_asciiHost);
}

TEST(UriCheckTest, FindsTheSchemeABrowserWouldRun)
{
    // Leading blanks and control characters are skipped, tabs and line breaks inside the scheme
    // are dropped, and entities are decoded first. "a&amp;b:c" becomes "a&b:c", and since "&"
    // can't be part of a scheme, the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"javascript:alert(1)", "javascript"},
        {" \x01Java\tScript:alert(1)", "javascript"},
        {"java\nscript:x", "javascript"},
        {"javascript&colon;alert(1)", "javascript"},
        {"java&Tab;script&colon;x", "javascript"},
        {"VBScript:msgbox", "vbscript"},
        {"https://example.org/", "https"},
        {"bilder/a.png", ""},
        {"a&amp;b:c", ""},
        {"#top", ""},
    };
    for (const auto& [value, scheme] : cases)
        EXPECT_EQ(CUriCheck::BrowserScheme(value), scheme) << value;
    EXPECT_TRUE(CUriCheck::IsScriptScheme("javascript"));
    EXPECT_FALSE(CUriCheck::IsScriptScheme("https"));
    EXPECT_TRUE(CUriCheck::IsWebScheme("ftp"));
    EXPECT_FALSE(CUriCheck::IsWebScheme("mailto"));
}

}  // namespace
