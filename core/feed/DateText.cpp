/*
 * Reads dates in the forms feeds carry and writes them as RFC 822 text. Reading takes two calls:
 * Normalise raises the case and strips zones, and its result goes to ParseDate or ParseTime, which
 * both run ParseText over the whole text and pick their half. ParseText sorts the tokens between
 * blanks into clock, numbers, month and day names, and checks the ranges last. Writing ends in
 * Compose, which checks the ranges itself. A zone is dropped in reading and not applied: the time
 * stays the clock time as written.
 */
#include "core/feed/DateText.h"

#include "core/feed/FeedDocument.h"

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Upper case, as ParseText raises its text before it compares.
constexpr std::array<const char*, 12> kFullMonthNames = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
    "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<const char*, 7> kFullDayNames = {
    "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The month is tested before DaysInMonth uses it as a table index, so the order of these
// conditions must stay.
bool ValidDate(const CDateText::Date& d)
{
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1
        && d.day <= DaysInMonth(d.year, d.month);
}

bool ValidTime(const CDateText::Time& t)
{
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// 0 = Sunday, for the proleptic Gregorian calendar.
int DayOfWeek(const CDateText::Date& d)
{
    const std::chrono::year_month_day ymd {std::chrono::year(d.year),
        std::chrono::month(static_cast<unsigned>(d.month)), std::chrono::day(static_cast<unsigned>(d.day))};
    return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding());
}

// Characters (code points) of UTF-8 text, so that cuts never split a character.
std::vector<std::string_view> Characters(const std::string& text)
{
    std::vector<std::string_view> chars;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xCE starts two bytes. A stray continuation byte counts
        // as a character of its own, so the loop moves on in broken UTF-8 too.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text takes what is left.
        if (i + length > text.size())
            length = text.size() - i;
        chars.emplace_back(text.data() + i, length);
        i += length;
    }
    return chars;
}

// Every occurrence, left to right, in one pass: erasing in place moves the rest of the text for
// each one, which a date text of a hostile feed ("UTCUTC..." over megabytes) turns into hours.
void EraseAll(std::string& text, const std::string& what)
{
    // The text to erase must not be empty, or find would return the same place forever. What
    // closes up after an erasure is not searched again: "UUTCTC" leaves "UTC".
    std::string kept;
    kept.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        kept.append(text, from, at - from);
        from = at + what.size();
    }
    kept.append(text, from);
    text = std::move(kept);
}

std::string TrimBlanks(const std::string& text, bool front, bool back)
{
    size_t begin = 0;
    size_t end = text.size();
    while (front && begin < end && text[begin] == ' ')
        ++begin;
    while (back && end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

// Cuts a trailing numeric zone ("... 18:05:00 +0100") introduced by the sign character.
std::string CutZone(const std::string& text, char sign)
{
    // Only a last sign with exactly four characters after it counts as a zone. "07 SEP 2002
    // 09:42:31 +0200" has 26 characters and its plus at 21, which is 26 - 5; characters 0 to 19
    // are kept, so the blank before the sign goes too.
    const std::vector<std::string_view> chars = Characters(text);
    const size_t count = chars.size();
    size_t last = count;
    for (size_t i = 0; i < count; ++i) {
        if (chars[i].size() == 1 && chars[i][0] == sign)
            last = i;
    }
    // The test for fewer than five characters comes before count - 5, which would wrap round.
    if (last == count || count < 5 || last != count - 5)
        return text;
    std::string kept;
    for (size_t i = 0; i + 1 < last; ++i)
        kept += chars[i];
    return TrimBlanks(kept, false, true);
}

// An empty run is no number, so "18:" and "12//2004" fail in the parsers.
bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// A run of digits as a number; -1 (no valid day, month or year) when it doesn't fit an int,
// so that "4294969296" is no year 2000.
int ToInt(std::string_view s)
{
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : -1;
}

int ExpandYear(std::string_view digits)
{
    // One or two digits below 30 mean 2000 to 2029, the others 1930 to 1999: "04" is 2004, "85" is
    // 1985. A longer run stays as it is, so the -1 of an overflow reaches ValidDate and is
    // refused.
    int year = ToInt(digits);
    if (digits.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return year;
}

// Empty parts are kept, so two separators in a row show up as a part. The pass at i == s.size()
// closes the last part; an empty text gives one empty part. The parts point into the text behind
// s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == separator) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// A value counts only when its flag is set. A failed ParseText may leave what it read before the
// failure, so its result must be tested first.
struct Parsed {
    bool hasDate = false;
    bool hasTime = false;
    CDateText::Date date;
    CDateText::Time time;
};

// Takes hours and minutes with optional seconds, "18:05" giving second 0, and one or two digits in
// each part. Ranges are left to ParseText, because an hour with AM or PM has a range of its own.
bool ParseClock(std::string_view token, CDateText::Time& time)
{
    // A zone glued to the clock ("18:05:00Z", "18:05:00+01:00") carries no clock time.
    const size_t zone = token.find_first_of("Z+-");
    if (zone != std::string_view::npos)
        token = token.substr(0, zone);
    const size_t fraction = token.find('.');
    if (fraction != std::string_view::npos)
        token = token.substr(0, fraction);
    const std::vector<std::string_view> parts = Split(token, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (std::string_view part : parts) {
        if (!AllDigits(part) || part.size() > 2)
            return false;
    }
    time.hour = ToInt(parts[0]);
    time.minute = ToInt(parts[1]);
    time.second = parts.size() == 3 ? ToInt(parts[2]) : 0;
    return true;
}

// Only the shape is checked here: "13/25/2004" returns true with month 13 and fails at ValidDate
// in ParseText. The first separator of the list that occurs decides; the others are not tried
// after it.
bool ParseNumericDate(std::string_view token, CDateText::Date& date)
{
    for (char separator : {'-', '/', '.'}) {
        if (token.find(separator) == std::string_view::npos)
            continue;
        const std::vector<std::string_view> parts = Split(token, separator);
        if (parts.size() != 3)
            return false;
        for (std::string_view part : parts) {
            if (!AllDigits(part))
                return false;
        }
        if (parts[0].size() == 4) {  // 2004-12-25
            date = {ToInt(parts[0]), ToInt(parts[1]), ToInt(parts[2])};
        } else if (separator == '/') {  // English order: 12/25/2004
            date = {ExpandYear(parts[2]), ToInt(parts[0]), ToInt(parts[1])};
        } else {  // 25.12.2004, 25-12-2004
            date = {ExpandYear(parts[2]), ToInt(parts[1]), ToInt(parts[0])};
        }
        return true;
    }
    return false;
}

// The first three letters or more are enough: "DEC" and "DECEM" both give 12. Returns 0 for no
// month, which ParseText takes as false.
int MonthFromName(std::string_view word)
{
    if (word.size() < 3)
        return 0;
    for (size_t m = 0; m < kFullMonthNames.size(); ++m) {
        const std::string_view full = kFullMonthNames[m];
        if (word.size() <= full.size() && full.substr(0, word.size()) == word)
            return static_cast<int>(m) + 1;
    }
    if (word == "SEPT")
        return 9;
    return 0;
}

bool IsDayName(std::string_view word)
{
    for (std::string_view full : kFullDayNames) {
        if (word.size() >= 3 && word.size() <= full.size() && full.substr(0, word.size()) == word)
            return true;
    }
    return false;
}

// Reads day, month name or number, year and clock time in the usual English forms.
bool ParseText(const std::string& normalised, Parsed& out)
{
    // A comma becomes a blank, so that "SAT,07" falls into two tokens.
    std::string text;
    for (char c : normalised)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(c == ',' ? ' ' : c)));
    // ISO form: 2004-12-25T18:05:00
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        // Only a T between two digits divides date and clock, so the one in "OCT" stays.
        if (text[i] == 'T' && std::isdigit(static_cast<unsigned char>(text[i - 1]))
            && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            text[i] = ' ';
    }

    std::vector<std::string_view> numbers;
    int month = 0;
    bool pm = false;
    bool am = false;
    // The order of the tests matters: a clock starts with a digit as well, so the colon is looked
    // for first, and a plain number must be taken before the test for a numeric date.
    for (std::string_view token : Split(text, ' ')) {
        if (token.empty())
            continue;
        if (token.find(':') != std::string_view::npos) {
            if (out.hasTime || !ParseClock(token, out.time))
                return false;
            out.hasTime = true;
        } else if (token == "AM" || token == "PM") {
            (token == "PM" ? pm : am) = true;
        } else if (AllDigits(token)) {
            numbers.push_back(token);
        } else if (std::isdigit(static_cast<unsigned char>(token[0]))) {
            if (out.hasDate || !ParseNumericDate(token, out.date))
                return false;
            out.hasDate = true;
        } else if (const int m = MonthFromName(token)) {
            if (month)
                return false;
            month = m;
        } else if (IsDayName(token) || token == "Z") {
            continue;
        } else {
            return false;
        }
    }

    if (month) {
        // A month name needs exactly a day and a year beside it, and no numeric date.
        if (out.hasDate || numbers.size() != 2)
            return false;
        // "12 DEC 2004" or "DEC 12 2004": a four-digit or larger number is the year.
        std::string_view day = numbers[0];
        std::string_view year = numbers[1];
        // "2004 DEC 12" is swapped here; "07 SEP 02" keeps its order and becomes 7 September 2002.
        if (day.size() > 2 && year.size() <= 2)
            std::swap(day, year);
        out.date = {ExpandYear(year), month, ToInt(day)};
        out.hasDate = true;
    } else if (!numbers.empty()) {
        // Loose numbers without a month name don't tell which is the day.
        return false;
    }

    if (out.hasTime && (pm || am)) {
        if (out.time.hour < 1 || out.time.hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17.
        out.time.hour = out.time.hour % 12 + (pm ? 12 : 0);
    }
    if (out.hasDate && !ValidDate(out.date))
        return false;
    if (out.hasTime && !ValidTime(out.time))
        return false;
    return out.hasDate || out.hasTime;
}

}  // namespace

std::string CDateText::ZoneSuffix(long offsetMinutes)
{
    // The sign is taken off first, since the remainder of a negative number is negative: -330
    // gives 5 and 30, written as " -0530".
    const char sign = offsetMinutes >= 0 ? '+' : '-';
    const long absolute = offsetMinutes >= 0 ? offsetMinutes : -offsetMinutes;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %c%02ld%02ld", sign, (absolute / 60) % 100, absolute % 60);
    return buffer;
}

std::string CDateText::LocalZoneSuffix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        return {};
    // tm_gmtoff counts seconds east of UTC.
    return ZoneSuffix(local.tm_gmtoff / 60);
}

std::string CDateText::Format(const std::tm& local, const std::string& zoneSuffix)
{
    // A tm counts years from 1900 and months from 0.
    const Date date {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const Time time {local.tm_hour, local.tm_min, local.tm_sec};
    return Compose(date, time, zoneSuffix);
}

// The suffix is appended, not converted to, so it must be that of the local zone for the text to
// name the right moment.
std::string CDateText::NowText(const std::string& zoneSuffix)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return Format(local, zoneSuffix);
}

std::string CDateText::Compose(const Date& date, const Time& time, const std::string& zoneSuffix)
{
    // Also keeps the indexes into the name tables in range. The text for a bad date carries no
    // zone suffix.
    if (!ValidDate(date) || !ValidTime(time))
        return "Invalid DateTime";
    // Names come from our own tables: the C library would follow the user's locale.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d",
        kDayNames[static_cast<size_t>(DayOfWeek(date))], date.day, kMonthNames[static_cast<size_t>(date.month - 1)],
        date.year, time.hour, time.minute, time.second);
    return buffer + zoneSuffix;
}

// "Sat, 07 Sep 2002 09:42:31 +0200" becomes "07 SEP 2002 09:42:31". Blanks are trimmed before the
// zone is cut, because CutZone counts from the end. Day names without a comma stay and are passed
// over by ParseText.
std::string CDateText::Normalise(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* zone : {"UTC", "BST", "GMT", "PST", "EST"})
        EraseAll(result, zone);
    for (const char* day : {"MON,", "TUE,", "WED,", "THU,", "FRI,", "SAT,", "SUN,"})
        EraseAll(result, day);
    result = TrimBlanks(result, true, true);
    result = CutZone(result, '-');
    result = CutZone(result, '+');
    return result;
}

std::optional<CDateText::Date> CDateText::ParseDate(const std::string& normalised)
{
    Parsed parsed;
    // A text with a clock time alone has no date to give.
    if (!ParseText(normalised, parsed) || !parsed.hasDate)
        return std::nullopt;
    return parsed.date;
}

std::optional<CDateText::Time> CDateText::ParseTime(const std::string& normalised)
{
    Parsed parsed;
    if (!ParseText(normalised, parsed))
        return std::nullopt;
    // A date without a clock time counts as midnight; nothing is returned only when the text can't
    // be read.
    return parsed.hasTime ? parsed.time : Time {};
}

void CDateText::TouchLastBuildDate(CFeedDocument& feed, bool autoLastModified, const std::string& zoneSuffix)
{
    if (autoLastModified)
        feed.m_channel.m_lastBuildDate = NowText(zoneSuffix);
}
