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
    // The change gave the feed its unsaved-changes mark anew, by the rules of the editing pages
    // (CFeedChange): its label in the tree is to show it. Never for an undo or redo.
    bool Marked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }

private:
    std::vector<CFeedChangeNote> m_notes;
    bool m_marked = false;
};
