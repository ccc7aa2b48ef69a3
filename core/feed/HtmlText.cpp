#include "core/feed/HtmlText.h"

#include "core/feed/Utf8.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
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

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The lower-case name of the tag at html[at] ("<p ...>", "</LI>"); empty for comments and the like.
std::string TagName(std::string_view html, size_t at)
{
    size_t i = at + 1;
    if (i < html.size() && html[i] == '/')
        ++i;
    std::string name;
    for (; i < html.size() && std::isalnum(static_cast<unsigned char>(html[i])); ++i)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
    return name;
}

// Elements whose start and end begin a new line of the text.
bool IsBlock(std::string_view name)
{
    static constexpr std::string_view kBlocks[] = {"address", "article", "aside", "blockquote", "caption", "dd", "div",
        "dl", "dt", "figcaption", "figure", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "li", "main",
        "nav", "ol", "p", "pre", "section", "table", "tr", "ul"};
    for (std::string_view block : kBlocks) {
        if (name == block)
            return true;
    }
    return false;
}

// Text of the plain-text conversion, with the line breaks the markup asks for: each break is
// owed until text follows, so that breaks at the start and end give nothing and the source's
// white space next to them is dropped.
class CPlainTextOut {
public:
    explicit CPlainTextOut(std::string& out) : m_out(out), m_start(out.size()) {}

    void Put(std::string_view text)
    {
        for (char c : text) {
            if (m_breaks > 0) {
                if (IsSpace(c))
                    continue;
                m_out.append(m_breaks, '\n');
                m_breaks = 0;
            }
            m_out += c;
        }
    }

    // hard: a <br>, which always gives a line; else a block's edge, which needs one.
    void Break(bool hard)
    {
        while (m_out.size() > m_start && IsSpace(m_out.back()))
            m_out.pop_back();
        if (m_out.size() == m_start)
            return;
        m_breaks = hard ? m_breaks + 1 : std::max(m_breaks, 1);
    }

private:
    std::string& m_out;
    size_t m_start;
    int m_breaks = 0;
};

}  // namespace

void CHtmlText::AppendPlainText(std::string& out, std::string_view html)
{
    CPlainTextOut text(out);
    std::string reference;
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            reference.clear();
            const size_t taken = DecodeReference(reference, html, i);
            text.Put(taken ? std::string_view(reference) : std::string_view("&"));
            i += taken ? taken : 1;
            continue;
        }
        const bool tagStart = c == '<' && i + 1 < html.size()
            && (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?');
        if (!tagStart) {
            size_t next = i + 1;
            while (next < html.size() && html[next] != '&' && html[next] != '<')
                ++next;
            text.Put(html.substr(i, next - i));
            i = next;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t close = html.find("-->", i + 4);
            i = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        const std::string name = TagName(html, i);
        if (name == "br")
            text.Break(true);
        else if (IsBlock(name))
            text.Break(false);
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
