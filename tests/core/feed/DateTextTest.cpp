/*
 * Checks how date texts of feeds are written, cleaned up and read back. Reading takes two stages:
 * Normalise strips day names and zones and turns the text to upper case, then ParseDate and
 * ParseTime each take their part of the result or report none. Writing goes through Compose or
 * Format with a zone suffix supplied by the caller. Two tests change state of the whole process,
 * the TZ variable and the locale, and set it again before they end.
 */
#include "core/feed/DateText.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

using Date = CDateText::Date;
using Time = CDateText::Time;

// The argument is in minutes east of UTC, and the sign applies to hours and minutes together: -570
// is nine hours and thirty minutes west, hence -0930.
TEST(DateTextTest, ZoneSuffix)
{
    EXPECT_EQ(CDateText::ZoneSuffix(60), " +0100");
    EXPECT_EQ(CDateText::ZoneSuffix(-240), " -0400");
    EXPECT_EQ(CDateText::ZoneSuffix(330), " +0530");
    EXPECT_EQ(CDateText::ZoneSuffix(0), " +0000");
    EXPECT_EQ(CDateText::ZoneSuffix(-570), " -0930");
}

TEST(DateTextTest, LocalZoneFollowsTheZoneAndItsDaylightSaving)
{
    const char* old = std::getenv("TZ");
    // A copy is needed: the pointer from getenv may no longer be valid once setenv has run.
    const std::string saved = old ? old : "";
    // Five hours west of UTC, with summer time from the second Sunday in March to the first Sunday
    // in November. A rule spelled out like this needs no zone database.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    std::tm summer {};
    summer.tm_year = 2005 - 1900;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 12;
    // A negative value lets mktime work out from the zone's rule whether summer time applies.
    summer.tm_isdst = -1;
    std::time_t t = mktime(&summer);
    std::tm local {};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds: -14400 / 60 gives -240 minutes.
    EXPECT_EQ(CDateText::ZoneSuffix(local.tm_gmtoff / 60), " -0400");
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(CDateText::LocalZoneSuffix(), " +0000");
    // An unset variable is removed again rather than set to an empty text, which would be a
    // different setting. The EXPECT checks above do not leave the function when they fail, so this
    // point is reached.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DateTextTest, ComposeUsesEnglishNamesWhateverTheLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; the names must not depend on it
    std::tm t {};
    t.tm_year = 2005 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 5;
    // tm_wday was left at 0, which means Sunday; the expected "Tue" shows that the day name is
    // worked out from the date.
    EXPECT_EQ(CDateText::Format(t, " +0100"), "Tue, 01 Mar 2005 09:07:05 +0100");
    EXPECT_EQ(CDateText::Compose({2004, 12, 12}, {18, 5, 0}, ""), "Sun, 12 Dec 2004 18:05:00");
    EXPECT_EQ(CDateText::Compose({2005, 2, 30}, {0, 0, 0}, " +0100"), "Invalid DateTime");
    std::setlocale(LC_ALL, "C");
}

TEST(DateTextTest, Normalise)
{
    // Removal does not start over on its own result: taking UTC out of "UUTCTC" leaves "UTC",
    // which stays. The blanks around a removed name inside the text stay as well, hence the two
    // before JAN.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Sun, 12 Dec 2004 18:05:00 +0100", "12 DEC 2004 18:05:00"},
        {"Mon, 03 Jan 2005 07:00:00 GMT", "03 JAN 2005 07:00:00"},
        {"Tue, 01 Mar 2005 09:07:05 -0500", "01 MAR 2005 09:07:05"},
        {"10:00:00-0500", "10:00:0"},
        {"  sat, 01 jan 2005 10:00:00 gmt ", "01 JAN 2005 10:00:00"},
        {"2005-01-01", "2005-01-01"},
        {"UUTCTC 1 GMTGMT JAN", "UTC 1  JAN"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDateText::Normalise(c.in), c.out) << c.in;
}

// Zone and day names are removed in one pass: a date text of a hostile feed, megabytes of "UTC",
// took hours when the article page showed it.
TEST(DateTextTest, NormaliseIsLinearInTheLength)
{
    // Half a million each of "mon," and "UTC", 3.5 million characters, all of which must vanish.
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += i % 2 ? "UTC" : "mon,";
    EXPECT_EQ(CDateText::Normalise(text + " 12 dec 2004"), "12 DEC 2004");
}

TEST(DateTextTest, ParseAcceptsTheCommonForms)
{
    // Slashes mean month first, dots mean day first. A two-digit 04 is 2004, 6:30 PM is 18:30, and
    // a missing time or missing seconds count as zero.
    const struct {
        const char* text;
        Date date;
        Time time;
    } cases[] = {
        {"Sun, 12 Dec 2004 18:05:00 +0100", {2004, 12, 12}, {18, 5, 0}},
        {"sat, 01 jan 2005 10:00:00 gmt", {2005, 1, 1}, {10, 0, 0}},
        {"1 January 2005 10:00", {2005, 1, 1}, {10, 0, 0}},
        {"December 25, 2004 6:30 PM", {2004, 12, 25}, {18, 30, 0}},
        {"2004-12-25T18:05:00Z", {2004, 12, 25}, {18, 5, 0}},
        {"12/25/2004 07:00:00", {2004, 12, 25}, {7, 0, 0}},
        {"25.12.04", {2004, 12, 25}, {0, 0, 0}},
        {"29 Feb 2004 23:59:59", {2004, 2, 29}, {23, 59, 59}},
    };
    for (const auto& c : cases) {
        const std::string normalised = CDateText::Normalise(c.text);
        const auto date = CDateText::ParseDate(normalised);
        const auto time = CDateText::ParseTime(normalised);
        ASSERT_TRUE(date.has_value()) << c.text;
        ASSERT_TRUE(time.has_value()) << c.text;
        EXPECT_EQ(*date, c.date) << c.text;
        EXPECT_EQ(*time, c.time) << c.text;
    }
}

TEST(DateTextTest, ParseRefusesWhatIsNoDate)
{
    // The large numbers are 2^32 plus a believable value: 4294969296 would wrap to 2000,
    // 4294967321 to 25 and 4294967297 to 1. An hour of 25 spoils the date as well, not just the
    // time.
    for (const char* text :
        {"", "gestern", "31 Feb 2005 10:00:00", "12 Dec 2004 25:00:00", "12 Foo 2004", "1 2 3", "\xff\xfe",
            // Numbers past the int range are no date, not one wrapped around into range.
            "25 DEC 4294969296", "4294967321 DEC 2004", "2004-4294967297-25", "12/25/4294969296"}) {
        const std::string normalised = CDateText::Normalise(text);
        EXPECT_FALSE(CDateText::ParseDate(normalised).has_value()) << text;
    }
    EXPECT_FALSE(CDateText::ParseTime(CDateText::Normalise("12 Dec 2004 25:00:00")).has_value());
    // A clock time alone has no date part.
    EXPECT_TRUE(CDateText::ParseTime("10:00:00").has_value());
    EXPECT_FALSE(CDateText::ParseDate("10:00:00").has_value());
}

TEST(DateTextTest, WrittenDatesParseBack)
{
    const std::string text = CDateText::NowText(" -0930");
    const auto date = CDateText::ParseDate(CDateText::Normalise(text));
    const auto time = CDateText::ParseTime(CDateText::Normalise(text));
    ASSERT_TRUE(date && time);
    // Normalise dropped the zone, so it has to be given again for the texts to match.
    EXPECT_EQ(CDateText::Compose(*date, *time, " -0930"), text);
}

TEST(DateTextTest, TouchLastBuildDateFollowsTheSetting)
{
    CAppContext context;
    CFeedDocument feed(context, "F", false);
    feed.m_channel.m_lastBuildDate = "old";
    CDateText::TouchLastBuildDate(feed, false, " +0100");
    EXPECT_EQ(feed.m_channel.m_lastBuildDate, "old");
    CDateText::TouchLastBuildDate(feed, true, " +0100");
    EXPECT_NE(feed.m_channel.m_lastBuildDate, "old");
    // The suffix has six characters, blank included.
    EXPECT_EQ(feed.m_channel.m_lastBuildDate.substr(feed.m_channel.m_lastBuildDate.size() - 6), " +0100");
}

}  // namespace
