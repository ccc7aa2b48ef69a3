#pragma once

#include "core/feed/XmlNode.h"

#include <string>
#include <vector>

struct _xmlDoc;
class CXmlStreamWriter;

// The XML document service: every XML file of the program is read and written through it.
// Loading never fetches a DTD or external entity; internal entities resolve, and entity
// expansion is bounded. Text crosses as UTF-8.
class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Loads in the file's declared encoding. Only a complete, well-formed parse succeeds.
    bool LoadFile(const std::string& path);
    bool LoadMemory(const std::string& text);
    const std::string& LastError() const { return m_lastError; }

    // Steps from the document ("rss/channel/title"): the first step names the root element.
    CXmlNode SelectSingleNode(const std::string& path) const;
    std::vector<CXmlNode> SelectNodes(const std::string& path) const;
    // The document's own children in order: processing instructions, comments, the root.
    std::vector<CXmlNode> ChildNodes() const;
    CXmlNode Root() const;
    // The encoding named by the XML declaration, as written; empty when none is named.
    std::string DeclaredEncoding() const;

    // Writing. The declaration's encoding (empty: none named, the file is UTF-8). A loaded
    // document is saved in the encoding it declared. An encoding the converter doesn't know
    // makes Save fail: a file is never written in another encoding than its declaration names.
    void SetEncoding(const std::string& encoding);
    const std::string& Encoding() const { return m_encoding; }
    // A processing instruction named "xml" is the declaration: only its encoding is taken.
    void AppendProcessingInstruction(const std::string& name, const std::string& data);
    CXmlNode AppendRootElement(const std::string& name);

    // Writes the whole document to a temporary file in the target's folder and renames it over
    // the target; on any failure the target is left as it was and the result is false.
    bool Save(const std::string& path);
    // The document as the file would hold it; empty on failure.
    std::string SaveToString();

    _xmlDoc* Raw() const { return m_doc; }

private:
    void Adopt(_xmlDoc* document);
    _xmlDoc* Document();
    bool Write(CXmlStreamWriter& writer);

    _xmlDoc* m_doc = nullptr;
    std::string m_encoding;
    std::string m_lastError;
};
