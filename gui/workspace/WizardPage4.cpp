#include "gui/workspace/WizardPage4.h"

#include "core/feed/FeedDocument.h"

#include <QLineEdit>

CWizardPage4::CWizardPage4(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId);
    m_pEdit = AddLineEdit(kLinkId);
    FinishPage();
}

void CWizardPage4::Activate()
{
    m_pEdit->clear();
}

bool CWizardPage4::validatePage()
{
    Feed().m_channel.m_link = m_pEdit->text().toStdString();
    return true;
}
