/*
 * Puts articles into one list of the feed or takes them out, so that each step undoes the other.
 * The rows themselves move between the edit and the list: m_rows holds them while they are out of
 * it and is empty while they are in. Remove corrects m_indices to where the rows really stood, and
 * Insert later puts them back at those places, so Apply and Revert have to alternate.
 */
#include "core/feed/RowsEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// An estimate: the texts count with their capacity, which is what a string has reserved even when
// its content is shorter.
size_t RowSize(const CFeedArticle& row)
{
    size_t size = sizeof(row);
    for (const std::string* text : {&row.m_title, &row.m_link, &row.m_description, &row.m_pubDate, &row.m_author,
             &row.m_guid, &row.m_comments, &row.m_source, &row.m_sourceUrl, &row.m_category, &row.m_categoryDomain,
             &row.m_enclosureUrl, &row.m_enclosureType}) {
        size += text->capacity();
    }
    for (size_t i = 0; i < row.m_extensions.Count(); ++i)
        size += row.m_extensions.At(i).m_xml.size() + 16;
    return size;
}

}  // namespace

CRowsEdit::CRowsEdit(int list, std::vector<size_t> indices, std::vector<CFeedArticle> rows)
    : m_direction(kInsert), m_list(list), m_indices(std::move(indices)), m_rows(std::move(rows))
{
    // The ids are copied now because m_rows is emptied once the rows are in the list; from then on
    // Remove can find them only through m_ids.
    m_ids.reserve(m_rows.size());
    for (const CFeedArticle& row : m_rows)
        m_ids.push_back(row.m_id);
}

CRowsEdit::CRowsEdit(int list, std::vector<size_t> indices, std::vector<uint32_t> ids)
    : m_direction(kRemove), m_list(list), m_indices(std::move(indices)), m_ids(std::move(ids))
{
}

void CRowsEdit::Insert(CFeedDocument& feed)
{
    feed.List(m_list).InsertAt(m_indices, std::move(m_rows));
    m_rows.clear();
}

void CRowsEdit::Remove(CFeedDocument& feed)
{
    CFeedArticleList& list = feed.List(m_list);
    // The rows stand where they were put, unless the list changed outside the history.
    for (size_t i = 0; i < m_indices.size(); ++i) {
        const long found = list.FindIndex(m_ids[i], m_indices[i]);
        // Nothing has been taken at this point, so a single missing row leaves the whole list as
        // it is.
        if (found < 0)
            return;
        m_indices[i] = static_cast<size_t>(found);
    }
    // Each index is sorted together with its id, so the two vectors stay parallel: indices 5, 2
    // with ids 7, 9 become 2, 5 with ids 9, 7.
    if (!std::is_sorted(m_indices.begin(), m_indices.end())) {
        std::vector<std::pair<size_t, uint32_t>> places;
        for (size_t i = 0; i < m_indices.size(); ++i)
            places.emplace_back(m_indices[i], m_ids[i]);
        std::sort(places.begin(), places.end());
        for (size_t i = 0; i < places.size(); ++i)
            std::tie(m_indices[i], m_ids[i]) = places[i];
    }
    m_rows = list.TakeAt(m_indices);
}

void CRowsEdit::Apply(CFeedDocument& feed)
{
    m_direction == kInsert ? Insert(feed) : Remove(feed);
}

void CRowsEdit::Revert(CFeedDocument& feed)
{
    m_direction == kInsert ? Remove(feed) : Insert(feed);
}

void CRowsEdit::Describe(CFeedChangeNotes& notes) const
{
    CFeedChangeNote note;
    note.m_kind = CFeedChangeNote::kRows;
    note.m_list = m_list;
    notes.Add(note);
}

size_t CRowsEdit::Size() const
{
    size_t size = sizeof(*this) + m_indices.capacity() * sizeof(size_t) + m_ids.capacity() * sizeof(uint32_t);
    for (const CFeedArticle& row : m_rows)
        size += RowSize(row);
    return size;
}
