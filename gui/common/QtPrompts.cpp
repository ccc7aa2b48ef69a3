/*
 * Puts the program's questions to the user in modal Qt dialogs, converting UTF-8 strings to
 * QString on the way in and back on the way out. A modal dialog runs its own event loop, so
 * Abandon can be called while one is open. That is why several prompts test m_abandoned twice:
 * before the dialog, to show nothing, and after it, to discard an answer that came as the program
 * was ending. A cancelled file or folder dialog returns an empty result, the same as an abandoned
 * one.
 */
#include "gui/common/QtPrompts.h"

#include "core/app/AppContext.h"
#include "core/app/TextKeys.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/QtText.h"

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace {

QMessageBox::Icon BoxIcon(IPrompts::Icon icon)
{
    switch (icon) {
    case IPrompts::Information:
        return QMessageBox::Information;
    case IPrompts::Error:
        return QMessageBox::Critical;
    case IPrompts::Question:
        return QMessageBox::Question;
    case IPrompts::Warning:
        // Warning shares the final return with values outside the enum, so the function has a
        // result for any input.
        break;
    }
    return QMessageBox::Warning;
}

}  // namespace

QString CQtPrompts::Caption() const
{
    return Q(m_context.LangText(TextKey::kProgramName));
}

void CQtPrompts::Message(const std::string& text, Icon icon)
{
    if (m_abandoned)
        return;
    QMessageBox box(BoxIcon(icon), Caption(), Q(text), QMessageBox::Ok, m_owner);
    // By default Qt guesses the format, and a message quoting a tag such as "<i>" would lose it to
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

IPrompts::Answer CQtPrompts::AskYesNo(const std::string& text)
{
    if (m_abandoned)
        return No;
    QMessageBox box(QMessageBox::Question, Caption(), Q(text), QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setTextFormat(Qt::PlainText);
    // Closing the box without Yes counts as No, and so does a Yes that arrives once the program is
    // ending.
    return box.exec() == QMessageBox::Yes && !m_abandoned ? Yes : No;
}

IPrompts::Answer CQtPrompts::AskYesNoCancel(const std::string& text)
{
    if (m_abandoned)
        return Cancel;
    QMessageBox box(
        QMessageBox::Question, Caption(), Q(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_owner);
    box.setTextFormat(Qt::PlainText);
    const int answer = box.exec();
    // Tested before the answer is read, so that even a clicked Yes or No turns into Cancel.
    if (m_abandoned)
        return Cancel;
    switch (answer) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Covers the Cancel button as well as closing the box.
    default:
        return Cancel;
    }
}

QString CQtPrompts::QtFilter(const std::vector<FileFilter>& filters)
{
    // Matches just the last bracketed group with the blanks around it: "Images (old) (*.png)"
    // becomes "Images (old)". Otherwise the patterns would stand in the label twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList parts;
    for (const FileFilter& filter : filters) {
        QString label = Q(filter.label).remove(trailingPatterns);
        // Qt separates patterns by blanks. "*.rss; *.xml" first gets two blanks in a row, which
        // simplified() folds into one.
        QString patterns = Q(filter.pattern).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        parts << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    // Two semicolons are Qt's separator between whole filters.
    return parts.join(QStringLiteral(";;"));
}

std::string CQtPrompts::ChooseOpenFile(const std::vector<FileFilter>& filters, const std::string& startFolder)
{
    if (m_abandoned)
        return {};
    const QString chosen = QFileDialog::getOpenFileName(m_owner, Caption(), Q(startFolder), QtFilter(filters));
    return m_abandoned ? std::string() : chosen.toStdString();
}

std::vector<std::string> CQtPrompts::ChooseOpenFiles(
    const std::vector<FileFilter>& filters, const std::string& startFolder)
{
    if (m_abandoned)
        return {};
    const QStringList chosen = QFileDialog::getOpenFileNames(m_owner, Caption(), Q(startFolder), QtFilter(filters));
    std::vector<std::string> paths;
    if (m_abandoned)
        return paths;
    for (const QString& path : chosen)
        paths.push_back(path.toStdString());
    return paths;
}

std::string CQtPrompts::ChooseSaveFile(
    const std::vector<FileFilter>& filters, const std::string& startFolder, const std::string& proposedName)
{
    if (m_abandoned)
        return {};
    QString start = Q(startFolder);
    // The proposed name preselects the file inside the start folder: "/home/feeds/" and "news.xml"
    // give "/home/feeds/news.xml". Without a folder the name stands alone.
    if (!proposedName.empty())
        start = start.isEmpty() ? Q(proposedName) : QDir(start).filePath(Q(proposedName));
    QFileDialog dialog(m_owner, Caption(), start, QtFilter(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Applies when the user types a name without a suffix: "news" is returned as "news.xml". The
    // static getSaveFileName has no such setting, hence the dialog object.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || m_abandoned)
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

std::string CQtPrompts::ChooseFolder(const std::string& title, const std::string& startFolder)
{
    if (m_abandoned)
        return {};
    QString folder = QFileDialog::getExistingDirectory(m_owner, Q(title), Q(startFolder));
    if (folder.isEmpty() || m_abandoned)
        return {};
    // Callers can append a file name directly; the root folder already has its slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder.toStdString();
}

bool CQtPrompts::ChooseColour(unsigned long& colour)
{
    if (m_abandoned)
        return false;
    // The colour holds red in its lowest byte, then green, then blue, the reverse of the usual
    // RRGGBB notation: 0xFF8000 is red 0, green 128, blue 255.
    const QColor initial(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(initial, m_owner, Caption());
    // Cancelling gives an invalid colour; the caller's value then stays as it was.
    if (!chosen.isValid() || m_abandoned)
        return false;
    colour = static_cast<unsigned long>(chosen.red()) | (static_cast<unsigned long>(chosen.green()) << 8)
        | (static_cast<unsigned long>(chosen.blue()) << 16);
    return true;
}

IPrompts::SaveFeedAnswer CQtPrompts::AskSaveFeed(const std::string& message, bool single)
{
    // m_abandoned is private to this class, so it has to be tested before the base version asks
    // its question.
    if (m_abandoned)
        return {};
    return IPrompts::AskSaveFeed(message, single);
}

IPrompts::Answer CQtPrompts::AskOnExit(const std::string& message, int& askOnExit)
{
    // The caller's askOnExit is left untouched in this case.
    if (m_abandoned)
        return Cancel;
    return IPrompts::AskOnExit(message, askOnExit);
}

IPrompts::Answer CQtPrompts::AskUploadWithErrors(const std::string& message, bool& dontAskAgain)
{
    QMessageBox box(QMessageBox::Warning, Caption(), Q(message), QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter at once must not start an upload with errors.
    box.setDefaultButton(QMessageBox::No);
    auto* dontAsk = new QCheckBox(Q(m_context.LangText(CValidationRules::kDontAskUploadKey)), &box);
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    // The tick is taken over with either answer, so No can also switch off the question. It is
    // read while the box, which owns the check box, still exists.
    dontAskAgain = dontAsk->isChecked();
    return yes ? Yes : No;
}

IPrompts::Answer CQtPrompts::AskYesNoWithBox(const std::string& message, const std::string& boxText, bool& boxTicked)
{
    // Returns before boxTicked is written, so the caller's value survives.
    if (m_abandoned)
        return No;
    QMessageBox box(QMessageBox::Question, Caption(), Q(message), QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(QMessageBox::No);
    auto* check = new QCheckBox(Q(boxText), &box);
    box.setCheckBox(check);
    const bool yes = box.exec() == QMessageBox::Yes;
    // Written for Yes and No alike; the caller decides whether a tick counts together with a No.
    boxTicked = check->isChecked();
    return yes ? Yes : No;
}
