#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class SqlDialect;

// The date ranges of the reminder lists, by range code (the position of the range in the
// reminder screen's list, counted from 0):
//   0 到期事务 today or earlier      1 今日事务 today          2 明日事务 tomorrow
//   3 前日事务 yesterday             4 本周事务 this week      5 下周事务 next week
//   6 上周事务 last week             7 本月事务 this month     8 下月事务 next month
//   9 上月事务 last month           10 全部事务 any date
// Weeks run Monday to Sunday. Months are calendar months: next month is the month after
// the current one whatever today's day (adding 31 days to a date would skip February from
// the end of January).
struct ReminderDates
{
    static constexpr int Due = 0;
    static constexpr int Today = 1;
    static constexpr int ThisWeek = 4;
    static constexpr int ThisMonth = 7;
    static constexpr int All = 10;
    static constexpr int Count = 11;

    QDate from;  // invalid: no lower bound
    QDate to;    // invalid: no upper bound

    // The range of `code` seen on `today`; both bounds invalid for 全部事务 and unknown codes.
    static ReminderDates of(int code, const QDate &today);
    bool isBounded() const { return from.isValid() || to.isValid(); }

    // The captions of the ranges in code order ("到期事务" ... "全部事务").
    static const QStringList &Captions();

    // The condition on `column` for this range in the dialect's date literals: "col <= d"
    // (no lower bound), "col = d" (one day), "col >= d1 AND col <= d2"; empty for any date.
    QString condition(const SqlDialect &dialect, const QString &column = QStringLiteral("AWAKE_DATE")) const;

    // Today's local date as the ranges see it, read each time a range is loaded or counted.
    // The start-up question and the reminder screen both read it; tests set Clock to a fixed day.
    static QDate today() { return Clock(); }
    static inline std::function<QDate()> Clock = [] { return QDate::currentDate(); };
};
