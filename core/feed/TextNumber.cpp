/*
 * Reads a leading integer from text in one pass: white space, sign, digits, then a clamp to the
 * range of int.
 */
#include "core/feed/TextNumber.h"

#include <algorithm>
#include <climits>

namespace {

// The C locale's white space, whatever locale the process runs in.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int CTextNumber::ParseInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping at 2147483648 keeps value * 10 from overflowing however many digits follow, yet lets
    // "-2147483648" come out exactly.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
