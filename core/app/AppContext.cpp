#include "app/AppContext.h"

#include "app/AppLog.h"
#include "app/LanguageTable.h"

std::string CAppContext::LangText(int key, const std::string& german) const
{
    if (m_pLanguageTable)
        return m_pLanguageTable->LangText(key, german);
    return german;
}

void CAppContext::Log(const std::string& text) const
{
    if (m_pLog)
        m_pLog->Write(text);
}
