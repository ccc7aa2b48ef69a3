#pragma once

#include <iconv.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAtomicFile;

// Writes XML as a stream, to a file or into memory, without building a document first:
// escaping, indentation and the conversion into the declared encoding happen on the way.
//
// Text is UTF-8. Characters XML can't hold (most control characters) are dropped, bytes that
// aren't UTF-8 become U+FFFD. In text and attribute values a character the target encoding
// lacks is written as a character reference (&#937;), so nothing is lost; in markup that has
// no such escape (processing instructions, comments, names) it fails the write instead of
// changing the data. A CR in text is written as &#13;, so that text reads back exactly; text
// whose line breaks are held as CR LF may keep them as plain line breaks (LineBreaks::CrLf).
//
// The first failure sticks: later calls do nothing and Commit returns false.
class CXmlStreamWriter {
public:
    CXmlStreamWriter();
    ~CXmlStreamWriter();
    CXmlStreamWriter(const CXmlStreamWriter&) = delete;
    CXmlStreamWriter& operator=(const CXmlStreamWriter&) = delete;

    // The longest text or attribute value our parser reads back: its limit without the
    // huge-document option, which we leave off as it also lifts the guard against entity bombs.
    // A longer one fails the write rather than leave a file that can't be opened again.
    static constexpr size_t kMaxTextLength = 10000000;

    // Whether a file may be written in this encoding: a well-formed name that the converter
    // knows, and whose output the parser reads back. Empty means UTF-8 with no encoding named.
    static bool CanWriteEncoding(const std::string& encoding);

    // Starts a file written through CAtomicFile: the target changes only on Commit.
    bool Open(const std::string& path, const std::string& encoding);
    // Starts writing into memory; TakeString returns the bytes.
    bool OpenString(const std::string& encoding);

    // <?xml version='1.0' encoding='...'?>, naming the encoding given to Open when there is one.
    void Declaration();
    void ProcessingInstruction(std::string_view target, std::string_view data);
    void Comment(std::string_view text);
    void StartElement(std::string_view name);
    // Only between StartElement and the element's first content.
    void Attribute(std::string_view name, std::string_view value);
    // Exact: every CR as a reference. CrLf: a CR LF pair as a plain line break, for text
    // whose reader turns each LF back into CR LF ("a\r\nb" is written "a\r\nb", reads "a\nb").
    enum class LineBreaks { Exact, CrLf };
    void Text(std::string_view text, LineBreaks breaks = LineBreaks::Exact);
    // <name>text</name>
    void TextElement(std::string_view name, std::string_view text, LineBreaks breaks = LineBreaks::Exact);
    void EndElement();
    // The open element's content is written without added line breaks (mixed content).
    void KeepLayout();
    // An element already serialised (UTF-8, escaped as EscapeText and EscapeAttribute do),
    // written as the next child. startTagExtra (" xmlns:a=\"...\"") goes in after its name.
    // strictMarkup: its names, comments or instructions are not ASCII, so a character the
    // encoding lacks fails the write instead of becoming a reference.
    void SerialisedElement(std::string_view xml, std::string_view startTagExtra, bool strictMarkup);

    // Text and attribute values escaped as this writer writes them: "a<b\r" -> "a&lt;b&#13;";
    // an attribute value also escapes quotes, tabs and line breaks.
    static void EscapeText(std::string& out, std::string_view text);
    static void EscapeAttribute(std::string& out, std::string_view value);

    // Closes open elements, finishes the encoding and renames the file over its target.
    bool Commit();
    // Closes open elements and returns the bytes; empty after a failure.
    std::string TakeString();

    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }
    // Why the write failed, for the user: the system's reason when a file operation failed
    // (disk full, read-only file system, permission), else Error().
    std::string Cause() const;

private:
    struct Frame {
        std::string name;
        bool startTagOpen = true;
        bool hasElements = false;
        bool keepLayout = false;
    };

    bool Begin(const std::string& encoding);
    void Fail(const std::string& error, int errorNumber = 0);
    void CloseStartTag();
    void NewLineInParent();
    void AppendName(std::string_view name);
    // Markup that can't be escaped: written on its own so that a missing character fails.
    void AppendStrict(std::string_view markup);
    void Flush(bool strict);
    bool Finish();
    bool Convert(const char* data, size_t size, bool strict);
    void Emit(const char* data, size_t size);

    std::unique_ptr<CAtomicFile> m_file;
    std::string m_encoding;
    iconv_t m_converter = reinterpret_cast<iconv_t>(-1);
    std::string m_buffer;  // UTF-8 not yet converted and written
    std::vector<char> m_converted;
    std::string m_result;  // the bytes written in memory mode
    std::vector<Frame> m_stack;
    bool m_open = false;
    bool m_failed = false;
    std::string m_error;
    int m_errorNumber = 0;
};
