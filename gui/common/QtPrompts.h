#pragma once

#include "core/app/Prompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

struct CAppContext;

// The prompts as real dialogs: QMessageBox for messages and questions, QFileDialog for files
// and folders, QColorDialog for colours. Boxes are owned by the main window once there is one;
// before that (start-up) they have no owner.
class CQtPrompts : public IPrompts {
public:
    explicit CQtPrompts(const CAppContext& context) : m_context(context) {}

    void SetOwner(QWidget* owner) { m_owner = owner; }

    // The program is ending: every later prompt answers at once as if cancelled (Nein to a Yes/No
    // question), showing nothing. Dialogs on show are the caller's to close.
    virtual void Abandon() { m_abandoned = true; }
    bool Abandoned() const { return m_abandoned; }

    void Message(const std::string& text, Icon icon = Warning) override;
    Answer AskYesNo(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::string ChooseOpenFile(const std::vector<FileFilter>& filters, const std::string& startFolder) override;
    std::vector<std::string> ChooseOpenFiles(
        const std::vector<FileFilter>& filters, const std::string& startFolder) override;
    std::string ChooseSaveFile(const std::vector<FileFilter>& filters, const std::string& startFolder,
        const std::string& proposedName) override;
    // The chosen folder ends in "/".
    std::string ChooseFolder(const std::string& title, const std::string& startFolder) override;
    bool ChooseColour(unsigned long& colour) override;
    // Plain questions here; the workspace's prompts show the program's own dialogs instead.
    SaveFeedAnswer AskSaveFeed(const std::string& message, bool single) override;
    Answer AskOnExit(const std::string& message, int& askOnExit) override;
    // A Yes/No box with the program's own check box below the question.
    Answer AskUploadWithErrors(const std::string& message, bool& dontAskAgain) override;
    Answer AskYesNoWithBox(const std::string& message, const std::string& boxText, bool& boxTicked) override;

    // "RSS Dateien (*.rss,*.xml,*.rdf)" with "*.rss;*.xml;*.rdf" becomes
    // "RSS Dateien (*.rss *.xml *.rdf)", the form QFileDialog reads its patterns from.
    static QString QtFilter(const std::vector<FileFilter>& filters);

protected:
    const CAppContext& Context() const { return m_context; }
    QWidget* Owner() const { return m_owner; }

private:
    QString Caption() const;

    const CAppContext& m_context;
    QPointer<QWidget> m_owner;
    bool m_abandoned = false;
};
