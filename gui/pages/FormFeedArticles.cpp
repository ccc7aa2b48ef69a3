/*
 * Shows the articles of the current feed, or of its archive, as a searchable and sortable list
 * above five tab pages that edit the current article. A selection in the list goes through
 * OnSelectionChanged() to SetCurrentArticle(), which hands the article to the pages. Changes to
 * the feed are made through an editor from the feed history, and its Changed signal comes back to
 * ShowChanges(), which renews the rows or the pages. Three ways of naming an article must be kept
 * apart: the row on screen, the index in the feed's list, and the id, which still finds the
 * article after rows and indices have shifted.
 */
#include "gui/pages/FormFeedArticles.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageId.h"
#include "core/app/LanguageTable.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedChangeNotes.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/FeedHistory.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/common/XHeaderCtrl.h"
#include "gui/common/XListCtrl.h"
#include "gui/pages/ArticleListModel.h"
#include "gui/pages/DlgBulkChange.h"
#include "gui/pages/FormArticleEpisode.h"
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/pages/FromArticles3_20.h"
#include "gui/pages/FromArticles4_20.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

// One key per model column, in column order. Too many entries don't compile, but too few are
// filled up with 0, so a new column needs its entry here and in the widths below.
constexpr std::array<int, CArticleListModel::kColumnCount> kCaptionKeys {
    14014, 14004, 14015, 14016, 14017, 14018, 14019, 14020, 14021, 14022, 14023, 14024, 14025, 14026, 14027, 14028};
constexpr std::array<int, CArticleListModel::kColumnCount> kInitialWidths {
    20, 280, 100, 100, 100, 100, 100, 100, 20, 100, 100, 100, 100, 100, 100, 100};
// In the order of Pages(), since SetCaptions() looks a caption up by its tab number.
constexpr std::array<int, 5> kTabCaptionKeys {14001, 14002, 14003, 14012, 50241};

constexpr int kNewTip = 14006;
constexpr int kCloneTip = 14013;
constexpr int kDeleteTip = 14007;
constexpr int kArchiveTip = 14008;
constexpr int kRestoreTip = 14009;
constexpr int kMoveUpTip = 14010;
constexpr int kMoveDownTip = 14011;
constexpr int kSearchName = 50001;
constexpr int kSearchHint = 50002;
constexpr int kCountText = 50003;
constexpr int kCountName = 50004;
constexpr int kMoveArrangedTip = 50005;

// Long enough to let a word be typed in one go, short enough to feel immediate.
constexpr int kSearchDelayMs = 150;
// Articles whose search texts one idle slice readies: a few milliseconds of work.
constexpr size_t kPrepareSlice = 1000;

// The locale of the interface language, for the count's digit grouping; German as the built-in
// texts are.
QLocale InterfaceLocale(const CAppContext& context)
{
    // Takes the first language of the loaded table. Without a table, a language id or a locale
    // name for it, German is used.
    const CLanguageTable* table = context.m_pLanguageTable;
    const std::string name = table && !table->Header().m_languageIds.empty()
        ? CLanguageId::LocaleName(table->Header().m_languageIds.front())
        : std::string();
    return name.empty() ? QLocale(QLocale::German) : QLocale(QString::fromStdString(name));
}

// Makes a button with an icon and no text; SetButtonTexts() gives it its accessible name. Strong
// focus lets a click focus it as well as Tab, so the Delete key handled in eventFilter() also
// works right after a click.
QToolButton* IconButton(int id, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    SetControlId(button, id);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

// Builds the controls, then the layout, then the connections, and loads the stored column state
// last. No feed is shown until ShowArticleView() is called.
CFormFeedArticles::CFormFeedArticles(IWorkspaceHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_pListArea(new QWidget(this))
{
    InitResources();
    // Made before the list: the tab order follows the screen.
    m_pSearch = new QLineEdit(this);
    m_pSearch->setClearButtonEnabled(true);
    m_pCount = new QLabel(this);
    m_pSearchTimer = new QTimer(this);
    // Fires once after the last change: each key restarts it, so a word typed quickly is searched
    // for once and not letter by letter.
    m_pSearchTimer->setSingleShot(true);
    m_pSearchTimer->setInterval(kSearchDelayMs);
    // Keeps its default interval of 0 and so fires whenever the event loop has nothing else to do,
    // again and again until it is stopped.
    m_pPrepareTimer = new QTimer(this);
    m_pList = new CXListCtrl(m_pListArea);
    SetControlId(m_pList, kListId);
    // The model lives as long as the list, which stores its column state when destroyed.
    m_pModel = new CArticleListModel(m_pList);
    m_pList->setModel(m_pModel);
    // The header has sections to resize only once the model is set.
    for (int column = 0; column < CArticleListModel::kColumnCount; ++column)
        m_pList->Header()->resizeSection(column, kInitialWidths[static_cast<size_t>(column)]);
    m_pList->Header()->RecordColumns();
    m_pList->Header()->SetHideable(CArticleListModel::kColumnTitle, false);
    // Needed for sectionClicked, which drives the sorting.
    m_pList->Header()->setSectionsClickable(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_pNew = IconButton(kNewId, QStringLiteral(":/icons/document-new.svg"), m_pListArea);
    m_pClone = IconButton(kCloneId, QStringLiteral(":/icons/edit-copy.svg"), m_pListArea);
    m_pDelete = IconButton(kDeleteId, QStringLiteral(":/icons/edit-delete.svg"), m_pListArea);
    m_pArchive = IconButton(kArchiveId, QStringLiteral(":/articles/archive.svg"), m_pListArea);
    m_pMoveUp = IconButton(kMoveUpId, QStringLiteral(":/articles/move-up.svg"), m_pListArea);
    m_pMoveDown = IconButton(kMoveDownId, QStringLiteral(":/articles/move-down.svg"), m_pListArea);

    m_pBulkEdit = new QToolButton(m_pListArea);
    SetControlId(m_pBulkEdit, kBulkEditId);
    m_pBulkEdit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pBulkEdit->setFocusPolicy(Qt::StrongFocus);
    // Starts disabled like the empty selection it belongs to; ShowSelectionState() enables it from
    // two selected rows on.
    m_pBulkEdit->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    for (QToolButton* button : {m_pNew, m_pClone, m_pDelete, m_pArchive, m_pMoveUp, m_pMoveDown, m_pBulkEdit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* listRow = new QHBoxLayout(m_pListArea);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->addWidget(m_pList, 1);
    listRow->addLayout(buttons);

    m_pSelectionCount = new QLabel(this);
    SetControlId(m_pSelectionCount, kSelectionCountId);
    m_pSelectionCount->setTextFormat(Qt::PlainText);
    m_pSelectionCount->hide();

    // Created after the list and its buttons: the tab order follows the screen.
    m_pTabs = new QTabWidget(this);
    SetControlId(m_pTabs, kTabsId);
    m_pPage1 = new CFromArticles1_20(host, m_pTabs);
    m_pPage2 = new CFromArticles2_20(host, m_pTabs);
    m_pPage3 = new CFromArticles3_20(host, m_pTabs);
    m_pPage4 = new CFromArticles4_20(host, m_pTabs);
    m_pEpisode = new CFormArticleEpisode(host, m_pTabs);
    // Tabs are added in the order of Pages() and without a caption; SetCaptions() fills the
    // captions in by position.
    for (CFormArticlePage* page : Pages())
        m_pTabs->addTab(page, QString());
    SetCaptions();

    // List and pages share the height and its changes equally; the buttons keep to the right.
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_pSearch, 1);
    searchRow->addWidget(m_pCount);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_pListArea, 1);
    layout->addWidget(m_pSelectionCount);
    layout->addWidget(m_pTabs, 1);

    // Has to come after setModel(), which gives the view a new selection model; a connection to
    // the earlier one would never fire.
    connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CFormFeedArticles::OnSelectionChanged);
    connect(m_pNew, &QToolButton::clicked, this, &CFormFeedArticles::NewArticle);
    connect(m_pClone, &QToolButton::clicked, this, &CFormFeedArticles::CloneArticle);
    connect(m_pDelete, &QToolButton::clicked, this, &CFormFeedArticles::DeleteArticle);
    connect(m_pArchive, &QToolButton::clicked, this, &CFormFeedArticles::ArchiveArticle);
    connect(m_pMoveUp, &QToolButton::clicked, this, &CFormFeedArticles::MoveArticleUp);
    connect(m_pMoveDown, &QToolButton::clicked, this, &CFormFeedArticles::MoveArticleDown);
    connect(m_pSearch, &QLineEdit::textChanged, m_pSearchTimer, qOverload<>(&QTimer::start));
    connect(m_pSearchTimer, &QTimer::timeout, this, &CFormFeedArticles::ApplySearch);
    // The first search of a long list would fold every article's text at once: begun when the
    // field gets focus, that work runs in slices between the user's keys instead.
    connect(m_pPrepareTimer, &QTimer::timeout, this, [this] {
        if (!m_pModel->PrepareSearch(kPrepareSlice))
            m_pPrepareTimer->stop();
    });
    // Lets eventFilter() see the field get focus, which starts the preparing, and see Esc.
    m_pSearch->installEventFilter(this);
    // Anywhere in the window while the list is on show, the tree's focus included.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        m_pSearch->setFocus(Qt::ShortcutFocusReason);
        m_pSearch->selectAll();
    });
    connect(m_pList->Header(), &QHeaderView::sectionClicked, this, &CFormFeedArticles::OnHeaderClicked);
    connect(m_pBulkEdit, &QToolButton::clicked, this, &CFormFeedArticles::EditSelected);
    auto* bulkEdit = new QAction(this);
    bulkEdit->setShortcut(QKeySequence(QString::fromLatin1(kBulkEditShortcut)));
    // Works while the focus is in this widget or in anything inside it, the tab pages included,
    // but not elsewhere in the window.
    bulkEdit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(bulkEdit, &QAction::triggered, this, &CFormFeedArticles::EditSelected);
    addAction(bulkEdit);
    m_pList->installEventFilter(this);
    for (QToolButton* button : {m_pNew, m_pClone, m_pDelete, m_pArchive, m_pMoveUp, m_pMoveDown, m_pBulkEdit})
        button->installEventFilter(this);

    TranslateWindow(m_pListArea, kLanguageSection, m_host.Context().m_pLanguageTable);
    ApplyHelpTips(m_host.Config().m_showToolTips != 0);
    // The section is named before the state is loaded from it. Both come after the initial widths,
    // so a stored layout replaces them.
    m_pList->SetSectionName(QLatin1String(kColumnStateSection));
    m_pList->LoadColumnState();

    // Changes to other feeds are left out here; their articles are read anew when
    // ShowArticleView() shows them.
    connect(&host.History(), &CFeedHistory::Changed, this, [this](int feedIndex, const CFeedChangeNotes& notes) {
        if (feedIndex == m_host.CurrentFeed())
            ShowChanges(notes);
    });
}

// Switches to the given list of the current feed and selects its first row. The list kind is set
// before all else because ShownList() and SetButtonTexts() read it.
void CFormFeedArticles::ShowArticleView(int listKind)
{
    m_listKind = listKind;
    m_pArchive->setIcon(QIcon(m_listKind == CFeedDocument::kArchive ? QStringLiteral(":/articles/restore.svg")
                                                                    : QStringLiteral(":/articles/archive.svg")));
    SetButtonTexts();
    for (CFormArticlePage* page : Pages())
        page->m_listKind = listKind;
    // Drops the old selection and takes the pages out of read-only before the next article reaches
    // them.
    m_selectedIds.clear();
    ShowSelectionState(0);
    // Makes sure the next selection counts as a change. If the old list stood at index 0 and the
    // new one starts there too, OnSelectionChanged() would otherwise see the same index and leave
    // the old article in the pages.
    SetCurrentArticle(-1);
    CFeedArticleList* list = ShownList();
    if (list != m_pModel->List() && !m_pSearch->text().isEmpty()) {
        // A search belongs to the list it was typed for: another list starts without one
        // rather than with a wait while all its texts are folded. The list shown before may
        // be gone, so the model lets go of it first.
        m_pSearchTimer->stop();
        // Clearing the field would start the search timer again through textChanged.
        const QSignalBlocker blocker(m_pSearch);
        m_pSearch->clear();
        m_pModel->Show(nullptr);
        m_pModel->SetQuery(std::string());
    }
    // Another feed's list may stand where this one did, its ids the same numbers.
    m_pModel->Recheck();
    m_pModel->Show(list);
    ShowArrangement();
    // The selection signal passes the article on to the pages; with no rows they stay at -1, that
    // is, empty-handed.
    if (m_pModel->rowCount() > 0)
        SelectRow(0);
}

// Renews the rows after the feed has changed and keeps the user's place: the same article if it
// still has a row, otherwise the one now standing where it stood.
void CFormFeedArticles::RefreshFromFeed()
{
    // The row the current article stood in, by the rows as they were before the change.
    const int row = m_pModel->RowOfIndex(m_currentArticle);
    // A pinned article keeps its row even when its changed text no longer matches the search, so
    // it doesn't vanish under the user's hands.
    if (m_currentArticle >= 0)
        m_pModel->Pin(m_currentId);
    // A copy, because selecting a row below overwrites m_selectedIds through OnSelectionChanged().
    const std::vector<uint32_t> selected = m_selectedIds;
    m_pModel->Show(ShownList());
    ShowArrangement();
    const int rows = m_pModel->rowCount();
    // Found by id, as articles added or removed before it have shifted its index.
    const int same = m_currentArticle >= 0 ? m_pModel->IndexOf(m_currentId) : -1;
    // The old row is held within the new ones: with row 4 of five gone and four left, row 3 is
    // taken; an article that had no row (-1) leads to row 0.
    if (rows == 0)
        SetCurrentArticle(-1);
    else
        SelectArticle(m_pModel->RowOfIndex(same) >= 0 ? same : m_pModel->Index(std::clamp(row, 0, rows - 1)));
    // Several rows selected stay selected as far as the list still shows them.
    if (selected.size() > 1)
        KeepSeveralSelected(selected);
}

// Chooses between two costs: a change to the set or order of rows renews the whole list, while a
// field change touches just the rows named in the notes.
void CFormFeedArticles::ShowChanges(const CFeedChangeNotes& notes)
{
    if (notes.TouchesRows(m_listKind)) {
        // A rows note may stand for field changes it no longer names one by one.
        m_pModel->Recheck();
        RefreshFromFeed();
        return;
    }
    for (const CFeedChangeNote& note : notes.Notes()) {
        if (note.m_list != m_listKind)
            continue;
        // Mostly the article being edited in the pages.
        const int index = m_pModel->IndexOf(note.m_articleId, m_currentArticle);
        if (index < 0)
            continue;
        m_pModel->ArticleChanged(index);
        // Pages are refreshed only for the article they show; a change to another one needs its
        // row alone.
        if (index == m_currentArticle) {
            for (CFormArticlePage* page : Pages())
                page->RefreshFromFeed();
        }
    }
}

// Brings the article with this index of the feed's list into view and selects it. An index out of
// range, such as the -1 for an id that wasn't found, does nothing.
void CFormFeedArticles::ShowArticle(int index)
{
    const CFeedArticleList* list = ShownList();
    if (!list || index < 0 || static_cast<size_t>(index) >= list->Count())
        return;
    // A search can hide the wanted article, for instance a new one that doesn't match the query.
    // Pinning it and showing the list again gives it a row to select.
    if (m_pModel->RowOfIndex(index) < 0) {
        m_pModel->Pin(list->At(static_cast<size_t>(index)).m_id);
        m_pModel->Show(list);
        ShowArrangement();
    }
    SelectArticle(index);
}

QTableView* CFormFeedArticles::List() const
{
    return m_pList;
}

QToolButton* CFormFeedArticles::Button(int controlId) const
{
    switch (controlId) {
    case kNewId:
        return m_pNew;
    case kCloneId:
        return m_pClone;
    case kDeleteId:
        return m_pDelete;
    case kArchiveId:
        return m_pArchive;
    case kMoveUpId:
        return m_pMoveUp;
    case kMoveDownId:
        return m_pMoveDown;
    case kBulkEditId:
        return m_pBulkEdit;
    default:
        return nullptr;
    }
}

// Remembers the setting, since SetButtonTexts() runs again on later changes of list, order and
// language and must know it then.
void CFormFeedArticles::ApplyHelpTips(bool show)
{
    m_showTips = show;
    SetButtonTexts();
    for (CFormArticlePage* page : Pages())
        page->ApplyHelpTips(show);
}

void CFormFeedArticles::ApplyLanguage()
{
    TranslateWindow(m_pListArea, kLanguageSection, m_host.Context().m_pLanguageTable);
    for (CFormArticlePage* page : Pages())
        page->ApplyLanguage();
    // The captions come from the language table, and the calls after this renew the texts with
    // numbers in them; ShowArrangement() also sets the button texts.
    SetCaptions();
    ShowSelectionState(m_selectedIds.size());
    ShowArrangement();
}

bool CFormFeedArticles::CanEditHtml() const
{
    // Needs the first page in front, an article in it and no multiple selection, which makes the
    // pages read-only.
    return m_pTabs->currentWidget() == m_pPage1 && m_pPage1->m_currentArticle >= 0 && !m_pPage1->m_readOnly
        && CurrentFeed();
}

void CFormFeedArticles::EditHtml()
{
    if (CanEditHtml())
        m_pPage1->EditHtml();
}

// Taking the editor from the history is what links an edit to the Changed signal that updates this
// view; a change made directly on the feed would not show up.
CFeedEditor CFormFeedArticles::Editor(CFeedDocument& feed) const
{
    return m_host.History().Editor(feed);
}

void CFormFeedArticles::NewArticle()
{
    CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    // The editor returns an id, which is turned into an index only after the change, when the
    // model knows the new article.
    const uint32_t id = Editor(*feed).NewArticle(m_listKind);
    ShowArticle(m_pModel->IndexOf(id));
}

void CFormFeedArticles::CloneArticle()
{
    CFeedDocument* feed = CurrentFeed();
    // Of several selected articles this would be the first in the feed's order, though the button
    // is disabled then.
    const int index = SelectedIndex();
    if (!feed || index < 0)
        return;
    const uint32_t id = Editor(*feed).CloneArticle(m_listKind, IdAt(index));
    ShowArticle(m_pModel->IndexOf(id));
}

void CFormFeedArticles::DeleteArticle()
{
    RemoveSelected(
        [this](CFeedEditor& editor, const std::vector<uint32_t>& ids) { editor.DeleteArticles(m_listKind, ids); });
}

void CFormFeedArticles::ArchiveArticle()
{
    // The same button restores while the archive is shown and archives otherwise.
    RemoveSelected([this](CFeedEditor& editor, const std::vector<uint32_t>& ids) {
        if (m_listKind == CFeedDocument::kArchive)
            editor.RestoreArticles(ids);
        else
            editor.ArchiveArticles(ids);
    });
}

void CFormFeedArticles::EditSelected()
{
    CFeedDocument* feed = CurrentFeed();
    std::vector<uint32_t> ids = SelectedIds();
    // Checked here too because the shortcut reaches this method without the button, whose enabled
    // state would otherwise keep it from running.
    if (!feed || ids.size() < 2)
        return;
    auto* dialog = new CDlgBulkChange(m_host.Context(), feed->List(m_listKind), ids, this);
    // The dialog deletes itself after closing. That deletion waits for the event loop, so the
    // accepted handler can still read the change from it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The ids are moved into the handler: the change applies to the articles selected when the
    // dialog opened, whatever is selected later.
    connect(dialog, &QDialog::accepted, this,
        [this, dialog, ids = std::move(ids)] { ApplyBulkChange(ids, dialog->Change()); });
    // Returns at once without waiting for the answer, so nothing may follow here that relies on
    // the result.
    dialog->open();
}

void CFormFeedArticles::ApplyBulkChange(const std::vector<uint32_t>& ids, const CBulkChange& change)
{
    // The feed is looked up again, as it may have been closed since the dialog was opened.
    if (CFeedDocument* feed = CurrentFeed())
        Editor(*feed).ChangeArticles(m_listKind, ids, change);
}

void CFormFeedArticles::MoveArticleUp()
{
    MoveSelected(-1);
}

void CFormFeedArticles::MoveArticleDown()
{
    MoveSelected(1);
}

bool CFormFeedArticles::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the list or on its buttons deletes the selected article; the pages' own keys
    // never come here. Esc in the search field clears the search.
    if (watched == m_pSearch && event->type() == QEvent::FocusIn)
        m_pPrepareTimer->start();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_pSearch) {
            // With nothing to clear, Esc goes on to its usual handling.
            if (key->key() != Qt::Key_Escape || m_pSearch->text().isEmpty())
                return QWidget::eventFilter(watched, event);
            m_pSearch->clear();
            // Searches at once instead of after the delay, and stops the timer that clear() has
            // just started.
            ApplySearch();
            return true;
        }
        // The keypad's Del key carries a modifier of its own, which is masked out. Shift+Delete or
        // Ctrl+Delete is not taken for a deletion.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            DeleteArticle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The order is that of the tabs, and kTabCaptionKeys follows it; a page added here needs a caption
// key there.
std::array<CFormArticlePage*, 5> CFormFeedArticles::Pages() const
{
    return {m_pPage1, m_pPage2, m_pPage3, m_pPage4, m_pEpisode};
}

CFeedDocument* CFormFeedArticles::CurrentFeed() const
{
    // Asked for on each use and not kept, so a feed that has been closed gives null here rather
    // than a stale pointer.
    return m_host.Workspace().LiveFeed(m_host.CurrentFeed());
}

CFeedArticleList* CFormFeedArticles::ShownList() const
{
    CFeedDocument* feed = CurrentFeed();
    return feed ? &feed->List(m_listKind) : nullptr;
}

// Returns an index, not a row: if the selected rows show the articles 7, 2 and 5, the result is 2.
// Without a selection it is -1.
int CFormFeedArticles::SelectedIndex() const
{
    // The first in the feed's order, whatever order the rows show.
    int first = -1;
    for (const QModelIndex& row : m_pList->selectionModel()->selectedRows()) {
        const int index = m_pModel->Index(row.row());
        if (index >= 0 && (first < 0 || index < first))
            first = index;
    }
    return first;
}

// 0 stands for no article: no feed, or an index out of range, -1 included.
uint32_t CFormFeedArticles::IdAt(int index) const
{
    const CFeedArticleList* list = ShownList();
    return list && index >= 0 && static_cast<size_t>(index) < list->Count() ? list->At(static_cast<size_t>(index)).m_id
                                                                            : 0;
}

// Sorts by index before turning to ids, since ids say nothing about order. Rows showing the
// articles 7, 2 and 5 give the ids of 2, 5 and 7.
std::vector<uint32_t> CFormFeedArticles::SelectedIds() const
{
    // In the feed's order, whatever order the rows show.
    std::vector<int> indices;
    for (const QModelIndex& row : m_pList->selectionModel()->selectedRows())
        indices.push_back(m_pModel->Index(row.row()));
    std::sort(indices.begin(), indices.end());
    std::vector<uint32_t> ids;
    ids.reserve(indices.size());
    for (const int index : indices)
        ids.push_back(IdAt(index));
    return ids;
}
// Selects again those of the given articles that still have a row. It finds them by id, as the
// rows may have changed places.
void CFormFeedArticles::KeepSeveralSelected(const std::vector<uint32_t>& ids)
{
    const std::unordered_set<uint32_t> wanted(ids.begin(), ids.end());
    // Runs of neighbouring rows make one range each: a selection of every row is one range.
    QItemSelection selection;
    int shown = 0;
    const int rows = m_pModel->rowCount();
    const int lastColumn = m_pModel->columnCount() - 1;
    // With the wanted articles in rows 0, 1, 2 and 5 this makes the ranges 0 to 2 and 5 to 5, and
    // shown becomes 4. The inner loop moves row to the end of the run, so the outer one goes on
    // behind it.
    for (int row = 0; row < rows; ++row) {
        if (!wanted.contains(m_pModel->ArticleId(row)))
            continue;
        const int first = row;
        while (row + 1 < rows && wanted.contains(m_pModel->ArticleId(row + 1)))
            ++row;
        selection.select(m_pModel->index(first, 0), m_pModel->index(row, lastColumn));
        shown += row - first + 1;
    }
    // With one article or none left, the single selection made by RefreshFromFeed() stands.
    if (shown > 1)
        m_pList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CFormFeedArticles::OnSelectionChanged()
{
    m_selectedIds = SelectedIds();
    const std::vector<uint32_t>& ids = m_selectedIds;
    const bool several = ids.size() > 1;
    // Must be read before ShowSelectionState() sets the flag anew. The first page can speak for
    // the others because the flag is set on all of them together.
    const bool readOnlyChanged = several != m_pPage1->m_readOnly;
    ShowSelectionState(ids.size());
    const int index = SelectedIndex();
    // Adding article 5 to a selected article 3 leaves the index at 3 but makes the pages
    // read-only, so they have to be refreshed all the same. An empty selection keeps the current
    // article in the pages.
    if (index >= 0 && (index != m_currentArticle || readOnlyChanged)) {
        SetCurrentArticle(index);
    } else if (readOnlyChanged) {
        for (CFormArticlePage* page : Pages())
            page->RefreshFromFeed();
    }
}

// Sets the pages' read-only flag without refreshing them; a caller that changes it has to see to
// that itself.
void CFormFeedArticles::ShowSelectionState(size_t selected)
{
    const bool several = selected > 1;
    for (CFormArticlePage* page : Pages())
        page->m_readOnly = several;
    m_pSelectionCount->setVisible(several);
    if (several) {
        m_pSelectionCount->setText(
            Q(m_host.Context().LangText(kSelectionCountKey)).replace(QLatin1String("%d"), QString::number(selected)));
    }
    m_pBulkEdit->setEnabled(several);
    m_pClone->setEnabled(!several);
    // Up and down move one article in the feed's order, which a searched or sorted list hides.
    for (QToolButton* button : {m_pMoveUp, m_pMoveDown})
        button->setEnabled(!several && !m_pModel->Arranged());
}

// The article is made current before its row is selected. OnSelectionChanged() then finds the
// index unchanged and doesn't fill the pages a second time.
void CFormFeedArticles::SelectArticle(int index)
{
    SetCurrentArticle(index);
    SelectRow(m_pModel->RowOfIndex(index));
}

void CFormFeedArticles::SelectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    // Moves the keyboard's place along with the selection, so the arrow keys go on from this row,
    // and selects the row across its columns.
    m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pList->scrollTo(index);
}

// Index and id are set together, as RefreshFromFeed() needs the id to find the article again after
// its index has shifted. With -1 the id becomes 0.
void CFormFeedArticles::SetCurrentArticle(int index)
{
    m_currentArticle = index;
    m_currentId = IdAt(index);
    for (CFormArticlePage* page : Pages()) {
        page->m_currentArticle = index;
        page->RefreshFromFeed();
    }
}

// Shared by deleting, archiving and restoring, which differ only in the editor call passed in as
// remove.
void CFormFeedArticles::RemoveSelected(const std::function<void(CFeedEditor&, const std::vector<uint32_t>&)>& remove)
{
    CFeedDocument* feed = CurrentFeed();
    const std::vector<uint32_t> ids = SelectedIds();
    const int index = ids.empty() ? -1 : m_pModel->IndexOf(ids.front());
    if (!feed || index < 0)
        return;
    // Noted before the removal, after which the article has no row any more.
    const int row = m_pModel->RowOfIndex(index);
    CFeedEditor editor = Editor(*feed);
    remove(editor, ids);
    // The neighbour that takes the row's place is selected.
    const int rows = m_pModel->rowCount();
    // If the first of two selected articles stood in row 3 of six, four rows are left and row 3 is
    // selected; removing the last row selects the one before it.
    if (rows > 0)
        SelectArticle(m_pModel->Index(std::min(row, rows - 1)));
    else
        SetCurrentArticle(-1);
}

void CFormFeedArticles::MoveSelected(int by)
{
    // Up and down mean the feed's order, which a searched or sorted list doesn't show.
    CFeedDocument* feed = CurrentFeed();
    const int index = SelectedIndex();
    if (!feed || index < 0 || m_pModel->Arranged())
        return;
    // The id is taken before the move, which gives the article another index.
    const uint32_t id = IdAt(index);
    Editor(*feed).MoveArticle(m_listKind, id, by);
    // The selection follows the article; the pages follow the selection.
    SelectArticle(m_pModel->IndexOf(id));
}

void CFormFeedArticles::ApplySearch()
{
    m_pSearchTimer->stop();
    const std::string query = m_pSearch->text().toStdString();
    // Nothing to do when the text is back to what was last searched for, as after typing a letter
    // and deleting it within the delay. The selection stays untouched then.
    if (query == m_pModel->Query())
        return;
    m_pModel->SetQuery(query);
    AfterArranging();
}

void CFormFeedArticles::OnHeaderClicked(int column)
{
    using Sort = CArticleListModel::SortState;
    Sort next = Sort::kAscending;
    // Another column starts ascending. On the column sorted by, ascending turns into descending,
    // and descending into the feed's own order.
    if (column == m_pModel->SortColumn())
        next = m_pModel->Sort() == Sort::kAscending ? Sort::kDescending : Sort::kFeedOrder;
    m_pModel->SetSort(column, next);
    CXHeaderCtrl* header = m_pList->Header();
    // In the feed's order no column is sorted by, so the arrow goes away.
    header->setSortIndicatorShown(next != Sort::kFeedOrder);
    if (next != Sort::kFeedOrder)
        header->setSortIndicator(column, next == Sort::kAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    AfterArranging();
}

// Puts the selection right after a search or a sort: the current article keeps it if it still has
// a row, otherwise the first row gets it, and without rows the pages are left with no article.
void CFormFeedArticles::AfterArranging()
{
    ShowArrangement();
    const int row = m_pModel->RowOfIndex(m_currentArticle);
    if (row >= 0)
        SelectRow(row);
    else if (m_pModel->rowCount() > 0)
        SelectArticle(m_pModel->Index(0));
    else
        SetCurrentArticle(-1);
}

void CFormFeedArticles::ShowArrangement()
{
    const QLocale locale = InterfaceLocale(m_host.Context());
    // Rows shown first, then all articles of the list, with digits grouped as in the interface
    // language: 1234 reads 1.234 in German.
    m_pCount->setText(Q(m_host.Context().LangText(kCountText))
                          .arg(locale.toString(m_pModel->rowCount()), locale.toString(m_pModel->TotalCount())));
    // The same rule as in ShowSelectionState(). It is needed in both places because the selection
    // and the arrangement change independently of each other.
    for (QToolButton* button : {m_pMoveUp, m_pMoveDown})
        button->setEnabled(!m_pModel->Arranged() && m_selectedIds.size() < 2);
    // The move buttons' tooltips depend on the arrangement too.
    SetButtonTexts();
}

void CFormFeedArticles::SetCaptions()
{
    QStringList captions;
    for (int key : kCaptionKeys)
        captions << Q(m_host.Context().LangText(key));
    m_pModel->SetCaptions(captions);
    for (int tab = 0; tab < m_pTabs->count(); ++tab)
        m_pTabs->setTabText(tab, Q(m_host.Context().LangText(kTabCaptionKeys[static_cast<size_t>(tab)])));
}

void CFormFeedArticles::SetButtonTexts()
{
    const CAppContext& context = m_host.Context();
    // Follows the list kind, as the icon set in ShowArticleView() does.
    const int archiveKey = m_listKind == CFeedDocument::kArchive ? kRestoreTip : kArchiveTip;
    const std::array<std::pair<QToolButton*, int>, 7> buttons {
        {{m_pNew, kNewTip}, {m_pClone, kCloneTip}, {m_pDelete, kDeleteTip}, {m_pArchive, archiveKey},
            {m_pMoveUp, kMoveUpTip}, {m_pMoveDown, kMoveDownTip}, {m_pBulkEdit, kBulkEditTip}}};
    for (const auto& [button, key] : buttons) {
        const QString text = Q(context.LangText(key));
        // The buttons show only icons: their tooltip text is also their name, tip or not.
        button->setAccessibleName(text);
        button->setToolTip(m_showTips ? PlainTip(text) : QString());
    }
    // A disabled move button says why, tips or not.
    const QString arranged = m_pModel->Arranged() ? Q(context.LangText(kMoveArrangedTip)) : QString();
    // Has to follow the loop above, whose tooltip it replaces. In the feed's order the text is
    // empty: that clears the description and leaves the normal tooltip in place.
    for (QToolButton* button : {m_pMoveUp, m_pMoveDown}) {
        button->setAccessibleDescription(arranged);
        if (!arranged.isEmpty())
            button->setToolTip(arranged);
    }
    m_pSearch->setAccessibleName(Q(context.LangText(kSearchName)));
    m_pSearch->setPlaceholderText(Q(context.LangText(kSearchHint)));
    m_pCount->setAccessibleName(Q(context.LangText(kCountName)));
    // The one button with a text: its name is that text, its tooltip says more.
    m_pBulkEdit->setText(Q(context.LangText(kBulkEditKey)));
    // The "&" only marks the access key and would disturb the spoken name. text() returns a copy,
    // so the caption on the button keeps it.
    m_pBulkEdit->setAccessibleName(m_pBulkEdit->text().remove(QLatin1Char('&')));
}
