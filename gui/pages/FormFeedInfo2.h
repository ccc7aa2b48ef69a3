#pragma once

#include "gui/pages/FormPage.h"

#include <span>
#include <string>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The page "XML Style Sheet": the encoding of the feed file's XML declaration and the
// pseudo-attributes of the xml-stylesheet instruction in front of the feed, written into the
// current feed as the user changes them. "Suchen..." copies a style-sheet file beside the feed
// file and makes its bare name the href.
class CFormFeedInfo2 : public CFormPage {
    Q_OBJECT
public:
    enum ControlId {
        kEncodingId = 1132,
        kTypeId = 1113,
        kHrefId = 1068,
        kBrowseId = 1026,
        kTitleId = 1087,
        kMediaId = 1116,
        kCharsetId = 1114,
    };

    explicit CFormFeedInfo2(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The first row of the encoding list: no encoding.
    static constexpr int kNoEncodingKey = 49100;

    void RefreshFromFeed() override;
    void ApplyLanguage() override;

private:
    using Field = FeedField;

    QLineEdit* AddEdit(QGridLayout& grid, int row, int id, int labelId, int helpKey, Field field, int columns = 2);
    QComboBox* AddChoice(QGridLayout& grid, int row, int id, int labelId, int helpKey,
        std::span<const char* const> entries, Field field);
    // The one way into the document: a changed value is written through the editor.
    void Write(Field field, const std::string& value);
    void OnEncodingChosen(int row);
    // The names of the encoding list in the current language.
    void ShowEncodingNames();
    void OnBrowse();

    QComboBox* m_pEncoding;
    QComboBox* m_pType;
    QLineEdit* m_pHref;
    QPushButton* m_pBrowse;
    QLineEdit* m_pTitle;
    QComboBox* m_pMedia;
    QLineEdit* m_pCharset;
};
