#pragma once

#include "core/feed/XmlParseScope.h"

#include <string>
#include <string_view>
#include <vector>

struct _xmlParserCtxt;
struct _xmlError;

// Reads an XML file as a stream of events, for checks that must see the file as written: every
// element (duplicates and unknown ones included) with the line and column where its start tag
// begins, the namespaces each element declares, the XML declaration and the document type. Same
// rules as every parse of ours (declared encoding, no DTD or external entity), and the reader's
// limits: a file it refuses for its nesting, a text too long or entities that expand too far is
// refused here too. Nothing is kept, so a large file reads in little memory.
class CXmlEventReader {
public:
    struct Position {
        int m_line = 0;  // from 1
        int m_column = 0;  // from 1, in characters
    };
    struct Attribute {
        std::string_view m_localName;
        std::string_view m_prefix;
        std::string_view m_uri;  // empty: in no namespace
        std::string_view m_value;  // entities resolved
    };
    struct Namespace {
        std::string_view m_prefix;  // empty: the default namespace
        std::string_view m_uri;
    };
    struct Element {
        std::string_view m_localName;
        std::string_view m_prefix;
        std::string_view m_uri;  // empty: in no namespace
        Position m_position;
        const std::vector<Attribute>& m_attributes;
        const std::vector<Namespace>& m_namespaces;  // declared on this element

        // The value of an attribute in no namespace.
        const Attribute* Find(std::string_view localName) const;
    };
    enum class ErrorKind {
        kNone,
        kUnreadable,  // the file can't be opened or read
        kNotWellFormed,
        kInvalidBytes,  // bytes the declared (or default) encoding doesn't have
        kUnknownEncoding,
        kUndeclaredPrefix,
        kOther,  // another namespace error
        kLimit,  // beyond the reader's limits (CXmlParseScope::Limit)
    };
    struct DocumentType {
        bool m_present = false;
        Position m_position;
        std::string m_name;
        std::string m_publicId;
        std::string m_systemId;
    };
    struct Error {
        ErrorKind m_kind = ErrorKind::kNone;
        bool m_fatal = false;
        Position m_position;
        std::string m_message;
        std::string m_detail;  // what it is about: the prefix, the encoding
    };

    class IHandler {
    public:
        virtual ~IHandler() = default;
        virtual void StartElement(const Element& element) = 0;
        virtual void EndElement() = 0;
        // Character data and CDATA sections, in pieces.
        virtual void Text(std::string_view text) = 0;
        // Namespace errors, which the parse carries on after.
        virtual void Problem(const Error& error) = 0;
    };

    CXmlEventReader();
    ~CXmlEventReader();
    CXmlEventReader(const CXmlEventReader&) = delete;
    CXmlEventReader& operator=(const CXmlEventReader&) = delete;

    // True once the whole file was read well-formed. On false, Fatal() tells why; a file that
    // can't be opened gives kUnreadable without position.
    bool ReadFile(const std::string& path, IHandler& handler);
    const Error& Fatal() const { return m_fatal; }

    // What the file begins with; known once ReadFile has returned.
    bool HasDeclaration() const { return m_hasDeclaration; }
    // The encoding the declaration names, as written; empty when none is named.
    const std::string& DeclaredEncoding() const { return m_declaredEncoding; }
    const DocumentType& DocType() const { return m_docType; }
    // Where the parse stands while a handler is called: just after what it reports.
    Position Here() const;

private:
    static void OnStartElement(void* context, const unsigned char* localName, const unsigned char* prefix,
        const unsigned char* uri, int namespaceCount, const unsigned char** namespaces, int attributeCount,
        int defaulted, const unsigned char** attributes);
    static void OnEndElement(void* context, const unsigned char*, const unsigned char*, const unsigned char*);
    static void OnText(void* context, const unsigned char* text, int length);
    static void OnCData(void* context, const unsigned char* text, int length);
    static void OnComment(void* context, const unsigned char* text);
    static void OnProcessingInstruction(void* context, const unsigned char* target, const unsigned char* data);
    static void OnInternalSubset(
        void* context, const unsigned char* name, const unsigned char* publicId, const unsigned char* systemId);
    static void OnError(void* context, _xmlError* error);
    static CXmlEventReader& Self(void* context);
    // One pass over the file; stops at a document type until the reader's own parse has taken
    // the file.
    bool Parse(const std::string& path);
    // The reader's verdict on a file with a document type, whose entities this parse can't
    // measure as the reader does: none when it reads the file whole.
    static Error ReaderRefusal(const std::string& path);
    static Error LimitError(CXmlParseScope::Limit limit, const Position& position);
    // Refuses the file for one of the reader's limits and stops the parse.
    void Refuse(CXmlParseScope::Limit limit, void* context);
    Position StartTagPosition() const;
    void NoteDeclaration(std::string_view head);
    // After a fatal error: the first byte the encoding doesn't have, when it comes no later
    // than the error, is the better explanation.
    void ExplainByBytes(const std::string& path);

    _xmlParserCtxt* m_context = nullptr;
    IHandler* m_handler = nullptr;
    Error m_fatal;
    bool m_hasDeclaration = false;
    bool m_utf16 = false;  // begins with a UTF-16 byte-order mark
    bool m_sawElement = false;
    std::string m_declaredEncoding;
    DocumentType m_docType;
    // Once the reader took the file, its limits hold; before, this parse measures depth and text.
    bool m_readerChecked = false;
    bool m_stoppedAtDocType = false;
    size_t m_depth = 0;
    size_t m_textRun = 0;  // bytes of text since the last node that isn't text
    std::vector<Attribute> m_attributes;
    std::vector<Namespace> m_namespaces;
};
