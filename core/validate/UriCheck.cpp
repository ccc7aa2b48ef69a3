/*
 * Sorts an address into empty, invalid, relative or absolute, and finds the scheme a browser would
 * see in an attribute value. Check looks at characters and escapes first, then for a scheme, and
 * only for web schemes at the host and port. BrowserScheme is a separate scan that shares only the
 * character tests, since browsers skip characters that Check rejects. No state is kept between
 * calls.
 */
#include "core/validate/UriCheck.h"

#include "core/validate/ValueChecks.h"

namespace {

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsSchemeCharacter(char c)
{
    return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Characters that an address never holds as they are: white space, controls and the ones RFC
// 3986 leaves out. Bytes of non-ASCII characters pass: readers take IRIs.
bool IsForbidden(unsigned char c)
{
    if (c <= 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

bool IsHostCharacter(unsigned char c)
{
    return IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_'
        || c == '~' || c == '%' || c >= 0x80;
}

// "//user@host:port/path": a host must be there, the port is digits. asciiHost tells whether the
// host is written in ASCII.
bool HasValidAuthority(std::string_view rest, bool& asciiHost)
{
    if (!rest.starts_with("//"))
        return false;
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, CValueChecks::FindAny(authority, "/?#"));
    // The last @ ends the user part, so that an @ inside it isn't taken for the start of the host.
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for after the bracket:
    // "[::1]:8080" gives the host "::1" and the port ":8080".
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && !port.starts_with(':'))
            return false;
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        for (char c : host) {
            if (!IsHostCharacter(static_cast<unsigned char>(c)))
                return false;
            asciiHost = asciiHost && static_cast<unsigned char>(c) < 0x80;
        }
    }
    if (host.empty())
        return false;
    // port still starts with its colon, which is skipped here. A colon without digits after it
    // passes.
    for (char c : port.substr(port.empty() ? 0 : 1)) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

}  // namespace

CUriCheck::Result CUriCheck::Check(std::string_view text)
{
    const std::string_view uri = CValueChecks::Trim(text);
    Result result;
    if (uri.empty())
        return result;
    // From here on an early return means invalid, until another kind is set below.
    result.m_kind = Kind::kInvalid;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (IsForbidden(static_cast<unsigned char>(uri[i])))
            return result;
        // An escape needs two hex digits within the text: "a%2" fails on the length, "a%zz" on the
        // digits.
        if (uri[i] == '%' && (i + 2 >= uri.size() || !IsHex(uri[i + 1]) || !IsHex(uri[i + 2])))
            return result;
    }
    size_t colon = 0;
    if (IsAlpha(uri[0])) {
        colon = 1;
        while (colon < uri.size() && IsSchemeCharacter(uri[colon]))
            ++colon;
    }
    // Without a colon right after the scheme characters there is no scheme: "news/1" stops at the
    // slash, and "1a:b" doesn't start with a letter. Both are relative.
    if (colon == 0 || colon >= uri.size() || uri[colon] != ':') {
        result.m_kind = Kind::kRelative;
        return result;
    }
    std::string scheme;
    for (char c : uri.substr(0, colon))
        scheme += Lower(c);
    if (IsWebScheme(scheme) && !HasValidAuthority(uri.substr(colon + 1), result.m_asciiHost))
        return result;
    result.m_kind = Kind::kAbsolute;
    result.m_scheme = std::move(scheme);
    return result;
}

bool CUriCheck::IsWebScheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

bool CUriCheck::IsScriptScheme(std::string_view scheme)
{
    return scheme == "javascript" || scheme == "vbscript";
}

std::string CUriCheck::BrowserScheme(std::string_view value)
{
    std::string scheme;
    for (size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        const auto byte = static_cast<unsigned char>(c);
        // Browsers know the colon and the blanks by names that the HTML parser (HTML 4's
        // entities) leaves as they stand: "javascript&colon;alert(1)" is a script link.
        if (c == '&') {
            const std::string_view rest = value.substr(at);
            if (rest.starts_with("&colon;"))
                return scheme;
            // at moves to the semicolon of the name, and the loop's own step goes past it: in
            // "java&Tab;script:" from 4 to 8. With any other entity at stays on the ampersand, and
            // there is no scheme.
            for (std::string_view blank : {"&Tab;", "&NewLine;"}) {
                if (rest.starts_with(blank))
                    at += blank.size() - 1;
            }
            if (at > 0 && value[at] == ';')
                continue;
            return {};
        }
        if (byte <= 0x20 || byte == 0x7F)
            continue;
        if (c == ':')
            return scheme;
        // A character that can't be in a scheme, such as the slash in "a/b:c", ends the search, so
        // a later colon doesn't count.
        if (!IsSchemeCharacter(c) || (scheme.empty() && !IsAlpha(c)))
            return {};
        scheme += Lower(c);
    }
    return {};
}
