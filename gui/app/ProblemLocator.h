#pragma once

#include "core/validate/FeedProblem.h"

#include <utility>

class CFeedChangeNotes;
class CFormFeed;
class CFormFeedArticles;
class CFormFeedInfo;
class IWorkspaceHost;
class QWidget;

// Shows where a problem of the validator can be mended: has the host select the feed's node in
// the navigation tree (the feed for the channel's fields, "Artikel" for an article's, "Feed Info"
// for the file's own and the kept elements), then the article, the page's tab, and puts the focus
// in the field's control. A problem of a podcast element leads to its field on the pages
// "Podcast" and "Episode".
class CProblemLocator {
public:
    CProblemLocator(IWorkspaceHost& host, CFormFeed& channel, CFormFeedArticles& articles, CFormFeedInfo& info);

    // False when the feed is gone.
    bool Show(int feedIndex, const CFeedProblem& problem);
    // The place of a change undone or redone: the feed, its list and article, the page and field
    // of its first note. False when the feed is gone.
    bool ShowChange(int feedIndex, const CFeedChangeNotes& notes);

private:
    // The tab of the view and the control of a field; a null control: the tab alone.
    std::pair<int, QWidget*> ChannelPlace(FeedField field) const;
    std::pair<int, QWidget*> ArticlePlace(FeedField field) const;
    void ShowInfo(const CFeedProblem& problem);
    // The control on the podcast pages that mends the problem; null for another problem.
    QWidget* PodcastControl(const CFeedProblem& problem) const;

    IWorkspaceHost& m_host;
    CFormFeed& m_channel;
    CFormFeedArticles& m_articles;
    CFormFeedInfo& m_info;
};
