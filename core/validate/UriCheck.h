#pragma once

#include <string>
#include <string_view>

// Addresses in feeds as readers take them: absolute with a scheme, no spaces, well-formed
// escapes, and for web addresses a host.
class CUriCheck {
public:
    enum class Kind { kEmpty, kInvalid, kRelative, kAbsolute };
    struct Result {
        Kind m_kind = Kind::kEmpty;
        std::string m_scheme;  // lower case; empty unless absolute
        // False for a host with characters outside ASCII: an IRI, where feeds take URIs.
        bool m_asciiHost = true;
    };

    // White space around the address is ignored, as readers ignore it.
    // "https://example.org/a%20b" absolute, "a b.html" invalid, "/news/1" relative,
    // "http:/example.org" invalid (a web address without a host), "urn:isbn:1" absolute.
    static Result Check(std::string_view text);

    // http, https and ftp: what readers open.
    static bool IsWebScheme(std::string_view scheme);
    // javascript and vbscript: a script, not an address.
    static bool IsScriptScheme(std::string_view scheme);
    // The scheme as a browser finds it in an HTML attribute (entities resolved by the HTML
    // parser), where white space and control characters inside it are skipped and "&colon;",
    // "&Tab;", "&NewLine;" stand for what they name: " Java\tScript:x" gives "javascript".
    // Empty when there is none.
    static std::string BrowserScheme(std::string_view value);
};
