/*
 * Turns a feed into an Atom document, in a file or in a string; both routes run the same
 * WriteDocument and differ in how the writer is opened and finished. WriteDocument works out the
 * feed's id and date first, writes the channel's elements and then one entry per article, handing
 * that id and date on for the entries' own. CFeedConversion decides which dates, persons and media
 * types are usable, and the small helpers write one element each.
 */
#include "core/feed/AtomWriter.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/XmlStreamWriter.h"

#include <optional>
#include <string>

namespace {

// The longest title taken from a description.
constexpr size_t kTitleCharacters = 80;

// A language tag as xml:lang takes it: "de", "en-GB"; not "en_GB".
bool IsLanguageTag(std::string_view tag)
{
    // part counts the characters of the current subtag, and first marks the leading one, which
    // takes letters only. "en-GB" passes with 2 and 2 characters; "en-" fails because part ends at
    // 0, as it does for an empty tag; a ninth character in a subtag fails too.
    size_t part = 0;
    bool first = true;
    for (const char c : tag) {
        if (c == '-') {
            if (part == 0)
                return false;
            part = 0;
            first = false;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (first || !(c >= '0' && c <= '9')))
            return false;
        if (++part > 8)
            return false;
    }
    return part > 0;
}

void Html(CXmlStreamWriter& writer, std::string_view name, std::string_view html)
{
    writer.StartElement(name);
    writer.Attribute("type", "html");
    writer.Text(html, CXmlStreamWriter::LineBreaks::CrLf);
    writer.EndElement();
}

void Link(CXmlStreamWriter& writer, std::string_view rel, std::string_view href)
{
    writer.StartElement("link");
    writer.Attribute("rel", rel);
    writer.Attribute("href", href);
    writer.EndElement();
}

void Author(CXmlStreamWriter& writer, const CFeedConversion::Person& person)
{
    writer.StartElement("author");
    writer.TextElement("name", person.m_name);
    if (!person.m_email.empty())
        writer.TextElement("email", person.m_email);
    writer.EndElement();
}

void Category(CXmlStreamWriter& writer, const std::string& term, const std::string& scheme)
{
    // Atom requires a term on every category, so without one the element is dropped, scheme
    // included.
    if (term.empty())
        return;
    writer.StartElement("category");
    writer.Attribute("term", term);
    if (!scheme.empty())
        writer.Attribute("scheme", scheme);
    writer.EndElement();
}

void Entry(CXmlStreamWriter& writer, const CFeedArticle& article, const CFeedNamespaces& namespaces,
    const std::string& id, const std::string& feedUpdated)
{
    writer.StartElement("entry");
    writer.TextElement("id", id);
    writer.TextElement("title",
        article.m_title.empty() ? CFeedConversion::TextExcerpt(article.m_description, kTitleCharacters)
                                : article.m_title);
    const std::optional<std::string> published = CFeedConversion::Rfc3339(article.m_pubDate);
    writer.TextElement("updated", published.value_or(feedUpdated));
    if (published)
        writer.TextElement("published", *published);
    if (!article.m_link.empty())
        Link(writer, "alternate", article.m_link);
    if (!article.m_enclosureUrl.empty()) {
        writer.StartElement("link");
        writer.Attribute("rel", "enclosure");
        writer.Attribute("href", article.m_enclosureUrl);
        if (CFeedConversion::IsMediaType(article.m_enclosureType))
            writer.Attribute("type", article.m_enclosureType);
        if (article.m_enclosureLength > 0)
            writer.Attribute("length", std::to_string(article.m_enclosureLength));
        writer.EndElement();
    }
    // An entry without a usable author stays without one here; WriteDocument has by then put an
    // author on the feed itself.
    if (const std::optional<CFeedConversion::Person> author = CFeedConversion::SplitPerson(article.m_author))
        Author(writer, *author);
    Category(writer, article.m_category, article.m_categoryDomain);
    const std::string content = CFeedConversion::ContentEncoded(article, namespaces);
    if (!content.empty()) {
        if (!article.m_description.empty())
            Html(writer, "summary", article.m_description);
        Html(writer, "content", content);
    } else if (!article.m_description.empty() || article.m_link.empty()) {
        // Reached for a description without content:encoded, or for an article with no link
        // either, where the element may be empty. An article with a link alone writes no content.
        Html(writer, "content", article.m_description);
    }
    writer.EndElement();
}

}  // namespace

CFeedConversion::Written CAtomWriter::Write(const CFeedDocument& feed, const std::string& path, std::string* cause)
{
    CXmlStreamWriter writer;
    if (!writer.Open(path, "UTF-8")) {
        if (cause)
            *cause = writer.Error();
        return CFeedConversion::Written::kNotOpened;
    }
    // WriteDocument returns nothing, so the outcome rests on Commit: kNotOpened means no document
    // was begun, kFailed that one was begun but not completed.
    WriteDocument(writer, feed, std::time(nullptr));
    if (writer.Commit())
        return CFeedConversion::Written::kDone;
    if (cause)
        *cause = writer.Error();
    return CFeedConversion::Written::kFailed;
}

std::string CAtomWriter::Text(const CFeedDocument& feed, std::time_t now)
{
    CXmlStreamWriter writer;
    writer.OpenString("UTF-8");
    WriteDocument(writer, feed, now);
    return writer.TakeString();
}

void CAtomWriter::WriteDocument(CXmlStreamWriter& writer, const CFeedDocument& feed, std::time_t now)
{
    const CFeedChannel& channel = feed.m_channel;
    const std::string id = CFeedConversion::FeedId(feed);
    // The feed's own date comes first, then the time of writing, then a fixed date in case even
    // now doesn't convert, so there is a value in any case.
    const std::string updated =
        CFeedConversion::FeedUpdated(feed).value_or(CFeedConversion::Rfc3339(now).value_or("1970-01-01T00:00:00Z"));

    writer.Declaration();
    writer.StartElement("feed");
    writer.Attribute("xmlns", kNamespace);
    // A tag of another form, such as "en_GB", is dropped rather than repaired.
    if (IsLanguageTag(channel.m_language))
        writer.Attribute("xml:lang", channel.m_language);
    writer.TextElement("id", id);
    writer.TextElement("title", channel.m_title);
    if (!channel.m_description.empty())
        Html(writer, "subtitle", channel.m_description);
    writer.TextElement("updated", updated);
    if (!channel.m_link.empty())
        Link(writer, "alternate", channel.m_link);
    const std::string self = CFeedConversion::SelfLink(channel);
    if (!self.empty())
        Link(writer, "self", self);

    std::optional<CFeedConversion::Person> author = CFeedConversion::SplitPerson(channel.m_managingEditor);
    if (!author) {
        // Atom wants an author for every entry: one that has none takes the feed's.
        bool entryWithout = false;
        for (const CFeedArticle& article : feed.m_articles.Rows())
            entryWithout = entryWithout || !CFeedConversion::SplitPerson(article.m_author);
        if (entryWithout)
            author = CFeedConversion::Person {channel.m_title.empty() ? id : channel.m_title, {}};
    }
    if (author)
        Author(writer, *author);
    if (!channel.m_copyright.empty())
        writer.TextElement("rights", channel.m_copyright);
    if (!channel.m_generator.empty())
        writer.TextElement("generator", channel.m_generator);
    if (!channel.m_imageUrl.empty()) {
        // An icon is square; the usual RSS image (88 x 31) is a logo.
        if (channel.m_imageWidth > 0 && channel.m_imageWidth == channel.m_imageHeight)
            writer.TextElement("icon", channel.m_imageUrl);
        // A 32 x 32 image is written as both icon and logo; one of 88 x 31, or with sizes of 0, as
        // logo only.
        writer.TextElement("logo", channel.m_imageUrl);
    }
    Category(writer, channel.m_category, channel.m_categoryDomain);

    // Raised before each use, so the first article has position 1 and EntryId gets a different
    // number for each, even when two articles are alike.
    size_t position = 0;
    for (const CFeedArticle& article : feed.m_articles.Rows())
        Entry(writer, article, channel.m_namespaces, CFeedConversion::EntryId(article, id, ++position), updated);
    writer.EndElement();
}
