#include "gui/common/DateTimeEdits.h"

#include "core/feed/DateText.h"
#include "gui/common/TranslateWindow.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimeEdit>

CDateTimeEdits::CDateTimeEdits(int dateId, int timeId, QWidget* parent)
    : QObject(parent), m_date(new QDateEdit(parent)), m_time(new QTimeEdit(parent))
{
    SetControlId(m_date, dateId);
    SetControlId(m_time, timeId);
    // The long date format with spin buttons, as the pickers of old showed it.
    m_date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_date->setCalendarPopup(false);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    SetNow();
    connect(m_date, &QDateEdit::dateChanged, this, &CDateTimeEdits::Changed);
    connect(m_time, &QTimeEdit::timeChanged, this, &CDateTimeEdits::Changed);
}

void CDateTimeEdits::Fill(const std::string& text)
{
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    const std::string normalised = CDateText::Normalise(text);
    if (const auto date = CDateText::ParseDate(normalised)) {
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
    const QSignalBlocker dateBlocker(m_date);
    const QSignalBlocker timeBlocker(m_time);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDate(now.date());
    m_time->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

std::string CDateTimeEdits::Compose(const std::string& zoneSuffix) const
{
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
