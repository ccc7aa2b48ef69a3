/*
 * Reads, searches and edits a libxml2 tree through handles that each hold one raw node pointer and
 * own nothing. Path lookups split off a step at a time, match it against the direct children and
 * recurse with the rest; they share one name rule with IsElement and Attribute. The sibling walks
 * filter the child list as they go, so nothing is cached and edits show at once. A handle without
 * a node gives empty results and ignores writes, so calls can be chained and only the end tested.
 * SetText frees the children it replaces, and handles to them or their descendants must not be
 * used afterwards.
 */
#include "core/feed/XmlNode.h"

#include <libxml/tree.h>

namespace {

// The text must not be null: callers test the pointer first, because building a string or
// string_view from null is undefined.
const char* Chars(const xmlChar* text)
{
    return reinterpret_cast<const char*>(text);
}

// "media:title" matches an element with prefix media and local name title; a name without a
// prefix matches only an element without one, so extensions never stand in for RSS elements.
bool HasQualifiedName(const xmlChar* localName, const xmlNs* ns, std::string_view name)
{
    if (!localName)
        return false;
    const std::string_view local(Chars(localName));
    // An element in a default namespace has an xmlNs without a prefix, so it matches by local name
    // alone, like one in no namespace.
    if (!ns || !ns->prefix)
        return local == name;
    const std::string_view prefix(Chars(ns->prefix));
    // For "media:title" the sizes are 5 + 1 + 5 = 11, the colon is at index 5 and the local name
    // starts at 6. The size test must come first: it keeps the index and the substr within the
    // name.
    return name.size() == prefix.size() + 1 + local.size() && name.substr(0, prefix.size()) == prefix
        && name[prefix.size()] == ':' && name.substr(prefix.size() + 1) == local;
}

// Empty content counts as blank, and CDATA never does, even if it holds only spaces. A no-break
// space is text, since just the four XML whitespace characters are tested.
bool IsBlankText(const xmlNode* node)
{
    if (node->type != XML_TEXT_NODE || !node->content)
        return false;
    for (const xmlChar* c = node->content; *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

// A node that ChildNodes shows: not a document type declaration, not blank text.
xmlNode* Visible(xmlNode* node)
{
    while (node && (IsBlankText(node) || node->type == XML_DTD_NODE))
        node = node->next;
    return node;
}

// The node passed in is itself a candidate, so callers hand over the first child or the next
// sibling.
xmlNode* SkipToElement(xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// Joins text in document order and passes over comments and processing instructions:
// "a<b>b</b><!--x-->c" gives "abc". Recurses once per level of nesting.
void AppendText(const xmlNode* node, std::string& out)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (child->content)
                out += Chars(child->content);
            break;
        case XML_ELEMENT_NODE:
            AppendText(child, out);
            break;
        case XML_ENTITY_REF_NODE: {
            // The children of a reference node lead to the entity's declaration, so libxml2 is
            // asked for the content. It returns an allocated copy that has to be released with
            // xmlFree.
            xmlChar* content = xmlNodeGetContent(child);
            if (content) {
                out += Chars(content);
                xmlFree(content);
            }
            break;
        }
        default:
            break;
        }
    }
}

// "image/url" returns "image" and leaves "url" in rest; "title" leaves rest empty, which marks the
// last step. Both are views into path. A leading slash gives an empty step, which matches no
// element.
std::string_view FirstStep(std::string_view path, std::string_view& rest)
{
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        rest = {};
        return path;
    }
    rest = path.substr(slash + 1);
    return path.substr(0, slash);
}

// Depth first over the steps gives the first match in document order.
xmlNode* FindFirst(xmlNode* parent, std::string_view path)
{
    std::string_view rest;
    const std::string_view step = FirstStep(path, rest);
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !HasQualifiedName(child->name, child->ns, step))
            continue;
        if (rest.empty())
            return child;
        // A match without the remaining steps below it doesn't end the search: for "image/url", a
        // first image lacking a url is passed over and the next image is tried.
        if (xmlNode* found = FindFirst(child, rest))
            return found;
    }
    return nullptr;
}

void FindAll(xmlNode* parent, std::string_view path, std::vector<CXmlNode>& out)
{
    std::string_view rest;
    const std::string_view step = FirstStep(path, rest);
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !HasQualifiedName(child->name, child->ns, step))
            continue;
        if (rest.empty())
            out.emplace_back(child);
        else
            FindAll(child, rest, out);
    }
}

}  // namespace

std::string CXmlNode::Name() const
{
    if (!m_node)
        return {};
    switch (m_node->type) {
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    default:
        break;
    }
    std::string name;
    if (m_node->type == XML_ELEMENT_NODE && m_node->ns && m_node->ns->prefix)
        name = std::string(Chars(m_node->ns->prefix)) + ":";
    if (m_node->name)
        name += Chars(m_node->name);
    return name;
}

// The cast relies on libxml2 numbering its node types as the DOM does, which the Type enum
// repeats; 0 stands for no node.
int CXmlNode::NodeType() const
{
    return m_node ? static_cast<int>(m_node->type) : 0;
}

bool CXmlNode::IsElement(std::string_view name) const
{
    return m_node && m_node->type == XML_ELEMENT_NODE && HasQualifiedName(m_node->name, m_node->ns, name);
}

bool CXmlNode::HasNamespace() const
{
    return m_node && m_node->type == XML_ELEMENT_NODE && m_node->ns;
}

std::string CXmlNode::Text() const
{
    if (!m_node)
        return {};
    if (m_node->type != XML_ELEMENT_NODE)
        return m_node->content ? std::string(Chars(m_node->content)) : std::string();
    // Most elements hold a single text node: copy it once, without building a buffer first.
    const xmlNode* only = m_node->children;
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
        return only->content ? std::string(Chars(only->content)) : std::string();
    std::string text;
    AppendText(m_node, text);
    return text;
}

// An attribute that is present but empty gives an empty string, and nullopt means it is absent.
// Names follow the element rule, so "url" doesn't find "media:url".
std::optional<std::string> CXmlNode::Attribute(const std::string& name) const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    for (const xmlAttr* attribute = m_node->properties; attribute; attribute = attribute->next) {
        if (!HasQualifiedName(attribute->name, attribute->ns, name))
            continue;
        const xmlNode* value = attribute->children;
        if (!value)
            return std::string();
        if (!value->next && value->type == XML_TEXT_NODE)
            return value->content ? std::string(Chars(value->content)) : std::string();
        // A value can be split over several nodes, for instance around an entity reference, so the
        // pieces are joined in order.
        std::string text;
        for (; value; value = value->next) {
            if (value->content)
                text += Chars(value->content);
        }
        return text;
    }
    return std::nullopt;
}

bool CXmlNode::HasAttributes() const
{
    return m_node && m_node->type == XML_ELEMENT_NODE && m_node->properties;
}

CXmlNode CXmlNode::SelectSingleNode(const std::string& path) const
{
    if (!m_node || path.empty())
        return CXmlNode();
    return CXmlNode(FindFirst(m_node, path));
}

std::vector<CXmlNode> CXmlNode::SelectNodes(const std::string& path) const
{
    std::vector<CXmlNode> nodes;
    if (m_node && !path.empty())
        FindAll(m_node, path, nodes);
    return nodes;
}

// The list holds handles, not copies of the nodes.
std::vector<CXmlNode> CXmlNode::ChildNodes() const
{
    std::vector<CXmlNode> nodes;
    for (CXmlNode child = FirstChild(); child; child = child.NextSibling())
        nodes.push_back(child);
    return nodes;
}

CXmlNode CXmlNode::FirstChild() const
{
    return CXmlNode(m_node ? Visible(m_node->children) : nullptr);
}

CXmlNode CXmlNode::NextSibling() const
{
    return CXmlNode(m_node ? Visible(m_node->next) : nullptr);
}

CXmlNode CXmlNode::FirstChildElement() const
{
    return CXmlNode(m_node ? SkipToElement(m_node->children) : nullptr);
}

CXmlNode CXmlNode::NextSiblingElement() const
{
    return CXmlNode(m_node ? SkipToElement(m_node->next) : nullptr);
}

CXmlNode CXmlNode::AppendElement(const std::string& name)
{
    if (!m_node)
        return CXmlNode();
    // With no namespace set, a name such as "media:title" is stored whole as the local name;
    // Name() and path lookups still find it under that spelling. The node is created for the same
    // document as its parent.
    xmlNode* element = xmlNewDocNode(m_node->doc, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (!element)
        return CXmlNode();
    return CXmlNode(xmlAddChild(m_node, element));
}

void CXmlNode::SetText(const std::string& text)
{
    if (!m_node)
        return;
    const auto* chars = reinterpret_cast<const xmlChar*>(text.data());
    if (m_node->type != XML_ELEMENT_NODE) {
        xmlNodeSetContentLen(m_node, chars, static_cast<int>(text.size()));
        return;
    }
    // A text node takes the string as it is; xmlNodeSetContent would read "&..." as entities.
    xmlNode* child = m_node->children;
    // The next pointer is read before the node is freed, and the node is unlinked first because
    // xmlFreeNode doesn't detach it from its parent.
    while (child) {
        xmlNode* next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    if (!text.empty())
        xmlAddChild(m_node, xmlNewDocTextLen(m_node->doc, chars, static_cast<int>(text.size())));
}

// Replaces the value if the attribute exists. The value is taken as plain text, with no entities
// read from it; nodes other than elements are left alone.
void CXmlNode::SetAttribute(const std::string& name, const std::string& value)
{
    if (m_node && m_node->type == XML_ELEMENT_NODE)
        xmlSetProp(
            m_node, reinterpret_cast<const xmlChar*>(name.c_str()), reinterpret_cast<const xmlChar*>(value.c_str()));
}
