/*
 * Edits the link of the sheet's current article. Activate loads it, Next saves it once ConfirmLink
 * accepts it, and Back saves it without that question.
 */
#include "gui/workspace/WizardPage8.h"

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedDocument.h"
#include "gui/workspace/XPropertySheet.h"

#include <QLineEdit>

CWizardPage8::CWizardPage8(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId);
    m_pEdit = AddLineEdit(kLinkId);
    AddCounter();
    FinishPage();
}

void CWizardPage8::Activate()
{
    ShowCounter();
    const CFeedArticle* article = Sheet().CurrentArticle();
    m_pEdit->setText(article ? QString::fromStdString(article->m_link) : QString());
}

bool CWizardPage8::validatePage()
{
    // A refusal keeps the page open and leaves the article's link unchanged.
    if (!ConfirmLink(m_pEdit))
        return false;
    Store();
    return true;
}

void CWizardPage8::cleanupPage()
{
    if (!Sheet().Ending())
        Store();
}

void CWizardPage8::Store()
{
    // An empty box is written as well, which clears the link.
    if (const CFeedArticle* article = Sheet().CurrentArticle())
        Sheet().Editor().SetArticleField(
            CFeedDocument::kArticles, article->m_id, FeedField::kLink, m_pEdit->text().toStdString());
}
