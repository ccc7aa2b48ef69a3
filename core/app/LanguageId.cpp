/*
 * Turns POSIX locale names into numeric language ids and back, using one constant table searched
 * from the top in both directions. UserDefault reads three environment variables and hands them to
 * FromEnvironment, which passes the first non-empty one to FromLocale for parsing. LocaleName goes
 * the other way. Since the first matching row wins, the order of the table is part of the result.
 */
#include "core/app/LanguageId.h"

#include <cstdlib>
#include <string_view>

namespace {

// The answer when the locale names no language at all; an unknown language gives 0 instead.
constexpr std::uint32_t kEnglishUnitedStates = 0x0409;

// Several rows may share one id, as "de" and "de_DE" do with 0x0407. LocaleName returns the first
// of them, so moving a row above its language's own entry changes the names it gives.
struct LocaleId {
    std::string_view m_locale;  // language, or language_TERRITORY
    std::uint32_t m_id;
};

// A language's own entry comes first and stands for its territories not listed.
constexpr LocaleId kLocaleIds[] = {
    {"af", 0x0436},
    {"af_ZA", 0x0436},
    {"ar", 0x0401},
    {"ar_SA", 0x0401},
    {"ar_IQ", 0x0801},
    {"ar_EG", 0x0C01},
    {"ar_LY", 0x1001},
    {"ar_DZ", 0x1401},
    {"ar_MA", 0x1801},
    {"ar_TN", 0x1C01},
    {"ar_OM", 0x2001},
    {"ar_YE", 0x2401},
    {"ar_SY", 0x2801},
    {"ar_JO", 0x2C01},
    {"ar_LB", 0x3001},
    {"ar_KW", 0x3401},
    {"ar_AE", 0x3801},
    {"ar_BH", 0x3C01},
    {"ar_QA", 0x4001},
    {"be", 0x0423},
    {"bg", 0x0402},
    {"ca", 0x0403},
    {"cs", 0x0405},
    {"da", 0x0406},
    {"de", 0x0407},
    {"de_DE", 0x0407},
    {"de_CH", 0x0807},
    {"de_AT", 0x0C07},
    {"de_LU", 0x1007},
    {"de_LI", 0x1407},
    {"el", 0x0408},
    {"en", 0x0409},
    {"en_US", 0x0409},
    {"en_GB", 0x0809},
    {"en_AU", 0x0C09},
    {"en_CA", 0x1009},
    {"en_NZ", 0x1409},
    {"en_IE", 0x1809},
    {"en_ZA", 0x1C09},
    {"en_JM", 0x2009},
    {"en_BZ", 0x2809},
    {"en_TT", 0x2C09},
    {"en_ZW", 0x3009},
    {"en_PH", 0x3409},
    {"en_IN", 0x4009},
    {"en_MY", 0x4409},
    {"en_SG", 0x4809},
    {"es", 0x0C0A},
    {"es_ES", 0x0C0A},
    {"es_MX", 0x080A},
    {"es_GT", 0x100A},
    {"es_CR", 0x140A},
    {"es_PA", 0x180A},
    {"es_DO", 0x1C0A},
    {"es_VE", 0x200A},
    {"es_CO", 0x240A},
    {"es_PE", 0x280A},
    {"es_AR", 0x2C0A},
    {"es_EC", 0x300A},
    {"es_CL", 0x340A},
    {"es_UY", 0x380A},
    {"es_PY", 0x3C0A},
    {"es_BO", 0x400A},
    {"es_SV", 0x440A},
    {"es_HN", 0x480A},
    {"es_NI", 0x4C0A},
    {"es_PR", 0x500A},
    {"es_US", 0x540A},
    {"et", 0x0425},
    {"eu", 0x042D},
    {"fa", 0x0429},
    {"fi", 0x040B},
    {"fo", 0x0438},
    {"fr", 0x040C},
    {"fr_FR", 0x040C},
    {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C},
    {"fr_CH", 0x100C},
    {"fr_LU", 0x140C},
    {"fr_MC", 0x180C},
    {"ga", 0x083C},
    {"gd", 0x043C},
    {"gl", 0x0456},
    {"he", 0x040D},
    {"hi", 0x0439},
    {"hr", 0x041A},
    {"hu", 0x040E},
    {"id", 0x0421},
    {"is", 0x040F},
    {"it", 0x0410},
    {"it_IT", 0x0410},
    {"it_CH", 0x0810},
    {"ja", 0x0411},
    {"ko", 0x0412},
    {"lt", 0x0427},
    {"lv", 0x0426},
    {"mk", 0x042F},
    {"ms", 0x043E},
    {"nb", 0x0414},
    {"nn", 0x0814},
    {"no", 0x0414},
    {"nl", 0x0413},
    {"nl_NL", 0x0413},
    {"nl_BE", 0x0813},
    {"pl", 0x0415},
    {"pt", 0x0416},
    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816},
    {"ro", 0x0418},
    {"ro_MD", 0x0818},
    {"ru", 0x0419},
    {"ru_MD", 0x0819},
    {"sk", 0x041B},
    {"sl", 0x0424},
    {"sq", 0x041C},
    {"sr", 0x081A},
    {"sv", 0x041D},
    {"sv_SE", 0x041D},
    {"sv_FI", 0x081D},
    {"th", 0x041E},
    {"tr", 0x041F},
    {"uk", 0x0422},
    {"vi", 0x042A},
    {"zh", 0x0804},
    {"zh_CN", 0x0804},
    {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04},
    {"zh_SG", 0x1004},
    {"zh_MO", 0x1404},
};

// Matches the whole name and respects letter case, so callers must first bring it to the table's
// form, "xx" or "xx_YY". The result 0 can stand for "not found" because no row has that id.
std::uint32_t Find(std::string_view locale)
{
    for (const auto& entry : kLocaleIds) {
        if (entry.m_locale == locale)
            return entry.m_id;
    }
    return 0;
}

// A variable that is set but empty counts as not set, so the next one is asked. With none left the
// result is an empty string, never null, which FromLocale can take as it is.
const char* FirstSet(const char* first, const char* second, const char* third)
{
    for (const char* value : {first, second, third}) {
        if (value && *value)
            return value;
    }
    return "";
}

}  // namespace

std::uint32_t CLanguageId::UserDefault()
{
    return FromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// Null stands for a variable that is not set. When all three are null or empty, the empty name
// reaches FromLocale and gives 0x0409.
std::uint32_t CLanguageId::FromEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
{
    return FromLocale(FirstSet(lcAll, lcMessages, lang));
}

std::uint32_t CLanguageId::FromLocale(const std::string& locale)
{
    // language[_TERRITORY][.codeset][@modifier]; "de-CH" is accepted as well.
    const std::string_view name = std::string_view(locale).substr(0, locale.find_first_of(".@"));
    // The codeset is already cut off here, so "C.UTF-8" is recognised as "C" too.
    if (name.empty() || name == "C" || name == "POSIX")
        return kEnglishUnitedStates;
    const std::size_t split = name.find_first_of("_-");
    std::string language(name.substr(0, split));
    // Letter case is settled by hand for ASCII only, so the result does not depend on the C locale
    // in force: "DE-ch" becomes "de" and "CH", which are looked up as "de_CH" and give 0x0807.
    for (char& c : language)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (split != std::string_view::npos) {
        std::string territory(name.substr(split + 1));
        for (char& c : territory)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (const std::uint32_t id = Find(language + "_" + territory))
            return id;
    }
    // Reached without a territory or with one not listed: "de_BE" is not found above, and "de"
    // then gives 0x0407.
    return Find(language);
}

std::string CLanguageId::LocaleName(std::uint32_t id)
{
    // The low ten bits name the language, the rest its territory.
    constexpr std::uint32_t languageMask = 0x3FF;
    // An exact id goes first, since the comparison by language alone would answer "de" for 0x0807
    // as well.
    for (const auto& entry : kLocaleIds) {
        if (entry.m_id == id)
            return std::string(entry.m_locale);
    }
    // For 0x4407 the mask leaves 0x007, the same as for 0x0407, so the "de" row matches. The name
    // is cut at the underscore because the row's own territory need not be the one asked for.
    for (const auto& entry : kLocaleIds) {
        if ((entry.m_id & languageMask) == (id & languageMask))
            return std::string(entry.m_locale.substr(0, entry.m_locale.find('_')));
    }
    return {};
}
