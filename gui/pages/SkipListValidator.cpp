/*
 * Judges a semicolon-joined list while it is typed. validate splits the text and asks ValidateItem
 * about each item; one invalid item refuses the whole text, and otherwise one unfinished item
 * makes the list intermediate.
 */
#include "gui/pages/SkipListValidator.h"

#include <QStringList>

namespace {

const QStringList kDayNames = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
    QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};

}  // namespace

CSkipListValidator::CSkipListValidator(Kind kind, QObject* parent) : QValidator(parent), m_kind(kind) {}

QValidator::State CSkipListValidator::ValidateItem(const QString& item) const
{
    // A trailing or doubled ";" leaves an empty item: "1;" splits into "1" and "".
    if (item.isEmpty())
        return Intermediate;
    if (m_kind == kHours) {
        bool number = false;
        const int hour = item.toInt(&number);
        // The length test refuses "007", which toInt would read as 7.
        if (!number || item.size() > 2 || hour < 0 || hour > 23)
            return Invalid;
        return Acceptable;
    }
    // Case counts for a whole name: "monday" fails here and stays intermediate below.
    if (kDayNames.contains(item))
        return Acceptable;
    for (const QString& day : kDayNames) {
        if (day.startsWith(item, Qt::CaseInsensitive))
            return Intermediate;
    }
    return Invalid;
}

QValidator::State CSkipListValidator::validate(QString& input, int& pos) const
{
    (void)pos;
    // Must precede the split, which would turn an empty text into one empty, intermediate item.
    if (input.isEmpty())
        return Acceptable;
    State state = Acceptable;
    for (const QString& item : input.split(QLatin1Char(';'))) {
        const State itemState = ValidateItem(item);
        if (itemState == Invalid)
            return Invalid;
        if (itemState == Intermediate)
            state = Intermediate;
    }
    return state;
}
