#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormPage.h"

class CDescriptionEdit;
class QLineEdit;
class QPushButton;

// Channel page "Feed": title, link and description of the current feed.
class CFormFeed1_20 : public CFormPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFeed;
    static constexpr int kTitleId = 1034;
    static constexpr int kLinkId = 1035;
    static constexpr int kDescriptionId = 1036;
    static constexpr int kHtmlEditorId = 1109;

    explicit CFormFeed1_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;
    // The "HTML Editor" button: the description in the HTML editor; on OK the result replaces
    // the description and is written.
    void EditHtml();

    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* LinkEdit() const { return m_pLink; }
    CDescriptionEdit* DescriptionEdit() const { return m_pDescription; }
    QPushButton* HtmlEditorButton() const { return m_pHtmlEditor; }

private:
    void OnTitleEdited(const QString& text);
    void OnLinkEdited(const QString& text);
    void WriteDescription();

    QLineEdit* m_pTitle;
    QLineEdit* m_pLink;
    CDescriptionEdit* m_pDescription;
    QPushButton* m_pHtmlEditor;
};
