#pragma once

#include "gui/workspace/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Options page "Feed": the folder for new feeds, the HTML editor's font, and what the program
// fills in by itself (the change date of a changed feed, a GUID of each new article, editor,
// language and the format's documentation address, docs, of a new feed).
class CFormFeedSetting : public COptionsPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionOptionsFeed;
    static constexpr int kFeedPathId = 1068;
    static constexpr int kSearchId = 1026;
    static constexpr int kAutoLastModifiedId = 1130;
    static constexpr int kFontId = 1126;
    static constexpr int kAutoFillEditorId = 1127;
    static constexpr int kAutoFillLanguageId = 1128;
    static constexpr int kAutoFillDocsId = 1129;
    // Its text is a program text, not one of this window's: the control id has none.
    static constexpr int kNewArticleGuidId = 1131;
    static constexpr int kNewArticleGuidKey = 50101;

    explicit CFormFeedSetting(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The first font family whose name begins with the setting; -1 when none does.
    static int FontIndex(const QStringList& families, const QString& font);

protected:
    void Fill() override;
    void FillTexts() override;

private:
    void OnSearch();

    QLineEdit* m_pFeedPath;
    QPushButton* m_pSearch;
    QCheckBox* m_pAutoLastModified;
    QCheckBox* m_pNewArticleGuid;
    QComboBox* m_pFont;
    QCheckBox* m_pAutoFill[3];
};
