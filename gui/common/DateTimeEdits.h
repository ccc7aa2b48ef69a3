#pragma once

#include <QObject>

#include <string>

class QDateEdit;
class QTimeEdit;
class QWidget;

// A date picker and a time picker that stand for one date text of the document, such as a
// pubDate: filled from the text through Normalise and the two parsers, composed back into the
// program's form ("Sun, 13 Dec 2026 22:14:02" and the zone suffix).
class CDateTimeEdits : public QObject {
    Q_OBJECT
public:
    // The pickers carry these control ids; both are children of parent.
    CDateTimeEdits(int dateId, int timeId, QWidget* parent);

    QDateEdit* DateEdit() const { return m_date; }
    QTimeEdit* TimeEdit() const { return m_time; }

    // Each picker takes its part of the text only when that part parses; otherwise it keeps
    // what it shows. Emits nothing.
    void Fill(const std::string& text);
    // Both pickers to the current local time, to the second. Emits nothing.
    void SetNow();
    // The pickers' values in the program's form with the zone suffix.
    std::string Compose(const std::string& zoneSuffix) const;
    void SetEnabled(bool enabled);

signals:
    // The user changed either picker.
    void Changed();

private:
    QDateEdit* m_date;
    QTimeEdit* m_time;
};
