#pragma once

#include "gui/pages/FormPage.h"

#include <string>

struct CFeedArticle;
class QString;

// What the four article pages share: the list they edit (2 the feed's articles, 1 its archive),
// the article shown (-1 none), enabling and filling by that article, and the one funnel every
// write goes through: the article list shows the change at once and the feed is marked.
class CFormArticlePage : public CFormPage {
    Q_OBJECT
public:
    CFormArticlePage(IWorkspaceHost& host, int section, QWidget* parent = nullptr);

    // Enables or disables the controls for the current article, then fills them from it.
    void RefreshFromFeed() final;

    int m_listKind = 1;
    int m_currentArticle = -1;

signals:
    // The shown article changed in the document; its row of the article list is to follow.
    void ArticleWritten();

protected:
    // The shown article, or null when there is none in the current feed's list.
    CFeedArticle* ShownArticle() const;
    // The shown article when a user's change may be written: the page is initialised, takes
    // edits, and shows an article of a current feed.
    CFeedArticle* EditedArticle();
    // After a change is written to the edited article: the row follows, the feed is marked.
    void Written();
    // The common write: the control's whole text, as it stands, replaces one column.
    void WriteText(std::string CFeedArticle::*column, const QString& text);

    virtual void SetControlsEnabled(bool enabled) = 0;
    // Sets the controls from the article; null empties them. Edits are off meanwhile.
    virtual void Fill(const CFeedArticle* article) = 0;

private:
    bool m_bControlsEnabled = true;
};
