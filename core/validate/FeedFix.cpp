#include "validate/FeedFix.h"

#include "feed/FeedDocument.h"
#include "feed/GuidText.h"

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
        return &feed.m_pubDate;
    if (problem.m_field == FeedField::kLastBuildDate)
        return &feed.m_lastBuildDate;
    return nullptr;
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
        return problem.m_field != FeedField::kNone && (problem.m_article < 0 || article);
    }
    return false;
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
