#include "core/pages/HtmlEditorText.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// The points of the HTML font sizes 1 to 7 (10, 13, 16, 18, 24, 32 and 48 pixels).
constexpr std::array<double, 7> kSizePoints = {7.5, 10.0, 12.0, 13.5, 18.0, 24.0, 36.0};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Whether text at pos starts the tag name (case-insensitive), followed by the tag's end or a blank.
bool TagAt(const std::string& text, size_t pos, std::string_view name)
{
    if (text.size() - pos < name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != name[i])
            return false;
    }
    const size_t after = pos + name.size();
    return after == text.size() || text[after] == '>' || text[after] == '/' || IsBlank(text[after]);
}

}  // namespace

std::string CHtmlEditorText::FamilyName(const std::string& family)
{
    const size_t open = family.rfind(" [");
    if (open == std::string::npos || open == 0 || family.back() != ']')
        return family;
    return family.substr(0, open);
}

std::string CHtmlEditorText::OneLine(const std::string& saved)
{
    size_t first = 0;
    size_t last = saved.size();
    while (first < last && IsBlank(saved[first]))
        ++first;
    while (last > first && IsBlank(saved[last - 1]))
        --last;

    std::string line;
    line.reserve(last - first);
    int preDepth = 0;
    bool inTag = false;
    char quote = 0;  // the quote of the attribute value being read, inside a tag
    for (size_t i = first; i < last; ++i) {
        const char c = saved[i];
        if (inTag) {
            if (quote != 0 && c == quote)
                quote = 0;
            else if (quote == 0 && (c == '"' || c == '\''))
                quote = c;
            else if (quote == 0 && c == '>')
                inTag = false;
        } else if (c == '<' && i + 1 < last) {
            const char next = saved[i + 1];
            inTag = std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!';
            quote = 0;
            if (TagAt(saved, i + 1, "pre"))
                ++preDepth;
            else if (preDepth > 0 && next == '/' && TagAt(saved, i + 2, "pre"))
                --preDepth;
        }
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // CR LF is one line break.
        if (c == '\r' && i + 1 < last && saved[i + 1] == '\n')
            ++i;
        // Removing the break would glue the words on either side together. Inside <pre> it is
        // content, in an attribute value there too; between a tag's attributes it is a blank.
        const bool kept = preDepth > 0 && (!inTag || quote != 0);
        line += kept ? "&#10;" : " ";
    }

    const size_t bodyOpen = line.find("<BODY>");
    if (bodyOpen == std::string::npos)
        return line;
    const size_t from = bodyOpen + 6;
    const size_t bodyClose = line.find("</BODY>", from);
    if (bodyClose == std::string::npos)
        return line;
    return line.substr(from, bodyClose - from);
}

std::string CHtmlEditorText::ColourText(unsigned long colour)
{
    char text[7];
    std::snprintf(text, sizeof text, "%02x%02x%02x", static_cast<unsigned>(colour & 0xFF),
        static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

int CHtmlEditorText::FontSizeForPoints(double points)
{
    int nearest = 0;
    for (size_t i = 1; i < kSizePoints.size(); ++i) {
        if (std::fabs(kSizePoints[i] - points) < std::fabs(kSizePoints[nearest] - points))
            nearest = static_cast<int>(i);
    }
    return nearest + 1;
}

double CHtmlEditorText::PointsForFontSize(int size)
{
    if (size < 1)
        size = 1;
    if (size > 7)
        size = 7;
    return kSizePoints[size - 1];
}
