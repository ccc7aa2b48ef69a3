/*
 * Changes one field of the channel or of an article, and can undo it by holding the values before
 * and after. Apply and Revert share one write path, and a following edit of the same field can be
 * merged into this one.
 */
#include "core/feed/FieldEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

#include <utility>

namespace {

size_t ValueSize(const CFeedValue& value)
{
    const std::string* text = std::get_if<std::string>(&value);
    return text ? text->capacity() : 0;
}

}  // namespace

CFieldEdit::CFieldEdit(FeedField field, CFeedValue before, CFeedValue after)
    : m_field(field), m_before(std::move(before)), m_after(std::move(after))
{
}

CFieldEdit::CFieldEdit(int list, uint32_t id, size_t index, FeedField field, CFeedValue before, CFeedValue after)
    : m_list(list), m_id(id), m_index(index), m_field(field), m_before(std::move(before)), m_after(std::move(after))
{
}

void CFieldEdit::Write(CFeedDocument& feed, const CFeedValue& value)
{
    // List 0 stands for the channel itself; other numbers name an article list.
    if (m_list == 0) {
        CFeedFields::Set(feed.m_channel, m_field, value);
        return;
    }
    CFeedArticleList& list = feed.List(m_list);
    // The id identifies the article, as its place may have changed; the place found is kept for
    // the next search. An article that isn't found is skipped.
    const long index = list.FindIndex(m_id, m_index);
    if (index < 0)
        return;
    m_index = static_cast<size_t>(index);
    CFeedFields::Set(list.At(m_index), m_field, value);
}

void CFieldEdit::Apply(CFeedDocument& feed)
{
    Write(feed, m_after);
}

void CFieldEdit::Revert(CFeedDocument& feed)
{
    Write(feed, m_before);
}

void CFieldEdit::Describe(CFeedChangeNotes& notes) const
{
    CFeedChangeNote note;
    note.m_kind = CFeedChangeNote::kField;
    note.m_field = m_field;
    note.m_list = m_list;
    note.m_articleId = m_id;
    notes.Add(note);
}

size_t CFieldEdit::Size() const
{
    return sizeof(*this) + ValueSize(m_before) + ValueSize(m_after);
}

bool CFieldEdit::CanAbsorb(const CFeedEdit& next) const
{
    const auto* other = dynamic_cast<const CFieldEdit*>(&next);
    return other && other->m_list == m_list && other->m_id == m_id && other->m_field == m_field;
}

void CFieldEdit::Absorb(CFeedEdit& next)
{
    // m_before stays, so A to B followed by B to C reverts to A. The cast is unchecked and needs a
    // next that CanAbsorb accepted.
    m_after = std::move(static_cast<CFieldEdit&>(next).m_after);
}
