#include "gui/common/DescriptionEdit.h"

#include "gui/common/QtText.h"

#include <QKeyEvent>
#include <QTextDocument>

CDescriptionEdit::CDescriptionEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void CDescriptionEdit::SetText(const std::string& text)
{
    // What the edit shows already stays, with the user's cursor and undo.
    if (Text() == text && !text.empty())
        return;
    // The document takes CR LF, LF and a lone CR each as one line break.
    setPlainText(Q(text));
}

std::string CDescriptionEdit::Text() const
{
    // The raw text: toPlainText would turn no-break spaces into blanks. Lines are separated by
    // paragraph separators there.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text.toStdString();
}

void CDescriptionEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
            event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
