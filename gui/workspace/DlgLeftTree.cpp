#include "workspace/DlgLeftTree.h"

#include "app/AppContext.h"
#include "app/FeedPromptText.h"
#include "app/MasterConfig.h"
#include "feed/ArchiveFile.h"
#include "feed/FeedDocument.h"
#include "feed/RssReader.h"
#include "feed/RssWriter.h"
#include "publish/ImageCollector.h"
#include "publish/RelativePath.h"
#include "shell/Application.h"
#include "shell/TranslateWindow.h"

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

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Entries of the two context menus; 0 is a separator.
struct MenuEntry {
    int command;
    const char* text;
};

constexpr MenuEntry kRootMenuEntries[] = {
    {32809, "Assistent..."},
    {0, nullptr},
    {32802, "Neu"},
    {32782, "Öffnen..."},
    {0, nullptr},
    {32791, "Speichern"},
    {32806, "Speichern unter..."},
    {0, nullptr},
    {32792, "Löschen"},
    {0, nullptr},
    {32793, "Upload..."},
    {0, nullptr},
    {32821, "Export..."},
};

constexpr MenuEntry kFeedMenuEntries[] = {
    {32791, "Speichern"},
    {32806, "Speichern unter..."},
    {0, nullptr},
    {32792, "Löschen"},
    {0, nullptr},
    {32793, "Upload..."},
    {0, nullptr},
    {32821, "Export..."},
    {0, nullptr},
    {32888, "Feed Vorschau..."},
};

// Marks the actions a context menu made for itself, so that the window's own command actions
// are told apart from them.
constexpr const char* kOwnActionProperty = "treeMenuAction";

}  // namespace

CDlgLeftTree::CDlgLeftTree(CApplication& app, QWidget* parent) : QWidget(parent), m_app(app)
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
    return m_app.m_config;
}

const CAppContext& CDlgLeftTree::Context() const
{
    return m_app.m_context;
}

IPrompts& CDlgLeftTree::Prompts() const
{
    return *m_app.m_context.m_pPrompts;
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
    } else if (LiveFeed(m_app.m_currentFeed)) {
        feeds.push_back(m_app.m_currentFeed);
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
    return Q(feed->m_title) + (marked ? QStringLiteral("*") : QString());
}

void CDlgLeftTree::SetFeedLabel(int feedIndex, bool marked)
{
    if (QTreeWidgetItem* node = FeedNode(feedIndex); node && LiveFeed(feedIndex))
        node->setText(0, Label(feedIndex, marked));
}

void CDlgLeftTree::UpdateFeedLabel(int feedIndex)
{
    if (const CFeedDocument* feed = LiveFeed(feedIndex))
        SetFeedLabel(feedIndex, feed->m_changed || feed->m_archiveChanged);
}

QString CDlgLeftTree::WindowTitle(const QString& node, const QString& child) const
{
    QString title = Q(Context().LangText(11001, "Morvane Tidewright")) + QStringLiteral(" - ") + node;
    if (!child.isNull())
        title += QStringLiteral(" -> ") + child;
    return title;
}

QTreeWidgetItem* CDlgLeftTree::AddFeedNode(int feedIndex, bool marked, bool expanded)
{
    auto* node = new QTreeWidgetItem(m_rootItem, {Label(feedIndex, marked)});
    node->setIcon(0, m_images[kFeedImage]);
    node->setData(0, kDataRole, feedIndex);
    const struct {
        int key;
        const char* german;
        Image image;
    } children[] = {
        {12002, "Artikel", kArticlesImage},
        {12003, "Artikel Archiv", kArchiveImage},
        {12004, "Feed Info", kFeedInfoImage},
    };
    for (int kind = kArticlesNode; kind <= kFeedInfoNode; ++kind) {
        auto* child = new QTreeWidgetItem(node, {Q(Context().LangText(children[kind].key, children[kind].german))});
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
    m_rootItem = new QTreeWidgetItem(m_pTree, {Q(Context().LangText(12005, "Tidewright"))});
    m_rootItem->setIcon(0, m_images[kRootImage]);
    m_rootItem->setData(0, kDataRole, -1);
    const auto& feeds = Config().m_feedList;
    for (size_t i = 0; i < feeds.size(); ++i) {
        const CFeedDocument* feed = LiveFeed(static_cast<int>(i));
        if (feed)
            AddFeedNode(static_cast<int>(i), feed->m_changed || feed->m_archiveChanged, feed->m_expanded);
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
        m_app.m_currentFeed = -1;
        emit ViewRequested(kWelcomeView);
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return;
    if (parent == m_rootItem) {
        m_app.m_currentFeed = item->data(0, kDataRole).toInt();
        emit ViewRequested(kChannelView);
        emit PagesRefreshRequested(kChannelPages);
        emit TitleRequested(WindowTitle(item->text(0)));
        return;
    }
    m_app.m_currentFeed = parent->data(0, kDataRole).toInt();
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
    emit TitleRequested(WindowTitle(parent->text(0), item->text(0)));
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

void CDlgLeftTree::NewFeed()
{
    auto& feeds = Config().m_feedList;
    auto feed = std::make_unique<CFeedDocument>(Context(), Config().NewFeedTitle(Context()), true);
    feed->m_version = CFeedDocument::kVersion20;
    feed->m_changed = 1;
    feed->NewArticle(CFeedDocument::kArticles);
    feeds.push_back(std::move(feed));
    AddFeedNode(static_cast<int>(feeds.size() - 1), true, true);
    m_rootItem->setExpanded(true);
}

std::vector<IPrompts::FileFilter> CDlgLeftTree::FeedFilters(const char* patterns) const
{
    return {
        {Context().LangText(17001, "RSS Dateien (*.rss,*.xml,*.rdf)"), patterns},
        {Context().LangText(17002, "Alle Dateien (*.*)"), "*"},
    };
}

void CDlgLeftTree::OpenFeed()
{
    OpenFile(Config().m_feedPath);
}

void CDlgLeftTree::OpenProposedFile(const QString& path)
{
    // A chooser started at a file shows its folder with the file preset.
    OpenFile(path.toStdString());
}

void CDlgLeftTree::OpenFile(const std::string& startFolder)
{
    const std::string path = Prompts().ChooseOpenFile(FeedFilters("*.rss;*.xml;*.rdf"), startFolder);
    if (path.empty())
        return;
    if (Config().IsFeedOpen(path))
        return;
    auto& feeds = Config().m_feedList;
    feeds.push_back(std::make_unique<CFeedDocument>(Context(), std::string(), false));
    const int index = static_cast<int>(feeds.size() - 1);
    CFeedDocument& feed = *feeds.back();
    feed.SetFilePath(path);
    if (!CRssReader::ReadFeed(feed)) {
        feed.Discard();
        Prompts().Message(Context().LangText(16001, "Diese Datei ist kein gültiger RSS Feed."));
        return;
    }
    if (!feed.m_archiveFileName.empty() && !CArchiveFile::ReadArchive(feed)) {
        Prompts().Message(
            Context().LangText(16012, "Fehler beim Laden von :") + Context().m_userDataFolder + feed.m_archiveFileName);
        feed.ClearArchive();
    }
    AddFeedNode(index, false, true);
    m_rootItem->setExpanded(true);
}

void CDlgLeftTree::DeleteSelection()
{
    if (IsRootSelected()) {
        if (Prompts().AskYesNo(Context().LangText(16010, "Wollen Sie wirklich alle Feeds löschen ?")) != IPrompts::Yes)
            return;
        for (size_t i = 0; i < Config().m_feedList.size(); ++i) {
            if (CFeedDocument* feed = LiveFeed(static_cast<int>(i)))
                feed->Discard();
        }
        RebuildTree();
        return;
    }
    const int index = m_app.m_currentFeed;
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    if (Prompts().AskYesNo(Context().LangText(16011, "Wollen Sie wirklich diesen Feed löschen ?")) != IPrompts::Yes)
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
            feed->m_expanded = node->isExpanded() ? 1 : 0;
    }
}

bool CDlgLeftTree::WriteFeedFile(CFeedDocument& feed)
{
    if (CRssWriter::WriteFeed(feed))
        return true;
    Prompts().Message(CFeedPromptText::SaveErrorMessage(Context(), feed.m_folder, feed.m_fileName));
    return false;
}

bool CDlgLeftTree::WriteArchiveFile(CFeedDocument& feed)
{
    if (CArchiveFile::WriteArchive(feed))
        return true;
    Prompts().Message(CFeedPromptText::SaveErrorMessage(Context(), Context().m_userDataFolder, feed.m_archiveFileName));
    return false;
}

bool CDlgLeftTree::WriteFeedAndArchive(CFeedDocument& feed)
{
    return WriteFeedFile(feed) && WriteArchiveFile(feed);
}

void CDlgLeftTree::SaveSelection()
{
    if (IsRootSelected()) {
        // Every feed is written, changed or not. A feed that failed keeps its mark.
        for (int index : FeedsConcerned()) {
            if (WriteFeedAndArchive(*LiveFeed(index)))
                SetFeedLabel(index, false);
            else
                UpdateFeedLabel(index);
        }
        return;
    }
    const int index = m_app.m_currentFeed;
    if (CFeedDocument* feed = LiveFeed(index); feed && WriteFeedAndArchive(*feed))
        SetFeedLabel(index, false);
}

void CDlgLeftTree::SaveSelectionAs()
{
    for (int index : FeedsConcerned())
        SaveFeedAs(index);
}

void CDlgLeftTree::SaveFeedAs(int feedIndex)
{
    CFeedDocument& feed = *LiveFeed(feedIndex);
    const std::string path = Prompts().ChooseSaveFile(FeedFilters("*.xml;*.rss;*.rdf"), feed.m_folder, feed.m_fileName);
    if (path.empty())
        return;
    const std::string oldFolder = feed.m_folder;
    const std::string oldFileName = feed.m_fileName;
    feed.SetFilePath(path);
    if (!WriteFeedFile(feed)) {
        feed.m_folder = oldFolder;
        feed.m_fileName = oldFileName;
        return;
    }
    // The style sheet the feed names goes along, unless the new folder has one of that name.
    // Only an href inside the folder is followed: the feed came from elsewhere.
    if (!feed.m_styleHref.empty() && CRelativePath::StaysInside(feed.m_styleHref)) {
        std::error_code error;
        std::filesystem::copy_file(
            oldFolder + feed.m_styleHref, feed.m_folder + feed.m_styleHref, std::filesystem::copy_options::none, error);
    }
    if (WriteArchiveFile(feed))
        SetFeedLabel(feedIndex, false);
}

void CDlgLeftTree::StripImageFolder(int feedIndex)
{
    const int stripped = CImageCollector::StripImageFolder(*LiveFeed(feedIndex), Config().m_imageReplPath);
    // Only the current feed's pages show its texts.
    if (feedIndex != m_app.m_currentFeed)
        return;
    if (stripped & CImageCollector::kChannelDescription)
        emit PagesRefreshRequested(kFeedPage);
    if (stripped & CImageCollector::kImageDescription)
        emit PagesRefreshRequested(kImagePage);
    if (stripped & CImageCollector::kArticleDescriptions)
        emit PagesRefreshRequested(kFirstArticlePage);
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
            answer =
                Prompts().AskSaveFeed(CFeedPromptText::ChangeMessage(Context(), feed.m_title,
                                          Context().LangText(16021, "Aktuelle Änderungen vor dem Upload speichern ?")),
                    !allFeeds);
        }
        if (answer.result == IPrompts::Cancel)
            return;
        if (answer.save) {
            StripImageFolder(index);
            if (WriteFeedFile(feed) && !feed.m_archiveChanged)
                SetFeedLabel(index, false);
        }
    }

    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (int index : feeds) {
        files.push_back(LiveFeed(index)->m_fileName);
        folders.push_back(LiveFeed(index)->m_folder);
    }
    if (!allFeeds) {
        // Archive files stay local, and so do the images of archived articles.
        const CFeedDocument& feed = *LiveFeed(feeds.front());
        const std::string& imageFolder = Config().m_imageReplPath;
        CImageCollector::CollectImages(feed.m_description, imageFolder, folders, files);
        CImageCollector::CollectImages(feed.m_imageDescription, imageFolder, folders, files);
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

void CDlgLeftTree::ExportSelection()
{
    for (int index : FeedsConcerned())
        emit ExportRequested(index);
}

void CDlgLeftTree::PreviewCurrentFeed()
{
    const int index = m_app.m_currentFeed;
    CFeedDocument* feed = LiveFeed(index);
    if (!feed)
        return;
    if (feed->m_changed) {
        const IPrompts::SaveFeedAnswer answer =
            Prompts().AskSaveFeed(CFeedPromptText::ChangeMessage(Context(), feed->m_title,
                                      Context().LangText(16028, "Aktuelle Änderungen vor der Vorschau speichern ?")),
                true);
        if (answer.result == IPrompts::Cancel)
            return;
        if (answer.save && WriteFeedFile(*feed) && !feed->m_archiveChanged)
            SetFeedLabel(index, false);
    }
    emit PreviewRequested(index);
}
