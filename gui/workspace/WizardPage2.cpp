/*
 * Asks for the feed's title, holds Next back while the box is blank, and writes the title to the
 * feed on Next.
 */
#include "gui/workspace/WizardPage2.h"

#include "core/feed/FeedDocument.h"
#include "gui/workspace/XPropertySheet.h"

#include <QLabel>
#include <QLineEdit>

CWizardPage2::CWizardPage2(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId)->setAlignment(Qt::AlignCenter);
    m_pEdit = AddLineEdit(kTitleId);
    FinishPage();
    // QWizard asks isComplete again on this signal; without it Next would not follow the typing.
    connect(m_pEdit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
}

void CWizardPage2::Activate()
{
    m_pEdit->setText(QString::fromStdString(m_entered));
}

bool CWizardPage2::isComplete() const
{
    return !m_pEdit->text().trimmed().isEmpty();
}

bool CWizardPage2::validatePage()
{
    // Kept for Activate, which refills the box from it.
    m_entered = m_pEdit->text().toStdString();
    Sheet().Editor().SetField(FeedField::kTitle, m_entered);
    return true;
}
