/*
 * Turns elements of a libxml2 tree into markup text, gathered for one channel or item at a time.
 * Add writes an element through Serialise and records where its text and namespace ids end; Take
 * hands over what has gathered and empties the buffers for the next round. Namespaces that an
 * element uses but does not declare itself are noted as ids beside the text. The namespace table
 * and its cache live on after Take, so ids stay the same from one round to the next.
 */
#include "core/feed/ExtensionReader.h"

#include "core/feed/FeedNamespaces.h"
#include "core/feed/XmlNode.h"
#include "core/feed/XmlStreamWriter.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

// libxml2 gives a null prefix for a default namespace, and a string_view must not be built from
// null.
std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// "Ω" -> "&#937;": every character outside ASCII of valid UTF-8 as a character reference.
void AppendWithReferences(std::string& out, std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += text[i++];
            continue;
        }
        const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead byte gives its low bits and each further byte six more: "Ω" is 0xCE 0xA9, so
        // 0x0E shifted by six, with 0x29 added, is 0x3A9, or 937.
        uint32_t code = lead & (lead < 0xE0 ? 0x1Fu : lead < 0xF0 ? 0x0Fu : 0x07u);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out += "&#" + std::to_string(code) + ';';
        i += length;
    }
}

// The xml prefix is bound by XML itself and never declared.
bool IsXmlPrefix(const xmlNs* ns)
{
    return ns->prefix && std::strcmp(reinterpret_cast<const char*>(ns->prefix), "xml") == 0;
}

}  // namespace

// Takes the declarations standing on this element itself, not those of its children; a node that
// is no element is passed over.
void CExtensionReader::DeclareOnRoot(const CXmlNode& element)
{
    const xmlNode* node = element.Raw();
    if (!node || node->type != XML_ELEMENT_NODE)
        return;
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next)
        m_namespaces.DeclareOnRoot(View(ns->prefix), View(ns->href));
}

void CExtensionReader::Add(const CXmlNode& element, uint8_t place, uint32_t anchor, bool anchored)
{
    const xmlNode* node = element.Raw();
    if (!node || node->type != XML_ELEMENT_NODE)
        return;
    const size_t textBegin = m_text.size();
    // Marks where this element's ids begin, so that Use looks for duplicates among them only and
    // each entry lists all the ids it needs.
    m_firstId = m_ids.size();
    m_own.clear();
    m_strict = false;
    m_referencesOnly = false;
    Serialise(node);
    if (m_strict) {
        // Names outside ASCII must be written in the target encoding or fail; the values are
        // written again with references, so that no character of theirs can fail the save.
        m_text.resize(textBegin);
        m_ids.resize(m_firstId);
        m_own.clear();
        m_referencesOnly = true;
        Serialise(node);
    }
    // The entry stores its ends in 32 bits. Text and ids are cut back before the throw, so the
    // entries added earlier still match the buffers.
    if (m_text.size() > UINT32_MAX || m_ids.size() > UINT32_MAX) {
        m_text.resize(textBegin);
        m_ids.resize(m_firstId);
        throw std::length_error("the kept elements of one channel or item exceed 4 GiB");
    }
    CFeedExtensions::Entry entry;
    // Only the ends are stored: texts and ids are appended without gaps, so an entry begins where
    // the one before it ends.
    entry.m_textEnd = static_cast<uint32_t>(m_text.size());
    entry.m_namespacesEnd = static_cast<uint32_t>(m_ids.size());
    entry.m_anchor = anchor;
    entry.m_place = place;
    entry.m_flags = static_cast<uint8_t>(
        (anchored ? CFeedExtensions::kAnchored : 0) | (m_strict ? CFeedExtensions::kStrictMarkup : 0));
    m_entries.push_back(entry);
}

void CExtensionReader::Unanchor(uint32_t id)
{
    for (CFeedExtensions::Entry& entry : m_entries) {
        // The flag is tested too, because the anchor of an entry without it means nothing and
        // could equal the id by chance.
        if ((entry.m_flags & CFeedExtensions::kAnchored) && entry.m_anchor == id) {
            entry.m_flags &= static_cast<uint8_t>(~CFeedExtensions::kAnchored);
            entry.m_anchor = 0;
        }
    }
}

CFeedExtensions CExtensionReader::Take()
{
    // Without entries there is no text to clear either, since Add takes back what it wrote when it
    // fails.
    if (m_entries.empty())
        return {};
    CFeedExtensions kept(m_text, m_entries, m_ids);
    m_text.clear();
    m_entries.clear();
    m_ids.clear();
    return kept;
}

// Depth first without recursion, so that no nesting the parser lets through can exhaust the
// stack: down to the first child, else on to the next sibling, else up, closing elements.
void CExtensionReader::Serialise(const xmlNode* root)
{
    const xmlNode* node = root;
    for (;;) {
        bool descend = false;
        switch (node->type) {
        case XML_ELEMENT_NODE:
            StartTag(node);
            descend = node->children != nullptr;
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            // A CDATA section becomes escaped text: the same content, and writable in any
            // encoding through character references.
            AppendValue(View(node->content), false);
            break;
        case XML_ENTITY_REF_NODE: {
            // The entity is written out as its content, so the kept text doesn't need the entity's
            // declaration. libxml2 allocates the content, and it must be freed here.
            xmlChar* content = xmlNodeGetContent(node);
            AppendValue(View(content), false);
            xmlFree(content);
            break;
        }
        case XML_COMMENT_NODE:
            m_text += "<!--";
            AppendMarkup(node->content);
            m_text += "-->";
            break;
        case XML_PI_NODE:
            m_text += "<?";
            AppendMarkup(node->name);
            if (node->content && *node->content) {
                m_text += ' ';
                AppendMarkup(node->content);
            }
            m_text += "?>";
            break;
        default:
            break;
        }
        // Only elements are entered: the children of an entity reference lead to the entity's
        // declaration, which is no part of this tree.
        if (descend) {
            node = node->children;
            continue;
        }
        // Climbs until a node has a next sibling and closes each parent on the way: in
        // "<a><b>x</b></a>", x is the last child twice over, so b and then a are closed. The test
        // against root comes first, so that the root's own siblings are never written.
        while (node != root && !node->next) {
            node = node->parent;
            EndTag(node);
        }
        if (node == root)
            return;
        node = node->next;
    }
}

void CExtensionReader::StartTag(const xmlNode* element)
{
    m_text += '<';
    AppendName(element->ns, element->name);
    for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
        // Noted before any Use call for this element, so that its own declarations don't count as
        // coming from outside.
        m_own.push_back(ns);
        m_text += " xmlns";
        if (ns->prefix) {
            m_text += ':';
            AppendMarkup(ns->prefix);
        }
        m_text += "=\"";
        AppendValue(View(ns->href), true);
        m_text += '"';
    }
    if (element->ns)
        Use(element->ns);
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        m_text += ' ';
        AppendName(attribute->ns, attribute->name);
        if (attribute->ns)
            Use(attribute->ns);
        m_text += "=\"";
        // libxml2 keeps an attribute's value as a list of text and entity reference nodes, written
        // here one after the other as one value.
        for (const xmlNode* value = attribute->children; value; value = value->next) {
            if (value->type == XML_TEXT_NODE) {
                AppendValue(View(value->content), true);
            } else if (value->type == XML_ENTITY_REF_NODE) {
                xmlChar* content = xmlNodeGetContent(value);
                AppendValue(View(content), true);
                xmlFree(content);
            }
        }
        m_text += '"';
    }
    // Must agree with the test for children in Serialise: an element closed here gets no EndTag.
    m_text += element->children ? ">" : "/>";
}

void CExtensionReader::EndTag(const xmlNode* element)
{
    m_text += "</";
    AppendName(element->ns, element->name);
    m_text += '>';
}

void CExtensionReader::AppendName(const xmlNs* ns, const xmlChar* name)
{
    if (ns && ns->prefix) {
        AppendMarkup(ns->prefix);
        m_text += ':';
    }
    AppendMarkup(name);
}

// Escaping comes first and the references after it; the other way round, the ampersand of "&#937;"
// would be escaped as well.
void CExtensionReader::AppendValue(std::string_view value, bool attribute)
{
    std::string& out = m_referencesOnly ? m_scratch : m_text;
    if (m_referencesOnly)
        m_scratch.clear();
    if (attribute)
        CXmlStreamWriter::EscapeAttribute(out, value);
    else
        CXmlStreamWriter::EscapeText(out, value);
    if (m_referencesOnly)
        AppendWithReferences(m_text, m_scratch);
}

// For names, prefixes, comments and processing instructions, where a character reference can't
// stand for a character. One outside ASCII therefore sets m_strict, which makes Add write the
// element a second time.
void CExtensionReader::AppendMarkup(const xmlChar* text)
{
    const std::string_view markup = View(text);
    m_strict = m_strict || !IsAscii(markup);
    m_text += markup;
}

// Notes a namespace declared outside the element, once per entry. Declarations are compared by
// address, so another one with the same prefix is not mistaken for the element's own.
void CExtensionReader::Use(const xmlNs* ns)
{
    if (IsXmlPrefix(ns) || std::find(m_own.begin(), m_own.end(), ns) != m_own.end())
        return;
    const uint32_t id = NamespaceId(ns);
    if (std::find(m_ids.begin() + static_cast<std::ptrdiff_t>(m_firstId), m_ids.end(), id) == m_ids.end())
        m_ids.push_back(id);
}

uint32_t CExtensionReader::NamespaceId(const xmlNs* ns)
{
    const std::string_view prefix = View(ns->prefix);
    const std::string_view uri = View(ns->href);
    const auto known = m_known.find(ns);
    // The cache goes by address, and an address may belong to another namespace once its document
    // is freed. So prefix and URI are compared again, and a stale entry is replaced below.
    if (known != m_known.end()) {
        const CFeedNamespaces::Binding& binding = m_namespaces.At(known->second);
        if (binding.m_prefix == prefix && binding.m_uri == uri)
            return known->second;
    }
    const uint32_t id = m_namespaces.Id(prefix, uri);
    m_known[ns] = id;
    return id;
}
