#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

class CFeedArticleList;
struct CFeedArticle;

// The rows of the article list: one per article of the list shown, sixteen columns, read
// straight from the document whenever the view asks, so the model holds no copy of the texts.
// A changed row is told row by row; rows added, removed or moved show the list anew.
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

    // The list whose articles are the rows; null shows none. Resets the model.
    void Show(const CFeedArticleList* list);
    const CFeedArticleList* List() const { return m_pList; }
    // The sixteen column captions in column order.
    void SetCaptions(const QStringList& captions);

    // The id of the article in a row.
    uint32_t ArticleId(int row) const;
    // The row of the article with this id; -1 when it isn't shown.
    int RowOf(uint32_t id) const;

    // A row's texts changed in the document.
    void RowChanged(int row);

    // The text a cell shows; line breaks of a description show as blanks.
    static QString CellText(const CFeedArticle& article, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CFeedArticle* Article(int row) const;
    QVariant Decoration(const CFeedArticle& article, int column) const;

    const CFeedArticleList* m_pList = nullptr;
    int m_rows = 0;  // the rows announced to the view
    QStringList m_captions;
    QIcon m_envelope;
    QIcon m_marker;
};
