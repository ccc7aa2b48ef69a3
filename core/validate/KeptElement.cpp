/*
 * Reads the kept XML string of one element into its namespace, name, attributes, text and direct
 * children. The constructor makes a single forward pass: ReadStartTag cuts a start tag into views,
 * and NamespaceScope turns the prefixes in it into namespace addresses. A tag's own declarations
 * have to be in the scope before its names are resolved, since a tag may declare the very prefix
 * it uses. NamespaceOf takes just the first of these steps, so it costs no walk through the
 * content.
 */
#include "core/validate/KeptElement.h"

#include "core/feed/FeedNamespaces.h"
#include "core/feed/KeptXml.h"

#include <cstdint>
#include <span>

namespace {

constexpr size_t npos = std::string_view::npos;

// A start tag as written: <name a="1" xmlns:p="u"/>
struct StartTag {
    // The name and the attributes are views into the XML passed to ReadStartTag, so a StartTag
    // must not outlive that string.
    std::string_view m_name;
    std::vector<std::pair<std::string_view, std::string_view>> m_attributes;  // values still escaped
    bool m_empty = false;
    size_t m_end = npos;  // past its ">"; npos when the tag doesn't end as expected
};

// The position must be that of the "<". When the tag breaks off, the name and the attributes read
// so far are still returned, with m_end left at npos.
StartTag ReadStartTag(std::string_view xml, size_t at)
{
    static constexpr std::string_view kSpace = " \t\r\n";
    StartTag tag;
    size_t pos = at + 1;
    // Without a delimiter the name runs to the end of the text; the search below then finds
    // nothing and the loop is skipped.
    const size_t nameEnd = std::min(xml.find_first_of(" \t\r\n/>", pos), xml.size());
    tag.m_name = xml.substr(pos, nameEnd - pos);
    pos = xml.find_first_not_of(kSpace, nameEnd);
    while (pos != npos) {
        if (xml[pos] == '>') {
            tag.m_end = pos + 1;
            return tag;
        }
        if (xml[pos] == '/') {
            if (pos + 1 < xml.size() && xml[pos + 1] == '>') {
                tag.m_empty = true;
                tag.m_end = pos + 2;
            }
            return tag;
        }
        // The value has to open with a double quote right after the "="; a single quote or a space
        // there ends the reading.
        const size_t equals = xml.find('=', pos);
        if (equals == npos || equals + 1 >= xml.size() || xml[equals + 1] != '"')
            return tag;
        const size_t close = xml.find('"', equals + 2);
        if (close == npos)
            return tag;
        // In <n a="1"/> the "=" is at 4 and the closing quote at 7, so the name is the one
        // character at 3 and the value the 7 - 4 - 2 = 1 character at 6. An empty value gives
        // length 0.
        tag.m_attributes.emplace_back(xml.substr(pos, equals - pos), xml.substr(equals + 2, close - equals - 2));
        pos = xml.find_first_not_of(kSpace, close + 1);
    }
    return tag;
}

// The namespace declarations in the open start tags, innermost last, over those the element
// inherits from outside.
class NamespaceScope {
public:
    // Both arguments are only referred to and must outlive the scope.
    NamespaceScope(std::span<const uint32_t> inherited, const CFeedNamespaces& namespaces)
        : m_inherited(inherited), m_namespaces(namespaces)
    {
    }

    // A default declaration is stored under the empty prefix, the same key an unprefixed name is
    // looked up with.
    void Declare(const StartTag& tag)
    {
        for (const auto& [name, value] : tag.m_attributes) {
            if (name == "xmlns")
                m_declared.emplace_back(std::string(), CKeptXml::Unescaped(value));
            else if (name.starts_with("xmlns:"))
                m_declared.emplace_back(std::string(name.substr(6)), CKeptXml::Unescaped(value));
        }
    }
    size_t Size() const { return m_declared.size(); }
    // The size must come from an earlier Size(); cutting back to it drops what was declared since
    // then.
    void Restore(size_t size) { m_declared.resize(size); }

    // A match ends the search even if its address is empty, so an inner xmlns="" hides an outer
    // default namespace. An undeclared prefix gives the same empty result as no namespace.
    std::string Resolve(std::string_view prefix) const
    {
        // The innermost declaration of the prefix counts.
        for (size_t i = m_declared.size(); i-- > 0;) {
            if (m_declared[i].first == prefix)
                return m_declared[i].second;
        }
        // Here the first match in the list counts, and an id beyond the table is passed over.
        for (const uint32_t id : m_inherited) {
            if (id < m_namespaces.Count() && m_namespaces.At(id).m_prefix == prefix)
                return m_namespaces.At(id).m_uri;
        }
        return {};
    }

private:
    std::span<const uint32_t> m_inherited;
    const CFeedNamespaces& m_namespaces;
    std::vector<std::pair<std::string, std::string>> m_declared;
};

// The test for a colon drops prefixed attributes and declarations such as xmlns:geo alike; the
// bare xmlns has none and needs its own test.
CKeptElement::Attributes AttributesOf(const StartTag& tag)
{
    CKeptElement::Attributes attributes;
    for (const auto& [name, value] : tag.m_attributes) {
        if (name.find(':') == npos && name != "xmlns")
            attributes.emplace_back(std::string(name), CKeptXml::Unescaped(value));
    }
    return attributes;
}

}  // namespace

// The view points into this object and lives no longer than it. An attribute with an empty value
// is found, unlike a missing one.
std::optional<std::string_view> CKeptElement::Attribute(std::string_view uri, std::string_view name) const
{
    for (const auto& [namespaceUri, localName, value] : m_namespacedAttributes) {
        if (namespaceUri == uri && localName == name)
            return std::string_view(value);
    }
    return std::nullopt;
}

std::string CKeptElement::NamespaceOf(const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces)
{
    if (element.m_xml.empty() || element.m_xml[0] != '<')
        return {};
    const StartTag tag = ReadStartTag(element.m_xml, 0);
    NamespaceScope scope(element.m_namespaces, namespaces);
    scope.Declare(tag);
    return scope.Resolve(CKeptXml::Prefix(tag.m_name));
}

std::string_view CKeptElement::LocalName(std::string_view qualifiedName)
{
    return CKeptXml::LocalName(qualifiedName);
}

std::optional<std::string_view> CKeptElement::Find(const Attributes& attributes, std::string_view name)
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return std::string_view(value);
    }
    return std::nullopt;
}

// Walks the XML without recursion: only the element and its children are recorded, and text at
// any depth counts for the element (and for the child it stands in).
CKeptElement::CKeptElement(const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces)
{
    const std::string_view xml = element.m_xml;
    NamespaceScope scope(element.m_namespaces, namespaces);
    // Its size is also the depth: 1 inside the element itself, 2 inside one of its children.
    std::vector<size_t> open;  // per open element: the declarations before its start tag
    size_t pos = 0;
    while (pos < xml.size()) {
        if (xml[pos] != '<') {
            const size_t next = std::min(xml.find('<', pos), xml.size());
            const std::string_view text = xml.substr(pos, next - pos);
            if (!open.empty())
                m_text += CKeptXml::Unescaped(text);
            // From depth 2 on the last child recorded is the one still open, because a sibling is
            // added only after it has closed.
            if (open.size() >= 2)
                m_children.back().m_text += CKeptXml::Unescaped(text);
            pos = next;
            continue;
        }
        const std::string_view rest = xml.substr(pos);
        // Comments and processing instructions are skipped as a whole, since a "<" inside them
        // would otherwise be taken for a tag.
        if (rest.starts_with("<!--") || rest.starts_with("<?")) {
            const std::string_view close = rest[1] == '!' ? "-->" : "?>";
            const size_t end = xml.find(close, pos + 2);
            if (end == npos)
                return;
            pos = end + close.size();
            continue;
        }
        if (rest.starts_with("</")) {
            // An end tag closes the innermost open element, whatever name it carries.
            const size_t end = xml.find('>', pos);
            if (end == npos || open.empty())
                return;
            scope.Restore(open.back());
            open.pop_back();
            if (open.empty())
                return;
            pos = end + 1;
            continue;
        }
        const StartTag tag = ReadStartTag(xml, pos);
        if (tag.m_end == npos)
            return;
        // The size is taken before Declare. If the element and its child declare one prefix each,
        // the stack holds 0 and 1, and closing the child cuts back to 1, which keeps the element's
        // own declaration.
        open.push_back(scope.Size());
        scope.Declare(tag);
        if (open.size() == 1) {
            m_uri = scope.Resolve(CKeptXml::Prefix(tag.m_name));
            m_localName = LocalName(tag.m_name);
            m_attributes = AttributesOf(tag);
            // Only prefixed attributes come here: an unprefixed one is in no namespace, even where
            // a default namespace is declared.
            for (const auto& [name, value] : tag.m_attributes) {
                const std::string_view prefix = CKeptXml::Prefix(name);
                if (!prefix.empty() && prefix != "xmlns")
                    m_namespacedAttributes.emplace_back(
                        scope.Resolve(prefix), LocalName(name), CKeptXml::Unescaped(value));
            }
        } else if (open.size() == 2) {
            m_children.push_back({scope.Resolve(CKeptXml::Prefix(tag.m_name)), std::string(LocalName(tag.m_name)),
                std::string(tag.m_name), AttributesOf(tag), std::string()});
        }
        // No end tag will follow, so the element is closed here; otherwise its next sibling would
        // count as one level deeper.
        if (tag.m_empty) {
            scope.Restore(open.back());
            open.pop_back();
            if (open.empty())
                return;
        }
        pos = tag.m_end;
    }
}
