/*
 * Puts the save question and turns the button pressed into a SaveFeedAnswer. Ask sets the message
 * and the single flag, runs the dialog modally and reads the answer; showEvent moves those two
 * values into the controls, because the constructor runs before they are set. Ja and Nein both
 * accept the dialog and differ in m_save, while a rejected dialog means cancel.
 */
#include "gui/workspace/DlgSaveFeed.h"

#include "core/app/AppContext.h"
#include "gui/common/TranslateWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSaveFeed::CDlgSaveFeed(const CAppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Feed(s) speichern"));

    m_pMessage = new QLabel(this);
    // Plain text, so that a "<" in the message is shown as it is instead of being taken for
    // markup.
    m_pMessage->setTextFormat(Qt::PlainText);
    SetControlId(m_pMessage, kMessageId);
    m_pMessage->setWordWrap(true);
    m_pMessage->setMinimumSize(340, 64);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pForAll = new QCheckBox(QStringLiteral("Aktion für alle Feeds durchführen"), this);
    SetControlId(m_pForAll, kForAllId);

    auto* buttons = new QDialogButtonBox(this);
    m_pYes = buttons->addButton(QStringLiteral("Ja"), QDialogButtonBox::YesRole);
    SetControlId(m_pYes, kYesId);
    m_pNo = buttons->addButton(QStringLiteral("Nein"), QDialogButtonBox::NoRole);
    SetControlId(m_pNo, kNoId);
    m_pCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    SetControlId(m_pCancel, kCancelId);
    m_pYes->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMessage, 1);
    layout->addWidget(m_pForAll);
    layout->addWidget(buttons);

    connect(m_pYes, &QPushButton::clicked, this, &CDlgSaveFeed::OnYes);
    connect(m_pNo, &QPushButton::clicked, this, &CDlgSaveFeed::OnNo);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this, kLanguageSection, m_context.m_pLanguageTable);
}

IPrompts::SaveFeedAnswer CDlgSaveFeed::Ask(
    const CAppContext& context, QWidget* parent, const std::string& message, bool single)
{
    CDlgSaveFeed dialog(context, parent);
    dialog.m_message = message;
    dialog.m_single = single ? 1 : 0;
    dialog.exec();
    return dialog.Answer();
}

IPrompts::SaveFeedAnswer CDlgSaveFeed::Answer() const
{
    // Abbrechen, Escape and the title bar's close end in Rejected; both flags are then reported as
    // 0, whatever the box shows.
    if (result() != QDialog::Accepted)
        return {IPrompts::Cancel, 0, 0};
    return {IPrompts::Ok, m_forAll, m_save};
}

// The caller fills m_message and m_single between construction and showing.
void CDlgSaveFeed::showEvent(QShowEvent* event)
{
    // Show events can come more than once; the controls are set at the first.
    if (!m_bInitialised) {
        m_bInitialised = true;
        m_pMessage->setText(QString::fromStdString(m_message));
        // For a single feed the box stays disabled and unticked, so m_forAll comes out as 0.
        m_pForAll->setEnabled(!m_single);
    }
    QDialog::showEvent(event);
}

void CDlgSaveFeed::OnYes()
{
    m_forAll = m_pForAll->isChecked() ? 1 : 0;
    m_save = 1;
    accept();
}

void CDlgSaveFeed::OnNo()
{
    m_forAll = m_pForAll->isChecked() ? 1 : 0;
    m_save = 0;
    accept();
}
