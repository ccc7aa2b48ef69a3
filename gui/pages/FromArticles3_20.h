/*
 * Declares a form page of four line edits with their labels; one override switches them on and
 * off, the other loads them from an article.
 */
#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormArticlePage.h"

class QLabel;
class QLineEdit;

// "Artikel (Optional 3)": the article's source and category, each with its URL.
class CFromArticles3_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticle3;
    // The constructor attaches these numbers to the edits with SetControlId.
    enum ControlId { kSourceId = 1006, kSourceUrlId = 1070, kCategoryId = 1040, kCategoryDomainId = 1071 };

    explicit CFromArticles3_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    QLineEdit* SourceEdit() const { return m_pSource; }
    QLineEdit* SourceUrlEdit() const { return m_pSourceUrl; }
    QLineEdit* CategoryEdit() const { return m_pCategory; }
    QLineEdit* CategoryDomainEdit() const { return m_pCategoryDomain; }

protected:
    void SetControlsEnabled(bool enabled) override;
    // A null article empties the four edits.
    void Fill(const CFeedArticle* article) override;

private:
    // The edits must stay declared before the labels, whose initialisers pass them to MakeLabel.
    QLineEdit* m_pSource;
    QLineEdit* m_pSourceUrl;
    QLineEdit* m_pCategory;
    QLineEdit* m_pCategoryDomain;
    QLabel* m_pSourceGroupLabel;
    QLabel* m_pSourceLabel;
    QLabel* m_pSourceUrlLabel;
    QLabel* m_pCategoryGroupLabel;
    QLabel* m_pCategoryLabel;
    QLabel* m_pCategoryDomainLabel;
};
