#include "reminderdates.h"

namespace {

ReminderDates week(const QDate &day)
{
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

ReminderDates month(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

} // namespace

ReminderDates ReminderDates::of(int code, const QDate &today)
{
    switch (code) {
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
    default: return {};
    }
}
