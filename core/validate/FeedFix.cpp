/*
 * Decides whether the correction stored in a validation problem still fits the feed, words the
 * question to ask before content is dropped, and carries the correction out through the feed
 * editor. A problem refers to its target loosely, by article position, field, old text or
 * occurrence, so the helpers look the target up afresh in the current document. Apply runs
 * CanApply first and then relies on those lookups succeeding. The helpers and CanApply only read
 * the document; changes go through the editor.
 */
#include "core/validate/FeedFix.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/GuidText.h"
#include "core/feed/KeptEdit.h"
#include "core/feed/PodcastFields.h"
#include "core/feed/XmlStreamWriter.h"
#include "core/validate/FeedChecks.h"
#include "core/validate/KeptElement.h"
#include "core/validate/ValidationRules.h"
#include "core/validate/ValueChecks.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// The article number is a position in the list, not an id. A negative one stands for the channel
// and one past the end for an article that is gone; both give nullptr, so callers that must tell
// them apart test m_article themselves.
const CFeedArticle* ArticleOf(const CFeedDocument& feed, const CFeedProblem& problem)
{
    if (problem.m_article < 0 || static_cast<size_t>(problem.m_article) >= feed.m_articles.Count())
        return nullptr;
    return &feed.m_articles.At(static_cast<size_t>(problem.m_article));
}

// Casting const away is sound here because the caller handed in a non-const feed.
CFeedArticle* ArticleOf(CFeedDocument& feed, const CFeedProblem& problem)
{
    return const_cast<CFeedArticle*>(ArticleOf(static_cast<const CFeedDocument&>(feed), problem));
}

// The date field a problem names.
std::string* DateField(CFeedDocument& feed, const CFeedProblem& problem)
{
    // A problem of an article never falls through to the channel's dates: if the article is gone
    // or the field isn't its pubDate, the result is nullptr.
    if (problem.m_article >= 0) {
        CFeedArticle* article = ArticleOf(feed, problem);
        return article && problem.m_field == FeedField::kPubDate ? &article->m_pubDate : nullptr;
    }
    if (problem.m_field == FeedField::kPubDate)
        return &feed.m_channel.m_pubDate;
    if (problem.m_field == FeedField::kLastBuildDate)
        return &feed.m_channel.m_lastBuildDate;
    return nullptr;
}

// The kept second enclosure of the article with the address the problem names.
std::optional<size_t> KeptEnclosure(const CFeedDocument& feed, const CFeedArticle& article, const CFeedProblem& problem)
{
    const CFeedExtensions& kept = article.m_extensions;
    for (size_t i = 0; i < kept.Count(); ++i) {
        // The name is compared first, so an element is only parsed when it can match. The empty
        // namespace then makes sure it is RSS's own enclosure, and a missing url counts as empty
        // text.
        if (kept.Name(i) != "enclosure")
            continue;
        const CKeptElement element(kept.At(i), feed.m_channel.m_namespaces);
        if (element.Uri().empty() && element.Attribute("url").value_or(std::string_view()) == problem.m_value)
            return i;
    }
    return std::nullopt;
}

// The list of kept elements the problem names.
const CFeedExtensions* KeptListOf(const CFeedDocument& feed, const CFeedProblem& problem)
{
    // Gives nullptr both when the problem names no list and when its article no longer exists.
    switch (problem.m_kept) {
    case KeptList::kRss:
        return &feed.m_channel.m_rssExtensions;
    case KeptList::kChannel:
        return &feed.m_channel.m_extensions;
    case KeptList::kImage:
        return &feed.m_channel.m_imageExtensions;
    case KeptList::kItem: {
        const CFeedArticle* article = ArticleOf(feed, problem);
        return article ? &article->m_extensions : nullptr;
    }
    case KeptList::kNone:
        break;
    }
    return nullptr;
}

// Where in its list the kept element stands that the problem names.
std::optional<size_t> KeptIndex(const CFeedExtensions& kept, const CFeedProblem& problem)
{
    size_t seen = 0;
    for (size_t i = 0; i < kept.Count(); ++i) {
        // seen goes up only on a matching name, as && skips the rest otherwise. With names a, b, a
        // and occurrence 1, the first a compares 0 and the second compares 1, so the result is 2.
        if (kept.Name(i) == problem.m_value && seen++ == problem.m_occurrence)
            return i;
    }
    return std::nullopt;
}

// The kept elements a podcast field of the problem stands in: the channel's or its article's.
const CFeedExtensions* PodcastElementsOf(const CFeedDocument& feed, const CFeedProblem& problem)
{
    if (problem.m_article < 0)
        return &feed.m_channel.m_extensions;
    const CFeedArticle* article = ArticleOf(feed, problem);
    return article ? &article->m_extensions : nullptr;
}

bool HasSelfLink(const CFeedDocument& feed)
{
    const CFeedExtensions& kept = feed.m_channel.m_extensions;
    for (size_t i = 0; i < kept.Count(); ++i) {
        // The local name is compared whatever the prefix, since a feed may bind Atom to any; the
        // namespace test below settles whether it is Atom's link.
        if (CKeptElement::LocalName(kept.Name(i)) != "link")
            continue;
        const CKeptElement element(kept.At(i), feed.m_channel.m_namespaces);
        const std::optional<std::string_view> rel = element.Attribute("rel");
        if (element.Uri() == CFeedChecks::kAtomNamespace && rel && CValueChecks::Trim(*rel) == "self")
            return true;
    }
    return false;
}

// <atom:link href="..." rel="self" type="application/rss+xml"/> after the channel's link, with
// the prefix the feed declares for Atom on rss; else "atom" declared there, unless the feed uses
// that prefix for another namespace: then the element declares it itself.
void AddSelfLink(CFeedEditor& editor, const std::string& href)
{
    const CFeedDocument& feed = editor.Feed();
    // A copy, so that a declaration can be added without touching the feed; it is compared with
    // the feed's own at the end.
    CFeedNamespaces namespaces = feed.m_channel.m_namespaces;
    std::optional<uint32_t> binding;
    bool atomTaken = false;
    for (const uint32_t id : namespaces.RootDeclarations()) {
        const CFeedNamespaces::Binding& declared = namespaces.At(id);
        // The first root declaration of Atom wins, but the loop goes on to learn whether the
        // prefix atom is in use.
        if (declared.m_uri == CFeedChecks::kAtomNamespace && !binding)
            binding = id;
        atomTaken = atomTaken || declared.m_prefix == "atom";
    }
    if (!binding && !atomTaken) {
        namespaces.DeclareOnRoot("atom", CFeedChecks::kAtomNamespace);
        binding = namespaces.Id("atom", CFeedChecks::kAtomNamespace);
    }
    std::string xml = "<" + (binding ? namespaces.At(*binding).m_prefix : std::string("atom")) + ":link";
    if (!binding)
        xml += " xmlns:atom=\"" + std::string(CFeedChecks::kAtomNamespace) + "\"";
    xml += " href=\"";
    CXmlStreamWriter::EscapeAttribute(xml, href);
    xml += "\" rel=\"self\" type=\"application/rss+xml\"/>";

    CFeedExtensions::Element element;
    element.m_xml = xml;
    // Declared outside the if so that the array is still alive when Inserted reads the element.
    // The 0 is a filler, unused when there is no binding.
    const uint32_t ids[] = {binding.value_or(0)};
    if (binding)
        element.m_namespaces = ids;
    element.m_place = CFeedExtensions::kChannelLink;
    const CFeedExtensions& kept = feed.m_channel.m_extensions;
    size_t at = 0;
    // Passes the elements placed up to and including the channel's link, so the new one comes last
    // among those. With one element before the link, one at it and one after it, at ends as 2.
    while (at < kept.Count() && kept.At(at).m_place <= CFeedExtensions::kChannelLink)
        ++at;
    CFeedExtensions added = kept.Inserted(at, element);
    // Namespaces are handed over only when a declaration was added above.
    if (namespaces == feed.m_channel.m_namespaces)
        editor.SetKeptElements(std::move(added));
    else
        editor.SetKeptElements(std::move(added), std::move(namespaces));
}

}  // namespace

// The feed may have been edited since the problem was found, so each case compares the present
// state with what the problem recorded.
bool CFeedFix::CanApply(const CFeedDocument& feed, const CFeedProblem& problem)
{
    const CFeedArticle* article = ArticleOf(feed, problem);
    switch (problem.m_fix) {
    case FixKind::kNone:
        return false;
    case FixKind::kNormaliseDate: {
        const std::string* date = DateField(const_cast<CFeedDocument&>(feed), problem);
        // The date must still be the very text that was checked, or a newer edit would be
        // overwritten.
        return date && *date == problem.m_value && !problem.m_fixed.empty();
    }
    case FixKind::kAddGuid:
        return article && article->m_guid.empty();
    case FixKind::kGuidNotPermaLink:
        // Once the fix has set the flag to 0, this no longer holds, so it can't be applied twice.
        return article && article->m_guid == problem.m_value && article->m_isPermaLink != 0;
    case FixKind::kDropDuplicate:
        if (problem.m_rule == ValidationRule::kEnclosureMultiple)
            return article && KeptEnclosure(feed, *article, problem);
        // Other duplicates aren't in the document, so there is no value to compare; it is enough
        // that a field is named and the article, if one is meant, exists.
        return problem.m_field != FeedField::kNone && (problem.m_article < 0 || article);
    case FixKind::kAddSelfLink:
        return problem.m_article < 0 && !problem.m_fixed.empty() && !HasSelfLink(feed);
    case FixKind::kRemoveElement: {
        const CFeedExtensions* kept = KeptListOf(feed, problem);
        return kept && KeptIndex(*kept, problem);
    }
    case FixKind::kSetPodcastField: {
        const CFeedExtensions* kept = PodcastElementsOf(feed, problem);
        return kept && problem.m_podcastField && !problem.m_fixed.empty()
            && CValueChecks::Trim(CPodcastFields::Get(*kept, feed.m_channel.m_namespaces, *problem.m_podcastField))
            == problem.m_value;
    }
    }
    return false;
}

// Only the two fixes that discard content have a question; an empty string means there is nothing
// to ask.
std::string CFeedFix::Question(const CFeedProblem& problem, const CAppContext& context)
{
    if (problem.m_fix == FixKind::kDropDuplicate) {
        const std::string detail[] = {problem.m_detail};
        return CValidationRules::Fill(context.LangText(kDropQuestionKey), detail);
    }
    if (problem.m_fix == FixKind::kRemoveElement) {
        const std::string name[] = {problem.m_value};
        return CValidationRules::Fill(context.LangText(kRemoveQuestionKey), name);
    }
    return {};
}

bool CFeedFix::Apply(CFeedEditor& editor, const CFeedProblem& problem)
{
    const CFeedDocument& feed = editor.Feed();
    // This guards every unchecked dereference below: the article, the enclosure's index and the
    // kept element's index were all found on the same feed.
    if (!CanApply(feed, problem))
        return false;
    const CFeedArticle* article = ArticleOf(feed, problem);
    // Lives until the function returns, so both edits of the guid fix fall within one step.
    const CFeedEditor::CStep step(editor, CFeedEditor::kFixStep);
    switch (problem.m_fix) {
    case FixKind::kNormaliseDate:
        if (article)
            editor.SetArticleField(CFeedDocument::kArticles, article->m_id, problem.m_field, problem.m_fixed);
        else
            editor.SetField(problem.m_field, problem.m_fixed);
        break;
    case FixKind::kAddGuid:
        editor.SetArticleField(CFeedDocument::kArticles, article->m_id, FeedField::kGuid, CGuidText::NewGuid());
        // RSS takes a guid for a permalink unless told otherwise, and a generated one is no
        // address.
        editor.SetArticleField(CFeedDocument::kArticles, article->m_id, FeedField::kIsPermaLink, 0);
        break;
    case FixKind::kGuidNotPermaLink:
        editor.SetArticleField(CFeedDocument::kArticles, article->m_id, FeedField::kIsPermaLink, 0);
        break;
    case FixKind::kDropDuplicate:
        if (problem.m_rule == ValidationRule::kEnclosureMultiple) {
            editor.SetArticleKeptElements(CFeedDocument::kArticles, article->m_id,
                article->m_extensions.Removed(*KeptEnclosure(feed, *article, problem)));
        } else {
            // The document holds the first only: the next save drops the others.
            editor.MarkForSaving(article ? CFeedDocument::kArticles : 0);
        }
        break;
    case FixKind::kAddSelfLink:
        try {
            AddSelfLink(editor, problem.m_fixed);
        } catch (const std::length_error&) {
            // The list and namespaces are built before the editor is called, so a length error
            // while building them leaves the feed unchanged.
            return false;
        }
        break;
    case FixKind::kRemoveElement: {
        const CFeedExtensions& kept = *KeptListOf(feed, problem);
        CFeedExtensions removed = kept.Removed(*KeptIndex(kept, problem));
        switch (problem.m_kept) {
        case KeptList::kItem:
            editor.SetArticleKeptElements(CFeedDocument::kArticles, article->m_id, std::move(removed));
            break;
        case KeptList::kImage:
            editor.SetKeptElements(std::move(removed), std::nullopt, CKeptEdit::kImagePart);
            break;
        case KeptList::kRss:
            editor.SetKeptElements(std::move(removed), std::nullopt, CKeptEdit::kRssPart);
            break;
        // Only the channel's list arrives here: for kNone, KeptListOf gives nullptr and CanApply
        // has already refused.
        default:
            editor.SetKeptElements(std::move(removed));
            break;
        }
        break;
    }
    case FixKind::kSetPodcastField:
        // Without an article the zeros direct the write to the channel, matching the list
        // PodcastElementsOf picks for a negative article number.
        CPodcastFields::Write(editor, article ? CFeedDocument::kArticles : 0, article ? article->m_id : 0,
            CFeedEditor::kFixStep,
            CPodcastFields::Set(*PodcastElementsOf(feed, problem), feed.m_channel.m_namespaces, *problem.m_podcastField,
                problem.m_fixed));
        break;
    case FixKind::kNone:
        break;
    }
    return true;
}
