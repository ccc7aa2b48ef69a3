#pragma once

#include "core/feed/FeedArticle.h"
#include "core/feed/FeedChannel.h"
#include "core/feed/FeedDocument.h"

#include <vector>

// Everything an editing step may touch, field by field: a feed after undo compares equal to the
// snapshot taken before the step.
struct FeedSnapshot {
    CFeedChannel channel;
    std::vector<CFeedArticle> articles;
    std::vector<CFeedArticle> archive;

    explicit FeedSnapshot(const CFeedDocument& feed)
        : channel(feed.m_channel), articles(feed.m_articles.Rows()), archive(feed.m_archive.Rows())
    {
    }
    bool operator==(const FeedSnapshot&) const = default;
};
