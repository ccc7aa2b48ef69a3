#pragma once

#include "core/feed/FeedEdit.h"

#include <cstddef>

// Two neighbouring articles of a list exchange places (an article moved up or down).
class CSwapEdit : public CFeedEdit {
public:
    CSwapEdit(int list, size_t first, size_t second);

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override { Apply(feed); }
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override { return sizeof(*this); }

private:
    int m_list;
    size_t m_first;
    size_t m_second;
};
