#pragma once

#include "core/feed/FeedField.h"
#include "core/feed/PodcastFields.h"

#include <cstddef>
#include <optional>
#include <string>

enum class ProblemSeverity { kError, kWarning, kInfo };

// The rules of the validator; CValidationRules holds their ids, severities and texts.
enum class ValidationRule : int {
    kFileUnreadable,
    kXmlNotWellFormed,
    kEncodingInvalidBytes,
    kEncodingUnknown,
    kEncodingNotUtf8,
    kXmlDeclarationMissing,
    kFeedNotRss,
    kRssVersionOld,
    kChannelMissing,
    kChannelMultiple,
    kRequiredMissing,
    kItemEmpty,
    kItemTitleMissing,
    kElementEmpty,
    kElementDuplicate,
    kElementUnknown,
    kElementWrongCase,
    kElementMisplaced,
    kMarkupNotEscaped,
    kRssNamespaced,
    kNamespaceUndeclared,
    kNamespaceWrong,
    kDateInvalid,
    kDateTwoDigitYear,
    kDateZoneNonstandard,
    kDateWeekdayWrong,
    kDateInFuture,
    kLastBuildBeforePub,
    kUrlInvalid,
    kUrlRelative,
    kUrlScheme,
    kUrlScript,
    kEmailInvalid,
    kEmailForm,
    kNumberInvalid,
    kImageTooWide,
    kImageTooHigh,
    kImageDiffers,
    kSkipHourInvalid,
    kSkipHourDuplicate,
    kSkipDayInvalid,
    kSkipDayDuplicate,
    kLanguageInvalid,
    kCloudInvalid,
    kRatingInvalid,
    kEnclosureAttributeMissing,
    kEnclosureLengthInvalid,
    kEnclosureTypeInvalid,
    kEnclosureMultiple,
    kGuidPermaLinkValue,
    kGuidNotUrl,
    kGuidMissing,
    kGuidDuplicate,
    kLinkDuplicate,
    kAttributeWithoutText,
    kSourceUrlMissing,
    kHtmlInTitle,
    kHtmlScript,
    kHtmlEventHandler,
    kHtmlEmbeddedObject,
    kHtmlScriptLink,
    kHtmlRelativeUrl,
    kDoubleEscaped,
    kSelfLinkMissing,
    kSelfLinkElsewhere,
    kAtomLinkHrefMissing,
    kPodcastImageMissing,
    kPodcastImageHrefMissing,
    kPodcastImageNotHttps,
    kPodcastCategoryInvalid,
    kPodcastExplicitInvalid,
    kPodcastDurationInvalid,
    kEnclosureLengthZero,
    kEnclosureTypeMismatch,
    kXmlLimitExceeded,
    kImageSizeInvalid,
    kGuidEmpty,
    kTextInputNameInvalid,
    kUrlHostNotAscii,
    kTextMisplaced,
    kDoctypeNetscape,
    kNamespaceInvalid,
    kModuleElementUnknown,
    kDateW3cInvalid,
    kUpdatePeriodInvalid,
    kUpdateFrequencyInvalid,
    kCoordinateInvalid,
    kResourceMissing,
    kDublinCoreTwin,
    kPodcastExplicitOld,
    kPodcastTypeInvalid,
    kPodcastEpisodeTypeInvalid,
    kPodcastNumberInvalid,
    kPodcastGuidInvalid,
    kPodcastFlagNoEffect,
    kPodcastTextTooLong,
    kPodcastKeywordsIgnored,
    kPodcastEmailInvalid,
    kPodcastOwnerEmailMissing,
    kPodcastElementDuplicate,
    kPodcastChannelOnly,
    kPodcastItemOnly,
    kPodcastLockedInvalid,
    kPodcastLockedOwnerMissing,
    kPodcastTranscriptTypeInvalid,
    kPodcastChaptersTypeInvalid,
    kPodcastFundingUrlInvalid,
    kCount
};

// The lists of elements the document keeps as they came (CFeedExtensions): those of rss beside
// the channel, of the channel, of its image and of an item.
enum class KeptList { kNone, kRss, kChannel, kImage, kItem };

// What CFeedFix can do about a problem.
enum class FixKind {
    kNone,
    kNormaliseDate,  // the date field becomes m_fixed, the same moment in RFC 822 form
    kAddGuid,  // the article gets a new GUID with isPermaLink false
    kGuidNotPermaLink,  // the article's GUID is marked as no permalink
    // A repeated element goes: the document holds the first of most only, so saving leaves the
    // others out; a second enclosure it keeps (m_value its address), so the fix removes it.
    kDropDuplicate,
    kAddSelfLink,  // the channel gets <atom:link href="m_fixed" rel="self" .../>
    // A kept element goes with all it holds: of m_kept (an item's: of m_article's), the one of
    // m_occurrence among those of the name m_value.
    kRemoveElement,
    // The podcast field m_podcastField of the channel (of m_article's item) becomes m_fixed while
    // it still holds m_value: "yes" of itunes:explicit becomes "true".
    kSetPodcastField,
};

// One finding of the validator.
struct CFeedProblem {
    ValidationRule m_rule = ValidationRule::kCount;
    ProblemSeverity m_severity = ProblemSeverity::kError;
    // Where the element begins in the file; 0 for a problem found in the document.
    int m_line = 0;
    int m_column = 0;
    std::string m_path;  // the element: "rss/channel/item[3]/pubDate"
    std::string m_detail;  // what the message names: a value, an element, cut to a readable length
    // Where the editor shows it: a field of the channel (m_article -1) or of the article at this
    // index of the articles list.
    FeedField m_field = FeedField::kNone;
    long m_article = -1;
    // The fix on offer: the field's value when it was checked, and the value the fix gives.
    FixKind m_fix = FixKind::kNone;
    std::string m_value;
    std::string m_fixed;
    KeptList m_kept = KeptList::kNone;
    // The podcast field the problem is about, as the pages "Podcast" and "Episode" show it.
    std::optional<CPodcastFields::Field> m_podcastField;
    size_t m_occurrence = 0;
    // Found in the saved file while the document has changes: the line and article are the file's.
    bool m_fromFile = false;
};
