/*
 * Joins the page list and the page area in one window and passes signals between them: a page
 * chosen on the left is shown on the right, and the general page's tool tip switch is sent on as
 * the dialog's own signal. The dialog holds no copy of the settings; on closing it completes the
 * picture folder in the host's configuration.
 */
#include "gui/workspace/DlgOptions.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/TextKeys.h"
#include "gui/common/QtText.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/workspace/FormGeneral.h"
#include "gui/workspace/ViewSettingsLeft.h"
#include "gui/workspace/ViewSettingsRight.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

CDlgOptions::CDlgOptions(IWorkspaceHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_pLeft(new CViewSettingsLeft(host.Context(), this)),
      m_pRight(new CViewSettingsRight(host, this))
{
    setWindowTitle(Q(host.Context().LangText(TextKey::kProgramName)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    auto* pages = new QHBoxLayout;
    pages->addWidget(m_pLeft);
    pages->addWidget(m_pRight, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addWidget(buttons);
    resize(700, 520);

    connect(m_pLeft, &CViewSettingsLeft::PageChosen, m_pRight, &CViewSettingsRight::ShowPage);
    connect(m_pRight->General(), &CFormGeneral::ToolTipsSwitched, this, &CDlgOptions::ToolTipsSwitched);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void CDlgOptions::ApplyLanguage()
{
    m_pLeft->FillTexts();
    m_pRight->ApplyLanguage();
}

// OK and the title bar's close both keep every change made.
void CDlgOptions::done(int result)
{
    // A reference, so the slash lands in the configuration itself: "/home/pics" becomes
    // "/home/pics/". An empty folder stays empty, since a lone "/" would name the root.
    std::string& imageFolder = m_host.Config().m_imageReplPath;
    if (!imageFolder.empty() && imageFolder.back() != '/')
        imageFolder += '/';
    QDialog::done(result);
}
