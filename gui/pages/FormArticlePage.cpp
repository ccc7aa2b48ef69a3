/*
 * Finds the article a page shows, has the derived page enable and fill its controls, and passes
 * changes to the feed editor. The article is looked up from list and index at each call, so no
 * pointer to it is kept between calls.
 */
#include "gui/pages/FormArticlePage.h"

#include "core/feed/FeedDocument.h"

#include <QString>

CFormArticlePage::CFormArticlePage(IWorkspaceHost& host, int section, QWidget* parent)
    : CFormPage(host, section, parent)
{
}

void CFormArticlePage::RefreshFromFeed()
{
    const CFeedArticle* article = ShownArticle();
    const bool enabled = article && !m_readOnly;
    if (enabled != m_bControlsEnabled) {
        SetControlsEnabled(enabled);
        m_bControlsEnabled = enabled;
    }
    // Lasts to the end of the function, so it covers the whole Fill.
    const CFilling filling(*this);
    Fill(article);
}

CFeedArticle* CFormArticlePage::ShownArticle() const
{
    CFeedDocument* feed = CurrentFeed();
    if (!feed || m_currentArticle < 0)
        return nullptr;
    // The index may be past the end of the list, for instance after the list has shrunk or
    // m_listKind has changed; that counts as no article.
    CFeedArticleList& list = feed->List(m_listKind);
    return static_cast<size_t>(m_currentArticle) < list.Count() ? &list.At(static_cast<size_t>(m_currentArticle))
                                                                : nullptr;
}

const CFeedArticle* CFormArticlePage::EditedArticle() const
{
    return Accepting() && !m_readOnly ? ShownArticle() : nullptr;
}

void CFormArticlePage::Write(FeedField field, const CFeedValue& value)
{
    if (const CFeedArticle* article = EditedArticle())
        Editor().SetArticleField(m_listKind, article->m_id, field, value);
}

void CFormArticlePage::WriteText(FeedField field, const QString& text)
{
    Write(field, text.toStdString());
}
