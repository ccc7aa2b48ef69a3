/*
 * Brings a value into the form an output format needs and appends it to the caller's string,
 * leaving what is there already. A template's suffix becomes a Kind through FromSuffix, and Append
 * picks the function for it. Reducing and sanitising HTML are left to CHtmlText and
 * CHtmlSanitizer.
 */
#include "core/publish/TextEscape.h"

#include "core/feed/HtmlText.h"
#include "core/publish/HtmlSanitizer.h"

#include <optional>

// The match is exact, case included. An unknown suffix and an empty one both give kNone, so a
// caller that must tell them apart looks for the suffix itself, as CTemplateSubstitution::Compile
// does.
CTextEscape::Kind CTextEscape::FromSuffix(std::string_view suffix)
{
    if (suffix == "html")
        return kHtml;
    if (suffix == "xml")
        return kXml;
    if (suffix == "csv")
        return kCsv;
    if (suffix == "text")
        return kText;
    if (suffix == "safehtml")
        return kSafeHtml;
    if (suffix == "url")
        return kUrl;
    return kNone;
}

void CTextEscape::Append(std::string& out, std::string_view text, Kind kind)
{
    switch (kind) {
    case kHtml:
        AppendHtml(out, text);
        break;
    case kXml:
        AppendXml(out, text);
        break;
    case kCsv:
        AppendCsv(out, text);
        break;
    case kText:
        AppendPlainText(out, text);
        break;
    case kSafeHtml:
        CHtmlSanitizer::Append(out, text);
        break;
    case kUrl:
        if (const std::optional<std::string> address = CHtmlSanitizer::SafeAddress(text))
            AppendHtml(out, *address);
        break;
    case kNone:
        out.append(text);
        break;
    }
}

void CTextEscape::AppendHtml(std::string& out, std::string_view text)
{
    // Start of the run not yet copied. Each character is looked at once, so an inserted "&amp;"
    // isn't escaped again, but one already in text becomes "&amp;amp;".
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* reference = nullptr;
        switch (text[i]) {
        case '&':
            reference = "&amp;";
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        case '\'':
            reference = "&#39;";
            break;
        default:
            continue;
        }
        out.append(text, from, i - from);
        out += reference;
        from = i + 1;
    }
    out.append(text, from);
}

void CTextEscape::AppendXml(std::string& out, std::string_view text)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // AppendHtml writes ' as "&#39;", so the text is split there and AppendHtml sees only the
        // parts between.
        if (text[i] != '\'')
            continue;
        AppendHtml(out, text.substr(from, i - from));
        out += "&apos;";
        from = i + 1;
    }
    AppendHtml(out, text.substr(from));
}

void CTextEscape::AppendCsv(std::string& out, std::string_view text)
{
    out += '"';
    size_t from = 0;
    for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', from)) {
        // The run copied includes the quote itself; the line after it adds the second one. Commas
        // and line breaks need no change inside the outer quotes.
        out.append(text, from, quote + 1 - from);
        out += '"';
        from = quote + 1;
    }
    out.append(text, from);
    out += '"';
}

void CTextEscape::AppendPlainText(std::string& out, std::string_view html)
{
    CHtmlText::AppendPlainText(out, html);
}
