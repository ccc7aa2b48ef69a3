/*
 * Checks a feed document held in memory and returns the problems found as a report. Check sets up
 * a DocumentWalk, which hands each field and kept element to m_checks together with a Place that
 * says where it stands. The rules themselves lie in CFeedChecks; the walk decides what is checked,
 * in which order, and what counts as absent. The channel's fields come first, then its image and
 * kept elements, then each article in the same way, and Finish closes the walk. Some reports also
 * get the details of a fix here.
 */
#include "core/validate/DocumentValidator.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/PodcastFields.h"
#include "core/validate/FeedChecks.h"
#include "core/validate/KeptElement.h"
#include "core/validate/ModuleElements.h"
#include "core/validate/RssElements.h"
#include "core/validate/ValueChecks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using Place = CFeedChecks::Place;

constexpr std::string_view kChannelPath = "rss/channel";
constexpr std::string_view kImagePath = "rss/channel/image";

// The kept elements a check looks into; the others are passed by after their namespace.
bool ChecksChannelElement(std::string_view uri, std::string_view name)
{
    // Every element let through here needs a branch in ChannelExtensions, whose last branch takes
    // whatever is left as an RSS category. A name added here alone would be checked as a category.
    if (CModuleElements::IsModule(uri))
        return true;
    // An empty uri is an element without a namespace, which is how RSS's own elements appear.
    if (uri.empty())
        return name == "cloud" || name == "textInput" || name == "category";
    if (uri == CFeedChecks::kAtomNamespace)
        return name == "link";
    if (CFeedChecks::PodcastKindOf(uri, name, false))
        return true;
    if (uri == CFeedChecks::kItunesNamespace)
        return name == "image" || name == "category" || name == "explicit" || name == "owner";
    return uri == CFeedChecks::kContentNamespace && name == "encoded";
}

bool ChecksItemElement(std::string_view uri, std::string_view name)
{
    // ItemExtensions relies on these lists as ChannelExtensions does on the other: its last branch
    // takes the rest as a category, and within the itunes and podcast namespaces the last names,
    // duration and chapters, aren't compared again.
    if (CModuleElements::IsModule(uri))
        return true;
    if (uri.empty())
        return name == "category" || name == "enclosure";
    if (CFeedChecks::PodcastKindOf(uri, name, true))
        return true;
    if (uri == CFeedChecks::kItunesNamespace)
        return name == "image" || name == "explicit" || name == "duration";
    if (uri == CPodcastFields::kPodcastNamespace)
        return name == "transcript" || name == "chapters";
    return uri == CFeedChecks::kContentNamespace && name == "encoded";
}

std::optional<std::string_view> Attribute(const std::string& value)
{
    // The document holds an attribute that isn't there as an empty string, while the checks expect
    // nullopt for it. The result is a view of value, so value must be a string that lives until
    // the check is done.
    return value.empty() ? std::nullopt : std::optional<std::string_view>(value);
}

// The parts of a field the writer splits at ";" into one element each.
template <typename Each> void ForEachPart(const std::string& joined, Each each)
{
    size_t from = 0;
    for (;;) {
        // Without a further ";" find gives npos, which min turns into the end of the text. "1;2;"
        // gives "1", "2" and an empty part; an empty text gives one empty part, so the callers
        // test for that first.
        const size_t end = std::min(joined.find(';', from), joined.size());
        each(std::string_view(joined).substr(from, end - from));
        if (end == joined.size())
            return;
        from = end + 1;
    }
}

// One walk through one document. It keeps a reference to the feed and lets m_checks write into the
// report's list of problems, so both must outlive it.
class DocumentWalk {
public:
    DocumentWalk(const CFeedDocument& feed, const CValidationOptions& options, CValidationReport& report)
        : m_feed(feed), m_checks(options, report.m_problems)
    {
    }

    void Run()
    {
        m_checks.Encoding(m_feed.m_channel.m_encoding, At({}, {}, FeedField::kEncoding));
        // A root that declares the itunes namespace makes the feed a podcast even when no element
        // uses it. This is settled before the fields are checked; Kept does the same for an itunes
        // element met later.
        for (const uint32_t id : m_feed.m_channel.m_namespaces.RootDeclarations()) {
            if (m_feed.m_channel.m_namespaces.At(id).m_uri == CFeedChecks::kItunesNamespace)
                m_checks.SetPodcast();
        }
        using Parent = CRssElements::Parent;
        Unexpected(m_feed.m_channel.m_rssExtensions, KeptList::kRss, Parent::kRss, "rss");
        Channel();
        Image();
        Unexpected(m_feed.m_channel.m_imageExtensions, KeptList::kImage, Parent::kImage, kImagePath);
        // The channel's kept elements are gone through three times: here for their values, then
        // for the place and number of the podcast elements, then for names RSS doesn't know.
        // Articles get the same three passes.
        ChannelExtensions();
        PodcastElements(m_feed.m_channel.m_extensions, KeptList::kChannel, kChannelPath);
        Unexpected(m_feed.m_channel.m_extensions, KeptList::kChannel, Parent::kChannel, kChannelPath);
        for (size_t i = 0; i < m_feed.m_articles.Count(); ++i)
            Article(static_cast<long>(i), m_feed.m_articles.At(i));
        // Comes after the last article, when m_checks has been given the whole document.
        m_checks.Finish();
    }

private:
    // An article of -1 stands for the channel and what belongs to it. The path and element come in
    // as views, so a path put together at run time is kept in a local string while places made
    // from it are in use.
    static Place At(std::string_view path, std::string_view element, FeedField field, long article = -1)
    {
        return {0, 0, path, element, field, article};
    }

    void Required(const std::string& value, std::string_view path, std::string_view element, FeedField field)
    {
        // A value of nothing but blanks counts as missing. The callers' own tests are for an empty
        // string, so such a value is reported here and still goes to its own check.
        if (CValueChecks::Trim(value).empty())
            m_checks.Report(ValidationRule::kRequiredMissing, At(path, element, field), element);
    }

    void Channel()
    {
        const CFeedDocument& feed = m_feed;
        Required(feed.m_channel.m_title, kChannelPath, "title", FeedField::kTitle);
        Required(feed.m_channel.m_link, kChannelPath, "link", FeedField::kLink);
        Required(feed.m_channel.m_description, kChannelPath, "description", FeedField::kDescription);
        // An empty field means that the element isn't in the document, so there is no value to
        // check; whether it has to be there is for Required above.
        if (!feed.m_channel.m_title.empty())
            m_checks.Title(feed.m_channel.m_title, At(kChannelPath, "title", FeedField::kTitle));
        if (!feed.m_channel.m_link.empty())
            m_checks.Link(feed.m_channel.m_link, At(kChannelPath, "link", FeedField::kLink));
        if (!feed.m_channel.m_description.empty())
            m_checks.Description(
                feed.m_channel.m_description, At(kChannelPath, "description", FeedField::kDescription));
        if (!feed.m_channel.m_language.empty())
            m_checks.Language(feed.m_channel.m_language, At(kChannelPath, "language", FeedField::kLanguage));
        if (!feed.m_channel.m_managingEditor.empty())
            m_checks.Email(
                feed.m_channel.m_managingEditor, At(kChannelPath, "managingEditor", FeedField::kManagingEditor));
        if (!feed.m_channel.m_webMaster.empty())
            m_checks.Email(feed.m_channel.m_webMaster, At(kChannelPath, "webMaster", FeedField::kWebMaster));
        // A date stays unset when its field is empty, and ChannelDates is called with whatever is
        // known.
        std::optional<long long> pubDate;
        std::optional<long long> lastBuildDate;
        if (!feed.m_channel.m_pubDate.empty())
            pubDate = m_checks.Date(feed.m_channel.m_pubDate, At(kChannelPath, "pubDate", FeedField::kPubDate), false);
        const Place lastBuild = At(kChannelPath, "lastBuildDate", FeedField::kLastBuildDate);
        if (!feed.m_channel.m_lastBuildDate.empty())
            lastBuildDate = m_checks.Date(feed.m_channel.m_lastBuildDate, lastBuild, false);
        m_checks.ChannelDates(pubDate, lastBuildDate, lastBuild);
        // Passed on without a test for empty, since a domain may be set while the category has no
        // text.
        m_checks.Category(feed.m_channel.m_category, Attribute(feed.m_channel.m_categoryDomain),
            At(kChannelPath, "category", FeedField::kCategory));
        if (!feed.m_channel.m_docs.empty())
            m_checks.Link(feed.m_channel.m_docs, At(kChannelPath, "docs", FeedField::kDocs));
        if (!feed.m_channel.m_ttl.empty())
            m_checks.WholeNumber(feed.m_channel.m_ttl, At(kChannelPath, "ttl", FeedField::kTtl));
        if (!feed.m_channel.m_rating.empty())
            m_checks.Rating(feed.m_channel.m_rating, At(kChannelPath, "rating", FeedField::kRating));
        // Shared by the parts of one field, so that SkipHour can know the hours before: "9;12;9"
        // calls it three times with the same seen. It starts at 0 again for the days, which would
        // otherwise be mixed up with the hours.
        std::uint32_t seen = 0;
        if (!feed.m_channel.m_skipHours.empty()) {
            const Place hour = At("rss/channel/skipHours", "hour", FeedField::kSkipHours);
            ForEachPart(
                feed.m_channel.m_skipHours, [&](std::string_view part) { m_checks.SkipHour(part, hour, seen); });
        }
        seen = 0;
        if (!feed.m_channel.m_skipDays.empty()) {
            const Place day = At("rss/channel/skipDays", "day", FeedField::kSkipDays);
            ForEachPart(feed.m_channel.m_skipDays, [&](std::string_view part) { m_checks.SkipDay(part, day, seen); });
        }
    }

    void Image()
    {
        const CFeedDocument& feed = m_feed;
        // The writer writes the image when any of its fields is set.
        if (feed.m_channel.m_imageUrl.empty() && feed.m_channel.m_imageTitle.empty()
            && feed.m_channel.m_imageLink.empty() && feed.m_channel.m_imageDescription.empty()
            && feed.m_channel.m_imageWidth == 0 && feed.m_channel.m_imageHeight == 0)
            return;
        // These three are required only of an image that exists, which is why they come after the
        // return above.
        Required(feed.m_channel.m_imageUrl, kImagePath, "url", FeedField::kImageUrl);
        Required(feed.m_channel.m_imageTitle, kImagePath, "title", FeedField::kImageTitle);
        Required(feed.m_channel.m_imageLink, kImagePath, "link", FeedField::kImageLink);
        if (!feed.m_channel.m_imageUrl.empty())
            m_checks.Link(feed.m_channel.m_imageUrl, At(kImagePath, "url", FeedField::kImageUrl));
        // Kept in a variable because the comparison with the channel's title at the end is
        // reported at the same place; link is kept for the same reason.
        const Place title = At(kImagePath, "title", FeedField::kImageTitle);
        if (!feed.m_channel.m_imageTitle.empty())
            m_checks.Title(feed.m_channel.m_imageTitle, title);
        const Place link = At(kImagePath, "link", FeedField::kImageLink);
        if (!feed.m_channel.m_imageLink.empty())
            m_checks.Link(feed.m_channel.m_imageLink, link);
        // 0 means that no size is set. The check works on text, so the number is turned back into
        // digits; its last argument tells the width from the height.
        if (feed.m_channel.m_imageWidth != 0)
            m_checks.ImageSize(
                std::to_string(feed.m_channel.m_imageWidth), At(kImagePath, "width", FeedField::kImageWidth), true);
        if (feed.m_channel.m_imageHeight != 0)
            m_checks.ImageSize(
                std::to_string(feed.m_channel.m_imageHeight), At(kImagePath, "height", FeedField::kImageHeight), false);
        m_checks.ImageMatches(feed.m_channel.m_imageTitle, feed.m_channel.m_title, "title", title);
        m_checks.ImageMatches(feed.m_channel.m_imageLink, feed.m_channel.m_link, "link", link);
    }

    void Article(long index, const CFeedArticle& article)
    {
        // Positions in the path count from 1 as in XPath, the index from 0: the article at index 0
        // is "rss/channel/item[1]". The place itself carries the index.
        const std::string path = "rss/channel/item[" + std::to_string(index + 1) + "]";
        auto at = [&](std::string_view element, FeedField field) { return At(path, element, field, index); };
        if (!article.m_title.empty())
            m_checks.Title(article.m_title, at("title", FeedField::kTitle));
        const Place link = at("link", FeedField::kLink);
        if (!article.m_link.empty())
            m_checks.Link(article.m_link, link);
        if (!article.m_description.empty())
            m_checks.Description(article.m_description, at("description", FeedField::kDescription));
        // The last argument is true for an article's date and false for the channel's two.
        if (!article.m_pubDate.empty())
            m_checks.Date(article.m_pubDate, at("pubDate", FeedField::kPubDate), true);
        if (!article.m_author.empty())
            m_checks.Email(article.m_author, at("author", FeedField::kAuthor));
        const Place guid = at("guid", FeedField::kGuid);
        // In RSS a guid without isPermaLink is a permanent link, so only a stored 0 is passed on
        // as "false"; any other value is passed as an absent attribute.
        if (!article.m_guid.empty())
            m_checks.Guid(article.m_guid,
                article.m_isPermaLink == 0 ? std::optional<std::string_view>("false") : std::nullopt, guid);
        if (!article.m_comments.empty())
            m_checks.Link(article.m_comments, at("comments", FeedField::kComments));
        m_checks.Category(
            article.m_category, Attribute(article.m_categoryDomain), at("category", FeedField::kCategory));
        m_checks.Source(article.m_source, Attribute(article.m_sourceUrl), at("source", FeedField::kSource));
        // The writer writes an enclosure when any of its attributes is set, a length when not 0 or
        // when the enclosure has an address.
        if (!article.m_enclosureUrl.empty() || article.m_enclosureLength != 0 || !article.m_enclosureType.empty()) {
            // An address with length 0 gives "0", a length of 500 without an address gives "500",
            // and a type alone gives an empty string, which Attribute turns into an absent length.
            // The string has a name of its own because Attribute returns a view of it.
            const std::string length = article.m_enclosureLength != 0 || !article.m_enclosureUrl.empty()
                ? std::to_string(article.m_enclosureLength)
                : std::string();
            m_checks.Enclosure(Attribute(article.m_enclosureUrl), Attribute(length), Attribute(article.m_enclosureType),
                at("enclosure", FeedField::kEnclosureUrl));
        }
        // Tells the check which of the three have text other than blanks. The place names no
        // element, because the finding concerns the item as a whole.
        m_checks.Item(!CValueChecks::Trim(article.m_title).empty(), !CValueChecks::Trim(article.m_description).empty(),
            !CValueChecks::Trim(article.m_guid).empty(), At(path, {}, FeedField::kNone, index));
        m_checks.ItemIdentity(article.m_guid, guid, article.m_link, link);
        ItemExtensions(index, article.m_extensions, path);
        PodcastElements(article.m_extensions, KeptList::kItem, path, index);
        Unexpected(article.m_extensions, KeptList::kItem, CRssElements::Parent::kItem, path, index);
    }

    // The kept elements without a namespace that their parent doesn't have: each can be removed.
    void Unexpected(const CFeedExtensions& kept, KeptList list, CRssElements::Parent parent, std::string_view path,
        long article = -1)
    {
        // Counts the elements of each name met so far, by the name as written with its prefix.
        std::unordered_map<std::string_view, size_t> seen;
        for (size_t i = 0; i < kept.Count(); ++i) {
            const std::string_view name = kept.Name(i);
            // Counted before anything is passed by, so the number is the element's position among
            // all those of its name in the list: the first gets 0, the second 1.
            const size_t occurrence = seen[name]++;
            // A prefix is the namespace's matter, even one never declared.
            if (name.find(':') != std::string_view::npos || CRssElements::Find(parent, name)
                || !CKeptElement::NamespaceOf(kept.At(i), m_feed.m_channel.m_namespaces).empty())
                continue;
            std::string detail;
            const ValidationRule rule = CRssElements::Unexpected(parent, name, detail);
            // Report returns the problem it has just added, and the fix is written into it at
            // once. List, name and occurrence together say which element is to be removed.
            CFeedProblem& problem = m_checks.Report(rule, At(path, name, FeedField::kNone, article), detail);
            problem.m_fix = FixKind::kRemoveElement;
            problem.m_value = name;
            problem.m_kept = list;
            problem.m_occurrence = occurrence;
        }
    }

    // The children of a kept RSS element (cloud, textInput) that it doesn't have.
    void UnexpectedChildren(const CKeptElement& element, CRssElements::Parent parent, const Place& place)
    {
        // The element's own path, so that a child of cloud is placed under "rss/channel/cloud".
        const std::string path = std::string(place.m_path) + "/" + std::string(place.m_element);
        for (const CKeptElement::Child& child : element.Children()) {
            // A child with a namespace is no RSS element and is passed by. Unlike Unexpected, this
            // reports without a fix.
            if (!child.m_uri.empty() || CRssElements::Find(parent, child.m_localName))
                continue;
            std::string detail;
            const ValidationRule rule = CRssElements::Unexpected(parent, child.m_localName, detail);
            m_checks.Report(rule, At(path, child.m_localName, FeedField::kNone), detail);
        }
    }

    // The kept element at index when a check looks into it; nothing for the others.
    std::optional<CKeptElement> Kept(const CFeedExtensions& kept, size_t index, bool item)
    {
        const CFeedExtensions::Element element = kept.At(index);
        const std::string uri = CKeptElement::NamespaceOf(element, m_feed.m_channel.m_namespaces);
        // Done before the filter below, so an itunes element that no check looks into still makes
        // the feed a podcast.
        if (uri == CFeedChecks::kItunesNamespace)
            m_checks.SetPodcast();
        const std::string_view name = CKeptElement::LocalName(kept.Name(index));
        // Name and namespace decide first, and the CKeptElement is made just for the elements that
        // a check looks into.
        if (item ? !ChecksItemElement(uri, name) : !ChecksChannelElement(uri, name))
            return std::nullopt;
        return CKeptElement(element, m_feed.m_channel.m_namespaces);
    }

    // Checks the channel's kept elements one by one and gathers what can be judged only over all
    // of them: the Atom links to the feed itself and whether there is a podcast image. Both are
    // reported after the loop, also when none was found.
    void ChannelExtensions()
    {
        const CFeedExtensions& kept = m_feed.m_channel.m_extensions;
        const Place channel = At(kChannelPath, {}, FeedField::kNone);
        int selfLinks = 0;
        std::string selfHref;
        bool podcastImage = false;
        for (size_t i = 0; i < kept.Count(); ++i) {
            const std::optional<CKeptElement> element = Kept(kept, i, false);
            if (!element)
                continue;
            const std::string_view qualified = kept.Name(i);
            const Place place = At(kChannelPath, qualified, FeedField::kNone);
            const std::string& name = element->LocalName();
            if (CModuleElements::IsModule(element->Uri())) {
                Module(*element, qualified, place, false);
            } else if (const auto kind = CFeedChecks::PodcastKindOf(element->Uri(), name, false)) {
                // Some kinds also have an attribute to check. An empty name means that the kind
                // has none, and the check gets nullopt, as it does when the attribute is absent.
                const std::string_view attribute = CFeedChecks::PodcastAttributeOf(*kind);
                m_checks.PodcastValue(
                    *kind, element->Text(), place, attribute.empty() ? std::nullopt : element->Attribute(attribute));
            } else if (element->Uri() == CFeedChecks::kAtomNamespace) {
                const std::optional<std::string_view> href = element->Attribute("href");
                if (!href)
                    m_checks.Report(ValidationRule::kAtomLinkHrefMissing, place);
                else
                    m_checks.Link(*href, place);
                const std::optional<std::string_view> rel = element->Attribute("rel");
                // The count goes up for each link whose rel is "self", since the increment is
                // reached only after the other two tests. Two such links leave selfLinks at 2 and
                // selfHref with the address of the first, or empty if that one has no href.
                if (rel && CValueChecks::Trim(*rel) == "self" && selfLinks++ == 0)
                    selfHref = href.value_or(std::string_view());
            } else if (element->Uri() == CFeedChecks::kItunesNamespace) {
                if (name == "image") {
                    m_checks.PodcastImage(element->Attribute("href"), place);
                    podcastImage = true;
                } else if (name == "category") {
                    PodcastCategories(*element, place);
                } else if (name == "explicit") {
                    m_checks.PodcastExplicit(element->Text(), place);
                } else if (name == "owner") {
                    PodcastOwner(*element, place);
                }
            } else if (name == "encoded") {
                // From here on the name alone is enough: ChecksChannelElement lets through
                // content's encoded and, without a namespace, cloud, textInput and category.
                Encoded(*element, place);
            } else if (name == "cloud") {
                m_checks.Cloud([&](std::string_view attribute) { return element->Attribute(attribute); }, place);
                UnexpectedChildren(*element, CRssElements::Parent::kCloud, place);
            } else if (name == "textInput") {
                TextInput(*element, place);
                UnexpectedChildren(*element, CRssElements::Parent::kTextInput, place);
            } else {
                // What is left is an RSS category kept beside the channel's category field, so the
                // place points to that field.
                m_checks.Category(element->Text(), element->Attribute("domain"), place.With(FeedField::kCategory));
            }
        }
        m_checks.SelfLinks(selfLinks, selfHref, channel);
        m_checks.PodcastImagePresent(podcastImage, channel);
    }

    // The counterpart of ChannelExtensions for one article. Nothing is gathered over the loop, as
    // each element here is judged by itself, and each place carries the article's index.
    void ItemExtensions(long index, const CFeedExtensions& kept, const std::string& path)
    {
        for (size_t i = 0; i < kept.Count(); ++i) {
            const std::optional<CKeptElement> element = Kept(kept, i, true);
            if (!element)
                continue;
            const Place place = At(path, kept.Name(i), FeedField::kNone, index);
            const std::string& name = element->LocalName();
            if (CModuleElements::IsModule(element->Uri())) {
                Module(*element, kept.Name(i), place, true);
            } else if (const auto kind = CFeedChecks::PodcastKindOf(element->Uri(), name, true)) {
                m_checks.PodcastValue(*kind, element->Text(), place);
            } else if (element->Uri() == CFeedChecks::kItunesNamespace) {
                // ChecksItemElement lets through image, explicit and duration of this namespace,
                // so the last branch is duration. Elements that PodcastKindOf knows were taken by
                // the branch before.
                if (name == "image")
                    m_checks.PodcastImage(element->Attribute("href"), place);
                else if (name == "explicit")
                    m_checks.PodcastExplicit(element->Text(), place);
                else
                    m_checks.PodcastDuration(element->Text(), place);
            } else if (element->Uri() == CPodcastFields::kPodcastNamespace) {
                if (name == "transcript")
                    m_checks.PodcastTranscript(element->Attribute("type"), place);
                else
                    m_checks.PodcastChapters(element->Attribute("type"), place);
            } else if (name == "encoded") {
                Encoded(*element, place);
            } else if (name == "enclosure") {
                // The document keeps a second enclosure, and saving writes it again.
                CFeedProblem& problem = m_checks.Report(
                    ValidationRule::kEnclosureMultiple, place.With(FeedField::kEnclosureUrl), "enclosure");
                problem.m_fix = FixKind::kDropDuplicate;
                // The address tells the fix which enclosure is meant; it is empty when the element
                // has no url.
                problem.m_value = element->Attribute("url").value_or(std::string_view());
            } else {
                m_checks.Category(element->Text(), element->Attribute("domain"), place.With(FeedField::kCategory));
            }
        }
    }

    // An element of a module: its value, or those of the elements it holds; a Dublin Core element
    // that says what an RSS element of the channel or item says already.
    void Module(const CKeptElement& element, std::string_view qualified, const Place& place, bool item)
    {
        const std::optional<CModuleElements::Value> value =
            m_checks.ModuleElement(element.Uri(), element.LocalName(), qualified, place);
        // Without a value kind there is nothing further to check in this element.
        if (!value)
            return;
        // A container has no value of its own; the module elements directly inside it are checked
        // instead, one level deep. One that is itself a container isn't opened, and the comparison
        // with RSS elements below is left out.
        if (*value == CModuleElements::Value::kContainer) {
            const std::string path = std::string(place.m_path) + "/" + std::string(qualified);
            for (const CKeptElement::Child& child : element.Children()) {
                if (!CModuleElements::IsModule(child.m_uri))
                    continue;
                const Place at = At(path, child.m_name, FeedField::kNone, place.m_article);
                const std::optional<CModuleElements::Value> held =
                    m_checks.ModuleElement(child.m_uri, child.m_localName, child.m_name, at);
                if (held && *held != CModuleElements::Value::kContainer)
                    m_checks.ModuleValue(*held, child.m_text, std::nullopt, at);
            }
            return;
        }
        // The value may stand in an rdf:resource attribute instead of the text, so both are passed
        // on.
        m_checks.ModuleValue(*value, element.Text(), element.Attribute(CModuleElements::kRdf, "resource"), place);
        // An empty twin means that no RSS element says the same. One that exists is reported only
        // when it is filled, since an empty one repeats nothing.
        const std::string_view twin = CModuleElements::RssTwin(element.Uri(), element.LocalName(), item);
        if (!twin.empty() && Filled(twin, place.m_article))
            m_checks.DublinCoreTwin(qualified, twin, place);
    }

    // Whether the RSS element of the channel (article -1) or the article has a value.
    bool Filled(std::string_view rssName, long article) const
    {
        const CFeedChannel& channel = m_feed.m_channel;
        // The names must be spelled as CModuleElements::RssTwin gives them; a name missing from
        // these lists counts as not filled.
        const std::pair<std::string_view, const std::string*> channelFields[] = {
            {"managingEditor", &channel.m_managingEditor}, {"language", &channel.m_language},
            {"pubDate", &channel.m_pubDate}, {"copyright", &channel.m_copyright}};
        // Null for the channel. The pointers in itemFields are then null as well, and the loop
        // below goes through channelFields instead.
        const CFeedArticle* row = article >= 0 ? &m_feed.m_articles.At(static_cast<size_t>(article)) : nullptr;
        const std::pair<std::string_view, const std::string*> itemFields[] = {
            {"author", row ? &row->m_author : nullptr}, {"pubDate", row ? &row->m_pubDate : nullptr}};
        // The sizes are given so that both spans have the same type; taken from the arrays alone
        // they would be spans of fixed size 2 and 4, which ?: can't join. A field added to either
        // list needs its number changed here.
        for (const auto& [name, field] : row ? std::span(itemFields, 2) : std::span(channelFields, 4)) {
            if (name == rssName)
                return field && !CValueChecks::Trim(*field).empty();
        }
        return false;
    }

    // An article's full text is HTML as its description is; an empty one only the file tells.
    void Encoded(const CKeptElement& element, const Place& place)
    {
        if (!CValueChecks::Trim(element.Text()).empty())
            m_checks.Description(element.Text(), place);
    }

    // The itunes and podcast elements of the channel or an item, each in its place and once.
    void PodcastElements(const CFeedExtensions& kept, KeptList list, std::string_view path, long article = -1)
    {
        // Counts by the name as written, as Unexpected does, so that an occurrence means the same
        // element in both.
        std::unordered_map<std::string_view, size_t> seenNames;
        // One seen for the whole list, so that the check can notice an element that comes twice;
        // each article starts again at 0.
        std::uint32_t seen = 0;
        for (size_t i = 0; i < kept.Count(); ++i) {
            const std::string_view name = kept.Name(i);
            const size_t occurrence = seenNames[name]++;
            const std::string uri = CKeptElement::NamespaceOf(kept.At(i), m_feed.m_channel.m_namespaces);
            // The check is called for every kept element, whatever its namespace, and picks out
            // those that concern it. Its third argument is true in an item and false in the
            // channel.
            m_checks.PodcastElement(uri, CKeptElement::LocalName(name), article >= 0, seen,
                At(path, name, FeedField::kNone, article), list, name, occurrence);
        }
    }

    // The owner's first e-mail address.
    void PodcastOwner(const CKeptElement& element, const Place& place)
    {
        const std::string path = std::string(place.m_path) + "/" + std::string(place.m_element);
        for (const CKeptElement::Child& child : element.Children()) {
            if (child.m_uri == CFeedChecks::kItunesNamespace && child.m_localName == "email") {
                m_checks.PodcastOwner(child.m_text, place, At(path, child.m_name, FeedField::kNone));
                // Ends at the first address; further ones are not looked at.
                return;
            }
        }
        // With no e-mail element to point to, the owner itself serves as the place for both.
        m_checks.PodcastOwner(std::nullopt, place, place);
    }

    void PodcastCategories(const CKeptElement& element, const Place& place)
    {
        const std::optional<std::string_view> text = element.Attribute("text");
        // A category at the top has no parent, so the second argument is empty. The children below
        // are passed with this category's text, so that a subcategory can be judged against the
        // category it stands in.
        m_checks.PodcastCategory(text, {}, place);
        const std::string path = std::string(place.m_path) + "/" + std::string(place.m_element);
        for (const CKeptElement::Child& child : element.Children()) {
            if (child.m_uri != CFeedChecks::kItunesNamespace || child.m_localName != "category")
                continue;
            // The child is placed under the parent's path and takes its element name from the
            // parent, giving "itunes:category" twice in a row when the parent is written so.
            const std::string_view qualified = place.m_element;
            m_checks.PodcastCategory(CKeptElement::Find(child.m_attributes, "text"), text.value_or(std::string_view()),
                At(path, qualified, FeedField::kNone));
        }
    }

    // textInput needs its four children, each with text; its link is an address.
    void TextInput(const CKeptElement& element, const Place& place)
    {
        const std::string path = std::string(place.m_path) + "/" + std::string(place.m_element);
        for (const std::string_view required : {"title", "description", "name", "link"}) {
            // The first child of that name counts; later ones of the same name aren't read here.
            const CKeptElement::Child* found = nullptr;
            for (const CKeptElement::Child& child : element.Children()) {
                if (child.m_uri.empty() && child.m_localName == required) {
                    found = &child;
                    break;
                }
            }
            // A missing child is reported at the textInput itself, as there is no child to point
            // to; one with nothing but blanks is reported at its own path. The checks of link and
            // name run only when there is text, so a child gives no second problem for being
            // empty.
            if (!found || CValueChecks::Trim(found->m_text).empty())
                m_checks.Report(
                    ValidationRule::kRequiredMissing, found ? At(path, required, FeedField::kNone) : place, required);
            else if (required == "link")
                m_checks.Link(found->m_text, At(path, required, FeedField::kNone));
            else if (required == "name")
                m_checks.TextInputName(found->m_text, At(path, required, FeedField::kNone));
        }
    }

    // Must not change during the walk, as the checks are handed views of its strings.
    const CFeedDocument& m_feed;
    CFeedChecks m_checks;
};

}  // namespace

CValidationReport CDocumentValidator::Check(const CFeedDocument& feed, const CValidationOptions& options)
{
    CValidationReport report;
    // The report has to exist first, because the walk writes into its list of problems while it
    // runs. A new walk for each call means that nothing seen in one document counts in the next.
    DocumentWalk walk(feed, options, report);
    walk.Run();
    return report;
}
