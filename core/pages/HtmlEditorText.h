#pragma once

#include <string>

// The text steps around the HTML editing engine: image sources made findable before loading,
// the saved document made one line after editing, and the colour text of the colour command.
class CHtmlEditorText {
public:
    // Puts folder in front of every relative double-quoted image source, so that the engine
    // shows the picture: src="pics/a.gif" with "/home/u/Bilder/" becomes
    // src="/home/u/Bilder/pics/a.gif". Single-quoted and unquoted values stay as they are.
    static std::string InsertImageFolder(const std::string& html, const std::string& folder);

    // Whether a source value is relative to the image folder: not an absolute path ("/x", "\x"),
    // not a Windows path (a colon as second or a backslash as third character, "C:\x"), and no
    // URL with a scheme ("http://h/x", "data:...").
    static bool IsRelativeSource(const std::string& value);

    // The edited HTML as one line: trimmed, each line break a blank, except inside <pre>, where
    // it stays a line break as the reference "&#10;"; then the text between "<BODY>" and
    // "</BODY>" when both are there. "Hello\nWorld" becomes "Hello World".
    static std::string OneLine(const std::string& saved);

    // A colour 0x00BBGGRR as six lower-case hex digits, red first: 0x0000FF is "ff0000".
    static std::string ColourText(unsigned long colour);

    // The HTML font size (1 to 7) nearest to a size in points, and back.
    static int FontSizeForPoints(double points);
    static double PointsForFontSize(int size);
};
