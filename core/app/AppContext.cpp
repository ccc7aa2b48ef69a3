/*
 * Answers what the core asks of the application from whichever parts are attached. The
 * configuration, workspace, log and language table may each be null, and the methods here test the
 * pointer they use: texts fall back to German, logging and archive numbers do nothing, and
 * settings count as on. Titles and default texts go through LangText, so they follow the language
 * table.
 */
#include "core/app/AppContext.h"

#include "core/app/AppLog.h"
#include "core/app/LanguageTable.h"
#include "core/app/LanguageTexts.h"
#include "core/app/MasterConfig.h"
#include "core/app/TextKeys.h"
#include "core/app/Workspace.h"

std::string CAppContext::LangText(int key) const
{
    // Fetched first because the table also takes it as an argument.
    const std::string german(CLanguageTexts::German(key));
    return m_pLanguageTable ? m_pLanguageTable->LangText(key, german) : german;
}

void CAppContext::Log(const std::string& line) const
{
    if (m_pLog)
        m_pLog->Write(line);
}

std::string CAppContext::NewArticleTitle(size_t number) const
{
    return LangText(TextKey::kNewArticleName) + " " + std::to_string(number);
}

bool CAppContext::NewArticlesGetGuid() const
{
    return !m_pConfig || m_pConfig->m_newArticleGuid != 0;
}

IFeedEnvironment::NewFeedDefaults CAppContext::NewFeedValues() const
{
    NewFeedDefaults defaults;
    // Without a configuration every switch counts as on, as its default is.
    if (!m_pConfig || m_pConfig->m_autoFillLanguage)
        defaults.m_language = LangText(TextKey::kDefaultLanguage);
    if (!m_pConfig || m_pConfig->m_autoFillEditor)
        defaults.m_generator = LangText(TextKey::kProgramName);
    if (!m_pConfig || m_pConfig->m_autoFillDocs)
        defaults.m_docs = LangText(TextKey::kDefaultDocs);
    // Set whatever the switches say.
    defaults.m_folder = CMasterConfig::NewFeedFolder(*this);
    return defaults;
}

void CAppContext::AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const
{
    if (m_pWorkspace)
        m_pWorkspace->AddHeldArchiveNumbers(asking, numbers);
}
