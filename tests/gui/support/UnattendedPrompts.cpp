/*
 * Answers the program's prompts without a window. Questions pass through Ask, which reports them
 * and may block in a local event loop; the callers then return a fixed negative answer whatever
 * Ask returned. Abandon ends such a wait, and after it neither questions nor messages are
 * reported.
 */
#include "gui/support/UnattendedPrompts.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace {

void Report(const char* kind, const std::string& text)
{
    std::fprintf(stderr, "[%s] %s\n", kind, text.c_str());
}

}  // namespace

void UnattendedPrompts::Abandon()
{
    CQtPrompts::Abandon();
    // Makes exec in Ask return, so the blocked question can finish.
    if (m_pWaiting)
        m_pWaiting->quit();
}

// The loop lives on this stack frame, so m_pWaiting is set only while exec runs and is cleared
// before the loop is destroyed.
bool UnattendedPrompts::Ask(const std::string& text)
{
    if (Abandoned())
        return false;
    Report("question", text);
    if (m_questionsWait) {
        QEventLoop loop;
        m_pWaiting = &loop;
        loop.exec();
        m_pWaiting = nullptr;
    }
    return true;
}

void UnattendedPrompts::Message(const std::string& text, Icon)
{
    if (!Abandoned())
        Report("message", text);
}

IPrompts::Answer UnattendedPrompts::AskYesNo(const std::string& text)
{
    Ask(text);
    return No;
}

IPrompts::Answer UnattendedPrompts::AskYesNoCancel(const std::string& text)
{
    Ask(text);
    return Cancel;
}

// Despite its name, startFolder may hold a file path: an existing file is returned as an absolute
// path, while a folder or a missing file gives the empty string, meaning cancelled.
std::string UnattendedPrompts::ChooseOpenFile(const std::vector<FileFilter>&, const std::string& startFolder)
{
    const QFileInfo proposed(QString::fromStdString(startFolder));
    return !Abandoned() && proposed.isFile() ? proposed.absoluteFilePath().toStdString() : std::string();
}

std::vector<std::string> UnattendedPrompts::ChooseOpenFiles(
    const std::vector<FileFilter>& filters, const std::string& startFolder)
{
    const std::string file = ChooseOpenFile(filters, startFolder);
    // A cancelled choice becomes an empty list, not a list holding one empty path.
    return file.empty() ? std::vector<std::string>() : std::vector<std::string> {file};
}

std::string UnattendedPrompts::ChooseSaveFile(const std::vector<FileFilter>&, const std::string&, const std::string&)
{
    return {};
}

std::string UnattendedPrompts::ChooseFolder(const std::string&, const std::string&)
{
    return {};
}

bool UnattendedPrompts::ChooseColour(unsigned long&)
{
    return false;
}

IPrompts::SaveFeedAnswer UnattendedPrompts::AskSaveFeed(const std::string& message, bool)
{
    Ask(message);
    return {};
}

// The askOnExit reference is left untouched, so the caller's value stays as it was.
IPrompts::Answer UnattendedPrompts::AskOnExit(const std::string& message, int&)
{
    Ask(message);
    return Cancel;
}

IPrompts::Answer UnattendedPrompts::AskUploadWithErrors(const std::string& message, bool&)
{
    Ask(message);
    return No;
}

IPrompts::Answer UnattendedPrompts::AskYesNoWithBox(const std::string& message, const std::string&, bool&)
{
    Ask(message);
    return No;
}
