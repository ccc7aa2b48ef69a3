/*
 * Drives libxml2's pull reader over a descriptor it opens itself, one node at a time. Open creates
 * the parse scope first, then the descriptor, then the reader, and hooks OnError up to it. Read
 * and Skip pass the library's result through Step, which joins it with whatever OnError recorded
 * during the call. Once m_failed is set, nothing advances the reader again.
 */
#include "core/feed/XmlStreamReader.h"

#include "core/feed/XmlParseScope.h"

#include <libxml/xmlreader.h>

#include <unistd.h>

CXmlStreamReader::CXmlStreamReader() = default;

CXmlStreamReader::~CXmlStreamReader()
{
    // The reader goes before the descriptor it reads from. m_scope is destroyed after this body,
    // so its rules still hold here.
    if (m_reader)
        xmlFreeTextReader(m_reader);
    if (m_fd >= 0)
        close(m_fd);
}

void CXmlStreamReader::OnError(void* reader, _xmlError* error)
{
    auto* self = static_cast<CXmlStreamReader*>(reader);
    CXmlParseScope::Record(self->m_error, error);
    // Kept apart from m_error: the message may come from an earlier error than the one that names
    // the limit.
    if (self->m_limit == CXmlParseScope::Limit::kNone)
        self->m_limit = CXmlParseScope::LimitOf(error);
    // Lower levels may leave a message in m_error while reading goes on.
    if (error && error->level == XML_ERR_FATAL)
        self->m_failed = true;
}

bool CXmlStreamReader::Open(const std::string& path)
{
    if (m_reader) {
        m_error = "already open";
        m_failed = true;
        return false;
    }
    m_scope = std::make_unique<CXmlParseScope>();
    // Our own descriptor: the library's file loader runs through the entity loader, which
    // refuses everything while the scope lives.
    m_fd = CXmlParseScope::OpenRegularFile(path, m_error);
    if (m_fd < 0) {
        m_failed = true;
        return false;
    }
    m_reader = xmlReaderForFd(m_fd, path.c_str(), nullptr, CXmlParseScope::Options());
    if (!m_reader) {
        m_error = "can't read " + path;
        m_failed = true;
        return false;
    }
    xmlTextReaderSetStructuredErrorHandler(m_reader, OnError, this);
    return true;
}

bool CXmlStreamReader::Step(int result)
{
    // OnError may have set m_failed during the call, so even a result of 1 or 0 counts as a
    // failure then. Otherwise 1 means a node and 0 the end of the document.
    if (result < 0 || m_failed) {
        m_failed = true;
        if (m_error.empty())
            m_error = "not well-formed";
        return false;
    }
    return result == 1;
}

bool CXmlStreamReader::Read()
{
    return m_reader && !m_failed && Step(xmlTextReaderRead(m_reader));
}

bool CXmlStreamReader::Skip()
{
    return m_reader && !m_failed && Step(xmlTextReaderNext(m_reader));
}

CXmlNode CXmlStreamReader::Current() const
{
    return CXmlNode(m_reader && !m_failed ? xmlTextReaderCurrentNode(m_reader) : nullptr);
}

CXmlNode CXmlStreamReader::Expand()
{
    if (!m_reader || m_failed)
        return CXmlNode();
    xmlNodePtr node = xmlTextReaderExpand(m_reader);
    if (!node || m_failed) {
        Step(-1);
        return CXmlNode();
    }
    return CXmlNode(node);
}

int CXmlStreamReader::Line() const
{
    return m_reader ? xmlTextReaderGetParserLineNumber(m_reader) : 0;
}

int CXmlStreamReader::Column() const
{
    return m_reader ? xmlTextReaderGetParserColumnNumber(m_reader) : 0;
}

int CXmlStreamReader::Depth() const
{
    return m_reader ? xmlTextReaderDepth(m_reader) : -1;
}

bool CXmlStreamReader::IsEndElement() const
{
    return m_reader && xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_END_ELEMENT;
}

std::string CXmlStreamReader::DeclaredEncoding() const
{
    const xmlChar* encoding = m_reader ? xmlTextReaderConstEncoding(m_reader) : nullptr;
    return encoding ? std::string(reinterpret_cast<const char*>(encoding)) : std::string();
}
