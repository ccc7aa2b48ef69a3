#pragma once

#include <cstdint>
#include <string>

// Language identifiers as language files list them (0x0407 German, 0x0807 Swiss German...),
// taken from POSIX locale names.
class CLanguageId {
public:
    // The id of the language the user's locale asks for: the first set of LC_ALL, LC_MESSAGES
    // and LANG decides.
    static std::uint32_t UserDefault();
    static std::uint32_t FromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
    // "de_CH.UTF-8" gives 0x0807; a language with an unknown territory gives the language's main
    // id ("de_BE" 0x0407); "C", "POSIX" and an empty name give 0x0409, English (United States),
    // which is what programs show under them; an unknown language gives 0.
    static std::uint32_t FromLocale(const std::string& locale);
    // The locale name of an id, the reverse of FromLocale: 0x0407 "de", 0x0807 "de_CH"; an id
    // of a territory not listed gives its language ("de" for 0x4407); empty for an unknown
    // language.
    static std::string LocaleName(std::uint32_t id);
};
