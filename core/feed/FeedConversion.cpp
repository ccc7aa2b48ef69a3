/*
 * Turns the values of an RSS feed into what other feed formats need: dates, persons, ids, media
 * types and plain text. Most functions are pure and signal unusable input by an empty optional or
 * string, so that callers can leave the field out. The id functions build on each other: EntryId
 * takes the result of FeedId, and both fall back to UuidUrn when no absolute IRI is at hand.
 * WriteFile is the one function that touches the disk.
 */
#include "core/feed/FeedConversion.h"

#include "core/feed/AtomicFile.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/HtmlText.h"
#include "core/feed/KeptXml.h"
#include "core/feed/PodcastFields.h"
#include "core/feed/PodcastGuid.h"
#include "core/feed/Rfc822Date.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::string_view kContentNamespace = "http://purl.org/rss/1.0/modules/content/";
constexpr long long kSecondsPerDay = 86400;

// Returns a view into the caller's text, which must outlive the result.
std::string_view Trimmed(std::string_view text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

bool IsMail(std::string_view text)
{
    const size_t at = text.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < text.size()
        && text.find_first_of(" \t\r\n") == std::string_view::npos;
}

// The moment's wall-clock time in a zone offset minutes east of UTC, with the offset.
std::optional<std::string> Format(long long utc, int offsetMinutes)
{
    const long long local = utc + static_cast<long long>(offsetMinutes) * 60;
    long long days = local / kSecondsPerDay;
    long long seconds = local % kSecondsPerDay;
    // Division rounds toward zero, so times before 1970 need a correction: -1 gives day 0 and
    // second -1, which becomes day -1 and second 86399, or 1969-12-31T23:59:59.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    const std::chrono::year_month_day date {std::chrono::sys_days {std::chrono::days {days}}};
    const int year = static_cast<int>(date.year());
    if (year < 1 || year > 9999)
        return std::nullopt;
    char text[40];
    const int written = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", year,
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), seconds / 3600, seconds / 60 % 60,
        seconds % 60);
    std::string result(text, static_cast<size_t>(written));
    if (offsetMinutes == 0)
        return result + "Z";
    // The sign is written separately, since dividing a negative offset would put a minus into both
    // parts: -90 gives "-01:30".
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return result + text;
}

std::optional<long long> Moment(std::string_view rfc822)
{
    return CRfc822Date::Check(rfc822).m_utc;
}

}  // namespace

std::optional<std::string> CFeedConversion::Rfc3339(std::string_view rfc822)
{
    const CRfc822Date::Result date = CRfc822Date::Check(rfc822);
    // A moment alone is not enough, because the result is written in the date's own zone.
    if (!date.m_utc || !date.m_zoneMinutes)
        return std::nullopt;
    return Format(*date.m_utc, *date.m_zoneMinutes);
}

std::optional<std::string> CFeedConversion::Rfc3339(std::time_t utc)
{
    return Format(static_cast<long long>(utc), 0);
}

std::optional<std::string> CFeedConversion::FeedUpdated(const CFeedDocument& feed)
{
    for (const std::string* date : {&feed.m_channel.m_lastBuildDate, &feed.m_channel.m_pubDate}) {
        if (std::optional<std::string> text = Rfc3339(*date))
            return text;
    }
    std::optional<long long> newest;
    const std::string* newestText = nullptr;
    for (const CFeedArticle& article : feed.m_articles.Rows()) {
        const std::optional<long long> moment = Moment(article.m_pubDate);
        // Comparing moments in UTC ranks dates from different zones correctly. Of equal moments
        // the first article in the list wins, and an article whose date doesn't read is passed
        // over.
        if (moment && (!newest || *moment > *newest)) {
            newest = moment;
            newestText = &article.m_pubDate;
        }
    }
    return newestText ? Rfc3339(*newestText) : std::nullopt;
}

std::optional<CFeedConversion::Person> CFeedConversion::SplitPerson(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    Person person;
    const size_t open = text.find('(');
    const size_t angle = text.find('<');
    if (open != std::string_view::npos && text.back() == ')') {
        person.m_name = Trimmed(text.substr(open + 1, text.size() - open - 2));
        person.m_email = Trimmed(text.substr(0, open));
    } else if (angle != std::string_view::npos && text.back() == '>') {
        person.m_name = Trimmed(text.substr(0, angle));
        person.m_email = Trimmed(text.substr(angle + 1, text.size() - angle - 2));
    } else {
        // Both get the whole text; the mail check below clears the address again if this is just a
        // name.
        person.m_name = text;
        person.m_email = text;
    }
    if (!IsMail(person.m_email))
        person.m_email.clear();
    // Empty brackets leave no name, so the mail stands in, or the whole text if there is no valid
    // mail either. A returned person thus has a name.
    if (person.m_name.empty())
        person.m_name = person.m_email.empty() ? std::string(text) : person.m_email;
    return person;
}

std::string CFeedConversion::SelfLink(const CFeedChannel& channel)
{
    return CPodcastFields::SelfLink(channel.m_extensions, channel.m_namespaces);
}

std::string CFeedConversion::ContentEncoded(const CFeedArticle& article, const CFeedNamespaces& namespaces)
{
    const CFeedExtensions& kept = article.m_extensions;
    for (size_t i = 0; i < kept.Count(); ++i) {
        // Comparing the local name first saves parsing the other elements. It doesn't settle the
        // match, as a feed may bind any prefix to the namespace; the resolved URI further down
        // decides.
        if (CKeptXml::LocalName(kept.Name(i)) != "encoded")
            continue;
        const CFeedExtensions::Element element = kept.At(i);
        const std::optional<CKeptXml::Node> node = CKeptXml::Read(element.m_xml);
        if (!node)
            continue;
        const CKeptXml::Node* tags[] = {&*node};
        if (CKeptXml::Resolve(CKeptXml::Prefix(node->m_name), tags, element.m_namespaces, namespaces)
            == kContentNamespace)
            return CKeptXml::Text(element.m_xml, *node);
    }
    return {};
}

bool CFeedConversion::IsMediaType(std::string_view type)
{
    // Only the first slash counts: in "audio/mpeg" it is at 5 of 10 characters, with text on both
    // sides.
    const size_t slash = type.find('/');
    return slash != std::string_view::npos && slash > 0 && slash + 1 < type.size();
}

bool CFeedConversion::IsAbsoluteIri(std::string_view text)
{
    const size_t colon = text.find(':');
    // A scheme with nothing behind it, such as "https:", is refused just like a missing scheme.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (const char c : text) {
        // The cast matters for UTF-8: where char is signed, bytes from 0x80 up would be negative
        // and count as control characters, refusing each address with a non-ASCII letter.
        if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"')
            return false;
    }
    return true;
}

std::string CFeedConversion::UuidUrn(std::string_view name)
{
    // The podcast GUID's name-based UUID drops a leading scheme: the name keeps it as text.
    return "urn:uuid:" + CPodcastGuid::FromAddress("name://" + std::string(name) + "#");
}

std::string CFeedConversion::FeedId(const CFeedDocument& feed)
{
    const std::string_view link = Trimmed(feed.m_channel.m_link);
    if (IsAbsoluteIri(link))
        return std::string(link);
    // Copied into a string because the trimmed view points into SelfLink's temporary result, which
    // is gone after this statement.
    std::string self(Trimmed(SelfLink(feed.m_channel)));
    if (IsAbsoluteIri(self))
        return self;
    const std::string_view title = Trimmed(feed.m_channel.m_title);
    return UuidUrn(title.empty() ? std::string_view(feed.m_location.m_fileName) : title);
}

std::string CFeedConversion::EntryId(const CFeedArticle& article, const std::string& feedId, size_t position)
{
    const std::string_view guid = Trimmed(article.m_guid);
    // A GUID decides the id even if it is no IRI; the link is looked at only when the GUID is
    // blank.
    if (!guid.empty())
        return IsAbsoluteIri(guid) ? std::string(guid) : UuidUrn(guid);
    const std::string_view link = Trimmed(article.m_link);
    if (IsAbsoluteIri(link))
        return std::string(link);
    return UuidUrn(feedId + " " + std::to_string(position));
}

std::string CFeedConversion::PlainText(std::string_view html)
{
    std::string text;
    CHtmlText::AppendPlainText(text, html);
    return text;
}

std::string CFeedConversion::TextExcerpt(std::string_view html, size_t maxCharacters)
{
    std::string words;
    bool blank = false;
    for (const char c : PlainText(html)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A run of blanks is only remembered here and written as one space before the next
            // word, so blanks at the start and end vanish.
            blank = !words.empty();
            continue;
        }
        if (blank)
            words += ' ';
        blank = false;
        words += c;
    }
    size_t characters = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // Skips UTF-8 continuation bytes, so whole code points are counted and a cut never falls
        // inside one.
        if ((static_cast<unsigned char>(words[i]) & 0xC0) == 0x80)
            continue;
        // True at the first character past the limit; a text of exactly that length is returned
        // uncut. For "one two three" and 5 this is the "w" at 5, the last space before it is at 3,
        // and the result is "one...". A single long word is cut at the limit itself.
        if (characters++ == maxCharacters) {
            const size_t space = words.rfind(' ', i);
            return words.substr(0, space != std::string::npos && space > 0 ? space : i) + "...";
        }
    }
    return words;
}

CFeedConversion::Written CFeedConversion::WriteFile(const std::string& path, std::string_view bytes, std::string* cause)
{
    CAtomicFile file(path);
    if (!file.Open()) {
        if (cause)
            *cause = file.Error();
        return Written::kNotOpened;
    }
    // Commit runs only after a complete write, so a failed write never reaches it.
    if (file.Write(bytes.data(), bytes.size()) && file.Commit())
        return Written::kDone;
    if (cause)
        *cause = file.Error();
    return Written::kFailed;
}
