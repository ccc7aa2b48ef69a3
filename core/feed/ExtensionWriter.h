#pragma once

#include "core/feed/FeedExtensions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CFeedNamespaces;
class CXmlStreamWriter;

// Writes the kept elements of one channel or item back while the writer writes the modelled
// ones: after each modelled element, the kept elements placed behind it.
class CExtensionWriter {
public:
    CExtensionWriter(CXmlStreamWriter& writer, const CFeedExtensions& kept, const CFeedNamespaces& namespaces);

    // Every element placed at or before this place, in file order.
    void Through(uint8_t place)
    {
        if (m_next < m_count)
            WriteThrough(place);
    }
    // The channel elements that followed this article in the file.
    void AfterArticle(uint32_t id)
    {
        if (!m_anchors.empty())
            WriteAnchored(id);
    }
    // All that is left: the elements after the items, and those whose article is gone.
    void Rest();

    // The root declarations of the feed, as attributes of the open start tag (rss).
    static void DeclareNamespaces(CXmlStreamWriter& writer, const CFeedNamespaces& namespaces);
    // One element as XML that stands on its own: it declares every namespace it inherits.
    static std::string StandaloneXml(const CFeedExtensions& kept, size_t index, const CFeedNamespaces& namespaces);

private:
    void WriteThrough(uint8_t place);
    void WriteAnchored(uint32_t id);
    void Write(size_t index);
    // " xmlns:p=\"uri\"" for each binding the element inherits; only those not declared on
    // the root unless all.
    static void AppendDeclarations(
        std::string& out, const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces, bool all);

    CXmlStreamWriter& m_writer;
    const CFeedExtensions& m_kept;
    const CFeedNamespaces& m_namespaces;
    size_t m_count;
    size_t m_next = 0;
    // Only for a channel with elements between items: (article id, element), sorted, and
    // which elements are written already.
    std::vector<std::pair<uint32_t, size_t>> m_anchors;
    std::vector<bool> m_written;
    std::string m_declarations;
};
