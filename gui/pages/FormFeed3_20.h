#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormPage.h"

#include <string>

class CDescriptionEdit;
class CDigitEdit;
class QLineEdit;
class QPushButton;

// Channel page "Bild": the channel image's address, title, link, size and description.
class CFormFeed3_20 : public CFormPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFeedImage;
    static constexpr int kUrlId = 1057;
    static constexpr int kTitleId = 1058;
    static constexpr int kLinkId = 1035;
    static constexpr int kHeightId = 1059;
    static constexpr int kWidthId = 1014;
    static constexpr int kDescriptionId = 1036;
    static constexpr int kHtmlEditorId = 1109;

    explicit CFormFeed3_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;
    // The "HTML Editor" button: the image description in the HTML editor; on OK the result
    // replaces the description and is written.
    void EditHtml();

    QLineEdit* UrlEdit() const { return m_pUrl; }
    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* LinkEdit() const { return m_pLink; }
    CDigitEdit* HeightEdit() const { return m_pHeight; }
    CDigitEdit* WidthEdit() const { return m_pWidth; }
    CDescriptionEdit* DescriptionEdit() const { return m_pDescription; }
    QPushButton* HtmlEditorButton() const { return m_pHtmlEditor; }

private:
    void BindText(QLineEdit* edit, FeedField field);
    void BindSize(QLineEdit* edit, FeedField field);
    void WriteDescription();

    QLineEdit* m_pUrl;
    QLineEdit* m_pTitle;
    QLineEdit* m_pLink;
    CDigitEdit* m_pHeight;
    CDigitEdit* m_pWidth;
    CDescriptionEdit* m_pDescription;
    QPushButton* m_pHtmlEditor;
};
