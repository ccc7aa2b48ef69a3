/*
 * Checks the conversions needed when a feed's data is written in another form: dates to RFC 3339,
 * author texts to name and mail, ids to absolute IRIs, and HTML to a short plain excerpt. The
 * functions are independent of each other apart from the ids, where FeedId and EntryId fall back
 * on UuidUrn if the feed offers no usable IRI. Input that cannot be converted with certainty gives
 * no value rather than a guess.
 */
#include "core/feed/FeedConversion.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(FeedConversionTest, DatesBecomeRfc3339InTheirOwnZoneOrNothing)
{
    struct Case {
        const char* rfc822;
        std::optional<std::string> rfc3339;
    };
    // Named zones become offsets, EST -05:00 and CET +01:00, and a zero offset is written as Z.
    // The two-digit year 04 is read as 2004.
    const Case cases[] = {
        {"Sun, 12 Dec 2004 18:05:00 +0100", "2004-12-12T18:05:00+01:00"},
        {"Sun, 12 Dec 2004 18:05:00 GMT", "2004-12-12T18:05:00Z"},
        {"12 Dec 04 18:05 EST", "2004-12-12T18:05:00-05:00"},
        {"Sun, 12 Dec 2004 18:05:00 -0930", "2004-12-12T18:05:00-09:30"},
        {"Sun, 12 Dec 2004 18:05:00 CET", "2004-12-12T18:05:00+01:00"},
        {"Mon, 12 Dec 2004 18:05:00 +0100", "2004-12-12T18:05:00+01:00"},  // wrong day name: the date counts
        {"2004-12-12T18:05:00+01:00", "2004-12-12T18:05:00+01:00"},
        {"Fri, 31 Dec 9999 23:59:59 +0000", "9999-12-31T23:59:59Z"},
        {"Wed, 29 Feb 2023 10:00:00 +0100", std::nullopt},  // no such day
        {"Sun, 12 Dec 2004 18:05:00", std::nullopt},  // no zone: the moment is uncertain
        {"Sun, 12 Dec 2004 18:05:00 A", std::nullopt},  // military letter
        {"12.12.2004", std::nullopt},
        {"gestern", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFeedConversion::Rfc3339(c.rfc822), c.rfc3339) << c.rfc822;
    // The braces choose the overload for a time value, which always writes UTC.
    EXPECT_EQ(CFeedConversion::Rfc3339(std::time_t {1740787200}), "2025-03-01T00:00:00Z");
}

TEST(FeedConversionTest, PersonsSplitIntoNameAndMail)
{
    struct Case {
        const char* text;
        const char* name;
        const char* email;
    };
    // Text in brackets is the name, with or without a mail before it. If the brackets are empty,
    // or there is nothing but a mail, the mail serves as name too. An @ with nothing in front is
    // no mail.
    const Case cases[] = {
        {"anna@example.org (Anna Alt)", "Anna Alt", "anna@example.org"},
        {"Anna Alt <anna@example.org>", "Anna Alt", "anna@example.org"},
        {"  anna@example.org  ", "anna@example.org", "anna@example.org"},
        {"Anna Alt", "Anna Alt", ""},
        {"Redaktion (Hafen)", "Hafen", ""},  // no mail before the brackets
        {"anna@example.org ()", "anna@example.org", "anna@example.org"},
        {"@example.org", "@example.org", ""},
        {"Jürgen Ölmann", "Jürgen Ölmann", ""},
    };
    for (const Case& c : cases) {
        const std::optional<CFeedConversion::Person> person = CFeedConversion::SplitPerson(c.text);
        ASSERT_TRUE(person) << c.text;
        EXPECT_EQ(person->m_name, c.name) << c.text;
        EXPECT_EQ(person->m_email, c.email) << c.text;
    }
    // Blanks and line breaks alone make no person at all, not one with empty fields.
    EXPECT_FALSE(CFeedConversion::SplitPerson(" \r\n"));
}

TEST(FeedConversionTest, IdsAreIrisThatStayTheSameOnEveryExport)
{
    CAppContext context;
    CFeedDocument feed(context, "", false);
    feed.m_location.m_fileName = "hafen.xml";
    // With neither link nor title, the id is derived from the file name. A title takes precedence
    // over that, and a link over both.
    EXPECT_EQ(CFeedConversion::FeedId(feed), CFeedConversion::UuidUrn("hafen.xml"));
    feed.m_channel.m_title = "Hafen";
    const std::string fromTitle = CFeedConversion::FeedId(feed);
    EXPECT_EQ(fromTitle.substr(0, 9), "urn:uuid:");
    // Nine characters of prefix and the 36 of a written UUID.
    EXPECT_EQ(fromTitle.size(), 9u + 36u);
    EXPECT_NE(fromTitle, CFeedConversion::UuidUrn("hafen.xml"));
    // This has no scheme, so it is passed over and the id stays the one made from the title.
    feed.m_channel.m_link = "kein Link";
    EXPECT_EQ(CFeedConversion::FeedId(feed), fromTitle);
    feed.m_channel.m_link = "https://example.org/";
    EXPECT_EQ(CFeedConversion::FeedId(feed), "https://example.org/");

    CFeedArticle article;
    // Without GUID and link, the id depends on the feed's id and the article's position: another
    // position or another feed gives another id, the same pair the same one again.
    const std::string byPosition = CFeedConversion::EntryId(article, "https://example.org/", 2);
    EXPECT_EQ(byPosition.substr(0, 9), "urn:uuid:");
    EXPECT_NE(byPosition, CFeedConversion::EntryId(article, "https://example.org/", 3));
    EXPECT_NE(byPosition, CFeedConversion::EntryId(article, "https://example.net/", 2));
    EXPECT_EQ(byPosition, CFeedConversion::EntryId(article, "https://example.org/", 2));
    article.m_link = "https://example.org/a";
    EXPECT_EQ(CFeedConversion::EntryId(article, "x", 1), "https://example.org/a");
    // The GUID wins over the link set above.
    article.m_guid = "urn:uuid:0f0e";
    EXPECT_EQ(CFeedConversion::EntryId(article, "x", 1), "urn:uuid:0f0e");
    // A GUID that is no IRI is not written as one.
    article.m_guid = "1234 5";
    EXPECT_EQ(CFeedConversion::EntryId(article, "x", 1), CFeedConversion::UuidUrn("1234 5"));

    for (const char* iri : {"https://example.org/", "urn:isbn:123", "tag:example.org,2024:1", "mailto:a@b"})
        EXPECT_TRUE(CFeedConversion::IsAbsoluteIri(iri)) << iri;
    // A scheme must start with a letter, which rules out "1a:b"; something must follow the colon,
    // and a blank anywhere disqualifies the text.
    for (const char* other : {"", "example.org/a", "/a/b", "1a:b", "http:", "a b:c", "https://a b/"})
        EXPECT_FALSE(CFeedConversion::IsAbsoluteIri(other)) << other;
}

TEST(FeedConversionTest, ExcerptIsTheTextOnOneLineCutAtAWord)
{
    EXPECT_EQ(CFeedConversion::TextExcerpt("<p>Fish &amp; <b>Chips</b></p>\r\n<p>more</p>", 80), "Fish & Chips more");
    // The limit falls exactly behind "zwei". The three dots come on top of it.
    EXPECT_EQ(CFeedConversion::TextExcerpt("eins zwei drei", 9), "eins zwei...");
    // With no word boundary before the limit, the word itself is cut.
    EXPECT_EQ(CFeedConversion::TextExcerpt("einszweidrei", 4), "eins...");
    // The limit counts characters, not bytes: "Übergröße" has nine characters but twelve bytes in
    // UTF-8.
    EXPECT_EQ(CFeedConversion::TextExcerpt("Übergröße ärgert", 9), "Übergröße...");
    EXPECT_EQ(CFeedConversion::TextExcerpt("<img src=\"a.png\">", 80), "");
}

}  // namespace
