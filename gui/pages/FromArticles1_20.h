#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormArticlePage.h"

class CDescriptionEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Artikel (Optional 1)": the article's title, link and description, and the HTML editor on the
// description.
class CFromArticles1_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticle1;
    enum ControlId {
        kTitleId = 1058,
        kLinkId = 1035,
        kDescriptionId = 1036,
        kHtmlEditorId = 1109,
        kExtensionsId = 1030
    };

    explicit CFromArticles1_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* LinkEdit() const { return m_pLink; }
    CDescriptionEdit* DescriptionEdit() const { return m_pDescription; }
    // How many elements the editor does not model the article carries (kept as they are); shown
    // only where there are any.
    QLabel* ExtensionsCount() const { return m_pExtensions; }
    QPushButton* HtmlEditorButton() const { return m_pHtmlEditor; }

    // Runs the HTML editor on the shown article's description; on OK its result is written as
    // if typed into the description.
    void EditHtml();

protected:
    void SetControlsEnabled(bool enabled) override;
    void Fill(const CFeedArticle* article) override;

private:
    void WriteDescription();

    QLineEdit* m_pTitle;
    QLineEdit* m_pLink;
    CDescriptionEdit* m_pDescription;
    QPushButton* m_pHtmlEditor;
    QLabel* m_pTitleLabel;
    QLabel* m_pLinkLabel;
    QLabel* m_pDescriptionLabel;
    QLabel* m_pExtensionsLabel;
    QLabel* m_pExtensions;
};
