#include "gui/common/DigitEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Text that a key would type: control characters (Backspace, Ctrl+V's) are no text.
bool TypesNonDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isPrint() && !IsDigit(c))
            return true;
    }
    return false;
}

}  // namespace

CDigitEdit::CDigitEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMethodHints(Qt::ImhDigitsOnly);
}

void CDigitEdit::keyPressEvent(QKeyEvent* event)
{
    // With Ctrl, Alt or Meta a key is a shortcut (paste, select all), not typing.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && TypesNonDigit(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CDigitEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QString digits;
    for (const QChar c : event->commitString()) {
        if (IsDigit(c))
            digits += c;
    }
    if (digits == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(digits, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}
