#pragma once

#include "core/feed/FeedExtensions.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

class CFeedNamespaces;

// One element the document keeps without modelling it (CFeedExtensions), read as the checks
// need it: its namespace and name, its attributes, all the text inside it, and the elements
// directly inside it. The kept XML is the reader's own serialisation (double-quoted
// attributes, escaped text, no CDATA), so a small reader does; what it doesn't expect ends the
// reading with what was read so far.
class CKeptElement {
public:
    // Attributes in no namespace, unescaped, in file order.
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    struct Child {
        std::string m_uri;
        std::string m_localName;
        std::string m_name;  // as written: "geo:lat"
        Attributes m_attributes;
        std::string m_text;
    };

    CKeptElement(const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces);

    // The namespace of the element's name, declared in its own start tag or inherited; empty
    // for none. Reads the start tag only, to tell the elements worth reading.
    static std::string NamespaceOf(const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces);
    // "itunes:duration" -> "duration"
    static std::string_view LocalName(std::string_view qualifiedName);
    static std::optional<std::string_view> Find(const Attributes& attributes, std::string_view name);

    const std::string& Uri() const { return m_uri; }
    const std::string& LocalName() const { return m_localName; }
    std::optional<std::string_view> Attribute(std::string_view name) const { return Find(m_attributes, name); }
    // An attribute in a namespace: rdf:resource.
    std::optional<std::string_view> Attribute(std::string_view uri, std::string_view name) const;
    const std::string& Text() const { return m_text; }
    const std::vector<Child>& Children() const { return m_children; }

private:
    std::string m_uri;
    std::string m_localName;
    Attributes m_attributes;
    // Those in a namespace: the namespace, the local name, the value.
    std::vector<std::tuple<std::string, std::string, std::string>> m_namespacedAttributes;
    std::string m_text;
    std::vector<Child> m_children;
};
