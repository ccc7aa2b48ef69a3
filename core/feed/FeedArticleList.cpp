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
