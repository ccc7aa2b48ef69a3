/*
 * Builds an ordered JSON tree from a feed document and turns such a tree into text. FromFeed only
 * reads the document and passes its kept extension elements to the helper below, always with the
 * channel's namespaces. Refused gives the tree for input that yielded no feed; both trees carry
 * "accepted", so a reader can test that key before looking for others. The tree keeps keys in the
 * order they are inserted, so reordering statements here reorders the output.
 */
#include "cli/FeedJson.h"

#include "core/feed/ExtensionWriter.h"
#include "core/feed/FeedDocument.h"

using nlohmann::ordered_json;

namespace {

// Each kept element as XML that parses on its own.
ordered_json Extensions(const CFeedExtensions& kept, const CFeedNamespaces& namespaces)
{
    // Begins as an explicit array so that an element without extensions gives []; a
    // default-constructed value would come out as null.
    ordered_json elements = ordered_json::array();
    for (size_t i = 0; i < kept.Count(); ++i)
        elements.push_back(CExtensionWriter::StandaloneXml(kept, i, namespaces));
    return elements;
}

}  // namespace

nlohmann::ordered_json CFeedJson::FromFeed(const CFeedDocument& feed)
{
    ordered_json json;
    json["accepted"] = true;
    json["version"] = feed.m_channel.m_version;
    json["encoding"] = feed.m_channel.m_encoding;
    // Kept apart from the channel's own extensions below, though both are written with the same
    // namespaces.
    json["extensions"] = Extensions(feed.m_channel.m_rssExtensions, feed.m_channel.m_namespaces);
    json["stylesheet"] = {
        {"type", feed.m_channel.m_styleType},
        {"href", feed.m_channel.m_styleHref},
        {"title", feed.m_channel.m_styleTitle},
        {"charset", feed.m_channel.m_styleCharset},
        {"media", feed.m_channel.m_styleMedia},
    };
    json["channel"] = {
        {"title", feed.m_channel.m_title},
        {"link", feed.m_channel.m_link},
        {"description", feed.m_channel.m_description},
        {"pubDate", feed.m_channel.m_pubDate},
        {"lastBuildDate", feed.m_channel.m_lastBuildDate},
        {"managingEditor", feed.m_channel.m_managingEditor},
        {"webMaster", feed.m_channel.m_webMaster},
        {"copyright", feed.m_channel.m_copyright},
        {"category", feed.m_channel.m_category},
        {"categoryDomain", feed.m_channel.m_categoryDomain},
        {"rating", feed.m_channel.m_rating},
        {"generator", feed.m_channel.m_generator},
        {"language", feed.m_channel.m_language},
        {"docs", feed.m_channel.m_docs},
        {"ttl", feed.m_channel.m_ttl},
        {"skipHours", feed.m_channel.m_skipHours},
        {"skipDays", feed.m_channel.m_skipDays},
        {"extensions", Extensions(feed.m_channel.m_extensions, feed.m_channel.m_namespaces)},
    };
    json["image"] = {
        {"url", feed.m_channel.m_imageUrl},
        {"title", feed.m_channel.m_imageTitle},
        {"link", feed.m_channel.m_imageLink},
        {"description", feed.m_channel.m_imageDescription},
        {"width", feed.m_channel.m_imageWidth},
        {"height", feed.m_channel.m_imageHeight},
        {"extensions", Extensions(feed.m_channel.m_imageExtensions, feed.m_channel.m_namespaces)},
    };
    // An explicit array again: a feed without articles gives "items": [], not null.
    ordered_json items = ordered_json::array();
    for (const CFeedArticle& article : feed.m_articles.Rows()) {
        // Every entry is a pair that begins with a string, which is what makes the library build
        // an object from the list and not an array of arrays.
        items.push_back({
            {"title", article.m_title},
            {"link", article.m_link},
            {"description", article.m_description},
            {"pubDate", article.m_pubDate},
            {"author", article.m_author},
            {"guid", article.m_guid},
            {"isPermaLink", article.m_isPermaLink},
            {"comments", article.m_comments},
            {"source", article.m_source},
            {"sourceUrl", article.m_sourceUrl},
            {"category", article.m_category},
            {"categoryDomain", article.m_categoryDomain},
            {"enclosureUrl", article.m_enclosureUrl},
            {"enclosureLength", article.m_enclosureLength},
            {"enclosureType", article.m_enclosureType},
            {"extensions", Extensions(article.m_extensions, feed.m_channel.m_namespaces)},
        });
    }
    // Moved to spare a deep copy of all articles; items is not used after this.
    json["items"] = std::move(items);
    return json;
}

nlohmann::ordered_json CFeedJson::Refused()
{
    return {{"accepted", false}};
}

std::string CFeedJson::Text(const nlohmann::ordered_json& json)
{
    // Indents by two spaces and leaves non-ASCII characters unescaped. The library's default error
    // handler would throw on invalid UTF-8, so a single bad byte in a title would cost the whole
    // output.
    return json.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}
