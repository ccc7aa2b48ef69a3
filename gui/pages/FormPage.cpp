/*
 * Gives editing pages their access to the current feed, its editor, the settings and the language
 * texts. The feed is looked up through the host on each call, so a page holds no pointer that
 * could outlast it. A subclass builds its controls first and then calls FinishInitialUpdate;
 * before that, Accepting() refuses every edit.
 */
#include "gui/pages/FormPage.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/HelpTips.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QLabel>

CFormPage::CFormPage(IWorkspaceHost& host, int section, QWidget* parent)
    : QWidget(parent), m_host(host), m_section(section), m_pHelpTips(new CHelpTips(this))
{
}

void CFormPage::FinishInitialUpdate()
{
    TranslateWindow(this, m_section, Context().m_pLanguageTable);
    ApplyHelpTips(Config().m_showToolTips != 0);
    // Last, so signals set off by translating are still refused.
    m_bInitialised = true;
}

void CFormPage::ApplyHelpTips(bool show)
{
    m_pHelpTips->Apply(show, Context());
}

// Takes the tooltips' present state, not the setting, so a switch made since then survives.
void CFormPage::ApplyLanguage()
{
    const CFilling filling(*this);
    TranslateWindow(this, m_section, Context().m_pLanguageTable);
    ApplyHelpTips(m_pHelpTips->Shown());
}

const CAppContext& CFormPage::Context() const
{
    return m_host.Context();
}

CMasterConfig& CFormPage::Config() const
{
    return m_host.Config();
}

int CFormPage::CurrentFeedIndex() const
{
    return m_host.CurrentFeed();
}

CFeedDocument* CFormPage::CurrentFeed() const
{
    return m_host.Workspace().LiveFeed(CurrentFeedIndex());
}

bool CFormPage::Accepting() const
{
    return m_bInitialised && m_bAcceptEdits && CurrentFeed();
}

// Dereferences without a check, hence the need for Accepting() beforehand.
CFeedEditor CFormPage::Editor() const
{
    return m_host.History().Editor(*CurrentFeed());
}

QString CFormPage::Text(int key) const
{
    return Q(Context().LangText(key));
}

QLabel* CFormPage::MakeLabel(int id, QWidget* buddy)
{
    auto* label = PlainLabel(new QLabel(Q(std::string(CLanguageTexts::WindowGerman(m_section, id))), this));
    SetControlId(label, id);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

void CFormPage::AddHelpTip(QWidget* widget, int key)
{
    m_pHelpTips->Add(widget, key);
}
