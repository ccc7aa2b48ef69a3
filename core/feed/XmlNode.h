#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

// A node of a CXmlDocument, or one a CXmlStreamReader expanded; valid while its document (or
// the reader's position) lasts. A default node is "none".
class CXmlNode {
public:
    // The DOM node type numbers. TextNode, because Text() is the text getter.
    enum Type { Element = 1, TextNode = 3, CData = 4, ProcessingInstruction = 7, Comment = 8 };

    CXmlNode() = default;
    explicit CXmlNode(_xmlNode* node) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    _xmlNode* Raw() const { return m_node; }

    // The qualified name ("title", "media:title"); "#text", "#cdata-section", "#comment".
    std::string Name() const;
    int NodeType() const;
    // An element of this qualified name; no string is built, so walks over many nodes stay cheap.
    bool IsElement(std::string_view name) const;
    // An element in a namespace, a default one included.
    bool HasNamespace() const;
    // All descendant text with entities resolved (for a processing instruction: its data).
    std::string Text() const;
    std::optional<std::string> Attribute(const std::string& name) const;
    bool HasAttributes() const;

    // Plain child steps relative to this node ("title", "image/url"): the first match or none.
    CXmlNode SelectSingleNode(const std::string& path) const;
    // Every match of the steps, in document order.
    std::vector<CXmlNode> SelectNodes(const std::string& path) const;
    // Child nodes in order; text that is only whitespace between elements is no node.
    std::vector<CXmlNode> ChildNodes() const;
    // The same walk one node at a time, without building a list.
    CXmlNode FirstChild() const;
    CXmlNode NextSibling() const;
    // Only the elements among them, for walks that look at nothing else.
    CXmlNode FirstChildElement() const;
    CXmlNode NextSiblingElement() const;

    // Writing: appends a new element (empty namespace) as the last child and returns it.
    CXmlNode AppendElement(const std::string& name);
    void SetText(const std::string& text);
    void SetAttribute(const std::string& name, const std::string& value);

private:
    _xmlNode* m_node = nullptr;
};
