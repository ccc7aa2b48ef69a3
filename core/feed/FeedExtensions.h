#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The elements of one channel, item or image, or of the rss element beside its channel, that
// the program does not model (itunes:duration, content:encoded, cloud, a second category, an
// element RSS doesn't define or has elsewhere...), kept as XML text so that a save writes them
// back. They are shown, never edited.
//
// Each element is held as its serialised XML (UTF-8, escaped, with the namespace declarations it
// carries itself), its place among the modelled elements, and the ids of the namespace bindings
// it inherits from outside (CFeedNamespaces of its feed). All of it sits in one block; a channel
// or item without such elements holds a null pointer and nothing else.
class CFeedExtensions {
public:
    // A place is "after this modelled element" in the order the writer writes them, so that
    // an element stays behind every modelled element that came before it in the file.
    enum ChannelPlace : uint8_t {
        kChannelStart,
        kChannelTitle,
        kChannelLink,
        kChannelDescription,
        kChannelPubDate,
        kChannelLastBuildDate,
        kChannelManagingEditor,
        kChannelWebMaster,
        kChannelCopyright,
        kChannelCategory,
        kChannelRating,
        kChannelGenerator,
        kChannelLanguage,
        kChannelDocs,
        kChannelTtl,
        kChannelSkipHours,
        kChannelSkipDays,
        kChannelImage,
        kChannelItems,
    };
    enum ItemPlace : uint8_t {
        kItemStart,
        kItemTitle,
        kItemLink,
        kItemDescription,
        kItemPubDate,
        kItemAuthor,
        kItemGuid,
        kItemComments,
        kItemCategory,
        kItemSource,
        kItemEnclosure,
    };
    enum ImagePlace : uint8_t {
        kImageStart,
        kImageUrl,
        kImageTitle,
        kImageLink,
        kImageDescription,
        kImageWidth,
        kImageHeight,
    };
    enum RssPlace : uint8_t {
        kRssBeforeChannel,
        kRssAfterChannel,
    };
    enum Flag : uint8_t {
        // A channel element between items: it follows the article m_anchor names.
        kAnchored = 1,
        // Names, comments or instructions outside ASCII: no character reference may stand in
        // for a character the target encoding lacks (text and values are written as ASCII).
        kStrictMarkup = 2,
    };

    // How an element is laid down in the block.
    struct Entry {
        uint32_t m_textEnd = 0;
        uint32_t m_namespacesEnd = 0;
        uint32_t m_anchor = 0;
        uint8_t m_place = 0;
        uint8_t m_flags = 0;
    };

    struct Element {
        std::string_view m_xml;
        std::span<const uint32_t> m_namespaces;  // ids of the bindings it inherits
        uint32_t m_anchor = 0;
        uint8_t m_place = 0;
        uint8_t m_flags = 0;
    };

    CFeedExtensions() = default;
    // Entries give the end of each element's text and namespace ids, counted from the start.
    CFeedExtensions(std::string_view text, std::span<const Entry> entries, std::span<const uint32_t> namespaces);
    CFeedExtensions(const CFeedExtensions& other);
    CFeedExtensions& operator=(const CFeedExtensions& other);
    CFeedExtensions(CFeedExtensions&&) noexcept = default;
    CFeedExtensions& operator=(CFeedExtensions&&) noexcept = default;
    ~CFeedExtensions() = default;

    bool Empty() const { return !m_block; }
    size_t Count() const;
    Element At(size_t index) const;
    // The qualified name as the file has it ("itunes:duration", "cloud").
    std::string_view Name(size_t index) const;
    std::vector<std::string> Names() const;

    // A copy with element put before the one at index (Count(): after the last), or without
    // the element at index. Throw std::length_error past the 4 GiB one block can hold.
    CFeedExtensions Inserted(size_t index, const Element& element) const;
    CFeedExtensions Removed(size_t index) const;

    bool operator==(const CFeedExtensions& other) const;

private:
    struct Header {
        uint32_t m_count;
        uint32_t m_namespaceCount;
        uint32_t m_textSize;
    };

    const Header& Head() const { return *reinterpret_cast<const Header*>(m_block.get()); }
    const Entry* Entries() const;
    const uint32_t* Namespaces() const;
    const char* Text() const;
    size_t BlockSize() const;
    // The elements in order, with one left out (skip) and one put in before index at.
    CFeedExtensions Rebuilt(size_t skip, size_t at, const Element* added) const;

    // Header, entries, namespace ids, text.
    std::unique_ptr<std::byte[]> m_block;
};
