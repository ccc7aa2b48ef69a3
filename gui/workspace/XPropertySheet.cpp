#include "gui/workspace/XPropertySheet.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/workspace/WizardPage1.h"
#include "gui/workspace/WizardPage2.h"
#include "gui/workspace/WizardPage3.h"
#include "gui/workspace/WizardPage4.h"
#include "gui/workspace/WizardPage5.h"
#include "gui/workspace/WizardPage6.h"
#include "gui/workspace/WizardPage7.h"
#include "gui/workspace/WizardPage8.h"
#include "gui/workspace/WizardPagePodcast.h"

#include <QIcon>

#include <utility>

namespace {

constexpr QSize kLogoSize(49, 49);
// Pages 6, 7, 8 and 5 of an article round, in the order their ids run.
constexpr int kRoundPages[] = {6, 7, 8, 5};
constexpr int kFirstRoundId = 6;

}  // namespace

CXPropertySheet::CXPropertySheet(IWorkspaceHost& host, QWidget* parent) : QWizard(parent), m_host(host)
{
    InitResources();
    m_feedIndex = host.Workspace().NewFeed(CWorkspace::kWithoutArticle);

    setWizardStyle(ModernStyle);
    // Finish stays in sight on every page and is enabled on page 5 only; Next is there as well.
    setOptions(HaveFinishButtonOnEarlyPages | HaveNextButtonOnLastPage);
    setWindowTitle(Q(Context().LangText(kTitleKey)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    // Drawn from vector pictures at the screen's pixel ratio: sharp at any scale.
    setPixmap(LogoPixmap, QIcon(QStringLiteral(":/wizard/header.svg")).pixmap(kLogoSize));
    for (int id = 1; id <= 5; ++id)
        WizardPage(id);
    setStartId(1);
    connect(this, &QWizard::currentIdChanged, this, &CXPropertySheet::OnCurrentIdChanged);
}

const CAppContext& CXPropertySheet::Context() const
{
    return m_host.Context();
}

CFeedDocument* CXPropertySheet::Feed() const
{
    return m_host.Workspace().LiveFeed(m_feedIndex);
}

CFeedEditor CXPropertySheet::Editor() const
{
    const CAppContext& context = Context();
    return CFeedEditor(
        *Feed(), {context.m_pConfig && context.m_pConfig->m_autoLastModified != 0, context.m_zoneSuffix});
}

const CFeedArticle* CXPropertySheet::CurrentArticle() const
{
    CFeedDocument* feed = Feed();
    if (!feed || m_wizardArticles < 1)
        return nullptr;
    // New articles go in at the top, so the one begun last is at index count - begun.
    const long index = static_cast<long>(feed->m_articles.Count()) - m_wizardArticles;
    if (index < 0 || static_cast<size_t>(index) >= feed->m_articles.Count())
        return nullptr;
    return &feed->m_articles.At(static_cast<size_t>(index));
}

void CXPropertySheet::BeginArticle()
{
    CFeedDocument* feed = Feed();
    if (!feed)
        return;
    ++m_wizardArticles;
    if (static_cast<int>(feed->m_articles.Count()) < m_wizardArticles)
        Editor().NewArticle(CFeedDocument::kArticles);
}

QString CXPropertySheet::CounterText() const
{
    const CFeedDocument* feed = Feed();
    const size_t count = feed ? feed->m_articles.Count() : 0;
    return QStringLiteral("%1 %2/%3").arg(Q(Context().LangText(kCounterKey))).arg(m_wizardArticles).arg(count);
}

bool CXPropertySheet::IsPodcast() const
{
    return field(QLatin1String(CWizardPage1::kPodcastField)).toBool();
}

int CXPropertySheet::PageNumber(int id)
{
    if (id < kFirstRoundId)
        return id;
    return kRoundPages[(id - kFirstRoundId) % 4];
}

CWizardPageBase* CXPropertySheet::WizardPage(int id)
{
    if (id < 0)
        return nullptr;
    if (auto* existing = qobject_cast<CWizardPageBase*>(page(id)))
        return existing;
    CWizardPageBase* made = nullptr;
    switch (PageNumber(id)) {
    case 0:
        made = new CWizardPagePodcast(*this);
        break;
    case 1:
        made = new CWizardPage1(*this);
        break;
    case 2:
        made = new CWizardPage2(*this);
        break;
    case 3:
        made = new CWizardPage3(*this);
        break;
    case 4:
        made = new CWizardPage4(*this);
        break;
    case 5:
        made = new CWizardPage5(*this);
        break;
    case 6:
        made = new CWizardPage6(*this);
        break;
    case 7:
        made = new CWizardPage7(*this);
        break;
    default:
        made = new CWizardPage8(*this);
        break;
    }
    setPage(id, made);
    return made;
}

// Every page goes on to the next id: the ids of the article rounds follow each other. A podcast
// goes from the feed's link to the podcast page and from there on to page 5.
int CXPropertySheet::nextId() const
{
    const int id = currentId();
    if (id == kPodcastPageId)
        return 5;
    if (id == 4 && IsPodcast())
        return kPodcastPageId;
    return id < 0 ? -1 : id + 1;
}

bool CXPropertySheet::validateCurrentPage()
{
    if (!m_ending)
        WizardPage(nextId());
    return QWizard::validateCurrentPage();
}

void CXPropertySheet::OnCurrentIdChanged(int id)
{
    if (auto* shown = qobject_cast<CWizardPageBase*>(page(id)))
        shown->Activate();
}

void CXPropertySheet::done(int result)
{
    if (std::exchange(m_ending, true)) {
        QWizard::done(result);
        return;
    }
    // Cancelling makes the wizard clean up every page visited, which stores nothing now.
    QWizard::done(result);
    CFeedDocument* feed = Feed();
    if (!feed)
        return;
    if (result != Accepted) {
        m_host.Workspace().Discard(m_feedIndex);
        return;
    }
    // Back from page 6 and then Finish: the article begun last was taken back.
    if (m_wizardArticles < static_cast<int>(feed->m_articles.Count()))
        Editor().DeleteArticles(CFeedDocument::kArticles, {feed->m_articles.At(0).m_id});
    // Ticked off again after the podcast page was filled, the feed is no podcast.
    if (IsPodcast()) {
        if (auto* podcast = qobject_cast<CWizardPagePodcast*>(page(kPodcastPageId)))
            podcast->Store();
    }
    emit FeedFinished(m_feedIndex);
}
