/*
 * Shows the open feeds as a tree, one node per feed with fixed child nodes below it, and turns
 * selection, menus and the Delete key into work for the workspace and signals for the window.
 * Selecting a node first sets the host's current feed and then requests the matching view, so the
 * file commands act on what the host calls current. The workspace owns the documents and reports
 * changes back through the observer callbacks, which adjust labels and add nodes. Nodes refer to
 * feeds by index, not by pointer.
 */
#include "gui/workspace/DlgLeftTree.h"

#include "core/app/AppContext.h"
#include "core/app/FeedPromptText.h"
#include "core/app/MasterConfig.h"
#include "core/app/TextKeys.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "core/publish/ImageCollector.h"
#include "gui/common/CommandId.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <iterator>
#include <optional>
#include <string>

namespace {

// Holds -1 on the root, the feed index on a feed node and the node kind on a child. Feed indexes
// and kinds can have the same value, so a reader must first tell from the item's parent which of
// them it is looking at.
constexpr int kDataRole = Qt::UserRole;

// The commands of the two context menus; 0 is a separator.
constexpr int kRootMenuEntries[] = {
    kWizard, 0, kNewFeed, kOpenFeed, 0, kSave, kSaveAs, 0, kDelete, 0, kUpload, 0, kExport};

// Preview is offered only here because it works on a single feed.
constexpr int kFeedMenuEntries[] = {kSave, kSaveAs, 0, kDelete, 0, kUpload, 0, kExport, 0, kPreview};

}  // namespace

CDlgLeftTree::CDlgLeftTree(IWorkspaceHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    m_pTree = new QTreeWidget(this);
    SetControlId(m_pTree, kTreeControlId);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setIconSize(QSize(16, 16));
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTree);

    const CMasterConfig& config = Config();
    m_treeFont = QFont(Q(config.m_treeFontName));
    // The configured size is enlarged by 5 and taken as pixels: a setting of 8 gives a 13 pixel
    // font.
    m_treeFont.setPixelSize(config.m_treeFontSize + 5);
    m_treeFont.setWeight(QFont::Normal);
    m_pTree->setFont(m_treeFont);

    // Desktop theme icons where the theme has them, the program's own images otherwise.
    m_images[kRootImage] = QIcon::fromTheme(QStringLiteral("folder-remote"), QIcon(QStringLiteral(":/tree/root.svg")));
    m_images[kFeedImage] =
        QIcon::fromTheme(QStringLiteral("application-rss+xml"), QIcon(QStringLiteral(":/tree/feed.svg")));
    m_images[kArticlesImage] =
        QIcon::fromTheme(QStringLiteral("text-x-generic"), QIcon(QStringLiteral(":/tree/articles.svg")));
    m_images[kArchiveImage] =
        QIcon::fromTheme(QStringLiteral("package-x-generic"), QIcon(QStringLiteral(":/tree/archive.svg")));
    m_images[kFeedInfoImage] =
        QIcon::fromTheme(QStringLiteral("dialog-information"), QIcon(QStringLiteral(":/tree/info.svg")));

    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &CDlgLeftTree::OnSelectionChanged);
    connect(m_pTree, &QTreeWidget::customContextMenuRequested, this, &CDlgLeftTree::OnContextMenu);
    // The tree holds the keyboard focus, so its key presses reach this widget only through the
    // filter.
    m_pTree->installEventFilter(this);

    TranslateWindow(this, kLanguageSection, Context().m_pLanguageTable);
    RebuildTree();
    // Registered last, because the callbacks look up and insert nodes under m_rootItem, which
    // RebuildTree has just created.
    Workspace().AddObserver(this);
}

CDlgLeftTree::~CDlgLeftTree()
{
    // Without this the workspace would go on notifying a destroyed widget.
    Workspace().RemoveObserver(this);
}

CMasterConfig& CDlgLeftTree::Config() const
{
    return m_host.Config();
}

CWorkspace& CDlgLeftTree::Workspace() const
{
    return m_host.Workspace();
}

const CAppContext& CDlgLeftTree::Context() const
{
    return m_host.Context();
}

CFeedDocument* CDlgLeftTree::LiveFeed(int feedIndex) const
{
    return Workspace().LiveFeed(feedIndex);
}

bool CDlgLeftTree::IsRootSelected() const
{
    return m_rootItem && m_rootItem->isSelected();
}

// With the root selected these are all live feeds, otherwise the host's current feed if it is
// still live, else none. The result is a list of its own, so callers can loop over it while
// saving.
std::vector<int> CDlgLeftTree::FeedsConcerned() const
{
    std::vector<int> feeds;
    if (IsRootSelected())
        feeds = Workspace().LiveFeedIndexes();
    else if (LiveFeed(m_host.CurrentFeed()))
        feeds.push_back(m_host.CurrentFeed());
    return feeds;
}

// Searches by the stored index because a row number isn't a feed index: with feeds 0, 2 and 5
// open, feed 5 sits in row 2. Gives null when the feed has no node.
QTreeWidgetItem* CDlgLeftTree::FeedNode(int feedIndex) const
{
    if (!m_rootItem)
        return nullptr;
    for (int i = 0; i < m_rootItem->childCount(); ++i) {
        QTreeWidgetItem* node = m_rootItem->child(i);
        if (node->data(0, kDataRole).toInt() == feedIndex)
            return node;
    }
    return nullptr;
}

QString CDlgLeftTree::Label(int feedIndex, bool marked) const
{
    const CFeedDocument* feed = LiveFeed(feedIndex);
    if (!feed)
        return {};
    return Q(feed->m_channel.m_title) + (marked ? QStringLiteral("*") : QString());
}

// The window title is built from the node's text, so it is refreshed too and shows the mark as
// well when this feed is selected.
void CDlgLeftTree::SetFeedLabel(int feedIndex, bool marked)
{
    QTreeWidgetItem* node = FeedNode(feedIndex);
    if (!node || !LiveFeed(feedIndex))
        return;
    node->setText(0, Label(feedIndex, marked));
    UpdateTitle();
}

// A feed counts as changed when either its articles side or its archive has unsaved changes.
void CDlgLeftTree::UpdateFeedLabel(int feedIndex)
{
    if (const CFeedDocument* feed = LiveFeed(feedIndex))
        SetFeedLabel(feedIndex, feed->m_changed || feed->m_archiveChanged);
}

// Null, not empty, means that a part is absent. Node "News" with child "Archive" gives the program
// name followed by " - News -> Archive"; with both null the program name stands alone.
QString CDlgLeftTree::WindowTitle(const QString& node, const QString& child) const
{
    QString title = Q(Context().LangText(TextKey::kProgramName));
    if (!node.isNull())
        title += QStringLiteral(" - ") + node;
    if (!child.isNull())
        title += QStringLiteral(" -> ") + child;
    return title;
}

void CDlgLeftTree::UpdateTitle()
{
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    const QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
    // With nothing selected, as after a rebuild, the title stays as it was.
    if (!item)
        return;
    const QTreeWidgetItem* parent = item->parent();
    if (!parent)
        emit TitleRequested(WindowTitle(QString()));
    else if (parent == m_rootItem)
        emit TitleRequested(WindowTitle(item->text(0)));
    else
        emit TitleRequested(WindowTitle(parent->text(0), item->text(0)));
}

// Inserts the node so that feeds stay in ascending index order, and returns it without selecting
// it. m_rootItem must exist. Callers that can't be sure the feed is new to the tree check FeedNode
// first, since this method would add a second node.
QTreeWidgetItem* CDlgLeftTree::AddFeedNode(int feedIndex, bool marked, bool expanded)
{
    int row = m_rootItem->childCount();
    // Walks up from the end, as new feeds mostly belong there. Adding 3 to nodes 0, 2, 5 passes 5,
    // stops at 2 and inserts at row 2.
    while (row > 0 && m_rootItem->child(row - 1)->data(0, kDataRole).toInt() > feedIndex)
        --row;
    auto* node = new QTreeWidgetItem({Label(feedIndex, marked)});
    m_rootItem->insertChild(row, node);
    node->setIcon(0, m_images[kFeedImage]);
    node->setData(0, kDataRole, feedIndex);
    const struct {
        int key;
        Image image;
    } children[] = {
        {12002, kArticlesImage},
        {12003, kArchiveImage},
        {12004, kFeedInfoImage},
    };
    // The kind indexes the table directly and the children are appended in this order, so the
    // table rows must follow the order of the node kinds. SelectFeed relies on the same order when
    // it takes a kind as a child row.
    for (int kind = kArticlesNode; kind <= kFeedInfoNode; ++kind) {
        auto* child = new QTreeWidgetItem(node, {Q(Context().LangText(children[kind].key))});
        child->setIcon(0, m_images[children[kind].image]);
        child->setData(0, kDataRole, kind);
    }
    // Expansion is a state of the tree widget, so it can be set only once the node has been
    // inserted.
    node->setExpanded(expanded);
    return node;
}

void CDlgLeftTree::RebuildTree()
{
    // Rebuilding selects nothing, so the pages and the current feed stay as they are.
    const QSignalBlocker blocker(m_pTree);
    // Deletes every item, so node pointers taken before a rebuild, the old m_rootItem included,
    // are no longer valid.
    m_pTree->clear();
    m_rootItem = new QTreeWidgetItem(m_pTree, {Q(Context().LangText(TextKey::kRootNode))});
    m_rootItem->setIcon(0, m_images[kRootImage]);
    m_rootItem->setData(0, kDataRole, -1);
    for (int index : Workspace().LiveFeedIndexes()) {
        const CFeedDocument& feed = *LiveFeed(index);
        AddFeedNode(index, feed.m_changed || feed.m_archiveChanged, feed.m_view.m_expanded);
    }
    m_rootItem->setExpanded(true);
}

void CDlgLeftTree::FeedRestored(int index)
{
    const CFeedDocument* feed = LiveFeed(index);
    // A rebuild may already have added this feed; the check prevents a duplicate node.
    if (feed && !FeedNode(index))
        AddFeedNode(index, feed->m_changed || feed->m_archiveChanged, feed->m_view.m_expanded);
}

void CDlgLeftTree::RestoreProgress(int done, int total)
{
    // The final call, or one with nothing to restore (0 of 0), clears the status line.
    if (done >= total) {
        emit StatusMessage(QString());
        return;
    }
    emit StatusMessage(Q(CFeedPromptText::RestoreProgressText(Context(), done, total)));
}

void CDlgLeftTree::FeedFlagsChanged(int index)
{
    UpdateFeedLabel(index);
}

void CDlgLeftTree::FeedSaveDone(int index, const std::string& path, bool written)
{
    if (written)
        emit StatusMessage(Q(CFeedPromptText::SavedText(Context(), path)));
    // Sent even when nothing was written; only the status message depends on success.
    emit FeedSaved(index);
}

// Carries out a selection: sets the current feed, asks for the view, then updates the title. The
// current feed comes first so that slots run by the signals already find the right one. An empty
// selection changes nothing, and DeleteSelection calls this directly after moving the selection
// with signals blocked.
void CDlgLeftTree::OnSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.front();
    if (item == m_rootItem) {
        m_host.SetCurrentFeed(-1);
        emit ViewRequested(kWelcomeView);
        UpdateTitle();
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return;
    if (parent == m_rootItem) {
        m_host.SetCurrentFeed(item->data(0, kDataRole).toInt());
        emit ViewRequested(kChannelView);
        emit PagesRefreshRequested(kChannelPages);
        UpdateTitle();
        return;
    }
    // A child node stores only its kind, so the feed index comes from its parent.
    m_host.SetCurrentFeed(parent->data(0, kDataRole).toInt());
    switch (item->data(0, kDataRole).toInt()) {
    case kArticlesNode:
        emit ViewRequested(kArticleView);
        ShowArticleView(CFeedDocument::kArticles);
        break;
    case kArchiveNode:
        emit ViewRequested(kArticleView);
        ShowArticleView(CFeedDocument::kArchive);
        break;
    case kFeedInfoNode:
        emit ViewRequested(kFeedInfoView);
        emit PagesRefreshRequested(kFeedInfoPages);
        break;
    default:
        break;
    }
    UpdateTitle();
}

void CDlgLeftTree::ShowArticleView(int listKind)
{
    emit ArticleViewRequested(listKind);
}

// The nodes below a feed have no menu of their own.
int CDlgLeftTree::ContextMenuFor(const QTreeWidgetItem* item) const
{
    if (!item)
        return kNoMenu;
    if (item == m_rootItem)
        return kRootMenu;
    if (item->parent() == m_rootItem)
        return kFeedMenu;
    return kNoMenu;
}

// Fills the menu with the window's own actions, found by object name, which is the command number
// as text. Sharing them means enabled state, text and handler are those of the window's other uses
// of the action. A command without such an action is left out, and an unknown menuId gives null.
// The menu belongs to parent.
QMenu* CDlgLeftTree::CreateContextMenu(int menuId, QWidget* parent)
{
    const int* begin = nullptr;
    const int* end = nullptr;
    if (menuId == kRootMenu) {
        begin = std::begin(kRootMenuEntries);
        end = std::end(kRootMenuEntries);
    } else if (menuId == kFeedMenu) {
        begin = std::begin(kFeedMenuEntries);
        end = std::end(kFeedMenuEntries);
    } else {
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::number(menuId));
    const QWidget* frame = window();
    for (const int* entry = begin; entry != end; ++entry) {
        if (!*entry) {
            menu->addSeparator();
            continue;
        }
        if (QAction* command = frame->findChild<QAction*>(QString::number(*entry), Qt::FindDirectChildrenOnly))
            menu->addAction(command);
    }
    return menu;
}

void CDlgLeftTree::OnContextMenu(const QPoint& pos)
{
    m_pContextMenu.clear();
    QTreeWidgetItem* item = m_pTree->itemAt(pos);
    if (!item)
        return;
    // Selecting comes before the menu opens, so its commands work on the node under the pointer
    // and not on the one selected before.
    m_pTree->setCurrentItem(item);
    // Only a click on the icon or the label opens a menu, not one on the expand button.
    if (!m_pTree->visualItemRect(item).contains(pos))
        return;
    QMenu* menu = CreateContextMenu(ContextMenuFor(item), window());
    if (!menu)
        return;
    // popup returns at once, so the menu can't be deleted here and removes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_pContextMenu = menu;
    menu->popup(m_pTree->viewport()->mapToGlobal(pos));
}

bool CDlgLeftTree::eventFilter(QObject* watched, QEvent* event)
{
    // The key goes on to the tree afterwards.
    if (watched == m_pTree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        DeleteSelection();
    return QWidget::eventFilter(watched, event);
}

// Making the node current also selects it, which runs OnSelectionChanged and so switches the
// current feed and the view.
void CDlgLeftTree::SelectNode(QTreeWidgetItem* node)
{
    m_rootItem->setExpanded(true);
    m_pTree->setCurrentItem(node);
    m_pTree->scrollToItem(node);
}

// kFeedNode picks the feed's own node, other values the child in that row. Returns false and
// leaves the selection alone if the feed isn't live, has no node or has no such child.
bool CDlgLeftTree::SelectFeed(int feedIndex, int node)
{
    QTreeWidgetItem* feedNode = LiveFeed(feedIndex) ? FeedNode(feedIndex) : nullptr;
    if (!feedNode)
        return false;
    QTreeWidgetItem* item = node == IWorkspaceHost::kFeedNode ? feedNode : feedNode->child(node);
    if (!item)
        return false;
    m_pTree->setCurrentItem(item);
    m_pTree->scrollToItem(item);
    return true;
}

// A new feed lands at the bottom of the tree: shown at once, so that the command is seen to work.
void CDlgLeftTree::NewFeed()
{
    // The node is marked as changed from the start, since the feed has not been saved yet.
    SelectNode(AddFeedNode(Workspace().NewFeed(), true, true));
}

void CDlgLeftTree::AddNewFeedNode(int feedIndex)
{
    // A feed that already has a node is left alone and isn't selected either.
    if (LiveFeed(feedIndex) && !FeedNode(feedIndex))
        SelectNode(AddFeedNode(feedIndex, true, true));
}

void CDlgLeftTree::OpenFeed()
{
    OpenFile(CLayoutSettings::StartFolder(CLayoutSettings::kOpenFeedFolder, Config().m_feedPath));
}

void CDlgLeftTree::OpenProposedFile(const QString& path)
{
    // A chooser started at a file shows its folder with the file preset.
    OpenFile(path.toStdString());
}

// Adds nodes for the files that opened and selects the last one that opened or was open already.
// If the results are opened, failed, already open, the third feed is shown. The folder of the
// first file is remembered, whatever its result.
void CDlgLeftTree::OpenFile(const std::string& startFolder)
{
    const std::vector<CWorkspace::Opened> opened = Workspace().OpenFiles(startFolder);
    if (opened.empty())
        return;
    CLayoutSettings::RememberFolderOf(CLayoutSettings::kOpenFeedFolder, opened.front().m_path);
    QTreeWidgetItem* shown = nullptr;
    for (const CWorkspace::Opened& file : opened) {
        if (file.m_result == CWorkspace::kOpened)
            shown = AddFeedNode(file.m_index, false, true);
        else if (file.m_result == CWorkspace::kAlreadyOpen && FeedNode(file.m_index))
            // The user asked for this feed: it is shown rather than nothing happening.
            shown = FeedNode(file.m_index);
    }
    if (shown)
        SelectNode(shown);
}

// The workspace deletes first and may decline, in which case the tree stays untouched. With the
// root selected all feeds go and the tree is rebuilt; otherwise only the current feed's node is
// removed.
void CDlgLeftTree::DeleteSelection()
{
    if (IsRootSelected()) {
        if (Workspace().DeleteAll())
            RebuildTree();
        return;
    }
    const int index = m_host.CurrentFeed();
    if (!Workspace().Delete(index))
        return;
    QTreeWidgetItem* node = FeedNode(index);
    if (!node)
        return;
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    const bool selectionGoes = !selected.isEmpty() && (selected.front() == node || selected.front()->parent() == node);
    // Like the tree control of old: the selection moves on to a neighbour, or up to the root.
    const int row = m_rootItem->indexOfChild(node);
    // Has to be found before the node is deleted. Of rows 0 to 2, deleting row 1 moves on to row
    // 2, deleting row 2 goes back to row 1, and deleting a sole feed ends at the root.
    QTreeWidgetItem* next = m_rootItem->child(row + 1);
    if (!next)
        next = row > 0 ? m_rootItem->child(row - 1) : m_rootItem;
    {
        // Removing the current item makes Qt choose another by itself. With signals blocked that
        // passes unnoticed, and OnSelectionChanged runs just once below, for the chosen node.
        const QSignalBlocker blocker(m_pTree);
        delete node;
        if (selectionGoes)
            m_pTree->setCurrentItem(next);
    }
    if (selectionGoes)
        OnSelectionChanged();
}

// Copies the expansion from the nodes into the documents, where RebuildTree and FeedRestored read
// it. A feed without a node keeps its stored value.
void CDlgLeftTree::StoreExpandedStates()
{
    for (int index : Workspace().LiveFeedIndexes()) {
        if (const QTreeWidgetItem* node = FeedNode(index))
            LiveFeed(index)->m_view.m_expanded = node->isExpanded() ? 1 : 0;
    }
}

// From the root every feed is written, changed or not; a feed that failed keeps its mark.
void CDlgLeftTree::SaveSelection()
{
    for (int index : FeedsConcerned())
        Workspace().Save(index);
}

void CDlgLeftTree::SaveSelectionAs()
{
    for (int index : FeedsConcerned()) {
        const std::string start =
            CLayoutSettings::StartFolder(CLayoutSettings::kSaveFeedFolder, LiveFeed(index)->m_location.m_folder);
        const std::string path = Workspace().SaveAs(index, start);
        // An empty path means there was no save, and the remembered folder then stays as it was.
        if (!path.empty())
            CLayoutSettings::RememberFolderOf(CLayoutSettings::kSaveFeedFolder, path);
    }
}

// Nothing is sent when PrepareUpload returns no files. It is also told whether the root is
// selected, which the list of feeds alone doesn't show.
void CDlgLeftTree::UploadSelection()
{
    const std::optional<CWorkspace::UploadFiles> files = Workspace().PrepareUpload(FeedsConcerned(), IsRootSelected());
    if (!files)
        return;
    QStringList fileNames;
    QStringList fileFolders;
    // The two lists run in parallel: entry i of the folders belongs to entry i of the names, so
    // neither may be filtered or sorted alone.
    for (size_t i = 0; i < files->m_fileNames.size(); ++i) {
        fileNames << Q(files->m_fileNames[i]);
        fileFolders << Q(files->m_folders[i]);
    }
    emit UploadRequested(fileNames, fileFolders);
}

void CDlgLeftTree::ExportSelection()
{
    // One signal per feed, so exporting from the root sends a series of requests in index-list
    // order.
    for (int index : FeedsConcerned())
        emit ExportRequested(index);
}

// Takes the host's current feed instead of FeedsConcerned, so at most one preview is requested,
// and only once its preparation has succeeded.
void CDlgLeftTree::PreviewCurrentFeed()
{
    const int index = m_host.CurrentFeed();
    if (Workspace().PreparePreview(index))
        emit PreviewRequested(index);
}
