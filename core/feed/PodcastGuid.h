#pragma once

#include <string>
#include <string_view>

// The podcast:guid of a feed: the name-based UUID (version 5, SHA-1) of its address without
// the scheme and trailing slashes, in the namespace the podcast directories agreed on, so that
// anyone computing it from the address gets the same value.
class CPodcastGuid {
public:
    // "https://podcastindex.org/podcast/123/" -> the UUID of "podcastindex.org/podcast/123",
    // lower-case with hyphens; empty for an address that is empty once stripped.
    static std::string FromAddress(std::string_view address);
    // True for a UUID written as 8-4-4-4-12 hexadecimal digits.
    static bool IsUuid(std::string_view text);
};
