/*
 * Sets the changed flags of a feed for each kind of edit, stamps the build date where the rule
 * asks for it, and answers whether the tree label must be renewed. The article rules answer true
 * only if both flags were clear before, while Channel and StyleSheet look at m_changed alone.
 */
#include "core/feed/FeedChange.h"

#include "core/feed/DateText.h"
#include "core/feed/FeedDocument.h"

namespace {

bool Unmarked(const CFeedDocument& feed)
{
    return !feed.m_changed && !feed.m_archiveChanged;
}

void Touch(CFeedDocument& feed, const CFeedChange::Stamp& stamp)
{
    CDateText::TouchLastBuildDate(feed, stamp.autoLastModified, stamp.zoneSuffix);
}

}  // namespace

bool CFeedChange::Channel(CFeedDocument& feed, const Stamp& stamp)
{
    if (feed.m_changed)
        return false;
    feed.m_changed = 1;
    Touch(feed, stamp);
    return true;
}

bool CFeedChange::ChannelTitle(CFeedDocument& feed, const Stamp& stamp)
{
    feed.m_changed = 1;
    Touch(feed, stamp);
    return true;
}

bool CFeedChange::ChannelChangeDate(CFeedDocument& feed)
{
    feed.m_changed = 1;
    return true;
}

bool CFeedChange::Article(CFeedDocument& feed, int listKind, const Stamp& stamp)
{
    // Has to be read before a flag is set below, or the answer would be false every time.
    const bool relabel = Unmarked(feed);
    if (listKind == CFeedDocument::kArchive) {
        feed.m_archiveChanged = 1;
    } else {
        feed.m_changed = 1;
        Touch(feed, stamp);
    }
    return relabel;
}

bool CFeedChange::ArticleClone(CFeedDocument& feed, int listKind, const Stamp& stamp)
{
    const bool relabel = Unmarked(feed);
    // Article stamps only outside the archive, so this adds the archive's stamp without ever
    // stamping twice.
    if (relabel && listKind == CFeedDocument::kArchive)
        Touch(feed, stamp);
    Article(feed, listKind, stamp);
    return relabel;
}

bool CFeedChange::ArticleMoved(CFeedDocument& feed, const Stamp& stamp)
{
    const bool relabel = Unmarked(feed);
    feed.m_changed = 1;
    feed.m_archiveChanged = 1;
    Touch(feed, stamp);
    return relabel;
}

bool CFeedChange::StyleSheet(CFeedDocument& feed)
{
    if (feed.m_changed)
        return false;
    feed.m_changed = 1;
    return true;
}
