#pragma once

#include "core/app/Prompts.h"

#include <deque>
#include <string>
#include <vector>

// Answers prompts from a script and records every prompt shown.
// With the script empty, questions answer Cancel (or No) and choosers answer "cancelled".
class ScriptedPrompts : public IPrompts {
public:
    struct Asked {
        std::string kind;  // "message", "yesno", "yesnocancel", "open" (one file or several), "save",
                           // "folder", "colour", "savefeed", "askonexit", "uploadwitherrors", "yesnobox"
        std::string text;  // message text, or the start folder of a chooser
        std::string detail = {};  // "save": the proposed file name; "yesnobox": the box text
        bool single = false;  // "savefeed": the prompt was in single mode
    };

    // The answer of a question with a box that turns it off.
    struct BoxAnswer {
        Answer answer = Cancel;
        bool tickBox = false;  // click the box before answering
    };

    void SetNextAnswer(Answer answer) { m_answers.push_back(answer); }
    void SetNextPath(const std::string& path) { m_paths.push_back({path}); }
    // The answer of the next chooser of several files; a chooser of one file takes the first.
    void SetNextPaths(const std::vector<std::string>& paths) { m_paths.push_back(paths); }
    void SetNextColour(unsigned long colour) { m_colours.push_back(colour); }
    // With the script empty the change prompt answers Abbrechen and the exit question Nein.
    void SetNextSaveFeedAnswer(const SaveFeedAnswer& answer) { m_saveFeedAnswers.push_back(answer); }
    void SetNextAskOnExitAnswer(Answer answer, bool tickBox = false) { m_exitAnswers.push_back({answer, tickBox}); }
    // With the script empty the question about a feed with errors answers No.
    void SetNextUploadAnswer(Answer answer, bool tickBox = false) { m_uploadAnswers.push_back({answer, tickBox}); }
    // With the script empty a question with a box answers No, the box not ticked.
    void SetNextBoxAnswer(Answer answer, bool tickBox = false) { m_boxAnswers.push_back({answer, tickBox}); }

    const std::vector<Asked>& Log() const { return m_asked; }
    void ClearLog() { m_asked.clear(); }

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

    std::vector<FileFilter> m_lastFilters;

private:
    Answer NextAnswer(Answer fallback);
    std::string NextPath();
    std::vector<std::string> NextPaths();

    std::deque<Answer> m_answers;
    std::deque<std::vector<std::string>> m_paths;
    std::deque<unsigned long> m_colours;
    std::deque<SaveFeedAnswer> m_saveFeedAnswers;
    std::deque<BoxAnswer> m_exitAnswers;
    std::deque<BoxAnswer> m_uploadAnswers;
    std::deque<BoxAnswer> m_boxAnswers;
    std::vector<Asked> m_asked;
};
