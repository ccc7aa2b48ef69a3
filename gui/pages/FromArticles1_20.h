#pragma once

#include "app/LanguageTexts.h"
#include "pages/FormArticlePage.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Artikel (Optional 1)": the article's title, link and description, and the HTML editor on the
// description.
class CFromArticles1_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticle1;
    enum ControlId { kTitleId = 1058, kLinkId = 1035, kDescriptionId = 1036, kHtmlEditorId = 1109 };

    explicit CFromArticles1_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* LinkEdit() const { return m_pLink; }
    QPlainTextEdit* DescriptionEdit() const { return m_pDescription; }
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
    QPlainTextEdit* m_pDescription;
    QPushButton* m_pHtmlEditor;
    QLabel* m_pTitleLabel;
    QLabel* m_pLinkLabel;
    QLabel* m_pDescriptionLabel;
};
