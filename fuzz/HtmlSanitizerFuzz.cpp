// The HTML sanitiser, the address check and the reduction to text on any input. The sanitised
// HTML, read again by libxml2's HTML parser, holds no element, attribute or address outside the
// allow-list; an address the check takes passes it again unchanged.

#include "core/publish/HtmlSanitizer.h"
#include "core/publish/TextEscape.h"

#include <libxml/HTMLparser.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

std::string_view Name(const xmlChar* name)
{
    return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

// Written out independently of the sanitiser's own tables, so that a slip in those shows.
const std::set<std::string_view> kElements = {"a", "abbr", "acronym", "b", "big", "blockquote", "br", "caption", "cite",
    "code", "dd", "del", "dfn", "div", "dl", "dt", "em", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "i", "img", "ins",
    "kbd", "li", "ol", "p", "pre", "q", "s", "samp", "small", "span", "strike", "strong", "sub", "sup", "table",
    "tbody", "td", "tfoot", "th", "thead", "tr", "tt", "u", "ul", "var",
    // the parser's own frame around any text
    "html", "body"};
const std::set<std::string_view> kAttributes = {
    "title", "lang", "dir", "href", "src", "cite", "alt", "width", "height", "colspan", "rowspan", "start"};
const std::set<std::string_view> kAddresses = {"href", "src", "cite"};

void CheckTree(const xmlNode* node)
{
    // Iterative: the document may be deep.
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            if (!kElements.contains(Name(node->name)))
                Fail("an element outside the allow-list", Name(node->name));
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
                const std::string_view name = Name(attribute->name);
                if (!kAttributes.contains(name))
                    Fail("an attribute outside the allow-list", name);
                if (!kAddresses.contains(name))
                    continue;
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
                const std::string address = value ? reinterpret_cast<const char*>(value) : "";
                xmlFree(value);
                if (CHtmlSanitizer::SafeAddress(address) != address)
                    Fail("an address the check doesn't take as it stands", address);
            }
        }
        if (node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next)
            node = node->parent;
        if (node)
            node = node->next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string safe;
    CHtmlSanitizer::Append(safe, input);
    if (!safe.empty() && safe.size() < INT_MAX) {
        const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
            htmlReadMemory(safe.data(), static_cast<int>(safe.size()), nullptr, "UTF-8",
                HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
            &xmlFreeDoc);
        if (document)
            CheckTree(xmlDocGetRootElement(document.get()));
    }

    if (const auto address = CHtmlSanitizer::SafeAddress(input);
        address && CHtmlSanitizer::SafeAddress(*address) != address)
        Fail("a taken address changes when checked again", *address);

    std::string text;
    CTextEscape::AppendPlainText(text, input);
    return 0;
}
