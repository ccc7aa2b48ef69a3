/*
 * Derives a repeatable UUID from a feed's address and checks the written form of one. The stripped
 * address is hashed behind a fixed 16-byte prefix, and the start of the digest, with two fields
 * overwritten, is printed as hexadecimal. Neither function keeps state, so equal addresses give
 * equal results.
 */
#include "core/feed/PodcastGuid.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::array<uint8_t, 16> kNamespace = {
    0xea, 0xd4, 0xc2, 0x36, 0xbf, 0x58, 0x58, 0xc6, 0xa2, 0xc6, 0xa6, 0xb2, 0x8d, 0x12, 0x8c, 0xb6};

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string CPodcastGuid::FromAddress(std::string_view address)
{
    const size_t scheme = address.find("://");
    if (scheme != std::string_view::npos)
        address.remove_prefix(scheme + 3);
    while (!address.empty() && address.back() == '/')
        address.remove_suffix(1);
    if (address.empty())
        return {};

    std::string name(kNamespace.begin(), kNamespace.end());
    name.append(address);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int size = 0;
    // SHA-1 yields 20 bytes, of which the last four go unused. A failed digest gives an empty
    // string rather than a UUID made from zeros.
    if (EVP_Digest(name.data(), name.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1 || size < 16)
        return {};
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x50);  // version 5
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char kHex[] = "0123456789abcdef";
    std::string uuid;
    uuid.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens before these bytes land at characters 8, 13, 18 and 23, the places IsUuid
        // checks.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uuid += '-';
        uuid += kHex[digest[i] >> 4];
        uuid += kHex[digest[i] & 0x0F];
    }
    return uuid;
}

bool CPodcastGuid::IsUuid(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !IsHex(text[i]))
            return false;
    }
    return true;
}
