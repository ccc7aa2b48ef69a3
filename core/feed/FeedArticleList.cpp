/*
 * Keeps the articles in one vector whose order is the list's order, so a lookup by id is a linear
 * search unless the hint hits. TakeAt and InsertAt undo each other when given the same ascending
 * indices. Apart from Insert, the methods that take a single position expect it to be in range.
 */
#include "core/feed/FeedArticleList.h"

#include <utility>

long CFeedArticleList::FindIndex(uint32_t id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].m_id == id)
            return static_cast<long>(i);
    }
    return -1;
}

long CFeedArticleList::FindIndex(uint32_t id, size_t hint) const
{
    if (hint < m_rows.size() && m_rows[hint].m_id == id)
        return static_cast<long>(hint);
    return FindIndex(id);
}

std::vector<CFeedArticle> CFeedArticleList::TakeAt(const std::vector<size_t>& indices)
{
    std::vector<CFeedArticle> taken;
    taken.reserve(indices.size());
    size_t next = 0;
    size_t kept = 0;
    // Closes the gaps while it walks: from A B C D with indices 1 and 3, B and D are taken, C
    // moves to slot 1 and the list shrinks to 2.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (next < indices.size() && indices[next] == i) {
            taken.push_back(std::move(m_rows[i]));
            ++next;
        } else {
            // Until the first row is taken both positions agree, and a row must not be moved onto
            // itself.
            if (kept != i)
                m_rows[kept] = std::move(m_rows[i]);
            ++kept;
        }
    }
    m_rows.resize(kept);
    return taken;
}

void CFeedArticleList::InsertAt(const std::vector<size_t>& indices, std::vector<CFeedArticle> rows)
{
    const size_t total = m_rows.size() + rows.size();
    std::vector<CFeedArticle> merged;
    merged.reserve(total);
    size_t next = 0;
    size_t old = 0;
    for (size_t i = 0; i < total; ++i) {
        // Rows A C with B D for 1 and 3 give A B C D. Once the old rows run out, the remaining
        // ones follow even if their index lies further on.
        if (next < indices.size() && (indices[next] == i || old == m_rows.size()))
            merged.push_back(std::move(rows[next++]));
        else
            merged.push_back(std::move(m_rows[old++]));
    }
    m_rows = std::move(merged);
}

void CFeedArticleList::Insert(size_t index, CFeedArticle article)
{
    if (index > m_rows.size())
        index = m_rows.size();
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(article));
}

void CFeedArticleList::Append(CFeedArticle article)
{
    m_rows.push_back(std::move(article));
}

CFeedArticle CFeedArticleList::Take(size_t index)
{
    CFeedArticle row = std::move(m_rows[index]);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    return row;
}

void CFeedArticleList::Swap(size_t a, size_t b)
{
    std::swap(m_rows[a], m_rows[b]);
}

void CFeedArticleList::Clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
}
