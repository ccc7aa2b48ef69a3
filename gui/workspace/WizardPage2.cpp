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
}

void CWizardPage2::Activate()
{
    m_pEdit->clear();
}

bool CWizardPage2::validatePage()
{
    if (!m_pEdit->text().isEmpty())
        Sheet().Editor().SetField(FeedField::kTitle, m_pEdit->text().toStdString());
    return true;
}
