/*
 * Turns feed HTML into a restricted copy by parsing it into a libxml2 tree and writing that tree
 * out again, so the tags in the output come from the name tables below and not from the input
 * text. Append walks the tree in document order: Enter writes what precedes a node's children and
 * decides whether the walk goes down to them, Leave writes the end tag. Both decide by the same
 * tables and the same wrapper node, which keeps start and end tags paired. Attribute values pass
 * through AllowedValue, which hands addresses to SafeAddress.
 */
#include "core/publish/HtmlSanitizer.h"

#include "core/publish/TextEscape.h"

#include <libxml/HTMLparser.h>

#include <cctype>
#include <climits>
#include <memory>

namespace {

// kDrop loses the node with its whole subtree; kUnwrap loses only the tags and is what a name in
// neither table gets.
enum class Treatment { kKeep, kUnwrap, kDrop };

constexpr std::string_view kKept[] = {"a", "abbr", "acronym", "b", "big", "blockquote", "br", "caption", "cite", "code",
    "dd", "del", "dfn", "div", "dl", "dt", "em", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "i", "img", "ins", "kbd",
    "li", "ol", "p", "pre", "q", "s", "samp", "small", "span", "strike", "strong", "sub", "sup", "table", "tbody", "td",
    "tfoot", "th", "thead", "tr", "tt", "u", "ul", "var"};
constexpr std::string_view kDropped[] = {"applet", "audio", "button", "canvas", "embed", "frame", "frameset", "head",
    "iframe", "math", "noframes", "noscript", "object", "param", "script", "select", "style", "svg", "template",
    "textarea", "title", "video"};
// Consulted only for names that are also in kKept, because Enter has returned before that for the
// others.
constexpr std::string_view kVoid[] = {"br", "hr", "img"};

enum class Value { kText, kAddress, kPicture, kNumber };

struct Attribute {
    std::string_view element;  // empty: on every kept element
    std::string_view name;
    Value value;
};

// An attribute that no row admits is left out, so style, class and event handlers need no entry
// anywhere. The first row matching both name and element decides.
constexpr Attribute kAttributes[] = {
    {"", "title", Value::kText},
    {"", "lang", Value::kText},
    {"", "dir", Value::kText},
    {"a", "href", Value::kAddress},
    {"img", "src", Value::kPicture},
    {"img", "alt", Value::kText},
    {"img", "width", Value::kNumber},
    {"img", "height", Value::kNumber},
    {"blockquote", "cite", Value::kAddress},
    {"q", "cite", Value::kAddress},
    {"del", "cite", Value::kAddress},
    {"ins", "cite", Value::kAddress},
    {"td", "colspan", Value::kNumber},
    {"td", "rowspan", Value::kNumber},
    {"th", "colspan", Value::kNumber},
    {"th", "rowspan", Value::kNumber},
    {"ol", "start", Value::kNumber},
};

bool Contains(const std::string_view* begin, const std::string_view* end, std::string_view name)
{
    for (const std::string_view* it = begin; it != end; ++it) {
        if (*it == name)
            return true;
    }
    return false;
}

std::string_view Name(const xmlChar* name)
{
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

Treatment Treat(std::string_view name)
{
    if (Contains(std::begin(kKept), std::end(kKept), name))
        return Treatment::kKeep;
    if (Contains(std::begin(kDropped), std::end(kDropped), name))
        return Treatment::kDrop;
    return Treatment::kUnwrap;
}

bool IsVoid(std::string_view name)
{
    return Contains(std::begin(kVoid), std::end(kVoid), name);
}

// Up to six digits, with a "%" after them for sizes.
bool IsNumber(std::string_view text)
{
    // The sign is cut from the local view only: "50%" is checked as "50" but written whole. "%"
    // alone, "-1" and "1234567" are refused.
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The value to write for an attribute of the element, or nothing when it stays out.
std::optional<std::string> AllowedValue(std::string_view element, std::string_view name, std::string value)
{
    for (const Attribute& attribute : kAttributes) {
        if (attribute.name != name || (!attribute.element.empty() && attribute.element != element))
            continue;
        switch (attribute.value) {
        case Value::kText:
            return value;
        case Value::kAddress:
            return CHtmlSanitizer::SafeAddress(value);
        case Value::kPicture:
            return CHtmlSanitizer::SafeAddress(value, false);
        case Value::kNumber:
            return IsNumber(value) ? std::optional<std::string>(std::move(value)) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The library returns a copy that must be released with xmlFree. Character references are already
// resolved in it, so "java&#115;cript:" reaches SafeAddress as "javascript:".
std::string Content(const xmlAttr* attribute)
{
    xmlChar* content = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// Writes the node's start (a text's escaped content, an element's start tag) and tells whether
// its children follow: for kept elements that aren't void and for unwrapped ones.
bool Enter(std::string& out, const xmlNode* node, const xmlNode* wrapper)
{
    // The parser has resolved entities, so text has to be escaped again, or "&lt;" from the feed
    // would come out as the start of a tag.
    if (node->type == XML_TEXT_NODE) {
        CTextEscape::AppendHtml(out, Name(node->content));
        return false;
    }
    if (node->type != XML_ELEMENT_NODE)
        return false;
    const std::string_view name = Name(node->name);
    const Treatment treatment = node == wrapper ? Treatment::kUnwrap : Treat(name);
    if (treatment != Treatment::kKeep)
        return treatment == Treatment::kUnwrap;
    out += '<';
    out += name;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        const std::string_view attributeName = Name(attribute->name);
        const std::optional<std::string> value = AllowedValue(name, attributeName, Content(attribute));
        if (!value)
            continue;
        out += ' ';
        out += attributeName;
        out += "=\"";
        CTextEscape::AppendHtml(out, *value);
        out += '"';
    }
    out += '>';
    return !IsVoid(name);
}

// Needs no test for void elements: Append calls it only for nodes whose Enter returned true.
void Leave(std::string& out, const xmlNode* node, const xmlNode* wrapper)
{
    if (node == wrapper || node->type != XML_ELEMENT_NODE || Treat(Name(node->name)) != Treatment::kKeep)
        return;
    out += "</";
    out += Name(node->name);
    out += '>';
}

// Skips text and comments, but gives up when the first element among the siblings has another
// name; it does not search on.
const xmlNode* FirstElement(const xmlNode* node, std::string_view name)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            return Name(node->name) == name ? node : nullptr;
    }
    return nullptr;
}

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
// control characters.
bool IsAsciiSpaceOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

// Leaves out unchanged when html is empty, too long or yields no document. The size limit reserves
// the five characters of the opening div, so that the cast to int cannot overflow.
void CHtmlSanitizer::Append(std::string& out, std::string_view html)
{
    // The parser would put text that stands alone into an implied paragraph; inside a div it
    // stays as it is. The div itself is not written.
    if (html.empty() || html.size() > INT_MAX - 5)
        return;
    std::string input = "<div>";
    input += html;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8",
            HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!document)
        return;
    const xmlNode* root = xmlDocGetRootElement(document.get());
    const xmlNode* body = root ? FirstElement(root->children, "body") : nullptr;
    const xmlNode* wrapper = body ? FirstElement(body->children, "div") : nullptr;

    // Depth first without recursion: the parser's tree may be as deep as the feed makes it.
    const xmlNode* node = document->children;
    // Starting at the document instead of the wrapper also reaches content that a stray closing
    // div in the feed has put behind the wrapper.
    while (node) {
        const bool entered = Enter(out, node, wrapper);
        if (entered && node->children) {
            node = node->children;
            continue;
        }
        if (entered)
            Leave(out, node, wrapper);
        // Climbs until an ancestor has a next sibling, closing each element on the way. For a b
        // element holding "x" followed by the text "y", the end tag is written after "x", then the
        // walk goes on to "y". Reaching the document node ends it.
        while (node && !node->next) {
            node = node->parent;
            if (!node || node->type != XML_ELEMENT_NODE) {
                node = nullptr;
                break;
            }
            Leave(out, node, wrapper);
        }
        if (node)
            node = node->next;
    }
}

std::optional<std::string> CHtmlSanitizer::SafeAddress(std::string_view address, bool allowMail)
{
    while (!address.empty() && IsAsciiSpaceOrControl(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && IsAsciiSpaceOrControl(address.back()))
        address.remove_suffix(1);
    std::string cleaned;
    for (char c : address) {
        // Must come before the control character test, which would refuse these three. Removing
        // them first exposes a scheme split by a tab to the checks below.
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (IsAsciiSpaceOrControl(c) && c != ' ')
            return std::nullopt;
        if (c == '\x7F')
            return std::nullopt;
        cleaned += c;
    }
    if (cleaned.empty())
        return std::nullopt;
    auto isSlash = [](char c) { return c == '/' || c == '\\'; };
    // Browsers read a backslash here as a slash, so "/\host" is refused like "//host", while
    // "/feed.xml" passes.
    if (cleaned.size() >= 2 && isSlash(cleaned[0]) && isSlash(cleaned[1]))
        return std::nullopt;
    // A colon ends a scheme only when no slash, question mark or hash precedes it: "a/b:c" is
    // relative, "a:b/c" has the scheme "a".
    const size_t end = cleaned.find_first_of(":/?#");
    if (end == std::string::npos || cleaned[end] != ':')
        return cleaned;  // relative
    std::string scheme;
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(cleaned[i]);
        const bool fits = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!fits)
            return std::nullopt;  // no scheme and no plain relative path either
        scheme += static_cast<char>(std::tolower(c));
    }
    if (scheme == "http" || scheme == "https" || (allowMail && scheme == "mailto"))
        return cleaned;
    return std::nullopt;
}
