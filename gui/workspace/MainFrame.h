#pragma once

#include "workspace/CommandId.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CDlgLeftTree;
class CFormFeed;
class CFormFeedArticles;
class CFormFeedInfo;
class CFormWelcome;
class QAction;
class QDialog;
class QDockWidget;
class QMenu;
class QStackedWidget;
class QToolBar;
class IWorkspaceHost;
struct CAppContext;

// The program's window: menu bar, toolbar, the navigation pane docked on the left, the status
// bar, and the page area on the right that shows one of four views. Owns the command table:
// every command is a QAction whose objectName is its command id. Runs the exit sequence and,
// when it closes, stores the expanded states, the configuration and the layout.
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

    // withWebViews false leaves the welcome view without its web page (tests).
    explicit CMainFrame(IWorkspaceHost& host, bool withWebViews = true, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The command's action; null for an unknown id.
    QAction* Command(int id) const;
    QMenu* Menu(int index) const;
    // The language files of the program folder, to switch to at run time.
    QMenu* LanguageMenu() const { return m_pLanguageMenu; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QDockWidget* NavigationBar() const { return m_pNavigationBar; }
    CDlgLeftTree* LeftTree() const { return m_pLeftTree; }
    CFormWelcome* WelcomeForm() const { return m_pWelcome; }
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

    // A file handed over by a second start: offered for opening in the navigation pane.
    void OpenProposedFile(const QString& path);
    // Shows the window normally if it is hidden or minimised, raises and activates it.
    void BringToFront();

    // Shows every text in the current language again: menus, toolbar, pane caption, the tree,
    // the welcome page and the views.
    void ApplyLanguage();

    // The about box, ready to be shown.
    std::unique_ptr<QDialog> CreateAboutBox();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The bars show no menu of their own.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    struct EditTarget;

    void CreateCommands();
    void CreateMenus();
    void FillLanguageMenu();
    void CreateToolBar();
    void CreateViews(bool withWebViews);
    void CreateNavigation();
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
    void OnCommandRequested(int id);
    void OnPagesRefreshRequested(int pages);
    // The HTML editor works on the description of the page shown, where there is one.
    bool HtmlEditorAvailable() const;
    void OnHtmlEditor();

    const CAppContext& Context() const;

    IWorkspaceHost& m_host;
    QToolBar* m_pToolBar = nullptr;
    QDockWidget* m_pNavigationBar = nullptr;
    CDlgLeftTree* m_pLeftTree = nullptr;
    QStackedWidget* m_pViews = nullptr;
    CFormWelcome* m_pWelcome = nullptr;
    CFormFeed* m_pChannelView = nullptr;
    CFormFeedArticles* m_pArticleView = nullptr;
    CFormFeedInfo* m_pFeedInfoView = nullptr;
    QMenu* m_pMenus[5] = {};
    QMenu* m_pLanguageMenu = nullptr;
    int m_currentViewId = 0;
    bool m_closeApproved = false;
    bool m_destroyed = false;
};
