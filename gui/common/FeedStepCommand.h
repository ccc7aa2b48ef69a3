#pragma once

#include <QUndoCommand>

#include <memory>

class CFeedEdit;
class CFeedHistory;

// One step of a feed's history on its undo stack. Pushed after the step was made, so its first
// redo does nothing. Steps that set one field merge while the user keeps typing into it.
class CFeedStepCommand : public QUndoCommand {
public:
    static constexpr int kTypingId = 1;

    CFeedStepCommand(CFeedHistory& history, int feedIndex, std::unique_ptr<CFeedEdit> step);
    ~CFeedStepCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    CFeedHistory& m_history;
    int m_feedIndex;
    std::unique_ptr<CFeedEdit> m_step;
    int m_typingSerial;
    bool m_made = true;
};
