/*
 * Declares the page that edits an article's description: Activate loads the box from the article,
 * and validatePage and cleanupPage both save it through Store.
 */
#pragma once

#include "gui/workspace/WizardPageBase.h"

class QPlainTextEdit;

// The article's description, stored on Next and on Back.
class CWizardPage7 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage7;
    static constexpr int kSubtitleKey = 23006;
    static constexpr int kDescriptionId = 1036;

    explicit CWizardPage7(CXPropertySheet& sheet);

    void Activate() override;
    bool validatePage() override;
    void cleanupPage() override;

private:
    void Store();

    QPlainTextEdit* m_pEdit;
};
