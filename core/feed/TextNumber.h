#pragma once

#include <string>

// Numbers in text as the C library's atoi reads them, without its undefined overflow.
class CTextNumber {
public:
    // Leading white space skipped, an optional sign, digits up to the first non-digit; no digits
    // give 0. Values beyond the 32-bit range are clamped: "12abc" 12, " -7" -7, "x" 0.
    static int ParseInt(const std::string& text);
};
