/*
 * Asks for the feed's link and writes it to the feed on Next, once ConfirmLink accepts it.
 */
#include "gui/workspace/WizardPage4.h"

#include "core/feed/FeedDocument.h"
#include "gui/workspace/XPropertySheet.h"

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
    // False keeps the wizard on this page with nothing stored.
    if (!ConfirmLink(m_pEdit))
        return false;
    Sheet().Editor().SetField(FeedField::kLink, m_pEdit->text().toStdString());
    return true;
}
