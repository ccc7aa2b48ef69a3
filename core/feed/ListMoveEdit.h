#pragma once

#include "core/feed/FeedEdit.h"

#include <cstdint>
#include <vector>

// Articles moved from one list to the end of the other (archived or restored), keeping their ids.
// Holds only where they stood.
class CListMoveEdit : public CFeedEdit {
public:
    // The rows with these ids, at these indices (ascending) of list from, go to the end of the other list.
    CListMoveEdit(int from, std::vector<size_t> indices, std::vector<uint32_t> ids);

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;

private:
    int m_from;
    std::vector<size_t> m_indices;
    std::vector<uint32_t> m_ids;
};
