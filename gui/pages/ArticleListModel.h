#pragma once

#include "core/feed/FeedField.h"
#include "core/pages/ArticleSearch.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class CFeedArticleList;
struct CFeedArticle;

// The rows of the article list: one per article of the list shown, sixteen columns, read
// straight from the document whenever the view asks, so the model holds no copy of the texts.
// A changed row is told row by row; rows added, removed or moved show the list anew.
// A search and a sort arrange the rows: the articles that match, in the order of a column;
// the list's own order never changes. A view row and an article's index in the list are told
// apart throughout: Index and RowOfIndex map between them.
class CArticleListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kColumnEnclosureMarker,
        kColumnTitle,
        kColumnLink,
        kColumnDescription,
        kColumnDate,
        kColumnAuthor,
        kColumnComments,
        kColumnGuid,
        kColumnPermaLinkMarker,
        kColumnSource,
        kColumnSourceUrl,
        kColumnCategory,
        kColumnCategoryDomain,
        kColumnEnclosureUrl,
        kColumnEnclosureLength,
        kColumnEnclosureType,
        kColumnCount
    };
    // The item data of a row: the article's id.
    static constexpr int kIdRole = Qt::UserRole;

    explicit CArticleListModel(QObject* parent = nullptr);

    enum class SortState { kFeedOrder, kAscending, kDescending };

    // The list whose articles are the rows; null shows none. Resets the model, with the search
    // and the sort applied anew; another list than before starts the search's memory afresh.
    void Show(const CFeedArticleList* list);
    // The words every row's article must hold (CArticleSearch); empty shows all. Forgets the
    // pinned articles.
    void SetQuery(const std::string& query);
    const std::string& Query() const { return m_query; }
    void SetSort(int column, SortState state);
    int SortColumn() const { return m_sortColumn; }
    SortState Sort() const { return m_sortState; }
    // The article stays shown, matching or not, until the query changes: one the user added,
    // was led to, or is editing never disappears from under the cursor.
    void Pin(uint32_t id);
    // A search or a sort arranges the rows: they are not the list in its order.
    bool Arranged() const { return m_arranged; }
    // The articles of the list, shown or not.
    int TotalCount() const;
    // Readies the search's texts of up to count more articles; false once all are ready.
    bool PrepareSearch(size_t count);
    // Articles may have changed without a note naming them: the search checks its texts.
    void Recheck();
    const CFeedArticleList* List() const { return m_pList; }
    // The sixteen column captions in column order.
    void SetCaptions(const QStringList& captions);

    // The index in the list of the article in a row; -1 for no row.
    int Index(int row) const;
    // The row showing the article at this index of the list; -1 when none does.
    int RowOfIndex(int index) const;
    // The id of the article in a row.
    uint32_t ArticleId(int row) const;
    // The row of the article with this id; -1 when it isn't shown.
    int RowOf(uint32_t id) const;
    // The index in the list of the article with this id, shown or not, looking at the hint
    // first; -1 when none has it.
    int IndexOf(uint32_t id, int hint = -1) const;

    // A row's texts changed in the document.
    void RowChanged(int row);
    // The texts of the article at this index of the list changed: the search reads them anew,
    // and its row, if shown, repaints. The rows stay as they are until the list is shown again
    // or the query or the sort changes, so an article being edited never jumps or vanishes.
    void ArticleChanged(int index);

    // The text a cell shows; line breaks of a description show as blanks.
    static QString CellText(const CFeedArticle& article, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The list field a column sorts by.
    static FeedField SortField(int column);

private:
    const CFeedArticle* Article(int row) const;
    QVariant Decoration(const CFeedArticle& article, int column) const;
    // m_order and m_rowOfIndex from the list, the query, the pins and the sort.
    void Arrange();
    void Rearrange();

    const CFeedArticleList* m_pList = nullptr;
    int m_rows = 0;  // the rows announced to the view
    // While arranged: the index in the list of each row, and the row of each index in the
    // list (-1 for one not shown). Both empty otherwise, the rows being the list in its order.
    bool m_arranged = false;
    std::vector<size_t> m_order;
    std::vector<int> m_rowOfIndex;
    std::string m_query;
    CArticleSearch m_search;
    std::unordered_set<uint32_t> m_pinned;
    size_t m_prepared = 0;  // the articles from the top whose search texts are ready
    int m_sortColumn = -1;
    SortState m_sortState = SortState::kFeedOrder;
    QStringList m_captions;
    QIcon m_envelope;
    QIcon m_marker;
};
