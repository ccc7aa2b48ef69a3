/*
 * Checks the parsers for single feed values in CValueChecks: addresses, language codes, field
 * names, MIME types, numbers, dates and podcast values. Each table sets accepted spellings beside
 * near misses, so together they mark where the border lies. Functions that return an optional use
 * nullopt for a value they can't judge or read, which is different from false or 0.
 */
#include "core/validate/ValueChecks.h"
#include "core/feed/FeedLanguages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ValueChecksTest, EmailsAsRssWritesThem)
{
    using Email = CValueChecks::Email;
    // kValid is an address alone or followed by a comment in parentheses, which may be nested,
    // with or without "mailto:". kOtherForm means that an address is there but arranged
    // differently, as with the name in front. kInvalid means that no usable address was found;
    // "jana@localhost" fails for want of a dot in its domain.
    const std::pair<const char*, Email> cases[] = {
        {"jana@example.org", Email::kValid},
        {" jana.koehler+rss@mail.example.org (Jana Köhler) ", Email::kValid},
        {"jana@example.org (Jana (Redaktion))", Email::kValid},
        {"Jana Köhler <jana@example.org>", Email::kOtherForm},
        {"<jana@example.org>", Email::kOtherForm},
        {"mailto:jana@example.org", Email::kValid},
        {"MAILTO:jana@example.org (Jana)", Email::kValid},
        {"(Jana) jana@example.org", Email::kOtherForm},
        {"jana@example.org Jana", Email::kOtherForm},
        {"Jana Köhler", Email::kInvalid},
        {"jana@localhost", Email::kInvalid},
        {"jana@@example.org", Email::kInvalid},
        {"@example.org", Email::kInvalid},
        {"", Email::kInvalid},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CValueChecks::CheckEmail(text), expected) << text;
}

TEST(ValueChecksTest, LanguagesMimeTypesAndNumbers)
{
    // Case doesn't matter, and besides the plain codes, subtags for script, region and variant
    // pass, as do the "x-" and "i-" forms.
    for (const char* code : {"de", "DE-ch", "en-us", "en-uk", "de-DE-1996", "gsw", "x-klingon", "i-navajo", "iw",
             "zh-Hant-TW", "es-419", "en-x-ab"})
        EXPECT_TRUE(CValueChecks::IsLanguageCode(code)) << code;
    // The right shape alone isn't enough: "xx" and the region in "de-XX" are unknown.
    // "de-abcdefghi" has a subtag of nine letters, one more than language tags allow, and in
    // "en-q" nothing follows the single letter, unlike "en-x-ab".
    for (const char* code : {"German", "de_DE", "xx", "de-", "-de", "x", "de-abcdefghi", "", "d e", "de-XX", "en-q",
             "fr-zz-1996", "en-usa-"})
        EXPECT_FALSE(CValueChecks::IsLanguageCode(code)) << code;

    // Every language the editor offers passes.
    for (const std::string_view row : CFeedLanguages::Rows())
        EXPECT_TRUE(CValueChecks::IsLanguageCode(CFeedLanguages::Code(row))) << row;

    // A name starts with a letter; digits, "_", "-", "." and ":" may follow, and blanks around it
    // are ignored.
    for (const char* name : {"q", "query", "search_term", "a-b.c:d", " Q1 "})
        EXPECT_TRUE(CValueChecks::IsFormFieldName(name)) << name;
    for (const char* name : {"", "1q", "two words", "_q", "q?", "süß"})
        EXPECT_FALSE(CValueChecks::IsFormFieldName(name)) << name;

    for (const char* type : {"audio/mpeg", " text/html; charset=UTF-8", "application/rss+xml", "x-a/x-b"})
        EXPECT_TRUE(CValueChecks::IsMimeType(type)) << type;
    for (const char* type : {"mpeg", "audio/", "/mpeg", "audio mpeg/x", "audio/mp eg", ""})
        EXPECT_FALSE(CValueChecks::IsMimeType(type)) << type;

    EXPECT_EQ(CValueChecks::WholeNumber(" 60 "), 60u);
    // Eighteen digits still pass. The nineteen in the list below are turned down although that
    // number would fit into 64 bits, so the limit lies in the count of digits.
    EXPECT_EQ(CValueChecks::WholeNumber("123456789012345678"), 123456789012345678u);
    for (const char* text : {"-1", "+5", "1.5", "12abc", "", "1234567890123456789"})
        EXPECT_EQ(CValueChecks::WholeNumber(text), std::nullopt) << text;

    // Days count from Monday as 0 to Sunday as 6, and need the full English name with its capital.
    EXPECT_EQ(CValueChecks::SkipDay("Monday"), 0);
    EXPECT_EQ(CValueChecks::SkipDay(" Sunday\n"), 6);
    EXPECT_EQ(CValueChecks::SkipDay("sunday"), std::nullopt);
    EXPECT_EQ(CValueChecks::SkipDay("Sun"), std::nullopt);

    EXPECT_TRUE(CValueChecks::IsPicsLabel("(PICS-1.1 \"https://example.org/r\" l r (n 0))"));
    EXPECT_FALSE(CValueChecks::IsPicsLabel("ab 12"));
}

TEST(ValueChecksTest, W3cDatesAndDecimals)
{
    // The date may stop at the year, month or day, but a time must carry a zone, "Z" or an offset
    // with a colon. 2000 is a leap year, being divisible by 400; 2001 in the list below is not.
    for (const char* date : {"2004", "2004-12", "2004-12-12", "2004-12-12T18:05Z", "2004-12-12T18:05:00+01:00",
             "2004-12-12T18:05:00.25-05:30", "2000-02-29", " 2004-12-12 "})
        EXPECT_TRUE(CValueChecks::IsW3cDate(date)) << date;
    for (const char* date : {"", "04", "2004-1", "2004-13", "2004-12-32", "2001-02-29", "2004-12-12T18:05",
             "2004-12-12T18:05:00", "2004-12-12 18:05Z", "2004-12-12T24:00Z", "2004-12-12T18:05:00.Z",
             "2004-12-12T18:05+0100", "Sun, 12 Dec 2004 18:05:00 GMT"})
        EXPECT_FALSE(CValueChecks::IsW3cDate(date)) << date;

    // These results can be held exactly in binary, so comparing them with EXPECT_EQ is sound.
    EXPECT_EQ(CValueChecks::Decimal(" -12.5 "), -12.5);
    EXPECT_EQ(CValueChecks::Decimal("+90"), 90.0);
    EXPECT_EQ(CValueChecks::Decimal(".5"), 0.5);
    // A dot needs a digit after it, though not before it: ".5" passes and "5." doesn't. Exponents
    // and decimal commas are turned down.
    for (const char* text : {"", "-", ".", "5.", "1e5", "12,5", "N51", "1.2.3"})
        EXPECT_EQ(CValueChecks::Decimal(text), std::nullopt) << text;
}

TEST(ValueChecksTest, PodcastValues)
{
    // A bare number counts as seconds and may be large. With colons, the parts after the first
    // need two digits and stay below 60. Hours may have three digits, as in "100:00:00", but
    // minutes in front may not, so "123:00" fails.
    for (const char* duration : {"3600", "1:02:03", "01:02:03", "100:00:00", "59:59", "5:09", " 0 "})
        EXPECT_TRUE(CValueChecks::IsPodcastDuration(duration)) << duration;
    for (const char* duration : {"1:2:3", "1:60", "1:02:60", "123:00", "1:", ":30", "1:02:03:04", "1h", "", "61.5"})
        EXPECT_FALSE(CValueChecks::IsPodcastDuration(duration)) << duration;

    for (const char* value : {"true", "false", "yes", "no", "clean", "explicit", "True"})
        EXPECT_TRUE(CValueChecks::IsPodcastExplicit(value)) << value;
    EXPECT_FALSE(CValueChecks::IsPodcastExplicit("maybe"));

    // The second argument is the parent category, empty for a top-level one. "Documentary" passes
    // only beneath its parent, and the names are compared with their case.
    EXPECT_TRUE(CValueChecks::IsPodcastCategory("Technology", ""));
    EXPECT_TRUE(CValueChecks::IsPodcastCategory("Society & Culture", ""));
    EXPECT_TRUE(CValueChecks::IsPodcastCategory("Documentary", "Society & Culture"));
    EXPECT_FALSE(CValueChecks::IsPodcastCategory("Documentary", ""));
    EXPECT_FALSE(CValueChecks::IsPodcastCategory("Gadgets", "Technology"));
    EXPECT_FALSE(CValueChecks::IsPodcastCategory("technology", ""));
    EXPECT_FALSE(CValueChecks::IsPodcastCategory("Games & Hobbies", ""));

    // Three answers are possible: the type fits, it doesn't, or nullopt when the address has no
    // extension or an unknown one. The extension is taken from the path, so "A.M4A?x=1#t" is
    // judged as m4a, whatever its case.
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/a.mp3", "audio/mpeg"), true);
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/A.M4A?x=1#t", "Audio/X-M4A"), true);
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/a.m4a", "audio/mpeg"), false);
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/a.mp3", "video/mp4; codecs=x"), false);
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/stream", "audio/mpeg"), std::nullopt);
    EXPECT_EQ(CValueChecks::TypeFitsExtension("https://example.org/a.xyz", "audio/mpeg"), std::nullopt);
}

}  // namespace
