#pragma once

#include <QHeaderView>
#include <QString>

#include <vector>

class QMenu;

// The header of a list control that lets the user hide columns. For each column it keeps the
// width the column was inserted with, whether the user may hide it, and whether it is visible.
// Right-clicking offers every hideable column in a menu; visible columns always come first in
// the order, hidden ones last, also after the user dragged a column elsewhere.
class CXHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CXHeaderCtrl(QWidget* parent = nullptr);

    // Takes the columns as they stand now as inserted: their widths are what showing restores;
    // every column hideable and visible.
    void RecordColumns();
    void SetHideable(int column, bool hideable);
    bool IsHideable(int column) const;
    bool IsColumnVisible(int column) const;
    // Hiding leaves the column out of sight with width 0; showing gives it back its inserted
    // width at the place of its own index, or last when fewer columns are visible.
    void SetColumnVisible(int column, bool visible);

    // One checkable entry per hideable column, captioned as the column, checked while visible;
    // choosing one toggles the column. Owned by parent.
    QMenu* CreateColumnMenu(QWidget* parent);

    // The state under the section's group of the layout settings: saved as it is, loaded as far
    // as each step is valid (count, then order, then widths, then visibility).
    void SaveState(const QString& section) const;
    void LoadState(const QString& section);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Column {
        int insertedWidth = 0;
        bool hideable = true;
        bool visible = true;
    };

    void MoveHiddenLast();
    // The header's order array: the column at each place, left to right.
    std::vector<int> Order() const;
    void ApplyOrder(const std::vector<int>& order);

    std::vector<Column> m_columns;
    bool m_arranging = false;
};
