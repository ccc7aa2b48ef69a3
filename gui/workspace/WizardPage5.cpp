#include "gui/workspace/WizardPage5.h"

CWizardPage5::CWizardPage5(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, 0)
{
    AddText(kTextId);
    // QWizard then offers Finish here although more pages follow.
    setFinalPage(true);
    FinishPage();
}
