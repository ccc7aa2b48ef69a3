/*
 * Keeps two pickers and the flag m_empty in step, so that together they can also stand for no date
 * at all. The user's changes come in through the pickers' signals or the key filter and end in
 * Changed. Changes made by the code run with both pickers' signals blocked, or they would be taken
 * for the user's. The flag alone decides whether a date is given; the pickers at their lowest
 * values merely show it.
 */
#include "gui/common/DateTimeEdits.h"

#include "core/feed/DateText.h"
#include "gui/common/TranslateWindow.h"

#include <QDateEdit>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <initializer_list>

CDateTimeEdits::CDateTimeEdits(int dateId, int timeId, QWidget* parent)
    : QObject(parent), m_date(new QDateEdit(parent)), m_time(new QTimeEdit(parent))
{
    SetControlId(m_date, dateId);
    SetControlId(m_time, timeId);
    ApplyLocale();
    m_date->setCalendarPopup(false);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    SetNow();
    connect(m_date, &QDateEdit::dateChanged, this, &CDateTimeEdits::OnUserChange);
    connect(m_time, &QTimeEdit::timeChanged, this, &CDateTimeEdits::OnUserChange);
    m_date->installEventFilter(this);
    m_time->installEventFilter(this);
}

void CDateTimeEdits::SetClearHint(const QString& hint)
{
    for (QWidget* picker : std::initializer_list<QWidget*> {m_date, m_time}) {
        picker->setStatusTip(hint);
        picker->setAccessibleDescription(hint);
    }
}

void CDateTimeEdits::ApplyLocale()
{
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    const QLocale locale;
    m_date->setLocale(locale);
    m_time->setLocale(locale);
    // The long date format with spin buttons, as the pickers of old showed it.
    m_date->setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
}

bool CDateTimeEdits::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !m_empty) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* picker = static_cast<QAbstractSpinBox*>(watched);
        const bool erase = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        const bool control = key->modifiers() & Qt::ControlModifier;
        // The selection belongs to the line edit inside the picker. Only a selection equal to the
        // full text counts, so Del on a single part, such as the day, still goes to the picker.
        const bool whole = !picker->text().isEmpty() && picker->findChild<QLineEdit*>()
            && picker->findChild<QLineEdit*>()->selectedText() == picker->text();
        // Ctrl+Del clears whatever is selected; Ctrl+Backspace is left to the picker.
        if ((key->key() == Qt::Key_Delete && control) || (erase && !control && whole)) {
            SetEmpty(true);
            emit Changed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CDateTimeEdits::SetEmpty(bool empty)
{
    // Without the blockers, moving the pickers to their minimum would run OnUserChange, which
    // would fill them again at once.
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    m_empty = empty;
    // The pickers show their special text, a blank, at their lowest value.
    const QString blank = empty ? QStringLiteral(" ") : QString();
    // An empty special text switches the feature off, so the lowest value shows as an ordinary
    // date or time again. Leaving the empty state doesn't move the pickers: they stay at the
    // minimum until a caller sets them.
    m_date->setSpecialValueText(blank);
    m_time->setSpecialValueText(blank);
    if (empty) {
        m_date->setDate(m_date->minimumDate());
        m_time->setTime(m_time->minimumTime());
    }
}

void CDateTimeEdits::OnUserChange()
{
    if (m_empty) {
        // Must be read before SetNow overwrites both pickers. Stepping an empty time picker to
        // 01:00:00 gives today at 01:00:00; stepping the date picker gives the current date and
        // time, and the value stepped to is dropped.
        const bool dateTouched = m_date->date() != m_date->minimumDate();
        const QTime time = m_time->time();
        SetEmpty(false);
        SetNow();
        if (!dateTouched) {
            const QSignalBlocker timeBlocker(m_time);
            m_time->setTime(time);
        }
    }
    emit Changed();
}

void CDateTimeEdits::Fill(const std::string& text)
{
    if (text.empty()) {
        SetEmpty(true);
        return;
    }
    if (m_empty)
        SetEmpty(false);
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    const std::string normalised = CDateText::Normalise(text);
    if (const auto date = CDateText::ParseDate(normalised)) {
        // QDate holds a day such as 30 February as invalid; the picker then keeps its date.
        const QDate value(date->year, date->month, date->day);
        if (value.isValid())
            m_date->setDate(value);
    }
    if (const auto time = CDateText::ParseTime(normalised)) {
        const QTime value(time->hour, time->minute, time->second);
        if (value.isValid())
            m_time->setTime(value);
    }
}

void CDateTimeEdits::SetNow()
{
    if (m_empty)
        SetEmpty(false);
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDate(now.date());
    // Drops the milliseconds: 22:14:02.731 becomes 22:14:02.
    m_time->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

std::string CDateTimeEdits::Compose(const std::string& zoneSuffix) const
{
    // The pickers can't tell: at their minimum they would compose to a real date.
    if (m_empty)
        return {};
    const QDate date = m_date->date();
    const QTime time = m_time->time();
    return CDateText::Compose(
        {date.year(), date.month(), date.day()}, {time.hour(), time.minute(), time.second()}, zoneSuffix);
}

void CDateTimeEdits::SetEnabled(bool enabled)
{
    m_date->setEnabled(enabled);
    m_time->setEnabled(enabled);
}
