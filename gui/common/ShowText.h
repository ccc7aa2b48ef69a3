#pragma once

#include <QLineEdit>
#include <QString>

// Puts a document's value into an edit without disturbing the user's typing: an edit that shows
// the value already keeps its cursor, selection and undo.
inline void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}
