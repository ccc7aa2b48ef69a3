/*
 * Splits an export template into pieces once, in the constructor, and then writes those pieces out
 * for a feed as often as Fill is called. Compile runs over the text before, after and inside the
 * article block and gives two lists, one for the page and one for the block. Fill walks the page
 * list and, at the piece that stands for the articles, walks the block list once per article. The
 * pieces refer to the template by offset and length, so m_text must not change once they are made.
 */
#include "core/publish/TemplateSubstitution.h"

#include "core/feed/FeedDocument.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The order carries meaning: IsArticleField takes every value from kArticleTitle on as an
// article's, so a new feed field goes before kArticleTitle and a new article field after it. The
// values start at 0, which leaves -1 free to mean literal text.
enum Field {
    kFeedTitle,
    kFeedLink,
    kFeedDescription,
    kFeedPubDateTime,
    kFeedLastMDateTime,
    kFeedAuthor,
    kFeedWebmaster,
    kFeedCopyRight,
    kFeedEditor,
    kFeedCategory,
    kFeedCategoryURL,
    kFeedRating,
    kFeedLanguage,
    kFeedDocs,
    kFeedImageURL,
    kFeedImageTitle,
    kFeedImageLink,
    kFeedImageDesc,
    kFeedImageWidth,
    kFeedImageHeight,
    kArticles,  // where "#ArticleBegin#" stands in the page
    kNothing,  // a marker of a template without an article block
    kArticleTitle,
    kArticleDescription,
    kArticleLink,
    kArticleDateTime,
    kArticleGUID,
    kArticleAuthor,
    kArticleCategory,
    kArticleEnclosureURL,
};

struct Placeholder {
    const char* m_name;  // between the "#"s
    Field m_field;
};

// Names are compared exactly, case included. kArticles and kNothing have no row, because Compile
// matches their markers itself under conditions of their own.
const Placeholder kPlaceholders[] = {
    {"FeedTitle", kFeedTitle},
    {"FeedLink", kFeedLink},
    {"FeedDescription", kFeedDescription},
    {"FeedPubDateTime", kFeedPubDateTime},
    {"FeedLastMDateTime", kFeedLastMDateTime},
    {"FeedAuthor", kFeedAuthor},
    {"FeedWebmaster", kFeedWebmaster},
    {"FeedCopyRight", kFeedCopyRight},
    {"FeedEditor", kFeedEditor},
    {"FeedCategory", kFeedCategory},
    {"FeedCategoryURL", kFeedCategoryURL},
    {"FeedRating", kFeedRating},
    {"FeedLanguage", kFeedLanguage},
    {"FeedDocs", kFeedDocs},
    {"FeedImageURL", kFeedImageURL},
    {"FeedImageTitle", kFeedImageTitle},
    {"FeedImageLink", kFeedImageLink},
    {"FeedImageDesc", kFeedImageDesc},
    {"FeedImageWidth", kFeedImageWidth},
    {"FeedImageHeight", kFeedImageHeight},
    {"ArticleTitle", kArticleTitle},
    {"ArticleDescription", kArticleDescription},
    {"ArticleLink", kArticleLink},
    {"ArticleDateTime", kArticleDateTime},
    {"ArticleGUID", kArticleGUID},
    {"ArticleAuthor", kArticleAuthor},
    {"ArticleCategory", kArticleCategory},
    {"ArticleEnclosureURL", kArticleEnclosureURL},
};

const std::string_view kBeginMarker = "#ArticleBegin#";
const std::string_view kEndMarker = "#ArticleEnd#";
// Bounds the search for a closing "#", so that a lone "#" costs a short look and not a scan of the
// whole template. The name quoted here has 28 characters; one longer than 40 would not be
// recognised.
constexpr size_t kLongestName = 40;  // "ArticleEnclosureURL:safehtml" and room to spare
constexpr size_t kPieceSize = size_t {256} * 1024;

bool IsArticleField(int field)
{
    return field >= kArticleTitle;
}

bool IsHtmlField(int field)
{
    return field == kFeedDescription || field == kArticleDescription;
}

// Plain text needs no reduction to text, and HTML escaping is all it needs to be safe in a page.
CTextEscape::Kind EscapeFor(int field, CTextEscape::Kind escape)
{
    if (IsHtmlField(field))
        return escape;
    // A title such as "a < b" isn't HTML, so reducing it to text as if it were could lose part of
    // it.
    if (escape == CTextEscape::kText)
        return CTextEscape::kNone;
    if (escape == CTextEscape::kSafeHtml)
        return CTextEscape::kHtml;
    return escape;
}

// A width or height of 0 counts as not given, so its placeholder gives nothing instead of "0".
std::string NumberOrEmpty(int value)
{
    return value == 0 ? std::string() : std::to_string(value);
}

// The result is a view of the feed's own text or, for the two image sizes, of number. The caller
// supplies number because a view of a local string would dangle; the next size written to it
// replaces the last.
std::string_view FeedValue(const CFeedDocument& feed, int field, std::string& number)
{
    switch (field) {
    case kFeedTitle:
        return feed.m_channel.m_title;
    case kFeedLink:
        return feed.m_channel.m_link;
    case kFeedDescription:
        return feed.m_channel.m_description;
    case kFeedPubDateTime:
        return feed.m_channel.m_pubDate;
    case kFeedLastMDateTime:
        return feed.m_channel.m_lastBuildDate;
    case kFeedAuthor:
        return feed.m_channel.m_managingEditor;
    case kFeedWebmaster:
        return feed.m_channel.m_webMaster;
    case kFeedCopyRight:
        return feed.m_channel.m_copyright;
    case kFeedEditor:
        return feed.m_channel.m_generator;
    case kFeedCategory:
        return feed.m_channel.m_category;
    case kFeedCategoryURL:
        return feed.m_channel.m_categoryDomain;
    case kFeedRating:
        return feed.m_channel.m_rating;
    case kFeedLanguage:
        return feed.m_channel.m_language;
    case kFeedDocs:
        return feed.m_channel.m_docs;
    case kFeedImageURL:
        return feed.m_channel.m_imageUrl;
    case kFeedImageTitle:
        return feed.m_channel.m_imageTitle;
    case kFeedImageLink:
        return feed.m_channel.m_imageLink;
    case kFeedImageDesc:
        return feed.m_channel.m_imageDescription;
    case kFeedImageWidth:
        return number = NumberOrEmpty(feed.m_channel.m_imageWidth);
    case kFeedImageHeight:
        return number = NumberOrEmpty(feed.m_channel.m_imageHeight);
    // kNothing ends up here, which is how a marker without an article block leaves no text.
    default:
        return {};
    }
}

// The views refer to the article itself. Compile puts nothing but article fields in the block's
// list, so Fill asks for no other field here.
std::string_view ArticleValue(const CFeedArticle& article, int field)
{
    switch (field) {
    case kArticleTitle:
        return article.m_title;
    case kArticleDescription:
        return article.m_description;
    case kArticleLink:
        return article.m_link;
    case kArticleDateTime:
        return article.m_pubDate;
    case kArticleGUID:
        return article.m_guid;
    case kArticleAuthor:
        return article.m_author;
    case kArticleCategory:
        return article.m_category;
    case kArticleEnclosureURL:
        return article.m_enclosureUrl;
    default:
        return {};
    }
}

}  // namespace

CTemplateSubstitution::CTemplateSubstitution(std::string templateText) : m_text(std::move(templateText))
{
    const size_t begin = m_text.find(kBeginMarker);
    const size_t end = m_text.find(kEndMarker);
    // The end marker must begin at or after the end of the begin marker, which is 14 characters
    // long. "#ArticleBegin#ArticleEnd#", sharing one "#", has its end marker at 13 and so no
    // block; an end at 14 gives an empty block.
    const bool hasBlock = begin != std::string::npos && end != std::string::npos && end >= begin + kBeginMarker.size();
    if (!hasBlock) {
        // m_block stays empty here, so a "#ArticleBegin#" in the page repeats nothing for each
        // article.
        Compile(0, m_text.size(), false, false, m_page);
        return;
    }
    // The begin marker stays in the page as the place of the articles; the block and the end
    // marker are cut out.
    const size_t blockStart = begin + kBeginMarker.size();
    Compile(0, blockStart, false, true, m_page);
    Compile(end + kEndMarker.size(), m_text.size(), false, true, m_page);
    Compile(blockStart, end, true, true, m_block);
}

// Appends the pieces of m_text from from up to to, in text order. literal is where the text
// without a piece begins, at is where the search goes on; what turns out to be no placeholder
// simply stays in the literal run. "<b>#FeedTitle#</b>" gives the literal at 0 of length 3, the
// value, and the literal at 14 of length 4.
void CTemplateSubstitution::Compile(
    size_t from, size_t to, bool inBlock, bool hasBlock, std::vector<Piece>& pieces) const
{
    size_t literal = from;
    size_t at = from;
    while (at < to) {
        const void* found = std::memchr(m_text.data() + at, '#', to - at);
        if (!found)
            break;
        const size_t open = static_cast<const char*>(found) - m_text.data();
        // Cutting the search off at to keeps a name from reaching into the next part of the
        // template.
        const size_t searchEnd = std::min(to, open + 2 + kLongestName);
        const void* closing = std::memchr(m_text.data() + open + 1, '#', searchEnd - open - 1);
        if (!closing) {
            // Only this "#" is passed by: one beyond the search limit may still open a
            // placeholder.
            at = open + 1;
            continue;
        }
        const size_t close = static_cast<const char*>(closing) - m_text.data();
        const std::string_view name(m_text.data() + open + 1, close - open - 1);
        const size_t colon = name.find(':');
        const std::string_view base = name.substr(0, colon);
        const CTextEscape::Kind escape =
            colon == std::string_view::npos ? CTextEscape::kNone : CTextEscape::FromSuffix(name.substr(colon + 1));

        // Stays -1 for a suffix that names no escape, so "#FeedTitle:foo#" remains text, and for a
        // field on the wrong side of the block. The two markers take no suffix.
        int field = -1;
        if (colon == std::string_view::npos && !inBlock && base == "ArticleBegin") {
            field = kArticles;
        } else if (colon == std::string_view::npos && !inBlock && !hasBlock && base == "ArticleEnd") {
            field = kNothing;
        } else if (colon == std::string_view::npos || escape != CTextEscape::kNone) {
            for (const Placeholder& placeholder : kPlaceholders) {
                if (base == placeholder.m_name && IsArticleField(placeholder.m_field) == inBlock) {
                    field = placeholder.m_field;
                    break;
                }
            }
        }
        if (field < 0) {
            // Not a placeholder: the closing "#" may open the next one.
            at = close;
            continue;
        }
        if (open > literal)
            pieces.push_back({literal, open - literal, -1, CTextEscape::kNone});
        // The escape is settled here once, so Fill needn't know which fields hold HTML.
        pieces.push_back({0, 0, field, EscapeFor(field, escape)});
        at = literal = close + 1;
    }
    if (to > literal)
        pieces.push_back({literal, to - literal, -1, CTextEscape::kNone});
}

void CTemplateSubstitution::AppendLiteral(std::string& out, const Piece& piece) const
{
    out.append(m_text, piece.m_offset, piece.m_length);
}

bool CTemplateSubstitution::Fill(const CFeedDocument& feed, const std::function<bool(std::string_view)>& write) const
{
    std::string out;
    // The extra quarter leaves room for the article that takes the buffer past kPieceSize.
    out.reserve(kPieceSize + kPieceSize / 4);
    std::string number;
    for (const Piece& piece : m_page) {
        if (piece.m_field < 0) {
            AppendLiteral(out, piece);
        } else if (piece.m_field == kArticles) {
            for (const CFeedArticle& article : feed.m_articles.Rows()) {
                for (const Piece& part : m_block) {
                    if (part.m_field < 0)
                        AppendLiteral(out, part);
                    else
                        CTextEscape::Append(out, ArticleValue(article, part.m_field), part.m_escape);
                }
                // Tested after a whole article, so one very long article can make a piece larger
                // than kPieceSize. write gets a view of out, which is cleared next, so it must use
                // or copy the text before it returns.
                if (out.size() >= kPieceSize) {
                    if (!write(out))
                        return false;
                    out.clear();
                }
            }
        } else {
            CTextEscape::Append(out, FeedValue(feed, piece.m_field, number), piece.m_escape);
        }
    }
    // Hands over the rest. An empty result counts as success without a call of write.
    return out.empty() || write(out);
}

std::string CTemplateSubstitution::Fill(const CFeedDocument& feed) const
{
    std::string text;
    Fill(feed, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

// Compiles the template anew on each call; for several feeds with one template, keep an object and
// call Fill.
std::string CTemplateSubstitution::Substitute(const CFeedDocument& feed, std::string_view templateText)
{
    return CTemplateSubstitution(std::string(templateText)).Fill(feed);
}
