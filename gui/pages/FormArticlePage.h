#pragma once

#include "gui/pages/FormPage.h"

#include <string>

struct CFeedArticle;
class QString;

// What the four article pages share: the list they edit (2 the feed's articles, 1 its archive),
// the article shown (-1 none), enabling and filling by that article, and the one funnel every
// write goes through: the feed's editor, which has the list and the pages show the change.
class CFormArticlePage : public CFormPage {
    Q_OBJECT
public:
    CFormArticlePage(IWorkspaceHost& host, int section, QWidget* parent = nullptr);

    // Enables or disables the controls for the current article, then fills them from it.
    void RefreshFromFeed() final;

    int m_listKind = 1;
    int m_currentArticle = -1;
    // Several articles are selected: the page shows the first and takes no edits.
    bool m_readOnly = false;

protected:
    // The shown article, or null when there is none in the current feed's list.
    CFeedArticle* ShownArticle() const;
    // The shown article when a user's change may be written: the page is initialised, takes
    // edits, is not read-only, and shows an article of a current feed.
    const CFeedArticle* EditedArticle() const;
    // Writes one field of the shown article, when a change may be written.
    void Write(FeedField field, const CFeedValue& value);
    // The common write: the control's whole text, as it stands, replaces one field.
    void WriteText(FeedField field, const QString& text);

    virtual void SetControlsEnabled(bool enabled) = 0;
    // Sets the controls from the article; null empties them. Edits are off meanwhile.
    virtual void Fill(const CFeedArticle* article) = 0;

private:
    bool m_bControlsEnabled = true;
};
