/*
 * Merges the kept XML elements of one channel or item into the output, using a forward cursor,
 * m_next, over their stored order. Through advances it as far as a place allows, AfterArticle
 * reaches anchored elements through a sorted index without moving it, and Rest runs it to the end.
 * Rest has to come last, or the elements the cursor stopped at stay unwritten.
 */
#include "core/feed/ExtensionWriter.h"

#include "core/feed/FeedNamespaces.h"
#include "core/feed/XmlStreamWriter.h"

#include <algorithm>

CExtensionWriter::CExtensionWriter(
    CXmlStreamWriter& writer, const CFeedExtensions& kept, const CFeedNamespaces& namespaces)
    : m_writer(writer), m_kept(kept), m_namespaces(namespaces), m_count(kept.Count())
{
    for (size_t i = 0; i < m_count; ++i) {
        const CFeedExtensions::Element element = kept.At(i);
        if (element.m_flags & CFeedExtensions::kAnchored)
            m_anchors.emplace_back(element.m_anchor, i);
    }
    // Pairs sort by article id, then by index, so the elements behind one article keep their
    // stored order. Without anchors m_written stays empty and Write skips its check for repeats.
    if (!m_anchors.empty()) {
        std::sort(m_anchors.begin(), m_anchors.end());
        m_written.assign(m_count, false);
    }
}

void CExtensionWriter::WriteThrough(uint8_t place)
{
    while (m_next < m_count) {
        const CFeedExtensions::Element element = m_kept.At(m_next);
        // Stops instead of skipping, to keep the order: with places 1, 1, 3, a call for 2 writes
        // two elements. An anchored element holds the cursor until Rest.
        if (element.m_place > place || (element.m_flags & CFeedExtensions::kAnchored))
            return;
        Write(m_next++);
    }
}

void CExtensionWriter::WriteAnchored(uint32_t id)
{
    // Index 0 gives the smallest possible pair for this id, so the search lands on its first
    // element.
    auto at = std::lower_bound(m_anchors.begin(), m_anchors.end(), std::pair<uint32_t, size_t>(id, 0));
    for (; at != m_anchors.end() && at->first == id; ++at)
        Write(at->second);
}

void CExtensionWriter::Rest()
{
    for (; m_next < m_count; ++m_next)
        Write(m_next);
}

void CExtensionWriter::Write(size_t index)
{
    if (!m_written.empty()) {
        if (m_written[index])
            return;
        m_written[index] = true;
    }
    const CFeedExtensions::Element element = m_kept.At(index);
    m_declarations.clear();
    AppendDeclarations(m_declarations, element, m_namespaces, false);
    m_writer.SerialisedElement(element.m_xml, m_declarations, element.m_flags & CFeedExtensions::kStrictMarkup);
}

void CExtensionWriter::AppendDeclarations(
    std::string& out, const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces, bool all)
{
    for (const uint32_t id : element.m_namespaces) {
        const CFeedNamespaces::Binding& binding = namespaces.At(id);
        if (binding.m_onRoot && !all)
            continue;
        out += " xmlns";
        if (!binding.m_prefix.empty()) {
            out += ':';
            out += binding.m_prefix;
        }
        out += "=\"";
        CXmlStreamWriter::EscapeAttribute(out, binding.m_uri);
        out += '"';
    }
}

void CExtensionWriter::DeclareNamespaces(CXmlStreamWriter& writer, const CFeedNamespaces& namespaces)
{
    for (const uint32_t id : namespaces.RootDeclarations()) {
        const CFeedNamespaces::Binding& binding = namespaces.At(id);
        writer.Attribute("xmlns:" + binding.m_prefix, binding.m_uri);
    }
}

std::string CExtensionWriter::StandaloneXml(
    const CFeedExtensions& kept, size_t index, const CFeedNamespaces& namespaces)
{
    const CFeedExtensions::Element element = kept.At(index);
    std::string declarations;
    AppendDeclarations(declarations, element, namespaces, true);
    if (declarations.empty())
        return std::string(element.m_xml);
    // The search starts behind the opening bracket; for an empty element named a:b it finds the
    // slash at 4, and the declarations go in there. The min turns "not found" into the full
    // length.
    const size_t nameEnd = std::min(element.m_xml.find_first_of(" \t\r\n/>", 1), element.m_xml.size());
    std::string xml(element.m_xml.substr(0, nameEnd));
    xml += declarations;
    xml += element.m_xml.substr(nameEnd);
    return xml;
}
