/*
 * Makes random UUID text from sixteen bytes of the system's random source. The URN form is the
 * same text in lower case behind a prefix.
 */
#include "core/feed/GuidText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>

std::string CGuidText::NewGuid()
{
    std::random_device source;
    std::array<std::uint8_t, 16> bytes {};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Each draw fills four bytes, lowest first, so four draws make sixteen.
        const std::uint32_t draw = source();
        for (size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(draw >> (8 * j));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string guid;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digits, as each byte writes two.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            guid += '-';
        guid += kDigits[bytes[i] >> 4];
        guid += kDigits[bytes[i] & 0x0F];
    }
    return guid;
}

std::string CGuidText::NewUrnGuid()
{
    std::string uuid = NewGuid();
    std::transform(uuid.begin(), uuid.end(), uuid.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return "urn:uuid:" + uuid;
}
