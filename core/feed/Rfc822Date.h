#pragma once

#include <optional>
#include <string>
#include <string_view>

// Dates as RSS 2.0 writes them: RFC 822, with a two- or four-digit year. Tells a valid date
// from a problematic or a wrong one and, where the moment is certain, gives it in the form the
// program writes.
class CRfc822Date {
public:
    struct Result {
        bool m_valid = false;
        // Valid, but not every reader takes it as meant:
        bool m_twoDigitYear = false;
        bool m_nonstandardZone = false;  // a zone name RFC 822 doesn't have, or a military letter but Z
        bool m_weekdayWrong = false;
        // Seconds since 1970-01-01 UTC, when date, time and zone leave no doubt.
        std::optional<long long> m_utc;
        // The zone's offset east of UTC in minutes, whenever m_utc is set: the moment as written.
        std::optional<int> m_zoneMinutes;
        // For a date that isn't valid or is problematic: the same moment as "Sun, 12 Dec 2004
        // 18:05:00 +0100", when date, time and zone leave no doubt (ISO 8601, full names and
        // "+01:00" included). Empty otherwise.
        std::string m_normalised;
    };

    // "Sun, 12 Dec 2004 18:05:00 +0100" valid; "12 Dec 04 18:05 GMT" valid with a two-digit year;
    // "Sun, 12 Dec 2004 18:05:00 CET" valid with a nonstandard zone, normalised to "... +0100";
    // "2004-12-12T18:05:00+01:00" not valid, normalised; "12.12.2004" not valid and not normalised.
    static Result Check(std::string_view text);
};
