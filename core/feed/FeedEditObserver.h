#pragma once

#include <memory>

class CFeedChangeNotes;
class CFeedDocument;
class CFeedEdit;

// The one listener of every change of the workspace's feeds: the views that show a feed refresh
// from FeedChanged, and an undo history keeps the steps it is handed.
class IFeedEditObserver {
public:
    virtual ~IFeedEditObserver() = default;

    // The feed changed: a new step, or one undone or redone.
    virtual void FeedChanged(CFeedDocument& feed, const CFeedChangeNotes& notes) = 0;
    // A new step was made; kept for undo, or dropped.
    virtual void StepMade(CFeedDocument& feed, std::unique_ptr<CFeedEdit> step) = 0;
};
