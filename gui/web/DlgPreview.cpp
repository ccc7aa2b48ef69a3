/*
 * Shows a feed in an embedded browser, either as its XML or as rendered by one of the export
 * templates. The constructor has m_files write the feed and one result per template to disk, fills
 * the style list in the same order and gives the page the list of files it may show. Choosing a
 * style loads the matching file; a file the browser wants to download is shown as plain text
 * instead. The files live as long as the dialog is open and are removed in done.
 */
#include "gui/web/DlgPreview.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/web/GuardedWebPage.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionPreview, id)));
}

// One row per toolbar button: its control id, the page action it triggers, the text key of its
// name and its icon. The icon name serves twice, as a theme icon and as the file under :/publish/
// used when the theme lacks it.
struct BrowserControl {
    int id;
    QWebEnginePage::WebAction action;
    int nameKey;
    const char* icon;
};

constexpr BrowserControl kBrowserControls[] = {
    {CDlgPreview::kBackId, QWebEnginePage::Back, 46004, "go-previous"},
    {CDlgPreview::kForwardId, QWebEnginePage::Forward, 46005, "go-next"},
    {CDlgPreview::kStopId, QWebEnginePage::Stop, 46006, "process-stop"},
    {CDlgPreview::kRefreshId, QWebEnginePage::Reload, 46007, "view-refresh"},
};

}  // namespace

CDlgPreview::CDlgPreview(IWorkspaceHost& host, const CFeedDocument& feed, QWidget* parent)
    : QDialog(parent), m_files(host.Context()), m_pStyles(new QComboBox(this)), m_pBrowser(new QWebEngineView(this)),
      m_pPage(new CGuardedWebPage(CGuardedWebPage::kPicturesAndStyleSheets, m_pBrowser))
{
    InitResources();
    const CAppContext& context = host.Context();
    setWindowTitle(WindowText(0));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    setSizeGripEnabled(true);
    resize(760, 560);

    // Should the feed's copy be missing (no room in the user data folder), the browser says so
    // itself. Filled templates are UTF-8.
    m_pPage->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    m_pPage->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    connect(m_pPage->profile(), &QWebEngineProfile::downloadRequested, this, &CDlgPreview::ShowAsText);
    m_pBrowser->setPage(m_pPage);
    SetControlId(m_pBrowser, kBrowserId);

    auto* bar = new QHBoxLayout;
    for (const BrowserControl& info : kBrowserControls) {
        // The action belongs to the page, which enables and disables it as the history and loading
        // state change; the button follows through setDefaultAction.
        QAction* action = m_pPage->action(info.action);
        const QString name = Q(context.LangText(info.nameKey));
        action->setText(name);
        action->setToolTip(name);
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(info.icon),
            QIcon(QStringLiteral(":/publish/%1.svg").arg(QString::fromLatin1(info.icon)))));
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAccessibleName(name);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        SetControlId(button, info.id);
        bar->addWidget(button);
    }
    auto* styleLabel = PlainLabel(new QLabel(WindowText(kStyleLabelId), this));
    SetControlId(styleLabel, kStyleLabelId);
    styleLabel->setBuddy(m_pStyles);
    SetControlId(m_pStyles, kStyleListId);
    bar->addSpacing(12);
    bar->addWidget(styleLabel);
    bar->addWidget(m_pStyles, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    m_pOk = buttons->addButton(WindowText(kOkId), QDialogButtonBox::AcceptRole);
    SetControlId(m_pOk, kOkId);
    m_pOk->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pBrowser, 1);
    layout->addWidget(buttons);

    connect(m_pStyles, &QComboBox::activated, this, &CDlgPreview::ShowStyle);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Create has to run before StylePath is used, since that reads the paths from m_files.
    const std::vector<CPreviewFiles::Entry>& entries =
        m_files.Create(feed, CTemplateExport::List(context.m_programFolder + "templates/"));
    // The feed's own file comes first here and in the combo box, which is what shifts the template
    // entries by one in StylePath.
    QStringList shown {StylePath(0)};
    m_pStyles->addItem(QStringLiteral("XML"));
    for (const CPreviewFiles::Entry& entry : entries) {
        m_pStyles->addItem(Q(CPreviewFiles::StyleName(context, entry.m_templateFileName)));
        shown << Q(entry.m_path);
    }
    // The page must know its allowed files before ShowStyle starts the first load.
    m_pPage->SetAllowedFiles(shown);

    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
    m_pBrowser->setAccessibleName(windowTitle());
    m_pStyles->setCurrentIndex(0);
    // setCurrentIndex doesn't emit activated, which is reserved for choices by the user, so the
    // first page is loaded explicitly.
    ShowStyle(0);
}

void CDlgPreview::Run(IWorkspaceHost& host, int feedIndex, QWidget* parent)
{
    // A feed index that is no longer live opens no dialog at all.
    const CFeedDocument* feed = host.Workspace().LiveFeed(feedIndex);
    if (!feed)
        return;
    CDlgPreview dialog(host, *feed, parent);
    dialog.exec();
}

// Returns null for an id that none of the toolbar buttons carries.
QToolButton* CDlgPreview::BrowserButton(int id) const
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (::ControlId(button) == id)
            return button;
    }
    return nullptr;
}

// Turns a combo box row into a file path. Row 0 is the feed itself and row n is entry n - 1, so
// with three templates row 3 gives entry 2. A row outside the list, such as -1 or 4, falls back to
// the feed.
QString CDlgPreview::StylePath(int index) const
{
    const std::vector<CPreviewFiles::Entry>& entries = m_files.Entries();
    if (index <= 0 || static_cast<size_t>(index) > entries.size())
        return Q(m_files.FeedPath());
    return Q(entries[static_cast<size_t>(index) - 1].m_path);
}

void CDlgPreview::ShowStyle(int index)
{
    m_pBrowser->setUrl(QUrl::fromLocalFile(StylePath(index)));
}

// What the browser would rather save than show (a CSV file) is one of our files, shown as text.
// Nothing is ever saved.
void CDlgPreview::ShowAsText(QWebEngineDownloadRequest* download)
{
    // The address is taken before the request is cancelled. The cancel comes ahead of the checks,
    // so nothing is written to disk even when the file is refused or can't be opened.
    const QUrl url = download->url();
    download->cancel();
    if (!m_pPage->IsAllowedFile(url))
        return;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The permission is given directly before setContent, which starts a load of its own. The
    // file's address is passed along as the base of the content.
    m_pPage->AllowNextLoad();
    m_pPage->setContent(file.readAll(), QStringLiteral("text/plain;charset=utf-8"), url);
}

// OK, Escape and the close box all end here.
void CDlgPreview::done(int result)
{
    // Loading is stopped first, so the browser isn't still reading files that Remove is about to
    // delete.
    m_pBrowser->stop();
    m_files.Remove();
    QDialog::done(result);
}
