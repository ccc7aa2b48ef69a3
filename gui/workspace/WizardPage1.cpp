#include "gui/workspace/WizardPage1.h"

#include <QFont>
#include <QLabel>

CWizardPage1::CWizardPage1(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, 0)
{
    QLabel* welcome = AddText(kTextId);
    QFont font = welcome->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    welcome->setFont(font);
    AddText(kIntroductionId);
    FinishPage();
}
