/*
 * Works out what a bulk edit would do to an article without touching the article itself. The
 * object holds optional field values, a date shift and a find-and-replace; Collect compares each
 * with the article and appends a field with its new value only where something would differ.
 * CountMatches asks the same replacer, under the same title and description switches, how much it
 * finds. ShiftDate parses a date, moves it as a count of seconds and composes it anew.
 */
#include "core/feed/BulkChange.h"

#include "core/feed/DateText.h"
#include "core/feed/FeedArticle.h"

#include <array>
#include <cctype>
#include <chrono>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr long long kDaySeconds = 86400;

// The text's blank-separated words.
std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into text and must not outlive it. Only the space separates them; a tab
    // stays within a word.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A run of digits of the given length as a number; -1 for anything else.
int Number(std::string_view digits, size_t minimum, size_t maximum)
{
    // The upper limit also keeps value within int: the calls below ask for 4 digits at most.
    if (digits.size() < minimum || digits.size() > maximum)
        return -1;
    int value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void SetIfOther(const std::optional<std::string>& value, const std::string& current, FeedField field,
    std::vector<CBulkChange::FieldValue>& changes)
{
    // No value leaves the field alone; an empty string is a value and clears it.
    if (value && *value != current)
        changes.emplace_back(field, *value);
}

}  // namespace

void CBulkChange::SetReplace(std::string find, std::string replacement, bool regex)
{
    m_replacer = CTextReplacer(std::move(find), std::move(replacement), regex);
}

void CBulkChange::Collect(const CFeedArticle& article, std::vector<FieldValue>& changes) const
{
    SetIfOther(m_author, article.m_author, FeedField::kAuthor, changes);
    SetIfOther(m_category, article.m_category, FeedField::kCategory, changes);
    SetIfOther(m_categoryDomain, article.m_categoryDomain, FeedField::kCategoryDomain, changes);
    SetIfOther(m_enclosureType, article.m_enclosureType, FeedField::kEnclosureType, changes);
    SetIfOther(m_comments, article.m_comments, FeedField::kComments, changes);
    if (m_dateShift != 0) {
        std::optional<std::string> shifted = ShiftDate(article.m_pubDate, m_dateShift);
        if (shifted && *shifted != article.m_pubDate)
            changes.emplace_back(FeedField::kPubDate, std::move(*shifted));
    }
    std::string replaced;
    if (m_replaceInTitles && m_replacer.Replace(article.m_title, replaced) && replaced != article.m_title)
        changes.emplace_back(FeedField::kTitle, std::move(replaced));
    if (m_replaceInDescriptions && m_replacer.Replace(article.m_description, replaced)
        && replaced != article.m_description)
        changes.emplace_back(FeedField::kDescription, std::move(replaced));
}

size_t CBulkChange::CountMatches(const CFeedArticle& article) const
{
    // Counts finds, not changed fields: two finds in one title add 2 here but give at most one
    // change in Collect.
    return (m_replaceInTitles ? m_replacer.Count(article.m_title) : 0)
        + (m_replaceInDescriptions ? m_replacer.Count(article.m_description) : 0);
}

std::optional<std::string> CBulkChange::ShiftDate(const std::string& date, long long shift)
{
    std::vector<std::string_view> words = Words(date);
    // An optional day name ("Sat,"): its day is computed anew.
    if (!words.empty() && words.front().size() == 4 && words.front().back() == ',')
        words.erase(words.begin());
    // Day, month, year and clock are required and the zone is an optional fifth word, as in "31
    // Jan 2026 23:30 GMT".
    if (words.size() < 4 || words.size() > 5)
        return std::nullopt;
    const int day = Number(words[0], 1, 2);
    const int year = Number(words[2], 4, 4);
    size_t month = 0;
    while (month < kMonths.size() && kMonths[month] != words[1])
        ++month;
    // "hh:mm" or "hh:mm:ss".
    const std::string_view clock = words[3];
    // The length is tested before clock[5] and clock[2] are read, so a short word is not read past
    // its end. An 8-character clock without its second colon fails form too, which makes hour -1.
    const bool seconds = clock.size() == 8 && clock[5] == ':';
    const bool form = (clock.size() == 5 || seconds) && clock[2] == ':';
    const int hour = form ? Number(clock.substr(0, 2), 2, 2) : -1;
    const int minute = form ? Number(clock.substr(3, 2), 2, 2) : -1;
    const int second = seconds ? Number(clock.substr(6, 2), 2, 2) : 0;
    if (day < 0 || year < 0 || month == kMonths.size() || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month + 1)),
        std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok())
        return std::nullopt;
    // The wall-clock time moves as it stands: the zone is written out, so no daylight saving
    // rule applies.
    const long long total = static_cast<long long>(sys_days(ymd).time_since_epoch().count()) * kDaySeconds
        + hour * 3600LL + minute * 60LL + second + shift;
    // For example, 31 Jan 2026 23:30 shifted by 3600 lands on the next day with a rest of 1800: 1
    // Feb, 00:30:00.
    long long dayCount = total / kDaySeconds;
    long long rest = total % kDaySeconds;
    // Division rounds toward zero, so times before 1970 need correcting: a total of -1 gives day 0
    // and rest -1, which become day -1 and rest 86399, 31 Dec 1969 23:59:59.
    if (rest < 0) {
        rest += kDaySeconds;
        --dayCount;
    }
    const year_month_day moved {sys_days(std::chrono::days(dayCount))};
    if (static_cast<int>(moved.year()) < 1 || static_cast<int>(moved.year()) > 9999)
        return std::nullopt;
    const CDateText::Date newDate {static_cast<int>(moved.year()),
        static_cast<int>(static_cast<unsigned>(moved.month())), static_cast<int>(static_cast<unsigned>(moved.day()))};
    const CDateText::Time newTime {
        static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60)};
    // The zone goes back as it was written, with the blank that Words took away.
    const std::string zone = words.size() == 5 ? " " + std::string(words[4]) : std::string();
    return CDateText::Compose(newDate, newTime, zone);
}
