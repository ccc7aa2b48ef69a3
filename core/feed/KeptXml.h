#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CFeedNamespaces;

// Reads and rewrites the serialised XML of one kept element (CFeedExtensions) in place: an
// attribute set or dropped, the text replaced, a child put in or taken out, with every other
// byte left as it was. The XML is the reader's own serialisation (double-quoted attributes,
// escaped text, no CDATA); what doesn't read as expected counts as absent.
class CKeptXml {
public:
    struct Attribute {
        std::string_view m_name;
        std::string_view m_value;  // escaped
        size_t m_begin = 0;  // the blank before the name
        size_t m_end = 0;  // past the closing quote
    };
    // One element of the text: where it begins and ends, its start tag and its content.
    struct Node {
        std::string_view m_name;
        std::vector<Attribute> m_attributes;
        size_t m_begin = 0;
        size_t m_end = 0;  // past its end tag (or "/>")
        size_t m_contentBegin = 0;  // past the start tag
        size_t m_contentEnd = 0;  // at its end tag; m_contentBegin for an empty element
        bool m_empty = false;  // written as <name/>
    };

    // The element starting at the "<" at; nullopt when it doesn't read.
    static std::optional<Node> Read(std::string_view xml, size_t at = 0);
    // The elements directly inside node.
    static std::vector<Node> Children(std::string_view xml, const Node& node);

    // "itunes:image" -> "itunes"; empty without a prefix.
    static std::string_view Prefix(std::string_view name);
    static std::string_view LocalName(std::string_view name);
    // The namespace of a prefix: declared in one of the start tags (innermost first) or
    // inherited through the bindings with these ids; empty when unbound.
    static std::string Resolve(std::string_view prefix, std::span<const Node* const> tags,
        std::span<const uint32_t> inherited, const CFeedNamespaces& namespaces);

    // An attribute in no namespace, unescaped.
    static std::optional<std::string> AttributeValue(const Node& node, std::string_view name);
    // The text directly inside node, unescaped.
    static std::string Text(std::string_view xml, const Node& node);
    static std::string Unescaped(std::string_view text);

    // The element's XML with the attribute set (added after the others when new) or, for
    // nullopt, removed.
    static std::string WithAttribute(
        std::string_view xml, const Node& node, std::string_view name, std::optional<std::string_view> value);
    // The element's XML with its content replaced by this text (escaped here); empty text
    // leaves an empty element.
    static std::string WithText(std::string_view xml, const Node& node, std::string_view text);
    // The element's XML with child (already serialised) added at the end of its content.
    static std::string WithChild(std::string_view xml, const Node& node, std::string_view child);
    // The XML with [begin, end) replaced.
    static std::string Spliced(std::string_view xml, size_t begin, size_t end, std::string_view replacement);
    // True when the element holds no attribute but namespace declarations, no child element
    // and no text but blanks.
    static bool Bare(std::string_view xml, const Node& node);
};
