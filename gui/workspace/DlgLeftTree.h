#pragma once

#include "core/app/LanguageTexts.h"
#include "core/app/WorkspaceObserver.h"
#include "gui/common/WorkspaceHost.h"

#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class CFeedDocument;
class CMasterConfig;
class CWorkspace;
class QTreeWidget;
class QTreeWidgetItem;
struct CAppContext;

// The navigation pane: a tree of the workspace's feeds, each with its articles, archived articles
// and feed info. It shows the workspace and hands the feed operations that the main frame's
// commands and the tree's context menus start (new, open, delete, save, save as, and the
// preparation of upload, export and preview) to the workspace, for the feeds the selection
// names. Selecting a node sets the host's current feed and asks for the matching view.
//
// Save, save as, upload, export and delete concern every live feed while the root is selected,
// else the current feed; preview always the current feed. An out-of-range or removed current feed
// makes them do nothing.
class CDlgLeftTree : public QWidget, private IWorkspaceObserver {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionNavigationPane;
    static constexpr int kTreeControlId = 1046;

    // The views of the main frame's page area.
    enum ViewId { kWelcomeView = 59649, kChannelView = 59655, kArticleView = 59654, kFeedInfoView = 59653 };
    // Item data of a feed node's three children.
    enum ChildKind {
        kArticlesNode = IWorkspaceHost::kArticlesNode,
        kArchiveNode = IWorkspaceHost::kArchiveNode,
        kFeedInfoNode = IWorkspaceHost::kFeedInfoNode,
    };
    // The tree's images, in the order of its image list.
    enum Image { kRootImage, kFeedImage, kArticlesImage, kArchiveImage, kFeedInfoImage, kImageCount };
    // Context menus: the root's and a feed node's.
    enum Menu { kNoMenu = 0, kRootMenu = 176, kFeedMenu = 149 };
    // Editing pages that must fill themselves again from the current feed.
    enum Pages {
        kChannelPages,  // "Feed", "Feed (Optional)", "Bild", in that order
        kFeedInfoPages,  // file facts first, then the style sheet
    };

    explicit CDlgLeftTree(IWorkspaceHost& host, QWidget* parent = nullptr);
    ~CDlgLeftTree() override;

    QTreeWidget* Tree() const { return m_pTree; }
    QTreeWidgetItem* RootItem() const { return m_rootItem; }
    const QFont& TreeFont() const { return m_treeFont; }

    // The node of the feed with this index in the feed list; null when it has none.
    QTreeWidgetItem* FeedNode(int feedIndex) const;
    // Labels the feed's node with its title, followed by "*" when marked; the window title
    // follows when the node or one of its children is selected.
    void SetFeedLabel(int feedIndex, bool marked);
    // Labels the feed's node by its flags: "*" while it has changes not yet written.
    void UpdateFeedLabel(int feedIndex);
    bool IsRootSelected() const;
    // Selects that node of the feed (IWorkspaceHost::FeedNode) and scrolls it into view; false
    // when the feed has no node.
    bool SelectFeed(int feedIndex, int node);

    // The context menu a node offers: the root's, a feed node's, or none for the children.
    int ContextMenuFor(const QTreeWidgetItem* item) const;
    // The menu's entries are the main window's command actions (objectName = command id), with
    // their texts in the current language; a command the window lacks is left out.
    QMenu* CreateContextMenu(int menuId, QWidget* parent);
    // The menu the last right click opened, while it is open.
    QMenu* OpenContextMenu() const { return m_pContextMenu; }

public slots:
    void RebuildTree();
    void NewFeed();
    // Gives a feed just created elsewhere (the wizard's) its node, marked, selected and in view.
    void AddNewFeedNode(int feedIndex);
    // Opens every feed file chosen: each gets its node, the last one is selected.
    void OpenFeed();
    // As OpenFeed, with the chooser preset to a file handed over by a second start.
    void OpenProposedFile(const QString& path);
    void DeleteSelection();
    void StoreExpandedStates();
    void ShowArticleView(int listKind);
    void SaveSelection();
    void SaveSelectionAs();
    // Prepares the upload and ends by emitting UploadRequested, unless a change prompt was
    // cancelled. A feed whose file has errors goes along only when the user wants it so.
    void UploadSelection();
    // Emits ExportRequested once per feed concerned, in list order.
    void ExportSelection();
    // Offers to save the current feed, then emits PreviewRequested unless cancelled.
    void PreviewCurrentFeed();

signals:
    void ViewRequested(int viewId);
    // The main window's title for the node selected: the program's name, then the feed's label
    // (with its "*") and the child's; the name alone for the root.
    void TitleRequested(const QString& title);
    // The pages (Pages) shown for the current feed must fill themselves again.
    void PagesRefreshRequested(int pages);
    // The article view is to show this list (2 articles, 1 archived articles) of the current
    // feed from its start: no current article, the list refilled, row 0 selected when there is one.
    void ArticleViewRequested(int listKind);
    // The upload dialog's two parallel lists: file names and the folders they lie in. The
    // host's current feed tells the dialog its mode (-1: all feeds).
    void UploadRequested(const QStringList& fileNames, const QStringList& folders);
    void ExportRequested(int feedIndex);
    void PreviewRequested(int feedIndex);
    // The feed's file was written (or a write was tried).
    void FeedSaved(int feedIndex);
    // A line for the status bar: the file a save wrote, how far the start-up's feeds are read;
    // empty: nothing to say any more.
    void StatusMessage(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FeedRestored(int index) override;
    void RestoreProgress(int done, int total) override;
    void FeedFlagsChanged(int index) override;
    void FeedSaveDone(int index, const std::string& path, bool written) override;

    void OnSelectionChanged();
    void OnContextMenu(const QPoint& pos);
    void OpenFile(const std::string& startFolder);
    // The node goes where the feed's index puts it among the others.
    QTreeWidgetItem* AddFeedNode(int feedIndex, bool marked, bool expanded);
    // Selects the node, which shows its pages, and scrolls it into view.
    void SelectNode(QTreeWidgetItem* node);
    void UpdateTitle();
    QString Label(int feedIndex, bool marked) const;
    QString WindowTitle(const QString& node, const QString& child = {}) const;
    // Every live feed with the root selected, else the current feed when it is live.
    std::vector<int> FeedsConcerned() const;

    CFeedDocument* LiveFeed(int feedIndex) const;
    CMasterConfig& Config() const;
    CWorkspace& Workspace() const;
    const CAppContext& Context() const;

    IWorkspaceHost& m_host;
    QTreeWidget* m_pTree = nullptr;
    QTreeWidgetItem* m_rootItem = nullptr;
    QFont m_treeFont;
    QIcon m_images[kImageCount];
    QPointer<QMenu> m_pContextMenu;
};
