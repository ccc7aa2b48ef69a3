#pragma once

#include <QString>
#include <QTableView>

class CXHeaderCtrl;

// A report list of single rows with a header whose columns the user may hide, reorder and
// size. With a section name set, its column state is stored under that name in the layout
// settings when it is destroyed, and read back by LoadColumnState.
class CXListCtrl : public QTableView {
    Q_OBJECT
public:
    // Beside a cell's text: the margin a column sized to its content gets.
    static constexpr int kContentMargin = 12;

    explicit CXListCtrl(QWidget* parent = nullptr);
    ~CXListCtrl() override;

    CXHeaderCtrl* Header() const { return m_pHeader; }
    void SetSectionName(const QString& name) { m_sectionName = name; }
    const QString& SectionName() const { return m_sectionName; }
    void LoadColumnState();
    void SaveColumnState() const;

    // The width of the column's widest cell text over all rows in the list's font, with the
    // margin and, where the column shows images, their width; -1 without rows.
    int ContentWidth(int column) const;
    // A double-click on a divider: the column takes its content width; without rows nothing.
    void SizeColumnToContent(int column);

private:
    CXHeaderCtrl* m_pHeader;
    QString m_sectionName;
};
