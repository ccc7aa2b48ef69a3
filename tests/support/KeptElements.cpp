/*
 * Parses a file with libxml2 and sorts the elements to be kept into lists by where they stand:
 * under rss, the channel, an image or an item. FromFile walks the tree, Kept decides for each
 * child of one parent, and Canonical turns the chosen ones into text. As the results are canonical
 * strings, two files compare equal even if they differ in attribute order or quoting.
 */
#include "support/KeptElements.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

bool Named(const xmlNode* node, const char* name)
{
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool NamedAnyOf(const xmlNode* node, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (Named(node, name))
            return true;
    }
    return false;
}

// A name the reader takes as an RSS element: no prefix, in no namespace or a default one.
bool Unprefixed(const xmlNode* node)
{
    return !node->ns || !node->ns->prefix;
}

// The apex and everything below it: element, attribute and namespace nodes alike.
int InSubtree(void* apex, xmlNode* node, xmlNode* parent)
{
    // A namespace node is really an xmlNs, which has no parent link to follow, so the climb starts
    // at the element it belongs to.
    const xmlNode* at = node && node->type != XML_NAMESPACE_DECL ? node : parent;
    for (; at; at = at->parent) {
        if (at == apex)
            return 1;
    }
    return 0;
}

std::string Canonical(xmlDoc* document, xmlNode* element, KeptElements::Mode mode)
{
    xmlBuffer* buffer = xmlBufferCreate();
    xmlOutputBuffer* output = xmlOutputBufferCreateBuffer(buffer, nullptr);
    // Exclusive mode writes just the namespaces an element visibly uses; inclusive mode also
    // writes those it inherits, so a declaration added to or lost from rss shows up there.
    const int c14nMode = mode == KeptElements::Mode::Exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
    const int result = xmlC14NExecute(document, InSubtree, element, c14nMode, nullptr, 1, output);
    // Closing flushes the output into the buffer, so it must come before the content is read. It
    // does not free the buffer, which is done below.
    xmlOutputBufferClose(output);
    // A failure still yields an entry, so the element is counted and not silently dropped.
    std::string text = result < 0 ? std::string("<C14N failed>")
                                  : std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// The children of a channel, an item or an image that are kept, as canonical XML.
std::vector<std::string> Kept(
    xmlDoc* document, xmlNode* parent, std::initializer_list<const char*> modelled, KeptElements::Mode mode)
{
    std::vector<std::string> kept;
    bool seenCategory = false;
    bool seenEnclosure = false;
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        bool keep = true;
        // The flag is read before it is set: of three categories the first gives keep = false, the
        // second and third true. In an image a category is no RSS element, so it falls through and
        // is kept.
        if (Unprefixed(child) && Named(child, "category") && !Named(parent, "image")) {
            keep = seenCategory;
            seenCategory = true;
        } else if (Unprefixed(child) && Named(child, "enclosure") && Named(parent, "item")) {
            // Same pattern as for categories, but only within an item; an enclosure directly in
            // the channel is kept from the first one on.
            keep = seenEnclosure;
            seenEnclosure = true;
        } else if (Unprefixed(child) && NamedAnyOf(child, modelled)) {
            keep = false;
        }
        if (keep)
            kept.push_back(Canonical(document, child, mode));
    }
    return kept;
}

bool IsUnprefixed(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && Unprefixed(node) && Named(node, name);
}

}  // namespace

KeptElements KeptElements::FromFile(const std::string& path, Mode mode)
{
    KeptElements found;
    // Entities are replaced by their text, so a reference and its written-out value compare equal;
    // nothing is fetched from the network.
    xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET);
    if (!document) {
        found.m_error = "can't parse " + path;
        return found;
    }
    xmlNode* root = xmlDocGetRootElement(document);
    // An empty root skips the loop. Several channels would all add to the same lists.
    for (xmlNode* channel = root ? root->children : nullptr; channel; channel = channel->next) {
        if (channel->type != XML_ELEMENT_NODE)
            continue;
        if (!IsUnprefixed(channel, "channel")) {
            found.m_rss.push_back(Canonical(document, channel, mode));
            continue;
        }
        // "item" and "image" are in this list because the loop below goes into them; without them
        // here they would be kept whole as well.
        for (std::string& element :
            Kept(document, channel,
                {"title", "link", "description", "pubDate", "lastBuildDate", "managingEditor", "webMaster", "copyright",
                    "rating", "generator", "language", "docs", "ttl", "skipHours", "skipDays", "image", "item"},
                mode)) {
            found.m_channel.push_back(std::move(element));
        }
        for (xmlNode* child = channel->children; child; child = child->next) {
            if (IsUnprefixed(child, "item")) {
                // An item with nothing to keep still adds an empty list, so the index in m_items
                // remains the item's position.
                found.m_items.push_back(Kept(document, child,
                    {"title", "link", "description", "pubDate", "author", "guid", "comments", "source"}, mode));
            } else if (IsUnprefixed(child, "image")) {
                for (std::string& element :
                    Kept(document, child, {"url", "title", "link", "description", "width", "height"}, mode))
                    found.m_image.push_back(std::move(element));
            }
        }
    }
    xmlFreeDoc(document);
    return found;
}

// A file that failed to parse counts 0 as well; m_error tells the two cases apart.
size_t KeptElements::Count() const
{
    size_t count = m_rss.size() + m_channel.size() + m_image.size();
    for (const std::vector<std::string>& item : m_items)
        count += item.size();
    return count;
}

void PrintTo(const KeptElements& kept, std::ostream* out)
{
    if (!kept.m_error.empty())
        *out << kept.m_error << '\n';
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"rss", &kept.m_rss}, {"channel", &kept.m_channel}, {"image", &kept.m_image}};
    for (const auto& [name, list] : lists) {
        *out << name << ":\n";
        for (const std::string& element : *list)
            *out << "  " << element << '\n';
    }
    for (size_t i = 0; i < kept.m_items.size(); ++i) {
        *out << "item " << i << ":\n";
        for (const std::string& element : kept.m_items[i])
            *out << "  " << element << '\n';
    }
}
