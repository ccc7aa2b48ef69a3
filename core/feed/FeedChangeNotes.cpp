/*
 * Condenses the notes of one step as they arrive, letting a coarser note swallow the finer ones it
 * covers. A note for everything replaces the whole collection, and a rows note replaces all others
 * of its list. The queries can therefore scan a short vector.
 */
#include "core/feed/FeedChangeNotes.h"

#include <algorithm>

void CFeedChangeNotes::Add(const CFeedChangeNote& note)
{
    if (note.m_kind == CFeedChangeNote::kEverything) {
        m_notes.assign(1, note);
        return;
    }
    // An everything note is always alone in the vector, so looking at the front is enough.
    if (!m_notes.empty() && m_notes.front().m_kind == CFeedChangeNote::kEverything)
        return;
    const auto sameList = [&](const CFeedChangeNote& other) {
        return other.m_kind == CFeedChangeNote::kRows && other.m_list == note.m_list;
    };
    if (note.m_list != 0 && std::any_of(m_notes.begin(), m_notes.end(), sameList))
        return;
    if (note.m_list != 0 && note.m_kind != CFeedChangeNote::kRows) {
        const auto inList = std::count_if(
            m_notes.begin(), m_notes.end(), [&](const CFeedChangeNote& other) { return other.m_list == note.m_list; });
        // Notes are counted, not articles: with 64 held for a list, the next one becomes a rows
        // note, even if all concern one article. The recursion ends after one level because a rows
        // note skips this branch.
        if (static_cast<size_t>(inList) >= kArticleNoteLimit) {
            CFeedChangeNote rows;
            rows.m_kind = CFeedChangeNote::kRows;
            rows.m_list = note.m_list;
            Add(rows);
            return;
        }
    }
    if (note.m_kind == CFeedChangeNote::kRows)
        std::erase_if(m_notes, [&](const CFeedChangeNote& other) { return other.m_list == note.m_list; });
    m_notes.push_back(note);
}

bool CFeedChangeNotes::TouchesChannel() const
{
    return std::any_of(m_notes.begin(), m_notes.end(),
        [](const CFeedChangeNote& note) { return note.m_list == 0 || note.m_kind == CFeedChangeNote::kEverything; });
}

bool CFeedChangeNotes::TouchesRows(int list) const
{
    return std::any_of(m_notes.begin(), m_notes.end(), [&](const CFeedChangeNote& note) {
        return note.m_kind == CFeedChangeNote::kEverything
            || (note.m_kind == CFeedChangeNote::kRows && note.m_list == list);
    });
}
