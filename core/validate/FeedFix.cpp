#include "core/validate/FeedFix.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/GuidText.h"
#include "core/feed/XmlStreamWriter.h"
#include "core/validate/FeedChecks.h"
#include "core/validate/KeptElement.h"
#include "core/validate/ValidationRules.h"
#include "core/validate/ValueChecks.h"

#include <optional>
#include <stdexcept>

namespace {

const CFeedArticle* ArticleOf(const CFeedDocument& feed, const CFeedProblem& problem)
{
    if (problem.m_article < 0 || static_cast<size_t>(problem.m_article) >= feed.m_articles.Count())
        return nullptr;
    return &feed.m_articles.At(static_cast<size_t>(problem.m_article));
}

CFeedArticle* ArticleOf(CFeedDocument& feed, const CFeedProblem& problem)
{
    return const_cast<CFeedArticle*>(ArticleOf(static_cast<const CFeedDocument&>(feed), problem));
}

// The date field a problem names.
std::string* DateField(CFeedDocument& feed, const CFeedProblem& problem)
{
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
        if (kept.Name(i) == problem.m_value && seen++ == problem.m_occurrence)
            return i;
    }
    return std::nullopt;
}

bool HasSelfLink(const CFeedDocument& feed)
{
    const CFeedExtensions& kept = feed.m_channel.m_extensions;
    for (size_t i = 0; i < kept.Count(); ++i) {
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
void AddSelfLink(CFeedDocument& feed, const std::string& href)
{
    CFeedNamespaces& namespaces = feed.m_channel.m_namespaces;
    std::optional<uint32_t> binding;
    bool atomTaken = false;
    for (const uint32_t id : namespaces.RootDeclarations()) {
        const CFeedNamespaces::Binding& declared = namespaces.At(id);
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
    const uint32_t ids[] = {binding.value_or(0)};
    if (binding)
        element.m_namespaces = ids;
    element.m_place = CFeedExtensions::kChannelLink;
    const CFeedExtensions& kept = feed.m_channel.m_extensions;
    size_t at = 0;
    while (at < kept.Count() && kept.At(at).m_place <= CFeedExtensions::kChannelLink)
        ++at;
    feed.m_channel.m_extensions = kept.Inserted(at, element);
}

}  // namespace

bool CFeedFix::CanApply(const CFeedDocument& feed, const CFeedProblem& problem)
{
    const CFeedArticle* article = ArticleOf(feed, problem);
    switch (problem.m_fix) {
    case FixKind::kNone:
        return false;
    case FixKind::kNormaliseDate: {
        const std::string* date = DateField(const_cast<CFeedDocument&>(feed), problem);
        return date && *date == problem.m_value && !problem.m_fixed.empty();
    }
    case FixKind::kAddGuid:
        return article && article->m_guid.empty();
    case FixKind::kGuidNotPermaLink:
        return article && article->m_guid == problem.m_value && article->m_isPermaLink != 0;
    case FixKind::kDropDuplicate:
        if (problem.m_rule == ValidationRule::kEnclosureMultiple)
            return article && KeptEnclosure(feed, *article, problem);
        return problem.m_field != FeedField::kNone && (problem.m_article < 0 || article);
    case FixKind::kAddSelfLink:
        return problem.m_article < 0 && !problem.m_fixed.empty() && !HasSelfLink(feed);
    case FixKind::kRemoveElement: {
        const CFeedExtensions* kept = KeptListOf(feed, problem);
        return kept && KeptIndex(*kept, problem);
    }
    }
    return false;
}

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

CFeedFix::Outcome CFeedFix::Apply(CFeedDocument& feed, const CFeedProblem& problem, const CFeedChange::Stamp& stamp)
{
    if (!CanApply(feed, problem))
        return {};
    CFeedArticle* article = ArticleOf(feed, problem);
    switch (problem.m_fix) {
    case FixKind::kNormaliseDate:
        *DateField(feed, problem) = problem.m_fixed;
        break;
    case FixKind::kAddGuid:
        article->m_guid = CGuidText::NewGuid();
        article->m_isPermaLink = 0;
        break;
    case FixKind::kGuidNotPermaLink:
        article->m_isPermaLink = 0;
        break;
    case FixKind::kDropDuplicate:
        if (problem.m_rule == ValidationRule::kEnclosureMultiple)
            article->m_extensions = article->m_extensions.Removed(*KeptEnclosure(feed, *article, problem));
        break;
    case FixKind::kAddSelfLink:
        try {
            AddSelfLink(feed, problem.m_fixed);
        } catch (const std::length_error&) {
            return {};
        }
        break;
    case FixKind::kRemoveElement: {
        auto* kept = const_cast<CFeedExtensions*>(KeptListOf(feed, problem));
        *kept = kept->Removed(*KeptIndex(*kept, problem));
        break;
    }
    case FixKind::kNone:
        break;
    }
    Outcome outcome;
    outcome.m_applied = true;
    if (problem.m_article >= 0)
        outcome.m_relabel = CFeedChange::Article(feed, CFeedDocument::kArticles, stamp);
    else if (problem.m_field == FeedField::kLastBuildDate)
        outcome.m_relabel = CFeedChange::ChannelChangeDate(feed);
    else
        outcome.m_relabel = CFeedChange::Channel(feed, stamp);
    return outcome;
}
