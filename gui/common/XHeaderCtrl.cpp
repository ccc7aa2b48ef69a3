/*
 * A horizontal list header whose columns can be dragged, hidden through a context menu, and saved
 * and restored under a section name. Hidden columns are kept behind the visible ones: dragging,
 * showing and hiding all end in MoveHiddenLast, which computes the wanted order and has ApplyOrder
 * carry it out. m_arranging marks moves made by the code itself, so that their sectionMoved
 * signals don't start another round. RecordColumns has to run once the columns exist and before
 * SetHideable or LoadState, because it creates the records they work on.
 */
#include "gui/common/XHeaderCtrl.h"

#include "gui/common/LayoutSettings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The byte order is fixed, so the stored form doesn't depend on the machine: 1 and 258 become 01
// 00 00 00 02 01 00 00.
QByteArray Bytes(const std::vector<int>& values)
{
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<int32_t>(values[i], bytes.data() + i * 4);
    return bytes;
}

// One 32-bit integer per column, or nothing when the length doesn't fit the columns.
std::optional<std::vector<int>> Values(const QByteArray& bytes, int count)
{
    // Three columns need exactly 12 bytes; this test also keeps the reads below within the array.
    if (bytes.size() != static_cast<qsizetype>(count) * 4)
        return std::nullopt;
    std::vector<int> values(static_cast<size_t>(count));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = qFromLittleEndian<int32_t>(bytes.constData() + i * 4);
    return values;
}

// ApplyOrder needs each column exactly once. {2, 0, 1} passes, {0, 0, 1} fails on the duplicate
// and {0, 1, 3} on the range.
bool IsPermutation(const std::vector<int>& order)
{
    std::vector<bool> seen(order.size(), false);
    for (int column : order) {
        // The range tests must come first, as they protect the lookup in seen.
        if (column < 0 || static_cast<size_t>(column) >= order.size() || seen[static_cast<size_t>(column)])
            return false;
        seen[static_cast<size_t>(column)] = true;
    }
    return true;
}

}  // namespace

CXHeaderCtrl::CXHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
    // Columns as narrow as their markers, down to nothing.
    setMinimumSectionSize(0);
    // A column dragged behind hidden ones is brought back in front of them as soon as the move is
    // reported.
    connect(this, &QHeaderView::sectionMoved, this, [this] { MoveHiddenLast(); });
}

void CXHeaderCtrl::RecordColumns()
{
    // Replaces all records, so anything set through SetHideable before is lost. The widths are
    // taken from the header as it stands, and a hidden section would report 0.
    m_columns.assign(static_cast<size_t>(count()), Column {});
    for (int column = 0; column < count(); ++column)
        m_columns[static_cast<size_t>(column)].insertedWidth = sectionSize(column);
}

void CXHeaderCtrl::SetHideable(int column, bool hideable)
{
    if (column >= 0 && static_cast<size_t>(column) < m_columns.size())
        m_columns[static_cast<size_t>(column)].hideable = hideable;
}

bool CXHeaderCtrl::IsHideable(int column) const
{
    return column >= 0 && static_cast<size_t>(column) < m_columns.size()
        && m_columns[static_cast<size_t>(column)].hideable;
}

bool CXHeaderCtrl::IsColumnVisible(int column) const
{
    return column >= 0 && static_cast<size_t>(column) < m_columns.size()
        && m_columns[static_cast<size_t>(column)].visible;
}

void CXHeaderCtrl::SetColumnVisible(int column, bool visible)
{
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return;
    Column& record = m_columns[static_cast<size_t>(column)];
    if (record.visible == visible)
        return;
    // Set before anything else, because the count below and MoveHiddenLast both read it.
    record.visible = visible;
    if (visible) {
        showSection(column);
        // The column returns at the width RecordColumns noted, not at the one the user last gave
        // it.
        resizeSection(column, record.insertedWidth);
        const auto shown = static_cast<int>(
            std::count_if(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.visible; }));
        // The column goes back to the place of its own index, or to the last visible place if that
        // is further left. With three columns now shown, column 4 lands at place 2 and column 1 at
        // place 1.
        const int place = std::min(column, shown - 1);
        // Without the flag the signal from moveSection would rearrange the columns in the middle
        // of this step; the call at the end does it once.
        m_arranging = true;
        moveSection(visualIndex(column), place);
        m_arranging = false;
    } else {
        hideSection(column);
    }
    MoveHiddenLast();
}

QMenu* CXHeaderCtrl::CreateColumnMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (int column = 0; column < count(); ++column) {
        if (!IsHideable(column))
            continue;
        QAction* action = menu->addAction(model() ? model()->headerData(column, orientation()).toString() : QString());
        action->setCheckable(true);
        action->setChecked(IsColumnVisible(column));
        // Toggles from the column's record and not from the action's check mark, so the record
        // alone decides.
        connect(
            action, &QAction::triggered, this, [this, column] { SetColumnVisible(column, !IsColumnVisible(column)); });
    }
    return menu;
}

void CXHeaderCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateColumnMenu(this);
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CXHeaderCtrl::SaveState(const QString& section) const
{
    CLayoutSettings::ColumnState state;
    state.count = count();
    std::vector<int> widths(static_cast<size_t>(count()));
    std::vector<int> visible(static_cast<size_t>(count()));
    for (int column = 0; column < count(); ++column) {
        // A hidden column is stored with width 0; its former width is not kept.
        widths[static_cast<size_t>(column)] = IsColumnVisible(column) ? sectionSize(column) : 0;
        visible[static_cast<size_t>(column)] = IsColumnVisible(column) ? 1 : 0;
    }
    state.order = Bytes(Order());
    state.width = Bytes(widths);
    state.visible = Bytes(visible);
    CLayoutSettings::SetListColumns(section, state);
}

// Restores in stages, each needing the one before. A wrong column count or order changes nothing,
// bad widths leave only the order applied, and a bad visibility array leaves order and widths.
void CXHeaderCtrl::LoadState(const QString& section)
{
    const CLayoutSettings::ColumnState state = CLayoutSettings::ListColumns(section);
    if (state.count != count() || static_cast<size_t>(count()) != m_columns.size())
        return;
    const auto order = Values(state.order, state.count);
    if (!order || !IsPermutation(*order))
        return;
    ApplyOrder(*order);
    const auto widths = Values(state.width, state.count);
    if (!widths)
        return;
    // Negative stored widths are raised to 0. A column stored as hidden gets 0 here and its
    // recorded width once it is shown again.
    for (int column = 0; column < count(); ++column)
        resizeSection(column, std::max(0, (*widths)[static_cast<size_t>(column)]));
    const auto visible = Values(state.visible, state.count);
    if (!visible)
        return;
    for (int column = 0; column < count(); ++column) {
        // A column the user may not hide stays visible whatever was stored.
        SetColumnVisible(column, (*visible)[static_cast<size_t>(column)] != 0 || !IsHideable(column));
    }
}

void CXHeaderCtrl::MoveHiddenLast()
{
    if (m_arranging)
        return;
    std::vector<int> order = Order();
    // The partition has to be stable so that columns keep their order within each group: {2, 0, 3,
    // 1} with column 0 hidden becomes {2, 3, 1, 0}.
    std::stable_partition(order.begin(), order.end(), [this](int column) { return IsColumnVisible(column); });
    ApplyOrder(order);
}

// The result is indexed by place on screen and holds column indexes, the form that ApplyOrder
// takes and SaveState stores.
std::vector<int> CXHeaderCtrl::Order() const
{
    std::vector<int> order(static_cast<size_t>(count()));
    for (int place = 0; place < count(); ++place)
        order[static_cast<size_t>(place)] = logicalIndex(place);
    return order;
}

void CXHeaderCtrl::ApplyOrder(const std::vector<int>& order)
{
    m_arranging = true;
    // Works from left to right, so places already filled are not disturbed: a move to this place
    // shifts only the columns between it and the old one. From {0, 1, 2} to {2, 0, 1} a single
    // move is enough.
    for (int place = 0; place < static_cast<int>(order.size()); ++place) {
        // Looked up afresh in each round, because earlier moves have shifted the remaining
        // columns.
        const int from = visualIndex(order[static_cast<size_t>(place)]);
        if (from != place)
            moveSection(from, place);
    }
    m_arranging = false;
}
