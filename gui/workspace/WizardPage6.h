#pragma once

#include "gui/workspace/WizardPageBase.h"

class QLineEdit;

// The title of the article begun on this page; left empty, the default title stays. Back takes the article back.
class CWizardPage6 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage6;
    static constexpr int kSubtitleKey = 23005;
    static constexpr int kTitleId = 1112;

    explicit CWizardPage6(CXPropertySheet& sheet);

    void initializePage() override;
    void Activate() override;
    bool validatePage() override;
    void cleanupPage() override;

private:
    void Store();

    QLineEdit* m_pEdit;
};
