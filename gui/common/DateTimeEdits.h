#pragma once

#include <QObject>

#include <string>

class QDateEdit;
class QTimeEdit;
class QString;
class QWidget;

// A date picker and a time picker that stand for one date text of the document, such as a
// pubDate: filled from the text through Normalise and the two parsers, composed back into the
// program's form ("Sun, 13 Dec 2026 22:14:02" and the zone suffix). A date not given shows as
// empty pickers and composes to an empty text; Ctrl+Del in either picker, or Del or Backspace on
// its whole text, makes a date not given, and changing an empty picker starts from today.
class CDateTimeEdits : public QObject {
    Q_OBJECT
public:
    // The pickers carry these control ids; both are children of parent.
    CDateTimeEdits(int dateId, int timeId, QWidget* parent);

    QDateEdit* DateEdit() const { return m_date; }
    QTimeEdit* TimeEdit() const { return m_time; }
    // How to clear the date, in the interface language: both pickers' status tip and description.
    void SetClearHint(const QString& hint);
    // The pickers in the default locale, which follows the interface language: month names and
    // the long date format.
    void ApplyLocale();

    // Each picker takes its part of the text only when that part parses; otherwise it keeps
    // what it shows. An empty text empties the pickers. Emits nothing.
    void Fill(const std::string& text);
    bool IsEmpty() const { return m_empty; }
    // Both pickers to the current local time, to the second. Emits nothing.
    void SetNow();
    // The pickers' values in the program's form with the zone suffix; empty when not given.
    std::string Compose(const std::string& zoneSuffix) const;
    void SetEnabled(bool enabled);

signals:
    // The user changed either picker.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetEmpty(bool empty);
    // A picker changed by the user: an empty date starts from today.
    void OnUserChange();

    QDateEdit* m_date;
    QTimeEdit* m_time;
    bool m_empty = false;
};
