#pragma once

#include <string>

// UTF-8 encoding of single code points, for text decoded from references and legacy bytes.
class CUtf8 {
public:
    // Appends code as one to four bytes. The caller passes a code point below 0x110000.
    static void Append(std::string& out, char32_t code);
};
