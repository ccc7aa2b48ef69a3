/*
 * Checks, converts, counts and cuts text as UTF-8, Windows-1252 and UTF-16 bytes. The strict UTF-8
 * check steers the rest: ToUtf8 passes valid bytes through and reads others as Windows-1252, and
 * Utf8ToWindows1252 can decode without bounds checks of its own because it has run the check
 * first. One table serves both directions between Windows-1252 and Unicode for the bytes
 * 0x80-0x9F. The functions share no changing state.
 */
#include "core/app/TextEncoding.h"

#include "core/feed/Utf8.h"

#include <cstdint>

namespace {

// 0x80-0x9F of Windows-1252; the five unassigned bytes keep their C1 control code,
// as the system's own conversion does. 0xA0-0xFF equal Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Looks the character up in the table backwards: U+20AC stands at index 0 and gives 0x80. U+0080
// is in neither the direct ranges nor the table, so it fails and leaves byte untouched.
bool ToWindows1252(char32_t code, char& byte)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool CTextEncoding::IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // overlong
            else if (lead == 0xED)
                high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;  // overlong
            else if (lead == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Subtracting keeps the test free of overflow, as i is below the size here. It must come
        // before the reads at i + 1 and beyond.
        if (bytes.size() - i < length)
            return false;
        // Only the second byte has a narrowed range: E0 80 80 fails because 0x80 lies below 0xA0.
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

std::string CTextEncoding::Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a starting size: bytes from 0x80 up grow to two or three, and the string extends itself
    // when a quarter more is too little.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            CUtf8::Append(out, kHighControls[byte - 0x80]);
        else
            CUtf8::Append(out, byte);
    }
    return out;
}

std::string CTextEncoding::ToUtf8(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::string CTextEncoding::Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    constexpr char32_t kReplacement = 0xFFFD;
    auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<std::uint8_t>(bytes[at]);
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                // The extra step of 2 passes the second half.
                CUtf8::Append(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone surrogate uses up one unit only, so the unit after it is still read for itself.
        CUtf8::Append(out, code >= 0xD800 && code <= 0xDFFF ? kReplacement : code);
    }
    if (i < bytes.size())
        CUtf8::Append(out, kReplacement);
    return out;
}

bool CTextEncoding::Utf8ToWindows1252(std::string_view text, std::string& bytes)
{
    // The output is complete only when the result is true: a character outside the code page
    // leaves those converted before it in bytes.
    bytes.clear();
    if (!IsValidUtf8(text))
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask strips the length bits of the lead byte. E2 82 AC starts with 0x02,
        // grows to 0x82 and then 0x20AC, which becomes the byte 0x80.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        char byte = 0;
        if (!ToWindows1252(code, byte))
            return false;
        bytes += byte;
        i += length;
    }
    return true;
}

std::size_t CTextEncoding::CharacterCount(std::string_view text)
{
    std::size_t characters = 0;
    // Continuation bytes have the top bits 10; counting the others counts each character once, at
    // its first byte.
    for (char c : text)
        characters += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    return characters;
}

std::string CTextEncoding::CutCharacters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the first byte of the character after the last one kept: "aéb" cut to 2 ends
        // before "b", at byte 3. Text with no more than count characters comes back whole.
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}
