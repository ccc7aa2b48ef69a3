/*
 * Moves rows between the feed's two article lists and back. Apply appends them to the other list,
 * so Revert keeps no rows of its own: it takes as many from that list's end and puts them back at
 * their old indices.
 */
#include "core/feed/ListMoveEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

#include <utility>

namespace {

int Other(int list)
{
    return list == CFeedDocument::kArchive ? CFeedDocument::kArticles : CFeedDocument::kArchive;
}

}  // namespace

CListMoveEdit::CListMoveEdit(int from, std::vector<size_t> indices, std::vector<uint32_t> ids)
    : m_from(from), m_indices(std::move(indices)), m_ids(std::move(ids))
{
}

void CListMoveEdit::Apply(CFeedDocument& feed)
{
    CFeedArticleList& to = feed.List(Other(m_from));
    for (CFeedArticle& row : feed.List(m_from).TakeAt(m_indices))
        to.Append(std::move(row));
}

void CListMoveEdit::Revert(CFeedDocument& feed)
{
    CFeedArticleList& to = feed.List(Other(m_from));
    // Fewer rows than were moved can't hold them all, so nothing is touched.
    if (to.Count() < m_indices.size())
        return;
    std::vector<size_t> tail(m_indices.size());
    // With 10 rows there and 3 moved, the tail is 7, 8 and 9.
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = to.Count() - tail.size() + i;
    feed.List(m_from).InsertAt(m_indices, to.TakeAt(tail));
}

void CListMoveEdit::Describe(CFeedChangeNotes& notes) const
{
    // Both lists change, so each gets a note.
    for (const int list : {CFeedDocument::kArticles, CFeedDocument::kArchive}) {
        CFeedChangeNote note;
        note.m_kind = CFeedChangeNote::kRows;
        note.m_list = list;
        notes.Add(note);
    }
}

size_t CListMoveEdit::Size() const
{
    return sizeof(*this) + m_indices.capacity() * sizeof(size_t) + m_ids.capacity() * sizeof(uint32_t);
}
