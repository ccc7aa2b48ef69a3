#include "feed/RssWriter.h"

#include "feed/FeedDocument.h"
#include "feed/XmlStreamWriter.h"

#include <string>
#include <string_view>

namespace {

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
    const char quote = value.find('\'') != std::string::npos && value.find('"') == std::string::npos ? '"' : '\'';
    if (!data.empty())
        data += ' ';
    data += name;
    data += '=';
    data += quote;
    data += value;
    data += quote;
}

void WriteStyleSheet(CXmlStreamWriter& writer, const CFeedDocument& feed)
{
    if (feed.m_styleType.empty() || feed.m_styleHref.empty())
        return;
    std::string data;
    AppendPseudoAttribute(data, "type", feed.m_styleType);
    AppendPseudoAttribute(data, "href", feed.m_styleHref);
    if (!feed.m_styleTitle.empty())
        AppendPseudoAttribute(data, "title", feed.m_styleTitle);
    if (!feed.m_styleCharset.empty())
        AppendPseudoAttribute(data, "charset", feed.m_styleCharset);
    if (!feed.m_styleMedia.empty())
        AppendPseudoAttribute(data, "media", feed.m_styleMedia);
    writer.ProcessingInstruction("xml-stylesheet", data);
}

void WriteImage(CXmlStreamWriter& writer, const CFeedDocument& feed)
{
    if (feed.m_imageUrl.empty() && feed.m_imageTitle.empty() && feed.m_imageLink.empty()
        && feed.m_imageDescription.empty() && feed.m_imageWidth == 0 && feed.m_imageHeight == 0)
        return;
    writer.StartElement("image");
    OptionalElement(writer, "url", feed.m_imageUrl);
    OptionalElement(writer, "title", feed.m_imageTitle);
    OptionalElement(writer, "link", feed.m_imageLink);
    OptionalDescription(writer, "description", feed.m_imageDescription);
    if (feed.m_imageWidth != 0)
        writer.TextElement("width", std::to_string(feed.m_imageWidth));
    if (feed.m_imageHeight != 0)
        writer.TextElement("height", std::to_string(feed.m_imageHeight));
    writer.EndElement();
}

void WriteChannel(CXmlStreamWriter& writer, const CFeedDocument& feed)
{
    writer.StartElement("channel");
    OptionalElement(writer, "title", feed.m_title);
    OptionalElement(writer, "link", feed.m_link);
    OptionalDescription(writer, "description", feed.m_description);
    OptionalElement(writer, "pubDate", feed.m_pubDate);
    OptionalElement(writer, "lastBuildDate", feed.m_lastBuildDate);
    OptionalElement(writer, "managingEditor", feed.m_managingEditor);
    OptionalElement(writer, "webMaster", feed.m_webMaster);
    OptionalElement(writer, "copyright", feed.m_copyright);
    ElementWithAttribute(writer, "category", feed.m_category, "domain", feed.m_categoryDomain);
    OptionalElement(writer, "rating", feed.m_rating);
    OptionalElement(writer, "generator", feed.m_generator);
    OptionalElement(writer, "language", feed.m_language);
    OptionalElement(writer, "docs", feed.m_docs);
    OptionalElement(writer, "ttl", feed.m_ttl);
    SplitList(writer, "skipHours", "hour", feed.m_skipHours);
    SplitList(writer, "skipDays", "day", feed.m_skipDays);
    WriteImage(writer, feed);
    for (const CFeedArticle& article : feed.m_articles.Rows())
        CRssWriter::WriteItem(writer, article);
    writer.EndElement();
}

}  // namespace

void CRssWriter::WriteItem(CXmlStreamWriter& writer, const CFeedArticle& article)
{
    writer.StartElement("item");
    OptionalElement(writer, "title", article.m_title);
    OptionalElement(writer, "link", article.m_link);
    OptionalDescription(writer, "description", article.m_description);
    OptionalElement(writer, "pubDate", article.m_pubDate);
    OptionalElement(writer, "author", article.m_author);
    if (!article.m_guid.empty()) {
        writer.StartElement("guid");
        if (article.m_isPermaLink == 0)
            writer.Attribute("isPermaLink", "false");
        writer.Text(article.m_guid);
        writer.EndElement();
    }
    OptionalElement(writer, "comments", article.m_comments);
    ElementWithAttribute(writer, "category", article.m_category, "domain", article.m_categoryDomain);
    ElementWithAttribute(writer, "source", article.m_source, "url", article.m_sourceUrl);
    if (!article.m_enclosureUrl.empty() || article.m_enclosureLength != 0 || !article.m_enclosureType.empty()) {
        writer.StartElement("enclosure");
        if (!article.m_enclosureUrl.empty())
            writer.Attribute("url", article.m_enclosureUrl);
        if (article.m_enclosureLength != 0)
            writer.Attribute("length", std::to_string(article.m_enclosureLength));
        if (!article.m_enclosureType.empty())
            writer.Attribute("type", article.m_enclosureType);
        writer.EndElement();
    }
    writer.EndElement();
}

int CRssWriter::WriteFeed(CFeedDocument& feed, std::string* cause)
{
    CXmlStreamWriter writer;
    auto failed = [&] {
        if (cause)
            *cause = writer.Cause();
        return 0;
    };
    try {
        if (!writer.Open(feed.FilePath(), feed.m_encoding))
            return failed();
        writer.Declaration();
        WriteStyleSheet(writer, feed);
        writer.StartElement("rss");
        writer.Attribute("version", "2.0");
        WriteChannel(writer, feed);
        writer.EndElement();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed RSS 2.0 ");
        return 0;
    }
    try {
        if (!writer.Commit())
            return failed();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed File RSS 2.0 ");
        return 0;
    }
    feed.m_changed = 0;
    return 1;
}
