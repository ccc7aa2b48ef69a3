#pragma once

#include "core/feed/FeedArticle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The articles of one list in display and file order; index 0 is the top.
// Held as rows; the id of a row is fixed once it is in a list.
class CFeedArticleList {
public:
    size_t Count() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    CFeedArticle& At(size_t index) { return m_rows[index]; }
    const CFeedArticle& At(size_t index) const { return m_rows[index]; }
    const std::vector<CFeedArticle>& Rows() const { return m_rows; }

    // Index of the article with this id, or -1.
    long FindIndex(uint32_t id) const;

    void Insert(size_t index, CFeedArticle article);
    // Takes the rows at these indices (ascending) out in one pass and returns them in that order.
    std::vector<CFeedArticle> TakeAt(const std::vector<size_t>& indices);
    // Puts rows back where TakeAt took them: each index (ascending) is where its row stands
    // once all are in.
    void InsertAt(const std::vector<size_t>& indices, std::vector<CFeedArticle> rows);
    // The index of the article with this id, looking at the hint first; -1 when none has it.
    long FindIndex(uint32_t id, size_t hint) const;
    void Append(CFeedArticle article);
    CFeedArticle Take(size_t index);
    void Swap(size_t a, size_t b);
    void Clear();
    void Reserve(size_t count) { m_rows.reserve(count); }

private:
    std::vector<CFeedArticle> m_rows;
};
