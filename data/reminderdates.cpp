/*
 * Turns a reminder range code and the current day into a from/to date pair, and renders that pair
 * as an SQL condition on a date column. of fixes the range for the day passed to it, building
 * weeks and months through the two helpers. condition reads only the pair.
 */
#include "reminderdates.h"

#include "sqldialect.h"

#include <QStringList>

namespace {

ReminderDates week(const QDate &day)
{
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday (3) steps back 2 days to Monday, and the
    // week ends 6 days later.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

ReminderDates month(const QDate &day)
{
    // The last day is the first of the next month minus one day, which holds for months of 28 to
    // 31 days.
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

} // namespace

ReminderDates ReminderDates::of(int code, const QDate &today)
{
    switch (code) {
    // There is no lower bound: due means on or before today.
    case 0: return {QDate(), today};
    case 1: return {today, today};
    case 2: return {today.addDays(1), today.addDays(1)};
    case 3: return {today.addDays(-1), today.addDays(-1)};
    case 4: return week(today);
    case 5: return week(today.addDays(7));
    case 6: return week(today.addDays(-7));
    case 7: return month(today);
    case 8: return month(QDate(today.year(), today.month(), 1).addMonths(1));
    case 9: return month(QDate(today.year(), today.month(), 1).addMonths(-1));
    // Code 10 and unknown codes give two invalid dates, for which condition returns an empty
    // string.
    default: return {};
    }
}

const QStringList &ReminderDates::Captions()
{
    static const QStringList captions{
        QStringLiteral("到期事务"), QStringLiteral("今日事务"), QStringLiteral("明日事务"), QStringLiteral("前日事务"),
        QStringLiteral("本周事务"), QStringLiteral("下周事务"), QStringLiteral("上周事务"), QStringLiteral("本月事务"),
        QStringLiteral("下月事务"), QStringLiteral("上月事务"), QStringLiteral("全部事务")};
    return captions;
}

QString ReminderDates::condition(const SqlDialect &dialect, const QString &column) const
{
    // An invalid bound drops its comparison, and equal bounds collapse to a single equality.
    if (!from.isValid() && !to.isValid())
        return QString();
    if (!from.isValid())
        return column + QStringLiteral(" <= ") + dialect.date(to);
    if (!to.isValid())
        return column + QStringLiteral(" >= ") + dialect.date(from);
    if (from == to)
        return column + QStringLiteral(" = ") + dialect.date(from);
    return column + QStringLiteral(" >= ") + dialect.date(from) + QStringLiteral(" AND ") + column + QStringLiteral(" <= ")
        + dialect.date(to);
}
