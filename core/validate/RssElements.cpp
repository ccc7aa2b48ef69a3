/*
 * Holds, for each RSS parent element, the table of children it may have, and judges names that
 * don't fit. ChildrenOf picks the table, Find looks for the exact name in it, and Unexpected sorts
 * a name Find didn't know into wrong case, misplaced or unknown. The tables are the single source
 * for all three answers, so an element added to one of them changes the lookup and the judgement
 * together.
 */
#include "core/validate/RssElements.h"

namespace {

constexpr CRssElements::Known kRssChildren[] = {{"channel", CRssElements::Child::kChannel, false, FeedField::kNone}};

// The image entry has the same field, kImageUrl, as the url entry among the image's own children.
// Elements without a field of their own carry kNone.
constexpr CRssElements::Known kChannelChildren[] = {
    {"title", CRssElements::Child::kTitle, true, FeedField::kTitle},
    {"link", CRssElements::Child::kLink, true, FeedField::kLink},
    {"description", CRssElements::Child::kDescription, true, FeedField::kDescription},
    {"language", CRssElements::Child::kLanguage, true, FeedField::kLanguage},
    {"copyright", CRssElements::Child::kCopyright, true, FeedField::kCopyright},
    {"managingEditor", CRssElements::Child::kManagingEditor, true, FeedField::kManagingEditor},
    {"webMaster", CRssElements::Child::kWebMaster, true, FeedField::kWebMaster},
    {"pubDate", CRssElements::Child::kPubDate, true, FeedField::kPubDate},
    {"lastBuildDate", CRssElements::Child::kLastBuildDate, true, FeedField::kLastBuildDate},
    {"category", CRssElements::Child::kCategory, false, FeedField::kCategory},
    {"generator", CRssElements::Child::kGenerator, true, FeedField::kGenerator},
    {"docs", CRssElements::Child::kDocs, true, FeedField::kDocs},
    {"cloud", CRssElements::Child::kCloud, true, FeedField::kNone},
    {"ttl", CRssElements::Child::kTtl, true, FeedField::kTtl},
    {"image", CRssElements::Child::kImage, true, FeedField::kImageUrl},
    {"rating", CRssElements::Child::kRating, true, FeedField::kRating},
    {"textInput", CRssElements::Child::kTextInput, true, FeedField::kNone},
    {"skipHours", CRssElements::Child::kSkipHours, true, FeedField::kSkipHours},
    {"skipDays", CRssElements::Child::kSkipDays, true, FeedField::kSkipDays},
    {"item", CRssElements::Child::kItem, false, FeedField::kNone},
};

constexpr CRssElements::Known kItemChildren[] = {
    {"title", CRssElements::Child::kTitle, true, FeedField::kTitle},
    {"link", CRssElements::Child::kLink, true, FeedField::kLink},
    {"description", CRssElements::Child::kDescription, true, FeedField::kDescription},
    {"author", CRssElements::Child::kAuthor, true, FeedField::kAuthor},
    {"category", CRssElements::Child::kCategory, false, FeedField::kCategory},
    {"comments", CRssElements::Child::kComments, true, FeedField::kComments},
    {"enclosure", CRssElements::Child::kEnclosure, true, FeedField::kEnclosureUrl},
    {"guid", CRssElements::Child::kGuid, true, FeedField::kGuid},
    {"pubDate", CRssElements::Child::kPubDate, true, FeedField::kPubDate},
    {"source", CRssElements::Child::kSource, true, FeedField::kSource},
};

// Names repeat between the tables with other fields: "title" is kTitle in a channel or item,
// kImageTitle here and kNone in a textInput. A name therefore means something only together with
// its parent.
constexpr CRssElements::Known kImageChildren[] = {
    {"url", CRssElements::Child::kUrl, true, FeedField::kImageUrl},
    {"title", CRssElements::Child::kTitle, true, FeedField::kImageTitle},
    {"link", CRssElements::Child::kLink, true, FeedField::kImageLink},
    {"width", CRssElements::Child::kWidth, true, FeedField::kImageWidth},
    {"height", CRssElements::Child::kHeight, true, FeedField::kImageHeight},
    {"description", CRssElements::Child::kDescription, true, FeedField::kImageDescription},
};

constexpr CRssElements::Known kTextInputChildren[] = {
    {"title", CRssElements::Child::kTitle, true, FeedField::kNone},
    {"description", CRssElements::Child::kDescription, true, FeedField::kNone},
    {"name", CRssElements::Child::kName, true, FeedField::kNone},
    {"link", CRssElements::Child::kLink, true, FeedField::kNone},
};

// The single hour and day entries have the same field as the skipHours and skipDays elements that
// hold them.
constexpr CRssElements::Known kSkipHoursChildren[] = {
    {"hour", CRssElements::Child::kHour, false, FeedField::kSkipHours}};
constexpr CRssElements::Known kSkipDaysChildren[] = {{"day", CRssElements::Child::kDay, false, FeedField::kSkipDays}};

// Only A to Z are folded, independent of the locale; other bytes must be equal as they are.
// "pubdate" and "pubDate" match because the "D" becomes "d".
bool SameLetters(std::string_view a, std::string_view b)
{
    // Equal lengths also keep b[i] within bounds in the loop, which counts by the size of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Tells whether the name, in its exact case, belongs anywhere in RSS.
bool IsRssName(std::string_view name)
{
    using Parent = CRssElements::Parent;
    // The root is no parent's child and so stands in none of the tables.
    if (name == "rss")
        return true;
    // A new Parent with a table must be added to this list as well, or its children would be
    // reported as unknown instead of misplaced.
    for (Parent parent : {Parent::kRss, Parent::kChannel, Parent::kItem, Parent::kImage, Parent::kTextInput,
             Parent::kSkipHours, Parent::kSkipDays}) {
        if (CRssElements::Find(parent, name))
            return true;
    }
    return false;
}

}  // namespace

// The spans refer to static tables, so they and the pointers Find takes from them stay valid for
// the whole run.
std::span<const CRssElements::Known> CRssElements::ChildrenOf(Parent parent)
{
    switch (parent) {
    case Parent::kRss:
        return kRssChildren;
    case Parent::kChannel:
        return kChannelChildren;
    case Parent::kItem:
        return kItemChildren;
    case Parent::kImage:
        return kImageChildren;
    case Parent::kTextInput:
        return kTextInputChildren;
    case Parent::kSkipHours:
        return kSkipHoursChildren;
    case Parent::kSkipDays:
        return kSkipDaysChildren;
    // These two have no table. The empty span makes Find return null for any name, and Unexpected
    // can't report a wrong case under them.
    case Parent::kCloud:
    case Parent::kExtension:
        break;
    }
    return {};
}

const CRssElements::Known* CRssElements::Find(Parent parent, std::string_view name)
{
    // The loop variable has to be a reference: the address returned is that of the table entry,
    // not of a copy that ends with the loop.
    for (const Known& known : ChildrenOf(parent)) {
        if (known.m_name == name)
            return &known;
    }
    return nullptr;
}

// Meant for a name Find didn't find under this parent, since an exact match would pass SameLetters
// too and be reported as wrong case. In a channel, "pubdate" gives kElementWrongCase with the
// detail "pubdate (pubDate)", and "guid" gives kElementMisplaced with the detail "guid".
ValidationRule CRssElements::Unexpected(Parent parent, std::string_view name, std::string& detail)
{
    for (const Known& known : ChildrenOf(parent)) {
        if (SameLetters(known.m_name, name)) {
            detail = std::string(name) + " (" + std::string(known.m_name) + ")";
            return ValidationRule::kElementWrongCase;
        }
    }
    detail = name;
    // Case is forgiven only among the parent's own children. "Guid" in a channel matches nothing
    // there, and IsRssName wants the exact case, so it is reported as unknown.
    return IsRssName(name) ? ValidationRule::kElementMisplaced : ValidationRule::kElementUnknown;
}
