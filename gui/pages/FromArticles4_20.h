#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/EnclosureCheckButton.h"
#include "gui/pages/FormArticlePage.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Anhang (Enclosure)": the article's enclosure, its URL, size in bytes and MIME type. The
// button beside the address, or a local file dropped on the address, fills them from a media
// file (CMediaFile) as one step; "Prüfen" at the row's end asks the web server about the address.
class CFromArticles4_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticleEnclosure;
    enum ControlId { kUrlId = 1057, kLengthId = 1063, kTypeId = 1015 };
    static constexpr int kMediaButtonKey = 50504;
    static constexpr int kMediaButtonNameKey = 50505;
    static constexpr int kMediaButtonTipKey = 50506;
    static constexpr int kMediaFilesKey = 50507;
    static constexpr int kNotInFeedFolderKey = 50508;

    explicit CFromArticles4_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The types the MIME box offers, in this order.
    static QStringList MimeTypes();

    QLineEdit* UrlEdit() const { return m_pUrl; }
    QLineEdit* LengthEdit() const { return m_pLength; }
    QComboBox* TypeBox() const { return m_pType; }
    CEnclosureCheckButton* CheckButton() const { return m_pCheck; }
    QPushButton* MediaButton() const { return m_pMedia; }

    // Takes the media file into the shown article: its length, type and duration, and the
    // address when the article has none and the file lies in the feed's folder. A file that
    // can't be taken is reported in a message box.
    void TakeMediaFile(const QString& path);
    void ApplyLanguage() override;

protected:
    void SetControlsEnabled(bool enabled) override;
    void Fill(const CFeedArticle* article) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteLength(const QString& text);
    // What writes the server's facts about the enclosure into the article shown now, as one
    // step; none while the page takes no edits.
    CEnclosureCheckButton::Writer CheckedFactsWriter();
    void OnChooseMediaFile();
    void SetTexts();

    QLineEdit* m_pUrl;
    QLineEdit* m_pLength;
    QComboBox* m_pType;
    QPushButton* m_pMedia;
    QLabel* m_pGroupLabel;
    QLabel* m_pUrlLabel;
    QLabel* m_pLengthLabel;
    QLabel* m_pTypeLabel;
    CEnclosureCheckButton* m_pCheck;
};
