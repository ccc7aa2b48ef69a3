/*
 * Checks how CRfc822Date judges the dates found in feeds. One test compares the verdict, the
 * separate problem flags and the mended text for a table of dates, the other the moment in UTC.
 * Both go through the same Check call and look at different parts of its Result.
 */
#include "core/feed/Rfc822Date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Rfc822DateTest, TellsValidProblematicAndWrongDatesApart)
{
    // The three problem flags go with a date that is still valid, while a date that isn't valid
    // sets none of them. Whether it can be mended shows only in m_normalised, which is also empty
    // for a valid date that needs no mending.
    struct Case {
        const char* m_text;
        bool m_valid;
        bool m_twoDigitYear;
        bool m_nonstandardZone;
        bool m_weekdayWrong;
        const char* m_normalised;  // empty: no mended form
    } cases[] = {
        {"Sun, 12 Dec 2004 18:05:00 +0100", true, false, false, false, ""},
        {"12 Dec 2004 18:05 GMT", true, false, false, false, ""},
        {"  thu, 2 dec 2004 18:05:00 est ", true, false, false, false, ""},
        {"Sat, 29 Feb 2020 23:59:60 Z", true, false, false, false, ""},
        {"Sun, 12 Dec 04 18:05:00 GMT", true, true, false, false, "Sun, 12 Dec 2004 18:05:00 +0000"},
        {"Fri, 31 Dec 99 23:00:00 PST", true, true, false, false, "Fri, 31 Dec 1999 23:00:00 -0800"},
        {"Sun, 12 Dec 2004 18:05:00 CET", true, false, true, false, "Sun, 12 Dec 2004 18:05:00 +0100"},
        {"Sun, 12 Dec 2004 18:05:00 UTC", true, false, true, false, "Sun, 12 Dec 2004 18:05:00 +0000"},
        // A military letter other than Z: RFC 822 has it, but its sign was never sure.
        {"Sun, 12 Dec 2004 18:05:00 A", true, false, true, false, ""},
        {"Mon, 12 Dec 2004 18:05:00 +0100", true, false, false, true, "Sun, 12 Dec 2004 18:05:00 +0100"},
        // Not RFC 822, but the moment is certain.
        {"2004-12-12T18:05:00+01:00", false, false, false, false, "Sun, 12 Dec 2004 18:05:00 +0100"},
        {"2004-12-12 18:05:00.250Z", false, false, false, false, "Sun, 12 Dec 2004 18:05:00 +0000"},
        {"Sunday, 12 December 2004 8:05:00 +01:00", false, false, false, false, "Sun, 12 Dec 2004 08:05:00 +0100"},
        {"Sun 12 Dec 2004 18:05:00 -0430", false, false, false, false, "Sun, 12 Dec 2004 18:05:00 -0430"},
        // Not RFC 822, and no one can tell the moment.
        {"Sun, 12 Dec 2004 18:05:00", false, false, false, false, ""},
        {"Sun, 12 Dec 2004 18:05:00 BST", false, false, false, false, ""},
        {"12.12.2004 18:05", false, false, false, false, ""},
        {"Sun, 31 Nov 2004 18:05:00 GMT", false, false, false, false, ""},
        {"Sun, 12 Dec 2004 24:00:00 GMT", false, false, false, false, ""},
        {"Sun, 12 Dec 204 18:05:00 GMT", false, false, false, false, ""},
        {"Sun, 12 Dec 2004 18:05:00 +0160", false, false, false, false, ""},
        {"Sun, 12 Dec 2004 18:05:00 GMT x", false, false, false, false, ""},
        // Comments stand where RFC 2822 allows white space.
        {"Sat, 07 Sep 2002 00:00:01 GMT (Greenwich (London))", true, false, false, false, ""},
        {"Sat, 07 Sep 2002 (a \\) b) 00:00:01 +0000", true, false, false, false, ""},
        {"Sat, 07 Sep 2002 00:00:01 GMT (open", false, false, false, false, ""},
        {"Invalid DateTime", false, false, false, false, ""},
        {"", false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_text);
        // In the mended text the zone becomes a numeric offset, PST turning into -0800, and
        // fractions of a second are dropped. Two-digit years 04 and 99 become 2004 and 1999. With
        // a wrong weekday the date is kept and the weekday replaced: 12 Dec 2004 was a Sunday.
        const CRfc822Date::Result result = CRfc822Date::Check(c.m_text);
        EXPECT_EQ(result.m_valid, c.m_valid);
        EXPECT_EQ(result.m_twoDigitYear, c.m_twoDigitYear);
        EXPECT_EQ(result.m_nonstandardZone, c.m_nonstandardZone);
        EXPECT_EQ(result.m_weekdayWrong, c.m_weekdayWrong);
        EXPECT_EQ(result.m_normalised, c.m_normalised);
    }
}

TEST(Rfc822DateTest, GivesTheMomentInUtcWhenCertain)
{
    // The first three dates are the same midnight, 1 March 2025 in UTC: 01:00 less one hour, 19:00
    // on the day before plus five hours for EST, and 00:00 as it stands.
    EXPECT_EQ(CRfc822Date::Check("Sat, 01 Mar 2025 01:00:00 +0100").m_utc, 1740787200);
    EXPECT_EQ(CRfc822Date::Check("Fri, 28 Feb 2025 19:00:00 EST").m_utc, 1740787200);
    EXPECT_EQ(CRfc822Date::Check("2025-03-01T00:00:00Z").m_utc, 1740787200);
    EXPECT_EQ(CRfc822Date::Check("Thu, 01 Jan 1970 00:00:00 GMT").m_utc, 0);
    // One second before 1970 is a real result of -1, so a missing moment needs an empty optional
    // and can't be marked by a number.
    EXPECT_EQ(CRfc822Date::Check("Wed, 31 Dec 1969 23:59:59 GMT").m_utc, -1);
    // The zone letter makes no difference to validity but leaves the moment open, so a valid date
    // may come without m_utc. Callers have to test for it separately.
    EXPECT_EQ(CRfc822Date::Check("Sat, 01 Mar 2025 00:00:00 A").m_utc, std::nullopt);
    EXPECT_EQ(CRfc822Date::Check("Sat, 01 Mar 2025 00:00:00").m_utc, std::nullopt);
}

}  // namespace
