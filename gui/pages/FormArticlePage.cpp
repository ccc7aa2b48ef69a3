#include "gui/pages/FormArticlePage.h"

#include "core/feed/FeedChange.h"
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

CFeedArticle* CFormArticlePage::EditedArticle()
{
    return Accepting() ? ShownArticle() : nullptr;
}

void CFormArticlePage::Written()
{
    emit ArticleWritten();
    Marked(CFeedChange::Article(*CurrentFeed(), m_listKind, Stamp()));
}

void CFormArticlePage::WriteText(std::string CFeedArticle::*column, const QString& text)
{
    if (CFeedArticle* article = EditedArticle()) {
        article->*column = text.toStdString();
        Written();
    }
}
