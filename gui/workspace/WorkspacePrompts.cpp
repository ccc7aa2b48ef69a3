#include "workspace/WorkspacePrompts.h"

#include "workspace/DlgAskOnExit.h"
#include "workspace/DlgSaveFeed.h"

IPrompts::SaveFeedAnswer CWorkspacePrompts::AskSaveFeed(const std::string& message, bool single)
{
    if (Unattended() || Abandoned())
        return CQtPrompts::AskSaveFeed(message, single);
    return CDlgSaveFeed::Ask(Context(), Owner(), message, single);
}

IPrompts::Answer CWorkspacePrompts::AskOnExit(const std::string& message, int& askOnExit)
{
    if (Unattended() || Abandoned())
        return CQtPrompts::AskOnExit(message, askOnExit);
    return CDlgAskOnExit::Ask(Context(), Owner(), message, askOnExit);
}
