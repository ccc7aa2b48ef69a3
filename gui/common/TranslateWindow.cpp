#include "gui/common/TranslateWindow.h"

#include "core/app/LanguageTable.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kControlIdProperty = "controlId";

// Where a widget shows the text a language file gives it: a label's or button's text, a group's
// title, an edit's content, else the window title.
void SetWindowText(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* edit = qobject_cast<QTextEdit*>(widget))
        edit->setPlainText(text);
    else
        widget->setWindowTitle(text);
}

void Translate(QWidget* widget, int id, int section, const CLanguageTable& table)
{
    if (id < 0)
        return;
    if (const auto text = table.WindowText(section, id))
        SetWindowText(widget, QString::fromStdString(*text));
}

}  // namespace

void SetControlId(QWidget* widget, int id)
{
    widget->setProperty(kControlIdProperty, id);
}

int ControlId(const QWidget* widget)
{
    bool ok = false;
    const int id = widget->property(kControlIdProperty).toInt(&ok);
    return ok ? id : -1;
}

void TranslateWindow(QWidget* window, int section, const CLanguageTable* table)
{
    if (!window || !table)
        return;
    // A dialog's caption is entry 0 of its section, whether or not it was given the id.
    const int ownId = ControlId(window);
    Translate(window, ownId < 0 && window->isWindow() ? 0 : ownId, section, *table);
    const auto descendants = window->findChildren<QWidget*>();
    for (QWidget* widget : descendants)
        Translate(widget, ControlId(widget), section, *table);
}
