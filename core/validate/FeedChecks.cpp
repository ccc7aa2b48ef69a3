/*
 * Turns single values and elements of a feed into problems: a check takes a text with its Place
 * and adds a CFeedProblem when a rule is broken. Problems that matter for podcasts alone wait in
 * m_podcastProblems until an audio or video enclosure marks the feed as a podcast, which may
 * happen long after they were found. Finish must therefore follow the last check: it merges or
 * drops the waiting problems and sorts the rest. GUIDs, links and m_podcast are remembered across
 * calls, while the bits for skip hours, skip days and podcast elements belong to the caller.
 */
#include "core/validate/FeedChecks.h"

#include "core/app/TextEncoding.h"
#include "core/feed/PodcastFields.h"
#include "core/feed/PodcastGuid.h"
#include "core/feed/Rfc822Date.h"
#include "core/validate/UriCheck.h"
#include "core/validate/ValidationRules.h"
#include "core/validate/ValueChecks.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <tuple>

namespace {

// Counted in characters and not in bytes, so text outside ASCII gets the same room as English.
constexpr size_t kDetailCharacters = 80;

// A value as a message can show it: on one line, and cut when long.
std::string Detail(std::string_view value)
{
    // Trimming comes first, so surrounding blanks neither show in the message nor use up its 80
    // characters.
    std::string detail(CValueChecks::Trim(value));
    for (char& c : detail) {
        // The cast matters where char is signed: the bytes of a UTF-8 sequence would be negative
        // there, count as less than 0x20 and be blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    // 80 characters stay as they are; 81 become the first 80 and an ellipsis, which is the three
    // bytes appended here in UTF-8.
    if (CTextEncoding::CharacterCount(detail) > kDetailCharacters)
        detail = CTextEncoding::CutCharacters(detail, kDetailCharacters) + "\xE2\x80\xA6";
    return detail;
}

// Compares without regard to case by raising ASCII letters itself, so the locale has no say:
// "utf-8" and "Utf8" both pass.
bool IsUtf8Name(std::string_view encoding)
{
    std::string name;
    for (char c : encoding)
        name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name == "UTF-8" || name == "UTF8";
}

// The last kind leaves the switch and shares the return below it, which gives the function a value
// on every path. A kind added without a case here would be reported as double escaped.
ValidationRule RuleOf(CHtmlContentCheck::Kind kind)
{
    switch (kind) {
    case CHtmlContentCheck::Kind::kScript:
        return ValidationRule::kHtmlScript;
    case CHtmlContentCheck::Kind::kEventHandler:
        return ValidationRule::kHtmlEventHandler;
    case CHtmlContentCheck::Kind::kEmbeddedObject:
        return ValidationRule::kHtmlEmbeddedObject;
    case CHtmlContentCheck::Kind::kScriptLink:
        return ValidationRule::kHtmlScriptLink;
    case CHtmlContentCheck::Kind::kRelativeUrl:
        return ValidationRule::kHtmlRelativeUrl;
    case CHtmlContentCheck::Kind::kDoubleEscaped:
        break;
    }
    return ValidationRule::kDoubleEscaped;
}

// An absent value and one of nothing but blanks count the same, so callers may dereference the
// value once this returns false.
bool IsEmpty(const std::optional<std::string_view>& value)
{
    return !value || CValueChecks::Trim(*value).empty();
}

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched.
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

using Field = CPodcastFields::Field;
// The field count is one past the last real field, so it can stand for "no field". Compare with it
// before storing a table field in a problem.
constexpr Field kNoField = CPodcastFields::kFieldCount;

// The itunes and podcast elements whose place the directories define: in the channel, in an item
// or in both, and whether one stands there once; with the field the pages show it in, of the
// channel and of an episode.
enum class Level { kChannel, kItem, kBoth };
// One row of the table PodcastElement searches. The two fields are read when an element stands
// there twice, to tell which field the problem belongs to.
struct PodcastElementInfo {
    bool m_itunes;
    std::string_view m_name;
    Level m_level;
    // False lets the element repeat, as category, funding and transcript do.
    bool m_once;
    Field m_channelField;
    Field m_itemField;
};

// A row's index is also its bit in the seen mask of PodcastElement. Rows can be reordered freely,
// since the bits live no longer than a check, but the names must keep their exact capitals because
// they are compared as they stand.
constexpr PodcastElementInfo kPodcastElements[] = {
    {true, "author", Level::kBoth, true, CPodcastFields::kAuthor, kNoField},
    {true, "owner", Level::kChannel, true, CPodcastFields::kOwnerName, kNoField},
    {true, "image", Level::kBoth, true, CPodcastFields::kImage, CPodcastFields::kEpisodeImage},
    {true, "category", Level::kChannel, false, kNoField, kNoField},
    {true, "explicit", Level::kBoth, true, CPodcastFields::kExplicit, CPodcastFields::kEpisodeExplicit},
    {true, "type", Level::kChannel, true, CPodcastFields::kType, kNoField},
    {true, "title", Level::kBoth, true, kNoField, CPodcastFields::kEpisodeTitle},
    {true, "subtitle", Level::kBoth, true, CPodcastFields::kSubtitle, kNoField},
    {true, "summary", Level::kBoth, true, CPodcastFields::kSummary, kNoField},
    {true, "keywords", Level::kBoth, true, kNoField, kNoField},
    {true, "new-feed-url", Level::kChannel, true, CPodcastFields::kNewFeedUrl, kNoField},
    {true, "block", Level::kBoth, true, CPodcastFields::kBlock, kNoField},
    {true, "complete", Level::kChannel, true, CPodcastFields::kComplete, kNoField},
    {true, "duration", Level::kItem, true, kNoField, CPodcastFields::kDuration},
    {true, "episode", Level::kItem, true, kNoField, CPodcastFields::kEpisode},
    {true, "season", Level::kItem, true, kNoField, CPodcastFields::kSeason},
    {true, "episodeType", Level::kItem, true, kNoField, CPodcastFields::kEpisodeType},
    {false, "guid", Level::kChannel, true, CPodcastFields::kGuid, kNoField},
    {false, "locked", Level::kChannel, true, CPodcastFields::kLocked, kNoField},
    {false, "funding", Level::kChannel, false, kNoField, kNoField},
    {false, "transcript", Level::kItem, false, kNoField, kNoField},
    {false, "chapters", Level::kItem, true, kNoField, CPodcastFields::kChaptersUrl},
};
// The mask is a 32-bit integer, and shifting by 32 or more is undefined. The 22 rows use bits 0 to
// 21.
static_assert(std::size(kPodcastElements) <= 32, "one bit of seen each");

// Messages use these usual prefixes, whatever prefix the feed itself binds to the namespace.
std::string PodcastName(bool itunes, std::string_view localName)
{
    return std::string(itunes ? "itunes:" : "podcast:") + std::string(localName);
}

// The lengths the directories show at most, in characters.
constexpr size_t kSubtitleLength = 255;
// Like the other limits, this is the longest text that still passes: 4000 characters are accepted,
// 4001 reported.
constexpr size_t kSummaryLength = 4000;
constexpr size_t kKeywordsLength = 255;
constexpr size_t kFundingLength = 128;

// Written in lower case because PodcastTranscript looks up the type as given first and then in
// lower case to find a fix.
constexpr std::string_view kTranscriptTypes[] = {
    "text/plain", "text/html", "text/vtt", "application/json", "application/x-subrip", "application/srt"};
constexpr std::string_view kChaptersType = "application/json+chapters";

// The fix that sets the field to fixed while it holds value.
void OfferPodcastFix(CFeedProblem& problem, Field field, std::string_view value, std::string fixed)
{
    // Works on a problem already in its list, so call it before anything else is reported. It
    // overwrites the field set earlier with the one the fix writes to.
    problem.m_podcastField = field;
    problem.m_fix = FixKind::kSetPodcastField;
    // Stored without surrounding blanks, unlike the date and GUID fixes, which store the text as
    // it came.
    problem.m_value = CValueChecks::Trim(value);
    problem.m_fixed = std::move(fixed);
}

}  // namespace

// The options are copied, so filling in the time below leaves the caller's object alone.
CFeedChecks::CFeedChecks(const CValidationOptions& options, std::vector<CFeedProblem>& problems)
    : m_options(options), m_problems(problems)
{
    // Zero asks for the current time. Reading the clock once here compares all dates of a run with
    // the same moment, and a caller can pass a fixed time for repeatable results.
    if (m_options.m_now == 0)
        m_options.m_now = static_cast<long long>(std::time(nullptr));
}

// Fills in what all problems share and leaves the fix to the caller. The severity comes from the
// rule's entry, so a check cannot choose its own.
CFeedProblem CFeedChecks::Problem(ValidationRule rule, const Place& place, std::string_view detail)
{
    CFeedProblem problem;
    problem.m_rule = rule;
    problem.m_severity = CValidationRules::Info(rule).m_severity;
    problem.m_line = place.m_line;
    problem.m_column = place.m_column;
    problem.m_path = place.m_path;
    if (!place.m_element.empty()) {
        // Joins path and element: "rss/channel" and "title" give "rss/channel/title", while an
        // empty path gives "title" without a leading slash.
        if (!problem.m_path.empty())
            problem.m_path += '/';
        problem.m_path += place.m_element;
    }
    // Shortened for display, so it must not serve as the value a fix looks for; the fixes keep
    // that in m_value.
    problem.m_detail = Detail(detail);
    problem.m_field = place.m_field;
    problem.m_article = place.m_article;
    return problem;
}

// The reference points into the vector and is good only until the next problem is added, which may
// move the elements. Callers set the fix or field at once and then let go of it.
CFeedProblem& CFeedChecks::Report(ValidationRule rule, const Place& place, std::string_view detail)
{
    m_problems.push_back(Problem(rule, place, detail));
    return m_problems.back();
}

// Like Report, with the same short-lived reference, but the problem waits in the second list while
// the feed is not known to be a podcast.
CFeedProblem& CFeedChecks::ReportForPodcast(ValidationRule rule, const Place& place, std::string_view detail)
{
    std::vector<CFeedProblem>& into = m_podcast ? m_problems : m_podcastProblems;
    into.push_back(Problem(rule, place, detail));
    return into.back();
}

// Call it after the last check. If m_podcast is still unset by then, the waiting problems are
// thrown away, so a plain news feed gets no complaints about podcast directories.
void CFeedChecks::Finish()
{
    if (m_podcast)
        m_problems.insert(m_problems.end(), m_podcastProblems.begin(), m_podcastProblems.end());
    // Cleared in both cases, so that a second call cannot add the same problems again.
    m_podcastProblems.clear();
    // Orders by line, then column, then article. Where all three are equal the stable sort keeps
    // the order of the vector: the order of reporting, with the problems that had waited behind
    // the others.
    std::stable_sort(m_problems.begin(), m_problems.end(), [](const CFeedProblem& a, const CFeedProblem& b) {
        return std::tie(a.m_line, a.m_column, a.m_article) < std::tie(b.m_line, b.m_column, b.m_article);
    });
}

// Empties the two problem lists and nothing more: m_podcast and the GUIDs and links already seen
// stay as they are.
void CFeedChecks::Clear()
{
    m_problems.clear();
    m_podcastProblems.clear();
}

void CFeedChecks::Encoding(std::string_view encoding, const Place& place)
{
    // No declared encoding is no problem, since XML without a declaration is read as UTF-8.
    const std::string_view name = CValueChecks::Trim(encoding);
    if (!name.empty() && !IsUtf8Name(name))
        Report(ValidationRule::kEncodingNotUtf8, place, name);
}

void CFeedChecks::Title(std::string_view text, const Place& place)
{
    // The two tests are independent, so one title can yield a problem for its markup and another
    // for an escaped entity.
    const std::string markup = m_html.MarkupIn(text);
    if (!markup.empty())
        Report(ValidationRule::kHtmlInTitle, place, markup);
    const std::string entity = CHtmlContentCheck::EscapedEntity(text);
    if (!entity.empty())
        Report(ValidationRule::kDoubleEscaped, place, entity);
}

void CFeedChecks::Description(std::string_view html, const Place& place)
{
    for (const CHtmlContentCheck::Finding& finding : m_html.CheckHtml(html))
        Report(RuleOf(finding.m_kind), place, finding.m_detail);
}

// Gives at most one problem for an address, the first that applies. An empty one is passed over in
// silence, so a caller that requires an address has to test for that itself, as Enclosure and
// Source do.
void CFeedChecks::Link(std::string_view text, const Place& place)
{
    const CUriCheck::Result uri = CUriCheck::Check(text);
    switch (uri.m_kind) {
    case CUriCheck::Kind::kEmpty:
        return;
    case CUriCheck::Kind::kInvalid:
        Report(ValidationRule::kUrlInvalid, place, text);
        return;
    case CUriCheck::Kind::kRelative:
        Report(ValidationRule::kUrlRelative, place, text);
        return;
    case CUriCheck::Kind::kAbsolute:
        // The host comes before the scheme: an address with both a non-ASCII host and an unusual
        // scheme is reported for the host alone.
        if (!uri.m_asciiHost)
            Report(ValidationRule::kUrlHostNotAscii, place, text);
        else if (CUriCheck::IsScriptScheme(uri.m_scheme))
            Report(ValidationRule::kUrlScript, place, text);
        else if (!CUriCheck::IsWebScheme(uri.m_scheme))
            Report(ValidationRule::kUrlScheme, place, text);
        return;
    }
}

void CFeedChecks::Email(std::string_view text, const Place& place)
{
    switch (CValueChecks::CheckEmail(text)) {
    case CValueChecks::Email::kValid:
        return;
    case CValueChecks::Email::kOtherForm:
        Report(ValidationRule::kEmailForm, place, text);
        return;
    case CValueChecks::Email::kInvalid:
        Report(ValidationRule::kEmailInvalid, place, text);
        return;
    }
}

void CFeedChecks::Language(std::string_view text, const Place& place)
{
    if (!CValueChecks::IsLanguageCode(text))
        Report(ValidationRule::kLanguageInvalid, place, text);
}

void CFeedChecks::WholeNumber(std::string_view text, const Place& place)
{
    if (!CValueChecks::WholeNumber(text))
        Report(ValidationRule::kNumberInvalid, place, text);
}

// Checks one side of the channel image, at most 144 wide and 400 high. A width of 144 passes and
// 145 is too wide, while 145 is fine as a height.
void CFeedChecks::ImageSize(std::string_view text, const Place& place, bool width)
{
    const std::optional<std::uint64_t> size = CValueChecks::WholeNumber(text);
    const std::string_view value = CValueChecks::Trim(text);
    // Zero and negative numbers are numbers, but no size. For "-5" the part after the sign is read
    // as 5, so it is reported as a bad size, while "abc" falls to the next branch as no number.
    if ((size && *size == 0) || (value.starts_with('-') && CValueChecks::WholeNumber(value.substr(1))))
        Report(ValidationRule::kImageSizeInvalid, place, text);
    else if (!size)
        Report(ValidationRule::kNumberInvalid, place, text);
    else if (width && *size > 144)
        Report(ValidationRule::kImageTooWide, place, text);
    else if (!width && *size > 400)
        Report(ValidationRule::kImageTooHigh, place, text);
}

void CFeedChecks::TextInputName(std::string_view text, const Place& place)
{
    if (!CValueChecks::IsFormFieldName(text))
        Report(ValidationRule::kTextInputNameInvalid, place, text);
}

void CFeedChecks::Rating(std::string_view text, const Place& place)
{
    if (!CValueChecks::IsPicsLabel(text))
        Report(ValidationRule::kRatingInvalid, place, text);
}

// Reports what is wrong with a date and returns its time in UTC, or nothing when none could be
// worked out. ChannelDates takes these results to compare two dates.
std::optional<long long> CFeedChecks::Date(std::string_view text, const Place& place, bool article)
{
    const CRfc822Date::Result date = CRfc822Date::Check(text);
    // Adds the corrected date to a problem. It needs a corrected form and a place that names a
    // field, for otherwise there is nothing to write or nowhere to write it.
    auto offerFix = [&](CFeedProblem& problem) {
        if (date.m_normalised.empty() || place.m_field == FeedField::kNone)
            return;
        problem.m_fix = FixKind::kNormaliseDate;
        problem.m_value = text;
        problem.m_fixed = date.m_normalised;
    };
    if (!date.m_valid) {
        offerFix(Report(ValidationRule::kDateInvalid, place, text));
    } else {
        // The flaws of a readable date are reported separately and may come together. Each carries
        // the same corrected date, so applying one fix settles them all.
        if (date.m_twoDigitYear)
            offerFix(Report(ValidationRule::kDateTwoDigitYear, place, text));
        if (date.m_nonstandardZone)
            offerFix(Report(ValidationRule::kDateZoneNonstandard, place, text));
        if (date.m_weekdayWrong)
            offerFix(Report(ValidationRule::kDateWeekdayWrong, place, text));
    }
    // Asked for articles only. A date equal to the current time still passes.
    if (article && date.m_utc && *date.m_utc > m_options.m_now)
        Report(ValidationRule::kDateInFuture, place, text);
    return date.m_utc;
}

// The caller keeps seen for one list of hours and starts it at 0; bit n stands for hour n.
void CFeedChecks::SkipHour(std::string_view text, const Place& place, std::uint32_t& seen)
{
    const std::optional<std::uint64_t> hour = CValueChecks::WholeNumber(text);
    // The range must be tested before the shift below, which is undefined for 32 and more. 23 is
    // the last hour, so 24 is reported as invalid.
    if (!hour || *hour > 23) {
        Report(ValidationRule::kSkipHourInvalid, place, text);
        return;
    }
    // Hour 5 gives the value 32. If that bit is already set, the hour is a duplicate.
    const std::uint32_t bit = std::uint32_t {1} << *hour;
    if (seen & bit)
        Report(ValidationRule::kSkipHourDuplicate, place, text);
    seen |= bit;
}

// Works as SkipHour does, with the day's number from CValueChecks as its bit. An unknown day
// returns early and leaves seen unchanged.
void CFeedChecks::SkipDay(std::string_view text, const Place& place, std::uint32_t& seen)
{
    const std::optional<int> day = CValueChecks::SkipDay(text);
    if (!day) {
        Report(ValidationRule::kSkipDayInvalid, place, text);
        return;
    }
    const std::uint32_t bit = std::uint32_t {1} << *day;
    if (seen & bit)
        Report(ValidationRule::kSkipDayDuplicate, place, text);
    seen |= bit;
}

// A GUID is taken for a permalink unless told otherwise, so without the attribute its text has to
// be a web address. An unknown attribute value such as "no" is reported and then treated like an
// absent one, which can bring a second problem.
void CFeedChecks::Guid(std::string_view text, std::optional<std::string_view> isPermaLink, const Place& place)
{
    if (isPermaLink && *isPermaLink != "true" && *isPermaLink != "false")
        Report(ValidationRule::kGuidPermaLinkValue, place.With(FeedField::kIsPermaLink), *isPermaLink);
    // As the reader takes it: only exactly "false" makes a GUID no permalink.
    if (isPermaLink == "false")
        return;
    const CUriCheck::Result uri = CUriCheck::Check(text);
    // Being absolute is not enough: an address with a scheme that is not of the web is reported
    // below just like plain text.
    if (uri.m_kind == CUriCheck::Kind::kAbsolute && CUriCheck::IsWebScheme(uri.m_scheme)) {
        if (!uri.m_asciiHost)
            Report(ValidationRule::kUrlHostNotAscii, place, text);
        return;
    }
    // The fix marks the GUID as no permalink and leaves its text alone, since a changed GUID makes
    // readers show the article as new. It needs an article and a field to act on.
    CFeedProblem& problem = Report(ValidationRule::kGuidNotUrl, place, text);
    if (place.m_article >= 0 && place.m_field != FeedField::kNone) {
        problem.m_fix = FixKind::kGuidNotPermaLink;
        problem.m_value = text;
    }
}

// Checks the three attributes separately, each at its own field, so an enclosure with nothing set
// yields three problems. The type comes last because its branches return early.
void CFeedChecks::Enclosure(std::optional<std::string_view> url, std::optional<std::string_view> length,
    std::optional<std::string_view> type, const Place& place)
{
    const Place urlPlace = place.With(FeedField::kEnclosureUrl);
    const Place lengthPlace = place.With(FeedField::kEnclosureLength);
    const Place typePlace = place.With(FeedField::kEnclosureType);
    if (IsEmpty(url))
        Report(ValidationRule::kEnclosureAttributeMissing, urlPlace, "url");
    else
        Link(*url, urlPlace);
    if (IsEmpty(length)) {
        Report(ValidationRule::kEnclosureAttributeMissing, lengthPlace, "length");
    } else {
        const std::optional<std::uint64_t> bytes = CValueChecks::WholeNumber(*length);
        // A length that is no number is wrong in any feed, while 0 is a valid number that is held
        // against podcasts only.
        if (!bytes)
            Report(ValidationRule::kEnclosureLengthInvalid, lengthPlace, *length);
        else if (*bytes == 0)
            ReportForPodcast(ValidationRule::kEnclosureLengthZero, lengthPlace);
    }
    if (IsEmpty(type)) {
        Report(ValidationRule::kEnclosureAttributeMissing, typePlace, "type");
        return;
    }
    if (!CValueChecks::IsMimeType(*type)) {
        Report(ValidationRule::kEnclosureTypeInvalid, typePlace, *type);
        return;
    }
    const std::string_view media = CValueChecks::Trim(*type);
    // Something must follow the slash: "audio/" alone has 6 characters and does not make the feed
    // a podcast. Marking the feed before the comparison below lets a mismatch go to the right
    // list.
    if (media.size() > 6 && (media.substr(0, 6) == "audio/" || media.substr(0, 6) == "video/"))
        SetPodcast();
    if (!IsEmpty(url) && CValueChecks::TypeFitsExtension(*url, *type) == false)
        ReportForPodcast(ValidationRule::kEnclosureTypeMismatch, typePlace, *type);
}

void CFeedChecks::Category(std::string_view text, std::optional<std::string_view> domain, const Place& place)
{
    // A category without text is passed over unless it has a domain, which then belongs to
    // nothing. The text being empty, the message names the element instead.
    if (CValueChecks::Trim(text).empty() && !IsEmpty(domain))
        Report(ValidationRule::kAttributeWithoutText, place, "category");
}

// Text and address belong together: text alone lacks its address, an address alone lacks its text,
// and with neither there is nothing to report.
void CFeedChecks::Source(std::string_view text, std::optional<std::string_view> url, const Place& place)
{
    const Place urlPlace = place.With(FeedField::kSourceUrl);
    if (CValueChecks::Trim(text).empty()) {
        if (!IsEmpty(url))
            Report(ValidationRule::kAttributeWithoutText, place, "source");
        return;
    }
    if (IsEmpty(url))
        Report(ValidationRule::kSourceUrlMissing, urlPlace);
    else
        Link(*url, urlPlace);
}

// The attributes come through a lookup function, so the check need not know how they are stored.
// Several can be reported for one cloud, each problem naming its attribute.
void CFeedChecks::Cloud(
    const std::function<std::optional<std::string_view>(std::string_view)>& attribute, const Place& place)
{
    const std::optional<std::string_view> domain = attribute("domain");
    if (IsEmpty(domain))
        Report(ValidationRule::kCloudInvalid, place, "domain");
    const std::optional<std::string_view> port = attribute("port");
    // An absent port and one that is no number both end up without a value, so the single test
    // below covers them along with 0 and 65536.
    const std::optional<std::uint64_t> number = port ? CValueChecks::WholeNumber(*port) : std::nullopt;
    if (!number || *number == 0 || *number > 65535)
        Report(ValidationRule::kCloudInvalid, place, "port");
    // Here and for registerProcedure presence is enough: an empty value passes.
    if (!attribute("path"))
        Report(ValidationRule::kCloudInvalid, place, "path");
    if (!attribute("registerProcedure"))
        Report(ValidationRule::kCloudInvalid, place, "registerProcedure");
    const std::optional<std::string_view> protocol = attribute("protocol");
    if (!protocol || (*protocol != "xml-rpc" && *protocol != "soap" && *protocol != "http-post"))
        Report(ValidationRule::kCloudInvalid, place, "protocol");
}

// With neither title nor description the item is reported as empty; with a description alone, only
// for its missing title. A title alone is enough. The GUID is judged separately.
void CFeedChecks::Item(bool hasTitle, bool hasDescription, bool hasGuid, const Place& item)
{
    if (!hasTitle && !hasDescription)
        Report(ValidationRule::kItemEmpty, item.With(FeedField::kTitle));
    else if (!hasTitle)
        Report(ValidationRule::kItemTitleMissing, item.With(FeedField::kTitle));
    if (!hasGuid) {
        CFeedProblem& problem = Report(ValidationRule::kGuidMissing, item.With(FeedField::kGuid));
        // Without an article index the fix would not know where to add the GUID.
        if (item.m_article >= 0)
            problem.m_fix = FixKind::kAddGuid;
    }
}

// Records the key and reports it if it was there before, so the first of two equal items stays
// without a problem. Empty keys are left out, or all items without a GUID would count as
// duplicates of each other.
void CFeedChecks::Duplicate(CSeenTexts& seen, std::string_view key, ValidationRule rule, const Place& place)
{
    const std::string_view trimmed = CValueChecks::Trim(key);
    if (!trimmed.empty() && !seen.Add(trimmed))
        Report(rule, place, trimmed);
}

// Call it once for each item: a second call would report the item as a duplicate of itself. GUIDs
// and links have separate sets, so a GUID equal to a link is no duplicate.
void CFeedChecks::ItemIdentity(
    std::string_view guid, const Place& guidPlace, std::string_view link, const Place& linkPlace)
{
    Duplicate(m_guids, guid, ValidationRule::kGuidDuplicate, guidPlace);
    Duplicate(m_links, link, ValidationRule::kLinkDuplicate, linkPlace);
}

// Compares only when both dates could be read. Equal times are fine, as a feed can be built the
// moment it is published.
void CFeedChecks::ChannelDates(
    std::optional<long long> pubDate, std::optional<long long> lastBuildDate, const Place& place)
{
    if (pubDate && lastBuildDate && *lastBuildDate < *pubDate)
        Report(ValidationRule::kLastBuildBeforePub, place);
}

// Expects the image's text to repeat the channel's. If either is empty there is nothing to
// compare; name tells the message which of the values differs.
void CFeedChecks::ImageMatches(
    std::string_view imageText, std::string_view channelText, std::string_view name, const Place& place)
{
    const std::string_view image = CValueChecks::Trim(imageText);
    const std::string_view channel = CValueChecks::Trim(channelText);
    if (!image.empty() && !channel.empty() && image != channel)
        Report(ValidationRule::kImageDiffers, place, name);
}

// With no self link the problem is reported in any case, but the fix needs the feed's own address
// from the options. With one, the first address is compared, and only if the options give
// something to compare it with.
void CFeedChecks::SelfLinks(int count, std::string_view firstHref, const Place& channel)
{
    if (count == 0) {
        CFeedProblem& problem = Report(ValidationRule::kSelfLinkMissing, channel);
        if (!m_options.m_selfUrl.empty()) {
            problem.m_fix = FixKind::kAddSelfLink;
            problem.m_fixed = m_options.m_selfUrl;
        }
    } else if (!m_options.m_selfUrl.empty() && CValueChecks::Trim(firstHref) != m_options.m_selfUrl)
        Report(ValidationRule::kSelfLinkElsewhere, channel, firstHref);
}

void CFeedChecks::PodcastImage(std::optional<std::string_view> href, const Place& place)
{
    if (IsEmpty(href)) {
        ReportForPodcast(ValidationRule::kPodcastImageHrefMissing, place);
        return;
    }
    // Link reports a broken address for any feed, podcast or not. It returns nothing, so the
    // address is parsed again for the scheme, and a relative one is not reported a second time for
    // lacking https.
    Link(*href, place);
    const CUriCheck::Result uri = CUriCheck::Check(*href);
    if (uri.m_kind == CUriCheck::Kind::kAbsolute && uri.m_scheme != "https")
        ReportForPodcast(ValidationRule::kPodcastImageNotHttps, place, *href);
}

void CFeedChecks::PodcastImagePresent(bool present, const Place& channel)
{
    if (!present)
        ReportForPodcast(ValidationRule::kPodcastImageMissing, channel);
}

// For a category inside another, parent is the outer one, and the message shows both, as in "Arts
// > Books". An absent text is checked as an empty one.
void CFeedChecks::PodcastCategory(std::optional<std::string_view> text, std::string_view parent, const Place& place)
{
    const std::string_view category = text ? *text : std::string_view();
    if (!CValueChecks::IsPodcastCategory(category, parent))
        ReportForPodcast(ValidationRule::kPodcastCategoryInvalid, place,
            parent.empty() ? std::string(category) : std::string(parent) + " > " + std::string(category));
}

void CFeedChecks::PodcastExplicit(std::string_view text, const Place& place)
{
    const std::string value = Lowered(CValueChecks::Trim(text));
    // The show and its episodes have separate fields for this value; an article index of 0 or more
    // means an episode.
    const Field field = place.m_article >= 0 ? CPodcastFields::kEpisodeExplicit : CPodcastFields::kExplicit;
    // Three outcomes: a value that is not accepted is reported without a fix, an accepted older
    // word gets one, and true or false passes. So "Yes" is to become "true" and "clean" to become
    // "false".
    if (!CValueChecks::IsPodcastExplicit(text)) {
        ReportForPodcast(ValidationRule::kPodcastExplicitInvalid, place, text).m_podcastField = field;
    } else if (value != "true" && value != "false") {
        // Each old value says one of the two: yes and explicit true, no and clean false.
        OfferPodcastFix(ReportForPodcast(ValidationRule::kPodcastExplicitOld, place, text), field, text,
            value == "yes" || value == "explicit" ? "true" : "false");
    }
}

// Tells which check of PodcastValue an element needs. Nothing is returned for elements checked by
// methods of their own, such as chapters, and for those at the wrong level, which PodcastElement
// reports.
std::optional<CFeedChecks::PodcastKind> CFeedChecks::PodcastKindOf(
    std::string_view uri, std::string_view localName, bool item)
{
    if (uri == CPodcastFields::kPodcastNamespace) {
        if (item)
            return std::nullopt;
        if (localName == "guid")
            return PodcastKind::kGuid;
        if (localName == "locked")
            return PodcastKind::kLocked;
        return localName == "funding" ? std::optional(PodcastKind::kFunding) : std::nullopt;
    }
    if (uri != kItunesNamespace)
        return std::nullopt;
    // Those of channel and item alike.
    if (localName == "block")
        return PodcastKind::kBlock;
    if (localName == "subtitle")
        return PodcastKind::kSubtitle;
    if (localName == "summary")
        return PodcastKind::kSummary;
    if (localName == "keywords")
        return PodcastKind::kKeywords;
    // What both levels share has been dealt with above, so from here on an element found at the
    // other level gets no kind.
    if (!item) {
        if (localName == "complete")
            return PodcastKind::kComplete;
        return localName == "type" ? std::optional(PodcastKind::kType) : std::nullopt;
    }
    if (localName == "episodeType")
        return PodcastKind::kEpisodeType;
    if (localName == "episode" || localName == "season")
        return PodcastKind::kNumber;
    return std::nullopt;
}

// Names the attribute to hand to PodcastValue along with the text; an empty name means the kind
// has none.
std::string_view CFeedChecks::PodcastAttributeOf(PodcastKind kind)
{
    if (kind == PodcastKind::kLocked)
        return "owner";
    return kind == PodcastKind::kFunding ? "url" : std::string_view();
}

// Checks the value of one element by its kind. The attribute matters for locked and funding alone,
// and PodcastAttributeOf tells which one to pass.
void CFeedChecks::PodcastValue(
    PodcastKind kind, std::string_view text, const Place& place, std::optional<std::string_view> attribute)
{
    const std::string_view value = CValueChecks::Trim(text);
    // The text's length in characters against the most the directories show.
    auto length = [&](std::string_view name, size_t most, Field field) {
        // Measured without surrounding blanks and in characters. A subtitle of 300 is reported as
        // "itunes:subtitle (300/255)", one of exactly 255 passes.
        const size_t characters = CTextEncoding::CharacterCount(value);
        if (characters <= most)
            return;
        CFeedProblem& problem = ReportForPodcast(ValidationRule::kPodcastTextTooLong, place,
            std::string(name) + " (" + std::to_string(characters) + "/" + std::to_string(most) + ")");
        if (field != kNoField)
            problem.m_podcastField = field;
    };
    switch (kind) {
    case PodcastKind::kBlock:
    case PodcastKind::kComplete: {
        // Only "Yes" with this capital has an effect. "yes" or "YES" is reported with a fix, while
        // "no" is reported without one, as its meaning cannot be put into a value that works.
        if (value == "Yes")
            break;
        const bool block = kind == PodcastKind::kBlock;
        const std::string name = PodcastName(true, block ? "block" : "complete");
        CFeedProblem& problem = ReportForPodcast(
            ValidationRule::kPodcastFlagNoEffect, place, value.empty() ? name : name + ": " + std::string(value));
        const Field field = block ? CPodcastFields::kBlock : CPodcastFields::kComplete;
        problem.m_podcastField = field;
        if (Lowered(value) == "yes")
            OfferPodcastFix(problem, field, text, "Yes");
        break;
    }
    case PodcastKind::kSubtitle:
        length("itunes:subtitle", kSubtitleLength, CPodcastFields::kSubtitle);
        break;
    case PodcastKind::kSummary:
        length("itunes:summary", kSummaryLength, CPodcastFields::kSummary);
        break;
    case PodcastKind::kKeywords:
        // Reported even when short, since the element itself is ignored; one that is too long gets
        // a second problem.
        ReportForPodcast(ValidationRule::kPodcastKeywordsIgnored, place, "itunes:keywords");
        length("itunes:keywords", kKeywordsLength, kNoField);
        break;
    case PodcastKind::kLocked: {
        // Used for the owner as well as for the fix: "YES" is reported for its capitals and still
        // needs an owner.
        const std::string lowered = Lowered(value);
        if (value != "yes" && value != "no") {
            CFeedProblem& problem = ReportForPodcast(ValidationRule::kPodcastLockedInvalid, place, text);
            problem.m_podcastField = CPodcastFields::kLocked;
            if (lowered == "yes" || lowered == "no")
                OfferPodcastFix(problem, CPodcastFields::kLocked, text, lowered);
        }
        // An owner that is given must be a mail address whatever the lock says, but a missing one
        // counts only when the feed is locked.
        if (!IsEmpty(attribute)) {
            if (!CValueChecks::IsMailAddress(*attribute))
                ReportForPodcast(ValidationRule::kPodcastEmailInvalid, place, *attribute).m_podcastField =
                    CPodcastFields::kLockedOwner;
        } else if (lowered == "yes") {
            ReportForPodcast(ValidationRule::kPodcastLockedOwnerMissing, place).m_podcastField =
                CPodcastFields::kLockedOwner;
        }
        break;
    }
    case PodcastKind::kFunding: {
        // A missing address becomes an empty result without a scheme, so the test below reports it
        // along with the unsuitable ones.
        const CUriCheck::Result uri =
            IsEmpty(attribute) ? CUriCheck::Result {} : CUriCheck::Check(CValueChecks::Trim(*attribute));
        if (uri.m_kind != CUriCheck::Kind::kAbsolute || (uri.m_scheme != "http" && uri.m_scheme != "https"))
            // Without an address the element's text tells which funding element it is.
            ReportForPodcast(ValidationRule::kPodcastFundingUrlInvalid, place, IsEmpty(attribute) ? text : *attribute)
                .m_podcastField = CPodcastFields::kFundingUrl;
        length("podcast:funding", kFundingLength, CPodcastFields::kFundingText);
        break;
    }
    case PodcastKind::kType:
        if (value != "episodic" && value != "serial")
            ReportForPodcast(ValidationRule::kPodcastTypeInvalid, place, text);
        break;
    case PodcastKind::kEpisodeType:
        if (value != "full" && value != "trailer" && value != "bonus")
            ReportForPodcast(ValidationRule::kPodcastEpisodeTypeInvalid, place, text);
        break;
    case PodcastKind::kNumber:
        // Takes digits only, and not all of them zero: "12" and "007" pass, while "0", "-1", "1.5"
        // and an empty text are reported.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos
            || value.find_first_not_of('0') == std::string_view::npos)
            ReportForPodcast(ValidationRule::kPodcastNumberInvalid, place, text);
        break;
    case PodcastKind::kGuid:
        if (!CPodcastGuid::IsUuid(value))
            ReportForPodcast(ValidationRule::kPodcastGuidInvalid, place, text);
        break;
    }
}

void CFeedChecks::PodcastDuration(std::string_view text, const Place& place)
{
    if (!CValueChecks::IsPodcastDuration(text))
        ReportForPodcast(ValidationRule::kPodcastDurationInvalid, place, text);
}

// Checks where an element stands and whether it stands there twice, not its value. The caller
// keeps one seen mask for the channel and one for each item, starting at 0. Elements of other
// namespaces and names not in the table are left alone.
void CFeedChecks::PodcastElement(std::string_view uri, std::string_view localName, bool item, std::uint32_t& seen,
    const Place& place, KeptList list, std::string_view qualified, size_t occurrence)
{
    const bool itunes = uri == kItunesNamespace;
    if (!itunes && uri != CPodcastFields::kPodcastNamespace)
        return;
    for (size_t i = 0; i < std::size(kPodcastElements); ++i) {
        const PodcastElementInfo& known = kPodcastElements[i];
        if (known.m_itunes != itunes || known.m_name != localName)
            continue;
        const std::string name = PodcastName(itunes, localName);
        // An element at the wrong level returns before its bit is set, so it is reported for its
        // place only, however often it occurs.
        if (known.m_level == Level::kChannel && item) {
            ReportForPodcast(ValidationRule::kPodcastChannelOnly, place, name);
            return;
        }
        if (known.m_level == Level::kItem && !item) {
            ReportForPodcast(ValidationRule::kPodcastItemOnly, place, name);
            return;
        }
        // The row's index gives the bit: owner, in row 1, has the value 2.
        const std::uint32_t bit = std::uint32_t {1} << i;
        if (known.m_once && (seen & bit)) {
            // The pages and the directories take the first; the second goes.
            CFeedProblem& problem = ReportForPodcast(ValidationRule::kPodcastElementDuplicate, place, name);
            const Field field = item ? known.m_itemField : known.m_channelField;
            if (field != kNoField)
                problem.m_podcastField = field;
            // Removal needs to know which list holds the element and which occurrence is meant. It
            // goes by the qualified name passed in, not by the name with the usual prefix that the
            // message shows.
            if (list != KeptList::kNone) {
                problem.m_fix = FixKind::kRemoveElement;
                problem.m_value = qualified;
                problem.m_kept = list;
                problem.m_occurrence = occurrence;
            }
        }
        // Set for repeatable elements too, which does no harm because m_once is tested before the
        // bit.
        seen |= bit;
        return;
    }
}

// A missing address is reported at the owner, there being no element of its own to point to; a
// malformed one at its own place.
void CFeedChecks::PodcastOwner(std::optional<std::string_view> email, const Place& owner, const Place& emailPlace)
{
    if (IsEmpty(email))
        ReportForPodcast(ValidationRule::kPodcastOwnerEmailMissing, owner).m_podcastField = CPodcastFields::kOwnerEmail;
    else if (!CValueChecks::IsMailAddress(*email))
        ReportForPodcast(ValidationRule::kPodcastEmailInvalid, emailPlace, *email).m_podcastField =
            CPodcastFields::kOwnerEmail;
}

void CFeedChecks::PodcastTranscript(std::optional<std::string_view> type, const Place& place)
{
    // An absent type becomes an empty text, which is not in the list and so is reported, with no
    // fix to offer.
    const std::string_view given = type ? CValueChecks::Trim(*type) : std::string_view();
    const auto known = [](std::string_view text) {
        return std::find(std::begin(kTranscriptTypes), std::end(kTranscriptTypes), text) != std::end(kTranscriptTypes);
    };
    if (known(given))
        return;
    CFeedProblem& problem = ReportForPodcast(ValidationRule::kPodcastTranscriptTypeInvalid, place, given);
    problem.m_podcastField = CPodcastFields::kTranscriptType;
    // A fix is offered if capitals are the only fault: "Text/VTT" becomes "text/vtt". For a type
    // that is unknown even in lower case, no guess is made.
    if (known(Lowered(given)))
        OfferPodcastFix(problem, CPodcastFields::kTranscriptType, given, Lowered(given));
}

void CFeedChecks::PodcastChapters(std::optional<std::string_view> type, const Place& place)
{
    const std::string_view given = type ? CValueChecks::Trim(*type) : std::string_view();
    if (given == kChaptersType)
        return;
    CFeedProblem& problem = ReportForPodcast(ValidationRule::kPodcastChaptersTypeInvalid, place, given);
    problem.m_podcastField = CPodcastFields::kChaptersType;
    // A chapters file is JSON of that one kind: the plain JSON type or other capitals mean it.
    const std::string lowered = Lowered(given);
    // "application/json" and "Application/JSON+Chapters" get the fix; "text/plain" or a missing
    // type is reported without one.
    if (lowered == kChaptersType || lowered == "application/json")
        OfferPodcastFix(problem, CPodcastFields::kChaptersType, given, std::string(kChaptersType));
}

// Looks up what kind of value the element holds, for the caller to pass on to ModuleValue. Without
// a result the element has already been reported and there is no value to check.
std::optional<CModuleElements::Value> CFeedChecks::ModuleElement(
    std::string_view uri, std::string_view localName, std::string_view qualifiedName, const Place& place)
{
    const std::optional<CModuleElements::Value> value = CModuleElements::Find(uri, localName);
    if (!value)
        Report(ValidationRule::kModuleElementUnknown, place, qualifiedName);
    return value;
}

void CFeedChecks::ModuleValue(
    CModuleElements::Value value, std::string_view text, std::optional<std::string_view> resource, const Place& place)
{
    using Value = CModuleElements::Value;
    // For the comparisons and splitting done here. Messages and the shared checks get the text as
    // it came.
    const std::string_view trimmed = CValueChecks::Trim(text);
    // The limits themselves are valid, so 90 and -90 pass as latitudes. The message shows the
    // whole text even when number is just one half of a pair.
    auto coordinate = [&](std::string_view number, double limit) {
        const std::optional<double> degrees = CValueChecks::Decimal(number);
        if (!degrees || *degrees < -limit || *degrees > limit)
            Report(ValidationRule::kCoordinateInvalid, place, text);
    };
    // An address, or a mail address where the module takes one.
    auto address = [&](std::string_view link) {
        // Link accepts web schemes only, so a mail address has to be let through before it gets
        // there.
        if (CUriCheck::Check(link).m_scheme != "mailto")
            Link(link, place);
    };
    switch (value) {
    case Value::kText:
    case Value::kContainer:
        break;
    case Value::kW3cDate:
        if (!CValueChecks::IsW3cDate(text))
            Report(ValidationRule::kDateW3cInvalid, place, text);
        break;
    case Value::kLanguage:
        Language(text, place);
        break;
    case Value::kAddress:
        Link(text, place);
        break;
    case Value::kResource:
        if (IsEmpty(resource))
            Report(ValidationRule::kResourceMissing, place);
        else
            address(*resource);
        break;
    case Value::kResourceOrText:
        // The resource wins when it is filled in. If both are empty nothing is reported, since
        // Link passes over an empty address.
        address(IsEmpty(resource) ? text : *resource);
        break;
    case Value::kUpdatePeriod:
        if (trimmed != "hourly" && trimmed != "daily" && trimmed != "weekly" && trimmed != "monthly"
            && trimmed != "yearly")
            Report(ValidationRule::kUpdatePeriodInvalid, place, text);
        break;
    case Value::kPositiveNumber:
        // Text that is no number is turned into 0, so one test catches it together with a real 0.
        if (CValueChecks::WholeNumber(text).value_or(0) == 0)
            Report(ValidationRule::kUpdateFrequencyInvalid, place, text);
        break;
    case Value::kWholeNumber:
        WholeNumber(text, place);
        break;
    case Value::kWholeNumbers: {
        bool valid = true;
        // Checks the parts between commas up to the first bad one. Running while from equals the
        // size lets the empty part after a final comma be checked as well: for "1,2," the last
        // round starts at 4, the end of the text. Without a further comma, from moves past the
        // size and ends the loop.
        for (size_t from = 0; from <= trimmed.size() && valid;) {
            const size_t comma = std::min(trimmed.find(',', from), trimmed.size());
            valid = CValueChecks::WholeNumber(trimmed.substr(from, comma - from)).has_value();
            from = comma + 1;
        }
        if (!valid)
            Report(ValidationRule::kNumberInvalid, place, text);
        break;
    }
    case Value::kLatitude:
        coordinate(text, 90);
        break;
    case Value::kLongitude:
        coordinate(text, 180);
        break;
    case Value::kLatitudeLongitude: {
        // Splits at the first comma: "48.2,16.4" gives latitude 48.2 and longitude 16.4. Without a
        // comma there is no latitude, which is reported below.
        const size_t comma = trimmed.find(',');
        const std::optional<double> latitude =
            comma == std::string_view::npos ? std::nullopt : CValueChecks::Decimal(trimmed.substr(0, comma));
        // The longitude is checked only after a good latitude, so a pair wrong in both halves,
        // such as "95,200", yields one problem.
        if (!latitude || *latitude < -90 || *latitude > 90)
            Report(ValidationRule::kCoordinateInvalid, place, text);
        else
            coordinate(trimmed.substr(comma + 1), 180);
        break;
    }
    case Value::kDecimal:
        // Any decimal number will do here; unlike the coordinates above it has no limits.
        if (!CValueChecks::Decimal(text))
            Report(ValidationRule::kCoordinateInvalid, place, text);
        break;
    }
}

// The caller decides that the two elements say the same; this only words the message, in the form
// "dc:date (pubDate)".
void CFeedChecks::DublinCoreTwin(std::string_view qualifiedName, std::string_view rssName, const Place& place)
{
    Report(ValidationRule::kDublinCoreTwin, place, std::string(qualifiedName) + " (" + std::string(rssName) + ")");
}
