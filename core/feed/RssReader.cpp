#include "core/feed/RssReader.h"

#include "core/feed/ExtensionReader.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/TextNumber.h"
#include "core/feed/XmlStreamReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kArchiveEnding = "_Archive.ar";

bool EndsWith(const std::string& text, std::string_view ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

int VersionCode(const std::optional<std::string>& version)
{
    if (!version)
        return CFeedDocument::kVersionUnknown;
    if (*version == "0.91")
        return CFeedDocument::kVersion091;
    if (*version == "0.92")
        return CFeedDocument::kVersion092;
    if (*version == "2.0")
        return CFeedDocument::kVersion20;
    return CFeedDocument::kVersionUnknown;
}

// Bytes of the UTF-8 character that starts with this byte.
size_t CharacterLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// "type='text/xsl' href=\"a.xsl\"": the value after "key=" runs from the quote that follows
// the equals sign up to the same quote again; empty when it is never closed. The character
// taken for the quote is skipped whole, so that the value stays UTF-8 when it is no quote.
std::optional<std::string> PseudoAttribute(const std::string& data, std::string_view key)
{
    const size_t at = data.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t open = at + key.size();
    if (open >= data.size())
        return std::string();
    const char quote = data[open] == '"' ? '"' : '\'';
    const size_t from = open + CharacterLength(static_cast<unsigned char>(data[open]));
    const size_t close = data.find(quote, from);
    if (close == std::string::npos)
        return std::string();
    return data.substr(from, close - from);
}

void ReadStyleSheet(const std::string& data, CFeedDocument& feed)
{
    const std::pair<std::string_view, std::string CFeedChannel::*> fields[] = {
        {"type=", &CFeedChannel::m_styleType},
        {"href=", &CFeedChannel::m_styleHref},
        {"title=", &CFeedChannel::m_styleTitle},
        {"charset=", &CFeedChannel::m_styleCharset},
        {"media=", &CFeedChannel::m_styleMedia},
    };
    for (const auto& [key, member] : fields) {
        if (std::optional<std::string> value = PseudoAttribute(data, key))
            feed.m_channel.*member = std::move(*value);
    }
}

// skipHours, skipDays: "<hour>0</hour><hour>23</hour>" -> "0;23", whatever the children's names.
std::string JoinedChildTexts(const CXmlNode& parent)
{
    std::string joined;
    bool first = true;
    for (CXmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
        const int type = child.NodeType();
        if (type != CXmlNode::Element && type != CXmlNode::TextNode && type != CXmlNode::CData)
            continue;
        if (!first)
            joined += ';';
        joined += child.Text();
        first = false;
    }
    return joined;
}

struct TextField {
    std::string_view name;
    std::string CFeedChannel::*member;
    bool crLf;
    uint8_t place;  // where the writer puts the element, in the channel or in the image
};

using Place = CFeedExtensions;

constexpr TextField kChannelTexts[] = {
    {"title", &CFeedChannel::m_title, false, Place::kChannelTitle},
    {"link", &CFeedChannel::m_link, false, Place::kChannelLink},
    {"description", &CFeedChannel::m_description, true, Place::kChannelDescription},
    {"pubDate", &CFeedChannel::m_pubDate, false, Place::kChannelPubDate},
    {"lastBuildDate", &CFeedChannel::m_lastBuildDate, false, Place::kChannelLastBuildDate},
    {"managingEditor", &CFeedChannel::m_managingEditor, false, Place::kChannelManagingEditor},
    {"webMaster", &CFeedChannel::m_webMaster, false, Place::kChannelWebMaster},
    {"copyright", &CFeedChannel::m_copyright, false, Place::kChannelCopyright},
    {"rating", &CFeedChannel::m_rating, false, Place::kChannelRating},
    {"generator", &CFeedChannel::m_generator, false, Place::kChannelGenerator},
    {"language", &CFeedChannel::m_language, false, Place::kChannelLanguage},
    {"docs", &CFeedChannel::m_docs, false, Place::kChannelDocs},
    {"ttl", &CFeedChannel::m_ttl, false, Place::kChannelTtl},
    {"url", &CFeedChannel::m_imageUrl, false, Place::kImageUrl},
    {"title", &CFeedChannel::m_imageTitle, false, Place::kImageTitle},
    {"link", &CFeedChannel::m_imageLink, false, Place::kImageLink},
    {"description", &CFeedChannel::m_imageDescription, true, Place::kImageDescription},
};
constexpr size_t kImageTextsFrom = 13;
constexpr size_t kChannelTextCount = sizeof kChannelTexts / sizeof kChannelTexts[0];

// What the channel reader made of an element: the place of a modelled one (0: not modelled),
// and whether it is kept as it is (a second category, or an element the program doesn't model).
struct Placement {
    uint8_t place = 0;
    bool keep = false;
};

// What a feed file holds that the program keeps without modelling it: the elements of the
// channel, of its image and of rss beside the channel.
struct KeptReaders {
    explicit KeptReaders(CFeedNamespaces& namespaces) : channel(namespaces), image(namespaces), rss(namespaces) {}

    CExtensionReader channel;
    CExtensionReader image;
    CExtensionReader rss;
};

// The channel elements of every channel, in document order. Only the first element of a
// name counts, across channels as within one.
class ChannelReader {
public:
    ChannelReader(CFeedDocument& feed, CExtensionReader& image) : m_feed(feed), m_image(image) {}

    Placement ReadElement(const CXmlNode& element)
    {
        for (size_t field = 0; field < kImageTextsFrom; ++field) {
            if (element.IsElement(kChannelTexts[field].name)) {
                if (First(field))
                    ReadText(element, field);
                return {kChannelTexts[field].place};
            }
        }
        if (element.IsElement("category")) {
            if (!First(kCategory))
                return {Place::kChannelCategory, true};
            m_feed.m_channel.m_category = element.Text();
            if (std::optional<std::string> domain = element.Attribute("domain"))
                m_feed.m_channel.m_categoryDomain = std::move(*domain);
            return {Place::kChannelCategory};
        }
        if (element.IsElement("skipHours")) {
            if (First(kSkipHours))
                m_feed.m_channel.m_skipHours = JoinedChildTexts(element);
            return {Place::kChannelSkipHours};
        }
        if (element.IsElement("skipDays")) {
            if (First(kSkipDays))
                m_feed.m_channel.m_skipDays = JoinedChildTexts(element);
            return {Place::kChannelSkipDays};
        }
        if (element.IsElement("image")) {
            ReadImage(element);
            return {Place::kChannelImage};
        }
        // Everything else as it came: cloud and textInput, the elements of a namespace, and those
        // RSS doesn't define or has elsewhere, with all they hold.
        return {0, true};
    }

private:
    bool First(size_t field)
    {
        const uint64_t bit = uint64_t {1} << field;
        if (m_seen & bit)
            return false;
        m_seen |= bit;
        return true;
    }

    void ReadText(const CXmlNode& element, size_t field)
    {
        const TextField& text = kChannelTexts[field];
        m_feed.m_channel.*text.member = text.crLf ? CRssReader::WithCrLf(element.Text()) : element.Text();
    }

    void ReadImage(const CXmlNode& image)
    {
        uint8_t place = Place::kImageStart;
        for (CXmlNode child = image.FirstChildElement(); child; child = child.NextSiblingElement()) {
            bool modelled = false;
            for (size_t field = kImageTextsFrom; field < kChannelTextCount && !modelled; ++field) {
                if (!child.IsElement(kChannelTexts[field].name))
                    continue;
                modelled = true;
                place = std::max(place, kChannelTexts[field].place);
                if (First(field))
                    ReadText(child, field);
            }
            if (child.IsElement("width")) {
                modelled = true;
                place = std::max<uint8_t>(place, Place::kImageWidth);
                if (First(kImageWidth))
                    m_feed.m_channel.m_imageWidth = CTextNumber::ParseInt(child.Text());
            } else if (child.IsElement("height")) {
                modelled = true;
                place = std::max<uint8_t>(place, Place::kImageHeight);
                if (First(kImageHeight))
                    m_feed.m_channel.m_imageHeight = CTextNumber::ParseInt(child.Text());
            }
            if (!modelled)
                m_image.Add(child, place);
        }
    }

    static constexpr size_t kCategory = kChannelTextCount;
    static constexpr size_t kSkipHours = kChannelTextCount + 1;
    static constexpr size_t kSkipDays = kChannelTextCount + 2;
    static constexpr size_t kImageWidth = kChannelTextCount + 3;
    static constexpr size_t kImageHeight = kChannelTextCount + 4;

    CFeedDocument& m_feed;
    CExtensionReader& m_image;
    uint64_t m_seen = 0;
};

// What a refused file must not leave changed: everything the reader writes.
class FeedSnapshot {
public:
    explicit FeedSnapshot(const CFeedDocument& feed)
        : m_channel(feed.m_channel), m_articleCount(feed.m_articles.Count())
    {
    }

    void Restore(CFeedDocument& feed) const
    {
        feed.m_channel = m_channel;
        while (feed.m_articles.Count() > m_articleCount)
            feed.m_articles.Take(feed.m_articles.Count() - 1);
    }

private:
    CFeedChannel m_channel;
    size_t m_articleCount;
};

enum ItemField { kTitle, kLink, kDescription, kPubDate, kAuthor, kCategory, kGuid, kComments, kSource, kEnclosure };

constexpr std::string_view kItemNames[] = {
    "title", "link", "description", "pubDate", "author", "category", "guid", "comments", "source", "enclosure"};
constexpr uint8_t kItemPlaces[] = {Place::kItemTitle, Place::kItemLink, Place::kItemDescription, Place::kItemPubDate,
    Place::kItemAuthor, Place::kItemCategory, Place::kItemGuid, Place::kItemComments, Place::kItemSource,
    Place::kItemEnclosure};

// The channel's kept elements go into the feed once the file is read: those that followed the
// last item belong after the items, wherever the articles go.
void KeepChannelExtensions(CFeedDocument& feed, KeptReaders& kept)
{
    if (!feed.m_articles.Empty())
        kept.channel.Unanchor(feed.m_articles.Rows().back().m_id);
    feed.m_channel.m_extensions = kept.channel.Take();
    feed.m_channel.m_imageExtensions = kept.image.Take();
    feed.m_channel.m_rssExtensions = kept.rss.Take();
}

using Result = CRssReader::Result;

Result Refused(Result::Cause cause, std::string detail)
{
    return {Result::kRefused, cause, std::move(detail)};
}

// Walks the document as a stream: the instructions beside the root, the root's version, then
// each element of each channel, expanded one at a time, so that a large feed never sits in
// memory as a whole document. Complete once the whole file was read, else refused with why.
Result ReadStream(CXmlStreamReader& xml, CFeedDocument& feed, KeptReaders& kept, bool& recognised)
{
    ChannelReader channel(feed, kept.image);
    CExtensionReader items(feed.m_channel.m_namespaces);
    uint8_t place = Place::kChannelStart;
    bool afterChannel = false;
    bool more = xml.Read();
    while (more) {
        const CXmlNode node = xml.Current();
        const int depth = xml.Depth();
        const bool start = node.NodeType() == CXmlNode::Element && !xml.IsEndElement();
        if (depth == 0 && node.NodeType() == CXmlNode::ProcessingInstruction) {
            if (node.Name() == "xml-stylesheet")
                ReadStyleSheet(node.Text(), feed);
        } else if (depth == 0 && start) {
            if (!node.IsElement("rss"))
                return Refused(Result::kNotRss, "<" + node.Name() + ">");
            const std::optional<std::string> version = node.Attribute("version");
            if (VersionCode(version) == CFeedDocument::kVersionUnknown)
                return Refused(
                    Result::kNotRss, version ? "<rss version=\"" + *version + "\">" : "<rss> without a version");
            recognised = true;
            // Whatever version was read, the feed is held and saved as RSS 2.0 from now on.
            feed.m_channel.m_version = CFeedDocument::kVersion20;
            kept.channel.DeclareOnRoot(node);
        } else if (depth == 1 && start) {
            if (!node.IsElement("channel")) {
                // Beside the channel: kept before or after it, as it stands.
                if (const CXmlNode element = xml.Expand())
                    kept.rss.Add(element, afterChannel ? Place::kRssAfterChannel : Place::kRssBeforeChannel);
                more = xml.Skip();
                continue;
            }
            afterChannel = true;
            kept.channel.DeclareOnRoot(node);
        } else if (depth == 2 && start) {
            const CXmlNode element = xml.Expand();
            if (element.IsElement("item")) {
                feed.AppendArticle(CFeedDocument::kArticles, CRssReader::ReadItem(element, items));
                place = Place::kChannelItems;
            } else if (element) {
                const Placement placement = channel.ReadElement(element);
                place = std::max(place, placement.place);
                if (placement.keep) {
                    // Between items an element follows the article before it.
                    const bool anchored = place == Place::kChannelItems && !feed.m_articles.Empty();
                    kept.channel.Add(element, place, anchored ? feed.m_articles.Rows().back().m_id : 0, anchored);
                }
            }
            more = xml.Skip();
            continue;
        }
        more = xml.Read();
    }
    if (xml.Failed())
        return Refused(Result::kMalformed, xml.LastError());
    if (!recognised)
        return Refused(Result::kNotRss, "no root element");
    const std::string encoding = xml.DeclaredEncoding();
    if (!encoding.empty())
        feed.m_channel.m_encoding = encoding;
    KeepChannelExtensions(feed, kept);
    return {Result::kComplete, Result::kNone, {}};
}

// What an exception during the read says about itself.
std::string ExceptionText()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

std::string CRssReader::WithCrLf(std::string text)
{
    size_t at = text.find('\n');
    if (at == std::string::npos)
        return text;
    std::string converted;
    converted.reserve(text.size() + text.size() / 32 + 16);
    size_t from = 0;
    for (; at != std::string::npos; at = text.find('\n', from)) {
        converted.append(text, from, at - from);
        if (at == 0 || text[at - 1] != '\r')
            converted += '\r';
        converted += '\n';
        from = at + 1;
    }
    converted.append(text, from);
    return converted;
}

CFeedArticle CRssReader::ReadItem(const CXmlNode& item, CExtensionReader& kept)
{
    CFeedArticle article;
    unsigned seen = 0;
    uint8_t place = Place::kItemStart;
    for (CXmlNode child = item.FirstChildElement(); child; child = child.NextSiblingElement()) {
        unsigned field = kTitle;
        while (field <= kEnclosure && !child.IsElement(kItemNames[field]))
            ++field;
        if (field > kEnclosure) {
            // Kept as it came: the elements of a namespace, and those RSS doesn't define or has
            // elsewhere, with all they hold.
            kept.Add(child, place);
            continue;
        }
        place = std::max(place, kItemPlaces[field]);
        if (seen & (1u << field)) {
            // RSS allows several categories and enclosures, the program holds one of each.
            if (field == kCategory || field == kEnclosure)
                kept.Add(child, place);
            continue;
        }
        seen |= 1u << field;
        switch (field) {
        case kTitle:
            article.m_title = child.Text();
            break;
        case kLink:
            article.m_link = child.Text();
            break;
        case kDescription:
            article.m_description = WithCrLf(child.Text());
            break;
        case kPubDate:
            article.m_pubDate = child.Text();
            break;
        case kAuthor:
            article.m_author = child.Text();
            break;
        case kCategory:
            article.m_category = child.Text();
            article.m_categoryDomain = child.Attribute("domain").value_or(std::string());
            break;
        case kGuid:
            article.m_guid = child.Text();
            article.m_isPermaLink = child.Attribute("isPermaLink") == "false" ? 0 : 1;
            break;
        case kComments:
            article.m_comments = child.Text();
            break;
        case kSource:
            article.m_source = child.Text();
            article.m_sourceUrl = child.Attribute("url").value_or(std::string());
            break;
        case kEnclosure:
            article.m_enclosureUrl = child.Attribute("url").value_or(std::string());
            article.m_enclosureLength = CTextNumber::ParseInt(child.Attribute("length").value_or(std::string()));
            article.m_enclosureType = child.Attribute("type").value_or(std::string());
            break;
        }
    }
    article.m_extensions = kept.Take();
    return article;
}

CRssReader::Result CRssReader::ReadFeed(CFeedDocument& feed)
{
    if (EndsWith(feed.m_location.m_fileName, kArchiveEnding))
        return Refused(Result::kArchiveName, feed.m_location.m_fileName);
    const FeedSnapshot before(feed);
    bool recognised = false;
    KeptReaders kept(feed.m_channel.m_namespaces);
    try {
        CXmlStreamReader xml;
        if (!xml.Open(feed.FilePath()))
            return Refused(Result::kUnreadable, xml.LastError());
        Result result = ReadStream(xml, feed, kept, recognised);
        if (result.Accepted())
            feed.RememberSavedGuids(CFeedDocument::kArticles);
        else
            before.Restore(feed);
        return result;
    } catch (...) {
        // What was read so far stays; a file not yet recognised as a feed is still refused.
        const std::string cause = ExceptionText();
        feed.Environment().Log("Exception : Load Feed RSS 2.0 ");
        if (recognised) {
            try {
                KeepChannelExtensions(feed, kept);
            } catch (...) {
                // Out of memory a second time: the feed keeps what it holds already.
            }
            return {Result::kPartial, Result::kFailed, cause};
        }
        before.Restore(feed);
        return Refused(Result::kFailed, cause);
    }
}
