/*
 * Declares the channel page for the optional feed data. RefreshFromFeed() and ApplyLanguage()
 * override the page base class, while the private handlers take what the user does with the dates,
 * the "now" buttons and the language list. Each control has its own numeric id, and the
 * single-line edits are reached from outside by that id through Edit(), the remaining controls
 * through getters.
 */
#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormPage.h"

#include <string>
#include <vector>

// Forward declarations are enough because the class holds these types by pointer alone; code that
// calls through a getter has to include the widget's own header.
class CDateTimeEdits;
class CDigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Channel page "Feed (Optional)": publication and change dates, people, category, rating,
// generator, language, documentation, time to live and the hours and days to skip.
class CFormFeed2_20 : public CFormPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFeedOptional;
    static constexpr int kPubDateId = 1004;
    static constexpr int kPubTimeId = 1005;
    static constexpr int kPubNowId = 1135;
    static constexpr int kChangeDateId = 1045;
    static constexpr int kChangeTimeId = 1046;
    static constexpr int kChangeNowId = 1134;
    static constexpr int kManagingEditorId = 1037;
    static constexpr int kWebMasterId = 1038;
    static constexpr int kCopyrightId = 1039;
    static constexpr int kCategoryId = 1040;
    static constexpr int kCategoryDomainId = 1083;
    static constexpr int kRatingId = 1041;
    static constexpr int kGeneratorId = 1042;
    static constexpr int kLanguageId = 1043;
    static constexpr int kDocsId = 1044;
    static constexpr int kTtlId = 1079;
    static constexpr int kSkipHoursId = 1077;
    static constexpr int kSkipDaysId = 1078;
    // The first row of the language list: no language.
    static constexpr int kNoLanguageKey = 37001;
    static constexpr int kClearDateKey = 49064;
    static constexpr int kSkipHoursHintKey = 49065;
    static constexpr int kSkipDaysHintKey = 49066;

    explicit CFormFeed2_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;
    void ApplyLanguage() override;

    CDateTimeEdits* PubDate() const { return m_pPubDate; }
    CDateTimeEdits* ChangeDate() const { return m_pChangeDate; }
    QPushButton* PubNowButton() const { return m_pPubNow; }
    QPushButton* ChangeNowButton() const { return m_pChangeNow; }
    QComboBox* LanguageList() const { return m_pLanguage; }
    CDigitEdit* TtlEdit() const { return m_pTtl; }
    // The single-line edit with this control id; null for another id.
    QLineEdit* Edit(int controlId) const;

private:
    // Ties an edit to the feed field it stands for, so that one piece of code can serve the whole
    // row of edits instead of one handler per field.
    struct TextEdit {
        QLineEdit* edit;
        FeedField field;
    };

    QLineEdit* AddTextEdit(QLineEdit* edit, int controlId, FeedField field);
    void OnPubDateChanged();
    void OnChangeDateChanged();
    void OnPubNow();
    void OnChangeNow();
    void OnLanguageActivated(int row);
    void SetAccessibleNames();

    // The pointers start out null, so a getter called before the constructor has made its control
    // returns null rather than garbage.
    CDateTimeEdits* m_pPubDate = nullptr;
    QLabel* m_pPubLabel = nullptr;
    QPushButton* m_pPubNow = nullptr;
    CDateTimeEdits* m_pChangeDate = nullptr;
    QLabel* m_pChangeLabel = nullptr;
    QPushButton* m_pChangeNow = nullptr;
    QComboBox* m_pLanguage = nullptr;
    CDigitEdit* m_pTtl = nullptr;
    QLineEdit* m_pSkipHours = nullptr;
    QLineEdit* m_pSkipDays = nullptr;
    // Holds plain pointers: emptying the vector deletes no widget.
    std::vector<TextEdit> m_edits;
};
