#pragma once

#include "core/feed/FeedExtensions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CFeedNamespaces;
class CXmlNode;
struct _xmlNode;
struct _xmlNs;

// Collects the elements of one channel or item that the reader does not model: each is
// serialised into the XML text a save writes back, and the namespace bindings it inherits from
// its ancestors are named in the feed's table. Serving one item after another, it keeps its
// buffers between them.
class CExtensionReader {
public:
    explicit CExtensionReader(CFeedNamespaces& namespaces) : m_namespaces(namespaces) {}

    // The prefixed declarations of the file's rss or channel element.
    void DeclareOnRoot(const CXmlNode& element);
    // Keeps the element with everything below it. Throws std::length_error past the 4 GiB
    // one block can hold.
    void Add(const CXmlNode& element, uint8_t place, uint32_t anchor = 0, bool anchored = false);
    // The channel elements that follow this article become elements after all items.
    void Unanchor(uint32_t id);
    // What was collected; the reader starts empty again.
    CFeedExtensions Take();

private:
    void Serialise(const _xmlNode* root);
    void StartTag(const _xmlNode* element);
    void EndTag(const _xmlNode* element);
    void AppendName(const _xmlNs* ns, const unsigned char* name);
    // Text or an attribute value, escaped.
    void AppendValue(std::string_view value, bool attribute);
    void AppendMarkup(const unsigned char* text);
    // Notes a binding the element uses: nothing when declared inside the element itself.
    void Use(const _xmlNs* ns);
    uint32_t NamespaceId(const _xmlNs* ns);

    CFeedNamespaces& m_namespaces;
    std::string m_text;
    std::vector<CFeedExtensions::Entry> m_entries;
    std::vector<uint32_t> m_ids;
    // Of the element being serialised: the declarations inside it, its first namespace id,
    // whether its markup needs a strict write, and whether its values are written as ASCII.
    std::vector<const _xmlNs*> m_own;
    size_t m_firstId = 0;
    bool m_strict = false;
    bool m_referencesOnly = false;
    std::string m_scratch;
    // Bindings looked up before, by the libxml2 declaration they came from (checked on use:
    // a freed declaration's address may come back for another one).
    std::unordered_map<const _xmlNs*, uint32_t> m_known;
};
