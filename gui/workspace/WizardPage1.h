#pragma once

#include "gui/workspace/WizardPageBase.h"

// The wizard's welcome: what it does and how to leave it.
class CWizardPage1 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage1;
    static constexpr int kIntroductionId = 1028;

    explicit CWizardPage1(CXPropertySheet& sheet);
};
