/*
 * Keeps a fixed table of language rows and translates between a row and the code at its end. A
 * row's position is its identity: Find returns it as an index into what Rows hands out. Find takes
 * the code out of each row in turn with Code and compares it with the language, so there is no
 * separate list of codes to keep in step.
 */
#include "core/feed/FeedLanguages.h"

#include <algorithm>
#include <array>

namespace {

// The size comes from kRowCount: one row too many does not compile, while one too few leaves an
// empty row at the end, which an empty language would then match. Change both together.
constexpr std::array<std::string_view, CFeedLanguages::kRowCount> kRows = {
    "Afrikaans: af",
    "Albanian: sq",
    "Basque: eu",
    "Belarusian: be",
    "Bulgarian: bg",
    "Catalan: ca",
    "Chinese (Simplified): zh-cn",
    "Chinese (Traditional): zh-tw",
    "Croatian: hr",
    "Czech: cs",
    "Danish: da",
    "Dutch: nl",
    "Dutch (Belgium): nl-be",
    "Dutch (Netherlands): nl-nl",
    "English: en",
    "English (Australia): en-au",
    "English (Belize): en-bz",
    "English (Canada): en-ca",
    "English (Ireland): en-ie",
    "English (Jamaica): en-jm",
    "English (New Zealand): en-nz",
    "English (Phillipines): en-ph",
    "English (South Africa): en-za",
    "English (Trinidad): en-tt",
    "English (United Kingdom): en-gb",
    "English (United States): en-us",
    "English (Zimbabwe): en-zw",
    "Estonian: et",
    "Faeroese: fo",
    "Finnish: fi",
    "French: fr",
    "French (Belgium): fr-be",
    "French (Canada): fr-ca",
    "French (France): fr-fr",
    "French (Luxembourg): fr-lu",
    "French (Monaco): fr-mc",
    "French (Switzerland): fr-ch",
    "Galician: gl",
    "Gaelic: gd",
    "German: de",
    "German (Austria): de-at",
    "German (Germany): de-de",
    "German (Liechtenstein): de-li",
    "German (Luxembourg): de-lu",
    "German (Switzerland): de-ch",
    "Greek: el",
    "Hawaiian: haw",
    "Hungarian: hu",
    "Icelandic: is",
    "Indonesian: in",
    "Irish: ga",
    "Italian: it",
    "Italian (Italy): it-it",
    "Italian (Switzerland): it-ch",
    "Japanese: ja",
    "Korean: ko",
    "Macedonian: mk",
    "Norwegian: no",
    "Polish: pl",
    "Portuguese: pt",
    "Portuguese (Brazil): pt-br",
    "Portuguese (Portugal): pt-pt",
    "Romanian: ro",
    "Romanian (Moldova): ro-mo",
    "Romanian (Romania): ro-ro",
    "Russian: ru",
    "Russian (Moldova): ru-mo",
    "Russian (Russia): ru-ru",
    "Serbian: sr",
    "Slovak: sk",
    "Slovenian: sl",
    "Spanish: es",
    "Spanish (Argentina): es-ar",
    "Spanish (Bolivia): es-bo",
    "Spanish (Chile): es-cl",
    "Spanish (Colombia): es-co",
    "Spanish (Costa Rica): es-cr",
    "Spanish (Dominican Republic): es-do",
    "Spanish (Ecuador): es-ec",
    "Spanish (El Salvador): es-sv",
    "Spanish (Guatemala): es-gt",
    "Spanish (Honduras): es-hn",
    "Spanish (Mexico): es-mx",
    "Spanish (Nicaragua): es-ni",
    "Spanish (Panama): es-pa",
    "Spanish (Paraguay): es-py",
    "Spanish (Peru): es-pe",
    "Spanish (Puerto Rico): es-pr",
    "Spanish (Spain): es-es",
    "Spanish (Uruguay): es-uy",
    "Spanish (Venezuela): es-ve",
    "Swedish: sv",
    "Swedish (Finland): sv-fi",
    "Swedish (Sweden): sv-se",
    "Turkish: tr",
    "Ukranian: uk",
};

// Strips blanks only, not tabs, and lowers ASCII letters only, so the result doesn't depend on the
// locale.
std::string LowerTrimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For " DE " first is 1 and the last letter is at 2, so 2 characters remain.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

std::span<const std::string_view> CFeedLanguages::Rows()
{
    return kRows;
}

std::string CFeedLanguages::Code(std::string_view row)
{
    const size_t colon = row.rfind(':');
    if (colon == std::string_view::npos)
        return {};
    // The clamp keeps substr from throwing when nothing follows the colon: "X:" has size 2 and
    // colon + 2 is 3, so the start becomes 2 and the code is empty.
    return std::string(row.substr(std::min(colon + 2, row.size())));
}

int CFeedLanguages::Find(std::string_view language)
{
    for (size_t row = 0; row < kRows.size(); ++row) {
        // Only the row's side is normalised; the caller's text is compared as it stands. An empty
        // language finds nothing, as each row has a code.
        if (LowerTrimmed(Code(kRows[row])) == language)
            return static_cast<int>(row);
    }
    return -1;
}
