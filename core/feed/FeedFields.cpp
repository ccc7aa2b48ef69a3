/*
 * Maps a field identifier to a data member of a channel or an article through two constant tables
 * of member pointers. Reading, writing and the membership questions share one table lookup, so
 * they agree on which fields an object has. Values travel as a variant of text or number; writing
 * converts them to the kind of the member, while reading hands out the member's own kind.
 */
#include "core/feed/FeedFields.h"

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedChannel.h"

#include <charconv>

namespace {

// Exactly one of text and number is set in each row, and the non-null one tells the kind of the
// member.
struct ChannelMember {
    FeedField field;
    std::string CFeedChannel::*text;
    int CFeedChannel::*number;
};

// A channel field without a row here reads as empty text, ignores writes and is reported as no
// channel field. Some fields, such as kTitle, stand in both tables with a different member each.
constexpr ChannelMember kChannel[] = {
    {FeedField::kEncoding, &CFeedChannel::m_encoding, nullptr},
    {FeedField::kTitle, &CFeedChannel::m_title, nullptr},
    {FeedField::kLink, &CFeedChannel::m_link, nullptr},
    {FeedField::kDescription, &CFeedChannel::m_description, nullptr},
    {FeedField::kPubDate, &CFeedChannel::m_pubDate, nullptr},
    {FeedField::kLastBuildDate, &CFeedChannel::m_lastBuildDate, nullptr},
    {FeedField::kManagingEditor, &CFeedChannel::m_managingEditor, nullptr},
    {FeedField::kWebMaster, &CFeedChannel::m_webMaster, nullptr},
    {FeedField::kCopyright, &CFeedChannel::m_copyright, nullptr},
    {FeedField::kCategory, &CFeedChannel::m_category, nullptr},
    {FeedField::kCategoryDomain, &CFeedChannel::m_categoryDomain, nullptr},
    {FeedField::kRating, &CFeedChannel::m_rating, nullptr},
    {FeedField::kGenerator, &CFeedChannel::m_generator, nullptr},
    {FeedField::kLanguage, &CFeedChannel::m_language, nullptr},
    {FeedField::kDocs, &CFeedChannel::m_docs, nullptr},
    {FeedField::kTtl, &CFeedChannel::m_ttl, nullptr},
    {FeedField::kSkipHours, &CFeedChannel::m_skipHours, nullptr},
    {FeedField::kSkipDays, &CFeedChannel::m_skipDays, nullptr},
    {FeedField::kImageUrl, &CFeedChannel::m_imageUrl, nullptr},
    {FeedField::kImageTitle, &CFeedChannel::m_imageTitle, nullptr},
    {FeedField::kImageLink, &CFeedChannel::m_imageLink, nullptr},
    {FeedField::kImageDescription, &CFeedChannel::m_imageDescription, nullptr},
    {FeedField::kImageWidth, nullptr, &CFeedChannel::m_imageWidth},
    {FeedField::kImageHeight, nullptr, &CFeedChannel::m_imageHeight},
    {FeedField::kStyleType, &CFeedChannel::m_styleType, nullptr},
    {FeedField::kStyleHref, &CFeedChannel::m_styleHref, nullptr},
    {FeedField::kStyleTitle, &CFeedChannel::m_styleTitle, nullptr},
    {FeedField::kStyleCharset, &CFeedChannel::m_styleCharset, nullptr},
    {FeedField::kStyleMedia, &CFeedChannel::m_styleMedia, nullptr},
};

struct ArticleMember {
    FeedField field;
    std::string CFeedArticle::*text;
    int CFeedArticle::*number;
};

// kIsPermaLink and kEnclosureLength are the number rows here; a text written to them goes through
// Number.
constexpr ArticleMember kArticle[] = {
    {FeedField::kTitle, &CFeedArticle::m_title, nullptr},
    {FeedField::kLink, &CFeedArticle::m_link, nullptr},
    {FeedField::kDescription, &CFeedArticle::m_description, nullptr},
    {FeedField::kPubDate, &CFeedArticle::m_pubDate, nullptr},
    {FeedField::kAuthor, &CFeedArticle::m_author, nullptr},
    {FeedField::kGuid, &CFeedArticle::m_guid, nullptr},
    {FeedField::kIsPermaLink, nullptr, &CFeedArticle::m_isPermaLink},
    {FeedField::kComments, &CFeedArticle::m_comments, nullptr},
    {FeedField::kSource, &CFeedArticle::m_source, nullptr},
    {FeedField::kSourceUrl, &CFeedArticle::m_sourceUrl, nullptr},
    {FeedField::kCategory, &CFeedArticle::m_category, nullptr},
    {FeedField::kCategoryDomain, &CFeedArticle::m_categoryDomain, nullptr},
    {FeedField::kEnclosureUrl, &CFeedArticle::m_enclosureUrl, nullptr},
    {FeedField::kEnclosureLength, nullptr, &CFeedArticle::m_enclosureLength},
    {FeedField::kEnclosureType, &CFeedArticle::m_enclosureType, nullptr},
};

// Searches linearly and returns a pointer into the table, which is constant data and stays valid,
// or null when the field has no row.
template <typename Member, size_t N> const Member* Find(const Member (&table)[N], FeedField field)
{
    for (const Member& member : table) {
        if (member.field == field)
            return &member;
    }
    return nullptr;
}

template <typename Object, typename Member, size_t N>
CFeedValue GetIn(const Object& object, const Member (&table)[N], FeedField field)
{
    const Member* member = Find(table, field);
    if (!member)
        return std::string();
    // The row decides which alternative comes back: kImageWidth gives an int, kTitle a copy of the
    // string.
    if (member->number)
        return object.*member->number;
    return object.*member->text;
}

template <typename Object, typename Member, size_t N>
void SetIn(Object& object, const Member (&table)[N], FeedField field, const CFeedValue& value)
{
    const Member* member = Find(table, field);
    if (!member)
        return;
    // The member's kind wins over the value's: the text "88" written to kImageWidth is stored as
    // 88, the number 60 written to kTtl as "60".
    if (member->number)
        object.*member->number = CFeedFields::Number(value);
    else
        object.*member->text = CFeedFields::Text(value);
}

}  // namespace

bool CFeedFields::IsChannelField(FeedField field)
{
    return Find(kChannel, field) != nullptr;
}

bool CFeedFields::IsArticleField(FeedField field)
{
    return Find(kArticle, field) != nullptr;
}

bool CFeedFields::IsFileForm(FeedField field)
{
    // The range test relies on FeedField listing the style fields in one run from kStyleType to
    // kStyleMedia; an enumerator put between them would count as file form too.
    return field == FeedField::kEncoding || (field >= FeedField::kStyleType && field <= FeedField::kStyleMedia);
}

CFeedValue CFeedFields::Get(const CFeedChannel& channel, FeedField field)
{
    return GetIn(channel, kChannel, field);
}

CFeedValue CFeedFields::Get(const CFeedArticle& article, FeedField field)
{
    return GetIn(article, kArticle, field);
}

void CFeedFields::Set(CFeedChannel& channel, FeedField field, const CFeedValue& value)
{
    SetIn(channel, kChannel, field, value);
}

void CFeedFields::Set(CFeedArticle& article, FeedField field, const CFeedValue& value)
{
    SetIn(article, kArticle, field, value);
}

std::string CFeedFields::Text(const CFeedValue& value)
{
    // The int is handled first because std::get below throws when the variant doesn't hold a
    // string.
    if (const int* number = std::get_if<int>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

int CFeedFields::Number(const CFeedValue& value)
{
    if (const int* number = std::get_if<int>(&value))
        return *number;
    const std::string& text = std::get<std::string>(value);
    // Stays 0 when from_chars finds no digits or a number too large for int, since it then leaves
    // its target alone. "120px" gives 120; "abc", an empty text and " 7" give 0, as leading blanks
    // are not skipped.
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}
