/*
 * Loads XML into a libxml2 tree, lets callers search or build it, and writes it back through
 * CXmlStreamWriter. LoadFile and LoadMemory both go through Parse and hand the result to Adopt,
 * which is where a loaded tree and its encoding replace the old ones. The building calls create an
 * empty document on first use. Save and SaveToString share Write, which walks the tree recursively
 * with WriteNode and WriteElement. The object owns the tree, so nodes in it end with the next load
 * or with the destructor.
 */
#include "core/feed/XmlDocument.h"

#include "core/feed/XmlParseScope.h"
#include "core/feed/XmlStreamWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <unistd.h>

namespace {

// Keeps the first error of a parse instead of letting the library print it.
void RecordError(void* userData, xmlErrorPtr error)
{
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    // Parse puts the address of its error string into _private; without it there is nowhere to
    // record.
    if (context && context->_private)
        CXmlParseScope::Record(*static_cast<std::string*>(context->_private), error);
}

// Runs read on a fresh parser context and returns a document the caller owns, or null with error
// filled. Callers clear error first, because the fallback text is used only when it is still
// empty.
template <typename Read> xmlDocPtr Parse(std::string& error, Read read)
{
    CXmlParseScope scope;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        error = "can't create a parser";
        return nullptr;
    }
    context->_private = &error;
    context->sax->serror = RecordError;
    xmlDocPtr document = read(context);
    // The library can return a tree for broken input too; such a tree is dropped, so a partial
    // document never gets out.
    if (document && !context->wellFormed) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document && error.empty())
        error = "not well-formed";
    xmlFreeParserCtxt(context);
    return document;
}

// The name as it stands in the file: prefix "dc" and name "creator" give "dc:creator"; without a
// prefix just the name.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns)
{
    std::string qualified;
    if (ns && ns->prefix)
        qualified = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
    if (name)
        qualified += reinterpret_cast<const char*>(name);
    return qualified;
}

std::string_view Content(const xmlNode* node)
{
    return node->content ? std::string_view(reinterpret_cast<const char*>(node->content)) : std::string_view();
}

// The four characters XML counts as white space; an empty text is blank too.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void WriteNode(CXmlStreamWriter& writer, const xmlNode* node);

void WriteElement(CXmlStreamWriter& writer, const xmlNode* element)
{
    writer.StartElement(QualifiedName(element->name, element->ns));
    // libxml2 keeps namespace declarations apart from the attributes, so both lists are written or
    // the prefixes would go undeclared.
    for (const xmlNs* ns = element->nsDef; ns; ns = ns->next) {
        const std::string name =
            ns->prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(ns->prefix)) : "xmlns";
        writer.Attribute(name, ns->href ? reinterpret_cast<const char*>(ns->href) : "");
    }
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        std::string value;
        // An attribute's value is a list of child nodes, and the pieces are joined before writing.
        for (const xmlNode* part = attribute->children; part; part = part->next)
            value += Content(part);
        writer.Attribute(QualifiedName(attribute->name, attribute->ns), value);
    }
    // Text beside child elements is mixed content: it keeps its own layout. Blank text that
    // only indents child elements is left out; the writer indents them itself.
    bool hasElements = false;
    // CDATA sections and entity references count as text even when blank; a plain text node counts
    // only with something besides white space.
    bool hasText = false;
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            hasElements = true;
        else if ((child->type == XML_TEXT_NODE && !IsBlank(Content(child))) || child->type == XML_CDATA_SECTION_NODE
            || child->type == XML_ENTITY_REF_NODE)
            hasText = true;
    }
    if (hasElements && hasText)
        writer.KeepLayout();
    for (const xmlNode* child = element->children; child; child = child->next) {
        // In an element without child elements hasElements is false, so blank text that is its
        // whole content is kept.
        if (child->type == XML_TEXT_NODE && hasElements && !hasText)
            continue;
        WriteNode(writer, child);
    }
    writer.EndElement();
}

void WriteNode(CXmlStreamWriter& writer, const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        WriteElement(writer, node);
        break;
    case XML_TEXT_NODE:
    // The writer isn't told that a text came from a CDATA section; both kinds go out by the same
    // call.
    case XML_CDATA_SECTION_NODE:
        writer.Text(Content(node));
        break;
    case XML_ENTITY_REF_NODE: {
        // This returns an allocated copy of the text the entity stands for, which has to be
        // released with xmlFree.
        xmlChar* content = xmlNodeGetContent(node);
        if (content) {
            writer.Text(reinterpret_cast<const char*>(content));
            xmlFree(content);
        }
        break;
    }
    case XML_PI_NODE:
        writer.ProcessingInstruction(reinterpret_cast<const char*>(node->name), Content(node));
        break;
    case XML_COMMENT_NODE:
        writer.Comment(Content(node));
        break;
    default:
        break;  // the document type declaration and its entities are not written back
    }
}

}  // namespace

CXmlDocument::CXmlDocument()
{
    CXmlParseScope::Initialise();
}

CXmlDocument::~CXmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

// Takes ownership of document and frees the one held before; null just empties the object. The
// encoding is reset too, so an earlier SetEncoding doesn't outlast a load.
void CXmlDocument::Adopt(_xmlDoc* document)
{
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = document;
    m_encoding = DeclaredEncoding();
}

bool CXmlDocument::LoadFile(const std::string& path)
{
    // Emptied before the attempt, so after a failed load the object holds no document rather than
    // the previous one.
    Adopt(nullptr);
    m_lastError.clear();
    const int fd = CXmlParseScope::OpenRegularFile(path, m_lastError);
    if (fd < 0)
        return false;
    // Read through our own descriptor: the library's file loader runs through the entity
    // loader, which refuses everything while we parse.
    xmlDocPtr document = Parse(m_lastError, [&](xmlParserCtxtPtr context) {
        return xmlCtxtReadFd(context, fd, path.c_str(), nullptr, CXmlParseScope::Options());
    });
    // xmlCtxtReadFd leaves the descriptor open, so it is closed here whether or not the parse
    // succeeded.
    close(fd);
    Adopt(document);
    return m_doc != nullptr;
}

bool CXmlDocument::LoadMemory(const std::string& text)
{
    Adopt(nullptr);
    m_lastError.clear();
    // The library takes the length as an int; a longer text would be cut or turn negative in the
    // cast below.
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        m_lastError = "text too long";
        return false;
    }
    xmlDocPtr document = Parse(m_lastError, [&](xmlParserCtxtPtr context) {
        return xmlCtxtReadMemory(
            context, text.data(), static_cast<int>(text.size()), nullptr, nullptr, CXmlParseScope::Options());
    });
    Adopt(document);
    return m_doc != nullptr;
}

CXmlNode CXmlDocument::SelectSingleNode(const std::string& path) const
{
    // The cast works because xmlDoc begins with the same fields as xmlNode: type, name, children
    // and the links to its neighbours.
    return CXmlNode(reinterpret_cast<xmlNode*>(m_doc)).SelectSingleNode(path);
}

std::vector<CXmlNode> CXmlDocument::SelectNodes(const std::string& path) const
{
    return CXmlNode(reinterpret_cast<xmlNode*>(m_doc)).SelectNodes(path);
}

std::vector<CXmlNode> CXmlDocument::ChildNodes() const
{
    return CXmlNode(reinterpret_cast<xmlNode*>(m_doc)).ChildNodes();
}

CXmlNode CXmlDocument::Root() const
{
    return CXmlNode(m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}

std::string CXmlDocument::DeclaredEncoding() const
{
    return m_doc && m_doc->encoding ? std::string(reinterpret_cast<const char*>(m_doc->encoding)) : std::string();
}

void CXmlDocument::SetEncoding(const std::string& encoding)
{
    m_encoding = encoding;
}

// Creates the document on first use, without Adopt, so an encoding set beforehand stays.
_xmlDoc* CXmlDocument::Document()
{
    if (!m_doc)
        m_doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    return m_doc;
}

void CXmlDocument::AppendProcessingInstruction(const std::string& name, const std::string& data)
{
    // The declaration is no processing instruction in XML: its encoding is taken, the rest
    // is written by Save.
    if (name == "xml") {
        const size_t at = data.find("encoding=");
        if (at != std::string::npos && at + 9 < data.size()) {
            // The value may stand in either kind of quote. In version="1.0" encoding="utf-8" the
            // name is found at 14, the quote at 23 and its partner at 29, which leaves the five
            // characters from 24.
            const char quote = data[at + 9];
            const size_t end = data.find(quote, at + 10);
            if (end != std::string::npos)
                m_encoding = data.substr(at + 10, end - at - 10);
        }
        return;
    }
    xmlDoc* document = Document();
    xmlNode* instruction = xmlNewDocPI(
        document, reinterpret_cast<const xmlChar*>(name.c_str()), reinterpret_cast<const xmlChar*>(data.c_str()));
    // Nodes are added at the end, so an instruction meant to stand before the root must be
    // appended before AppendRootElement.
    if (instruction)
        xmlAddChild(reinterpret_cast<xmlNode*>(document), instruction);
}

CXmlNode CXmlDocument::AppendRootElement(const std::string& name)
{
    xmlDoc* document = Document();
    xmlNode* root = xmlNewDocNode(document, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (!root)
        return CXmlNode();
    // The library unlinks an earlier root and hands it back, leaving it to the caller to free with
    // everything below it.
    if (xmlNode* old = xmlDocSetRootElement(document, root))
        xmlFreeNode(old);
    return CXmlNode(root);
}

// Writes the document's own children in order, so comments and instructions around the root keep
// their places. Without a document only the declaration is written.
bool CXmlDocument::Write(CXmlStreamWriter& writer)
{
    writer.Declaration();
    if (m_doc) {
        for (const xmlNode* node = m_doc->children; node; node = node->next)
            WriteNode(writer, node);
    }
    return !writer.Failed();
}

bool CXmlDocument::Save(const std::string& path)
{
    m_lastError.clear();
    CXmlStreamWriter writer;
    // The order matters: Commit is reached only after a complete Write, and a failure at any step
    // skips the rest.
    if (writer.Open(path, m_encoding) && Write(writer) && writer.Commit())
        return true;
    m_lastError = writer.Error();
    return false;
}

std::string CXmlDocument::SaveToString()
{
    m_lastError.clear();
    CXmlStreamWriter writer;
    std::string text;
    if (writer.OpenString(m_encoding) && Write(writer))
        text = writer.TakeString();
    // Read after TakeString, so that a failure in that last step is reported too.
    m_lastError = writer.Error();
    return text;
}
