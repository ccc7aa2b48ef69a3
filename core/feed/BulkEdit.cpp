/*
 * Puts the values of a bulk step into the articles and takes them out again. Add fills the entries
 * while the step is built; Apply and Revert then both go through Swap, which trades each entry's
 * text with the article's, so the two must alternate. The id decides which article an entry
 * belongs to, and its index is only a first guess.
 */
#include "core/feed/BulkEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

#include <unordered_map>
#include <utility>

namespace {

std::string* TextField(CFeedArticle& article, FeedField field)
{
    switch (field) {
    case FeedField::kTitle:
        return &article.m_title;
    case FeedField::kDescription:
        return &article.m_description;
    case FeedField::kPubDate:
        return &article.m_pubDate;
    case FeedField::kAuthor:
        return &article.m_author;
    case FeedField::kComments:
        return &article.m_comments;
    case FeedField::kCategory:
        return &article.m_category;
    case FeedField::kCategoryDomain:
        return &article.m_categoryDomain;
    case FeedField::kEnclosureType:
        return &article.m_enclosureType;
    default:
        return nullptr;
    }
}

}  // namespace

// A field of an article may be added once only: with two entries for it, Revert, which goes
// forward like Apply, would end on the first entry's new value instead of the old text.
void CBulkEdit::Add(uint32_t id, size_t index, FeedField field, std::string value)
{
    m_entries.push_back({id, static_cast<uint32_t>(index), field, std::move(value)});
}

// Counts runs of equal ids, so the fields of one article must be added one after another: ids 7,
// 7, 9 give 2, but 7, 9, 7 would give 3.
size_t CBulkEdit::Articles() const
{
    size_t count = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (i == 0 || m_entries[i].m_id != m_entries[i - 1].m_id)
            ++count;
    }
    return count;
}

void CBulkEdit::Swap(CFeedDocument& feed)
{
    CFeedArticleList& list = feed.List(m_list);
    // Rows stand where they stood when the step was made unless another step moved them since;
    // then one map finds them all, instead of a search of the list for each.
    std::unordered_map<uint32_t, size_t> moved;
    for (Entry& entry : m_entries) {
        size_t index = entry.m_index;
        if (index >= list.Count() || list.At(index).m_id != entry.m_id) {
            if (moved.empty()) {
                for (size_t i = 0; i < list.Count(); ++i)
                    moved.emplace(list.At(i).m_id, i);
            }
            const auto found = moved.find(entry.m_id);
            // The article is not in the list: its entry keeps its value and the other entries are
            // still swapped.
            if (found == moved.end())
                continue;
            index = found->second;
            // Kept, so that the next swap finds the row at once.
            entry.m_index = static_cast<uint32_t>(index);
        }
        if (std::string* text = TextField(list.At(index), entry.m_field))
            text->swap(entry.m_value);
    }
}

void CBulkEdit::Apply(CFeedDocument& feed)
{
    Swap(feed);
}

void CBulkEdit::Revert(CFeedDocument& feed)
{
    Swap(feed);
}

void CBulkEdit::Describe(CFeedChangeNotes& notes) const
{
    // Past the limit of article notes the list counts as changed as a whole.
    size_t described = 0;
    for (const Entry& entry : m_entries) {
        CFeedChangeNote note;
        note.m_kind = CFeedChangeNote::kField;
        note.m_field = entry.m_field;
        note.m_list = m_list;
        note.m_articleId = entry.m_id;
        notes.Add(note);
        // Counts fields, not articles, and stops one note past the limit.
        if (++described > CFeedChangeNotes::kArticleNoteLimit)
            break;
    }
}

size_t CBulkEdit::Size() const
{
    size_t size = sizeof(*this) + m_entries.capacity() * sizeof(Entry);
    for (const Entry& entry : m_entries)
        size += entry.m_value.capacity();
    return size;
}
