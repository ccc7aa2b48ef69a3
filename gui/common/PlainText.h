#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

// Texts from a feed, a language file or any other file are shown as they are: Qt would take a
// text that looks like markup ("Script <i>test</i>") for rich text. A tip Qt would show as plain
// text anyway stays as it is.
inline QString PlainTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

inline QLabel* PlainLabel(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}
