#pragma once

#include "gui/workspace/WizardPageBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shown after the feed's link when page 1 says the feed is a podcast: what the podcast
// directories need of a channel. The author, a category with its subcategory, the cover
// picture's address (or a picture chosen on the disk) and whether the content is explicit. The
// boxes keep what was entered when the user goes back and forth; Finish stores it (Store).
class CWizardPagePodcast : public CWizardPageBase {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionTexts;
    static constexpr int kSubtitleKey = 50581;
    static constexpr int kIntroductionKey = 50582;
    static constexpr int kCategoryKey = 50583;
    static constexpr int kSubcategoryKey = 50584;
    static constexpr int kExplicitKey = 50585;
    static constexpr int kBrowseKey = 50242;
    static constexpr int kNoneKey = 50253;

    explicit CWizardPagePodcast(CXPropertySheet& sheet);

    // The fields written into the wizard's feed as podcast elements of its channel; the itunes
    // namespace is declared on rss with the first of them.
    void Store();

    QLineEdit* AuthorEdit() const { return m_pAuthor; }
    QComboBox* CategoryBox() const { return m_pCategory; }
    QComboBox* SubcategoryBox() const { return m_pSubcategory; }
    QLineEdit* ImageEdit() const { return m_pImage; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QLabel* ImageCheck() const { return m_pImageCheck; }
    QCheckBox* ExplicitBox() const { return m_pExplicit; }

private:
    void FillSubcategories();
    void OnBrowse();
    // A label for a field, which takes its text as the field's accessible name.
    QLabel* FieldLabel(int key, QWidget* field);

    QLineEdit* m_pAuthor;
    QComboBox* m_pCategory;
    QComboBox* m_pSubcategory;
    QLineEdit* m_pImage;
    QPushButton* m_pBrowse;
    QLabel* m_pImageCheck;
    QCheckBox* m_pExplicit;
};
