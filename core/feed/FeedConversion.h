#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class CFeedDocument;
class CFeedNamespaces;
struct CFeedArticle;
struct CFeedChannel;

// What the Atom and the JSON Feed writer take alike from a feed held as RSS: dates as RFC 3339,
// persons split into name and mail, the ids those formats require, the self link and the full
// content of the kept elements, and the file written whole or not at all.
class CFeedConversion {
public:
    enum class Written { kDone, kNotOpened, kFailed };

    // "Sun, 12 Dec 2004 18:05:00 +0100" -> "2004-12-12T18:05:00+01:00" ("Z" for UTC): any date
    // the validator can place in time, in its own zone. Nothing for a date without a certain
    // moment (no zone, a military letter, unreadable) or outside the years 1 to 9999.
    static std::optional<std::string> Rfc3339(std::string_view rfc822);
    // A moment in UTC as RFC 3339 ("...Z"); nothing outside the years 1 to 9999.
    static std::optional<std::string> Rfc3339(std::time_t utc);
    // When the feed last changed: its lastBuildDate, else its pubDate, else the newest date of
    // its articles; nothing when none of them reads.
    static std::optional<std::string> FeedUpdated(const CFeedDocument& feed);

    struct Person {
        std::string m_name;
        std::string m_email;  // empty unless it has a "@" with text on both sides
    };
    // "anna@example.org (Anna)" -> Anna, anna@example.org; "Anna <anna@example.org>" the same;
    // "anna@example.org" -> the address as name and mail; "Anna" -> the name alone. Nothing for
    // blank text.
    static std::optional<Person> SplitPerson(std::string_view text);

    // The address the channel names as its own (atom:link rel="self"); empty for none.
    static std::string SelfLink(const CFeedChannel& channel);
    // The text of the article's content:encoded; empty without one.
    static std::string ContentEncoded(const CFeedArticle& article, const CFeedNamespaces& namespaces);

    // True for a media type as both formats take it: a "/" between two parts ("audio/mpeg").
    static bool IsMediaType(std::string_view type);
    // True for an absolute IRI: a scheme ("https:", "urn:", "tag:") and no blank.
    static bool IsAbsoluteIri(std::string_view text);
    // "urn:uuid:..." named after the text: the same text gives the same id on every export.
    static std::string UuidUrn(std::string_view name);
    // The feed's id: the channel's link, else its self link, else a urn from its title (or its
    // file name when it has no title).
    static std::string FeedId(const CFeedDocument& feed);
    // An article's id, as Atom wants it, an absolute IRI: its GUID when it is one, a urn from it
    // when not; else its link; else a urn from the feed's id and the article's position (from 1).
    static std::string EntryId(const CFeedArticle& article, const std::string& feedId, size_t position);

    // The first words of HTML's text on one line, at most maxCharacters characters (with "..."
    // when cut): the title of an article that has none.
    static std::string TextExcerpt(std::string_view html, size_t maxCharacters);
    // HTML reduced to its text, as plain-text fields want it.
    static std::string PlainText(std::string_view html);

    // The bytes into a file written through CAtomicFile: the target changes only when all of
    // them are on disk. cause, when given, gets what failed and where.
    static Written WriteFile(const std::string& path, std::string_view bytes, std::string* cause);
};
