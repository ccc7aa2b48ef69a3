/*
 * Fills a feed with fixed sample data, so that two calls with the same counts write the same
 * values. The channel's fields are assigned directly, while the articles are built one by one from
 * a short tag and appended to the two lists. Channel and articles both carry an element wrapped by
 * KeptElement, so the extension path is filled along with the plain fields.
 */
#include "support/FilledFeed.h"

#include "core/feed/FeedDocument.h"

#include <span>

CFeedExtensions KeptElement(const std::string& xml)
{
    CFeedExtensions::Entry entry;
    // The single entry ends where the text ends, so the whole string counts as one element.
    entry.m_textEnd = static_cast<uint32_t>(xml.size());
    entry.m_place = CFeedExtensions::kItemTitle;
    return CFeedExtensions(xml, std::span(&entry, 1), {});
}

namespace {

// The tag tells rows apart: "a0" gives the title "Title a0" and the guid "urn:uuid:a0". The date,
// the enclosure's length and type, the source URL and the category domain are the same in each
// row.
CFeedArticle Article(const std::string& tag)
{
    CFeedArticle row;
    row.m_title = "Title " + tag;
    row.m_link = "https://example.org/" + tag;
    row.m_description = "<p>Text " + tag + "</p>\r\nmore";
    row.m_pubDate = "Mon, 02 Jan 2023 10:00:00 +0100";
    row.m_author = tag + "@example.org (Anna)";
    row.m_guid = "urn:uuid:" + tag;
    // RSS takes a guid as a permalink unless told otherwise, so 0 is the value that shows when the
    // attribute gets lost.
    row.m_isPermaLink = 0;
    row.m_comments = "https://example.org/" + tag + "#comments";
    row.m_source = "Source " + tag;
    row.m_sourceUrl = "https://example.org/source.xml";
    row.m_category = "Category " + tag;
    row.m_categoryDomain = "https://example.org/categories";
    row.m_enclosureUrl = "https://example.org/" + tag + ".mp3";
    row.m_enclosureLength = 12345;
    row.m_enclosureType = "audio/mpeg";
    row.m_extensions = KeptElement("<itunes:duration>1:0" + tag + "</itunes:duration>");
    return row;
}

}  // namespace

void FillEveryField(CFeedDocument& feed, size_t articles, size_t archived)
{
    CFeedChannel& c = feed.m_channel;
    c.m_encoding = "UTF-8";
    c.m_styleType = "text/xsl";
    c.m_styleHref = "style.xsl";
    c.m_styleTitle = "Style";
    c.m_styleCharset = "UTF-8";
    c.m_styleMedia = "screen";
    c.m_title = "Channel";
    c.m_link = "https://example.org/";
    c.m_description = "About\r\nus";
    c.m_pubDate = "Sun, 01 Jan 2023 08:00:00 +0100";
    c.m_lastBuildDate = "Sun, 01 Jan 2023 09:00:00 +0100";
    c.m_managingEditor = "editor@example.org (Eva)";
    c.m_webMaster = "web@example.org (Wim)";
    c.m_copyright = "(c) 2023";
    c.m_category = "News";
    c.m_categoryDomain = "https://example.org/categories";
    c.m_rating = "(PICS-1.1)";
    c.m_generator = "Generator";
    c.m_language = "de";
    c.m_docs = "https://example.org/docs";
    c.m_ttl = "60";
    c.m_skipHours = "0;1;23";
    c.m_skipDays = "Saturday;Sunday";
    c.m_imageUrl = "https://example.org/logo.png";
    c.m_imageTitle = "Logo";
    c.m_imageLink = "https://example.org/";
    c.m_imageDescription = "The logo";
    c.m_imageWidth = 88;
    c.m_imageHeight = 31;
    c.m_extensions = KeptElement("<cloud domain=\"example.org\"/>");
    // The lists are not cleared first, so rows already in the feed stay. With the default counts
    // the tags are a0 to a2 here and r0, r1 in the archive; the differing letter shows a row that
    // landed in the wrong list.
    for (size_t i = 0; i < articles; ++i)
        feed.AppendArticle(CFeedDocument::kArticles, Article("a" + std::to_string(i)));
    for (size_t i = 0; i < archived; ++i)
        feed.AppendArticle(CFeedDocument::kArchive, Article("r" + std::to_string(i)));
}
