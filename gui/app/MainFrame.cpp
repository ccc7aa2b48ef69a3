#include "gui/app/MainFrame.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/app/UpdateCheck.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "gui/app/ProblemLocator.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FormFeedInfo.h"
#include "gui/publish/DlgExport.h"
#include "gui/publish/DlgFTPUpload.h"
#include "gui/validate/FeedCheckBar.h"
#include "gui/validate/ProblemListModel.h"
#include "gui/web/DlgPreview.h"
#include "gui/web/FormWelcome.h"
#include "gui/workspace/DlgLeftTree.h"
#include "gui/workspace/DlgOptions.h"
#include "gui/workspace/XPropertySheet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoGroup>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CommandInfo {
    int id;
    int menuKey;
    const char* shortcut;  // null: none
    int accelKey;  // 0: no accelerator text
    int descriptionKey;
    const char* icon;  // freedesktop name, also the bundled fallback's file name; null: none
};

// The command table; the texts are the language texts of the keys. Undo and redo work on the
// feed's history; the other edit commands show their keys but leave the keys to the edit boxes.
constexpr CommandInfo kCommands[] = {
    {kWizard, 38004, "Ctrl+W", 45001, 41001, "tools-wizard"},
    {kNewFeed, 38005, "Ctrl+N", 45002, 41002, "document-new"},
    {kOpenFeed, 38006, "Ctrl+O", 45003, 41003, "document-open"},
    {kSave, 38007, "Ctrl+S", 45004, 41004, "document-save"},
    {kSaveAs, 38008, nullptr, 0, 41005, "document-save-as"},
    {kDelete, 38009, "Ctrl+D", 45005, 41006, "edit-delete"},
    {kUpload, 38011, "Ctrl+U", 45006, 41007, "document-send"},
    {kExport, 38013, "Ctrl+E", 45007, 41008, "document-export"},
    {kPreview, 38026, "Ctrl+P", 45008, 41025, "document-print-preview"},
    {kCheckFeed, 38028, "F7", 45020, 41027, "tools-check-spelling"},
    {kExit, 38012, "Ctrl+Q", 45009, 41009, "application-exit"},
    {kUndo, 38020, "Ctrl+Z", 45010, 41019, "edit-undo"},
    {kRedo, 38029, "Ctrl+Y", 45021, 41028, "edit-redo"},
    {kCut, 38021, nullptr, 45011, 41020, "edit-cut"},
    {kCopy, 38022, nullptr, 45012, 41021, "edit-copy"},
    {kPaste, 38023, nullptr, 45013, 41022, "edit-paste"},
    {kClear, 38024, nullptr, 45014, 41023, "edit-clear"},
    {kSelectAll, 38025, nullptr, 45019, 41024, "edit-select-all"},
    {kToggleToolBar, 38001, nullptr, 0, 41016, nullptr},
    {kToggleNavigation, 38002, nullptr, 0, 41017, nullptr},
    {kToggleStatusBar, 38003, nullptr, 0, 41018, nullptr},
    {kHtmlEditor, 38014, "Ctrl+H", 45015, 41010, "text-html"},
    {kOptions, 38027, nullptr, 0, 41026, "preferences-system"},
    {kSupportForum, 38015, "F1", 45016, 41011, "help-browser"},
    {kCheckUpdates, 38016, nullptr, 0, 41012, "system-software-update"},
    {kAbout, 38017, nullptr, 0, 41013, "help-about"},
};

// The keys of the menu titles.
constexpr int kMenuTitles[] = {40001, 40002, 40003, 40004, 40005};

constexpr int kSeparator = 0;
// Menu entries; 0 is a separator.
const std::initializer_list<int> kMenuEntries[] = {
    {kWizard, kSeparator, kNewFeed, kOpenFeed, kSeparator, kSave, kSaveAs, kSeparator, kDelete, kSeparator, kUpload,
        kSeparator, kExport, kSeparator, kPreview, kCheckFeed, kSeparator, kExit},
    {kUndo, kRedo, kSeparator, kCut, kCopy, kPaste, kClear, kSeparator, kSelectAll},
    {kToggleToolBar, kToggleNavigation, kToggleStatusBar},
    {kHtmlEditor, kOptions},
    {kSupportForum, kCheckUpdates, kSeparator, kAbout},
};

const std::initializer_list<int> kToolBarEntries = {
    kWizard,
    kSeparator,
    kNewFeed,
    kOpenFeed,
    kSeparator,
    kSave,
    kSaveAs,
    kSeparator,
    kUndo,
    kRedo,
    kSeparator,
    kDelete,
    kSeparator,
    kUpload,
    kSeparator,
    kExport,
    kSeparator,
    kPreview,
    kSeparator,
    kHtmlEditor,
    kSeparator,
    kOptions,
    kSeparator,
    kSupportForum,
    kCheckUpdates,
    kAbout,
};

constexpr int kViewIds[] = {
    CDlgLeftTree::kWelcomeView,
    CDlgLeftTree::kChannelView,
    CDlgLeftTree::kArticleView,
    CDlgLeftTree::kFeedInfoView,
};

QString IdName(int id)
{
    return QString::number(id);
}

// Addresses come from language files: only web and mail addresses are handed to the desktop.
void OpenWebAddress(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(url);
    QApplication::restoreOverrideCursor();
}

QString Link(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

// What a command is called on its own, as a toolbar button tells it: "Ö&ffnen...\tStrg + O"
// is "Öffnen".
QString CommandName(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

QFrame* EtchedLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

struct CMainFrame::EditTarget {
    QLineEdit* line = nullptr;
    QTextEdit* text = nullptr;
    QPlainTextEdit* plain = nullptr;

    explicit operator bool() const { return line || text || plain; }

    // The edit box that has the focus in the window, if the focus is in one.
    static EditTarget Focused(const QWidget* window)
    {
        EditTarget target;
        QWidget* focus = window->focusWidget();
        if (auto* combo = qobject_cast<QComboBox*>(focus))
            focus = combo->lineEdit();
        if (!focus)
            return target;
        target.line = qobject_cast<QLineEdit*>(focus);
        target.text = qobject_cast<QTextEdit*>(focus);
        target.plain = qobject_cast<QPlainTextEdit*>(focus);
        return target;
    }

    bool ReadOnly() const { return line ? line->isReadOnly() : text ? text->isReadOnly() : plain->isReadOnly(); }
    bool HasSelection() const
    {
        if (line)
            return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        return text ? text->textCursor().hasSelection() : plain->textCursor().hasSelection();
    }
    bool HasText() const
    {
        return line ? !line->text().isEmpty() : text ? !text->document()->isEmpty() : !plain->document()->isEmpty();
    }

    bool Enabled(int id) const
    {
        switch (id) {
        case kCut:
        case kClear:
            return !ReadOnly() && HasSelection();
        case kCopy:
            return HasSelection();
        case kPaste:
            return !ReadOnly() && !QApplication::clipboard()->text().isEmpty();
        case kSelectAll:
            return HasText();
        default:
            return false;
        }
    }

    void Run(int id) const
    {
        if (!Enabled(id))
            return;
        switch (id) {
        case kCut:
            line ? line->cut() : text ? text->cut() : plain->cut();
            break;
        case kCopy:
            line ? line->copy() : text ? text->copy() : plain->copy();
            break;
        case kPaste:
            line ? line->paste() : text ? text->paste() : plain->paste();
            break;
        case kClear:
            if (line)
                line->del();
            else if (text)
                text->textCursor().removeSelectedText();
            else
                plain->textCursor().removeSelectedText();
            break;
        case kSelectAll:
            line ? line->selectAll() : text ? text->selectAll() : plain->selectAll();
            break;
        default:
            break;
        }
    }
};

CMainFrame::CMainFrame(IWorkspaceHost& host, bool withWebViews, QWidget* parent) : QMainWindow(parent), m_host(host)
{
    InitResources();
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    FitMinimumSize();

    CreateCommands();
    statusBar()->setObjectName(IdName(kStatusBarId));
    CreateViews(withWebViews);
    CreateMenus();
    CreateNavigation();
    CreateProblemBar();
    CreateToolBar();
    SetCommandTexts();
    ConnectCommands();
    RestoreLayout();
    setWindowTitle(Q(Context().LangText(TextKey::kProgramName)));
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    if (m_updateCheck.joinable())
        m_updateCheck.join();
    // Hiding the children while the window is torn down must not reach the handlers.
    disconnect(qApp, nullptr, this, nullptr);
    for (QObject* sender :
        std::initializer_list<QObject*> {m_pToolBar, m_pNavigationBar, m_pLeftTree, m_pLeftTree->Tree(), m_pProblemBar})
        sender->disconnect(this);
}

const CAppContext& CMainFrame::Context() const
{
    return m_host.Context();
}

QAction* CMainFrame::Command(int id) const
{
    return findChild<QAction*>(IdName(id), Qt::FindDirectChildrenOnly);
}

QMenu* CMainFrame::Menu(int index) const
{
    return index >= 0 && index < 5 ? m_pMenus[index] : nullptr;
}

QWidget* CMainFrame::View(int viewId) const
{
    return m_pViews->findChild<QWidget*>(IdName(viewId), Qt::FindDirectChildrenOnly);
}

void CMainFrame::CreateCommands()
{
    for (const CommandInfo& info : kCommands) {
        auto* action = new QAction(this);
        action->setObjectName(IdName(info.id));
        if (info.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        if (info.icon) {
            const QString name = QString::fromLatin1(info.icon);
            action->setIcon(QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name))));
        }
        addAction(action);
    }
    for (int id : {kToggleToolBar, kToggleNavigation, kToggleStatusBar})
        Command(id)->setCheckable(true);
    // Redo also under the other usual key.
    Command(kRedo)->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
}

void CMainFrame::SetCommandTexts()
{
    const CAppContext& context = Context();
    for (const CommandInfo& info : kCommands) {
        QAction* action = Command(info.id);
        QString text = Q(context.LangText(info.menuKey));
        if (info.accelKey)
            text += QLatin1Char('\t') + Q(context.LangText(info.accelKey));
        action->setText(text);
        action->setIconText(CommandName(text));
        const QString description = Q(context.LangText(info.descriptionKey));
        action->setToolTip(PlainTip(description));
        action->setStatusTip(description);
    }
    for (int i = 0; i < 5; ++i)
        m_pMenus[i]->setTitle(Q(context.LangText(kMenuTitles[i])));
    m_pNavigationBar->setWindowTitle(Q(context.LangText(TextKey::kNavigationPane)));
}

void CMainFrame::CreateMenus()
{
    for (int i = 0; i < 5; ++i) {
        m_pMenus[i] = menuBar()->addMenu(QString());
        for (int id : kMenuEntries[i]) {
            if (id == kSeparator)
                m_pMenus[i]->addSeparator();
            else
                m_pMenus[i]->addAction(Command(id));
        }
    }
    connect(m_pMenus[0], &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    connect(m_pMenus[1], &QMenu::aboutToShow, this, &CMainFrame::UpdateEditCommands);
    connect(m_pMenus[2], &QMenu::aboutToShow, this, &CMainFrame::UpdateViewChecks);
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(IdName(kToolBarId));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : kToolBarEntries) {
        if (id == kSeparator)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(Command(id));
    }
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateViewChecks);
}

void CMainFrame::CreateViews(bool withWebViews)
{
    m_withWebViews = withWebViews;
    m_pViews = new QStackedWidget(this);
    setCentralWidget(m_pViews);
    for (int id : kViewIds) {
        QWidget* view = nullptr;
        switch (id) {
        case CDlgLeftTree::kChannelView:
            view = m_pChannelView = new CFormFeed(m_host, m_pViews);
            break;
        case CDlgLeftTree::kArticleView:
            view = m_pArticleView = new CFormFeedArticles(m_host, m_pViews);
            break;
        case CDlgLeftTree::kFeedInfoView:
            view = m_pFeedInfoView = new CFormFeedInfo(m_host, m_pViews);
            break;
        default:
            if (withWebViews) {
                view = new QWidget(m_pViews);
                auto* holder = new QVBoxLayout(view);
                holder->setContentsMargins(0, 0, 0, 0);
            } else {
                auto* empty = new QLabel(m_pViews);
                empty->setAlignment(Qt::AlignCenter);
                view = empty;
            }
            break;
        }
        view->setObjectName(IdName(id));
        m_pViews->addWidget(view);
    }
    m_currentViewId = CDlgLeftTree::kWelcomeView;
    m_pViews->setCurrentWidget(View(m_currentViewId));
}

void CMainFrame::CreateWelcomePage()
{
    if (!m_withWebViews || m_pWelcome || m_destroyed || m_currentViewId != CDlgLeftTree::kWelcomeView || !isVisible())
        return;
    QWidget* view = View(CDlgLeftTree::kWelcomeView);
    m_pWelcome = new CFormWelcome(Context(), view);
    view->layout()->addWidget(m_pWelcome);
}

void CMainFrame::CreateNavigation()
{
    m_pNavigationBar = new QDockWidget(this);
    m_pNavigationBar->setObjectName(IdName(kNavigationBarId));
    m_pNavigationBar->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pLeftTree = new CDlgLeftTree(m_host, m_pNavigationBar);
    m_pNavigationBar->setWidget(m_pLeftTree);
    connect(m_pNavigationBar, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateViewChecks);
}

void CMainFrame::CreateProblemBar()
{
    m_pProblemBar = new CFeedCheckBar(m_host, this);
    m_pProblemBar->setObjectName(IdName(kCheckFeed));
    m_pProblemBar->hide();
    m_pLocator = std::make_unique<CProblemLocator>(m_host, *m_pChannelView, *m_pArticleView, *m_pFeedInfoView);
}

void CMainFrame::OnProblemActivated(int feedIndex, int row)
{
    if (const CFeedProblem* problem = m_pProblemBar->Model()->Problem(row))
        m_pLocator->Show(feedIndex, *problem);
}

void CMainFrame::OnStepReplayed(int feedIndex, const CFeedChangeNotes& notes)
{
    m_pLocator->ShowChange(feedIndex, notes);
    // The flags follow the history only once the step is through.
    QTimer::singleShot(0, this, [this, feedIndex] { m_pLeftTree->UpdateFeedLabel(feedIndex); });
}

void CMainFrame::UpdateUndoTexts()
{
    const CAppContext& context = Context();
    const QUndoGroup* group = m_host.History().Group();
    const std::pair<int, QString> commands[] = {{kUndo, group->undoText()}, {kRedo, group->redoText()}};
    const int named[] = {49060, 49061};
    const int plain[] = {38020, 38029};
    const int accel[] = {45010, 45021};
    for (size_t i = 0; i < 2; ++i) {
        const auto& [id, step] = commands[i];
        QString text = step.isEmpty() ? Q(context.LangText(plain[i]))
                                      : Q(context.LangText(named[i])).replace(QStringLiteral("%s"), step);
        text += QLatin1Char('\t') + Q(context.LangText(accel[i]));
        Command(id)->setText(text);
        Command(id)->setIconText(CommandName(text));
    }
    Command(kUndo)->setEnabled(group->canUndo());
    Command(kRedo)->setEnabled(group->canRedo());
}

void CMainFrame::ConnectCommands()
{
    CDlgLeftTree* tree = m_pLeftTree;
    connect(Command(kNewFeed), &QAction::triggered, tree, &CDlgLeftTree::NewFeed);
    connect(Command(kOpenFeed), &QAction::triggered, tree, &CDlgLeftTree::OpenFeed);
    connect(Command(kSave), &QAction::triggered, tree, &CDlgLeftTree::SaveSelection);
    connect(Command(kSaveAs), &QAction::triggered, tree, &CDlgLeftTree::SaveSelectionAs);
    connect(Command(kDelete), &QAction::triggered, tree, &CDlgLeftTree::DeleteSelection);
    connect(Command(kUpload), &QAction::triggered, tree, &CDlgLeftTree::UploadSelection);
    connect(Command(kExport), &QAction::triggered, tree, &CDlgLeftTree::ExportSelection);
    connect(Command(kPreview), &QAction::triggered, tree, &CDlgLeftTree::PreviewCurrentFeed);
    connect(Command(kWizard), &QAction::triggered, this, &CMainFrame::OnWizard);
    connect(Command(kExit), &QAction::triggered, this, [this] { RunExitSequence(false); });
    for (int id : {kCut, kCopy, kPaste, kClear, kSelectAll})
        connect(Command(id), &QAction::triggered, this, [this, id] { RouteEdit(id); });
    CFeedHistory& history = m_host.History();
    connect(Command(kUndo), &QAction::triggered, history.Group(), &QUndoGroup::undo);
    connect(Command(kRedo), &QAction::triggered, history.Group(), &QUndoGroup::redo);
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(history.Group(), signal, this, &CMainFrame::UpdateUndoTexts);
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(history.Group(), signal, this, &CMainFrame::UpdateUndoTexts);
    // The tree's label and the problem list follow every change; the views follow it themselves.
    connect(&history, &CFeedHistory::Changed, this, [this](int feedIndex) {
        m_pLeftTree->UpdateFeedLabel(feedIndex);
        m_pProblemBar->OnFeedEdited(feedIndex);
    });
    connect(&history, &CFeedHistory::StepReplayed, this, &CMainFrame::OnStepReplayed);
    // Typing into a field is one step until the focus leaves it.
    connect(qApp, &QApplication::focusChanged, &history, &CFeedHistory::EndTyping);
    // The edit boxes' own undo would take Ctrl+Z from the history.
    qApp->installEventFilter(this);
    connect(Command(kToggleToolBar), &QAction::triggered, m_pToolBar, &QWidget::setVisible);
    connect(Command(kToggleNavigation), &QAction::triggered, m_pNavigationBar, &QWidget::setVisible);
    connect(Command(kToggleStatusBar), &QAction::triggered, this, [this](bool visible) {
        statusBar()->setVisible(visible);
        UpdateViewChecks();
    });
    connect(Command(kSupportForum), &QAction::triggered, this, &CMainFrame::OnSupportForum);
    connect(Command(kCheckUpdates), &QAction::triggered, this, &CMainFrame::OnCheckUpdates);
    connect(Command(kAbout), &QAction::triggered, this, &CMainFrame::OnAbout);
    connect(Command(kOptions), &QAction::triggered, this, &CMainFrame::OnOptions);

    connect(tree, &CDlgLeftTree::ViewRequested, this, &CMainFrame::ShowView);
    connect(tree, &CDlgLeftTree::TitleRequested, this, &QWidget::setWindowTitle);
    connect(tree, &CDlgLeftTree::StatusMessage, this, &CMainFrame::ShowStatus);
    connect(tree, &CDlgLeftTree::PagesRefreshRequested, this, &CMainFrame::OnPagesRefreshRequested);
    connect(tree, &CDlgLeftTree::ArticleViewRequested, m_pArticleView, &CFormFeedArticles::ShowArticleView);
    connect(tree, &CDlgLeftTree::UploadRequested, this, [this](const QStringList& files, const QStringList& folders) {
        CDlgFTPUpload::Run(m_host, files, folders, this);
    });
    connect(tree, &CDlgLeftTree::ExportRequested, this, [this](int feed) { CDlgExport::Run(m_host, feed, this); });
    connect(tree, &CDlgLeftTree::PreviewRequested, this, [this](int feed) { CDlgPreview::Run(m_host, feed, this); });
    connect(Command(kHtmlEditor), &QAction::triggered, this, &CMainFrame::OnHtmlEditor);

    // The problem list follows the feed shown, its edits and its saves.
    CFeedCheckBar* problems = m_pProblemBar;
    connect(Command(kCheckFeed), &QAction::triggered, problems, &CFeedCheckBar::Open);
    connect(tree, &CDlgLeftTree::FeedSaved, problems, &CFeedCheckBar::OnFeedSaved);
    connect(problems, &CFeedCheckBar::ProblemActivated, this, &CMainFrame::OnProblemActivated);
    // The HTML editor's state follows the tab and the article shown.
    connect(m_pChannelView->Tabs(), &QTabWidget::currentChanged, this, &CMainFrame::UpdateCommandStates);
    connect(m_pArticleView->Tabs(), &QTabWidget::currentChanged, this, &CMainFrame::UpdateCommandStates);
    connect(m_pArticleView->List()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &CMainFrame::UpdateCommandStates);
    // Connected after the tree's own handlers, which set the current feed first.
    connect(tree->Tree(), &QTreeWidget::itemSelectionChanged, this, &CMainFrame::UpdateCommandStates);
    connect(tree->Tree(), &QTreeWidget::currentItemChanged, this, &CMainFrame::UpdateCommandStates);
    connect(tree->Tree(), &QTreeWidget::itemSelectionChanged, problems, &CFeedCheckBar::FollowCurrentFeed);
    connect(tree->Tree(), &QTreeWidget::itemSelectionChanged, this, [this] {
        m_host.History().DropRemoved();
        m_host.History().SetActiveFeed(m_host.CurrentFeed());
    });
    // A feed written whole is at its saved state; its history stays.
    connect(tree, &CDlgLeftTree::FeedSaved, this, [this](int feedIndex) {
        const CFeedDocument* feed = m_host.Workspace().LiveFeed(feedIndex);
        if (feed && !feed->m_changed && !feed->m_archiveChanged)
            m_host.History().MarkSaved(feedIndex);
    });
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::UpdateEditCommands);
}

void CMainFrame::RestoreLayout()
{
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_pNavigationBar);
    // The navigation pane keeps the whole height: the problem list stands under the pages only.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, m_pProblemBar);
    resize(kDefaultWidth, kDefaultHeight);
    resizeDocks({m_pNavigationBar}, {kNavigationWidth}, Qt::Horizontal);
    const QByteArray geometry = CLayoutSettings::MainWindowGeometry();
    const QByteArray state = CLayoutSettings::MainWindowState();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    if (!state.isEmpty())
        restoreState(state);
}

void CMainFrame::ShowView(int viewId)
{
    if (viewId == m_currentViewId)
        return;
    QWidget* view = View(viewId);
    if (!view)
        return;
    m_pViews->setCurrentWidget(view);
    m_currentViewId = viewId;
    CreateWelcomePage();
    UpdateCommandStates();
}

void CMainFrame::ShowStatus(const QString& text)
{
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void CMainFrame::OnPagesRefreshRequested(int pages)
{
    switch (pages) {
    case CDlgLeftTree::kChannelPages:
        m_pChannelView->RefreshFromFeed();
        break;
    case CDlgLeftTree::kFeedInfoPages:
        m_pFeedInfoView->RefreshFromFeed();
        break;
    default:
        break;
    }
}

bool CMainFrame::HtmlEditorAvailable() const
{
    if (m_currentViewId == CDlgLeftTree::kChannelView)
        return m_pChannelView->CanEditHtml();
    if (m_currentViewId == CDlgLeftTree::kArticleView)
        return m_pArticleView->CanEditHtml();
    return false;
}

void CMainFrame::OnHtmlEditor()
{
    if (m_currentViewId == CDlgLeftTree::kChannelView && m_pChannelView->CanEditHtml())
        m_pChannelView->EditHtml();
    else if (m_currentViewId == CDlgLeftTree::kArticleView && m_pArticleView->CanEditHtml())
        m_pArticleView->EditHtml();
}

void CMainFrame::UpdateCommandStates()
{
    for (const CommandInfo& info : kCommands)
        Command(info.id)->setEnabled(true);

    const QTreeWidget* tree = m_pLeftTree->Tree();
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    const QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.constFirst();
    const bool childSelected = item && item->parent() && item->parent() != m_pLeftTree->RootItem();
    Command(kDelete)->setEnabled(!childSelected);
    Command(kPreview)->setEnabled(m_host.CurrentFeed() >= 0);
    Command(kHtmlEditor)->setEnabled(HtmlEditorAvailable());
    UpdateEditCommands();
    UpdateViewChecks();
}

void CMainFrame::UpdateEditCommands()
{
    const EditTarget target = EditTarget::Focused(this);
    for (int id : {kCut, kCopy, kPaste, kClear, kSelectAll})
        Command(id)->setEnabled(target && target.Enabled(id));
    UpdateUndoTexts();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The welcome page is made once the window has been painted for the first time.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &CMainFrame::CreateWelcomePage);
    }
    // An edit box asks to keep Ctrl+Z and Ctrl+Y for its own undo; the window's history takes them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (int id : {kUndo, kRedo}) {
            for (const QKeySequence& shortcut : Command(id)->shortcuts()) {
                if (shortcut == pressed && isAncestorOf(qobject_cast<QWidget*>(watched)))
                    return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::RouteEdit(int id)
{
    if (const EditTarget target = EditTarget::Focused(this))
        target.Run(id);
    UpdateEditCommands();
}

void CMainFrame::UpdateViewChecks()
{
    Command(kToggleToolBar)->setChecked(m_pToolBar->isVisibleTo(this));
    Command(kToggleNavigation)->setChecked(m_pNavigationBar->isVisibleTo(this));
    Command(kToggleStatusBar)->setChecked(statusBar()->isVisibleTo(this));
}

void CMainFrame::OpenProposedFile(const QString& path)
{
    m_pLeftTree->OpenProposedFile(path);
}

void CMainFrame::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (isHidden())
        showNormal();
    raise();
    activateWindow();
}

bool CMainFrame::ConfirmExit(bool shutdown)
{
    const CAppContext& context = Context();
    CMasterConfig& config = m_host.Config();
    if (!shutdown && config.m_askOnExit) {
        const std::string question = context.LangText(TextKey::kReallyQuit);
        if (context.m_pPrompts->AskOnExit(question, config.m_askOnExit) != IPrompts::Ok)
            return false;
    }
    return m_host.Workspace().AskBeforeClose(shutdown, m_pendingSaves);
}

bool CMainFrame::RunExitSequence(bool shutdown)
{
    if (m_closeApproved)
        return true;
    if (!ConfirmExit(shutdown))
        return false;
    m_closeApproved = true;
    m_shutdown = shutdown;
    close();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_closeApproved && !ConfirmExit(false)) {
        event->ignore();
        return;
    }
    m_closeApproved = true;
    OnDestroyWindow();
    event->accept();
}

// Whatever takes time is done once the window has gone: the user is done with it.
void CMainFrame::OnDestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_pLeftTree->StoreExpandedStates();
    CLayoutSettings::SetMainWindowLayout(saveState(), saveGeometry());
    hide();
    emit Closing();
    CWorkspace& workspace = m_host.Workspace();
    workspace.SaveChanged(std::exchange(m_pendingSaves, {}), m_shutdown);
    m_host.Config().Save(m_host.ConfigPath(), m_host.Context(), workspace.Entries());
    emit Closed();
}

void CMainFrame::ApplyLanguage()
{
    const CAppContext& context = Context();
    if (m_pWelcome)
        m_pWelcome->BuildWelcomePage();
    // The rebuilt tree opens the nodes as the feeds remember them: the user's latest choice.
    m_pLeftTree->StoreExpandedStates();
    m_pLeftTree->RebuildTree();
    SetCommandTexts();
    TranslateWindow(View(CDlgLeftTree::kWelcomeView), kSectionWelcome, context.m_pLanguageTable);
    // The editing views translate their pages themselves, each page with its own section.
    m_pChannelView->ApplyLanguage();
    m_pArticleView->ApplyLanguage();
    m_pFeedInfoView->ApplyLanguage();
    m_pProblemBar->ApplyLanguage();
    TranslateWindow(m_pLeftTree, CDlgLeftTree::kLanguageSection, context.m_pLanguageTable);
    if (m_pOptionsWindow)
        m_pOptionsWindow->ApplyLanguage();
    UpdateCommandStates();
}

void CMainFrame::ApplyHelpTips(bool show)
{
    m_pChannelView->ApplyHelpTips(show);
    m_pArticleView->ApplyHelpTips(show);
    m_pFeedInfoView->ApplyHelpTips(show);
}

QSize CMainFrame::MinimumSizeFor(const QRect& available, const QMargins& frame)
{
    if (!available.isValid())
        return {kDefaultWidth, kDefaultHeight};
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    return {std::clamp(width, 0, kDefaultWidth), std::clamp(height, 0, kDefaultHeight)};
}

// On a small screen the window's title bar comes on top of the minimum: the status bar would be
// lost below the screen's edge even when the window is maximised.
void CMainFrame::FitMinimumSize()
{
    const QScreen* shownOn = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
    setMinimumSize(MinimumSizeFor(shownOn ? shownOn->availableGeometry() : QRect(), margins));
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FitMinimumSize();
    if (QWindow* window = windowHandle(); window && !m_pWatchedScreen) {
        auto watch = [this](QScreen* shownOn) {
            if (m_pWatchedScreen)
                disconnect(m_pWatchedScreen, nullptr, this, nullptr);
            m_pWatchedScreen = shownOn;
            if (shownOn)
                connect(shownOn, &QScreen::availableGeometryChanged, this, &CMainFrame::FitMinimumSize);
            FitMinimumSize();
        };
        connect(window, &QWindow::screenChanged, this, watch);
        watch(window->screen());
        if (m_withWebViews && !m_pWelcome)
            window->installEventFilter(this);
    }
}

void CMainFrame::OnSupportForum()
{
    OpenWebAddress(Q(Context().LangText(kSupportForumKey)));
}

// The check waits up to ten seconds for the maker's server: it runs in a thread of its own, and
// its answer is shown when it comes. A second request while one runs is dropped.
void CMainFrame::OnCheckUpdates()
{
    if (m_pUpdateCheck)
        return;
    if (m_updateCheck.joinable())
        m_updateCheck.join();
    m_pUpdateCheck = std::make_unique<CUpdateCheck>(Context());
    m_updateCheck = std::thread([this, check = m_pUpdateCheck.get()] {
        const CUpdateCheck::Result result = check->Check();
        QMetaObject::invokeMethod(
            this, [this, result] { ShowUpdateResult(result); }, Qt::QueuedConnection);
    });
}

void CMainFrame::ShowUpdateResult(const CUpdateCheck::Result& result)
{
    const std::unique_ptr<CUpdateCheck> check = std::move(m_pUpdateCheck);
    if (!check || m_destroyed)
        return;
    const CAppContext& context = Context();
    if (result.m_outcome == CUpdateCheck::Outcome::NewerAvailable) {
        if (context.m_pPrompts->AskYesNo(check->QuestionText(result)) == IPrompts::Yes)
            OpenWebAddress(Q(result.m_downloadPage));
    } else {
        const bool answered = result.m_outcome != CUpdateCheck::Outcome::Unreachable;
        context.m_pPrompts->Message(check->ResultText(result), answered ? IPrompts::Information : IPrompts::Warning);
    }
}

std::unique_ptr<QDialog> CMainFrame::CreateAboutBox()
{
    const CAppContext& context = Context();
    const QString nameAndVersion =
        QStringLiteral("%1 %2").arg(Q(context.LangText(TextKey::kProgramName)), Q(context.m_versionText));

    auto dialog = std::make_unique<QDialog>(this);
    dialog->setWindowTitle(Q(context.LangText(TextKey::kAboutTitle)) + QLatin1Char(' ') + nameAndVersion);

    auto* icon = new QLabel(dialog.get());
    icon->setPixmap(windowIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto* name = PlainLabel(new QLabel(nameAndVersion, dialog.get()));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* copyright = PlainLabel(new QLabel(Q(context.LangText(TextKey::kAboutCopyright)), dialog.get()));

    auto linkLabel = [&dialog](const QString& html, const QString& toolTip) {
        auto* label = new QLabel(html, dialog.get());
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        label->setOpenExternalLinks(true);
        label->setToolTip(toolTip);
        return label;
    };
    const QString web = Q(context.LangText(kWebSiteKey));
    const QString mail = Q(context.LangText(kSupportMailKey));
    auto* links = new QGridLayout;
    links->addWidget(PlainLabel(new QLabel(Q(context.LangText(TextKey::kAboutWeb)), dialog.get())), 0, 0);
    links->addWidget(linkLabel(Link(web, web), Q(context.LangText(TextKey::kAboutWebLink))), 0, 1);
    links->addWidget(PlainLabel(new QLabel(Q(context.LangText(TextKey::kAboutMail)), dialog.get())), 1, 0);
    links->addWidget(
        linkLabel(Link(QStringLiteral("mailto:") + mail, mail), Q(context.LangText(TextKey::kAboutMailLink))), 1, 1);
    links->setColumnStretch(1, 1);

    const QString translatorMail = Q(m_host.TranslatorMail());
    auto* credit = PlainLabel(new QLabel(Q(context.LangText(TextKey::kAboutTranslatedBy)), dialog.get()));
    auto* translator = PlainLabel(new QLabel(Q(m_host.TranslatorName()), dialog.get()));
    auto* translatorLink = linkLabel(Link(QStringLiteral("mailto:") + translatorMail, translatorMail), QString());

    auto* buttons = new QDialogButtonBox(dialog.get());
    QPushButton* ok = buttons->addButton(Q(context.LangText(TextKey::kAboutOk)), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);

    auto* column = new QVBoxLayout;
    column->addWidget(name);
    column->addWidget(copyright);
    column->addWidget(EtchedLine(dialog.get()));
    column->addLayout(links);
    column->addWidget(EtchedLine(dialog.get()));
    column->addWidget(credit);
    column->addWidget(translator);
    column->addWidget(translatorLink);
    column->addStretch(1);
    column->addWidget(buttons);

    auto* layout = new QHBoxLayout(dialog.get());
    layout->setContentsMargins(13, 13, 13, 13);
    layout->setSpacing(13);
    layout->addWidget(icon);
    layout->addLayout(column, 1);
    return dialog;
}

void CMainFrame::OnAbout()
{
    const std::unique_ptr<QDialog> about = CreateAboutBox();
    about->exec();
}

std::unique_ptr<CXPropertySheet> CMainFrame::CreateWizard()
{
    auto sheet = std::make_unique<CXPropertySheet>(m_host, this);
    connect(sheet.get(), &CXPropertySheet::FeedFinished, m_pLeftTree, &CDlgLeftTree::AddNewFeedNode);
    return sheet;
}

void CMainFrame::OnWizard()
{
    const std::unique_ptr<CXPropertySheet> sheet = CreateWizard();
    sheet->exec();
}

std::unique_ptr<CDlgOptions> CMainFrame::CreateOptionsWindow()
{
    auto dialog = std::make_unique<CDlgOptions>(m_host, this);
    m_pOptionsWindow = dialog.get();
    connect(dialog.get(), &CDlgOptions::ToolTipsSwitched, this, &CMainFrame::ApplyHelpTips);
    return dialog;
}

void CMainFrame::OnOptions()
{
    const std::unique_ptr<CDlgOptions> dialog = CreateOptionsWindow();
    dialog->exec();
}
