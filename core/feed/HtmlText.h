#pragma once

#include <string>
#include <string_view>

// HTML as plain text, for the places that show or write a description without its markup (the
// export templates' "text" escape, the Atom and JSON Feed exports).
class CHtmlText {
public:
    // HTML reduced to its text: tags and comments removed, script and style content dropped,
    // character references decoded: <b>Fish</b> &amp; Chips -> Fish & Chips. Paragraphs, list
    // items, headings, table rows and other blocks start a new line, and so does each <br>; the
    // white space of the source around such a break goes, elsewhere it stays as written.
    static void AppendPlainText(std::string& out, std::string_view html);
};
