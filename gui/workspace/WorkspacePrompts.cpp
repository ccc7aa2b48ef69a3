/*
 * Shows the workspace's own dialogs for two prompts, but leaves the answer to the base class when
 * Abandoned() is true, so that neither dialog is opened then.
 */
#include "gui/workspace/WorkspacePrompts.h"

#include "gui/workspace/DlgAskOnExit.h"
#include "gui/workspace/DlgSaveFeed.h"

IPrompts::SaveFeedAnswer CWorkspacePrompts::AskSaveFeed(const std::string& message, bool single)
{
    if (Abandoned())
        return CQtPrompts::AskSaveFeed(message, single);
    return CDlgSaveFeed::Ask(Context(), Owner(), message, single);
}

IPrompts::Answer CWorkspacePrompts::AskOnExit(const std::string& message, int& askOnExit)
{
    if (Abandoned())
        return CQtPrompts::AskOnExit(message, askOnExit);
    return CDlgAskOnExit::Ask(Context(), Owner(), message, askOnExit);
}
