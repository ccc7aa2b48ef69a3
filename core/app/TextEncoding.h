#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from files written on other systems: UTF-8 is taken as it is, anything else is taken
// as Windows-1252, the code page such files are usually written in.
class CTextEncoding {
public:
    // True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
    static bool IsValidUtf8(std::string_view bytes);
    // Every byte as its Windows-1252 character, written as UTF-8.
    static std::string Windows1252ToUtf8(std::string_view bytes);
    // UTF-8 text as Windows-1252 bytes; false when it is not UTF-8 or holds a character outside
    // that code page.
    static bool Utf8ToWindows1252(std::string_view text, std::string& bytes);

    // Lengths and cuts of UTF-8 text count characters, so that a cut never splits one.
    static std::size_t CharacterCount(std::string_view text);
    static std::string CutCharacters(std::string_view text, std::size_t count);
    // The bytes as UTF-8: unchanged when they are valid UTF-8, else read as Windows-1252.
    static std::string ToUtf8(std::string_view bytes);
    // UTF-16 bytes without their byte-order mark as UTF-8. A surrogate without its partner and a
    // last odd byte become U+FFFD.
    static std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
};
