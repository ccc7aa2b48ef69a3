#pragma once

#include "gui/workspace/WizardPageBase.h"

#include <string>

class QLineEdit;

// The feed's title, which every feed needs: Next waits for one. The box shows what was entered
// here before (empty at first) each time the page is shown.
class CWizardPage2 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage2;
    static constexpr int kSubtitleKey = 23002;
    static constexpr int kTitleId = 1058;

    explicit CWizardPage2(CXPropertySheet& sheet);

    void Activate() override;
    bool isComplete() const override;
    bool validatePage() override;

private:
    QLineEdit* m_pEdit;
    std::string m_entered;
};
