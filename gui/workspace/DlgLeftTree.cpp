#include "gui/workspace/DlgLeftTree.h"

#include "core/app/AppContext.h"
#include "core/app/FeedFiles.h"
#include "core/app/FeedPromptText.h"
#include "core/app/MasterConfig.h"
#include "core/feed/ArchiveFile.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/publish/ImageCollector.h"
#include "core/publish/RelativePath.h"
#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationRules.h"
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

#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

namespace {

constexpr int kDataRole = Qt::UserRole;

// Entries of the two context menus; 0 is a separator.
struct MenuEntry {
    int command;
    const char* text;
};

constexpr MenuEntry kRootMenuEntries[] = {
    {kWizard, "Assistent..."},
    {0, nullptr},
    {kNewFeed, "Neu"},
    {kOpenFeed, "Öffnen..."},
    {0, nullptr},
    {kSave, "Speichern"},
    {kSaveAs, "Speichern unter..."},
    {0, nullptr},
    {kDelete, "Löschen"},
    {0, nullptr},
    {kUpload, "Upload..."},
    {0, nullptr},
    {kExport, "Export..."},
};

constexpr MenuEntry kFeedMenuEntries[] = {
    {kSave, "Speichern"},
    {kSaveAs, "Speichern unter..."},
    {0, nullptr},
    {kDelete, "Löschen"},
    {0, nullptr},
    {kUpload, "Upload..."},
    {0, nullptr},
    {kExport, "Export..."},
    {0, nullptr},
    {kPreview, "Feed Vorschau..."},
};

// Marks the actions a context menu made for itself, so that the window's own command actions
// are told apart from them.
constexpr const char* kOwnActionProperty = "treeMenuAction";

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
    m_pTree->installEventFilter(this);

    TranslateWindow(this, kLanguageSection, Context().m_pLanguageTable);
    RebuildTree();
}

CMasterConfig& CDlgLeftTree::Config() const
{
    return m_host.Config();
}

const CAppContext& CDlgLeftTree::Context() const
{
    return m_host.Context();
}

IPrompts& CDlgLeftTree::Prompts() const
{
    return *Context().m_pPrompts;
}

CFeedFiles CDlgLeftTree::Files() const
{
    return CFeedFiles(Context());
}

CFeedDocument* CDlgLeftTree::LiveFeed(int feedIndex) const
{
    const auto& feeds = Config().m_feedList;
    if (feedIndex < 0 || static_cast<size_t>(feedIndex) >= feeds.size() || !feeds[feedIndex]
        || feeds[feedIndex]->m_removed)
        return nullptr;
    return feeds[feedIndex].get();
}

bool CDlgLeftTree::IsRootSelected() const
{
    return m_rootItem && m_rootItem->isSelected();
}

std::vector<int> CDlgLeftTree::FeedsConcerned() const
{
    std::vector<int> feeds;
    if (IsRootSelected()) {
        for (size_t i = 0; i < Config().m_feedList.size(); ++i) {
            if (LiveFeed(static_cast<int>(i)))
                feeds.push_back(static_cast<int>(i));
        }
    } else if (LiveFeed(m_host.CurrentFeed())) {
        feeds.push_back(m_host.CurrentFeed());
    }
    return feeds;
}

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

void CDlgLeftTree::SetFeedLabel(int feedIndex, bool marked)
{
    QTreeWidgetItem* node = FeedNode(feedIndex);
    if (!node || !LiveFeed(feedIndex))
        return;
    node->setText(0, Label(feedIndex, marked));
    UpdateTitle();
}

void CDlgLeftTree::UpdateFeedLabel(int feedIndex)
{
    if (const CFeedDocument* feed = LiveFeed(feedIndex))
        SetFeedLabel(feedIndex, feed->m_changed || feed->m_archiveChanged);
}

QString CDlgLeftTree::WindowTitle(const QString& node, const QString& child) const
{
    QString title = Q(Context().LangText(11001));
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

QTreeWidgetItem* CDlgLeftTree::AddFeedNode(int feedIndex, bool marked, bool expanded)
{
    auto* node = new QTreeWidgetItem(m_rootItem, {Label(feedIndex, marked)});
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
    for (int kind = kArticlesNode; kind <= kFeedInfoNode; ++kind) {
        auto* child = new QTreeWidgetItem(node, {Q(Context().LangText(children[kind].key))});
        child->setIcon(0, m_images[children[kind].image]);
        child->setData(0, kDataRole, kind);
    }
    node->setExpanded(expanded);
    return node;
}

void CDlgLeftTree::RebuildTree()
{
    // Rebuilding selects nothing, so the pages and the current feed stay as they are.
    const QSignalBlocker blocker(m_pTree);
    m_pTree->clear();
    m_rootItem = new QTreeWidgetItem(m_pTree, {Q(Context().LangText(12005))});
    m_rootItem->setIcon(0, m_images[kRootImage]);
    m_rootItem->setData(0, kDataRole, -1);
    const auto& feeds = Config().m_feedList;
    for (size_t i = 0; i < feeds.size(); ++i) {
        const CFeedDocument* feed = LiveFeed(static_cast<int>(i));
        if (feed)
            AddFeedNode(static_cast<int>(i), feed->m_changed || feed->m_archiveChanged, feed->m_view.m_expanded);
    }
    m_rootItem->setExpanded(true);
}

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

QMenu* CDlgLeftTree::CreateContextMenu(int menuId, QWidget* parent)
{
    const MenuEntry* begin = nullptr;
    const MenuEntry* end = nullptr;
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
    QWidget* frame = window();
    for (const MenuEntry* entry = begin; entry != end; ++entry) {
        if (!entry->command) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::number(entry->command);
        QAction* command = nullptr;
        for (QAction* action : frame->findChildren<QAction*>(name)) {
            if (!action->property(kOwnActionProperty).toBool()) {
                command = action;
                break;
            }
        }
        if (!command) {
            command = new QAction(QString::fromUtf8(entry->text), menu);
            command->setObjectName(name);
            command->setProperty(kOwnActionProperty, true);
            const int id = entry->command;
            connect(command, &QAction::triggered, this, [this, id] { emit CommandRequested(id); });
        }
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
    m_pTree->setCurrentItem(item);
    // Only a click on the icon or the label opens a menu, not one on the expand button.
    if (!m_pTree->visualItemRect(item).contains(pos))
        return;
    QMenu* menu = CreateContextMenu(ContextMenuFor(item), window());
    if (!menu)
        return;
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

void CDlgLeftTree::SelectNode(QTreeWidgetItem* node)
{
    m_rootItem->setExpanded(true);
    m_pTree->setCurrentItem(node);
    m_pTree->scrollToItem(node);
}

// A new feed lands at the bottom of the tree: shown at once, so that the command is seen to work.
void CDlgLeftTree::NewFeed()
{
    SelectNode(AddFeedNode(Files().NewFeed(), true, true));
}

void CDlgLeftTree::AddNewFeedNode(int feedIndex)
{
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

void CDlgLeftTree::OpenFile(const std::string& startFolder)
{
    const CFeedFiles files = Files();
    const std::string path = Prompts().ChooseOpenFile(files.Filters(CFeedFiles::kOpenPatterns), startFolder);
    if (path.empty())
        return;
    CLayoutSettings::RememberFolderOf(CLayoutSettings::kOpenFeedFolder, path);
    int index = -1;
    switch (files.Open(path, &index)) {
    case CFeedFiles::kOpened:
        SelectNode(AddFeedNode(index, false, true));
        break;
    case CFeedFiles::kAlreadyOpen:
        // The user asked for this feed: it is shown rather than nothing happening.
        if (QTreeWidgetItem* node = FeedNode(index))
            SelectNode(node);
        break;
    case CFeedFiles::kNotAFeed:
        break;
    }
}

void CDlgLeftTree::DeleteSelection()
{
    if (IsRootSelected()) {
        if (Prompts().AskYesNo(Context().LangText(16010)) != IPrompts::Yes)
            return;
        for (size_t i = 0; i < Config().m_feedList.size(); ++i) {
            if (CFeedDocument* feed = LiveFeed(static_cast<int>(i)))
                feed->Discard();
        }
        RebuildTree();
        return;
    }
    const int index = m_host.CurrentFeed();
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    if (Prompts().AskYesNo(Context().LangText(16011)) != IPrompts::Yes)
        return;
    feed->Discard();
    QTreeWidgetItem* node = FeedNode(index);
    if (!node)
        return;
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    const bool selectionGoes = !selected.isEmpty() && (selected.front() == node || selected.front()->parent() == node);
    // Like the tree control of old: the selection moves on to a neighbour, or up to the root.
    const int row = m_rootItem->indexOfChild(node);
    QTreeWidgetItem* next = m_rootItem->child(row + 1);
    if (!next)
        next = row > 0 ? m_rootItem->child(row - 1) : m_rootItem;
    {
        const QSignalBlocker blocker(m_pTree);
        delete node;
        if (selectionGoes)
            m_pTree->setCurrentItem(next);
    }
    if (selectionGoes)
        OnSelectionChanged();
}

void CDlgLeftTree::StoreExpandedStates()
{
    for (size_t i = 0; i < Config().m_feedList.size(); ++i) {
        CFeedDocument* feed = LiveFeed(static_cast<int>(i));
        const QTreeWidgetItem* node = FeedNode(static_cast<int>(i));
        if (feed && node)
            feed->m_view.m_expanded = node->isExpanded() ? 1 : 0;
    }
}

void CDlgLeftTree::SaveSelection()
{
    if (IsRootSelected()) {
        // Every feed is written, changed or not. A feed that failed keeps its mark.
        for (int index : FeedsConcerned()) {
            if (Files().SaveFeedAndArchive(*LiveFeed(index)))
                SetFeedLabel(index, false);
            else
                UpdateFeedLabel(index);
            emit FeedSaved(index);
        }
        return;
    }
    const int index = m_host.CurrentFeed();
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    if (Files().SaveFeedAndArchive(*feed))
        SetFeedLabel(index, false);
    emit FeedSaved(index);
}

void CDlgLeftTree::SaveSelectionAs()
{
    for (int index : FeedsConcerned())
        SaveFeedAs(index);
}

void CDlgLeftTree::SaveFeedAs(int feedIndex)
{
    CFeedDocument& feed = *LiveFeed(feedIndex);
    const std::string path = Prompts().ChooseSaveFile(Files().Filters(CFeedFiles::kSavePatterns),
        CLayoutSettings::StartFolder(CLayoutSettings::kSaveFeedFolder, feed.m_location.m_folder),
        feed.m_location.m_fileName);
    if (path.empty())
        return;
    CLayoutSettings::RememberFolderOf(CLayoutSettings::kSaveFeedFolder, path);
    const std::string oldFolder = feed.m_location.m_folder;
    const std::string oldFileName = feed.m_location.m_fileName;
    feed.SetFilePath(path);
    if (!Files().SaveFeedFile(feed)) {
        feed.m_location.m_folder = oldFolder;
        feed.m_location.m_fileName = oldFileName;
        return;
    }
    emit FeedSaved(feedIndex);
    // The style sheet the feed names goes along, unless the new folder has one of that name.
    // Only an href inside the folder is followed: the feed came from elsewhere.
    if (!feed.m_channel.m_styleHref.empty() && CRelativePath::StaysInside(feed.m_channel.m_styleHref)) {
        std::error_code error;
        std::filesystem::copy_file(oldFolder + feed.m_channel.m_styleHref,
            feed.m_location.m_folder + feed.m_channel.m_styleHref, std::filesystem::copy_options::none, error);
    }
    if (Files().SaveArchiveFile(feed))
        SetFeedLabel(feedIndex, false);
}

void CDlgLeftTree::StripImageFolder(int feedIndex)
{
    // A step of its own, marking the feed changed without a stamp; the views follow the history.
    CFeedEditor editor(*LiveFeed(feedIndex), {false, Context().m_zoneSuffix}, &m_host.History());
    CImageCollector::StripImageFolder(editor, Config().m_imageReplPath);
}

void CDlgLeftTree::UploadSelection()
{
    const bool allFeeds = IsRootSelected();
    const std::vector<int> feeds = FeedsConcerned();
    if (feeds.empty() && !allFeeds)
        return;
    // With "Aktion für alle Feeds durchführen" the first answer holds for the rest.
    IPrompts::SaveFeedAnswer answer;
    for (int index : feeds) {
        CFeedDocument& feed = *LiveFeed(index);
        StripImageFolder(index);
        if (!feed.m_changed)
            continue;
        if (!answer.forAll) {
            answer = Prompts().AskSaveFeed(
                CFeedPromptText::ChangeMessage(Context(), feed.m_channel.m_title, Context().LangText(16021)),
                !allFeeds);
        }
        if (answer.result == IPrompts::Cancel)
            return;
        if (answer.save) {
            StripImageFolder(index);
            if (Files().SaveFeedFile(feed) && !feed.m_archiveChanged)
                SetFeedLabel(index, false);
            emit FeedSaved(index);
        }
    }

    std::vector<int> uploaded;
    for (int index : feeds) {
        if (UploadDespiteErrors(index))
            uploaded.push_back(index);
    }
    // Nothing is left to upload when every feed was refused.
    if (!feeds.empty() && uploaded.empty())
        return;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (int index : uploaded) {
        files.push_back(LiveFeed(index)->m_location.m_fileName);
        folders.push_back(LiveFeed(index)->m_location.m_folder);
    }
    if (!allFeeds) {
        // Archive files stay local, and so do the images of archived articles.
        const CFeedDocument& feed = *LiveFeed(uploaded.front());
        const std::string& imageFolder = Config().m_imageReplPath;
        CImageCollector::CollectImages(feed.m_channel.m_description, imageFolder, folders, files);
        CImageCollector::CollectImages(feed.m_channel.m_imageDescription, imageFolder, folders, files);
        for (const CFeedArticle& article : feed.m_articles.Rows())
            CImageCollector::CollectImages(article.m_description, imageFolder, folders, files);
    }
    QStringList fileNames;
    QStringList fileFolders;
    for (size_t i = 0; i < files.size(); ++i) {
        fileNames << Q(files[i]);
        fileFolders << Q(folders[i]);
    }
    emit UploadRequested(fileNames, fileFolders);
}

bool CDlgLeftTree::UploadDespiteErrors(int feedIndex)
{
    CFeedDocument& feed = *LiveFeed(feedIndex);
    std::error_code error;
    // What goes up is the file; without one the transfer tells what is missing.
    if (!feed.m_publishing.m_askUploadErrors || !std::filesystem::is_regular_file(feed.FilePath(), error))
        return true;
    const CValidationReport report = CFeedValidator::CheckFile(feed.FilePath(), CFeedValidator::OptionsFor(feed));
    if (!report.HasErrors())
        return true;
    const std::string values[] = {
        CFeedPromptText::CutTitle(feed.m_channel.m_title), std::to_string(report.Count(ProblemSeverity::kError))};
    const std::string question =
        CValidationRules::Fill(Context().LangText(CValidationRules::kUploadQuestionKey), values);
    bool dontAskAgain = false;
    if (Prompts().AskUploadWithErrors(question, dontAskAgain) != IPrompts::Yes)
        return false;
    if (dontAskAgain)
        feed.m_publishing.m_askUploadErrors = 0;
    return true;
}

void CDlgLeftTree::ExportSelection()
{
    for (int index : FeedsConcerned())
        emit ExportRequested(index);
}

void CDlgLeftTree::PreviewCurrentFeed()
{
    const int index = m_host.CurrentFeed();
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    if (feed->m_changed) {
        const IPrompts::SaveFeedAnswer answer = Prompts().AskSaveFeed(
            CFeedPromptText::ChangeMessage(Context(), feed->m_channel.m_title, Context().LangText(16028)), true);
        if (answer.result == IPrompts::Cancel)
            return;
        if (answer.save) {
            if (Files().SaveFeedFile(*feed) && !feed->m_archiveChanged)
                SetFeedLabel(index, false);
            emit FeedSaved(index);
        }
    }
    emit PreviewRequested(index);
}
