/*
 * Runs several owned edits as one step by passing each call on to them. Two groups merge in two
 * calls: CanAbsorb first tests the whole of the next group, then Absorb takes it in.
 */
#include "core/feed/EditGroup.h"

#include "core/feed/FieldEdit.h"

#include <utility>

void CEditGroup::Add(std::unique_ptr<CFeedEdit> edit)
{
    m_edits.push_back(std::move(edit));
}

void CEditGroup::Apply(CFeedDocument& feed)
{
    for (const auto& edit : m_edits)
        edit->Apply(feed);
}

void CEditGroup::Revert(CFeedDocument& feed)
{
    // Backwards, because a later edit may rest on what an earlier one did.
    for (size_t i = m_edits.size(); i-- > 0;)
        m_edits[i]->Revert(feed);
}

void CEditGroup::Describe(CFeedChangeNotes& notes) const
{
    for (const auto& edit : m_edits)
        edit->Describe(notes);
}

size_t CEditGroup::Size() const
{
    size_t size = sizeof(*this) + m_edits.capacity() * sizeof(m_edits[0]);
    for (const auto& edit : m_edits)
        size += edit->Size();
    return size;
}

namespace {

bool IsStamp(const CFeedEdit& edit)
{
    const auto* field = dynamic_cast<const CFieldEdit*>(&edit);
    return field && field->List() == 0 && field->Field() == FeedField::kLastBuildDate;
}

}  // namespace

CFeedEdit* CEditGroup::Absorber(const CFeedEdit& edit) const
{
    for (const auto& mine : m_edits) {
        if (mine->CanAbsorb(edit))
            return mine.get();
    }
    return nullptr;
}

// A last-build stamp neither hinders nor suffices: at least one other change must be there, and
// each of those must continue a change here.
bool CEditGroup::CanAbsorb(const CFeedEdit& next) const
{
    const auto* other = dynamic_cast<const CEditGroup*>(&next);
    if (!other || other->NameKey() != NameKey())
        return false;
    bool continues = false;
    for (const auto& edit : other->m_edits) {
        if (IsStamp(*edit))
            continue;
        if (!Absorber(*edit))
            return false;
        continues = true;
    }
    return continues;
}

// Call only after CanAbsorb returned true, as the cast is unchecked. A stamp without a partner
// moves over and leaves a null pointer in next, which must not be applied or reverted afterwards.
void CEditGroup::Absorb(CFeedEdit& next)
{
    for (auto& edit : static_cast<CEditGroup&>(next).m_edits) {
        if (CFeedEdit* mine = Absorber(*edit))
            mine->Absorb(*edit);
        else
            m_edits.push_back(std::move(edit));
    }
}
