/*
 * Runs HTML through libxml2's SAX callbacks and collects scripts, embedded objects, event
 * handlers, script links, relative addresses and entities escaped twice. CheckHtml first puts in
 * the values of named entities, then parses; the callbacks judge tags and attributes at once but
 * gather text until the next tag, and the text after the last tag is judged once the parser is
 * done. MarkupIn uses the same parser to find the first tag written in a plain text, with
 * m_markupOnly switching the callbacks to that job. All state lives in members, so one object
 * serves one call at a time.
 */
#include "core/validate/HtmlContentCheck.h"

#include "core/feed/Utf8.h"
#include "core/validate/UriCheck.h"
#include "core/validate/ValueChecks.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// An attribute written without a value comes from the parser as null, which becomes an empty view
// here.
std::string_view View(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool IsAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The elements that load or run something of their own in the reader.
bool IsEmbedding(std::string_view name)
{
    return name == "iframe" || name == "frame" || name == "frameset" || name == "object" || name == "embed"
        || name == "applet";
}

// Attributes whose value is an address the reader follows or loads.
bool IsAddressAttribute(std::string_view name)
{
    return name == "href" || name == "src" || name == "action" || name == "formaction" || name == "poster"
        || name == "background" || name == "data" || name == "cite" || name == "longdesc" || name == "xlink:href";
}

// Attributes readers resolve as a link or an image.
bool IsResolvedAddress(std::string_view name)
{
    return name == "href" || name == "src" || name == "poster" || name == "background";
}

// The parser hands names over in lower case, so "onClick" arrives as "onclick" and matches, while
// "on" alone or "on-top" does not.
bool IsEventHandler(std::string_view name)
{
    return name.size() > 2 && name.starts_with("on")
        && std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// An address no reader can resolve: no scheme, not a fragment of the page, not "//host/...".
bool IsRelative(std::string_view value)
{
    // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from being trimmed
    // as blanks.
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= 0x20)
        value.remove_prefix(1);
    if (value.empty() || value.front() == '#' || value.starts_with("//"))
        return false;
    return CUriCheck::Check(value).m_kind == CUriCheck::Kind::kRelative;
}

// "<name>", or "<name" as it begins in a text.
std::string Tag(std::string_view name, bool closed)
{
    std::string tag;
    tag.reserve(name.size() + 2);
    tag += '<';
    tag += name;
    if (closed)
        tag += '>';
    return tag;
}

// Only the text is folded to lower case, so what must already be lower case.
bool ContainsNoCase(std::string_view text, std::string_view what)
{
    return std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    }) != text.end();
}

}  // namespace

// Keeps the first finding of each kind and drops later ones, so a page with fifty relative links
// yields one entry, with the first address as its detail.
void CHtmlContentCheck::Add(Kind kind, std::string detail)
{
    for (const Finding& finding : m_findings) {
        if (finding.m_kind == kind)
            return;
    }
    m_findings.push_back({kind, std::move(detail)});
}

// Judges the text gathered since the last tag. The parser has already decoded it once, so an
// entity still readable here was escaped twice: "&amp;nbsp;" in the source arrives as "&nbsp;".
void CHtmlContentCheck::CheckText()
{
    if (m_text.empty())
        return;
    std::string entity = EscapedEntity(m_text);
    if (!entity.empty())
        Add(Kind::kDoubleEscaped, std::move(entity));
    m_text.clear();
}

void CHtmlContentCheck::OnStartElement(void* context, const xmlChar* name, const xmlChar** attributes)
{
    auto& self = *static_cast<CHtmlContentCheck*>(context);
    const std::string_view element = View(name);
    if (self.m_markupOnly) {
        // The parser opens a paragraph of its own around loose text: only a tag written in the
        // text is markup.
        if (self.m_firstElement.empty() && ContainsNoCase(self.m_source, Tag(element, false)))
            self.m_firstElement = Tag(element, true);
        // Leaving here keeps the findings of an earlier CheckHtml untouched.
        return;
    }
    // Text is closed off at each tag, or "<b>&amp;</b>nbsp;" would join up as "&nbsp;" and be
    // reported.
    self.CheckText();
    self.m_inRawText = element == "script" || element == "style";
    if (element == "script")
        self.Add(Kind::kScript, "<script>");
    else if (IsEmbedding(element))
        self.Add(Kind::kEmbeddedObject, Tag(element, true));
    // The array holds name and value in turn and ends with a null name; it is itself null for an
    // element without attributes.
    for (const xmlChar** attribute = attributes; attribute && attribute[0]; attribute += 2) {
        const std::string_view key = View(attribute[0]);
        const std::string_view value = View(attribute[1]);
        if (IsEventHandler(key)) {
            self.Add(Kind::kEventHandler, std::string(key));
        } else if (IsAddressAttribute(key)) {
            // The script scheme is tested on every address attribute and comes first; a relative
            // address counts only in those that readers resolve.
            if (CUriCheck::IsScriptScheme(CUriCheck::BrowserScheme(value)))
                self.Add(Kind::kScriptLink, std::string(value));
            else if (IsResolvedAddress(key) && IsRelative(value))
                self.Add(Kind::kRelativeUrl, std::string(value));
        }
    }
}

void CHtmlContentCheck::OnEndElement(void* context, const xmlChar*)
{
    auto& self = *static_cast<CHtmlContentCheck*>(context);
    if (!self.m_markupOnly)
        self.CheckText();
    self.m_inRawText = false;
}

// The parser may deliver one run of text in several calls, splitting at entities, so the pieces
// are joined before they are judged. Script and style content is left out: entities aren't decoded
// there, and a plain "&nbsp;" would pass for one escaped twice.
void CHtmlContentCheck::OnText(void* context, const xmlChar* text, int length)
{
    auto& self = *static_cast<CHtmlContentCheck*>(context);
    if (!self.m_markupOnly && !self.m_inRawText)
        self.m_text.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

void CHtmlContentCheck::Parse(std::string_view html)
{
    m_source = html;
    m_text.clear();
    m_inRawText = false;
    // The parser takes its length as an int; longer input is not parsed and adds no findings.
    if (html.size() > static_cast<size_t>(INT_MAX))
        return;
    htmlParserCtxtPtr parser = htmlCreateMemoryParserCtxt(html.data(), static_cast<int>(html.size()));
    if (!parser)
        return;
    htmlSAXHandler sax;
    // Handlers left null are skipped, so comments and processing instructions go by unseen.
    std::memset(&sax, 0, sizeof sax);
    sax.startElement = OnStartElement;
    sax.endElement = OnEndElement;
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    // No tree is built: the handlers are all the parser calls.
    htmlSAXHandlerPtr own = parser->sax;
    parser->sax = &sax;
    parser->userData = this;
    htmlCtxtUseOptions(parser, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
    // Sets the encoding before parsing starts, so that the parser doesn't guess it from the bytes.
    xmlSwitchEncoding(parser, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(parser);
    // The parser's own handler table must be back before the context is freed, since freeing the
    // context frees that table and sax is on the stack.
    parser->sax = own;
    parser->userData = parser;
    // Freeing the context does not free a document attached to it.
    if (parser->myDoc)
        xmlFreeDoc(parser->myDoc);
    htmlFreeParserCtxt(parser);
}

// The reference returned is to a member that the next CheckHtml clears and fills again.
const std::vector<CHtmlContentCheck::Finding>& CHtmlContentCheck::CheckHtml(std::string_view html)
{
    m_findings.clear();
    m_markupOnly = false;
    // Without a tag or an entity there is nothing to find.
    if (CValueChecks::FindAny(html, "<&") == html.size())
        return m_findings;
    Parse(Resolved(html));
    CheckText();
    // Each kind occurs at most once, so the order is fully determined by the kind.
    std::sort(
        m_findings.begin(), m_findings.end(), [](const Finding& a, const Finding& b) { return a.m_kind < b.m_kind; });
    return m_findings;
}

std::string CHtmlContentCheck::MarkupIn(std::string_view text)
{
    m_firstElement.clear();
    if (text.find('<') == std::string_view::npos)
        return {};
    m_markupOnly = true;
    Parse(text);
    m_markupOnly = false;
    return m_firstElement;
}

// Returns the first complete entity, "&" and ";" included, or an empty string. In "AT&T &eacute;"
// the name "T" is unknown, so the search goes on and returns "&eacute;".
std::string CHtmlContentCheck::EscapedEntity(std::string_view text)
{
    for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        size_t end = at + 1;
        bool known = false;
        if (end < text.size() && text[end] == '#') {
            ++end;
            const bool hex = end < text.size() && (text[end] == 'x' || text[end] == 'X');
            if (hex)
                ++end;
            const size_t digits = end;
            // Reads at most eight digits; a ninth stands where the ";" must be, so the reference
            // is not taken.
            while (end < text.size() && end - digits < 8
                && (hex ? IsHexDigit(text[end]) : text[end] >= '0' && text[end] <= '9'))
                ++end;
            known = end > digits;
        } else {
            while (end < text.size() && end - at <= 32 && IsAlnum(text[end]))
                ++end;
            known = end > at + 1
                && htmlEntityLookup(
                    reinterpret_cast<const xmlChar*>(std::string(text.substr(at + 1, end - at - 1)).c_str()));
        }
        // The ";" is required, so "&copy=2" in the text of an address is not reported.
        if (known && end < text.size() && text[end] == ';')
            return std::string(text.substr(at, end - at + 1));
    }
    return {};
}

// The parser looks each named entity up in its table one by one, a large share of its time in
// descriptions written by HTML editors. A named entity stands for the same text in element
// content and attribute values alike, so those the parser knows are put in beforehand, with
// the parser's own answers kept; the five that stand for markup characters stay as written.
std::string_view CHtmlContentCheck::Resolved(std::string_view html)
{
    // Text without "&" is returned as it is; otherwise the view is into m_resolved and lasts until
    // the next call that rebuilds it.
    size_t at = html.find('&');
    if (at == std::string_view::npos)
        return html;
    m_resolved.clear();
    size_t from = 0;
    for (; at != std::string_view::npos; at = html.find('&', at + 1)) {
        size_t end = at + 1;
        while (end < html.size() && end - at <= 32 && IsAlnum(html[end]))
            ++end;
        // Numeric references end here too, as "#" is not part of a name, and are left to the
        // parser.
        if (end == at + 1 || end >= html.size() || html[end] != ';')
            continue;
        const std::string* value = EntityValue(html.substr(at + 1, end - at - 1));
        if (!value)
            continue;
        // Copies what lies between the last replaced entity and this one. For "a&nbsp;b", at is 1
        // and end is 6: "a" is copied, the no-break space follows, and from becomes 7, leaving "b"
        // for the final append.
        m_resolved.append(html, from, at - from);
        m_resolved += *value;
        from = end + 1;
        at = end;
    }
    m_resolved.append(html, from);
    return m_resolved;
}

// Remembers each value found, so a name repeated through many descriptions costs the parser's
// table one lookup. The caller copies the value before asking for another, which may add to
// m_entities.
const std::string* CHtmlContentCheck::EntityValue(std::string_view name)
{
    for (const auto& [known, value] : m_entities) {
        if (known == name)
            return &value;
    }
    const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(std::string(name).c_str()));
    if (!entity)
        return nullptr;
    const unsigned int code = entity->value;
    // Putting these in would change the markup: "&lt;b&gt;" would become a tag, and "&amp;nbsp;"
    // would turn into "&nbsp;" and hide the double escape.
    if (code == '<' || code == '>' || code == '&' || code == '"' || code == '\'')
        return nullptr;
    std::string text;
    CUtf8::Append(text, code);
    m_entities.emplace_back(name, std::move(text));
    return &m_entities.back().second;
}
