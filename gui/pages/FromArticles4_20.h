#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/EnclosureCheckButton.h"
#include "gui/pages/FormArticlePage.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

// "Anhang (Enclosure)": the article's enclosure, its URL, size in bytes and MIME type.
class CFromArticles4_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticleEnclosure;
    enum ControlId { kUrlId = 1057, kLengthId = 1063, kTypeId = 1015 };

    explicit CFromArticles4_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The types the MIME box offers, in this order.
    static QStringList MimeTypes();

    QLineEdit* UrlEdit() const { return m_pUrl; }
    QLineEdit* LengthEdit() const { return m_pLength; }
    QComboBox* TypeBox() const { return m_pType; }
    CEnclosureCheckButton* CheckButton() const { return m_pCheck; }

    void ApplyLanguage() override;

protected:
    void SetControlsEnabled(bool enabled) override;
    void Fill(const CFeedArticle* article) override;

private:
    void WriteLength(const QString& text);
    // What writes the server's facts about the enclosure into the article shown now, as one
    // step; none while the page takes no edits.
    CEnclosureCheckButton::Writer CheckedFactsWriter();

    QLineEdit* m_pUrl;
    QLineEdit* m_pLength;
    QComboBox* m_pType;
    QLabel* m_pGroupLabel;
    QLabel* m_pUrlLabel;
    QLabel* m_pLengthLabel;
    QLabel* m_pTypeLabel;
    CEnclosureCheckButton* m_pCheck;
};
