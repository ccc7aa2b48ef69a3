#pragma once

#include "core/app/UpdateCheck.h"
#include "gui/common/CommandId.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <thread>
#include <vector>

class CDlgLeftTree;
class CFeedChangeNotes;
class CDlgOptions;
class CFeedCheckBar;
class CFormFeed;
class CFormFeedArticles;
class CFormFeedInfo;
class CFormWelcome;
class CProblemLocator;
class CXPropertySheet;
class QAction;
class QDialog;
class QDockWidget;
class QMenu;
class QStackedWidget;
class QScreen;
class QToolBar;
class IWorkspaceHost;
struct CAppContext;

// The program's window: menu bar, toolbar, the navigation pane docked on the left, the status
// bar, the page area on the right that shows one of four views, and the problem list docked
// under it. Owns the command table:
// every command is a QAction whose objectName is its command id. Runs the exit sequence and,
// when it closes, stores the expanded states and the layout, goes from the screen, and only then
// saves what the exit sequence left to save and the configuration.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    using enum CommandId;
    // Window ids of the bars: they double as the objectNames the layout is stored under.
    static constexpr int kNavigationBarId = 32772;
    static constexpr int kToolBarId = 32857;
    static constexpr int kStatusBarId = 59393;

    static constexpr int kDefaultWidth = 735;
    static constexpr int kDefaultHeight = 600;
    static constexpr int kNavigationWidth = 185;

    // withWebViews false leaves the welcome view without its web page (tests); with them, the
    // page is made once the window shows, so that the window needn't wait for the web engine.
    explicit CMainFrame(IWorkspaceHost& host, bool withWebViews = true, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command's action; null for an unknown id.
    QAction* Command(int id) const;
    QMenu* Menu(int index) const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    QDockWidget* NavigationBar() const { return m_pNavigationBar; }
    // The problem list of "Feed prüfen"; its objectName is the command's id.
    CFeedCheckBar* ProblemBar() const { return m_pProblemBar; }
    CDlgLeftTree* LeftTree() const { return m_pLeftTree; }
    CFormFeed* ChannelView() const { return m_pChannelView; }
    CFormFeedArticles* ArticleView() const { return m_pArticleView; }
    CFormFeedInfo* FeedInfoView() const { return m_pFeedInfoView; }

    // Switches the page area to one of the four views; other ids are ignored.
    void ShowView(int viewId);
    int CurrentViewId() const { return m_currentViewId; }
    QWidget* View(int viewId) const;

    // Enables every command as the selection and the focused edit box allow.
    void UpdateCommandStates();

    // The exit sequence: the exit question (not in shutdown mode), then the change prompt for
    // every changed feed. In shutdown mode every changed feed is saved without a prompt or a
    // message. True when the window closed; false when the user chose to keep working.
    bool RunExitSequence(bool shutdown);

    // The status bar's line; empty clears it.
    void ShowStatus(const QString& text);

    // A file handed over by a second start: offered for opening in the navigation pane.
    void OpenProposedFile(const QString& path);
    // Shows the window normally if it is hidden or minimised, raises and activates it.
    void BringToFront();

    // Shows every text in the current language again: menus, toolbar, pane caption, the tree,
    // the welcome page, the views and the open options window.
    void ApplyLanguage();
    // Switches the help tooltips of every page of the three editing views on or off.
    void ApplyHelpTips(bool show);

    // The about box, ready to be shown.
    std::unique_ptr<QDialog> CreateAboutBox();
    // The new-feed wizard, ready to be shown: its feed exists already, and Finish gives it its
    // node in the tree, selected.
    std::unique_ptr<CXPropertySheet> CreateWizard();
    // The options window, ready to be shown; the language switch and the tool tips reach it and
    // the views for as long as it is open.
    std::unique_ptr<CDlgOptions> CreateOptionsWindow();

    // The smallest size of the window on a screen: 735 x 600, but never more than the screen's
    // free area leaves beside the window's frame.
    static QSize MinimumSizeFor(const QRect& available, const QMargins& frame);

signals:
    // The exit sequence is done and the window is about to go: nothing more is to be asked.
    void Closing();
    // The window is gone, and the feeds and the configuration are saved.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The bars show no menu of their own.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    struct EditTarget;

    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateViews(bool withWebViews);
    // The welcome view's web page, made when the welcome view is first shown on screen.
    void CreateWelcomePage();
    void CreateNavigation();
    void CreateProblemBar();
    // Double-click on a problem: its field shown.
    void OnProblemActivated(int feedIndex, int row);
    // A step was undone or redone: its place is shown.
    void OnStepReplayed(int feedIndex, const CFeedChangeNotes& notes);
    // "Rückgängig: <step>" and "Wiederherstellen: <step>" from the history of the feed shown.
    void UpdateUndoTexts();
    // The answer of the update check, once it has come.
    void ShowUpdateResult(const CUpdateCheck::Result& result);
    void ConnectCommands();
    void SetCommandTexts();
    void RestoreLayout();
    void OnDestroyWindow();
    bool ConfirmExit(bool shutdown);

    void RouteEdit(int id);
    void UpdateEditCommands();
    void UpdateViewChecks();
    void OnSupportForum();
    void OnCheckUpdates();
    void OnAbout();
    void OnWizard();
    void OnOptions();
    void FitMinimumSize();
    void OnPagesRefreshRequested(int pages);
    // The HTML editor works on the description of the page shown, where there is one.
    bool HtmlEditorAvailable() const;
    void OnHtmlEditor();

    const CAppContext& Context() const;

    IWorkspaceHost& m_host;
    QToolBar* m_pToolBar = nullptr;
    QDockWidget* m_pNavigationBar = nullptr;
    CDlgLeftTree* m_pLeftTree = nullptr;
    CFeedCheckBar* m_pProblemBar = nullptr;
    std::unique_ptr<CProblemLocator> m_pLocator;
    QStackedWidget* m_pViews = nullptr;
    CFormWelcome* m_pWelcome = nullptr;
    CFormFeed* m_pChannelView = nullptr;
    CFormFeedArticles* m_pArticleView = nullptr;
    CFormFeedInfo* m_pFeedInfoView = nullptr;
    QMenu* m_pMenus[5] = {};
    QPointer<CDlgOptions> m_pOptionsWindow;
    QPointer<QScreen> m_pWatchedScreen;
    int m_currentViewId = 0;
    bool m_withWebViews = true;
    bool m_closeApproved = false;
    bool m_destroyed = false;
    bool m_shutdown = false;  // the session ends: the saves report nothing
    std::vector<int> m_pendingSaves;  // answered Ja after the last change prompt
    // The update check runs here, away from the window's thread.
    std::thread m_updateCheck;
    std::unique_ptr<CUpdateCheck> m_pUpdateCheck;
};
