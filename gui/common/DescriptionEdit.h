#pragma once

#include <QPlainTextEdit>

#include <string>

// A multi-line edit for a description as the document holds it, with CR LF line breaks. Enter
// starts a new line, Tab moves the focus on. What it shows and what it gives back agree: the
// text is shown as typed lines, and every line break is given back as CR LF, so an untouched
// "a\r\nb" comes back as it went in. Other characters come back exactly (no-break spaces stay).
class CDescriptionEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CDescriptionEdit(QWidget* parent = nullptr);

    // Shows the text; an edit that holds it already is left as it is.
    void SetText(const std::string& text);
    std::string Text() const;

protected:
    // Shift+Enter would put a line separator into the text, which the document doesn't know as a
    // line break: it makes a new line like Enter.
    void keyPressEvent(QKeyEvent* event) override;
};
