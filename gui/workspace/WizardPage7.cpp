/*
 * Edits the description of the article the sheet holds as current. Activate loads the box from
 * that article each time, so the feed rather than the widget keeps the text between visits.
 */
#include "gui/workspace/WizardPage7.h"

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedDocument.h"
#include "gui/workspace/XPropertySheet.h"

#include <QPlainTextEdit>

CWizardPage7::CWizardPage7(CXPropertySheet& sheet) : CWizardPageBase(sheet, kLanguageSection, kSubtitleKey)
{
    AddText(kTextId);
    m_pEdit = AddTextEdit(kDescriptionId);
    AddCounter();
    FinishPage();
}

void CWizardPage7::Activate()
{
    ShowCounter();
    const CFeedArticle* article = Sheet().CurrentArticle();
    m_pEdit->setPlainText(article ? QString::fromStdString(article->m_description) : QString());
}

bool CWizardPage7::validatePage()
{
    Store();
    return true;
}

void CWizardPage7::cleanupPage()
{
    // Back saves too, except while the sheet is ending.
    if (!Sheet().Ending())
        Store();
}

void CWizardPage7::Store()
{
    // Without a current article nothing is written; an empty box does overwrite the description.
    if (const CFeedArticle* article = Sheet().CurrentArticle())
        Sheet().Editor().SetArticleField(
            CFeedDocument::kArticles, article->m_id, FeedField::kDescription, m_pEdit->toPlainText().toStdString());
}
