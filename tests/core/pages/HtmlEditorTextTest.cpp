/*
 * Checks the text conversions around an HTML editor: font names, mark-up put on one line, colours
 * and font sizes. Each conversion is a static function without state, so the tests are tables or
 * lists of input and expected output.
 */
#include "core/pages/HtmlEditorText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    std::string in;
    std::string out;
};

}  // namespace

TEST(HtmlEditorTextTest, FamilyNameLeavesTheFoundryOut)
{
    // A bracketed part is dropped at the end and after a name; "[odd]" is itself the whole name
    // and stays.
    const TextCase cases[] = {
        {"C059 [UKWN]", "C059"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Nimbus Sans [URW]", "Nimbus Sans"},
        {"[odd]", "[odd]"},
        {"Font [x] Bold", "Font [x] Bold"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CHtmlEditorText::FamilyName(c.in), c.out) << c.in;
}

TEST(HtmlEditorTextTest, OneLineKeepsWordsApartAndPreformattedLines)
{
    // CR LF counts as one break and gives one blank. Inside pre a break becomes &#10; instead,
    // until the outermost pre is closed. Trimming comes before the body is cut out, so the blanks
    // around <p>x</p> survive.
    const TextCase cases[] = {
        {"Hello <b>World</b>", "Hello <b>World</b>"},
        {"  \r\n Hello\nWorld \t\n", "Hello World"},
        {"a\r\nb\rc\n\nd", "a b c  d"},
        {"<p>one</p>\n<pre>x\ny\r\nz</pre>\nend", "<p>one</p> <pre>x&#10;y&#10;z</pre> end"},
        {"<PRE class=\"c\">a\nb</PRE>c\nd", "<PRE class=\"c\">a&#10;b</PRE>c d"},
        {"<pre>a<pre>b\n</pre>c\n</pre>d\ne", "<pre>a<pre>b&#10;</pre>c&#10;</pre>d e"},
        {"<pre\nclass=x title=\"a\nb\">c\nd</pre>", "<pre class=x title=\"a&#10;b\">c&#10;d</pre>"},
        {"<prefix>a\nb</prefix>", "<prefix>a b</prefix>"},
        {"<p>a\n</p><pre>", "<p>a </p><pre>"},
        // The body of a whole document; without both delimiters the whole text.
        {"<HTML><BODY>\n<p>x</p>\n</BODY></HTML>", " <p>x</p> "},
        {"<HTML><BODY><p>x</p></HTML>", "<HTML><BODY><p>x</p></HTML>"},
        {"<html><body>x</body></html>", "<html><body>x</body></html>"},
        {"</BODY>x<BODY>y", "</BODY>x<BODY>y"},
        {"", ""},
        {" \n ", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CHtmlEditorText::OneLine(c.in), c.out);
    }
}

TEST(HtmlEditorTextTest, ColourTextIsRedGreenBlueInLowerCaseHex)
{
    // Red sits in the lowest byte of the number: 0xC0B0A0 has red A0, green B0 and blue C0.
    EXPECT_EQ(CHtmlEditorText::ColourText(0x0000FF), "ff0000");
    EXPECT_EQ(CHtmlEditorText::ColourText(0x0080FF), "ff8000");
    EXPECT_EQ(CHtmlEditorText::ColourText(0xC0B0A0), "a0b0c0");
    EXPECT_EQ(CHtmlEditorText::ColourText(0), "000000");
    EXPECT_EQ(CHtmlEditorText::ColourText(0xFF123456), "563412");  // the top byte is not a colour
}

TEST(HtmlEditorTextTest, FontSizesMapToTheNearestPoints)
{
    // Converting a size to points and back must give the same size.
    for (int size = 1; size <= 7; ++size)
        EXPECT_EQ(CHtmlEditorText::FontSizeForPoints(CHtmlEditorText::PointsForFontSize(size)), size);
    EXPECT_EQ(CHtmlEditorText::FontSizeForPoints(1), 1);
    EXPECT_EQ(CHtmlEditorText::FontSizeForPoints(11), 2);  // halfway between 2 and 3: the smaller
    EXPECT_EQ(CHtmlEditorText::FontSizeForPoints(14), 4);
    EXPECT_EQ(CHtmlEditorText::FontSizeForPoints(72), 7);
    // Sizes outside 1 to 7 are held at the ends of the scale.
    EXPECT_EQ(CHtmlEditorText::PointsForFontSize(0), 7.5);
    EXPECT_EQ(CHtmlEditorText::PointsForFontSize(9), 36.0);
}
