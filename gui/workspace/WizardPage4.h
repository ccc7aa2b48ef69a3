#pragma once

#include "gui/workspace/WizardPageBase.h"

class QLineEdit;

// The feed's link: the web page that belongs to the feed. The box starts empty each time the page is shown.
class CWizardPage4 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage4;
    static constexpr int kSubtitleKey = 23004;
    static constexpr int kLinkId = 1035;

    explicit CWizardPage4(CXPropertySheet& sheet);

    void Activate() override;
    bool validatePage() override;

private:
    QLineEdit* m_pEdit;
};
