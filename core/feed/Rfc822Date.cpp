/*
 * Reads a date as feeds write it, tells whether it meets the strict form, and works out its moment
 * in UTC and, where something needs mending, a corrected text. Check tries the strict RFC grammar
 * first, then a lenient one, then ISO 8601. The parsers move one Cursor over the text and fill a
 * Parsed, going from date to time to zone; the zone step also demands the end of the text. Fields
 * are only range-checked after a parse, and the calendar arithmetic relies on that check having
 * passed.
 */
#include "core/feed/Rfc822Date.h"

#include <array>
#include <cstdio>

namespace {

// Sunday is index 0, the numbering Weekday returns, so a written name and a computed day compare
// directly. Normalised prints these entries through data(), which works because each one views a
// whole null-terminated literal.
constexpr std::array<std::string_view, 7> kDays {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths {"January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};

struct Zone {
    std::string_view m_name;
    // Minutes ahead of UTC, negative to the west: 12:00 EST (-300) is 17:00 UTC.
    int m_minutes;
};
// The zones RFC 822 names.
constexpr Zone kRfcZones[] = {{"UT", 0}, {"GMT", 0}, {"Z", 0}, {"EST", -300}, {"EDT", -240}, {"CST", -360},
    {"CDT", -300}, {"MST", -420}, {"MDT", -360}, {"PST", -480}, {"PDT", -420}};
// Names RFC 822 doesn't have but whose offset is beyond doubt. Names that stand for several
// zones (BST, IST, ...) are not here: their moment is uncertain.
constexpr Zone kOtherZones[] = {{"UTC", 0}, {"WET", 0}, {"WEST", 60}, {"CET", 60}, {"CEST", 120}, {"MET", 60},
    {"MEST", 120}, {"MEZ", 60}, {"MESZ", 120}, {"EET", 120}, {"EEST", 180}, {"MSK", 180}, {"JST", 540}, {"KST", 540},
    {"HKT", 480}, {"AEST", 600}, {"AEDT", 660}, {"ACST", 570}, {"ACDT", 630}, {"AWST", 480}, {"NZST", 720},
    {"NZDT", 780}, {"HST", -600}, {"AKST", -540}, {"AKDT", -480}, {"NST", -210}, {"NDT", -150}};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    }
    return true;
}

// Letter case aside, the index of the name in either list; -1 when it is in neither. Long
// names count only when allowed.
template <size_t N>
int NameIndex(std::string_view word, const std::array<std::string_view, N>& names,
    const std::array<std::string_view, N>& longNames, bool allowLong)
{
    for (size_t i = 0; i < N; ++i) {
        if (SameLetters(word, names[i]) || (allowLong && SameLetters(word, longNames[i])))
            return static_cast<int>(i);
    }
    return -1;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    // The month must be 1 to 12, as it indexes the table unchecked.
    constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDaysIn[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    const long long y = year - (month <= 2 ? 1 : 0);
    // Eras are blocks of 400 years, or 146097 days. The adjustment for negative years makes the
    // division round down instead of towards zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    // March counts as month 0, and (153 * m + 2) / 5 gives the days before month m: 0 for March,
    // 31 for April, 61 for May.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day number of 1970-01-01 in this count: era 4 gives 584388, and day 135080 of
    // that era makes up the rest, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

int Weekday(long long days)
{
    // Adding 11 keeps the sum positive for days before 1970, where % gives a negative remainder.
    // Day 0 gives 11 % 7 = 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

struct Parsed {
    int m_weekday = -1;  // as written; -1 when none
    int m_day = 0;
    int m_month = 0;  // 1..12
    int m_year = 0;
    bool m_twoDigitYear = false;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    std::optional<int> m_zoneMinutes;  // empty: the moment is uncertain
    bool m_nonstandardZone = false;
};

class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    // White space and comments, as RFC 2822 lets them stand between the parts of a date:
    // "Sat, 07 Sep 2002 00:00:01 GMT (Greenwich)". An unclosed comment is no comment.
    void SkipSpaces()
    {
        for (;;) {
            while (m_at < m_text.size() && IsSpace(m_text[m_at]))
                ++m_at;
            const size_t end = CommentEnd(m_at);
            // No progress means no comment starts here, which ends the loop; after a comment, more
            // white space or another comment may follow.
            if (end == m_at)
                return;
            m_at = end;
        }
    }
    bool AtEnd() const { return m_at >= m_text.size(); }
    // The '\0' at the end matches no letter, digit or sign, so callers can test the next character
    // without asking AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }
    std::string_view Word()
    {
        const size_t from = m_at;
        while (m_at < m_text.size() && IsLetter(m_text[m_at]))
            ++m_at;
        return m_text.substr(from, m_at - from);
    }
    // A number of minDigits to maxDigits digits; nothing is taken when the count is off.
    std::optional<int> Number(size_t minDigits, size_t maxDigits, size_t* digits = nullptr)
    {
        // The whole run of digits is measured before the count is judged, so "20045" is refused as
        // a four-digit number rather than read as 2004 with a 5 left over. Callers ask for at most
        // nine digits, which fits an int.
        size_t end = m_at;
        while (end < m_text.size() && IsDigit(m_text[end]))
            ++end;
        const size_t count = end - m_at;
        if (count < minDigits || count > maxDigits)
            return std::nullopt;
        int value = 0;
        for (size_t i = m_at; i < end; ++i)
            value = value * 10 + (m_text[i] - '0');
        m_at = end;
        if (digits)
            *digits = count;
        return value;
    }

private:
    // Past the comment that begins at from, brackets nested and "\" quoting the next character;
    // from itself when none begins or it never ends.
    size_t CommentEnd(size_t from) const
    {
        if (from >= m_text.size() || m_text[from] != '(')
            return from;
        int depth = 0;
        for (size_t at = from; at < m_text.size(); ++at) {
            // Skips the quoted character, so "\)" doesn't close the comment and "\(" doesn't open
            // a nested one.
            if (m_text[at] == '\\')
                ++at;
            else if (m_text[at] == '(')
                ++depth;
            else if (m_text[at] == ')' && --depth == 0)
                return at + 1;
        }
        return from;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// The zone at the cursor, then the end of the text. Strict: RFC 822's names, military letters
// and +hhmm; lenient also "+hh:mm" and no zone at all (then the moment is uncertain).
bool ParseZone(Cursor& in, Parsed& date, bool lenient)
{
    in.SkipSpaces();
    if (in.Peek() == '+' || in.Peek() == '-') {
        const int sign = in.Peek() == '-' ? -1 : 1;
        in.Take(in.Peek());
        std::optional<int> hours;
        std::optional<int> minutes;
        // A failed four-digit read takes nothing, so the lenient branch can start again at the
        // same digit for "+01:00". For "+0530" the number 530 splits into 5 hours and 30 minutes,
        // 330 in all.
        if (const std::optional<int> both = in.Number(4, 4)) {
            hours = *both / 100;
            minutes = *both % 100;
        } else if (lenient) {
            hours = in.Number(2, 2);
            minutes = hours && in.Take(':') ? in.Number(2, 2) : std::nullopt;
        }
        if (!hours || !minutes || *hours > 23 || *minutes > 59)
            return false;
        date.m_zoneMinutes = sign * (*hours * 60 + *minutes);
    } else if (IsLetter(in.Peek())) {
        const std::string_view name = in.Word();
        bool known = false;
        for (const Zone& zone : kRfcZones) {
            if (SameLetters(name, zone.m_name)) {
                date.m_zoneMinutes = zone.m_minutes;
                known = true;
            }
        }
        for (const Zone& zone : kOtherZones) {
            if (SameLetters(name, zone.m_name)) {
                date.m_zoneMinutes = zone.m_minutes;
                // The offset is known but the name isn't RFC 822's, so a strict date stays valid
                // and is flagged for mending.
                date.m_nonstandardZone = known = true;
            }
        }
        // Military letters: RFC 822 got their signs backwards, so no one can tell the moment.
        if (!known && name.size() == 1 && Upper(name[0]) != 'J')
            date.m_nonstandardZone = known = true;
        // A name in neither table, such as BST, fails the parse in both modes. A military letter
        // other than Z passes with m_zoneMinutes left empty.
        if (!known)
            return false;
    } else if (!lenient) {
        return false;
    }
    in.SkipSpaces();
    // Anything left after the zone, other than white space and comments, makes the whole date
    // fail.
    return in.AtEnd();
}

bool ParseTime(Cursor& in, Parsed& date, bool lenient)
{
    const std::optional<int> hour = in.Number(lenient ? 1 : 2, 2);
    if (!hour || !in.Take(':'))
        return false;
    const std::optional<int> minute = in.Number(2, 2);
    if (!minute)
        return false;
    date.m_hour = *hour;
    date.m_minute = *minute;
    if (in.Take(':')) {
        const std::optional<int> second = in.Number(2, 2);
        if (!second)
            return false;
        date.m_second = *second;
        // The fraction is read and dropped, so "18:05:00.5" counts as 18:05:00. A point without
        // one to nine digits after it fails.
        if (lenient && in.Take('.') && !in.Number(1, 9))
            return false;
    }
    return ParseZone(in, date, lenient);
}

// [Sun,] 12 Dec 2004 18:05[:00] +0100. Lenient: full day and month names, no comma, a one-digit
// hour, fractions of seconds.
bool ParseRfc(std::string_view text, Parsed& date, bool lenient)
{
    Cursor in(text);
    in.SkipSpaces();
    if (IsLetter(in.Peek())) {
        date.m_weekday = NameIndex(in.Word(), kDays, kLongDays, lenient);
        if (date.m_weekday < 0)
            return false;
        in.SkipSpaces();
        // Take runs in both modes, so a comma that is there is consumed even when it isn't
        // required.
        if (!in.Take(',') && !lenient)
            return false;
        in.SkipSpaces();
    }
    const std::optional<int> day = in.Number(1, 2);
    in.SkipSpaces();
    const int month = NameIndex(in.Word(), kMonths, kLongMonths, lenient);
    in.SkipSpaces();
    size_t yearDigits = 0;
    const std::optional<int> year = in.Number(2, 4, &yearDigits);
    // The checks can wait until here because a failed Number takes nothing and an empty word
    // matches no month.
    if (!day || month < 0 || !year || yearDigits == 3)
        return false;
    date.m_day = *day;
    date.m_month = month + 1;
    // The year is expanded at once, 04 to 2004 and 99 to 1999, and this flag keeps the fact that
    // it was written short.
    date.m_twoDigitYear = yearDigits == 2;
    // Two-digit years as RFC 2822 reads them.
    date.m_year = !date.m_twoDigitYear ? *year : *year < 50 ? 2000 + *year : 1900 + *year;
    in.SkipSpaces();
    return ParseTime(in, date, lenient);
}

// 2004-12-12T18:05:00+01:00, 2004-12-12 18:05Z.
bool ParseIso(std::string_view text, Parsed& date)
{
    Cursor in(text);
    in.SkipSpaces();
    const std::optional<int> year = in.Number(4, 4);
    // Each part is read only if the one before succeeded, so testing the day alone covers all
    // three.
    const std::optional<int> month = year && in.Take('-') ? in.Number(2, 2) : std::nullopt;
    const std::optional<int> day = month && in.Take('-') ? in.Number(2, 2) : std::nullopt;
    if (!day)
        return false;
    date.m_year = *year;
    date.m_month = *month;
    date.m_day = *day;
    // White space is only peeked at here and skipped below. A date without a time ends here as a
    // failure.
    if (!in.Take('T') && !in.Take('t') && !IsSpace(in.Peek()))
        return false;
    in.SkipSpaces();
    return ParseTime(in, date, true);
}

bool InRange(const Parsed& date)
{
    // The month is tested before DaysInMonth uses it as an index, so the order matters. Hours,
    // minutes and seconds need no lower bound, as Number never returns a negative; second 60
    // admits a leap second.
    return date.m_month >= 1 && date.m_month <= 12 && date.m_day >= 1
        && date.m_day <= DaysInMonth(date.m_year, date.m_month) && date.m_hour <= 23 && date.m_minute <= 59
        && date.m_second <= 60;
}

std::string Normalised(const Parsed& date, int weekday)
{
    // The caller must have made sure there is a zone. The date keeps its local time and offset
    // rather than being turned into UTC.
    const int zone = *date.m_zoneMinutes;
    // The sign is printed separately, so the division works on a positive number: -210 becomes
    // "-0330".
    const int offset = zone < 0 ? -zone : zone;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[weekday].data(), date.m_day,
        kMonths[date.m_month - 1].data(), date.m_year, date.m_hour, date.m_minute, date.m_second, zone < 0 ? '-' : '+',
        offset / 60, offset % 60);
    return text;
}

}  // namespace

CRfc822Date::Result CRfc822Date::Check(std::string_view text)
{
    Result result;
    Parsed date;
    result.m_valid = ParseRfc(text, date, false) && InRange(date);
    if (!result.m_valid) {
        // A failed parse may have left a weekday, zone or flag behind, so each new attempt starts
        // from a fresh Parsed.
        date = Parsed();
        bool parsed = ParseRfc(text, date, true);
        if (!parsed) {
            date = Parsed();
            parsed = ParseIso(text, date);
        }
        // A date that parses but is out of range, such as 31 Feb, ends here too, with m_valid
        // false and nothing else filled in.
        if (!parsed || !InRange(date))
            return result;
    }
    const long long days = DaysFromCivil(date.m_year, date.m_month, date.m_day);
    const int weekday = Weekday(days);
    // The flags describe only strictly valid dates. One read leniently stays invalid as a whole,
    // though it can still get its moment and a mended form below.
    if (result.m_valid) {
        result.m_twoDigitYear = date.m_twoDigitYear;
        result.m_nonstandardZone = date.m_nonstandardZone;
        result.m_weekdayWrong = date.m_weekday >= 0 && date.m_weekday != weekday;
    }
    // Without a known offset there is neither a moment nor a mended text, even when the date is
    // valid, as with a military letter.
    if (date.m_zoneMinutes) {
        const int seconds = date.m_hour * 3600 + date.m_minute * 60 + date.m_second;
        // The offset is subtracted to reach UTC: 2004-12-12 18:05 +0100 is day 12764, so
        // 1102809600 + 65100 - 3600 = 1102871100.
        result.m_utc = days * 86400 + seconds - static_cast<long long>(*date.m_zoneMinutes) * 60;
        result.m_zoneMinutes = date.m_zoneMinutes;
        // Only a date with something to mend needs its mended form.
        if (!result.m_valid || result.m_twoDigitYear || result.m_nonstandardZone || result.m_weekdayWrong)
            result.m_normalised = Normalised(date, weekday);
    }
    return result;
}
