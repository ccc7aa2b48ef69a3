/*
 * Builds the page for an article's source and category: four line edits with a label each, and a
 * group label in front of each pair. Typing goes through WriteText straight to the feed field that
 * belongs to the edit, and Fill brings the article's values back. The page keeps no copy of the
 * values beyond what its edits show.
 */
#include "gui/pages/FromArticles3_20.h"

#include "core/feed/FeedArticle.h"
#include "gui/common/QtText.h"
#include "gui/common/ShowText.h"
#include "gui/common/TranslateWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The edits are initialised before the labels, because MakeLabel is handed the edit a label
// belongs to. The two group labels stand for a pair of rows and are made from a key alone.
CFromArticles3_20::CFromArticles3_20(IWorkspaceHost& host, QWidget* parent)
    : CFormArticlePage(host, kLanguageSection, parent), m_pSource(new QLineEdit(this)),
      m_pSourceUrl(new QLineEdit(this)), m_pCategory(new QLineEdit(this)), m_pCategoryDomain(new QLineEdit(this)),
      m_pSourceGroupLabel(MakeLabel(1029)), m_pSourceLabel(MakeLabel(1027, m_pSource)),
      m_pSourceUrlLabel(MakeLabel(1028, m_pSourceUrl)), m_pCategoryGroupLabel(MakeLabel(1030)),
      m_pCategoryLabel(MakeLabel(1032, m_pCategory)), m_pCategoryDomainLabel(MakeLabel(1062, m_pCategoryDomain))
{
    SetControlId(m_pSource, kSourceId);
    SetControlId(m_pSourceUrl, kSourceUrlId);
    SetControlId(m_pCategory, kCategoryId);
    SetControlId(m_pCategoryDomain, kCategoryDomainId);

    // "Quelle :" and "Kategorie :" stand in front of their two rows each.
    auto* layout = new QGridLayout(this);
    // Column 0 holds the group labels in rows 0 and 2, column 1 the field labels and column 2 the
    // edits, which get the spare width.
    layout->addWidget(m_pSourceGroupLabel, 0, 0);
    layout->addWidget(m_pSourceLabel, 0, 1);
    layout->addWidget(m_pSource, 0, 2);
    layout->addWidget(m_pSourceUrlLabel, 1, 1);
    layout->addWidget(m_pSourceUrl, 1, 2);
    layout->addWidget(m_pCategoryGroupLabel, 2, 0);
    layout->addWidget(m_pCategoryLabel, 2, 1);
    layout->addWidget(m_pCategory, 2, 2);
    layout->addWidget(m_pCategoryDomainLabel, 3, 1);
    layout->addWidget(m_pCategoryDomain, 3, 2);
    layout->setColumnStretch(2, 1);
    // Row 4 is empty and takes the spare height, so the four rows stay together at the top.
    layout->setRowStretch(4, 1);

    AddHelpTip(m_pSourceGroupLabel, 31001);
    AddHelpTip(m_pSourceLabel, 31002);
    AddHelpTip(m_pSourceUrlLabel, 31003);
    AddHelpTip(m_pCategoryGroupLabel, 31004);
    AddHelpTip(m_pCategoryLabel, 31005);
    AddHelpTip(m_pCategoryDomainLabel, 31006);

    // This signal reports typing and not text set by the program, so filling the edits causes no
    // writes.
    connect(
        m_pSource, &QLineEdit::textEdited, this, [this](const QString& text) { WriteText(FeedField::kSource, text); });
    connect(m_pSourceUrl, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kSourceUrl, text); });
    connect(m_pCategory, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kCategory, text); });
    connect(m_pCategoryDomain, &QLineEdit::textEdited, this,
        [this](const QString& text) { WriteText(FeedField::kCategoryDomain, text); });

    RefreshFromFeed();
    FinishInitialUpdate();
}

void CFromArticles3_20::SetControlsEnabled(bool enabled)
{
    for (QWidget* widget :
        std::initializer_list<QWidget*> {m_pSource, m_pSourceUrl, m_pCategory, m_pCategoryDomain, m_pSourceGroupLabel,
            m_pSourceLabel, m_pSourceUrlLabel, m_pCategoryGroupLabel, m_pCategoryLabel, m_pCategoryDomainLabel})
        widget->setEnabled(enabled);
}

void CFromArticles3_20::Fill(const CFeedArticle* article)
{
    // Without an article the edits are emptied, so nothing of the one shown before stays in view.
    ShowText(m_pSource, article ? Q(article->m_source) : QString());
    ShowText(m_pSourceUrl, article ? Q(article->m_sourceUrl) : QString());
    ShowText(m_pCategory, article ? Q(article->m_category) : QString());
    ShowText(m_pCategoryDomain, article ? Q(article->m_categoryDomain) : QString());
}
