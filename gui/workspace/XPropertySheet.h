#pragma once

#include "core/feed/FeedEditor.h"

#include "core/app/LanguageTexts.h"

#include <QString>
#include <QWizard>

class CFeedArticle;
class CFeedDocument;
class CWizardPageBase;
class IWorkspaceHost;
struct CAppContext;

// The new-feed wizard: a feed's title, description and link, then as many articles as the user
// wants, one after another, each with its title, description and link. The feed is created in
// the workspace with the sheet and filled in place by the pages; Finish makes it a changed feed
// of the workspace (FeedFinished), Cancel and the close box discard it.
//
// The pages go 1 to 5, then round after round 6, 7, 8 and 5 again for every article begun. Each
// round has pages of its own under ids that only grow (1..5, then 6..9 for the first article,
// 10..13 for the second...), so that Back retraces exactly the way the user came. When page 1
// says the feed is a podcast, the podcast page (id 0, apart from the growing ones) comes between
// 4 and 5, and Finish writes its fields into the feed.
class CXPropertySheet : public QWizard {
    Q_OBJECT
public:
    static constexpr int kTitleKey = 23001;  // window and header title
    static constexpr int kCounterKey = 23008;  // "Artikel:"
    static constexpr int kPodcastPageId = 0;

    explicit CXPropertySheet(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The articles the user has begun in the wizard: the counter's first number.
    int m_wizardArticles = 0;

    const CAppContext& Context() const;
    int FeedIndex() const { return m_feedIndex; }
    // The wizard feed while it is live.
    CFeedDocument* Feed() const;
    // The editor of the wizard feed, which must be live. A feed being made has no history: its
    // changes are not steps to undo.
    CFeedEditor Editor() const;
    // The article pages 6 to 8 work on: the one begun last unless the user went back; null
    // before the first article.
    const CFeedArticle* CurrentArticle() const;
    // Page 6 reached by Next: one more article is begun, and added unless it was begun before.
    void BeginArticle();
    // "Artikel: 2/3": the articles begun and the feed's articles.
    QString CounterText() const;
    // While the sheet closes, the pages store nothing more.
    bool Ending() const { return m_ending; }

    // Page 1 says the feed is a podcast.
    bool IsPodcast() const;

    // Which of the eight pages an id shows: 1 to 8; 0 for the podcast page.
    static int PageNumber(int id);

    int nextId() const override;
    bool validateCurrentPage() override;

signals:
    // Finish: the feed at this index is a changed feed of the workspace now, with no node yet.
    void FeedFinished(int feedIndex);

protected:
    void done(int result) override;

private:
    // The page shown under the id, made when first needed.
    CWizardPageBase* WizardPage(int id);
    void OnCurrentIdChanged(int id);

    IWorkspaceHost& m_host;
    int m_feedIndex = -1;
    bool m_ending = false;
};
