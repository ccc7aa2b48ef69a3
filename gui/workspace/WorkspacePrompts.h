#pragma once

#include "gui/common/QtPrompts.h"

// The Qt prompts with the workspace's own dialogs for the change prompt (CDlgSaveFeed) and the
// exit confirmation (CDlgAskOnExit).
class CWorkspacePrompts : public CQtPrompts {
public:
    using CQtPrompts::CQtPrompts;

    SaveFeedAnswer AskSaveFeed(const std::string& message, bool single) override;
    Answer AskOnExit(const std::string& message, int& askOnExit) override;
};
