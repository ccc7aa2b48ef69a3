#pragma once

#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditObserver.h"

#include <memory>
#include <vector>

class CFeedDocument;

// Keeps the steps an editor hands it, as an undo history would, and the notes of every change.
class StepRecorder : public IFeedEditObserver {
public:
    void FeedChanged(CFeedDocument&, const CFeedChangeNotes& notes) override { m_notes.push_back(notes); }
    void StepMade(CFeedDocument&, std::unique_ptr<CFeedEdit> step) override { m_steps.push_back(std::move(step)); }

    std::vector<CFeedChangeNotes> m_notes;
    std::vector<std::unique_ptr<CFeedEdit>> m_steps;
};
