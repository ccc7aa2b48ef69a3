#pragma once

#include "core/validate/FeedProblem.h"
#include "core/validate/HtmlContentCheck.h"
#include "core/validate/ModuleElements.h"
#include "core/validate/SeenTexts.h"
#include "core/validate/ValidationOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The checks of values and of the feed as a whole that the file check and the document check
// share: each is given a value and where it stands, and reports what is wrong with it.
class CFeedChecks {
public:
    static constexpr std::string_view kAtomNamespace = "http://www.w3.org/2005/Atom";
    static constexpr std::string_view kItunesNamespace = "http://www.itunes.com/dtds/podcast-1.0.dtd";
    static constexpr std::string_view kContentNamespace = "http://purl.org/rss/1.0/modules/content/";

    // Where a value stands: its element in the file (line 0 in the document) and its field.
    struct Place {
        int m_line = 0;
        int m_column = 0;
        std::string_view m_path;  // the element, or its parent when m_element is given
        std::string_view m_element;
        FeedField m_field = FeedField::kNone;
        long m_article = -1;

        Place With(FeedField field) const
        {
            Place place = *this;
            place.m_field = field;
            return place;
        }
    };

    CFeedChecks(const CValidationOptions& options, std::vector<CFeedProblem>& problems);

    CFeedProblem& Report(ValidationRule rule, const Place& place, std::string_view detail = {});
    // A feed with an itunes namespace is a podcast; so is one with an audio or video enclosure.
    void SetPodcast() { m_podcast = true; }
    // Adds the podcast rules' problems when the feed turned out to be a podcast, and puts the
    // problems in order: by position in the file, else by article.
    void Finish();
    // Forgets the problems found so far.
    void Clear();

    void Encoding(std::string_view encoding, const Place& place);
    void Title(std::string_view text, const Place& place);
    void Description(std::string_view html, const Place& place);
    void Link(std::string_view text, const Place& place);
    void Email(std::string_view text, const Place& place);
    void Language(std::string_view text, const Place& place);
    void WholeNumber(std::string_view text, const Place& place);
    void ImageSize(std::string_view text, const Place& place, bool width);
    void TextInputName(std::string_view text, const Place& place);
    void Rating(std::string_view text, const Place& place);
    // The moment the date stands for, when certain. Articles' dates must not lie ahead.
    std::optional<long long> Date(std::string_view text, const Place& place, bool article);
    // One entry of skipHours or skipDays; seen collects the entries so far.
    void SkipHour(std::string_view text, const Place& place, std::uint32_t& seen);
    void SkipDay(std::string_view text, const Place& place, std::uint32_t& seen);
    // An attribute as written; empty when there is none.
    void Guid(std::string_view text, std::optional<std::string_view> isPermaLink, const Place& place);
    void Enclosure(std::optional<std::string_view> url, std::optional<std::string_view> length,
        std::optional<std::string_view> type, const Place& place);
    void Category(std::string_view text, std::optional<std::string_view> domain, const Place& place);
    void Source(std::string_view text, std::optional<std::string_view> url, const Place& place);
    // The attributes of cloud, by name.
    void Cloud(const std::function<std::optional<std::string_view>(std::string_view)>& attribute, const Place& place);

    // The feed as a whole.
    void Item(bool hasTitle, bool hasDescription, bool hasGuid, const Place& item);
    void ItemIdentity(std::string_view guid, const Place& guidPlace, std::string_view link, const Place& linkPlace);
    void ChannelDates(std::optional<long long> pubDate, std::optional<long long> lastBuildDate, const Place& place);
    void ImageMatches(
        std::string_view imageText, std::string_view channelText, std::string_view name, const Place& place);

    // Extensions: Atom's self link and the podcast directories' elements. A missing self link
    // can be added when the options know the feed's address.
    void SelfLinks(int count, std::string_view firstHref, const Place& channel);
    void PodcastImage(std::optional<std::string_view> href, const Place& place);
    void PodcastImagePresent(bool present, const Place& channel);
    void PodcastCategory(std::optional<std::string_view> text, std::string_view parent, const Place& place);
    void PodcastExplicit(std::string_view text, const Place& place);
    void PodcastDuration(std::string_view text, const Place& place);
    // The values of podcast elements beside image, category, explicit and duration.
    enum class PodcastKind {
        kType,
        kEpisodeType,
        kNumber,
        kGuid,
        kBlock,
        kComplete,
        kSubtitle,
        kSummary,
        kKeywords,
        kLocked,
        kFunding,
    };
    // The kind of value of an itunes or podcast element of the channel (or of an item); none for
    // the others.
    static std::optional<PodcastKind> PodcastKindOf(std::string_view uri, std::string_view localName, bool item);
    // The attribute the kind's check takes beside the text: podcast:locked's owner, podcast:funding's
    // url; empty for the others.
    static std::string_view PodcastAttributeOf(PodcastKind kind);
    // attribute: PodcastAttributeOf(kind) as written.
    void PodcastValue(PodcastKind kind, std::string_view text, const Place& place,
        std::optional<std::string_view> attribute = std::nullopt);
    // An itunes or podcast element right in the channel or an item (item true): one that belongs to
    // the other, or a second of one that stands once. seen collects the single ones so far. The
    // second can be removed as the kept element qualified of the list, the one of occurrence
    // among those of that name.
    void PodcastElement(std::string_view uri, std::string_view localName, bool item, std::uint32_t& seen,
        const Place& place, KeptList list, std::string_view qualified, size_t occurrence);
    // itunes:owner with its first itunes:email (none when it has none) and where that stands.
    void PodcastOwner(std::optional<std::string_view> email, const Place& owner, const Place& emailPlace);
    // The type attributes of an episode's podcast:transcript and podcast:chapters.
    void PodcastTranscript(std::optional<std::string_view> type, const Place& place);
    void PodcastChapters(std::optional<std::string_view> type, const Place& place);

    // An element of a module (CModuleElements): one its namespace doesn't define is a problem.
    // Gives the kind of value it holds, none when the module has no such element.
    std::optional<CModuleElements::Value> ModuleElement(
        std::string_view uri, std::string_view localName, std::string_view qualifiedName, const Place& place);
    // Its value, with its rdf:resource attribute as written.
    void ModuleValue(CModuleElements::Value value, std::string_view text, std::optional<std::string_view> resource,
        const Place& place);
    // A Dublin Core element that says what an RSS element beside it says already.
    void DublinCoreTwin(std::string_view qualifiedName, std::string_view rssName, const Place& place);

private:
    CFeedProblem& ReportForPodcast(ValidationRule rule, const Place& place, std::string_view detail = {});
    static CFeedProblem Problem(ValidationRule rule, const Place& place, std::string_view detail);
    void Duplicate(CSeenTexts& seen, std::string_view key, ValidationRule rule, const Place& place);

    CValidationOptions m_options;
    std::vector<CFeedProblem>& m_problems;
    std::vector<CFeedProblem> m_podcastProblems;
    bool m_podcast = false;
    CHtmlContentCheck m_html;
    CSeenTexts m_guids;
    CSeenTexts m_links;
};
