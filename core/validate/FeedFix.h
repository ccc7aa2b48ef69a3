#pragma once

#include "core/validate/FeedProblem.h"

#include <string>

class CFeedDocument;
class CFeedEditor;
struct CAppContext;

// The fixes the validator offers, as edits of the document: a date put in RFC 822 form, a GUID
// added with isPermaLink false, a GUID marked as no permalink, a duplicated element dropped
// (the document mostly holds the first only: the edit marks the feed changed, and saving writes
// it without the others; a second enclosure it keeps is removed), the Atom self link added to
// the channel's kept elements, a kept element RSS doesn't define (or has elsewhere) or a second
// podcast element removed, a podcast field set to the value its old or misspelt one means.
// Each applies only while the feed still holds what the check saw.
class CFeedFix {
public:
    static constexpr int kDropQuestionKey = 48913;
    static constexpr int kRemoveQuestionKey = 48917;

    static bool CanApply(const CFeedDocument& feed, const CFeedProblem& problem);
    // What the user is asked before a fix that removes an element; empty for the others.
    static std::string Question(const CFeedProblem& problem, const CAppContext& context);
    // Applies the fix through the feed's editor, as one step, as if the user had made the edit
    // on the page; false when it no longer applies.
    static bool Apply(CFeedEditor& editor, const CFeedProblem& problem);
};
