#pragma once

#include "core/app/LanguageTexts.h"
#include "gui/pages/FormArticlePage.h"

class CDateTimeEdits;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Artikel (Optional 2)": the article's publication date, author, comments and guid with its
// "Permanenter Link" flag.
class CFromArticles2_20 : public CFormArticlePage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionArticle2;
    enum ControlId {
        kDateId = 1004,
        kTimeId = 1005,
        kNowId = 1133,
        kAuthorId = 1003,
        kCommentsId = 1009,
        kGuidId = 1008,
        kNewGuidId = 1134,
        kPermaLinkId = 1069
    };

    explicit CFromArticles2_20(IWorkspaceHost& host, QWidget* parent = nullptr);

    CDateTimeEdits* PubDate() const { return m_pPubDate; }
    QToolButton* NowButton() const { return m_pNow; }
    QLineEdit* AuthorEdit() const { return m_pAuthor; }
    QLineEdit* CommentsEdit() const { return m_pComments; }
    QLineEdit* GuidEdit() const { return m_pGuid; }
    QToolButton* NewGuidButton() const { return m_pNewGuid; }
    QCheckBox* PermaLinkBox() const { return m_pPermaLink; }

    // A random RFC 4122 UUID in registry form: upper case, no braces, 36 characters.
    static QString NewGuid();
    static constexpr int kClearDateKey = 49064;
    // The question before a saved article's GUID changes, and its box.
    static constexpr int kGuidQuestionKey = 50102;
    static constexpr int kDontAskAgainKey = 50103;

    void ApplyLanguage() override;

protected:
    void SetControlsEnabled(bool enabled) override;
    void Fill(const CFeedArticle* article) override;

private:
    void WritePubDate();
    void OnNewGuid();
    // The GUID field was left or Enter pressed: its text becomes the article's GUID.
    void CommitGuid();
    // True when a change of the article's GUID to guid is asked about first: the article is in
    // the saved file with the GUID it has now, guid is another, and the question is not off.
    bool AsksBefore(const CFeedArticle& article, const std::string& guid) const;
    // The question, when AsksBefore; true to go on with the change.
    bool ConfirmGuidChange(const CFeedArticle& article, const std::string& guid);
    void SetAccessibleNames();

    CDateTimeEdits* m_pPubDate;
    QToolButton* m_pNow;
    QLineEdit* m_pAuthor;
    QLineEdit* m_pComments;
    QLineEdit* m_pGuid;
    QToolButton* m_pNewGuid;
    QCheckBox* m_pPermaLink;
    QLabel* m_pDateLabel;
    QLabel* m_pAuthorLabel;
    QLabel* m_pCommentsLabel;
    QLabel* m_pGuidLabel;
    bool m_asking = false;  // the GUID question is on show
};
