/*
 * Writes a feed as an RSS 2.0 file, whatever version it was read from. Saving and copying both go
 * through Write, which opens the output, writes the style sheet instruction, the root, the channel
 * with its image and items, and commits at the end. Elements the program keeps without modelling
 * them carry the place the reader gave them. The modelled elements are therefore written in a
 * fixed order, with a call for the kept ones after each place, and the two sequences have to stay
 * in step.
 */
#include "core/feed/RssWriter.h"

#include "core/feed/ExtensionWriter.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/XmlStreamWriter.h"

#include <string>
#include <string_view>

namespace {

// The feed holds an absent element and an empty one alike as empty text, so neither is written.
void OptionalElement(CXmlStreamWriter& writer, std::string_view name, const std::string& text)
{
    if (!text.empty())
        writer.TextElement(name, text);
}

// Descriptions hold their line breaks as CR LF and the reader restores them from LF: they are
// written as plain line breaks, every other CR exactly.
void OptionalDescription(CXmlStreamWriter& writer, std::string_view name, const std::string& text)
{
    if (!text.empty())
        writer.TextElement(name, text, CXmlStreamWriter::LineBreaks::CrLf);
}

// An element with text and one optional attribute (category/domain, source/url); nothing at
// all without text.
void ElementWithAttribute(CXmlStreamWriter& writer, std::string_view name, const std::string& text,
    std::string_view attribute, const std::string& value)
{
    if (text.empty())
        return;
    writer.StartElement(name);
    // An attribute belongs to the start tag, so it has to be written before the text.
    if (!value.empty())
        writer.Attribute(attribute, value);
    writer.Text(text);
    writer.EndElement();
}

// "0;;6" -> <hour>0</hour><hour/><hour>6</hour>
void SplitList(CXmlStreamWriter& writer, std::string_view name, std::string_view part, const std::string& list)
{
    if (list.empty())
        return;
    writer.StartElement(name);
    size_t begin = 0;
    // With "0;23" the first pass finds the semicolon at 1, writes "0" and goes on from 2; the
    // second finds none and writes the rest, "23". A semicolon at the end gives one more empty
    // part: for "0;" begin is 2, the size of the list, which substr still accepts.
    for (;;) {
        const size_t end = list.find(';', begin);
        writer.TextElement(part, std::string_view(list).substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    writer.EndElement();
}

// Pseudo-attribute values go in as they are. One holding an apostrophe is quoted with double
// quotes, so that it reads back whole.
void AppendPseudoAttribute(std::string& data, std::string_view name, const std::string& value)
{
    // The reader ends a value at the next quote of the kind that opened it. So it's goes into
    // double quotes, while a value with only double quotes in it stays in apostrophes.
    const char quote = value.find('\'') != std::string::npos && value.find('"') == std::string::npos ? '"' : '\'';
    if (!data.empty())
        data += ' ';
    data += name;
    data += '=';
    data += quote;
    data += value;
    data += quote;
}

// The address comes as a parameter because a copy may name another style sheet than the channel
// does. Type and address are both needed for an instruction; title, charset and media are added
// only when set.
void WriteStyleSheet(CXmlStreamWriter& writer, const CFeedDocument& feed, const std::string& href)
{
    if (feed.m_channel.m_styleType.empty() || href.empty())
        return;
    std::string data;
    AppendPseudoAttribute(data, "type", feed.m_channel.m_styleType);
    AppendPseudoAttribute(data, "href", href);
    if (!feed.m_channel.m_styleTitle.empty())
        AppendPseudoAttribute(data, "title", feed.m_channel.m_styleTitle);
    if (!feed.m_channel.m_styleCharset.empty())
        AppendPseudoAttribute(data, "charset", feed.m_channel.m_styleCharset);
    if (!feed.m_channel.m_styleMedia.empty())
        AppendPseudoAttribute(data, "media", feed.m_channel.m_styleMedia);
    writer.ProcessingInstruction("xml-stylesheet", data);
}

using Place = CFeedExtensions;

void WriteImage(CXmlStreamWriter& writer, const CFeedDocument& feed)
{
    const CFeedChannel& channel = feed.m_channel;
    // Kept elements alone are reason enough to write the image, or they would be lost on saving.
    // Width and height count as not set when they are 0.
    if (channel.m_imageUrl.empty() && channel.m_imageTitle.empty() && channel.m_imageLink.empty()
        && channel.m_imageDescription.empty() && channel.m_imageWidth == 0 && channel.m_imageHeight == 0
        && channel.m_imageExtensions.Empty())
        return;
    writer.StartElement("image");
    CExtensionWriter kept(writer, channel.m_imageExtensions, channel.m_namespaces);
    // Kept children that stood before the first modelled one have this place.
    kept.Through(Place::kImageStart);
    OptionalElement(writer, "url", channel.m_imageUrl);
    kept.Through(Place::kImageUrl);
    OptionalElement(writer, "title", channel.m_imageTitle);
    kept.Through(Place::kImageTitle);
    OptionalElement(writer, "link", channel.m_imageLink);
    kept.Through(Place::kImageLink);
    OptionalDescription(writer, "description", channel.m_imageDescription);
    kept.Through(Place::kImageDescription);
    if (channel.m_imageWidth != 0)
        writer.TextElement("width", std::to_string(channel.m_imageWidth));
    kept.Through(Place::kImageWidth);
    if (channel.m_imageHeight != 0)
        writer.TextElement("height", std::to_string(channel.m_imageHeight));
    // Also covers the children placed after the height, the last place in an image.
    kept.Rest();
    writer.EndElement();
}

// Each Through call names the element just dealt with, and it is made even when that element was
// empty and not written, since kept elements may be placed there all the same. A new channel
// element needs its place here and in the reader's table, in the same order.
void WriteChannel(CXmlStreamWriter& writer, const CFeedDocument& feed)
{
    writer.StartElement("channel");
    CExtensionWriter kept(writer, feed.m_channel.m_extensions, feed.m_channel.m_namespaces);
    kept.Through(Place::kChannelStart);
    OptionalElement(writer, "title", feed.m_channel.m_title);
    kept.Through(Place::kChannelTitle);
    OptionalElement(writer, "link", feed.m_channel.m_link);
    kept.Through(Place::kChannelLink);
    OptionalDescription(writer, "description", feed.m_channel.m_description);
    kept.Through(Place::kChannelDescription);
    OptionalElement(writer, "pubDate", feed.m_channel.m_pubDate);
    kept.Through(Place::kChannelPubDate);
    OptionalElement(writer, "lastBuildDate", feed.m_channel.m_lastBuildDate);
    kept.Through(Place::kChannelLastBuildDate);
    OptionalElement(writer, "managingEditor", feed.m_channel.m_managingEditor);
    kept.Through(Place::kChannelManagingEditor);
    OptionalElement(writer, "webMaster", feed.m_channel.m_webMaster);
    kept.Through(Place::kChannelWebMaster);
    OptionalElement(writer, "copyright", feed.m_channel.m_copyright);
    kept.Through(Place::kChannelCopyright);
    ElementWithAttribute(writer, "category", feed.m_channel.m_category, "domain", feed.m_channel.m_categoryDomain);
    // The reader keeps a second and further category under this place, so they follow the modelled
    // one.
    kept.Through(Place::kChannelCategory);
    OptionalElement(writer, "rating", feed.m_channel.m_rating);
    kept.Through(Place::kChannelRating);
    OptionalElement(writer, "generator", feed.m_channel.m_generator);
    kept.Through(Place::kChannelGenerator);
    OptionalElement(writer, "language", feed.m_channel.m_language);
    kept.Through(Place::kChannelLanguage);
    OptionalElement(writer, "docs", feed.m_channel.m_docs);
    kept.Through(Place::kChannelDocs);
    OptionalElement(writer, "ttl", feed.m_channel.m_ttl);
    kept.Through(Place::kChannelTtl);
    SplitList(writer, "skipHours", "hour", feed.m_channel.m_skipHours);
    kept.Through(Place::kChannelSkipHours);
    SplitList(writer, "skipDays", "day", feed.m_channel.m_skipDays);
    kept.Through(Place::kChannelSkipDays);
    WriteImage(writer, feed);
    kept.Through(Place::kChannelImage);
    for (const CFeedArticle& article : feed.m_articles.Rows()) {
        CRssWriter::WriteItem(writer, article, feed.m_channel.m_namespaces);
        // The reader ties a kept element found between items to the id of the article before it.
        // Going by id rather than by position lets the element follow its article when the rows
        // are reordered.
        kept.AfterArticle(article.m_id);
    }
    // Elements that followed the last item in the file are untied from it by the reader and belong
    // here, after all the items.
    kept.Rest();
    writer.EndElement();
}

}  // namespace

// Works like the channel: the modelled elements in a fixed order, the kept ones in between by
// their place. The namespaces are the feed's, as an article holds none of its own.
void CRssWriter::WriteItem(CXmlStreamWriter& writer, const CFeedArticle& article, const CFeedNamespaces& namespaces)
{
    writer.StartElement("item");
    CExtensionWriter kept(writer, article.m_extensions, namespaces);
    kept.Through(Place::kItemStart);
    OptionalElement(writer, "title", article.m_title);
    kept.Through(Place::kItemTitle);
    OptionalElement(writer, "link", article.m_link);
    kept.Through(Place::kItemLink);
    OptionalDescription(writer, "description", article.m_description);
    kept.Through(Place::kItemDescription);
    OptionalElement(writer, "pubDate", article.m_pubDate);
    kept.Through(Place::kItemPubDate);
    OptionalElement(writer, "author", article.m_author);
    kept.Through(Place::kItemAuthor);
    if (!article.m_guid.empty()) {
        writer.StartElement("guid");
        // The reader takes a guid as a permanent link unless the attribute says "false", so only
        // that case has to be written.
        if (article.m_isPermaLink == 0)
            writer.Attribute("isPermaLink", "false");
        writer.Text(article.m_guid);
        writer.EndElement();
    }
    kept.Through(Place::kItemGuid);
    OptionalElement(writer, "comments", article.m_comments);
    kept.Through(Place::kItemComments);
    ElementWithAttribute(writer, "category", article.m_category, "domain", article.m_categoryDomain);
    // Further categories of the item were kept under this place and follow the first.
    kept.Through(Place::kItemCategory);
    ElementWithAttribute(writer, "source", article.m_source, "url", article.m_sourceUrl);
    kept.Through(Place::kItemSource);
    // Any one of the three values is enough for the element: with only a type set, it is written
    // with the type and without a length.
    if (!article.m_enclosureUrl.empty() || article.m_enclosureLength != 0 || !article.m_enclosureType.empty()) {
        writer.StartElement("enclosure");
        if (!article.m_enclosureUrl.empty())
            writer.Attribute("url", article.m_enclosureUrl);
        // RSS requires the length of an enclosure with an address, also when it is 0.
        if (article.m_enclosureLength != 0 || !article.m_enclosureUrl.empty())
            writer.Attribute("length", std::to_string(article.m_enclosureLength));
        if (!article.m_enclosureType.empty())
            writer.Attribute("type", article.m_enclosureType);
        writer.EndElement();
    }
    kept.Rest();
    writer.EndElement();
}

// Saves the feed to its own file. Only after a successful write is it marked unchanged and are its
// guids remembered as the saved ones, as the reader does after loading; on failure both stay as
// they were, so the feed still counts as changed if it did before.
int CRssWriter::WriteFeed(CFeedDocument& feed, std::string* cause)
{
    if (!Write(feed, feed.FilePath(), feed.m_channel.m_styleHref, cause))
        return 0;
    feed.m_changed = 0;
    feed.RememberSavedGuids(CFeedDocument::kArticles);
    return 1;
}

// The feed is const here: a copy written elsewhere doesn't make it saved, so the change mark and
// the remembered guids are left alone. No cause is asked for, only success or failure.
bool CRssWriter::WriteCopy(const CFeedDocument& feed, const std::string& path, const std::string& styleSheetHref)
{
    return Write(feed, path, styleSheetHref, nullptr);
}

bool CRssWriter::Write(
    const CFeedDocument& feed, const std::string& path, const std::string& styleSheetHref, std::string* cause)
{
    CXmlStreamWriter writer;
    // The cause has to be fetched here, while the writer still exists; callers that don't want it
    // pass null.
    auto failed = [&] {
        if (cause)
            *cause = writer.Cause();
        return false;
    };
    try {
        if (!writer.Open(path, feed.m_channel.m_encoding))
            return failed();
        writer.Declaration();
        WriteStyleSheet(writer, feed, styleSheetHref);
        writer.StartElement("rss");
        writer.Attribute("version", "2.0");
        // Kept elements may use these prefixes anywhere below, so they are declared on the root,
        // and before its first child, while the start tag can still take attributes.
        CExtensionWriter::DeclareNamespaces(writer, feed.m_channel.m_namespaces);
        CExtensionWriter beside(writer, feed.m_channel.m_rssExtensions, feed.m_channel.m_namespaces);
        beside.Through(Place::kRssBeforeChannel);
        WriteChannel(writer, feed);
        // What stood beside the channel in the file but after it.
        beside.Rest();
        writer.EndElement();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed RSS 2.0 ");
        return false;
    }
    // Commit comes only after the root is closed, and an exception above returns without reaching
    // it. Its own try block gives a failure at this step a log line of its own.
    try {
        if (!writer.Commit())
            return failed();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed File RSS 2.0 ");
        return false;
    }
    return true;
}
