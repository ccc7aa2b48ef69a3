/*
 * Puts the two feed pages into a tab container and passes refreshes, help tooltips and language
 * switches on to both. The pages read the feed themselves, so nothing of it is held here. A change
 * reported by the feed history leads to a refresh when it concerns the current feed and touches
 * its channel.
 */
#include "gui/pages/FormFeedInfo.h"

#include "core/app/TextKeys.h"
#include "core/feed/FeedChangeNotes.h"
#include "gui/common/FeedHistory.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/pages/FormFeedInfo1.h"
#include "gui/pages/FormFeedInfo2.h"

#include <QTabWidget>
#include <QVBoxLayout>

CFormFeedInfo::CFormFeedInfo(IWorkspaceHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_pTabs(new QTabWidget(this))
{
    SetControlId(m_pTabs, kTabsId);
    // Before the pages exist: the translation reaches every widget below, and the pages take
    // their texts from sections of their own.
    TranslateWindow(this, kSectionFeedInfoView, host.Context().m_pLanguageTable);

    m_pPage1 = new CFormFeedInfo1(host, m_pTabs);
    m_pPage2 = new CFormFeedInfo2(host, m_pTabs);
    m_pTabs->addTab(m_pPage1, QString());
    m_pTabs->addTab(m_pPage2, QString());
    // The tabs were added without text; the captions can be set only now, since each tab is found
    // by its page.
    SetCaptions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTabs);

    // With this view as the context object the connection ends when the view is destroyed, so the
    // lambda cannot run on a dead one.
    connect(&host.History(), &CFeedHistory::Changed, this, [this](int feedIndex, const CFeedChangeNotes& notes) {
        if (feedIndex == m_host.CurrentFeed() && notes.TouchesChannel())
            RefreshFromFeed();
    });
}

void CFormFeedInfo::RefreshFromFeed()
{
    m_pPage1->RefreshFromFeed();
    m_pPage2->RefreshFromFeed();
}

void CFormFeedInfo::ApplyHelpTips(bool show)
{
    m_pPage1->ApplyHelpTips(show);
    m_pPage2->ApplyHelpTips(show);
}

void CFormFeedInfo::ApplyLanguage()
{
    m_pPage1->ApplyLanguage();
    m_pPage2->ApplyLanguage();
    SetCaptions();
}

void CFormFeedInfo::SetCaptions()
{
    const CAppContext& context = m_host.Context();
    // Looked up by page instead of a fixed number, so the captions stay right if the tabs change
    // places.
    m_pTabs->setTabText(m_pTabs->indexOf(m_pPage1), Q(context.LangText(TextKey::kFeedInfoTab)));
    m_pTabs->setTabText(m_pTabs->indexOf(m_pPage2), Q(context.LangText(TextKey::kStyleSheetTab)));
}
