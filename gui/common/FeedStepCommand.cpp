#include "gui/common/FeedStepCommand.h"

#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditor.h"
#include "gui/common/FeedHistory.h"

#include <utility>

CFeedStepCommand::CFeedStepCommand(CFeedHistory& history, int feedIndex, std::unique_ptr<CFeedEdit> step)
    : m_history(history), m_feedIndex(feedIndex), m_step(std::move(step)), m_typingSerial(history.TypingSerial())
{
    setText(history.StepName(m_step->NameKey()));
}

CFeedStepCommand::~CFeedStepCommand() = default;

void CFeedStepCommand::undo()
{
    m_history.UndoStep(m_feedIndex, *m_step);
}

void CFeedStepCommand::redo()
{
    if (m_made) {
        m_made = false;
        return;
    }
    m_history.RedoStep(m_feedIndex, *m_step);
}

int CFeedStepCommand::id() const
{
    return CFeedEditor::IsFieldStep(m_step->NameKey()) ? kTypingId : -1;
}

bool CFeedStepCommand::mergeWith(const QUndoCommand* other)
{
    // The stack calls this with a command of the same id, pushed after this one, which it
    // deletes once merged: its step may be taken apart.
    auto* next = const_cast<CFeedStepCommand*>(static_cast<const CFeedStepCommand*>(other));
    if (next->m_feedIndex != m_feedIndex || next->m_typingSerial != m_typingSerial
        || !m_step->CanAbsorb(*next->m_step)) {
        return false;
    }
    m_step->Absorb(*next->m_step);
    return true;
}
