/*
 * Tells whether a text was added before by looking for its fingerprint in a hash table that holds
 * no texts. Add makes room first, then hashes the text twice and walks the slots until it meets
 * the same fingerprint or takes a free slot. The table grows before it is more than half full, so
 * the walk is sure to end.
 */
#include "core/validate/SeenTexts.h"

#include <cstring>

namespace {

constexpr std::size_t kFirstSize = 1024;

// MurmurHash64A, eight bytes a step; two seeds give the two halves of a fingerprint.
std::uint64_t Hash(std::string_view text, std::uint64_t seed)
{
    constexpr std::uint64_t kMultiplier = 0xC6A4A7935BD1E995ULL;
    constexpr int kShift = 47;
    std::uint64_t hash = seed ^ (text.size() * kMultiplier);
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t block;
        std::memcpy(&block, text.data() + at, 8);
        block *= kMultiplier;
        block ^= block >> kShift;
        block *= kMultiplier;
        hash ^= block;
        hash *= kMultiplier;
    }
    if (at < text.size()) {
        // The last one to seven bytes go in as the low bytes of a block: of 11 bytes, bytes 8 to
        // 10 are shifted by 0, 8 and 16 bits.
        for (size_t i = text.size(); i > at; --i)
            hash ^= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i - 1])) << (8 * (i - 1 - at));
        hash *= kMultiplier;
    }
    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}

}  // namespace

bool CSeenTexts::Add(std::string_view text)
{
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    // The | 1 keeps the low half from being 0, which marks a free slot.
    Fingerprint print {Hash(text, 0x9E3779B97F4A7C15ULL), Hash(text, 0xC2B2AE3D27D4EB4FULL) | 1};
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = print.m_high & mask;; slot = (slot + 1) & mask) {
        Fingerprint& used = m_slots[slot];
        if (used.m_low == 0) {
            used = print;
            ++m_count;
            return true;
        }
        if (used.m_low == print.m_low && used.m_high == print.m_high)
            return false;
    }
}

void CSeenTexts::Grow()
{
    std::vector<Fingerprint> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? kFirstSize : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Fingerprint& print : old) {
        if (print.m_low == 0)
            continue;
        // The slot depends on the mask, so each fingerprint is placed anew.
        std::size_t slot = print.m_high & mask;
        while (m_slots[slot].m_low != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = print;
    }
}
