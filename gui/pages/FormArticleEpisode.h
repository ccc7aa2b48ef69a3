#pragma once

#include "core/app/LanguageTexts.h"
#include "core/feed/PodcastFields.h"
#include "gui/pages/FormArticlePage.h"

#include <string>

class CPodcastFieldSet;
class QLabel;
class QLineEdit;

// Article page "Episode": the podcast fields of the article (episode title, number, season,
// type, duration, explicit, image, transcript and chapters), read from and written into its kept
// elements, each change one step named after the field.
class CFormArticleEpisode : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionTexts;
    static constexpr int kCaptionKey = 50241;
    static constexpr int kDurationHintKey = 50269;
    static constexpr int kBadDurationKey = 50270;

    explicit CFormArticleEpisode(IWorkspaceHost& host, QWidget* parent = nullptr);

    void ApplyLanguage() override;

    // The control that shows the field; null for one the page doesn't show.
    QWidget* FieldWidget(CPodcastFields::Field field) const;
    QLabel* DurationCheck() const { return m_pDurationCheck; }

protected:
    void SetControlsEnabled(bool enabled) override;
    void Fill(const CFeedArticle* article) override;

private:
    void Write(CPodcastFields::Field field, const std::string& value);
    // The duration the user left, in h:mm:ss when it reads as a time.
    void OnDurationFinished();

    CPodcastFieldSet* m_pFields;
    QLineEdit* m_pDuration = nullptr;
    QLabel* m_pDurationLabel = nullptr;
    QLabel* m_pDurationCheck = nullptr;
};
