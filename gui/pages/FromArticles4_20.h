#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormArticlePage.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Anhang (Enclosure)": the article's enclosure, its URL, size in bytes and MIME type. The
// button beside the address, or a local file dropped on the address, fills them from a media
// file (CMediaFile) as one step.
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
};
