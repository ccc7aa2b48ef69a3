#pragma once

#include "gui/workspace/WizardPageBase.h"

class QPlainTextEdit;

// The feed's description. The box starts empty each time the page is shown.
class CWizardPage3 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage3;
    static constexpr int kSubtitleKey = 23003;
    static constexpr int kDescriptionId = 1036;

    explicit CWizardPage3(CXPropertySheet& sheet);

    void Activate() override;
    bool validatePage() override;

private:
    QPlainTextEdit* m_pEdit;
};
