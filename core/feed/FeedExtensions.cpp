/*
 * Packs a run of XML elements into one heap block of header, entries, namespace ids and text, and
 * reads them back as views. Entries store only cumulative end offsets, so an element's range
 * starts where its predecessor's ends. Contents are not edited in place: inserting or removing
 * gathers the elements anew and builds another object. The accessors that look into the block need
 * a non-null one, which Empty and Count tell.
 */
#include "core/feed/FeedExtensions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

// Entries are read in place right behind a header of 32-bit fields, so they may need no stricter
// alignment than uint32_t.
static_assert(alignof(CFeedExtensions::Entry) <= alignof(uint32_t));

CFeedExtensions::CFeedExtensions(
    std::string_view text, std::span<const Entry> entries, std::span<const uint32_t> namespaces)
{
    // Without entries the block stays null, which Empty and Count take as no elements; text and
    // ids passed along are dropped.
    if (entries.empty())
        return;
    const Header header {static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(namespaces.size()),
        static_cast<uint32_t>(text.size())};
    m_block = std::make_unique_for_overwrite<std::byte[]>(
        sizeof(Header) + entries.size_bytes() + namespaces.size_bytes() + text.size());
    std::byte* at = m_block.get();
    std::memcpy(at, &header, sizeof header);
    at += sizeof header;
    std::memcpy(at, entries.data(), entries.size_bytes());
    at += entries.size_bytes();
    if (!namespaces.empty())
        std::memcpy(at, namespaces.data(), namespaces.size_bytes());
    at += namespaces.size_bytes();
    // Text goes last because its length would upset the alignment of anything behind it.
    std::memcpy(at, text.data(), text.size());
}

CFeedExtensions::CFeedExtensions(const CFeedExtensions& other)
{
    if (other.m_block) {
        m_block = std::make_unique_for_overwrite<std::byte[]>(other.BlockSize());
        std::memcpy(m_block.get(), other.m_block.get(), other.BlockSize());
    }
}

CFeedExtensions& CFeedExtensions::operator=(const CFeedExtensions& other)
{
    // The copy is built first and then moved in, so a failed allocation leaves this object as it
    // was.
    if (this != &other)
        *this = CFeedExtensions(other);
    return *this;
}

const CFeedExtensions::Entry* CFeedExtensions::Entries() const
{
    return reinterpret_cast<const Entry*>(m_block.get() + sizeof(Header));
}

const uint32_t* CFeedExtensions::Namespaces() const
{
    return reinterpret_cast<const uint32_t*>(Entries() + Head().m_count);
}

const char* CFeedExtensions::Text() const
{
    return reinterpret_cast<const char*>(Namespaces() + Head().m_namespaceCount);
}

size_t CFeedExtensions::BlockSize() const
{
    const Header& head = Head();
    return sizeof(Header) + head.m_count * sizeof(Entry) + head.m_namespaceCount * sizeof(uint32_t) + head.m_textSize;
}

size_t CFeedExtensions::Count() const
{
    return m_block ? Head().m_count : 0;
}

CFeedExtensions::Element CFeedExtensions::At(size_t index) const
{
    const Entry* entries = Entries();
    const Entry& entry = entries[index];
    // With text ends 10 and 25, element 1 starts at 10 and is 15 long; element 0 has no
    // predecessor and starts at 0. The views returned point into the block and die with it.
    const uint32_t textBegin = index ? entries[index - 1].m_textEnd : 0;
    const uint32_t namespacesBegin = index ? entries[index - 1].m_namespacesEnd : 0;
    return Element {std::string_view(Text() + textBegin, entry.m_textEnd - textBegin),
        std::span<const uint32_t>(Namespaces() + namespacesBegin, entry.m_namespacesEnd - namespacesBegin),
        entry.m_anchor, entry.m_place, entry.m_flags};
}

std::string_view CFeedExtensions::Name(size_t index) const
{
    // "<itunes:image href=..." -> "itunes:image"
    const std::string_view xml = At(index).m_xml;
    // The search starts behind the opening bracket: "<cloud/>" ends at 6, which leaves the 5
    // characters of "cloud".
    const size_t end = xml.find_first_of(" \t\r\n/>", 1);
    return xml.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
}

std::vector<std::string> CFeedExtensions::Names() const
{
    std::vector<std::string> names;
    names.reserve(Count());
    for (size_t i = 0; i < Count(); ++i)
        names.emplace_back(Name(i));
    return names;
}

bool CFeedExtensions::operator==(const CFeedExtensions& other) const
{
    if (Count() != other.Count())
        return false;
    for (size_t i = 0; i < Count(); ++i) {
        const Element a = At(i);
        const Element b = other.At(i);
        // Namespace ids are compared as bare numbers, so equality means something only for ids
        // from the same table or from tables numbered alike.
        if (a.m_xml != b.m_xml || a.m_place != b.m_place || a.m_flags != b.m_flags || a.m_anchor != b.m_anchor
            || !std::equal(a.m_namespaces.begin(), a.m_namespaces.end(), b.m_namespaces.begin(), b.m_namespaces.end()))
            return false;
    }
    return true;
}

CFeedExtensions CFeedExtensions::Inserted(size_t index, const Element& element) const
{
    // Skipping Count() leaves nothing out, as no element has that index.
    return Rebuilt(Count(), std::min(index, Count()), &element);
}

CFeedExtensions CFeedExtensions::Removed(size_t index) const
{
    return Rebuilt(index, Count(), nullptr);
}

CFeedExtensions CFeedExtensions::Rebuilt(size_t skip, size_t at, const Element* added) const
{
    std::string text;
    std::vector<Entry> entries;
    std::vector<uint32_t> namespaces;
    auto append = [&](const Element& element) {
        text.append(element.m_xml);
        namespaces.insert(namespaces.end(), element.m_namespaces.begin(), element.m_namespaces.end());
        // Checked before the casts below, which would otherwise cut an end offset short.
        if (text.size() > std::numeric_limits<uint32_t>::max()
            || namespaces.size() > std::numeric_limits<uint32_t>::max())
            throw std::length_error("the kept elements of one channel or item exceed 4 GiB");
        entries.push_back({static_cast<uint32_t>(text.size()), static_cast<uint32_t>(namespaces.size()),
            element.m_anchor, element.m_place, element.m_flags});
    };
    // Runs one step past the last element so that an insertion at Count() still happens: with two
    // elements, step 2 appends only the new one.
    for (size_t i = 0; i <= Count(); ++i) {
        if (added && i == at)
            append(*added);
        if (i < Count() && i != skip)
            append(At(i));
    }
    return CFeedExtensions(text, entries, namespaces);
}
