#pragma once

#include "gui/workspace/WizardPageBase.h"

class QCheckBox;

// The wizard's welcome: what it does and how to leave it, and whether the feed is a podcast,
// which adds the podcast page after the feed's link.
class CWizardPage1 : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWizardPage1;
    static constexpr int kIntroductionId = 1028;
    static constexpr int kPodcastKey = 50580;
    // The wizard field that holds the podcast box's state.
    static constexpr const char* kPodcastField = "podcast";

    explicit CWizardPage1(CXPropertySheet& sheet);

    QCheckBox* PodcastBox() const { return m_pPodcast; }

private:
    QCheckBox* m_pPodcast;
};
