/*
 * Streams an XML file through libxml2's push parser and passes elements and text to a handler
 * without building a tree. ReadFile starts with a pass that enforces the limits on depth and text
 * itself but stops at a document type; CXmlStreamReader then judges the file, and a second pass
 * delivers the events. The static callbacks find the object through the parser's _private and
 * share the depth, the text run and m_fatal. The first fatal error wins and silences later content
 * events. When a pass fails, the bytes are checked against the encoding for a more exact cause.
 */
#include "core/feed/XmlEventReader.h"

#include "core/feed/XmlParseScope.h"
#include "core/feed/XmlStreamReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = size_t {256} * 1024;

// libxml2 passes null for a missing prefix, URI or identifier; it becomes an empty view.
std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Closes the descriptor on every way out of a function; -1 from a failed open is held without
// harm.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads until the buffer is full or the file ends; -1 on a read error.
ssize_t ReadFull(int fd, char* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t count = read(fd, buffer + done, size - done);
        // A signal that interrupts the read before any data came is no error; the read is simply
        // repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += static_cast<size_t>(count);
    }
    return static_cast<ssize_t>(done);
}

// Where the converted text so far ends: counts lines and characters of UTF-8 output.
class OutputPosition {
public:
    // Only the first byte of each character counts, so a two-byte letter moves the column by one.
    void Add(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte == '\n') {
                ++m_line;
                m_column = 0;
            } else if (!IsContinuationByte(byte)) {
                ++m_column;
            }
        }
    }
    // The position of the character that comes next.
    CXmlEventReader::Position Next() const { return {m_line, m_column + 1}; }

private:
    int m_line = 1;
    int m_column = 0;
};

// The position of the first byte sequence that the encoding doesn't have; line 0 when there is
// none or the encoding can't be checked.
CXmlEventReader::Position FirstInvalidBytes(const std::string& path, const std::string& encoding)
{
    // Converting to UTF-8 serves as the check; the output is only used to count the position.
    iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string error;
    const Descriptor fd(CXmlParseScope::OpenRegularFile(path, error));
    CXmlEventReader::Position found;
    if (fd.Get() >= 0) {
        std::string input(kChunkBytes, '\0');
        // Room for bytes that grow: the euro sign is one byte in Windows-1252 and three in UTF-8.
        std::string output(kChunkBytes * 4, '\0');
        OutputPosition position;
        size_t kept = 0;  // an incomplete sequence carried over from the last chunk
        for (;;) {
            const ssize_t count = ReadFull(fd.Get(), input.data() + kept, input.size() - kept);
            if (count < 0)
                break;
            // ReadFull comes back short only at the end of the file, so a buffer that isn't full
            // marks the last chunk.
            const bool end = static_cast<size_t>(count) < input.size() - kept;
            char* in = input.data();
            size_t inLeft = kept + static_cast<size_t>(count);
            char* out = output.data();
            size_t outLeft = output.size();
            const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
            // Saved at once, before another call can change errno.
            const int reason = errno;
            position.Add(output.data(), output.size() - outLeft);
            if (result == static_cast<size_t>(-1) && (reason == EILSEQ || (reason == EINVAL && end))) {
                found = position.Next();
                break;
            }
            if (end)
                break;
            // The unconverted bytes move to the front, and the next read fills the buffer behind
            // them.
            std::memmove(input.data(), in, inLeft);
            kept = inLeft;
        }
    }
    iconv_close(converter);
    return found;
}

}  // namespace

// Finds attributes without a prefix only: "lang" doesn't find xml:lang. Null when there is none.
const CXmlEventReader::Attribute* CXmlEventReader::Element::Find(std::string_view localName) const
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.m_localName == localName && attribute.m_prefix.empty())
            return &attribute;
    }
    return nullptr;
}

CXmlEventReader::CXmlEventReader() = default;

CXmlEventReader::~CXmlEventReader() = default;

// The parser is created without user data, so libxml2 passes its own context to the callbacks;
// Parse stores this object in that context's _private.
CXmlEventReader& CXmlEventReader::Self(void* context)
{
    return *static_cast<CXmlEventReader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

CXmlEventReader::Position CXmlEventReader::StartTagPosition() const
{
    // The callback comes with the parser at the end of the start tag; the tag itself is still in
    // the buffer, and an attribute value never holds a literal "<".
    const xmlParserInputPtr input = m_context->input;
    const xmlChar* const base = input->base;
    const xmlChar* const end = input->cur;
    // The fallback when no "<" is found in the buffer: the place the parser has reached.
    Position position {input->line, input->col};
    // One pass back to the "<", counting the characters and line breaks on the way.
    const xmlChar* open = end;
    int characters = 0;
    int lineBreaks = 0;
    for (; open > base && *open != '<'; --open) {
        lineBreaks += *open == '\n' ? 1 : 0;
        characters += IsContinuationByte(*open) ? 0 : 1;
    }
    if (*open != '<')
        return position;
    ++characters;  // the "<" itself; the character at the end is where the column points
    // The character under end was counted by the loop but isn't behind the column. For "<ab>" at
    // the start of a line, end is the ">" in column 4 and 3 characters remain, giving column 1.
    if (!IsContinuationByte(*end))
        --characters;
    if (lineBreaks == 0) {
        position.m_column = input->col - characters;
        return position;
    }
    // With a line break inside the tag, the parser's column belongs to a later line, so the column
    // is counted again from the start of the tag's own line: two spaces of indent give 3.
    position.m_line -= lineBreaks;
    const xmlChar* lineStart = open;
    while (lineStart > base && lineStart[-1] != '\n')
        --lineStart;
    position.m_column = 1;
    for (const xmlChar* at = lineStart; at < open; ++at) {
        if (!IsContinuationByte(*at))
            ++position.m_column;
    }
    return position;
}

// Where the parser stands now; an empty position when no parser is running.
CXmlEventReader::Position CXmlEventReader::Here() const
{
    if (!m_context || !m_context->input)
        return {};
    return {m_context->input->line, m_context->input->col};
}

CXmlEventReader::Error CXmlEventReader::LimitError(CXmlParseScope::Limit limit, const Position& position)
{
    Error error {ErrorKind::kLimit, true, position, {}, {}};
    switch (limit) {
    case CXmlParseScope::Limit::kDepth:
        error.m_message = "more than " + std::to_string(CXmlParseScope::MaxDepth()) + " levels of nesting";
        break;
    case CXmlParseScope::Limit::kText:
        error.m_message = "a text of more than " + std::to_string(CXmlParseScope::kMaxTextBytes) + " bytes";
        break;
    default:
        error.m_message = "entities that expand to far more than the file holds";
        break;
    }
    return error;
}

void CXmlEventReader::Refuse(CXmlParseScope::Limit limit, void* context)
{
    // Set before stopping, so that the callbacks see the refusal and ignore whatever still
    // arrives.
    m_fatal = LimitError(limit, Here());
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    // Content of an entity may be parsed in a context of its own; the main parser has to be
    // stopped as well.
    if (context != m_context)
        xmlStopParser(m_context);
}

void CXmlEventReader::OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
    int namespaceCount, const xmlChar** namespaces, int attributeCount, int, const xmlChar** attributes)
{
    CXmlEventReader& self = Self(context);
    if (self.m_fatal.m_fatal)
        return;
    self.m_textRun = 0;
    // The depth is counted in any case, but enforced only while CXmlStreamReader hasn't judged the
    // file; OnEndElement counts back down.
    if (++self.m_depth > CXmlParseScope::MaxDepth() && !self.m_readerChecked) {
        self.Refuse(CXmlParseScope::Limit::kDepth, context);
        return;
    }
    self.m_sawElement = true;
    self.m_namespaces.clear();
    // Declarations come as pairs of prefix and URI; the prefix is null for the default namespace.
    for (size_t i = 0; i < static_cast<size_t>(namespaceCount); ++i)
        self.m_namespaces.push_back({View(namespaces[2 * i]), View(namespaces[2 * i + 1])});
    self.m_attributes.clear();
    for (size_t i = 0; i < static_cast<size_t>(attributeCount); ++i) {
        const xmlChar** attribute = attributes + 5 * i;  // local name, prefix, URI, value, value end
        // The value has no closing zero, so its length comes from the two pointers. The views show
        // the parser's memory, and a value is good only during this callback: a handler must copy
        // what it keeps.
        self.m_attributes.push_back({View(attribute[0]), View(attribute[1]), View(attribute[2]),
            std::string_view(
                reinterpret_cast<const char*>(attribute[3]), static_cast<size_t>(attribute[4] - attribute[3]))});
    }
    const Element element {
        View(localName), View(prefix), View(uri), self.StartTagPosition(), self.m_attributes, self.m_namespaces};
    self.m_handler->StartElement(element);
}

void CXmlEventReader::OnEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    CXmlEventReader& self = Self(context);
    if (self.m_fatal.m_fatal)
        return;
    self.m_textRun = 0;
    --self.m_depth;
    self.m_handler->EndElement();
}

// The push parser may deliver one text in several pieces, so a handler has to join them, and the
// limit is checked against the sum of the run.
void CXmlEventReader::OnText(void* context, const xmlChar* text, int length)
{
    CXmlEventReader& self = Self(context);
    if (self.m_fatal.m_fatal)
        return;
    // The reader joins adjacent pieces of text into one node, and refuses one too long.
    self.m_textRun += static_cast<size_t>(length);
    if (self.m_textRun > CXmlParseScope::kMaxTextBytes && !self.m_readerChecked) {
        self.Refuse(CXmlParseScope::Limit::kText, context);
        return;
    }
    self.m_handler->Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

void CXmlEventReader::OnCData(void* context, const xmlChar* text, int length)
{
    CXmlEventReader& self = Self(context);
    if (self.m_fatal.m_fatal)
        return;
    // A CDATA section ends the run of plain text, so the count starts again behind it.
    self.m_textRun = 0;
    self.m_handler->Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

void CXmlEventReader::OnComment(void* context, const xmlChar*)
{
    // A comment isn't passed to the handler, but it separates the texts on either side of it.
    Self(context).m_textRun = 0;
}

void CXmlEventReader::OnProcessingInstruction(void* context, const xmlChar*, const xmlChar*)
{
    Self(context).m_textRun = 0;
}

void CXmlEventReader::OnInternalSubset(
    void* context, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId)
{
    CXmlEventReader& self = Self(context);
    // Copied into strings, because the document type is still wanted after the parser and its
    // memory are gone.
    self.m_docType = {true, self.StartTagPosition(), std::string(View(name)), std::string(View(publicId)),
        std::string(View(systemId))};
    if (!self.m_readerChecked) {
        // Tells ReadFile that this pass ended on purpose: Parse returns false without setting
        // m_fatal.
        self.m_stoppedAtDocType = true;
        xmlStopParser(self.m_context);
        return;
    }
    // The library keeps the declarations that entities need.
    xmlSAX2InternalSubset(context, name, publicId, systemId);
}

void CXmlEventReader::OnError(void* context, xmlError* error)
{
    // An error while the parser is being made comes before we are known to it; ReadFile takes it
    // from the parser afterwards.
    if (!error || !context || !static_cast<xmlParserCtxtPtr>(context)->_private)
        return;
    CXmlEventReader& self = Self(context);
    Error found;
    // For parser errors libxml2 keeps the column in int2.
    found.m_position = {error->line, error->int2};
    found.m_message = error->message ? error->message : "XML error";
    // The library's messages end in a line break.
    while (!found.m_message.empty() && found.m_message.back() == '\n')
        found.m_message.pop_back();
    if (error->str1)
        found.m_detail = error->str1;
    if (error->level == XML_ERR_FATAL) {
        // Later fatal errors are mostly consequences of the first, which is therefore kept.
        if (self.m_fatal.m_fatal)
            return;
        found.m_fatal = true;
        // What the push parser says of a file without any element.
        if (error->code == XML_ERR_DOCUMENT_END && !self.m_sawElement)
            found.m_message = "Document is empty";
        found.m_kind = error->code == XML_ERR_UNSUPPORTED_ENCODING ? ErrorKind::kUnknownEncoding
            : error->domain == XML_FROM_I18N                       ? ErrorKind::kInvalidBytes
                                                                   : ErrorKind::kNotWellFormed;
        self.m_fatal = std::move(found);
        return;
    }
    // Of the errors that don't end the parse, only those about namespaces reach the handler; the
    // others are dropped.
    if (error->domain != XML_FROM_NAMESPACE)
        return;
    found.m_kind = error->code == XML_NS_ERR_UNDEFINED_NAMESPACE ? ErrorKind::kUndeclaredPrefix : ErrorKind::kOther;
    self.m_handler->Problem(found);
}

void CXmlEventReader::NoteDeclaration(std::string_view head)
{
    // "<?xml " after a byte-order mark, in UTF-8 or (with its zero bytes left out) UTF-16.
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (head.starts_with(mark)) {
            head.remove_prefix(mark.size());
            break;
        }
    }
    std::string text;
    // Sixteen bytes are eight characters of UTF-16, enough for the six of "<?xml ".
    for (char c : head.substr(0, 16)) {
        if (c != '\0')
            text += c;
    }
    // The white space after the name tells the declaration from an instruction such as
    // "<?xml-stylesheet". Zero bytes were dropped above, so strchr can't match its own terminator.
    m_hasDeclaration = text.size() > 5 && text.starts_with("<?xml") && std::strchr(" \t\r\n", text[5]) != nullptr;
}

void CXmlEventReader::ExplainByBytes(const std::string& path)
{
    std::string encoding = m_declaredEncoding;
    if (encoding.empty())
        encoding = m_utf16 ? "UTF-16" : "UTF-8";
    const Position bad = FirstInvalidBytes(path, encoding);
    if (bad.m_line == 0 || (m_fatal.m_position.m_line > 0 && bad.m_line > m_fatal.m_position.m_line))
        return;
    m_fatal.m_kind = ErrorKind::kInvalidBytes;
    m_fatal.m_position = bad;
    m_fatal.m_message = "bytes not valid in " + encoding;
    m_fatal.m_detail = encoding;
}

// True when the whole file was read. On false the handler may already have received events, which
// the caller must then discard. The handler is kept by pointer and has to live until the call
// returns.
bool CXmlEventReader::ReadFile(const std::string& path, IHandler& handler)
{
    m_handler = &handler;
    m_readerChecked = false;
    bool read = Parse(path);
    if (!m_stoppedAtDocType)
        return read;
    // Nothing came to the handler yet: the document type stands before the root element.
    const Error refusal = ReaderRefusal(path);
    // A broken limit ends it here, before any declared entity is expanded for the handler.
    if (refusal.m_kind == ErrorKind::kLimit) {
        m_fatal = refusal;
        return false;
    }
    // From here on OnInternalSubset lets the document type through, and the depth and text checks
    // are left to the reader's verdict.
    m_readerChecked = true;
    read = Parse(path);
    // What the reader refuses is never read whole here.
    if (read && refusal.m_fatal) {
        m_fatal = refusal;
        return false;
    }
    return read;
}

// Runs the stream reader over the whole file just for its verdict: an Error that isn't fatal when
// the reader accepts the file, otherwise the limit or the message it stopped with.
CXmlEventReader::Error CXmlEventReader::ReaderRefusal(const std::string& path)
{
    CXmlStreamReader reader;
    bool more = reader.Open(path);
    while (more)
        more = reader.Read();
    if (!reader.Failed())
        return {};
    const CXmlParseScope::Limit limit = reader.LimitExceeded();
    const Position stopped {reader.Line(), reader.Column()};
    if (limit == CXmlParseScope::Limit::kNone)
        return {ErrorKind::kNotWellFormed, true, stopped, reader.LastError(), {}};
    return LimitError(limit, stopped);
}

// One pass over the file. False means either m_fatal is set or m_stoppedAtDocType is; ReadFile
// tells the two apart by the flag. Everything a pass finds is reset first because ReadFile may run
// two, while m_readerChecked belongs to ReadFile and is left alone.
bool CXmlEventReader::Parse(const std::string& path)
{
    m_fatal = Error();
    m_hasDeclaration = false;
    m_utf16 = false;
    m_sawElement = false;
    m_declaredEncoding.clear();
    m_docType = DocumentType();
    m_stoppedAtDocType = false;
    m_depth = 0;
    m_textRun = 0;

    const CXmlParseScope scope;
    std::string error;
    const Descriptor fd(CXmlParseScope::OpenRegularFile(path, error));
    if (fd.Get() < 0) {
        m_fatal = {ErrorKind::kUnreadable, true, {}, error, {}};
        return false;
    }
    std::string buffer(kChunkBytes, '\0');
    ssize_t count = ReadFull(fd.Get(), buffer.data(), buffer.size());
    if (count < 0) {
        m_fatal = {ErrorKind::kUnreadable, true, {}, "can't read " + path + ": " + std::strerror(errno), {}};
        return false;
    }
    NoteDeclaration(std::string_view(buffer.data(), static_cast<size_t>(count)));
    m_utf16 = count >= 2
        && (std::string_view(buffer.data(), 2) == "\xFF\xFE" || std::string_view(buffer.data(), 2) == "\xFE\xFF");

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // The library's own handlers keep what entities need (the internal subset); the content
    // comes to us and builds no tree.
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = OnStartElement;
    sax.endElementNs = OnEndElement;
    sax.characters = OnText;
    sax.ignorableWhitespace = OnText;
    sax.cdataBlock = OnCData;
    sax.comment = OnComment;
    sax.processingInstruction = OnProcessingInstruction;
    sax.internalSubset = OnInternalSubset;
    sax.serror = OnError;
    // The first bytes tell the parser the encoding; the options apply before any content is parsed.
    const int first = static_cast<int>(std::min<ssize_t>(count, 4));
    m_context = xmlCreatePushParserCtxt(&sax, nullptr, buffer.data(), first, path.c_str());
    if (!m_context) {
        m_fatal = {ErrorKind::kUnreadable, true, {}, "can't read " + path, {}};
        return false;
    }
    m_context->_private = this;
    // An error raised during creation found no _private and was ignored by OnError; it is handed
    // in again now that the object is known.
    if (xmlErrorPtr early = xmlCtxtGetLastError(m_context); early && early->code != XML_ERR_OK)
        OnError(m_context, early);
    xmlCtxtUseOptions(m_context, CXmlParseScope::Options());

    // The first bytes went in with the creation, so the first chunk starts behind them.
    size_t offset = static_cast<size_t>(first);
    int readError = 0;
    while (!m_fatal.m_fatal && !m_stoppedAtDocType) {
        const size_t available = static_cast<size_t>(count) - offset;
        // A buffer that isn't full is the last one. A file of exactly 256 KiB takes another round
        // with 0 bytes, so the parser is still told that the input has ended.
        const bool end = static_cast<size_t>(count) < buffer.size();
        xmlParseChunk(m_context, buffer.data() + offset, static_cast<int>(available), end ? 1 : 0);
        if (end)
            break;
        offset = 0;
        count = ReadFull(fd.Get(), buffer.data(), buffer.size());
        if (count < 0) {
            // Kept because the clean-up below may change errno before the message is made.
            readError = errno;
            break;
        }
    }
    // Copied before the context that owns the string is freed.
    if (m_context->encoding)
        m_declaredEncoding = reinterpret_cast<const char*>(m_context->encoding);
    const bool wellFormed = m_context->wellFormed != 0;
    // Freeing the context doesn't free the document that the default handlers made for the entity
    // declarations.
    if (m_context->myDoc)
        xmlFreeDoc(m_context->myDoc);
    xmlFreeParserCtxt(m_context);
    // Here() relies on the null to know that no parser is running.
    m_context = nullptr;

    if (readError != 0) {
        m_fatal = {ErrorKind::kUnreadable, true, {}, "can't read " + path + ": " + std::strerror(readError), {}};
        return false;
    }
    if (m_stoppedAtDocType)
        return false;
    // Covers a parse that failed without reporting a fatal error, so that false comes with a
    // reason.
    if (!m_fatal.m_fatal && !wellFormed)
        m_fatal = {ErrorKind::kNotWellFormed, true, {}, "not well-formed", {}};
    // Bytes can't be checked against an encoding nobody knows, so that error stays as it is.
    if (m_fatal.m_fatal && m_fatal.m_kind != ErrorKind::kUnknownEncoding)
        ExplainByBytes(path);
    return !m_fatal.m_fatal;
}
