#include "gui/pages/FormFeedArticles.h"

#include "core/app/AppContext.h"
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
#include "gui/pages/FromArticles1_20.h"
#include "gui/pages/FromArticles2_20.h"
#include "gui/pages/FromArticles3_20.h"
#include "gui/pages/FromArticles4_20.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

constexpr std::array<int, CArticleListModel::kColumnCount> kCaptionKeys {
    14014, 14004, 14015, 14016, 14017, 14018, 14019, 14020, 14021, 14022, 14023, 14024, 14025, 14026, 14027, 14028};
constexpr std::array<int, CArticleListModel::kColumnCount> kInitialWidths {
    20, 280, 100, 100, 100, 100, 100, 100, 20, 100, 100, 100, 100, 100, 100, 100};
constexpr std::array<int, 4> kTabCaptionKeys {14001, 14002, 14003, 14012};

constexpr int kNewTip = 14006;
constexpr int kCloneTip = 14013;
constexpr int kDeleteTip = 14007;
constexpr int kArchiveTip = 14008;
constexpr int kRestoreTip = 14009;
constexpr int kMoveUpTip = 14010;
constexpr int kMoveDownTip = 14011;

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

CFormFeedArticles::CFormFeedArticles(IWorkspaceHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_pListArea(new QWidget(this))
{
    InitResources();
    m_pList = new CXListCtrl(m_pListArea);
    SetControlId(m_pList, kListId);
    // The model lives as long as the list, which stores its column state when destroyed.
    m_pModel = new CArticleListModel(m_pList);
    m_pList->setModel(m_pModel);
    for (int column = 0; column < CArticleListModel::kColumnCount; ++column)
        m_pList->Header()->resizeSection(column, kInitialWidths[static_cast<size_t>(column)]);
    m_pList->Header()->RecordColumns();
    m_pList->Header()->SetHideable(CArticleListModel::kColumnTitle, false);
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
    for (CFormArticlePage* page : Pages())
        m_pTabs->addTab(page, QString());
    SetCaptions();

    // List and pages share the height and its changes equally; the buttons keep to the right.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pListArea, 1);
    layout->addWidget(m_pSelectionCount);
    layout->addWidget(m_pTabs, 1);

    connect(m_pList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CFormFeedArticles::OnSelectionChanged);
    connect(m_pNew, &QToolButton::clicked, this, &CFormFeedArticles::NewArticle);
    connect(m_pClone, &QToolButton::clicked, this, &CFormFeedArticles::CloneArticle);
    connect(m_pDelete, &QToolButton::clicked, this, &CFormFeedArticles::DeleteArticle);
    connect(m_pArchive, &QToolButton::clicked, this, &CFormFeedArticles::ArchiveArticle);
    connect(m_pMoveUp, &QToolButton::clicked, this, &CFormFeedArticles::MoveArticleUp);
    connect(m_pMoveDown, &QToolButton::clicked, this, &CFormFeedArticles::MoveArticleDown);
    connect(m_pBulkEdit, &QToolButton::clicked, this, &CFormFeedArticles::EditSelected);
    auto* bulkEdit = new QAction(this);
    bulkEdit->setShortcut(QKeySequence(QString::fromLatin1(kBulkEditShortcut)));
    bulkEdit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(bulkEdit, &QAction::triggered, this, &CFormFeedArticles::EditSelected);
    addAction(bulkEdit);
    m_pList->installEventFilter(this);
    for (QToolButton* button : {m_pNew, m_pClone, m_pDelete, m_pArchive, m_pMoveUp, m_pMoveDown, m_pBulkEdit})
        button->installEventFilter(this);

    TranslateWindow(m_pListArea, kLanguageSection, m_host.Context().m_pLanguageTable);
    ApplyHelpTips(m_host.Config().m_showToolTips != 0);
    m_pList->SetSectionName(QLatin1String(kColumnStateSection));
    m_pList->LoadColumnState();

    connect(&host.History(), &CFeedHistory::Changed, this, [this](int feedIndex, const CFeedChangeNotes& notes) {
        if (feedIndex == m_host.CurrentFeed())
            ShowChanges(notes);
    });
}

void CFormFeedArticles::ShowArticleView(int listKind)
{
    m_listKind = listKind;
    m_pArchive->setIcon(QIcon(m_listKind == CFeedDocument::kArchive ? QStringLiteral(":/articles/restore.svg")
                                                                    : QStringLiteral(":/articles/archive.svg")));
    SetButtonTexts();
    for (CFormArticlePage* page : Pages())
        page->m_listKind = listKind;
    m_selectedIds.clear();
    ShowSelectionState(0);
    SetCurrentArticle(-1);
    m_pModel->Show(ShownList());
    if (m_pModel->rowCount() > 0)
        SelectRow(0);
}

void CFormFeedArticles::RefreshFromFeed()
{
    const int row = m_currentArticle;
    const std::vector<uint32_t> selected = m_selectedIds;
    m_pModel->Show(ShownList());
    const int rows = m_pModel->rowCount();
    const int same = m_currentArticle >= 0 ? m_pModel->RowOf(m_currentId) : -1;
    if (rows == 0)
        SetCurrentArticle(-1);
    else
        SelectArticle(same >= 0 ? same : std::clamp(row, 0, rows - 1));
    // Several rows selected stay selected as far as the list still shows them.
    if (selected.size() > 1)
        KeepSeveralSelected(selected);
}

void CFormFeedArticles::ShowChanges(const CFeedChangeNotes& notes)
{
    if (notes.TouchesRows(m_listKind)) {
        RefreshFromFeed();
        return;
    }
    for (const CFeedChangeNote& note : notes.Notes()) {
        if (note.m_list != m_listKind)
            continue;
        const int row = m_pModel->RowOf(note.m_articleId);
        if (row < 0)
            continue;
        m_pModel->RowChanged(row);
        if (row == m_currentArticle) {
            for (CFormArticlePage* page : Pages())
                page->RefreshFromFeed();
        }
    }
}

void CFormFeedArticles::ShowArticle(int row)
{
    if (row >= 0 && row < m_pModel->rowCount())
        SelectArticle(row);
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
    SetCaptions();
    SetButtonTexts();
    ShowSelectionState(m_selectedIds.size());
}

bool CFormFeedArticles::CanEditHtml() const
{
    return m_pTabs->currentWidget() == m_pPage1 && m_pPage1->m_currentArticle >= 0 && !m_pPage1->m_readOnly
        && CurrentFeed();
}

void CFormFeedArticles::EditHtml()
{
    if (CanEditHtml())
        m_pPage1->EditHtml();
}

CFeedEditor CFormFeedArticles::Editor(CFeedDocument& feed) const
{
    return m_host.History().Editor(feed);
}

void CFormFeedArticles::NewArticle()
{
    CFeedDocument* feed = CurrentFeed();
    if (!feed)
        return;
    const uint32_t id = Editor(*feed).NewArticle(m_listKind);
    SelectArticle(m_pModel->RowOf(id));
}

void CFormFeedArticles::CloneArticle()
{
    CFeedDocument* feed = CurrentFeed();
    const int row = SelectedRow();
    if (!feed || row < 0)
        return;
    const uint32_t id = Editor(*feed).CloneArticle(m_listKind, m_pModel->ArticleId(row));
    SelectArticle(m_pModel->RowOf(id));
}

void CFormFeedArticles::DeleteArticle()
{
    RemoveSelected(
        [this](CFeedEditor& editor, const std::vector<uint32_t>& ids) { editor.DeleteArticles(m_listKind, ids); });
}

void CFormFeedArticles::ArchiveArticle()
{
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
    if (!feed || ids.size() < 2)
        return;
    auto* dialog = new CDlgBulkChange(m_host.Context(), feed->List(m_listKind), ids, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
        [this, dialog, ids = std::move(ids)] { ApplyBulkChange(ids, dialog->Change()); });
    dialog->open();
}

void CFormFeedArticles::ApplyBulkChange(const std::vector<uint32_t>& ids, const CBulkChange& change)
{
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
    // never come here.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            DeleteArticle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::array<CFormArticlePage*, 4> CFormFeedArticles::Pages() const
{
    return {m_pPage1, m_pPage2, m_pPage3, m_pPage4};
}

CFeedDocument* CFormFeedArticles::CurrentFeed() const
{
    return m_host.Workspace().LiveFeed(m_host.CurrentFeed());
}

CFeedArticleList* CFormFeedArticles::ShownList() const
{
    CFeedDocument* feed = CurrentFeed();
    return feed ? &feed->List(m_listKind) : nullptr;
}

std::vector<uint32_t> CFormFeedArticles::SelectedIds() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<uint32_t> ids;
    ids.reserve(rows.size());
    for (const int row : rows)
        ids.push_back(m_pModel->ArticleId(row));
    return ids;
}

int CFormFeedArticles::SelectedRow() const
{
    const std::vector<uint32_t> ids = SelectedIds();
    return ids.empty() ? -1 : m_pModel->RowOf(ids.front());
}

void CFormFeedArticles::KeepSeveralSelected(const std::vector<uint32_t>& ids)
{
    const std::unordered_set<uint32_t> wanted(ids.begin(), ids.end());
    // Runs of neighbouring rows make one range each: a selection of every row is one range.
    QItemSelection selection;
    int shown = 0;
    const int rows = m_pModel->rowCount();
    const int lastColumn = m_pModel->columnCount() - 1;
    for (int row = 0; row < rows; ++row) {
        if (!wanted.contains(m_pModel->ArticleId(row)))
            continue;
        const int first = row;
        while (row + 1 < rows && wanted.contains(m_pModel->ArticleId(row + 1)))
            ++row;
        selection.select(m_pModel->index(first, 0), m_pModel->index(row, lastColumn));
        shown += row - first + 1;
    }
    if (shown > 1)
        m_pList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CFormFeedArticles::OnSelectionChanged()
{
    m_selectedIds = SelectedIds();
    const std::vector<uint32_t>& ids = m_selectedIds;
    const bool several = ids.size() > 1;
    const bool readOnlyChanged = several != m_pPage1->m_readOnly;
    ShowSelectionState(ids.size());
    const int row = ids.empty() ? -1 : m_pModel->RowOf(ids.front());
    if (row >= 0 && (row != m_currentArticle || readOnlyChanged)) {
        SetCurrentArticle(row);
    } else if (readOnlyChanged) {
        for (CFormArticlePage* page : Pages())
            page->RefreshFromFeed();
    }
}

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
    for (QToolButton* button : {m_pClone, m_pMoveUp, m_pMoveDown})
        button->setEnabled(!several);
}

void CFormFeedArticles::SelectArticle(int row)
{
    SetCurrentArticle(row);
    SelectRow(row);
}

void CFormFeedArticles::SelectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    m_pList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_pList->scrollTo(index);
}

void CFormFeedArticles::SetCurrentArticle(int row)
{
    m_currentArticle = row;
    m_currentId = row >= 0 ? m_pModel->ArticleId(row) : 0;
    for (CFormArticlePage* page : Pages()) {
        page->m_currentArticle = row;
        page->RefreshFromFeed();
    }
}

void CFormFeedArticles::RemoveSelected(const std::function<void(CFeedEditor&, const std::vector<uint32_t>&)>& remove)
{
    CFeedDocument* feed = CurrentFeed();
    const std::vector<uint32_t> ids = SelectedIds();
    const int row = ids.empty() ? -1 : m_pModel->RowOf(ids.front());
    if (!feed || row < 0)
        return;
    CFeedEditor editor = Editor(*feed);
    remove(editor, ids);
    // The neighbour that takes the row's place is selected.
    const int rows = m_pModel->rowCount();
    if (rows > 0)
        SelectArticle(std::min(row, rows - 1));
    else
        SetCurrentArticle(-1);
}

void CFormFeedArticles::MoveSelected(int by)
{
    CFeedDocument* feed = CurrentFeed();
    const int row = SelectedRow();
    if (!feed || row < 0)
        return;
    const uint32_t id = m_pModel->ArticleId(row);
    Editor(*feed).MoveArticle(m_listKind, id, by);
    // The selection follows the article; the pages follow the selection.
    SelectArticle(m_pModel->RowOf(id));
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
    // The one button with a text: its name is that text, its tooltip says more.
    m_pBulkEdit->setText(Q(context.LangText(kBulkEditKey)));
    m_pBulkEdit->setAccessibleName(m_pBulkEdit->text().remove(QLatin1Char('&')));
}
