/*
 * Reads and changes fragments of XML directly as text, without building a tree. Read finds one
 * element and Children the elements directly inside it, both as Nodes that hold offsets into the
 * text they were read from. The With functions use these offsets to return a new string through
 * Spliced, which copies everything outside the changed range unaltered. A Node therefore fits only
 * the exact text it came from: after a change, read it again from the result.
 */
#include "core/feed/KeptXml.h"

#include "core/feed/FeedNamespaces.h"
#include "core/feed/Utf8.h"
#include "core/feed/XmlStreamWriter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n";

// "amp" -> "&", "#233" and "#xE9" -> "é"; false for what the kept XML never holds.
bool AppendEntity(std::string& out, std::string_view entity)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, character] : kNamed) {
        if (entity == name) {
            out += character;
            return true;
        }
    }
    if (entity.size() < 2 || entity[0] != '#')
        return false;
    const bool hex = entity[1] == 'x' || entity[1] == 'X';
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    // Eight digits can't overflow 32 bits: the largest values are 0xFFFFFFFF in hexadecimal and
    // 99999999 in decimal.
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t code = 0;
    for (const char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        // For "#xE9" this gives 14, then 14 * 16 + 9 = 233.
        code = code * (hex ? 16 : 10) + digit;
    }
    // Zero, surrogates and numbers past the last code point are no characters; the caller then
    // keeps the reference as written.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    CUtf8::Append(out, code);
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin);
}

// The start tag at the "<" at: name, attributes and where it ends; false when it doesn't read.
bool ReadStartTag(std::string_view xml, size_t at, CKeptXml::Node& node)
{
    if (at >= xml.size() || xml[at] != '<')
        return false;
    // The min turns "nothing found" into the end of the text, so that the length below stays
    // right.
    const size_t nameEnd = std::min(xml.find_first_of(" \t\r\n/>", at + 1), xml.size());
    node.m_name = xml.substr(at + 1, nameEnd - at - 1);
    // Also refuses an end tag: in "</a>" the name would stop at once at the "/".
    if (node.m_name.empty())
        return false;
    node.m_begin = at;
    size_t pos = xml.find_first_not_of(kBlanks, nameEnd);
    while (pos != npos) {
        if (xml[pos] == '>') {
            node.m_contentBegin = pos + 1;
            return true;
        }
        if (xml[pos] == '/') {
            if (pos + 1 >= xml.size() || xml[pos + 1] != '>')
                return false;
            node.m_empty = true;
            // An empty element has an empty content range behind its tag: for "<a/>" at 0 all
            // three offsets are 4. Loops over the content then end without a special case.
            node.m_end = node.m_contentBegin = node.m_contentEnd = pos + 2;
            return true;
        }
        // Values must stand in double quotes right behind the "="; a single quote or a blank there
        // makes the whole tag unreadable.
        const size_t equals = xml.find('=', pos);
        if (equals == npos || equals + 1 >= xml.size() || xml[equals + 1] != '"')
            return false;
        const size_t close = xml.find('"', equals + 2);
        if (close == npos)
            return false;
        // The attribute's range starts with the blanks before it, so that cutting it out leaves no
        // gap. In <a b="1" c="2"/> the range of c is 8 to 14, and without it <a b="1"/> remains.
        const size_t blank = xml.find_last_not_of(kBlanks, pos - 1) + 1;
        node.m_attributes.push_back(
            {xml.substr(pos, equals - pos), xml.substr(equals + 2, close - equals - 2), blank, close + 1});
        pos = xml.find_first_not_of(kBlanks, close + 1);
    }
    return false;
}

// Past the comment or instruction at pos; npos when it doesn't end.
size_t SkipMarkup(std::string_view xml, size_t pos)
{
    // Looks at the character after "<" without a check, so callers must have asked IsMarkup first.
    const std::string_view close = xml[pos + 1] == '!' ? "-->" : "?>";
    const size_t end = xml.find(close, pos + 2);
    return end == npos ? npos : end + close.size();
}

bool IsMarkup(std::string_view rest)
{
    return rest.starts_with("<!--") || rest.starts_with("<?");
}

}  // namespace

std::optional<CKeptXml::Node> CKeptXml::Read(std::string_view xml, size_t at)
{
    Node node;
    if (!ReadStartTag(xml, at, node))
        return std::nullopt;
    if (node.m_empty)
        return node;
    // End tags are matched by depth alone, without comparing names. In <a><b/><b></b></a> the
    // depth stays 1 at <b/>, goes to 2 and back to 1 for the pair, and reaches 0 at </a>.
    int depth = 1;
    size_t pos = node.m_contentBegin;
    while ((pos = xml.find('<', pos)) != npos) {
        const std::string_view rest = xml.substr(pos);
        if (IsMarkup(rest)) {
            pos = SkipMarkup(xml, pos);
            if (pos == npos)
                return std::nullopt;
            continue;
        }
        if (rest.starts_with("</")) {
            const size_t close = xml.find('>', pos);
            if (close == npos)
                return std::nullopt;
            if (--depth == 0) {
                node.m_contentEnd = pos;
                node.m_end = close + 1;
                return node;
            }
            pos = close + 1;
            continue;
        }
        Node inner;
        if (!ReadStartTag(xml, pos, inner))
            return std::nullopt;
        if (!inner.m_empty)
            ++depth;
        // Going on behind the whole start tag keeps a "<" or ">" in an attribute value from being
        // taken for markup.
        pos = inner.m_empty ? inner.m_end : inner.m_contentBegin;
    }
    return std::nullopt;
}

std::vector<CKeptXml::Node> CKeptXml::Children(std::string_view xml, const Node& node)
{
    std::vector<Node> children;
    size_t pos = node.m_contentBegin;
    // The second comparison is needed because the search runs over the whole text and may find the
    // node's own end tag or something behind it.
    while (pos < node.m_contentEnd && (pos = xml.find('<', pos)) != npos && pos < node.m_contentEnd) {
        if (IsMarkup(xml.substr(pos))) {
            pos = SkipMarkup(xml, pos);
            if (pos == npos)
                break;
            continue;
        }
        std::optional<Node> child = Read(xml, pos);
        // An unreadable child ends the list; the children before it are still returned.
        if (!child)
            break;
        // Skips the child with everything in it, so grandchildren aren't listed.
        pos = child->m_end;
        children.push_back(std::move(*child));
    }
    return children;
}

std::string_view CKeptXml::Prefix(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == npos ? std::string_view() : name.substr(0, colon);
}

std::string_view CKeptXml::LocalName(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == npos ? name : name.substr(colon + 1);
}

std::string CKeptXml::Resolve(std::string_view prefix, std::span<const Node* const> tags,
    std::span<const uint32_t> inherited, const CFeedNamespaces& namespaces)
{
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // The first tag with a matching declaration wins, so the caller has to pass the innermost tag
    // first. The inherited bindings are asked only when no tag declares the prefix.
    for (const Node* tag : tags) {
        for (const Attribute& attribute : tag->m_attributes) {
            if (attribute.m_name == declaration)
                return Unescaped(attribute.m_value);
        }
    }
    for (const uint32_t id : inherited) {
        // Ids beyond the table are passed over; the count must be tested before At is called.
        if (id < namespaces.Count() && namespaces.At(id).m_prefix == prefix)
            return namespaces.At(id).m_uri;
    }
    return {};
}

std::optional<std::string> CKeptXml::AttributeValue(const Node& node, std::string_view name)
{
    for (const Attribute& attribute : node.m_attributes) {
        if (attribute.m_name == name)
            return Unescaped(attribute.m_value);
    }
    return std::nullopt;
}

std::string CKeptXml::Text(std::string_view xml, const Node& node)
{
    std::string text;
    size_t pos = node.m_contentBegin;
    // Joins the pieces between the children and leaves out the children's own text:
    // <a>x<b>y</b>z</a> gives "xz".
    for (const Node& child : Children(xml, node)) {
        text += Unescaped(xml.substr(pos, child.m_begin - pos));
        pos = child.m_end;
    }
    text += Unescaped(xml.substr(pos, node.m_contentEnd - pos));
    return text;
}

std::string CKeptXml::Unescaped(std::string_view text)
{
    std::string out;
    size_t from = 0;
    // The search goes on behind the reference just read, so its result isn't decoded again:
    // "&amp;lt;" becomes "&lt;" and not "<".
    for (size_t at = text.find('&'); at != npos; at = text.find('&', from)) {
        const size_t end = text.find(';', at);
        // Without a ";" no further reference can be complete, and the rest is copied as it stands.
        if (end == npos)
            break;
        out.append(text.substr(from, at - from));
        // An unknown reference is copied whole, with its "&" and ";", so no text is lost.
        if (!AppendEntity(out, text.substr(at + 1, end - at - 1)))
            out.append(text.substr(at, end + 1 - at));
        from = end + 1;
    }
    out.append(text.substr(from));
    return out;
}

std::string CKeptXml::WithAttribute(
    std::string_view xml, const Node& node, std::string_view name, std::optional<std::string_view> value)
{
    // Stays empty when there is no value, which makes the splice below a removal. Otherwise it
    // brings its own leading blank, because the range it replaces includes the old one.
    std::string written;
    if (value) {
        written = " " + std::string(name) + "=\"";
        CXmlStreamWriter::EscapeAttribute(written, *value);
        written += '"';
    }
    for (const Attribute& attribute : node.m_attributes) {
        if (attribute.m_name == name)
            return Spliced(xml, attribute.m_begin, attribute.m_end, written);
    }
    if (!value)
        return std::string(xml);
    // After the last attribute, or else after the name.
    const size_t at =
        node.m_attributes.empty() ? node.m_begin + 1 + node.m_name.size() : node.m_attributes.back().m_end;
    return Spliced(xml, at, at, written);
}

std::string CKeptXml::WithText(std::string_view xml, const Node& node, std::string_view text)
{
    std::string content;
    CXmlStreamWriter::EscapeText(content, text);
    // New text replaces the entire content, child elements included. The start tag and its
    // attributes stay in each case.
    if (content.empty()) {
        if (node.m_empty)
            return std::string(xml);
        // <name a="1">old</name> -> <name a="1"/>
        return Spliced(xml, node.m_contentBegin - 1, node.m_end, "/>");
    }
    if (node.m_empty) {
        // <name a="1"/> -> <name a="1">text</name>
        return Spliced(xml, node.m_end - 2, node.m_end, ">" + content + "</" + std::string(node.m_name) + ">");
    }
    return Spliced(xml, node.m_contentBegin, node.m_contentEnd, content);
}

std::string CKeptXml::WithChild(std::string_view xml, const Node& node, std::string_view child)
{
    // The child is inserted as it is, without escaping, so it must already be XML. An empty
    // element first has its "/>" opened into a start and an end tag.
    if (node.m_empty)
        return Spliced(
            xml, node.m_end - 2, node.m_end, ">" + std::string(child) + "</" + std::string(node.m_name) + ">");
    // Behind the last child, so that the blanks before the end tag stay where they are.
    const std::vector<Node> children = Children(xml, node);
    const size_t at = children.empty() ? node.m_contentEnd : children.back().m_end;
    return Spliced(xml, at, at, child);
}

// Needs begin <= end <= xml.size(). Equal offsets insert without removing anything, and an empty
// replacement only removes.
std::string CKeptXml::Spliced(std::string_view xml, size_t begin, size_t end, std::string_view replacement)
{
    std::string out;
    out.reserve(xml.size() - (end - begin) + replacement.size());
    out.append(xml.substr(0, begin));
    out.append(replacement);
    out.append(xml.substr(end));
    return out;
}

// Tells whether an element carries nothing of its own: namespace declarations and blank text don't
// count, but any other attribute or any child does.
bool CKeptXml::Bare(std::string_view xml, const Node& node)
{
    for (const Attribute& attribute : node.m_attributes) {
        if (attribute.m_name != "xmlns" && !attribute.m_name.starts_with("xmlns:"))
            return false;
    }
    return Children(xml, node).empty() && Trimmed(Text(xml, node)).empty();
}
