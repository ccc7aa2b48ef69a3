#pragma once

#include "core/feed/FeedChangeNote.h"

#include <cstddef>
#include <vector>

// The notes of one step. Past a handful of article notes, a list counts as changed as a whole:
// a view refills once instead of row by row.
class CFeedChangeNotes {
public:
    static constexpr size_t kArticleNoteLimit = 64;

    void Add(const CFeedChangeNote& note);
    const std::vector<CFeedChangeNote>& Notes() const { return m_notes; }
    // True when a note concerns the channel (a field, its kept elements, or everything).
    bool TouchesChannel() const;
    // True when rows of this list were added, removed or moved, or everything changed.
    bool TouchesRows(int list) const;

private:
    std::vector<CFeedChangeNote> m_notes;
};
