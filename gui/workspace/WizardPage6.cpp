/*
 * Begins a new article when entered by Next and edits its title. Activate loads the title from the
 * sheet's current article, and Store writes it back on both Next and Back.
 */
#include "gui/workspace/WizardPage6.h"

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedDocument.h"
#include "gui/workspace/XPropertySheet.h"

#include <QLineEdit>

CWizardPage6::CWizardPage6(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId);
    m_pEdit = AddLineEdit(kTitleId);
    AddCounter();
    FinishPage();
}

// Reached only by Next on page 5, whose action this is.
void CWizardPage6::initializePage()
{
    Sheet().BeginArticle();
}

void CWizardPage6::Activate()
{
    ShowCounter();
    const CFeedArticle* article = Sheet().CurrentArticle();
    m_pEdit->setText(article ? QString::fromStdString(article->m_title) : QString());
}

bool CWizardPage6::validatePage()
{
    Store();
    return true;
}

void CWizardPage6::cleanupPage()
{
    // While the sheet is ending, the title is not stored and the count stays.
    if (Sheet().Ending())
        return;
    Store();
    // Undoes this article's place in the count; the article itself is not removed here.
    --Sheet().m_wizardArticles;
}

void CWizardPage6::Store()
{
    const CFeedArticle* article = Sheet().CurrentArticle();
    // An empty box writes nothing, so the title the article already has survives.
    if (article && !m_pEdit->text().isEmpty())
        Sheet().Editor().SetArticleField(
            CFeedDocument::kArticles, article->m_id, FeedField::kTitle, m_pEdit->text().toStdString());
}
