/*
 * Sets up a read-only table that selects one row at a time around a CXHeaderCtrl. A divider's
 * double-click runs SizeColumnToContent, which takes its width from ContentWidth's scan of the
 * model. Column state is loaded and saved under the section name, so that name must be set before
 * LoadColumnState; without one, both do nothing.
 */
#include "gui/common/XListCtrl.h"

#include "gui/common/XHeaderCtrl.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

CXListCtrl::CXListCtrl(QWidget* parent) : QTableView(parent), m_pHeader(new CXHeaderCtrl(this))
{
    setHorizontalHeader(m_pHeader);
    // The divider's double-click sizes to the content of every row, not to the header's text.
    disconnect(m_pHeader, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    // Comes after the disconnect, which drops every connection of this signal to the list and
    // would take this one too.
    connect(m_pHeader, &QHeaderView::sectionHandleDoubleClicked, this, &CXListCtrl::SizeColumnToContent);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for the taller of text and icon: a font height of 14 gives 20, one of 19 gives 23.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), 16) + 4);
}

CXListCtrl::~CXListCtrl()
{
    SaveColumnState();
}

void CXListCtrl::LoadColumnState()
{
    if (!m_sectionName.isEmpty())
        m_pHeader->LoadState(m_sectionName);
}

void CXListCtrl::SaveColumnState() const
{
    if (!m_sectionName.isEmpty())
        m_pHeader->SaveState(m_sectionName);
}

int CXListCtrl::ContentWidth(int column) const
{
    const QAbstractItemModel* items = model();
    if (!items || items->rowCount() == 0)
        return -1;
    const QFontMetrics metrics(font());
    int widest = 0;
    bool images = false;
    for (int row = 0; row < items->rowCount(); ++row) {
        const QModelIndex index = items->index(row, column);
        widest = std::max(widest, metrics.horizontalAdvance(items->data(index, Qt::DisplayRole).toString()));
        images = images || !items->data(index, Qt::DecorationRole).isNull();
    }
    // The icon width counts once, whichever row has an image: text 80 wide gives 80 + 12 + 16 =
    // 108 with images, 92 without.
    return widest + kContentMargin + (images ? iconSize().width() : 0);
}

void CXListCtrl::SizeColumnToContent(int column)
{
    const int width = ContentWidth(column);
    if (width >= 0)
        m_pHeader->resizeSection(column, width);
}
