/*
 * Takes the feed's description as plain text and writes it to the feed on Next; an empty box
 * stores an empty description.
 */
#include "gui/workspace/WizardPage3.h"

#include "gui/workspace/XPropertySheet.h"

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
    Sheet().Editor().SetField(FeedField::kDescription, m_pEdit->toPlainText().toStdString());
    return true;
}
