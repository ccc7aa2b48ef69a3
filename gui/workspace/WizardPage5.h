#pragma once

#include "gui/workspace/WizardPageBase.h"

// The feed is complete: Finish here, or Next to write an article with the wizard. Every article
// written comes back here.
class CWizardPage5 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage5;

    explicit CWizardPage5(CXPropertySheet& sheet);
};
