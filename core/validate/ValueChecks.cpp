/*
 * Checks single values of a feed, such as mail addresses, language codes, MIME types, numbers and
 * dates, and whether a media type fits a file's extension. Apart from the one for podcast
 * categories, the checks first trim the white space around a value; then they test it against
 * ASCII ranges, a fixed list or a grammar written out in code. They keep no state and return a
 * verdict or the parsed value, never a message. Podcast durations and categories are left to the
 * classes in core/feed, so that their rules stay in one place.
 */
#include "core/validate/ValueChecks.h"

#include "core/feed/PodcastCategories.h"
#include "core/feed/PodcastFields.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Changes ASCII letters only; the bytes of UTF-8 characters pass as they are.
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// Empty text isn't a number, which needs its own test because all_of is true for an empty range.
bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The two-letter languages of ISO 639-1, and the older codes Netscape's list still has (iw, in, ji).
constexpr std::string_view kLanguages = "aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch "
                                        "co cr cs cu cv cy da de dv dz ee el en eo es et eu fa ff fi fj fo fr fy ga "
                                        "gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id ie ig ii ik in io is it iu "
                                        "iw ja ji jv ka kg ki kj kk kl km kn ko kr ks ku kv kw ky la lb lg li ln lo "
                                        "lt lu lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng nl nn no nr nv ny oc "
                                        "oj om or os pa pi pl ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn "
                                        "so sq sr ss st su sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur "
                                        "uz ve vi vo wa wo xh yi yo za zh zu";

// The countries of ISO 3166-1, and the codes it keeps reserved that language tags have used (uk,
// eu, yu...).
constexpr std::string_view kRegions =
    "ac ad ae af ag ai al am an ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bl bm bn bo bq br "
    "bs bt bu bv bw by bz ca cc cd cf cg ch ci ck cl cm cn co cp cr cs cu cv cw cx cy cz de dg dj dk dm "
    "do dz ea ec ee eg eh er es et eu ez fi fj fk fm fo fr fx ga gb gd ge gf gg gh gi gl gm gn gp gq gr "
    "gs gt gu gw gy hk hm hn hr ht hu ic id ie il im in io iq ir is it je jm jo jp ke kg kh ki km kn kp "
    "kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md me mf mg mh mk ml mm mn mo mp mq mr ms mt mu "
    "mv mw mx my mz na nc ne nf ng ni nl no np nr nt nu nz om pa pe pf pg ph pk pl pm pn pr ps pt pw py "
    "qa re ro rs ru rw sa sb sc sd se sg sh si sj sk sl sm sn so sr ss st su sv sx sy sz ta tc td tf tg "
    "th tj tk tl tm tn to tp tr tt tv tw tz ua ug uk um un us uy uz va vc ve vg vi vn vu wf ws ye yt yu "
    "za zm zr zw";

// Expects the code in lower case. Text that isn't two characters long never matches.
bool IsInList(std::string_view list, std::string_view twoLetters)
{
    // Each code takes three places, two letters and a blank. The pieces of the lists therefore
    // have to keep the blank at their end: without it the codes after it would be read one place
    // off.
    for (size_t at = 0; at + 1 < list.size(); at += 3) {
        if (list.substr(at, 2) == twoLetters)
            return true;
    }
    return false;
}

bool IsKnownLanguage(const std::string& twoLetters)
{
    return IsInList(kLanguages, twoLetters);
}

// The part before the @ takes more signs than the domain: an underscore or a plus is fine in the
// first and not in the second. Bytes of non-ASCII characters pass in both.
bool IsAddressCharacter(unsigned char c, bool local)
{
    if (IsAlpha(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '-' || c >= 0x80)
        return true;
    if (c == '.')
        return true;
    return local && std::string_view("!#$%&'*+/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// local@domain.tld
bool IsAddress(std::string_view text)
{
    const size_t at = text.find('@');
    // There has to be exactly one @, with something before it.
    if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    // The search for a dot comes first, as it also turns away an empty domain, of which front()
    // and back() must not be taken.
    if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.'
        || domain.find("..") != std::string_view::npos)
        return false;
    for (char c : local) {
        if (!IsAddressCharacter(static_cast<unsigned char>(c), true))
            return false;
    }
    for (char c : domain) {
        if (!IsAddressCharacter(static_cast<unsigned char>(c), false))
            return false;
    }
    return true;
}

// A text that stands in brackets as a whole: "(Jana Köhler)".
bool IsBracketedName(std::string_view text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        // The first bracket may close only at the very end: "(a (b))" is one name, while in "(a)
        // (b)" the depth is back at 0 after the third character, with more to come.
        if (depth == 0 && i + 1 < text.size())
            return false;
    }
    return depth == 0;
}

// The characters MIME allows in the names of a type and a subtype: printable ASCII without the
// blank and the separators. A slash is one of these, so "a/b/c" fails as a type.
bool IsTokenCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
}

bool IsToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenCharacter);
}

// An extension in lower case without its dot, and the types accepted for it. m_types only refers
// to its strings; they live as long as kMediaTypes because they are written in its initializer.
struct MediaType {
    std::string_view m_extension;
    std::initializer_list<std::string_view> m_types;
};

const MediaType kMediaTypes[] = {
    {"mp3", {"audio/mpeg", "audio/mp3", "audio/mpeg3", "audio/x-mp3", "audio/x-mpeg"}},
    {"m4a", {"audio/x-m4a", "audio/mp4", "audio/m4a", "audio/aac"}},
    {"m4b", {"audio/x-m4b", "audio/mp4", "audio/m4b"}},
    {"m4v", {"video/x-m4v", "video/mp4"}},
    {"mp4", {"video/mp4", "audio/mp4"}},
    {"mov", {"video/quicktime"}},
    {"aac", {"audio/aac", "audio/x-aac"}},
    {"ogg", {"audio/ogg", "application/ogg", "audio/vorbis"}},
    {"oga", {"audio/ogg"}},
    {"ogv", {"video/ogg"}},
    {"opus", {"audio/opus", "audio/ogg"}},
    {"wav", {"audio/wav", "audio/x-wav", "audio/wave", "audio/vnd.wave"}},
    {"flac", {"audio/flac", "audio/x-flac"}},
    {"webm", {"video/webm", "audio/webm"}},
    {"pdf", {"application/pdf"}},
    {"epub", {"application/epub+zip", "document/x-epub"}},
    {"jpg", {"image/jpeg"}},
    {"jpeg", {"image/jpeg"}},
    {"png", {"image/png"}},
    {"gif", {"image/gif"}},
};

}  // namespace

std::string_view CValueChecks::Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gives the size of the text, not npos, when nothing is found, so that substr(0, result) is then
// the whole text and a loop up to size() ends by itself. A start past the end gives the size too.
size_t CValueChecks::FindAny(std::string_view text, std::string_view set, size_t from)
{
    // One table look-up for each character, however long the set is. The casts to unsigned char
    // matter: a byte from 0x80 up can be negative as a char and would index outside the array.
    std::array<bool, 256> wanted {};
    for (char c : set)
        wanted[static_cast<unsigned char>(c)] = true;
    for (size_t at = from; at < text.size(); ++at) {
        if (wanted[static_cast<unsigned char>(text[at])])
            return at;
    }
    return text.size();
}

// kValid is an address alone or with a name in brackets after it, kOtherForm a text with an
// address somewhere else, and kInvalid one without any. Empty text is kInvalid.
CValueChecks::Email CValueChecks::CheckEmail(std::string_view text)
{
    std::string_view trimmed = Trim(text);
    // A mailto address is an address as well.
    if (trimmed.size() > 7 && Lowered(trimmed.substr(0, 7)) == "mailto:")
        trimmed.remove_prefix(7);
    // The bracket ends the address as well as a blank does, so the name may follow with or without
    // a space between them.
    const size_t end = FindAny(trimmed, " \t\r\n(");
    const std::string_view rest = Trim(trimmed.substr(end));
    if (IsAddress(trimmed.substr(0, end)) && (rest.empty() || IsBracketedName(rest)))
        return Email::kValid;
    // An address somewhere else in the text: "Jana <name@example.org>", "mailto:name@example.org".
    size_t from = 0;
    while (from < trimmed.size()) {
        const size_t stop = FindAny(trimmed, " \t\r\n<>()\",;", from);
        std::string_view word = trimmed.substr(from, stop - from);
        if (word.size() > 7 && Lowered(word.substr(0, 7)) == "mailto:")
            word.remove_prefix(7);
        if (IsAddress(word))
            return Email::kOtherForm;
        // Steps over the separator. Two separators in a row give an empty word, which IsAddress
        // turns down.
        from = stop + 1;
    }
    return Email::kInvalid;
}

bool CValueChecks::IsMailAddress(std::string_view text)
{
    return IsAddress(Trim(text));
}

// Walks through the subtags between the dashes. "de-AT" is lowered to "de-at"; "de" has to be a
// known language and "at" a known region. "zh-hant-tw" passes too, as "hant" has neither one nor
// two letters and needs no list.
bool CValueChecks::IsLanguageCode(std::string_view text)
{
    const std::string code = Lowered(Trim(text));
    size_t from = 0;
    // Until a one-letter subtag opens private or other uses, a two-letter one names a country.
    bool singleton = false;
    // from may equal the size, so that "de-" has an empty last subtag and fails, as empty text
    // does on its first one.
    for (bool first = true; from <= code.size(); first = false) {
        const size_t dash = std::min(code.find('-', from), code.size());
        const std::string_view part = std::string_view(code).substr(from, dash - from);
        if (first) {
            const bool privateUse = part == "i" || part == "x";
            // Two letters have to be in the list, while any three letters pass, as there is no
            // list for those.
            if (!privateUse && !(part.size() == 3 && std::all_of(part.begin(), part.end(), IsAlpha))
                && !(part.size() == 2 && IsKnownLanguage(std::string(part))))
                return false;
            // "x" or "i" alone says nothing: a subtag has to follow.
            if (privateUse && dash == code.size())
                return false;
            singleton = privateUse;
        } else if (part.empty() || part.size() > 8
            || !std::all_of(part.begin(), part.end(), [](char c) { return IsAlpha(c) || IsDigit(c); })
            || (!singleton && part.size() == 2 && !IsInList(kRegions, part))) {
            return false;
        } else if (!singleton && part.size() == 1) {
            // A one-letter subtag at the end, as in "en-x", opens a part that isn't there. Once
            // one is open, "en-x-ab" passes although "ab" is no region.
            if (dash == code.size())
                return false;
            singleton = true;
        }
        from = dash + 1;
    }
    return true;
}

bool CValueChecks::IsFormFieldName(std::string_view text)
{
    const std::string_view name = Trim(text);
    return !name.empty() && IsAlpha(name.front()) && std::all_of(name.begin(), name.end(), [](char c) {
        return IsAlpha(c) || IsDigit(c) || c == '-' || c == '_' || c == ':' || c == '.';
    });
}

// Parameters are cut off before the test, so "text/html; charset=utf-8" is judged as "text/html".
bool CValueChecks::IsMimeType(std::string_view text)
{
    std::string_view type = Trim(text);
    type = Trim(type.substr(0, type.find(';')));
    const size_t slash = type.find('/');
    return slash != std::string_view::npos && IsToken(type.substr(0, slash)) && IsToken(type.substr(slash + 1));
}

std::optional<std::uint64_t> CValueChecks::WholeNumber(std::string_view text)
{
    const std::string_view digits = Trim(text);
    // 18 digits are at most 999,999,999,999,999,999, which fits in 64 bits, so the loop can't
    // overflow. Leading zeros count as digits. A sign isn't a digit, so "-1" and "+1" give no
    // value.
    if (!IsDigits(digits) || digits.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// The number counts from 0 for Monday to 6 for Sunday. Case matters here: "monday" gives no value.
std::optional<int> CValueChecks::SkipDay(std::string_view text)
{
    constexpr std::array<std::string_view, 7> kDays {
        "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const std::string_view day = Trim(text);
    for (size_t i = 0; i < kDays.size(); ++i) {
        if (day == kDays[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Looks only at the start, in any case, and that something follows it; the label itself isn't
// parsed.
bool CValueChecks::IsPicsLabel(std::string_view text)
{
    const std::string_view label = Trim(text);
    return label.size() > 6 && Lowered(label.substr(0, 6)) == "(pics-";
}

// Reads fixed positions from left to right and may stop after the year, the month or the day:
// "2024", "2024-05" and "2024-05-01" are whole dates. A time needs hours, minutes and a zone; the
// seconds and their fraction may be left out.
bool CValueChecks::IsW3cDate(std::string_view text)
{
    const std::string_view date = Trim(text);
    // Digits of the given count at a position; -1 when they aren't there.
    auto number = [&date](size_t at, size_t count) {
        // The length test keeps the later reads within the text: a part that is cut short gives -1
        // and fails the range tests.
        if (at + count > date.size() || !IsDigits(date.substr(at, count)))
            return -1;
        int value = 0;
        for (char c : date.substr(at, count))
            value = value * 10 + (c - '0');
        return value;
    };
    auto at = [&date](size_t index, char c) { return index < date.size() && date[index] == c; };
    const int year = number(0, 4);
    if (year < 0)
        return false;
    if (date.size() == 4)
        return true;
    const int month = at(4, '-') ? number(5, 2) : -1;
    if (month < 1 || month > 12)
        return false;
    if (date.size() == 7)
        return true;
    constexpr int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int day = at(7, '-') ? number(8, 2) : -1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February 29 days, and the last test takes the 29th away in other years: 2000
    // and 2024 have it, 1900 and 2023 don't. The month was checked above, so the index is within
    // the table.
    if (day < 1 || day > kDaysIn[month - 1] || (month == 2 && day == 29 && !leap))
        return false;
    if (date.size() == 10)
        return true;
    const int hour = at(10, 'T') ? number(11, 2) : -1;
    const int minute = at(13, ':') ? number(14, 2) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return false;
    // zone is where the zone has to start: 16 after "2024-05-01T12:30", 19 after seconds, and
    // further on after a fraction.
    size_t zone = 16;
    if (at(16, ':')) {
        const int second = number(17, 2);
        // 60 is let through for a leap second.
        if (second < 0 || second > 60)
            return false;
        zone = 19;
        if (at(19, '.')) {
            zone = 20;
            while (zone < date.size() && IsDigit(date[zone]))
                ++zone;
            if (zone == 20)
                return false;
        }
    }
    if (at(zone, 'Z'))
        return zone + 1 == date.size();
    if (!at(zone, '+') && !at(zone, '-'))
        return false;
    const int zoneHours = number(zone + 1, 2);
    const int zoneMinutes = at(zone + 3, ':') ? number(zone + 4, 2) : -1;
    // A zone such as "+02:00" takes six characters and has to end the text: with seconds, 19 + 6 =
    // 25.
    return zoneHours >= 0 && zoneHours <= 23 && zoneMinutes >= 0 && zoneMinutes <= 59 && zone + 6 == date.size();
}

// Reads a sign, digits and a point without the locale: "-3.25" is 3, plus 2 * 0.1, plus 5 * 0.01,
// negated at the end. Exponents aren't taken.
std::optional<double> CValueChecks::Decimal(std::string_view text)
{
    std::string_view number = Trim(text);
    const bool negative = !number.empty() && number.front() == '-';
    if (!number.empty() && (number.front() == '-' || number.front() == '+'))
        number.remove_prefix(1);
    const size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // One side of the point may be missing, but only the left: ".5" is a number, "5." and a sign
    // alone aren't. Up to 15 digits before the point are held exactly by a double.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !IsDigits(whole))
        || (point != std::string_view::npos && !IsDigits(fraction)) || whole.size() > 15)
        return std::nullopt;
    double value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    double scale = 1;
    for (char c : fraction) {
        scale /= 10;
        value += (c - '0') * scale;
    }
    return negative ? -value : value;
}

bool CValueChecks::IsPodcastDuration(std::string_view text)
{
    return CPodcastFields::DurationSeconds(Trim(text)).has_value();
}

// Takes the words in any case, "yes", "no", "clean" and "explicit" next to "true" and "false".
bool CValueChecks::IsPodcastExplicit(std::string_view text)
{
    const std::string value = Lowered(Trim(text));
    return value == "true" || value == "false" || value == "yes" || value == "no" || value == "clean"
        || value == "explicit";
}

// Without a parent the category is looked up as a main one, otherwise as a subcategory of that
// parent. Neither name is trimmed here.
bool CValueChecks::IsPodcastCategory(std::string_view category, std::string_view parent)
{
    return parent.empty() ? CPodcastCategories::Find(category) != nullptr
                          : !category.empty() && CPodcastCategories::Known(parent, category);
}

// No value means that nothing can be said: the file has no extension, or one that isn't in the
// table. Callers have to keep that apart from false, which says that the type is wrong for a known
// extension. An empty type is false there.
std::optional<bool> CValueChecks::TypeFitsExtension(std::string_view url, std::string_view type)
{
    std::string_view path = Trim(url);
    // The query goes first, as it may hold dots and slashes of its own: "a.mp3?x=b.ogg" has the
    // extension "mp3".
    path = path.substr(0, FindAny(path, "?#"));
    const size_t slash = path.rfind('/');
    // Only the last part of the path is searched, so that a dot in a folder's name isn't taken for
    // the start of an extension.
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string extension = Lowered(file.substr(dot + 1));
    std::string_view plain = Trim(type);
    const std::string given = Lowered(Trim(plain.substr(0, plain.find(';'))));
    for (const MediaType& media : kMediaTypes) {
        if (media.m_extension == extension)
            return std::find(media.m_types.begin(), media.m_types.end(), given) != media.m_types.end();
    }
    return std::nullopt;
}
