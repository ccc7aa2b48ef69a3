#pragma once

#include <ostream>
#include <string>
#include <vector>

// The elements of an RSS file that a save must keep although the program does not model them,
// found on the DOM independently of the reader, each as canonical XML (C14N, comments
// included). Kept: every child of a channel, an item or an image that is not an RSS element the
// program reads there (elements of a namespace, cloud and textInput, elements RSS doesn't define
// or has elsewhere), every category and enclosure after the first, and every child of rss but
// the channel.
struct KeptElements {
    enum class Mode { Exclusive, Inclusive };

    std::vector<std::string> m_rss;
    std::vector<std::string> m_channel;
    std::vector<std::string> m_image;
    std::vector<std::vector<std::string>> m_items;  // one list per item, in file order
    std::string m_error;  // why the file could not be looked at

    static KeptElements FromFile(const std::string& path, Mode mode);
    // How many elements in all.
    size_t Count() const;

    bool operator==(const KeptElements&) const = default;
};

// The lists in a failure message.
void PrintTo(const KeptElements& kept, std::ostream* out);
