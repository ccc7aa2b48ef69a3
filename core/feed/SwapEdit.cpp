/*
 * Exchanges two articles of one list as an undoable step: a swap is its own inverse, so Revert
 * simply runs Apply again.
 */
#include "core/feed/SwapEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

CSwapEdit::CSwapEdit(int list, size_t first, size_t second) : m_list(list), m_first(first), m_second(second) {}

void CSwapEdit::Apply(CFeedDocument& feed)
{
    CFeedArticleList& list = feed.List(m_list);
    // An index past the end makes the whole step do nothing.
    if (m_first < list.Count() && m_second < list.Count())
        list.Swap(m_first, m_second);
}

void CSwapEdit::Describe(CFeedChangeNotes& notes) const
{
    CFeedChangeNote note;
    note.m_kind = CFeedChangeNote::kRows;
    note.m_list = m_list;
    notes.Add(note);
}
