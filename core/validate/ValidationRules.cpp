/*
 * Turns a rule, a problem or a severity into what is shown for it: an id, a language key or a
 * finished text. One constant table describes the rules, and a rule's enum value is its index
 * there, which two checks at compile time hold to. Message and Hint go from the problem's rule to
 * its row, from the row to a language key, and from the context's text for that key to Fill, which
 * puts in the problem's detail. The hint's key isn't stored but worked out from the message's key.
 */
#include "core/validate/ValidationRules.h"

#include "core/app/AppContext.h"

#include <algorithm>

namespace {

// A new rule needs a row at the place its enum value has, a message text under the row's key and a
// hint text under the key HintKey gives for it. The message keys come in three runs: 48001 to
// 48089, 50300 to 50304 and 50405 to 50417. The run a key is in decides where its hint is, so a
// new key must not meet a hint of another rule.
constexpr ValidationRuleInfo kRules[] = {
    {ValidationRule::kFileUnreadable, "file-unreadable", ProblemSeverity::kError, 48001, true},
    {ValidationRule::kXmlNotWellFormed, "xml-not-well-formed", ProblemSeverity::kError, 48002, true},
    {ValidationRule::kEncodingInvalidBytes, "encoding-invalid-bytes", ProblemSeverity::kError, 48003, true},
    {ValidationRule::kEncodingUnknown, "encoding-unknown", ProblemSeverity::kError, 48004, true},
    {ValidationRule::kEncodingNotUtf8, "encoding-not-utf8", ProblemSeverity::kInfo, 48005, false},
    {ValidationRule::kXmlDeclarationMissing, "xml-declaration-missing", ProblemSeverity::kInfo, 48006, true},
    {ValidationRule::kFeedNotRss, "feed-not-rss", ProblemSeverity::kError, 48007, true},
    {ValidationRule::kRssVersionOld, "rss-version-old", ProblemSeverity::kInfo, 48008, true},
    {ValidationRule::kChannelMissing, "channel-missing", ProblemSeverity::kError, 48009, true},
    {ValidationRule::kChannelMultiple, "channel-multiple", ProblemSeverity::kError, 48010, true},
    {ValidationRule::kRequiredMissing, "required-element-missing", ProblemSeverity::kError, 48011, false},
    {ValidationRule::kItemEmpty, "item-empty", ProblemSeverity::kError, 48012, false},
    {ValidationRule::kItemTitleMissing, "item-title-missing", ProblemSeverity::kWarning, 48013, false},
    {ValidationRule::kElementEmpty, "element-empty", ProblemSeverity::kWarning, 48014, true},
    {ValidationRule::kElementDuplicate, "element-duplicate", ProblemSeverity::kError, 48015, true},
    {ValidationRule::kElementUnknown, "element-unknown", ProblemSeverity::kError, 48016, false},
    {ValidationRule::kElementWrongCase, "element-wrong-case", ProblemSeverity::kError, 48017, false},
    {ValidationRule::kElementMisplaced, "element-misplaced", ProblemSeverity::kError, 48018, false},
    {ValidationRule::kMarkupNotEscaped, "markup-not-escaped", ProblemSeverity::kError, 48019, true},
    {ValidationRule::kRssNamespaced, "rss-namespaced", ProblemSeverity::kError, 48020, true},
    {ValidationRule::kNamespaceUndeclared, "namespace-undeclared", ProblemSeverity::kError, 48021, true},
    {ValidationRule::kNamespaceWrong, "namespace-wrong", ProblemSeverity::kWarning, 48022, true},
    {ValidationRule::kDateInvalid, "date-invalid", ProblemSeverity::kError, 48023, false},
    {ValidationRule::kDateTwoDigitYear, "date-two-digit-year", ProblemSeverity::kWarning, 48024, false},
    {ValidationRule::kDateZoneNonstandard, "date-zone-nonstandard", ProblemSeverity::kWarning, 48025, false},
    {ValidationRule::kDateWeekdayWrong, "date-weekday-wrong", ProblemSeverity::kWarning, 48026, false},
    {ValidationRule::kDateInFuture, "date-in-future", ProblemSeverity::kWarning, 48027, false},
    {ValidationRule::kLastBuildBeforePub, "lastbuilddate-before-pubdate", ProblemSeverity::kWarning, 48028, false},
    {ValidationRule::kUrlInvalid, "url-invalid", ProblemSeverity::kError, 48029, false},
    {ValidationRule::kUrlRelative, "url-relative", ProblemSeverity::kError, 48030, false},
    {ValidationRule::kUrlScheme, "url-scheme", ProblemSeverity::kWarning, 48031, false},
    {ValidationRule::kUrlScript, "url-script", ProblemSeverity::kError, 48032, false},
    {ValidationRule::kEmailInvalid, "email-invalid", ProblemSeverity::kError, 48033, false},
    {ValidationRule::kEmailForm, "email-form", ProblemSeverity::kWarning, 48034, false},
    {ValidationRule::kNumberInvalid, "number-invalid", ProblemSeverity::kError, 48035, false},
    {ValidationRule::kImageTooWide, "image-too-wide", ProblemSeverity::kError, 48036, false},
    {ValidationRule::kImageTooHigh, "image-too-high", ProblemSeverity::kError, 48037, false},
    {ValidationRule::kImageDiffers, "image-differs-from-channel", ProblemSeverity::kInfo, 48038, false},
    {ValidationRule::kSkipHourInvalid, "skip-hour-invalid", ProblemSeverity::kError, 48039, false},
    {ValidationRule::kSkipHourDuplicate, "skip-hour-duplicate", ProblemSeverity::kError, 48040, false},
    {ValidationRule::kSkipDayInvalid, "skip-day-invalid", ProblemSeverity::kError, 48041, false},
    {ValidationRule::kSkipDayDuplicate, "skip-day-duplicate", ProblemSeverity::kError, 48042, false},
    {ValidationRule::kLanguageInvalid, "language-invalid", ProblemSeverity::kError, 48043, false},
    {ValidationRule::kCloudInvalid, "cloud-attribute-invalid", ProblemSeverity::kError, 48044, false},
    {ValidationRule::kRatingInvalid, "rating-invalid", ProblemSeverity::kWarning, 48045, false},
    {ValidationRule::kEnclosureAttributeMissing, "enclosure-attribute-missing", ProblemSeverity::kError, 48046, false},
    {ValidationRule::kEnclosureLengthInvalid, "enclosure-length-invalid", ProblemSeverity::kError, 48047, false},
    {ValidationRule::kEnclosureTypeInvalid, "enclosure-type-invalid", ProblemSeverity::kError, 48048, false},
    {ValidationRule::kEnclosureMultiple, "enclosure-multiple", ProblemSeverity::kWarning, 48049, false},
    {ValidationRule::kGuidPermaLinkValue, "guid-ispermalink-invalid", ProblemSeverity::kError, 48050, true},
    {ValidationRule::kGuidNotUrl, "guid-permalink-not-url", ProblemSeverity::kError, 48051, false},
    {ValidationRule::kGuidMissing, "guid-missing", ProblemSeverity::kWarning, 48052, false},
    {ValidationRule::kGuidDuplicate, "guid-duplicate", ProblemSeverity::kError, 48053, false},
    {ValidationRule::kLinkDuplicate, "link-duplicate", ProblemSeverity::kWarning, 48054, false},
    {ValidationRule::kAttributeWithoutText, "attribute-without-text", ProblemSeverity::kWarning, 48055, false},
    {ValidationRule::kSourceUrlMissing, "source-url-missing", ProblemSeverity::kError, 48056, false},
    {ValidationRule::kHtmlInTitle, "html-in-title", ProblemSeverity::kWarning, 48057, false},
    {ValidationRule::kHtmlScript, "html-script", ProblemSeverity::kError, 48058, false},
    {ValidationRule::kHtmlEventHandler, "html-event-handler", ProblemSeverity::kError, 48059, false},
    {ValidationRule::kHtmlEmbeddedObject, "html-embedded-object", ProblemSeverity::kError, 48060, false},
    {ValidationRule::kHtmlScriptLink, "html-script-link", ProblemSeverity::kError, 48061, false},
    {ValidationRule::kHtmlRelativeUrl, "html-relative-url", ProblemSeverity::kWarning, 48062, false},
    {ValidationRule::kDoubleEscaped, "double-escaped-entity", ProblemSeverity::kWarning, 48063, false},
    {ValidationRule::kSelfLinkMissing, "atom-self-link-missing", ProblemSeverity::kInfo, 48064, false},
    {ValidationRule::kSelfLinkElsewhere, "atom-self-link-elsewhere", ProblemSeverity::kWarning, 48065, false},
    {ValidationRule::kAtomLinkHrefMissing, "atom-link-href-missing", ProblemSeverity::kError, 48066, false},
    {ValidationRule::kPodcastImageMissing, "podcast-image-missing", ProblemSeverity::kWarning, 48067, false},
    {ValidationRule::kPodcastImageHrefMissing, "podcast-image-href-missing", ProblemSeverity::kError, 48068, false},
    {ValidationRule::kPodcastImageNotHttps, "podcast-image-not-https", ProblemSeverity::kWarning, 48069, false},
    {ValidationRule::kPodcastCategoryInvalid, "podcast-category-invalid", ProblemSeverity::kError, 48070, false},
    {ValidationRule::kPodcastExplicitInvalid, "podcast-explicit-invalid", ProblemSeverity::kError, 48071, false},
    {ValidationRule::kPodcastDurationInvalid, "podcast-duration-invalid", ProblemSeverity::kError, 48072, false},
    {ValidationRule::kEnclosureLengthZero, "enclosure-length-zero", ProblemSeverity::kWarning, 48073, true},
    {ValidationRule::kEnclosureTypeMismatch, "enclosure-type-mismatch", ProblemSeverity::kWarning, 48074, false},
    {ValidationRule::kXmlLimitExceeded, "xml-limit-exceeded", ProblemSeverity::kError, 48075, true},
    {ValidationRule::kImageSizeInvalid, "image-size-invalid", ProblemSeverity::kError, 48076, false},
    {ValidationRule::kGuidEmpty, "guid-empty", ProblemSeverity::kError, 48077, true},
    {ValidationRule::kTextInputNameInvalid, "textinput-name-invalid", ProblemSeverity::kError, 48078, false},
    {ValidationRule::kUrlHostNotAscii, "url-host-not-ascii", ProblemSeverity::kError, 48079, false},
    {ValidationRule::kTextMisplaced, "text-misplaced", ProblemSeverity::kError, 48080, true},
    {ValidationRule::kDoctypeNetscape, "doctype-netscape", ProblemSeverity::kWarning, 48081, true},
    {ValidationRule::kNamespaceInvalid, "namespace-invalid", ProblemSeverity::kError, 48082, true},
    {ValidationRule::kModuleElementUnknown, "module-element-unknown", ProblemSeverity::kError, 48083, false},
    {ValidationRule::kDateW3cInvalid, "date-w3c-invalid", ProblemSeverity::kError, 48084, false},
    {ValidationRule::kUpdatePeriodInvalid, "update-period-invalid", ProblemSeverity::kError, 48085, false},
    {ValidationRule::kUpdateFrequencyInvalid, "update-frequency-invalid", ProblemSeverity::kError, 48086, false},
    {ValidationRule::kCoordinateInvalid, "coordinate-invalid", ProblemSeverity::kError, 48087, false},
    {ValidationRule::kResourceMissing, "resource-missing", ProblemSeverity::kError, 48088, false},
    {ValidationRule::kDublinCoreTwin, "dc-duplicates-rss", ProblemSeverity::kWarning, 48089, false},
    {ValidationRule::kPodcastExplicitOld, "podcast-explicit-old", ProblemSeverity::kWarning, 50300, false},
    {ValidationRule::kPodcastTypeInvalid, "podcast-type-invalid", ProblemSeverity::kError, 50301, false},
    {ValidationRule::kPodcastEpisodeTypeInvalid, "podcast-episode-type-invalid", ProblemSeverity::kError, 50302, false},
    {ValidationRule::kPodcastNumberInvalid, "podcast-number-invalid", ProblemSeverity::kError, 50303, false},
    {ValidationRule::kPodcastGuidInvalid, "podcast-guid-invalid", ProblemSeverity::kError, 50304, false},
    {ValidationRule::kPodcastFlagNoEffect, "podcast-flag-no-effect", ProblemSeverity::kWarning, 50405, false},
    {ValidationRule::kPodcastTextTooLong, "podcast-text-too-long", ProblemSeverity::kWarning, 50406, false},
    {ValidationRule::kPodcastKeywordsIgnored, "podcast-keywords-ignored", ProblemSeverity::kInfo, 50407, false},
    {ValidationRule::kPodcastEmailInvalid, "podcast-email-invalid", ProblemSeverity::kError, 50408, false},
    {ValidationRule::kPodcastOwnerEmailMissing, "podcast-owner-email-missing", ProblemSeverity::kWarning, 50409, false},
    {ValidationRule::kPodcastElementDuplicate, "podcast-element-duplicate", ProblemSeverity::kWarning, 50410, false},
    {ValidationRule::kPodcastChannelOnly, "podcast-element-channel-only", ProblemSeverity::kWarning, 50411, false},
    {ValidationRule::kPodcastItemOnly, "podcast-element-item-only", ProblemSeverity::kWarning, 50412, false},
    {ValidationRule::kPodcastLockedInvalid, "podcast-locked-invalid", ProblemSeverity::kError, 50413, false},
    {ValidationRule::kPodcastLockedOwnerMissing, "podcast-locked-owner-missing", ProblemSeverity::kWarning, 50414,
        false},
    {ValidationRule::kPodcastTranscriptTypeInvalid, "podcast-transcript-type-invalid", ProblemSeverity::kError, 50415,
        false},
    {ValidationRule::kPodcastChaptersTypeInvalid, "podcast-chapters-type-invalid", ProblemSeverity::kError, 50416,
        false},
    {ValidationRule::kPodcastFundingUrlInvalid, "podcast-funding-url-invalid", ProblemSeverity::kError, 50417, false},
};

// Stops the build when a rule is added to the enum without a row here, or a row without a rule. A
// table short of its last rows would still pass the check of the order.
static_assert(std::size(kRules) == static_cast<size_t>(ValidationRule::kCount));

// Compares each row's rule with the row's index. The count alone wouldn't notice two rows that
// have changed places, and Info would then give each of the two rules the other's id, severity and
// texts.
constexpr bool InEnumOrder()
{
    for (size_t i = 0; i < std::size(kRules); ++i) {
        if (static_cast<size_t>(kRules[i].m_rule) != i)
            return false;
    }
    return true;
}
static_assert(InEnumOrder());

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and a caller
// needn't copy the rows.
std::span<const ValidationRuleInfo> CValidationRules::All()
{
    return kRules;
}

// A plain index, without a search. The rule has to be one with a row: kCount is one past the last,
// and the index isn't checked here. The reference is to the table itself and stays valid.
const ValidationRuleInfo& CValidationRules::Info(ValidationRule rule)
{
    return kRules[static_cast<size_t>(rule)];
}

// These are fixed words, not language texts, so output that programs read doesn't change with the
// language. They are literals, so the view outlives the call.
std::string_view CValidationRules::SeverityId(ProblemSeverity severity)
{
    switch (severity) {
    case ProblemSeverity::kError:
        return "error";
    case ProblemSeverity::kWarning:
        return "warning";
    // kInfo leaves the switch for the return at the end, which also gives a value outside the enum
    // a result. Without a default label a compiler can warn when a new severity isn't handled
    // here.
    case ProblemSeverity::kInfo:
        break;
    }
    return "info";
}

// Gives a key, not a text: it still has to be looked up in the current language. The cases follow
// SeverityId, and a new severity needs a branch in both.
int CValidationRules::SeverityKey(ProblemSeverity severity)
{
    switch (severity) {
    case ProblemSeverity::kError:
        return kErrorKey;
    case ProblemSeverity::kWarning:
        return kWarningKey;
    case ProblemSeverity::kInfo:
        break;
    }
    return kInfoKey;
}

// Adds the offset of the run the message key is in: 48001 gives 48501, 50300 gives 50400 and 50405
// gives 50455. The middle run has no room to grow: the hint of its last message, 50304, is 50404,
// right below the first podcast message.
int CValidationRules::HintKey(const ValidationRuleInfo& rule)
{
    // The highest start is tested first, since a podcast key is above kLaterMessageKeys as well:
    // 50405 would otherwise get the offset 100 and the key 50505.
    if (rule.m_messageKey >= kPodcastMessageKeys)
        return rule.m_messageKey + kPodcastHintKeyOffset;
    // In the first run 48089 has its hint at 48589. A message at 48401 would have its hint at
    // 48901, which is kErrorKey.
    return rule.m_messageKey + (rule.m_messageKey >= kLaterMessageKeys ? kLaterHintKeyOffset : kHintKeyOffset);
}

std::string CValidationRules::Message(const CFeedProblem& problem, const CAppContext& context)
{
    // Fill takes a span, which doesn't own its strings, so the detail is put in an array that
    // lives until Fill has returned. An empty detail is still one value: the "%s" then goes away
    // instead of being shown.
    const std::string detail[] = {problem.m_detail};
    return Fill(context.LangText(Info(problem.m_rule).m_messageKey), detail);
}

// Works as Message does, with the key HintKey derives from the same row.
std::string CValidationRules::Hint(const CFeedProblem& problem, const CAppContext& context)
{
    const std::string detail[] = {problem.m_detail};
    return Fill(context.LangText(HintKey(Info(problem.m_rule))), detail);
}

// Replaces each "%s" from left to right: "%s errors, %s warnings" with "2" and "5" gives "2
// errors, 5 warnings". Other percent signs are copied as they are, and there is no escape for one:
// "%%s" gives a percent sign and then the value.
std::string CValidationRules::Fill(std::string_view text, std::span<const std::string> values)
{
    std::string filled;
    filled.reserve(text.size() + 64);
    size_t next = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // The length is tested before the next character is read, so a percent sign at the end of
        // the text is copied like any other. Without values the "%s" stays in the text, and the
        // size() - 1 below is never taken of 0.
        if (text[at] == '%' && at + 1 < text.size() && text[at + 1] == 's' && !values.empty()) {
            // next may run past the end, and min holds it at the last value: "%s of %s" with only
            // "3" gives "3 of 3". A value isn't scanned again, so a "%s" inside a detail is shown
            // as it stands.
            filled += values[std::min(next, values.size() - 1)];
            ++next;
            // Moves on to the s, which the loop's own step then passes.
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}
