/*
 * Puts a yes/no question in a modal dialog and maps the result to IPrompts::Ok or Cancel. The
 * constructor fills m_message with the built-in text, Ask may replace it, and the label receives
 * it only when the dialog is first shown, so a replacement has to come before that. The check box
 * writes straight into the caller's setting, independent of the answer.
 */
#include "gui/workspace/DlgAskOnExit.h"

#include "core/app/AppContext.h"
#include "core/app/TextKeys.h"
#include "gui/common/TranslateWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// askOnExit is kept as a reference, so the caller's variable must outlive the dialog.
CDlgAskOnExit::CDlgAskOnExit(const CAppContext& context, int& askOnExit, QWidget* parent)
    : QDialog(parent), m_askOnExit(askOnExit)
{
    setWindowTitle(QStringLiteral("Tidewright"));

    m_pMessage = new QLabel(this);
    // Plain text keeps Qt from interpreting markup in a message passed in by the caller.
    m_pMessage->setTextFormat(Qt::PlainText);
    SetControlId(m_pMessage, kMessageId);
    m_pMessage->setWordWrap(true);
    m_pMessage->setMinimumWidth(300);

    m_pDontAsk = new QCheckBox(QStringLiteral("Nächstes mal nicht mehr nachfragen"), this);
    SetControlId(m_pDontAsk, kDontAskId);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(QStringLiteral("Ja"), QDialogButtonBox::AcceptRole);
    SetControlId(yes, kYesId);
    QPushButton* no = buttons->addButton(QStringLiteral("Nein"), QDialogButtonBox::RejectRole);
    SetControlId(no, kNoId);
    yes->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMessage, 1);
    layout->addWidget(m_pDontAsk);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The setting follows the box at once: Nein after a tick still turns the question off.
    connect(m_pDontAsk, &QCheckBox::clicked, this, [this](bool checked) { m_askOnExit = checked ? 0 : 1; });

    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
    m_message = context.LangText(TextKey::kReallyQuit);
}

IPrompts::Answer CDlgAskOnExit::Ask(
    const CAppContext& context, QWidget* parent, const std::string& message, int& askOnExit)
{
    CDlgAskOnExit dialog(context, askOnExit, parent);
    if (!message.empty())
        dialog.m_message = message;
    // Closing the dialog with Escape also ends in reject, so it counts as Nein.
    return dialog.exec() == QDialog::Accepted ? IPrompts::Ok : IPrompts::Cancel;
}

void CDlgAskOnExit::showEvent(QShowEvent* event)
{
    // Later shows of the same dialog leave the label as it is, even if m_message has changed
    // since.
    if (!m_bInitialised) {
        m_bInitialised = true;
        m_pMessage->setText(QString::fromStdString(m_message));
    }
    QDialog::showEvent(event);
}
