/*
 * Numbers prefix and URI pairs in order of first sight and keeps which of them the root declares,
 * at most one per prefix.
 */
#include "core/feed/FeedNamespaces.h"

std::string CFeedNamespaces::Key(std::string_view prefix, std::string_view uri)
{
    // A prefix holds no blank, so the first one ends it.
    std::string key;
    key.reserve(prefix.size() + 1 + uri.size());
    key.append(prefix);
    key += ' ';
    key.append(uri);
    return key;
}

uint32_t CFeedNamespaces::Id(std::string_view prefix, std::string_view uri)
{
    // The next free index is offered as the id and taken only when the pair is new, so ids match
    // positions in m_bindings.
    const auto [at, added] = m_ids.try_emplace(Key(prefix, uri), static_cast<uint32_t>(m_bindings.size()));
    if (added)
        m_bindings.push_back(Binding {std::string(prefix), std::string(uri)});
    return at->second;
}

void CFeedNamespaces::DeclareOnRoot(std::string_view prefix, std::string_view uri)
{
    if (prefix.empty())
        return;
    const uint32_t id = Id(prefix, uri);
    const auto [at, added] = m_rootByPrefix.try_emplace(std::string(prefix), m_root.size());
    if (added) {
        m_root.push_back(id);
    } else {
        // The replaced binding keeps its id. Clearing before setting matters when the same pair is
        // declared twice: its flag must end up true.
        m_bindings[m_root[at->second]].m_onRoot = false;
        m_root[at->second] = id;
    }
    m_bindings[id].m_onRoot = true;
}

void CFeedNamespaces::Clear()
{
    m_bindings.clear();
    m_ids.clear();
    m_root.clear();
    m_rootByPrefix.clear();
}
