#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes realistic RSS 2.0 feeds for measurements: every channel element and every item column
// filled, descriptions of about 600 bytes of HTML with entities, umlauts and line breaks.
// The same seed and item count always give the same file.
class CFeedGenerator {
public:
    explicit CFeedGenerator(uint32_t seed = 20250301) : m_state(seed) {}

    // False when the file can't be written completely.
    bool WriteFile(const std::string& path, size_t items);
    // The whole feed as text.
    std::string Feed(size_t items);

private:
    void AppendChannelHead(std::string& out);
    void AppendItem(std::string& out, size_t index);
    std::string Description(size_t index);
    std::string Words(size_t count);
    uint32_t Next();

    uint32_t m_state;
};
