#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes realistic RSS 2.0 feeds for measurements: every channel element and every item column
// filled, descriptions of about 600 bytes of HTML with entities, umlauts and line breaks.
// A podcast feed adds what podcast directories and feed readers use: itunes:*, podcast:*,
// content:encoded, dc:creator, media:content, atom:link, further categories and enclosures.
// The same seed, kind and item count always give the same file.
class CFeedGenerator {
public:
    enum class Kind { News, Podcast };

    explicit CFeedGenerator(uint32_t seed = 20250301) : m_state(seed) {}

    // False when the file can't be written completely.
    bool WriteFile(const std::string& path, size_t items, Kind kind = Kind::News);
    // The whole feed as text.
    std::string Feed(size_t items, Kind kind = Kind::News);

private:
    void AppendChannelHead(std::string& out, Kind kind);
    void AppendItem(std::string& out, size_t index, Kind kind);
    void AppendPodcastChannel(std::string& out);
    void AppendPodcastItem(std::string& out, size_t index);
    std::string Description(size_t index);
    std::string Words(size_t count);
    uint32_t Next();

    uint32_t m_state;
};
