#pragma once

#include <string>

class CMasterConfig;
class CAppLog;
class CLanguageTable;
class IPrompts;

// What the core needs of the running application: folders, settings, log, texts, prompts.
// The application owns one; tests build their own on temporary folders.
struct CAppContext {
    std::string m_programFolder;  // ends in "/"
    std::string m_userDataFolder;  // ends in "/"
    std::string m_defaultFeedFolder;  // ends in "/"
    std::string m_zoneSuffix;  // e.g. " +0100"; empty when the zone is unknown
    std::string m_versionText = "1.1.14.0";

    CMasterConfig* m_pConfig = nullptr;
    CAppLog* m_pLog = nullptr;
    CLanguageTable* m_pLanguageTable = nullptr;  // null: the built-in German texts
    IPrompts* m_pPrompts = nullptr;

    // The text of a key from the language table, or the built-in German text.
    std::string LangText(int key, const std::string& german) const;
    // One line to the log, when there is one.
    void Log(const std::string& text) const;
};
