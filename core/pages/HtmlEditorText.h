#pragma once

#include <string>

// The text steps around the HTML editing engine: the saved document made one line after
// editing, and the colour text of the colour command.
class CHtmlEditorText {
public:
    // The edited HTML as one line: trimmed, each line break a blank, except inside <pre>, where
    // it stays a line break as the reference "&#10;"; then the text between "<BODY>" and
    // "</BODY>" when both are there. "Hello\nWorld" becomes "Hello World".
    static std::string OneLine(const std::string& saved);

    // A font family as HTML names it: without the foundry that a font database puts after the
    // family when two foundries share it, "C059 [UKWN]" gives "C059".
    static std::string FamilyName(const std::string& family);

    // A colour 0x00BBGGRR as six lower-case hex digits, red first: 0x0000FF is "ff0000".
    static std::string ColourText(unsigned long colour);

    // The HTML font size (1 to 7) nearest to a size in points, and back.
    static int FontSizeForPoints(double points);
    static double PointsForFontSize(int size);
};
