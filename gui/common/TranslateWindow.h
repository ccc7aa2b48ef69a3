#pragma once

class CLanguageTable;
class QWidget;

// Language files address windows by control id: a dialog's controls by their ids, the window
// itself by its own id (0 for a dialog, whose text is its caption; a top-level window without an
// id counts as 0). Widgets carry their id as a dynamic property set through SetControlId.

void SetControlId(QWidget* widget, int id);
// The widget's control id; -1 when it has none.
int ControlId(const QWidget* widget);

// Gives the window and every widget below it (all descendants) the text that the table's
// section holds for its control id; widgets without an entry keep their text. Does nothing
// without a table.
void TranslateWindow(QWidget* window, int section, const CLanguageTable* table);
