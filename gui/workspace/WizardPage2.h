#pragma once

#include "gui/workspace/WizardPageBase.h"

class QLineEdit;

// The feed's title; left empty, the proposed title stays. The box starts empty each time the page is shown.
class CWizardPage2 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage2;
    static constexpr int kSubtitleKey = 23002;
    static constexpr int kTitleId = 1058;

    explicit CWizardPage2(CXPropertySheet& sheet);

    void Activate() override;
    bool validatePage() override;

private:
    QLineEdit* m_pEdit;
};
