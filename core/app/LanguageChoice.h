#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CAppContext;
class CLanguageTable;

// One language file offered in the options: its path and the language's own name.
struct LanguageListEntry {
    std::string m_path;
    std::string m_languageLocal;
};

// Which language file the program uses: the choice at start-up, the list the options offer,
// and what is remembered of a choice.
class CLanguageChoice {
public:
    static constexpr const char* kFolder = "languages/";
    static constexpr const char* kPattern = "*.lng";
    static constexpr const char* kFallbackFile = "en-en.lng";

    // The remembered file (storedName, only its file name counts) from the program's languages
    // folder; else the first file listing the user's language id; else English. Null when none
    // of these loads, then every text is the built-in German one. Never throws: a failure is
    // logged as "Exception : Init Language File" and leaves no table.
    static std::unique_ptr<CLanguageTable> LoadAtStartup(
        const CAppContext& context, const std::string& storedName, std::uint32_t userLanguageId);

    // The translator shown in the about box: the file's, or the maker (texts 11002 and 20004)
    // when no file is loaded or it names no translator.
    static void Translator(const CLanguageTable* table, std::string& name, std::string& mail);

    // The files of the program's languages folder with a valid header and a languagelocal name,
    // by file name.
    static std::vector<LanguageListEntry> ListLanguages(const std::string& programFolder);
    // The entry with the current table's languagelocal name; 0 when none matches.
    static int CurrentIndex(const std::vector<LanguageListEntry>& list, const CLanguageTable* current);

    // What is remembered of a chosen file: its name after the last folder separator;
    // empty when the path has no separator, and then nothing is to be remembered.
    static std::string StoredName(const std::string& path);
};
