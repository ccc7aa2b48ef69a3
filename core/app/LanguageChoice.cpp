/*
 * Chooses the language table at start-up and serves a list of the available languages. Start-up
 * tries the stored name, then a file matching the user's language id, then a fixed fallback, and
 * stops at the first table it gets. StoredName and LoadAtStartup both cut at the last separator,
 * so only the bare file name counts.
 */
#include "core/app/LanguageChoice.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTable.h"
#include "core/app/LanguageTexts.h"
#include "core/app/TextKeys.h"

#include <algorithm>

namespace {

// A name stored by the Windows build may carry backslashes.
std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

}  // namespace

std::unique_ptr<CLanguageTable> CLanguageChoice::LoadAtStartup(
    const CAppContext& context, const std::string& storedName, std::uint32_t userLanguageId)
{
    // An exception from any of the attempts is logged and ends in null, so callers must cope with
    // having no table, as Translator and CurrentIndex do.
    try {
        const std::string folder = context.m_programFolder + kFolder;
        const std::string name = storedName.substr(LastSeparator(storedName) + 1);  // npos + 1: all of it
        if (!name.empty()) {
            if (auto table = CLanguageTable::Load(folder + name))
                return table;
        }
        if (auto table = CLanguageTable::FindLanguageFile(folder, kPattern, userLanguageId))
            return table;
        return CLanguageTable::Load(folder + kFallbackFile);
    } catch (...) {
        context.Log("Exception : Init Language File");
    }
    return nullptr;
}

void CLanguageChoice::Translator(const CLanguageTable* table, std::string& name, std::string& mail)
{
    // Name and mail come from the header as a pair: a translator without a mail address leaves the
    // mail empty instead of mixing in the support address.
    if (table && !table->Header().m_translatorName.empty()) {
        name = table->Header().m_translatorName;
        mail = table->Header().m_translatorEmail;
        return;
    }
    const std::string maker(CLanguageTexts::German(TextKey::kMaker));
    const std::string support(CLanguageTexts::German(TextKey::kSupportMail));
    name = table ? table->LangText(11002, maker) : maker;
    mail = table ? table->LangText(20004, support) : support;
}

std::vector<LanguageListEntry> CLanguageChoice::ListLanguages(const std::string& programFolder)
{
    std::vector<LanguageListEntry> list;
    for (const std::string& file : CLanguageTable::MatchingFiles(programFolder + kFolder, kPattern)) {
        LanguageHeader header;
        // Files with an unreadable header or no local language name are left out, so the list may
        // be empty.
        if (CLanguageTable::ReadLanguageHeader(file, header) && !header.m_languageLocal.empty())
            list.push_back({file, header.m_languageLocal});
    }
    return list;
}

int CLanguageChoice::CurrentIndex(const std::vector<LanguageListEntry>& list, const CLanguageTable* current)
{
    if (!current)
        return 0;
    const auto found = std::find_if(list.begin(), list.end(), [current](const LanguageListEntry& entry) {
        // Matches by local language name, not by path; of two files with the same name the first
        // is taken. No match also gives 0, so check for an empty list before using the index.
        return entry.m_languageLocal == current->Header().m_languageLocal;
    });
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

std::string CLanguageChoice::StoredName(const std::string& path)
{
    const std::size_t separator = LastSeparator(path);
    // A path without a separator gives an empty name, which LoadAtStartup treats as no stored
    // choice.
    return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}
