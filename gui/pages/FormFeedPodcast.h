#pragma once

#include "core/app/LanguageTexts.h"
#include "core/feed/PodcastFields.h"
#include "gui/pages/FormPage.h"

#include <array>
#include <string>

class CPodcastFieldSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QTableView;

// Channel page "Podcast": the podcast fields of the channel (author, owner, cover, categories,
// explicit, type, texts, the directories' flags, GUID, lock, funding and the people), read from
// and written into its kept elements. Each change is one step of the feed's editor named after
// the field; typing on into the same field continues it.
class CFormFeedPodcast : public CFormPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionTexts;
    static constexpr int kCaptionKey = 50240;
    static constexpr int kBrowseKey = 50242;
    static constexpr int kMakeGuidKey = 50243;
    static constexpr int kAddPersonKey = 50244;
    static constexpr int kRemovePersonKey = 50245;
    static constexpr int kPersonColumnKeys[] = {50246, 50247, 50248, 50249, 50250};
    static constexpr int kCategoryNameKey = 50251;
    static constexpr int kSubcategoryNameKey = 50252;
    static constexpr int kNoneKey = 50253;
    static constexpr int kNoSelfLinkKey = 50259;

    explicit CFormFeedPodcast(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;
    void ApplyLanguage() override;

    // The control that shows the field; null for one the page doesn't show.
    QWidget* FieldWidget(CPodcastFields::Field field) const;
    QComboBox* CategoryBox(size_t row) const { return m_categories[row]; }
    QComboBox* SubcategoryBox(size_t row) const { return m_subcategories[row]; }
    QPushButton* BrowseImageButton() const { return m_pBrowseImage; }
    QPushButton* MakeGuidButton() const { return m_pMakeGuid; }
    QLabel* ImageCheck() const { return m_pImageCheck; }
    QTableView* Persons() const { return m_pPersons; }
    QPushButton* AddPersonButton() const { return m_pAddPerson; }
    QPushButton* RemovePersonButton() const { return m_pRemovePerson; }

    // Scrolls the page to a control of it.
    void EnsureVisible(QWidget* control);
    // What the picture is as a cover: fits, or why not (pixel size, format, unreadable).
    QString CheckCover(const QString& path) const;

private:
    void Write(CPodcastFields::Field field, const std::string& value);
    void WriteChange(int stepName, CPodcastFields::Change change);
    void OnCategoryActivated(size_t row);
    void OnPersonChanged(int row);
    void OnBrowseImage();
    void OnMakeGuid();
    void FillSubcategories(size_t row, const QString& category);
    void SetTexts();

    CPodcastFieldSet* m_pFields;
    QScrollArea* m_pScroll = nullptr;
    QLineEdit* m_pImage = nullptr;
    QPlainTextEdit* m_pSummary = nullptr;
    QPushButton* m_pBrowseImage = nullptr;
    QLabel* m_pImageCheck = nullptr;
    QLineEdit* m_pGuid = nullptr;
    QPushButton* m_pMakeGuid = nullptr;
    QLabel* m_pCategoriesLabel = nullptr;
    std::array<QComboBox*, CPodcastFields::kMaxCategories> m_categories {};
    std::array<QComboBox*, CPodcastFields::kMaxCategories> m_subcategories {};
    QLabel* m_pPersonsLabel = nullptr;
    QTableView* m_pPersons = nullptr;
    QStandardItemModel* m_pPersonModel = nullptr;
    QPushButton* m_pAddPerson = nullptr;
    QPushButton* m_pRemovePerson = nullptr;
};
