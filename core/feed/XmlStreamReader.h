#pragma once

#include "core/feed/XmlNode.h"
#include "core/feed/XmlParseScope.h"

#include <memory>
#include <string>

struct _xmlTextReader;
struct _xmlError;

// Reads an XML file as a stream of nodes in document order, under the same rules as
// CXmlDocument (declared encoding, no DTD or external entity, bounded entity expansion).
// Only the part being looked at is held in memory: an element can be expanded into a
// CXmlNode subtree, which stays valid until the reader moves on. Large feeds read this way
// in little memory.
//
// A file is only read completely once Read has returned false without Failed(): callers
// keep what they took from it only then.
class CXmlStreamReader {
public:
    CXmlStreamReader();
    ~CXmlStreamReader();
    CXmlStreamReader(const CXmlStreamReader&) = delete;
    CXmlStreamReader& operator=(const CXmlStreamReader&) = delete;

    bool Open(const std::string& path);

    // To the next node: false at the end of the document and on an error.
    bool Read();
    // Past the current node and everything below it.
    bool Skip();
    bool Failed() const { return m_failed; }
    const std::string& LastError() const { return m_error; }
    // Which of the library's limits refused the file, if one did.
    CXmlParseScope::Limit LimitExceeded() const { return m_limit; }
    // Where the parse stands in the file: line and column from 1.
    int Line() const;
    int Column() const;

    // The node the reader stands on. For an element its attributes are there, its content
    // is not (Expand reads it).
    CXmlNode Current() const;
    // The current element with its whole content.
    CXmlNode Expand();
    // 0 for the document's own children, 1 below the root element, and so on.
    int Depth() const;
    bool IsEndElement() const;
    // The encoding named by the XML declaration, as written; complete once the end is reached.
    std::string DeclaredEncoding() const;

private:
    static void OnError(void* reader, _xmlError* error);
    bool Step(int result);

    _xmlTextReader* m_reader = nullptr;
    std::unique_ptr<CXmlParseScope> m_scope;
    int m_fd = -1;
    bool m_failed = false;
    std::string m_error;
    CXmlParseScope::Limit m_limit = CXmlParseScope::Limit::kNone;
};
