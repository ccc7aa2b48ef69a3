#include "core/publish/TextEscape.h"

#include "core/feed/Utf8.h"

#include <libxml/HTMLparser.h>

#include <cctype>
#include <cstdint>

namespace {

bool IsAsciiLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
    if (at > text.size() || text.size() - at < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t code)
{
    // Text from outside names any number: what no character has becomes the replacement character.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    CUtf8::Append(out, code);
}

// A character reference at text[at] ("&amp;", "&#228;", "&#xE4;"): appends the character and
// returns the length taken, or 0 when there is none (the "&" is then plain text).
size_t DecodeReference(std::string& out, std::string_view text, size_t at)
{
    constexpr size_t kLongestName = 32;
    const size_t end = text.find(';', at + 1);
    if (end == std::string_view::npos || end - at - 1 > kLongestName || end == at + 1)
        return 0;
    const std::string name(text.substr(at + 1, end - at - 1));
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const size_t digits = hex ? 2 : 1;
        if (name.size() == digits)
            return 0;
        uint32_t code = 0;
        for (size_t i = digits; i < name.size(); ++i) {
            const char c = name[i];
            const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : hex && std::isxdigit(static_cast<unsigned char>(c))
                ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                : -1;
            if (value < 0)
                return 0;
            code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
        }
        AppendUtf8(out, code);
        return end - at + 1;
    }
    if (name == "apos") {
        out += '\'';
        return end - at + 1;
    }
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!entity)
        return 0;
    AppendUtf8(out, entity->value);
    return end - at + 1;
}

// The end of the tag that starts at text[at] with "<", past its ">"; quoted attribute values may
// hold ">".
size_t TagEnd(std::string_view text, size_t at)
{
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return text.size();
}

}  // namespace

CTextEscape::Kind CTextEscape::FromSuffix(std::string_view suffix)
{
    if (suffix == "html")
        return kHtml;
    if (suffix == "xml")
        return kXml;
    if (suffix == "csv")
        return kCsv;
    if (suffix == "text")
        return kText;
    return kNone;
}

void CTextEscape::Append(std::string& out, std::string_view text, Kind kind)
{
    switch (kind) {
    case kHtml:
        AppendHtml(out, text);
        break;
    case kXml:
        AppendXml(out, text);
        break;
    case kCsv:
        AppendCsv(out, text);
        break;
    case kText:
        AppendPlainText(out, text);
        break;
    case kNone:
        out.append(text);
        break;
    }
}

void CTextEscape::AppendHtml(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* reference = nullptr;
        switch (text[i]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        case '\'':
            reference = "&#39;";
            break;
        default:
            continue;
        }
        out.append(text, from, i - from);
        out += reference;
        from = i + 1;
    }
    out.append(text, from);
}

void CTextEscape::AppendXml(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\'')
            continue;
        AppendHtml(out, text.substr(from, i - from));
        out += "&apos;";
        from = i + 1;
    }
    AppendHtml(out, text.substr(from));
}

void CTextEscape::AppendCsv(std::string& out, std::string_view text)
{
    out += '"';
    size_t from = 0;
    for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', from)) {
        out.append(text, from, quote + 1 - from);
        out += '"';
        from = quote + 1;
    }
    out.append(text, from);
    out += '"';
}

void CTextEscape::AppendPlainText(std::string& out, std::string_view html)
{
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            const size_t taken = DecodeReference(out, html, i);
            out += taken ? "" : "&";
            i += taken ? taken : 1;
            continue;
        }
        const bool tagStart = c == '<' && i + 1 < html.size()
            && (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?');
        if (!tagStart) {
            out += c;
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t close = html.find("-->", i + 4);
            i = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        // Script and style hold code, never text: everything up to their end tag goes.
        size_t next = TagEnd(html, i);
        for (std::string_view element : {std::string_view("script"), std::string_view("style")}) {
            const size_t after = i + 1 + element.size();
            if (!StartsWithNoCase(html, i + 1, element) || after >= html.size() || IsAsciiLetter(html[after]))
                continue;
            size_t close = html.find("</", next);
            while (close != std::string_view::npos && !StartsWithNoCase(html, close + 2, element))
                close = html.find("</", close + 2);
            next = close == std::string_view::npos ? html.size() : TagEnd(html, close);
        }
        i = next;
    }
}
