#pragma once

#include <string>
#include <string_view>

// The escapes a template placeholder may ask for with a suffix ("#ArticleTitle:html#"), so that
// feed text lands safely in HTML, XML, CSV or plain-text output. Text is UTF-8.
class CTextEscape {
public:
    enum Kind { kNone, kHtml, kXml, kCsv, kText, kSafeHtml, kUrl };

    // The kind a suffix names ("html", "xml", "csv", "text", "safehtml", "url"); kNone for any
    // other text.
    static Kind FromSuffix(std::string_view suffix);
    // Appends text to out as the kind asks: kText as AppendPlainText, kSafeHtml as
    // CHtmlSanitizer::Append, kUrl the address escaped as AppendHtml when CHtmlSanitizer::SafeAddress
    // takes it and nothing otherwise.
    static void Append(std::string& out, std::string_view text, Kind kind);

    // & < > " ' as character references: a&"b" -> a&amp;&quot;b&quot;
    static void AppendHtml(std::string& out, std::string_view text);
    // The same five characters as XML's predefined entities (&apos; for ').
    static void AppendXml(std::string& out, std::string_view text);
    // One RFC 4180 field: always quoted, quotes doubled: say "hi" -> "say ""hi"""
    static void AppendCsv(std::string& out, std::string_view text);
    // HTML reduced to its text, as CHtmlText::AppendPlainText does it.
    static void AppendPlainText(std::string& out, std::string_view html);
};
