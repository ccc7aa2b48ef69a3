#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Remembers texts by a 128-bit fingerprint in one flat table, so that the GUIDs and links of a
// feed of 100,000 items are checked for duplicates without keeping a copy of each. Two
// different texts share a fingerprint with a chance of about 2^-128.
class CSeenTexts {
public:
    // False when the text was added before.
    bool Add(std::string_view text);

private:
    struct Fingerprint {
        std::uint64_t m_high = 0;
        std::uint64_t m_low = 0;  // never 0 in a used slot
    };

    void Grow();

    std::vector<Fingerprint> m_slots;  // a power of two long; open addressing, linear probing
    std::size_t m_count = 0;
};
