#include "support/KeptElements.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <initializer_list>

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
    const int c14nMode = mode == KeptElements::Mode::Exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
    const int result = xmlC14NExecute(document, InSubtree, element, c14nMode, nullptr, 1, output);
    xmlOutputBufferClose(output);
    std::string text = result < 0 ? std::string("<C14N failed>")
                                  : std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// The children of a channel or an item that are kept, as canonical XML.
std::vector<std::string> Kept(xmlDoc* document, xmlNode* parent, std::initializer_list<const char*> modelled,
    std::initializer_list<const char*> unmodelled, KeptElements::Mode mode)
{
    std::vector<std::string> kept;
    bool seenCategory = false;
    bool seenEnclosure = false;
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        bool keep = false;
        if (Unprefixed(child) && Named(child, "category")) {
            keep = seenCategory;
            seenCategory = true;
        } else if (Unprefixed(child) && Named(child, "enclosure") && !Named(parent, "channel")) {
            keep = seenEnclosure;
            seenEnclosure = true;
        } else if (Unprefixed(child) && NamedAnyOf(child, modelled)) {
            keep = false;
        } else {
            keep = child->ns || (Unprefixed(child) && NamedAnyOf(child, unmodelled));
        }
        if (keep)
            kept.push_back(Canonical(document, child, mode));
    }
    return kept;
}

}  // namespace

KeptElements KeptElements::FromFile(const std::string& path, Mode mode)
{
    KeptElements found;
    xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET);
    if (!document) {
        found.m_error = "can't parse " + path;
        return found;
    }
    xmlNode* root = xmlDocGetRootElement(document);
    for (xmlNode* channel = root ? root->children : nullptr; channel; channel = channel->next) {
        if (channel->type != XML_ELEMENT_NODE || !Named(channel, "channel"))
            continue;
        for (std::string& element :
            Kept(document, channel,
                {"title", "link", "description", "pubDate", "lastBuildDate", "managingEditor", "webMaster", "copyright",
                    "rating", "generator", "language", "docs", "ttl", "skipHours", "skipDays", "image", "item"},
                {"cloud", "textInput"}, mode)) {
            found.m_channel.push_back(std::move(element));
        }
        for (xmlNode* item = channel->children; item; item = item->next) {
            if (item->type == XML_ELEMENT_NODE && Unprefixed(item) && Named(item, "item")) {
                found.m_items.push_back(Kept(document, item,
                    {"title", "link", "description", "pubDate", "author", "guid", "comments", "source"}, {}, mode));
            }
        }
    }
    xmlFreeDoc(document);
    return found;
}

size_t KeptElements::Count() const
{
    size_t count = m_channel.size();
    for (const std::vector<std::string>& item : m_items)
        count += item.size();
    return count;
}

void PrintTo(const KeptElements& kept, std::ostream* out)
{
    if (!kept.m_error.empty())
        *out << kept.m_error << '\n';
    *out << "channel:\n";
    for (const std::string& element : kept.m_channel)
        *out << "  " << element << '\n';
    for (size_t i = 0; i < kept.m_items.size(); ++i) {
        *out << "item " << i << ":\n";
        for (const std::string& element : kept.m_items[i])
            *out << "  " << element << '\n';
    }
}
