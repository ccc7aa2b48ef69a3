#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The namespace bindings of one feed's kept elements (CFeedExtensions): each binding a kept
// element inherits from its ancestors has an id here. Those in scope on the feed file's channel
// (declared on rss or channel) are written on rss again, with the prefixes the file had, so that
// the kept elements see the namespaces they saw in the file.
class CFeedNamespaces {
public:
    struct Binding {
        std::string m_prefix;  // empty: the default namespace
        std::string m_uri;
        bool m_onRoot = false;  // declared on rss when the feed is written

        bool operator==(const Binding&) const = default;
    };

    // The id of this binding, added when new.
    uint32_t Id(std::string_view prefix, std::string_view uri);
    // A prefixed declaration of the file's rss or channel element, in file order: a channel's
    // declaration of a prefix replaces the one of rss. A default namespace is never declared on
    // rss, as it would take the modelled elements in.
    void DeclareOnRoot(std::string_view prefix, std::string_view uri);

    const Binding& At(uint32_t id) const { return m_bindings[id]; }
    size_t Count() const { return m_bindings.size(); }
    // The root declarations in the order the file had them.
    const std::vector<uint32_t>& RootDeclarations() const { return m_root; }
    void Clear();

    bool operator==(const CFeedNamespaces& other) const
    {
        return m_bindings == other.m_bindings && m_root == other.m_root;
    }

private:
    static std::string Key(std::string_view prefix, std::string_view uri);

    std::vector<Binding> m_bindings;
    std::unordered_map<std::string, uint32_t> m_ids;  // by Key
    std::vector<uint32_t> m_root;
    std::unordered_map<std::string, size_t> m_rootByPrefix;  // where in m_root
};
