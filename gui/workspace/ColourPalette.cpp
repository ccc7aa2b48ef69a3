/*
 * Builds a popup grid of colour buttons from a fixed table and reports the picked one through
 * ColourPicked. The constructor lays the table out row by row, kColumns to a row, and Swatch turns
 * an index back into a button by the same division, so both must keep to one formula. ShowBelow
 * positions the popup before showing it and then hands the keyboard to the first swatch.
 */
#include "gui/workspace/ColourPalette.h"

#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>

#include <array>

namespace {

// Values are 0xRRGGBB in reading order. With 8 columns, index 9 (0xFF6600) lands in row 9 / 8 = 1,
// column 9 % 8 = 1.
constexpr std::array<QRgb, 40> kColours = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,  //
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,  //
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,  //
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,  //
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,  //
};

constexpr int kSwatchSize = 16;

}  // namespace

CColourPalette::CColourPalette(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (int i = 0; i < static_cast<int>(kColours.size()); ++i) {
        const QColor colour = QColor::fromRgb(kColours[static_cast<size_t>(i)]);
        QPixmap swatch(kSwatchSize, kSwatchSize);
        swatch.fill(colour);
        auto* button = new QToolButton(this);
        button->setIcon(QIcon(swatch));
        button->setIconSize(QSize(kSwatchSize, kSwatchSize));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        // Screen readers name the colour by its code: the palette has no names of its own.
        button->setAccessibleName(colour.name().toUpper());
        button->setToolTip(colour.name().toUpper());
        layout->addWidget(button, i / kColumns, i % kColumns);
        // The colour is captured by value because the loop variable is gone by the time of a
        // click. The popup hides before the signal goes out, so a receiver that opens a window
        // doesn't do so under an open popup.
        connect(button, &QToolButton::clicked, this, [this, colour] {
            hide();
            emit ColourPicked(colour);
        });
    }
}

QToolButton* CColourPalette::Swatch(int index) const
{
    auto* grid = static_cast<QGridLayout*>(layout());
    QLayoutItem* item = grid->itemAtPosition(index / kColumns, index % kColumns);
    return item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
}

void CColourPalette::ShowBelow(QWidget* anchor)
{
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    if (QToolButton* first = Swatch(0))
        first->setFocus(Qt::PopupFocusReason);
}
