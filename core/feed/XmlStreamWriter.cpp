/*
 * Builds XML in a UTF-8 buffer and passes it on, converted where needed, to an atomic file or a
 * string. Begin picks the converter; the element calls keep a stack of open frames that decides
 * tags and indentation; AppendEscaped makes values fit for XML; Flush sends the buffer through
 * Convert to Emit. Markup that can't hold character references is flushed on its own in strict
 * mode. Finish closes what is open and ends the encoding, for both Commit and TakeString. One
 * object serves one document, as m_open is never reset.
 */
#include "core/feed/XmlStreamWriter.h"

#include "core/feed/AtomicFile.h"
#include "core/feed/XmlParseScope.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

static_assert(CXmlStreamWriter::kMaxTextLength == XML_MAX_TEXT_LENGTH);

namespace {

// A threshold, not a cap: it is checked after an append, so a long text can take the buffer well
// past it.
constexpr size_t kFlushSize = size_t {256} * 1024;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Text keeps every CR as a reference, so that it reads back exactly (a parser turns a plain
// CR LF into LF). LineText is text whose reader turns each LF into CR LF again (descriptions):
// there a CR LF pair stays a plain line break.
enum class Context { Text, Attribute, Markup, LineText };

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A match means no converter is used at all, as the buffer is UTF-8 already.
bool IsUtf8Name(const std::string& encoding)
{
    std::string lower;
    for (char c : encoding)
        lower += Lower(c);
    return lower == "utf-8" || lower == "utf8";
}

// EncName of the XML declaration: [A-Za-z] ([A-Za-z0-9._] | '-')*. Anything else (quotes,
// "//TRANSLIT" suffixes) would either break the declaration or change how iconv converts.
bool IsEncodingName(const std::string& encoding)
{
    if (encoding.empty() || !((encoding[0] >= 'A' && encoding[0] <= 'Z') || (encoding[0] >= 'a' && encoding[0] <= 'z')))
        return false;
    for (char c : encoding) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The CR at i starts a CR LF pair that reads back as it is through the LF -> CR LF rule:
// "a\r\nb" yes; in "a\r\r\nb" the second CR no, as the LF read back follows a CR already.
bool IsLineBreak(const unsigned char* p, size_t n, size_t i)
{
    return i + 1 < n && p[i + 1] == '\n' && (i == 0 || p[i - 1] != '\r');
}

// Length of the UTF-8 sequence at p when it encodes a character XML allows, else 0.
size_t XmlCharLength(const unsigned char* p, size_t left)
{
    const unsigned char c = p[0];
    auto continuation = [&](size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // Continuation bytes and the overlong leads C0 and C1 end here. ASCII would too, so callers
    // pass only bytes from 0x80 up.
    if (c < 0xC2)
        return 0;
    if (c < 0xE0)
        return continuation(1) ? 2 : 0;
    if (c < 0xF0) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;  // overlong form, surrogate
        if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return 0;  // U+FFFE, U+FFFF
        return 3;
    }
    if (c < 0xF5) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return 0;  // overlong form, beyond U+10FFFF
        return 4;
    }
    return 0;
}

// The code point of a valid sequence (the buffer holds nothing else).
uint32_t DecodeUtf8(const unsigned char* p, size_t& length)
{
    if (p[0] < 0x80) {
        length = 1;
        return p[0];
    }
    if (p[0] < 0xE0) {
        length = 2;
        return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    }
    if (p[0] < 0xF0) {
        length = 3;
        return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    }
    length = 4;
    return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
}

// What a byte needs in each context: 0 nothing, 1 a look (escape, drop, or a multi-byte
// sequence to check). Plain runs are then copied in one piece.
struct ByteClasses {
    // The first index is the value of Context, so a new context needs another row here and in the
    // loop below.
    unsigned char attention[4][256] {};
    constexpr ByteClasses()
    {
        for (int context = 0; context < 4; ++context) {
            for (int c = 0; c < 256; ++c) {
                bool look = c < 0x20 || c >= 0x80;
                // Tab and LF pass as they are outside attributes, while CR needs a look in all
                // four contexts. This has to come after the general rule for control characters,
                // which it overrides.
                if (c == '\t' || c == '\n' || c == '\r')
                    look = context == static_cast<int>(Context::Attribute) || c == '\r';
                if (c == '&' || c == '<' || c == '>')
                    look = context != static_cast<int>(Context::Markup);
                if (c == '"')
                    look = context == static_cast<int>(Context::Attribute);
                attention[context][c] = look ? 1 : 0;
            }
        }
    }
};
constexpr ByteClasses kByteClasses;

// "a<b & c" -> "a&lt;b &amp; c" (text); attributes also escape quotes and white space that a
// parser would otherwise normalise; markup only loses what XML can't hold.
void AppendEscaped(std::string& out, std::string_view text, Context context)
{
    const unsigned char* attention = kByteClasses.attention[static_cast<int>(context)];
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Bytes from run to i are accepted but not yet copied. In "a<b" the scan stops at i = 1,
    // copies "a", adds "&lt;" and sets run to 2; the "b" is copied after the loop.
    size_t run = 0;
    size_t i = 0;
    for (;;) {
        while (i < n && !attention[p[i]])
            ++i;
        if (i == n)
            break;
        const unsigned char c = p[i];
        if (c >= 0x80) {
            const size_t length = XmlCharLength(p + i, n - i);
            // A valid sequence only moves i on, so it stays in the pending run and is copied with
            // its neighbours.
            if (length) {
                i += length;
                continue;
            }
        } else if (c == '\r'
            && (context == Context::Markup || (context == Context::LineText && IsLineBreak(p, n, i)))) {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Only one byte is consumed per replacement, so an invalid sequence gives one U+FFFD
            // for each of its bytes: EF BF BE (U+FFFE) becomes three.
            if (c >= 0x80)
                out += "\xEF\xBF\xBD";
            break;  // a control character XML 1.0 can't hold: dropped
        }
        run = ++i;
    }
    out.append(text.data() + run, n - run);
}

}  // namespace

CXmlStreamWriter::CXmlStreamWriter() = default;

CXmlStreamWriter::~CXmlStreamWriter()
{
    if (m_converter != kNoConverter)
        iconv_close(m_converter);
}

bool CXmlStreamWriter::CanWriteEncoding(const std::string& encoding)
{
    if (encoding.empty())
        return true;
    if (!IsEncodingName(encoding))
        return false;
    if (IsUtf8Name(encoding))
        return true;
    const iconv_t converter = iconv_open(encoding.c_str(), "UTF-8");
    if (converter == kNoConverter)
        return false;
    // A file is only worth writing if it can be read again: some encodings the converter
    // writes (UTF-32 and the like) are not recognised by the parser. A small document in
    // the encoding must load back.
    std::string probe = "<?xml version='1.0' encoding='" + encoding + "'?>\n<r>a</r>\n";
    // Four output bytes for each input byte, plus room for a byte order mark or shift sequences.
    std::string encoded(probe.size() * 4 + 64, '\0');
    char* in = probe.data();
    size_t inLeft = probe.size();
    char* out = encoded.data();
    size_t outLeft = encoded.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)
        && iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (!converted)
        return false;
    encoded.resize(encoded.size() - outLeft);
    // Keeps the probe under the same parse rules as real files, and restores the error handler on
    // return.
    CXmlParseScope scope;
    xmlDocPtr document = xmlReadMemory(encoded.data(), static_cast<int>(encoded.size()), nullptr, nullptr,
        CXmlParseScope::Options() | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    bool readable = false;
    if (document) {
        xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(document));
        readable = text && std::string_view(reinterpret_cast<const char*>(text)) == "a";
        xmlFree(text);
        xmlFreeDoc(document);
    }
    return readable;
}

bool CXmlStreamWriter::Begin(const std::string& encoding)
{
    // A second opening fails the whole writer: Fail also discards what the first one has produced
    // so far.
    if (m_open) {
        Fail("the writer is already open");
        return false;
    }
    m_open = true;
    m_encoding = encoding;
    if (!CanWriteEncoding(encoding)) {
        Fail("no converter for the encoding '" + encoding + "'");
        return false;
    }
    // For UTF-8 the converter stays unset, which Flush and AppendStrict take as the sign to write
    // the buffer unchanged.
    if (!encoding.empty() && !IsUtf8Name(encoding))
        m_converter = iconv_open(encoding.c_str(), "UTF-8");
    m_buffer.reserve(kFlushSize + 4096);
    return true;
}

bool CXmlStreamWriter::Open(const std::string& path, const std::string& encoding)
{
    if (!Begin(encoding))
        return false;
    m_file = std::make_unique<CAtomicFile>(path);
    if (!m_file->Open()) {
        Fail(m_file->Error(), m_file->ErrorNumber());
        return false;
    }
    return true;
}

bool CXmlStreamWriter::OpenString(const std::string& encoding)
{
    return Begin(encoding);
}

void CXmlStreamWriter::Fail(const std::string& error, int errorNumber)
{
    // Only the first error is kept, but the output is discarded on each call. The text is copied
    // before m_file is released, as callers pass in that file's own error.
    if (!m_failed) {
        m_failed = true;
        m_error = error;
        m_errorNumber = errorNumber;
    }
    m_buffer.clear();
    m_result.clear();
    m_file.reset();  // removes the temporary file
}

void CXmlStreamWriter::Declaration()
{
    if (m_failed)
        return;
    m_buffer += "<?xml version='1.0'";
    // The name needs no escaping: Begin has let through only letters, digits, '.', '_' and '-'.
    if (!m_encoding.empty())
        m_buffer += " encoding='" + m_encoding + "'";
    m_buffer += "?>\n";
}

void CXmlStreamWriter::CloseStartTag()
{
    // The '>' is held back until content arrives, so that Attribute can still add to the tag and
    // EndElement can turn it into "/>".
    if (!m_stack.empty() && m_stack.back().startTagOpen) {
        m_buffer += '>';
        m_stack.back().startTagOpen = false;
    }
}

void CXmlStreamWriter::NewLineInParent()
{
    if (m_stack.empty())
        return;
    Frame& parent = m_stack.back();
    // Set even when the layout is kept, as it records content rather than line breaks.
    parent.hasElements = true;
    if (parent.keepLayout)
        return;
    m_buffer += '\n';
    // The new child isn't on the stack yet, so the size is its depth: with two elements open it is
    // indented by four spaces.
    m_buffer.append(m_stack.size() * 2, ' ');
}

void CXmlStreamWriter::AppendName(std::string_view name)
{
    // Pure ASCII names, the usual case, avoid the two flushes of the strict path.
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            AppendStrict(name);
            return;
        }
    }
    m_buffer += name;
}

void CXmlStreamWriter::AppendStrict(std::string_view markup)
{
    // Without a converter the output is UTF-8, which can hold every character, so there is nothing
    // to fail on.
    if (m_converter == kNoConverter) {
        AppendEscaped(m_buffer, markup, Context::Markup);
        return;
    }
    // What is already buffered may contain text that is allowed to fall back to references, so it
    // leaves first. The strict flush then covers this markup alone.
    Flush(false);
    AppendEscaped(m_buffer, markup, Context::Markup);
    Flush(true);
}

void CXmlStreamWriter::ProcessingInstruction(std::string_view target, std::string_view data)
{
    if (m_failed)
        return;
    // Checked before anything is written, as the sequence would end the instruction early and
    // there is no escape for it.
    if (data.find("?>") != std::string_view::npos) {
        Fail("the processing instruction " + std::string(target) + " can't hold \"?>\"");
        return;
    }
    CloseStartTag();
    NewLineInParent();
    m_buffer += "<?";
    AppendName(target);
    if (!data.empty()) {
        m_buffer += ' ';
        AppendStrict(data);
    }
    m_buffer += "?>";
    if (m_stack.empty())
        m_buffer += '\n';
}

void CXmlStreamWriter::Comment(std::string_view text)
{
    if (m_failed)
        return;
    // A final "-" would join the closing "-->" into "--->", which XML forbids.
    if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-')) {
        Fail("a comment can't hold \"--\" or end in \"-\"");
        return;
    }
    CloseStartTag();
    NewLineInParent();
    m_buffer += "<!--";
    AppendStrict(text);
    m_buffer += "-->";
    if (m_stack.empty())
        m_buffer += '\n';
}

void CXmlStreamWriter::StartElement(std::string_view name)
{
    if (m_failed)
        return;
    CloseStartTag();
    NewLineInParent();
    m_buffer += '<';
    AppendName(name);
    // Pushed after NewLineInParent, which must see the parent on top of the stack.
    m_stack.push_back(Frame {std::string(name)});
    // Flushes happen between whole pieces of markup, so a multi-byte sequence isn't split between
    // two conversions.
    if (m_buffer.size() >= kFlushSize)
        Flush(false);
}

void CXmlStreamWriter::Attribute(std::string_view name, std::string_view value)
{
    if (m_failed)
        return;
    if (m_stack.empty() || !m_stack.back().startTagOpen) {
        Fail("an attribute outside a start tag");
        return;
    }
    // Counts the UTF-8 bytes passed in, before escaping makes them longer.
    if (value.size() > kMaxTextLength) {
        Fail("the attribute " + std::string(name) + " is longer than a file can hold");
        return;
    }
    m_buffer += ' ';
    AppendName(name);
    m_buffer += "=\"";
    AppendEscaped(m_buffer, value, Context::Attribute);
    m_buffer += '"';
}

void CXmlStreamWriter::Text(std::string_view text, LineBreaks breaks)
{
    // Empty text leaves the start tag open, so TextElement with an empty text writes "<name/>".
    if (m_failed || text.empty())
        return;
    if (text.size() > kMaxTextLength) {
        Fail("a text is longer than a file can hold");
        return;
    }
    CloseStartTag();
    // White space added beside text would become part of the content, so indentation stops for
    // this element from here on.
    if (!m_stack.empty())
        m_stack.back().keepLayout = true;
    AppendEscaped(m_buffer, text, breaks == LineBreaks::CrLf ? Context::LineText : Context::Text);
}

void CXmlStreamWriter::TextElement(std::string_view name, std::string_view text, LineBreaks breaks)
{
    StartElement(name);
    Text(text, breaks);
    EndElement();
}

void CXmlStreamWriter::KeepLayout()
{
    if (!m_stack.empty())
        m_stack.back().keepLayout = true;
}

void CXmlStreamWriter::SerialisedElement(std::string_view xml, std::string_view startTagExtra, bool strictMarkup)
{
    if (m_failed || xml.empty())
        return;
    CloseStartTag();
    NewLineInParent();
    // Without a converter strict mode changes nothing, and the extra flushes are saved.
    const bool strict = strictMarkup && m_converter != kNoConverter;
    if (strict)
        Flush(false);
    if (startTagExtra.empty()) {
        m_buffer += xml;
    } else {
        // The search starts after the '<'. For "<item id=\"1\">" nameEnd is 5, so the extra lands
        // between "<item" and " id". If no delimiter is found, it goes at the end.
        const size_t nameEnd = std::min(xml.find_first_of(" \t\r\n/>", 1), xml.size());
        m_buffer.append(xml.substr(0, nameEnd));
        m_buffer += startTagExtra;
        m_buffer.append(xml.substr(nameEnd));
    }
    if (strict)
        Flush(true);
    else if (m_buffer.size() >= kFlushSize)
        Flush(false);
}

void CXmlStreamWriter::EscapeText(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, Context::Text);
}

void CXmlStreamWriter::EscapeAttribute(std::string& out, std::string_view value)
{
    AppendEscaped(out, value, Context::Attribute);
}

void CXmlStreamWriter::EndElement()
{
    if (m_failed || m_stack.empty())
        return;
    // The reference holds until pop_back: a flush or failure inside AppendName doesn't touch the
    // stack.
    Frame& frame = m_stack.back();
    if (frame.startTagOpen) {
        m_buffer += "/>";
    } else {
        // The closing tag gets its own line only after child elements in an indented layout; an
        // element with text closes right behind it. The frame is still on the stack, hence the
        // size less one.
        if (frame.hasElements && !frame.keepLayout) {
            m_buffer += '\n';
            m_buffer.append((m_stack.size() - 1) * 2, ' ');
        }
        m_buffer += "</";
        AppendName(frame.name);
        m_buffer += '>';
    }
    m_stack.pop_back();
    if (m_stack.empty())
        m_buffer += '\n';
    if (m_buffer.size() >= kFlushSize)
        Flush(false);
}

void CXmlStreamWriter::Emit(const char* data, size_t size)
{
    // A file being present is what tells file mode from memory mode.
    if (m_file) {
        if (!m_file->Write(data, size))
            Fail(m_file->Error(), m_file->ErrorNumber());
    } else {
        m_result.append(data, size);
    }
}

// Converts size bytes and emits the result. A null data instead writes the shift that ends a
// stateful encoding. With strict set, a character the encoding lacks returns false; otherwise it
// becomes a decimal reference. Returns false as well when emitting failed, with m_failed already
// set.
bool CXmlStreamWriter::Convert(const char* data, size_t size, bool strict)
{
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    // The buffer only grows and is reused by later calls.
    if (m_converted.size() < size * 4 + 64)
        m_converted.resize(size * 4 + 64);
    char* out = m_converted.data();
    size_t outLeft = m_converted.size();
    auto emitConverted = [&] {
        Emit(m_converted.data(), m_converted.size() - outLeft);
        out = m_converted.data();
        outLeft = m_converted.size();
    };
    // With null data inLeft stays 0, so that case loops until the break below.
    while (inLeft > 0 || !data) {
        const size_t result = data ? iconv(m_converter, &in, &inLeft, &out, &outLeft)
                                   : iconv(m_converter, nullptr, nullptr, &out, &outLeft);
        if (result != static_cast<size_t>(-1)) {
            if (!data)
                break;
            continue;
        }
        // iconv has already moved the pointers past what it converted, so emptying the output and
        // calling again resumes at the right byte.
        if (errno == E2BIG) {
            emitConverted();
            continue;
        }
        // Only EILSEQ points to a character that may be replaced. Others, such as EINVAL for a
        // sequence cut short, fail in either mode.
        if (errno != EILSEQ || strict || !data)
            return false;
        size_t length = 0;
        const uint32_t codePoint = DecodeUtf8(reinterpret_cast<const unsigned char*>(in), length);
        // Omega (CE A9) with ISO-8859-1 as the target becomes "&#937;", and in then moves on by
        // two bytes.
        std::string reference = "&#" + std::to_string(codePoint) + ";";
        char* refIn = reference.data();
        size_t refLeft = reference.size();
        while (refLeft > 0) {
            // The reference goes through the converter too, as its ASCII characters may have
            // another form in the target, such as two bytes each in UTF-16.
            if (iconv(m_converter, &refIn, &refLeft, &out, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno != E2BIG)
                return false;
            emitConverted();
        }
        in += length;
        inLeft -= length;
    }
    emitConverted();
    return !m_failed;
}

void CXmlStreamWriter::Flush(bool strict)
{
    if (m_failed || m_buffer.empty())
        return;
    if (m_converter == kNoConverter) {
        // When Emit has already failed the writer, its error stands and isn't replaced by one
        // about the encoding.
        Emit(m_buffer.data(), m_buffer.size());
    } else if (!Convert(m_buffer.data(), m_buffer.size(), strict) && !m_failed) {
        Fail("text that the encoding '" + m_encoding + "' can't hold");
        return;
    }
    m_buffer.clear();
}

bool CXmlStreamWriter::Finish()
{
    if (!m_open) {
        Fail("the writer was never opened");
        return false;
    }
    // EndElement does nothing after a failure, so without the m_failed test this loop wouldn't
    // end.
    while (!m_failed && !m_stack.empty())
        EndElement();
    // Must come before the closing shift, which belongs behind the last converted character.
    Flush(false);
    // Stateful encodings end with a shift back to their initial state.
    if (!m_failed && m_converter != kNoConverter && !Convert(nullptr, 0, true) && !m_failed)
        Fail("can't finish the encoding '" + m_encoding + "'");
    return !m_failed;
}

bool CXmlStreamWriter::Commit()
{
    // Finish comes first, so the file is complete before it replaces the target. In memory mode
    // this fails and the collected bytes are lost.
    if (!Finish() || !m_file) {
        if (!m_failed)
            Fail("not writing to a file");
        return false;
    }
    if (!m_file->Commit()) {
        Fail(m_file->Error(), m_file->ErrorNumber());
        return false;
    }
    m_file.reset();
    return true;
}

std::string CXmlStreamWriter::Cause() const
{
    // Zero means that no system error was recorded, as for faults in the data or in the order of
    // calls.
    return m_errorNumber ? std::string(std::strerror(m_errorNumber)) : m_error;
}

std::string CXmlStreamWriter::TakeString()
{
    if (!Finish())
        return {};
    return std::move(m_result);
}
