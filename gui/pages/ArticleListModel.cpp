/*
 * Presents a feed's article list to a view as a table, optionally filtered by a search and sorted
 * by a column. Show, SetQuery and SetSort change the inputs and end in Rearrange, which rebuilds
 * the row mapping inside a model reset. Reads go the other way: data turns a row into a list index
 * through Index, fetches the article and picks its text or icon. Edits of single articles only
 * repaint and never remap rows. The list is held by plain pointer, so it must stay alive until
 * Show is given another one or null.
 */
#include "gui/pages/ArticleListModel.h"

#include "core/feed/FeedArticleList.h"
#include "core/pages/ArticleOrder.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"

#include <numeric>

namespace {

// The pair is replaced before the single characters, so a Windows line break becomes one blank and
// not two.
QString SingleLine(const std::string& text)
{
    QString line = Q(text);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

}  // namespace

CArticleListModel::CArticleListModel(QObject* parent) : QAbstractTableModel(parent)
{
    InitResources();
    m_envelope = QIcon(QStringLiteral(":/articles/envelope.svg"));
    m_marker = QIcon(QStringLiteral(":/articles/marker.svg"));
}

// The search's texts are kept when the same list is shown again, and dropped for another one
// before Rearrange filters with them.
void CArticleListModel::Show(const CFeedArticleList* list)
{
    if (list != m_pList) {
        m_search.Clear();
        m_prepared = 0;
    }
    m_pList = list;
    Rearrange();
}

// Meant to be called repeatedly: m_prepared is where the next batch starts, and true means
// articles remain after this one.
bool CArticleListModel::PrepareSearch(size_t count)
{
    if (!m_pList || m_prepared >= m_pList->Count())
        return false;
    m_prepared = m_search.Prepare(*m_pList, m_prepared, count);
    return m_prepared < m_pList->Count();
}

void CArticleListModel::Recheck()
{
    m_search.Recheck();
    // Sends PrepareSearch back to the top of the list; the rows shown do not change here.
    m_prepared = 0;
}

void CArticleListModel::SetQuery(const std::string& query)
{
    m_query = query;
    m_search.SetQuery(query);
    // Pins belong to the query they were made under, so they go before Rearrange passes them to
    // the filter.
    m_pinned.clear();
    Rearrange();
}

void CArticleListModel::SetSort(int column, SortState state)
{
    // Column and state are kept consistent: the column is -1 exactly when the state is kFeedOrder.
    // SetSort(4, kFeedOrder) stores -1, and SetSort(-1, kAscending) falls back to kFeedOrder.
    m_sortColumn = state == SortState::kFeedOrder ? -1 : column;
    m_sortState = m_sortColumn < 0 ? SortState::kFeedOrder : state;
    Rearrange();
}

// Without a query nothing is filtered out, so no pin is needed. A pin doesn't rearrange by itself;
// it counts the next time the rows are arranged.
void CArticleListModel::Pin(uint32_t id)
{
    if (!m_search.Empty())
        m_pinned.insert(id);
}

int CArticleListModel::TotalCount() const
{
    return m_pList ? static_cast<int>(m_pList->Count()) : 0;
}

// The reset makes the view drop its indexes and read everything again, so the mapping may change
// freely between the two calls.
void CArticleListModel::Rearrange()
{
    beginResetModel();
    Arrange();
    endResetModel();
}

void CArticleListModel::Arrange()
{
    m_order.clear();
    m_rowOfIndex.clear();
    m_arranged = m_pList && (!m_search.Empty() || m_sortState != SortState::kFeedOrder);
    // Rows equal list indexes here, so both vectors stay empty and Index and RowOfIndex pass the
    // number through.
    if (!m_arranged) {
        m_rows = TotalCount();
        return;
    }
    const CFeedArticleList& list = *m_pList;
    if (m_search.Empty()) {
        m_order.resize(list.Count());
        // With no search every article takes part, starting from 0, 1, 2 and so on for the sort to
        // reorder.
        std::iota(m_order.begin(), m_order.end(), size_t {0});
    } else {
        m_order = m_search.Filter(list, m_pinned);
    }
    if (m_sortState != SortState::kFeedOrder)
        CArticleOrder::Sort(list, m_order, SortField(m_sortColumn), m_sortState == SortState::kDescending);
    // The inverse of m_order, sized for the whole list so that articles filtered out keep -1. With
    // four articles and m_order {2, 0}, it becomes {1, -1, 0, -1} and m_rows is 2.
    m_rowOfIndex.assign(list.Count(), -1);
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOfIndex[m_order[row]] = static_cast<int>(row);
    m_rows = static_cast<int>(m_order.size());
}

void CArticleListModel::SetCaptions(const QStringList& captions)
{
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int CArticleListModel::Index(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    return m_arranged ? static_cast<int>(m_order[static_cast<size_t>(row)]) : row;
}

int CArticleListModel::RowOfIndex(int index) const
{
    if (index < 0)
        return -1;
    // An article appended since the last Arrange has an index past the end of m_rowOfIndex and
    // counts as not shown.
    if (m_arranged)
        return static_cast<size_t>(index) < m_rowOfIndex.size() ? m_rowOfIndex[static_cast<size_t>(index)] : -1;
    return index < m_rows ? index : -1;
}

uint32_t CArticleListModel::ArticleId(int row) const
{
    const CFeedArticle* article = Article(row);
    // 0 stands for no article in that row.
    return article ? article->m_id : 0;
}

int CArticleListModel::RowOf(uint32_t id) const
{
    // An unknown id gives -1 from IndexOf, which RowOfIndex hands on as -1.
    return RowOfIndex(IndexOf(id));
}

int CArticleListModel::IndexOf(uint32_t id, int hint) const
{
    if (!m_pList)
        return -1;
    return static_cast<int>(hint >= 0 ? m_pList->FindIndex(id, static_cast<size_t>(hint)) : m_pList->FindIndex(id));
}

void CArticleListModel::RowChanged(int row)
{
    // Also catches the -1 that ArticleChanged passes on for an article that is filtered out, so no
    // signal is sent for it.
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CArticleListModel::ArticleChanged(int index)
{
    if (!m_pList || index < 0 || static_cast<size_t>(index) >= m_pList->Count())
        return;
    // The search forgets the text by article id, not by row, so this happens for hidden articles
    // too.
    m_search.Forget(m_pList->At(static_cast<size_t>(index)).m_id);
    RowChanged(RowOfIndex(index));
}

// The enclosure marker sorts by the URL whose presence it shows. The title column and unknown
// columns end in the default.
FeedField CArticleListModel::SortField(int column)
{
    switch (column) {
    case kColumnEnclosureMarker:
    case kColumnEnclosureUrl:
        return FeedField::kEnclosureUrl;
    case kColumnLink:
        return FeedField::kLink;
    case kColumnDescription:
        return FeedField::kDescription;
    case kColumnDate:
        return FeedField::kPubDate;
    case kColumnAuthor:
        return FeedField::kAuthor;
    case kColumnComments:
        return FeedField::kComments;
    case kColumnGuid:
        return FeedField::kGuid;
    case kColumnPermaLinkMarker:
        return FeedField::kIsPermaLink;
    case kColumnSource:
        return FeedField::kSource;
    case kColumnSourceUrl:
        return FeedField::kSourceUrl;
    case kColumnCategory:
        return FeedField::kCategory;
    case kColumnCategoryDomain:
        return FeedField::kCategoryDomain;
    case kColumnEnclosureLength:
        return FeedField::kEnclosureLength;
    case kColumnEnclosureType:
        return FeedField::kEnclosureType;
    default:
        return FeedField::kTitle;
    }
}

// The two marker columns have no text and fall to the default; Decoration draws them.
QString CArticleListModel::CellText(const CFeedArticle& article, int column)
{
    switch (column) {
    case kColumnTitle:
        return Q(article.m_title);
    case kColumnLink:
        return Q(article.m_link);
    case kColumnDescription:
        return SingleLine(article.m_description);
    case kColumnDate:
        return Q(article.m_pubDate);
    case kColumnAuthor:
        return Q(article.m_author);
    case kColumnComments:
        return Q(article.m_comments);
    case kColumnGuid:
        return Q(article.m_guid);
    case kColumnSource:
        return Q(article.m_source);
    case kColumnSourceUrl:
        return Q(article.m_sourceUrl);
    case kColumnCategory:
        return Q(article.m_category);
    case kColumnCategoryDomain:
        return Q(article.m_categoryDomain);
    case kColumnEnclosureUrl:
        return Q(article.m_enclosureUrl);
    case kColumnEnclosureLength:
        return QString::number(article.m_enclosureLength);
    case kColumnEnclosureType:
        return Q(article.m_enclosureType);
    default:
        return {};
    }
}

int CArticleListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows; columnCount follows the
    // same rule.
    return parent.isValid() ? 0 : m_rows;
}

int CArticleListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CArticleListModel::data(const QModelIndex& index, int role) const
{
    const CFeedArticle* article = index.isValid() ? Article(index.row()) : nullptr;
    if (!article)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*article, index.column());
    case Qt::DecorationRole:
        return Decoration(*article, index.column());
    case kIdRole:
        return article->m_id;
    default:
        return {};
    }
}

QVariant CArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections without a caption fall back to Qt's default, the section number counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions[section];
}

const CFeedArticle* CArticleListModel::Article(int row) const
{
    // The rows announced bound what the view may ask for; the list itself may hold fewer.
    const int index = Index(row);
    if (!m_pList || index < 0 || static_cast<size_t>(index) >= m_pList->Count())
        return nullptr;
    return &m_pList->At(static_cast<size_t>(index));
}

QVariant CArticleListModel::Decoration(const CFeedArticle& article, int column) const
{
    switch (column) {
    case kColumnEnclosureMarker:
        // A null QVariant means no image, the distinction CXListCtrl::ContentWidth tests for when
        // it decides whether to add an icon's width.
        return article.m_enclosureUrl.empty() ? QVariant() : QVariant(m_marker);
    case kColumnTitle:
        return m_envelope;
    case kColumnPermaLinkMarker:
        // Needs both a guid and the value 1 exactly; any other value of m_isPermaLink leaves the
        // cell blank.
        return !article.m_guid.empty() && article.m_isPermaLink == 1 ? QVariant(m_marker) : QVariant();
    default:
        return {};
    }
}
