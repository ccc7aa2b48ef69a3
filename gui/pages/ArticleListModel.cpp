#include "gui/pages/ArticleListModel.h"

#include "core/feed/FeedArticleList.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"

namespace {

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

void CArticleListModel::Show(const CFeedArticleList* list)
{
    beginResetModel();
    m_pList = list;
    m_rows = list ? static_cast<int>(list->Count()) : 0;
    endResetModel();
}

void CArticleListModel::SetCaptions(const QStringList& captions)
{
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

uint32_t CArticleListModel::ArticleId(int row) const
{
    const CFeedArticle* article = Article(row);
    return article ? article->m_id : 0;
}

int CArticleListModel::RowOf(uint32_t id) const
{
    if (!m_pList)
        return -1;
    const long index = m_pList->FindIndex(id);
    return index < m_rows ? static_cast<int>(index) : -1;
}

void CArticleListModel::RowChanged(int row)
{
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions[section];
}

const CFeedArticle* CArticleListModel::Article(int row) const
{
    // The rows announced bound what the view may ask for; the list itself may hold fewer.
    if (!m_pList || row < 0 || row >= m_rows || static_cast<size_t>(row) >= m_pList->Count())
        return nullptr;
    return &m_pList->At(static_cast<size_t>(row));
}

QVariant CArticleListModel::Decoration(const CFeedArticle& article, int column) const
{
    switch (column) {
    case kColumnEnclosureMarker:
        return article.m_enclosureUrl.empty() ? QVariant() : QVariant(m_marker);
    case kColumnTitle:
        return m_envelope;
    case kColumnPermaLinkMarker:
        return !article.m_guid.empty() && article.m_isPermaLink == 1 ? QVariant(m_marker) : QVariant();
    default:
        return {};
    }
}
