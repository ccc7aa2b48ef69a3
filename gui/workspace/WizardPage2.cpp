#include "gui/workspace/WizardPage2.h"

#include "core/feed/FeedDocument.h"

#include <QLabel>
#include <QLineEdit>

CWizardPage2::CWizardPage2(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId)->setAlignment(Qt::AlignCenter);
    m_pEdit = AddLineEdit(kTitleId);
    FinishPage();
}

void CWizardPage2::Activate()
{
    m_pEdit->clear();
}

bool CWizardPage2::validatePage()
{
    if (!m_pEdit->text().isEmpty())
        Feed().m_channel.m_title = m_pEdit->text().toStdString();
    return true;
}
