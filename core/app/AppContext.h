#pragma once

#include "core/TidewrightVersion.h"
#include "core/feed/FeedEnvironment.h"

#include <string>

class CMasterConfig;
class CAppLog;
class CWorkspace;
class CLanguageTable;
class IPrompts;

// What the core needs of the running application: folders, settings, log, texts, prompts.
// The application owns one; tests build their own on temporary folders. It is also what the
// feed documents see of the program.
struct CAppContext : public IFeedEnvironment {
    std::string m_programFolder;  // ends in "/"
    std::string m_userDataFolder;  // ends in "/"
    std::string m_defaultFeedFolder;  // ends in "/"
    std::string m_zoneSuffix;  // e.g. " +0100"; empty when the zone is unknown
    std::string m_versionText = kTidewrightVersion;

    CMasterConfig* m_pConfig = nullptr;
    CWorkspace* m_pWorkspace = nullptr;
    CAppLog* m_pLog = nullptr;
    CLanguageTable* m_pLanguageTable = nullptr;  // null: the built-in German texts
    IPrompts* m_pPrompts = nullptr;

    // The text of a key in the current language, else its built-in German text.
    std::string LangText(int key) const;
    // One line to the log, when there is one.
    void Log(const std::string& line) const override;

    const std::string& ArchiveFolder() const override { return m_userDataFolder; }
    const std::string& ZoneSuffix() const override { return m_zoneSuffix; }
    std::string NewArticleTitle(size_t number) const override;
    // Language, generator and docs as the settings ask, in the current language; the new-feed folder.
    NewFeedDefaults NewFeedValues() const override;
    bool NewArticlesGetGuid() const override;
    void AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const override;
};
