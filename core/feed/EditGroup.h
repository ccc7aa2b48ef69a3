#pragma once

#include "core/feed/FeedEdit.h"

#include <memory>
#include <vector>

// Several changes taken as one step: a bulk change, a fix, an edit with the last-build date it
// stamped. Applied in order, reverted in reverse.
class CEditGroup : public CFeedEdit {
public:
    void Add(std::unique_ptr<CFeedEdit> edit);
    bool Empty() const { return m_edits.empty(); }
    size_t Count() const { return m_edits.size(); }
    CFeedEdit& At(size_t index) const { return *m_edits[index]; }

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;
    // A group of the same name whose changes continue changes here; the last-build date a
    // change stamped goes along.
    bool CanAbsorb(const CFeedEdit& next) const override;
    void Absorb(CFeedEdit& next) override;

private:
    // The change here that can take edit in; null when none can.
    CFeedEdit* Absorber(const CFeedEdit& edit) const;

    std::vector<std::unique_ptr<CFeedEdit>> m_edits;
};
