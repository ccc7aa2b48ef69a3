#include "gui/pages/FormFeed.h"

#include "core/app/AppContext.h"
#include "core/feed/FeedChangeNotes.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/pages/FormFeed1_20.h"
#include "gui/pages/FormFeed2_20.h"
#include "gui/pages/FormFeed3_20.h"
#include "gui/pages/FormFeedPodcast.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum Tab { kFeedTab = 0, kOptionalTab = 1, kImageTab = 2, kPodcastTab = 3, kTabCount = 4 };

}  // namespace

CFormFeed::CFormFeed(IWorkspaceHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_pTabs(new QTabWidget(this))
{
    SetControlId(m_pTabs, kTabsId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTabs);
    TranslateWindow(this, kLanguageSection, host.Context().m_pLanguageTable);

    // Each page translates itself with its own section as it is made, after the view.
    m_pPage1 = new CFormFeed1_20(host, m_pTabs);
    m_pPage2 = new CFormFeed2_20(host, m_pTabs);
    m_pPage3 = new CFormFeed3_20(host, m_pTabs);
    m_pPodcast = new CFormFeedPodcast(host, m_pTabs);
    for (int index = 0; index < kTabCount; ++index)
        m_pTabs->addTab(Page(index), QString());
    SetCaptions();

    // Every change of the feed shown, wherever it was made, shows here.
    connect(&host.History(), &CFeedHistory::Changed, this, [this](int feedIndex, const CFeedChangeNotes& notes) {
        if (feedIndex == m_host.CurrentFeed() && notes.TouchesChannel())
            RefreshFromFeed();
    });
}

void CFormFeed::RefreshFromFeed()
{
    for (int index = 0; index < kTabCount; ++index)
        Page(index)->RefreshFromFeed();
}

void CFormFeed::ApplyHelpTips(bool show)
{
    for (int index = 0; index < kTabCount; ++index)
        Page(index)->ApplyHelpTips(show);
}

void CFormFeed::ApplyLanguage()
{
    // The view's translation reaches into the pages too: none of them takes an edit until all
    // are done.
    for (int index = 0; index < kTabCount; ++index)
        Page(index)->m_bAcceptEdits = false;
    TranslateWindow(this, kLanguageSection, m_host.Context().m_pLanguageTable);
    for (int index = 0; index < kTabCount; ++index)
        Page(index)->ApplyLanguage();
    SetCaptions();
    // A language file may name an edit as well as a label; the edits show the feed again, so
    // that no language text is taken for the user's and written at the next keystroke.
    RefreshFromFeed();
    for (int index = 0; index < kTabCount; ++index)
        Page(index)->m_bAcceptEdits = true;
}

bool CFormFeed::CanEditHtml() const
{
    const int tab = m_pTabs->currentIndex();
    return tab == kFeedTab || tab == kImageTab;
}

void CFormFeed::EditHtml()
{
    switch (m_pTabs->currentIndex()) {
    case kFeedTab:
        m_pPage1->EditHtml();
        break;
    case kImageTab:
        m_pPage3->EditHtml();
        break;
    default:
        break;
    }
}

CFormPage* CFormFeed::Page(int index) const
{
    switch (index) {
    case kFeedTab:
        return m_pPage1;
    case kOptionalTab:
        return m_pPage2;
    case kImageTab:
        return m_pPage3;
    case kPodcastTab:
        return m_pPodcast;
    default:
        return nullptr;
    }
}

void CFormFeed::SetCaptions()
{
    for (int index = 0; index < kTabCount; ++index)
        m_pTabs->setTabText(index, Q(m_host.Context().LangText(kCaptionKeys[index])));
}
