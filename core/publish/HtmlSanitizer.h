#pragma once

#include <optional>
#include <string>
#include <string_view>

// Feed HTML made fit to put into a web page: read with libxml2's HTML parser and written back
// with nothing but an allow-list of elements and attributes, so that no script, event handler,
// frame, form control, style or embedded object of a feed reaches the page, and every address
// left is http, https, mailto or relative.
//
// Kept with their content: a abbr acronym b big blockquote br caption cite code dd del dfn div
// dl dt em h1-h6 hr i img ins kbd li ol p pre q s samp small span strike strong sub sup table
// tbody td tfoot th thead tr tt u ul var. Dropped with their content: head title script style
// noscript template iframe frame frameset noframes object embed applet param audio video canvas
// svg math textarea select button. Any other element goes while its content stays.
// Attributes kept: title, lang and dir everywhere; href on a, src on img, cite on blockquote q
// del ins (addresses SafeAddress takes); alt, width and height on img; colspan and rowspan on
// td th; start on ol (numbers).
class CHtmlSanitizer {
public:
    // Appends the allowed part of html to out, as well-formed HTML in UTF-8.
    static void Append(std::string& out, std::string_view html);

    // The address as a browser reads it (tabs and line breaks removed, spaces and control
    // characters at its ends trimmed) when it is http, https, mailto or relative; nothing for
    // any other scheme (javascript:, data:, file:...), for an address beginning "//" (in a
    // page opened from disk that reaches out through file://host), for control characters
    // inside and for an empty one. mailto is refused without allowMail.
    static std::optional<std::string> SafeAddress(std::string_view address, bool allowMail = true);
};
