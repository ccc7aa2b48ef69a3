/*
 * Replaces one set of kept elements as a step that can be undone, by holding full copies from
 * before and after. Apply and Revert both go through Write and differ only in the copy they pass;
 * Write finds the target by list, part and article id. Absorb folds a later edit of the same
 * target into this one and relies on CanAbsorb having agreed first.
 */
#include "core/feed/KeptEdit.h"

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"

#include <utility>

namespace {

size_t ElementsSize(const CFeedExtensions& elements)
{
    size_t size = 0;
    for (size_t i = 0; i < elements.Count(); ++i)
        size += elements.At(i).m_xml.size() + sizeof(CFeedExtensions::Entry);
    return size;
}

}  // namespace

CKeptEdit::CKeptEdit(CFeedExtensions before, CFeedExtensions after, ChannelPart part)
    : m_part(part), m_before(std::move(before)), m_after(std::move(after))
{
}

CKeptEdit::CKeptEdit(int list, uint32_t id, size_t index, CFeedExtensions before, CFeedExtensions after)
    : m_list(list), m_id(id), m_index(index), m_before(std::move(before)), m_after(std::move(after))
{
}

void CKeptEdit::SetNamespaces(CFeedNamespaces before, CFeedNamespaces after)
{
    m_namespacesBefore = std::move(before);
    m_namespacesAfter = std::move(after);
}

void CKeptEdit::Write(CFeedDocument& feed, const CFeedExtensions& elements, const CFeedNamespaces* namespaces)
{
    // Null means that the edit changed no bindings, and the feed's stay untouched.
    if (namespaces)
        feed.m_channel.m_namespaces = *namespaces;
    if (m_list == 0) {
        // The order must match the values of ChannelPart, because m_part is the index into this
        // array.
        CFeedExtensions* kept[] = {
            &feed.m_channel.m_extensions, &feed.m_channel.m_imageExtensions, &feed.m_channel.m_rssExtensions};
        *kept[m_part] = elements;
        return;
    }
    CFeedArticleList& list = feed.List(m_list);
    // The id decides which article is meant; the stored index is where it last stood and is
    // brought up to date below for the next call.
    const long index = list.FindIndex(m_id, m_index);
    if (index < 0)
        return;
    m_index = static_cast<size_t>(index);
    list.At(m_index).m_extensions = elements;
}

void CKeptEdit::Apply(CFeedDocument& feed)
{
    Write(feed, m_after, m_namespacesAfter ? &*m_namespacesAfter : nullptr);
}

void CKeptEdit::Revert(CFeedDocument& feed)
{
    Write(feed, m_before, m_namespacesBefore ? &*m_namespacesBefore : nullptr);
}

void CKeptEdit::Describe(CFeedChangeNotes& notes) const
{
    CFeedChangeNote note;
    note.m_kind = CFeedChangeNote::kKept;
    note.m_list = m_list;
    note.m_articleId = m_id;
    notes.Add(note);
}

size_t CKeptEdit::Size() const
{
    size_t size = sizeof(*this) + ElementsSize(m_before) + ElementsSize(m_after);
    for (const auto* namespaces : {&m_namespacesBefore, &m_namespacesAfter}) {
        if (*namespaces) {
            for (size_t i = 0; i < (*namespaces)->Count(); ++i)
                size += (*namespaces)->At(static_cast<uint32_t>(i)).m_uri.size() + 32;
        }
    }
    return size;
}

bool CKeptEdit::CanAbsorb(const CFeedEdit& next) const
{
    // The cast gives null for an edit of another kind. The index isn't compared, as the id already
    // names the article.
    const auto* other = dynamic_cast<const CKeptEdit*>(&next);
    return other && other->m_list == m_list && other->m_part == m_part && other->m_id == m_id;
}

void CKeptEdit::Absorb(CFeedEdit& next)
{
    auto& other = static_cast<CKeptEdit&>(next);
    // m_before stays, so after A to B absorbs B to C, Revert goes back to A. The other edit is
    // emptied by the moves and must not be applied any more.
    m_after = std::move(other.m_after);
    if (other.m_namespacesAfter) {
        // Before the first declaration the bindings were what the next step found.
        if (!m_namespacesBefore)
            m_namespacesBefore = std::move(other.m_namespacesBefore);
        m_namespacesAfter = std::move(other.m_namespacesAfter);
    }
}
