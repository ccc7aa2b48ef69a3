#pragma once

#include <ctime>
#include <optional>
#include <string>

class CFeedDocument;

// Dates as the program holds them: RFC 822 text, "%a, %d %b %Y %H:%M:%S" and the zone suffix,
// always with English day and month names.
class CDateText {
public:
    struct Date {
        int year = 0;
        int month = 0;  // 1..12
        int day = 0;  // 1..31
        bool operator==(const Date&) const = default;
    };
    struct Time {
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const Time&) const = default;
    };

    // " +hhmm" / " -hhmm" for an offset east of UTC in minutes.
    static std::string ZoneSuffix(long offsetMinutes);
    // The suffix of the local zone now; empty when it can't be determined.
    static std::string LocalZoneSuffix();

    // The current local time with the zone suffix.
    static std::string NowText(const std::string& zoneSuffix);
    // A local broken-down time in the program's form, with the zone suffix.
    static std::string Format(const std::tm& local, const std::string& zoneSuffix);
    static std::string Compose(const Date& date, const Time& time, const std::string& zoneSuffix);

    // Upper case, zone names and day names removed, a trailing numeric zone cut off.
    static std::string Normalise(const std::string& text);
    static std::optional<Date> ParseDate(const std::string& normalised);
    static std::optional<Time> ParseTime(const std::string& normalised);

    // Stamps the feed's lastBuildDate with the current time when autoLastModified is set.
    static void TouchLastBuildDate(CFeedDocument& feed, bool autoLastModified, const std::string& zoneSuffix);
};
