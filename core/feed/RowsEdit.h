#pragma once

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedEdit.h"

#include <vector>

// Articles added to or removed from one list: new and cloned articles, deleted ones. Holds the
// rows themselves, with the index each stands at while it is in the list.
class CRowsEdit : public CFeedEdit {
public:
    enum Direction { kInsert, kRemove };

    // Rows to insert at these indices (ascending, one per row).
    CRowsEdit(int list, std::vector<size_t> indices, std::vector<CFeedArticle> rows);
    // The rows with these ids, standing at these indices (ascending), to remove.
    CRowsEdit(int list, std::vector<size_t> indices, std::vector<uint32_t> ids);

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;

private:
    void Insert(CFeedDocument& feed);
    void Remove(CFeedDocument& feed);

    Direction m_direction;
    int m_list;
    std::vector<size_t> m_indices;
    std::vector<CFeedArticle> m_rows;  // empty while they are in the list
    std::vector<uint32_t> m_ids;
};
