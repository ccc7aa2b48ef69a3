#pragma once

#include "core/feed/FeedChange.h"
#include "core/validate/FeedProblem.h"

#include <string>

class CFeedDocument;
struct CAppContext;

// The fixes the validator offers, as edits of the document: a date put in RFC 822 form, a GUID
// added with isPermaLink false, a GUID marked as no permalink, a duplicated element dropped
// (the document mostly holds the first only: the edit marks the feed changed, and saving writes
// it without the others; a second enclosure it keeps is removed), the Atom self link added to
// the channel's kept elements, a kept element RSS doesn't define (or has elsewhere) removed.
// Each applies only while the feed still holds what the check saw.
class CFeedFix {
public:
    static constexpr int kDropQuestionKey = 48913;
    static constexpr int kRemoveQuestionKey = 48917;

    struct Outcome {
        bool m_applied = false;
        // As the change rules return it: the feed's node must show the unsaved-changes mark.
        bool m_relabel = false;
    };

    static bool CanApply(const CFeedDocument& feed, const CFeedProblem& problem);
    // What the user is asked before a fix that removes an element; empty for the others.
    static std::string Question(const CFeedProblem& problem, const CAppContext& context);
    // Applies the fix and marks the feed changed by the rules of the editing pages, as if the
    // user had made the edit on the page.
    static Outcome Apply(CFeedDocument& feed, const CFeedProblem& problem, const CFeedChange::Stamp& stamp);
};
