#include "gui/workspace/WizardPage3.h"

#include "core/feed/FeedDocument.h"

#include <QPlainTextEdit>

CWizardPage3::CWizardPage3(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId);
    m_pEdit = AddTextEdit(kDescriptionId);
    FinishPage();
}

void CWizardPage3::Activate()
{
    m_pEdit->clear();
}

bool CWizardPage3::validatePage()
{
    Feed().m_channel.m_description = m_pEdit->toPlainText().toStdString();
    return true;
}
