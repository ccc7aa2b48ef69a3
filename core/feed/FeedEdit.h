#pragma once

#include <cstddef>

class CFeedChangeNotes;
class CFeedDocument;

// One reversible step of changing a feed. A step holds only what it changed (a field's old and
// new value, the rows it removed, the places of the rows it moved), never a copy of the feed, so
// that an undo history stays small beside the feed it records.
class CFeedEdit {
public:
    virtual ~CFeedEdit() = default;

    // Makes the change, again after a Revert.
    virtual void Apply(CFeedDocument& feed) = 0;
    // Takes the change back: the feed holds what it held before Apply.
    virtual void Revert(CFeedDocument& feed) = 0;
    // What the step touches.
    virtual void Describe(CFeedChangeNotes& notes) const = 0;
    // The memory the step holds, in bytes.
    virtual size_t Size() const = 0;
    // True when next continues this step (typing into the same field): Absorb then takes its
    // result, and next may be left empty.
    virtual bool CanAbsorb(const CFeedEdit& next) const
    {
        (void)next;
        return false;
    }
    virtual void Absorb(CFeedEdit& next) { (void)next; }

    // The language text that names the step ("Titel", "Artikel löschen").
    int NameKey() const { return m_nameKey; }
    void SetNameKey(int key) { m_nameKey = key; }

private:
    int m_nameKey = 0;
};
