/*
 * Ties the feed editor, the workspace and Qt's undo stacks together. An editor made here reports
 * back: a change goes out as Changed, and a finished step is wrapped in a command and pushed on
 * the feed's stack. Undo and redo come back from that command to UndoStep and RedoStep, which
 * replay the step through a new editor. Stacks are kept by the feed's index in the workspace, and
 * their movements set or clear the feed's two change flags.
 */
#include "gui/common/FeedHistory.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "gui/common/FeedStepCommand.h"
#include "gui/common/QtText.h"

#include <QUndoGroup>
#include <QUndoStack>

#include <utility>
#include <vector>

CFeedHistory::CFeedHistory(
    const CWorkspace& workspace, const CMasterConfig& config, const CAppContext& context, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_config(config), m_context(context), m_pGroup(new QUndoGroup(this))
{
}

CFeedHistory::~CFeedHistory() = default;

CFeedEditor CFeedHistory::Editor(CFeedDocument& feed)
{
    return CFeedEditor(feed, {m_config.m_autoLastModified != 0, m_context.m_zoneSuffix}, this);
}

int CFeedHistory::IndexOf(const CFeedDocument& feed) const
{
    for (int i = 0; i < m_workspace.Count(); ++i) {
        // Compared by address: a copy of a listed feed is not found.
        if (m_workspace.LiveFeed(i) == &feed)
            return i;
    }
    return -1;
}

CFeedDocument* CFeedHistory::Feed(int feedIndex) const
{
    return m_workspace.LiveFeed(feedIndex);
}

QUndoStack* CFeedHistory::Stack(int feedIndex)
{
    if (!Feed(feedIndex))
        return nullptr;
    // A reference into the map: a new index gets a null entry here, filled just below.
    QUndoStack*& stack = m_stacks[feedIndex];
    if (!stack) {
        stack = new QUndoStack(m_pGroup);
        // QUndoStack accepts a limit only while it is empty. 0 means no limit, so a zero or
        // negative setting keeps every step.
        stack->setUndoLimit(m_config.m_undoSteps > 0 ? m_config.m_undoSteps : 0);
        // A feed with changes not yet written has no saved state to come back to.
        if (Feed(feedIndex)->m_changed || Feed(feedIndex)->m_archiveChanged)
            stack->resetClean();
        connect(stack, &QUndoStack::indexChanged, this, [this, feedIndex] { FollowCleanState(feedIndex); });
    }
    return stack;
}

void CFeedHistory::SetActiveFeed(int feedIndex)
{
    m_pGroup->setActiveStack(Stack(feedIndex));
}

void CFeedHistory::MarkSaved(int feedIndex)
{
    if (QUndoStack* stack = Stack(feedIndex))
        stack->setClean();
}

void CFeedHistory::Forget(int feedIndex)
{
    const auto it = m_stacks.find(feedIndex);
    if (it == m_stacks.end())
        return;
    QUndoStack* stack = it->second;
    // Out of the map before the deletion: a signal the stack sends while it is cleared then finds
    // no entry in FollowCleanState and can't reset the feed's flags.
    m_stacks.erase(it);
    m_pGroup->removeStack(stack);
    delete stack;
}

void CFeedHistory::DropRemoved()
{
    // Collected first, because Forget erases from the map this loop walks through.
    std::vector<int> removed;
    for (const auto& [index, stack] : m_stacks) {
        if (!Feed(index))
            removed.push_back(index);
    }
    for (const int index : removed)
        Forget(index);
}

QString CFeedHistory::StepName(int nameKey) const
{
    return nameKey ? Q(m_context.LangText(nameKey)) : QString();
}

void CFeedHistory::FollowCleanState(int feedIndex)
{
    CFeedDocument* feed = Feed(feedIndex);
    const auto it = m_stacks.find(feedIndex);
    if (!feed || it == m_stacks.end())
        return;
    if (it->second->isClean()) {
        feed->m_changed = 0;
        feed->m_archiveChanged = 0;
    } else if (!feed->m_changed && !feed->m_archiveChanged) {
        // Undone past the saved state: the file no longer holds what the feed does.
        feed->m_changed = 1;
        // The stack knows one saved state for both flags, so they are set and cleared together.
        feed->m_archiveChanged = 1;
    }
}

void CFeedHistory::UndoStep(int feedIndex, CFeedEdit& step)
{
    if (CFeedDocument* feed = Feed(feedIndex)) {
        CFeedEditor editor = Editor(*feed);
        editor.Undo(step);
        CFeedChangeNotes notes;
        step.Describe(notes);
        emit StepReplayed(feedIndex, notes);
    }
}

void CFeedHistory::RedoStep(int feedIndex, CFeedEdit& step)
{
    if (CFeedDocument* feed = Feed(feedIndex)) {
        CFeedEditor editor = Editor(*feed);
        editor.Redo(step);
        CFeedChangeNotes notes;
        step.Describe(notes);
        emit StepReplayed(feedIndex, notes);
    }
}

void CFeedHistory::FeedChanged(CFeedDocument& feed, const CFeedChangeNotes& notes)
{
    const int index = IndexOf(feed);
    if (index >= 0)
        emit Changed(index, notes);
}

void CFeedHistory::StepMade(CFeedDocument& feed, std::unique_ptr<CFeedEdit> step)
{
    QUndoStack* stack = Stack(IndexOf(feed));
    // For a feed outside the workspace the step is destroyed on return, and nothing is kept to
    // undo.
    if (!stack)
        return;
    // The stack owns the command and calls its redo at once, which the command skips the first
    // time. It may also merge it into the previous one and delete it.
    stack->push(new CFeedStepCommand(*this, IndexOf(feed), std::move(step)));
}
