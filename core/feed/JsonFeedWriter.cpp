/*
 * Builds the JSON tree of a feed in memory and turns it into text in one go; Write only hands that
 * text to the shared file writer. Text fills in the channel's keys, then has Item make an object
 * for each article. The small helpers leave a key out when there is nothing to write. The JSON
 * type keeps insertion order, so the order of the assignments is the order of the keys in the
 * output.
 */
#include "core/feed/JsonFeedWriter.h"

#include "core/feed/FeedDocument.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// Descriptions hold their line breaks as CR LF; JSON text has them as LF.
std::string LineFeeds(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a pair goes: "a\r\nb" becomes "a\nb", while a lone CR stays. The length
        // test comes first so that a CR at the very end doesn't read past the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

void Optional(Json& object, const char* key, const std::string& text)
{
    if (!text.empty())
        object[key] = text;
}

void OptionalDate(Json& object, const char* key, const std::string& rfc822)
{
    if (const std::optional<std::string> date = CFeedConversion::Rfc3339(rfc822))
        object[key] = *date;
}

// [{"name": ..., "url": "mailto:..."}], or nothing for blank text.
void Authors(Json& object, const std::string& text)
{
    const std::optional<CFeedConversion::Person> person = CFeedConversion::SplitPerson(text);
    if (!person)
        return;
    Json author = Json::object();
    author["name"] = person->m_name;
    if (!person->m_email.empty())
        author["url"] = "mailto:" + person->m_email;
    // The format wants a list even for one person; Json::array makes it one explicitly.
    object["authors"] = Json::array({author});
}

Json Item(const CFeedArticle& article, const CFeedNamespaces& namespaces, const std::string& feedId, size_t position)
{
    Json item = Json::object();
    // Any text is an id here; Atom's need to be IRIs.
    item["id"] = !article.m_guid.empty() ? article.m_guid : CFeedConversion::EntryId(article, feedId, position);
    Optional(item, "url", article.m_link);
    Optional(item, "title", article.m_title);
    const std::string content = CFeedConversion::ContentEncoded(article, namespaces);
    if (!content.empty()) {
        item["content_html"] = LineFeeds(content);
        // LineFeeds runs last, so that a CR LF left by the conversion to plain text is changed as
        // well.
        Optional(item, "summary", LineFeeds(CFeedConversion::PlainText(article.m_description)));
    } else {
        // One of the contents is required, also when the article has no text.
        item["content_html"] = LineFeeds(article.m_description);
    }
    // A picture appears twice: as the item's image here and among the attachments below.
    const bool picture = article.m_enclosureType.starts_with("image/");
    if (picture && !article.m_enclosureUrl.empty())
        item["image"] = article.m_enclosureUrl;
    OptionalDate(item, "date_published", article.m_pubDate);
    Authors(item, article.m_author);
    if (!article.m_category.empty())
        item["tags"] = Json::array({article.m_category});
    if (!article.m_enclosureUrl.empty()) {
        Json attachment = Json::object();
        attachment["url"] = article.m_enclosureUrl;
        // Required: a file whose type the feed doesn't name as a media type is just bytes.
        attachment["mime_type"] = CFeedConversion::IsMediaType(article.m_enclosureType)
            ? article.m_enclosureType
            : std::string("application/octet-stream");
        // A length of 0 is left out rather than written as the size of an empty file.
        if (article.m_enclosureLength > 0)
            attachment["size_in_bytes"] = article.m_enclosureLength;
        item["attachments"] = Json::array({attachment});
    }
    return item;
}

}  // namespace

CFeedConversion::Written CJsonFeedWriter::Write(const CFeedDocument& feed, const std::string& path, std::string* cause)
{
    return CFeedConversion::WriteFile(path, Text(feed), cause);
}

std::string CJsonFeedWriter::Text(const CFeedDocument& feed)
{
    const CFeedChannel& channel = feed.m_channel;
    Json document = Json::object();
    document["version"] = kVersion;
    document["title"] = channel.m_title;
    Optional(document, "home_page_url", channel.m_link);
    Optional(document, "feed_url", CFeedConversion::SelfLink(channel));
    Optional(document, "description", LineFeeds(CFeedConversion::PlainText(channel.m_description)));
    Optional(document, "icon", channel.m_imageUrl);
    Authors(document, channel.m_managingEditor);
    Optional(document, "language", channel.m_language);
    Json items = Json::array();
    // Worked out once, since the items share it.
    const std::string feedId = CFeedConversion::FeedId(feed);
    size_t position = 0;
    // The position starts at 1 and counts articles with a GUID too, so giving one article a GUID
    // doesn't shift the positions of the others.
    for (const CFeedArticle& article : feed.m_articles.Rows())
        items.push_back(Item(article, channel.m_namespaces, feedId, ++position));
    document["items"] = std::move(items);
    // Bytes that aren't UTF-8 become U+FFFD rather than fail the export.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
