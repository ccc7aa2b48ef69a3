#pragma once

#include <QColor>
#include <QFrame>

class QToolButton;

// The palette of standard colours that a "Standard Farben" button opens below itself: forty
// swatches in five rows. A click (or Space on the focused swatch) picks a colour and closes it;
// Escape closes it without one.
class CColourPalette : public QFrame {
    Q_OBJECT
public:
    static constexpr int kColumns = 8;

    explicit CColourPalette(QWidget* parent = nullptr);

    QToolButton* Swatch(int index) const;
    // Opens under the widget, the first swatch focused.
    void ShowBelow(QWidget* anchor);

signals:
    void ColourPicked(const QColor& colour);
};
