#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The head of a language file: who made it and for which languages, read from its first lines.
struct LanguageHeader {
    std::string m_fileName;  // without folder, at most 259 characters
    std::string m_language;  // "language=", at most 255 characters
    std::string m_languageLocal;  // "languagelocal=": the language's own name, shown in the options
    std::string m_translatorEmail;  // "translatoremail=", shown in the about box
    std::string m_translatorName;  // "translatorname=", shown in the about box
    std::vector<std::uint32_t> m_languageIds;  // "languageid=407;807;c07" gives 0x407, 0x807, 0xC07
    bool m_valid = false;  // all five keys were found
};
