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
    if (article && !m_bControlsEnabled) {
        SetControlsEnabled(true);
        m_bControlsEnabled = true;
    } else if (!article && m_bControlsEnabled) {
        SetControlsEnabled(false);
        m_bControlsEnabled = false;
    }
    const CFilling filling(*this);
    Fill(article);
}

CFeedArticle* CFormArticlePage::ShownArticle() const
{
    CFeedDocument* feed = CurrentFeed();
    if (!feed || m_currentArticle < 0)
        return nullptr;
    CFeedArticleList& list = feed->List(m_listKind);
    return static_cast<size_t>(m_currentArticle) < list.Count() ? &list.At(static_cast<size_t>(m_currentArticle))
                                                                : nullptr;
}

const CFeedArticle* CFormArticlePage::EditedArticle() const
{
    return Accepting() ? ShownArticle() : nullptr;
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
