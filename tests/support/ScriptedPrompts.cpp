/*
 * Answers prompts from queues filled beforehand and records each call in m_asked, so a test can
 * check what was asked and in which order. Each kind of prompt takes the front entry of its queue;
 * once that is empty, the prompt returns a fixed fallback and does not block. The yes/no and
 * yes/no/cancel questions share one queue, as do all file and folder choosers, so entries must be
 * queued in the order the prompts appear.
 */
#include "support/ScriptedPrompts.h"

IPrompts::Answer ScriptedPrompts::NextAnswer(Answer fallback)
{
    if (m_answers.empty())
        return fallback;
    Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPrompts::NextPaths()
{
    if (m_paths.empty())
        return {};
    std::vector<std::string> paths = std::move(m_paths.front());
    m_paths.pop_front();
    // An empty path stands for a cancelled chooser.
    std::erase(paths, std::string());
    return paths;
}

// Uses up one whole entry: {"a", "b"} returns "a", and "b" is dropped.
std::string ScriptedPrompts::NextPath()
{
    const std::vector<std::string> paths = NextPaths();
    return paths.empty() ? std::string() : paths.front();
}

void ScriptedPrompts::Message(const std::string& text, Icon)
{
    m_asked.push_back({"message", text});
}

IPrompts::Answer ScriptedPrompts::AskYesNo(const std::string& text)
{
    m_asked.push_back({"yesno", text});
    return NextAnswer(No);
}

IPrompts::Answer ScriptedPrompts::AskYesNoCancel(const std::string& text)
{
    m_asked.push_back({"yesnocancel", text});
    return NextAnswer(Cancel);
}

std::string ScriptedPrompts::ChooseOpenFile(const std::vector<FileFilter>& filters, const std::string& startFolder)
{
    m_asked.push_back({"open", startFolder});
    // Only the latest chooser's filters are held; a folder chooser leaves them as they were.
    m_lastFilters = filters;
    return NextPath();
}

std::vector<std::string> ScriptedPrompts::ChooseOpenFiles(
    const std::vector<FileFilter>& filters, const std::string& startFolder)
{
    // Recorded under the same word as the single-file chooser, so m_asked doesn't tell the two
    // apart.
    m_asked.push_back({"open", startFolder});
    m_lastFilters = filters;
    return NextPaths();
}

std::string ScriptedPrompts::ChooseSaveFile(
    const std::vector<FileFilter>& filters, const std::string& startFolder, const std::string& proposedName)
{
    m_asked.push_back({"save", startFolder, proposedName});
    m_lastFilters = filters;
    return NextPath();
}

std::string ScriptedPrompts::ChooseFolder(const std::string&, const std::string& startFolder)
{
    m_asked.push_back({"folder", startFolder});
    return NextPath();
}

bool ScriptedPrompts::ChooseColour(unsigned long& colour)
{
    m_asked.push_back({"colour", {}});
    // With no colour queued the caller's value stays untouched, as after a cancel.
    if (m_colours.empty())
        return false;
    colour = m_colours.front();
    m_colours.pop_front();
    return true;
}

IPrompts::SaveFeedAnswer ScriptedPrompts::AskSaveFeed(const std::string& message, bool single)
{
    m_asked.push_back({"savefeed", message, {}, single});
    if (m_saveFeedAnswers.empty())
        return {};
    SaveFeedAnswer answer = m_saveFeedAnswers.front();
    m_saveFeedAnswers.pop_front();
    return answer;
}

IPrompts::Answer ScriptedPrompts::AskOnExit(const std::string& message, int& askOnExit)
{
    m_asked.push_back({"askonexit", message});
    if (m_exitAnswers.empty())
        return Cancel;
    const BoxAnswer next = m_exitAnswers.front();
    m_exitAnswers.pop_front();
    // The setting is only ever switched off here; without the tick it keeps the caller's value.
    if (next.tickBox)
        askOnExit = 0;
    return next.answer;
}

IPrompts::Answer ScriptedPrompts::AskUploadWithErrors(const std::string& message, bool& dontAskAgain)
{
    m_asked.push_back({"uploadwitherrors", message});
    if (m_uploadAnswers.empty())
        return No;
    const BoxAnswer next = m_uploadAnswers.front();
    m_uploadAnswers.pop_front();
    // Unlike the exit question, this writes the flag either way, but leaves it alone when the
    // queue is empty.
    dontAskAgain = next.tickBox;
    return next.answer;
}

IPrompts::Answer ScriptedPrompts::AskYesNoWithBox(
    const std::string& message, const std::string& boxText, bool& boxTicked)
{
    m_asked.push_back({"yesnobox", message, boxText});
    // An empty queue acts like No with the box unticked, so boxTicked is set in every case.
    BoxAnswer next {No, false};
    if (!m_boxAnswers.empty()) {
        next = m_boxAnswers.front();
        m_boxAnswers.pop_front();
    }
    boxTicked = next.tickBox;
    return next.answer;
}
