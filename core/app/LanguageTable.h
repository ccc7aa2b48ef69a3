#pragma once

#include "core/app/LanguageHeader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// One loaded language file. Its sections 0 to 39 hold the texts of windows, keyed by control id
// (0 is a dialog's caption); section 40 holds the program's texts, keyed by text key.
//
//   language=English                 header: the first lines, up to the first empty line
//   ...
//   [Tidewright::Options General]    line 9 or later: section 0
//   1067=Show tool tips
//   [Tidewright::Texts]              the 41st header: section 40
//   16001=This file is not a valid RSS feed.
class CLanguageTable {
public:
    static constexpr int kSectionCount = 100;
    static constexpr int kTextSection = 40;
    static constexpr const char* kPrefix = "tidewright::";
    // Only this much of a file is read for its header.
    static constexpr std::size_t kHeaderBytes = 2000;
    // Larger files are refused: no language file comes near this.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t {16} * 1024 * 1024;

    struct Entry {
        std::string m_key;
        std::string m_value;
    };

    virtual ~CLanguageTable() = default;

    // The table of the file, or null when its header is not valid or it can't be read.
    // Throws only when memory runs out.
    static std::unique_ptr<CLanguageTable> Load(const std::string& path);
    // Fills the header from the file's first kHeaderBytes bytes; returns header.m_valid.
    static bool ReadLanguageHeader(const std::string& path, LanguageHeader& header);
    // Loads the first file of folder matching the pattern (e.g. "*.lng", by name order) with a
    // valid header that lists the language id; null when there is none.
    static std::unique_ptr<CLanguageTable> FindLanguageFile(
        const std::string& folder, const std::string& pattern, std::uint32_t languageId);
    // The files of folder whose names match the pattern, letter case aside, by name.
    static std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern);

    // The program text of a key, or the built-in German text when the file lacks it
    // or the key is 0 or negative.
    std::string LangText(int key, const std::string& german) const;
    // The text a window with this id gets in this section, if the file gives one.
    std::optional<std::string> WindowText(int section, int windowId) const;
    // The value of a key in a section; keys compare without regard to letter case,
    // and a later entry hides an earlier one.
    std::optional<std::string> Text(int section, const std::string& key) const;
    // The entries of a section in file order, hidden ones included.
    const std::vector<Entry>& Entries(int section) const;
    // The number of section headers read, also those beyond the last usable section.
    int SectionCount() const { return m_sectionCount; }

    const LanguageHeader& Header() const { return m_header; }
    const std::string& FilePath() const { return m_filePath; }

private:
    struct Section {
        std::vector<Entry> m_entries;
        std::unordered_map<std::string, std::size_t> m_latest;  // lower-case key -> entry
    };

    void ReadBody(const std::string& content);
    void AddEntry(int section, std::string key, std::string value);

    Section m_sections[kSectionCount];
    int m_sectionCount = 0;
    std::string m_filePath;
    LanguageHeader m_header;
};
