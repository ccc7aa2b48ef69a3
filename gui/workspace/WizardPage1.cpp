#include "gui/workspace/WizardPage1.h"

#include "core/app/AppContext.h"
#include "gui/common/QtText.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

CWizardPage1::CWizardPage1(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, 0)
{
    QLabel* welcome = AddText(kTextId);
    QFont font = welcome->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    welcome->setFont(font);
    AddText(kIntroductionId);
    // Its text names it for screen readers; the marked letter reaches it with Alt.
    m_pPodcast = new QCheckBox(Q(Context().LangText(kPodcastKey)), this);
    Layout()->addWidget(m_pPodcast);
    registerField(QLatin1String(kPodcastField), m_pPodcast);
    FinishPage();
}
