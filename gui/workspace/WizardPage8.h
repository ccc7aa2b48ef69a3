#pragma once

#include "gui/workspace/WizardPageBase.h"

class QLineEdit;

// The article's link, stored on Next and on Back; Next returns to page 5.
class CWizardPage8 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage8;
    static constexpr int kSubtitleKey = 23007;
    static constexpr int kLinkId = 1035;

    explicit CWizardPage8(CXPropertySheet& sheet);

    void Activate() override;
    bool validatePage() override;
    void cleanupPage() override;

private:
    void Store();

    QLineEdit* m_pEdit;
};
