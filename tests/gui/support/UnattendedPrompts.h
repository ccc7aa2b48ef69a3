#pragma once

#include "gui/common/QtPrompts.h"

class QEventLoop;

// Prompts for driving the real program from tests: no window is shown, messages and questions
// go to standard error as "[message] ..." and "[question] ...", questions answer No (or Cancel),
// an open-file chooser that is preset with an existing file answers that file, every other
// chooser is cancelled. With questions waiting, a question first waits in an event loop of its
// own, as a modal box would, until the program abandons its prompts.
class UnattendedPrompts : public CQtPrompts {
public:
    // The test program's switch for waiting questions (tests of a termination request while a
    // question is open).
    static constexpr const char* kQuestionsWaitVariable = "TIDEWRIGHT_TEST_QUESTIONS_WAIT";

    using CQtPrompts::CQtPrompts;

    void SetQuestionsWait(bool wait) { m_questionsWait = wait; }
    void Abandon() override;

    void Message(const std::string& text, Icon icon = Warning) override;
    Answer AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::string ChooseOpenFile(const std::vector<FileFilter>& filters, const std::string& startFolder) override;
    std::vector<std::string> ChooseOpenFiles(
        const std::vector<FileFilter>& filters, const std::string& startFolder) override;
    std::string ChooseSaveFile(const std::vector<FileFilter>& filters, const std::string& startFolder,
        const std::string& proposedName) override;
    std::string ChooseFolder(const std::string& title, const std::string& startFolder) override;
    bool ChooseColour(unsigned long& colour) override;
    SaveFeedAnswer AskSaveFeed(const std::string& message, bool single) override;
    Answer AskOnExit(const std::string& message, int& askOnExit) override;
    Answer AskUploadWithErrors(const std::string& message, bool& dontAskAgain) override;
    Answer AskYesNoWithBox(const std::string& message, const std::string& boxText, bool& boxTicked) override;

private:
    // A question: reported, and waiting when asked to; false once the prompts are abandoned.
    bool Ask(const std::string& text);

    bool m_questionsWait = false;
    QEventLoop* m_pWaiting = nullptr;
};
