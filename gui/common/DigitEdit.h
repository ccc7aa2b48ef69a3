#pragma once

#include <QLineEdit>

// A single-line edit that takes only the digits 0 to 9 from the keyboard. Pasted or dropped text
// goes in as it is, and a text that came from the document stays editable whatever it holds:
// the page decides what a text means (a validator would refuse both).
class CDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDigitEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
