/*
 * Turns the start-up reminder question into a range code for the reminder screen, counting the
 * active reminders first so that an empty range is refused with a warning.
 */
#include "reminderrange.h"

#include "chooseone.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "messageservice.h"
#include "reminderdates.h"

#include <QString>

int ChooseReminderRange(const QDate &today)
{
    const int choice = ChooseOneQuery(QStringLiteral("事务提醒范围选择"), QStringLiteral("到期事务"),
                                      QStringLiteral("今日事务"), QStringLiteral("本周事务"), QStringLiteral("本月事务"));
    // A choice of 0 is taken as cancelled and gives -1 without counting.
    return choice == 0 ? -1 : ReminderRangeCode(choice, today);
}

int ReminderRangeCode(int choice, const QDate &today)
{
    static constexpr int Codes[] = {ReminderDates::Due, ReminderDates::Today, ReminderDates::ThisWeek,
                                    ReminderDates::ThisMonth};
    if (choice < 1 || choice > 4)
        return -1;
    if (ReminderCount(choice, today) == 0) {
        ShowWarning(QStringLiteral("没有符合条件的事务提醒记录"));
        return -1;
    }
    // Example: choice 3 passes the range check, and if ReminderCount finds rows the result is
    // Codes[2], ThisWeek.
    return Codes[choice - 1];
}

int ReminderCount(int choice, const QDate &today)
{
    static constexpr int Codes[] = {ReminderDates::Due, ReminderDates::Today, ReminderDates::ThisWeek,
                                    ReminderDates::ThisMonth};
    if (choice < 1 || choice > 4)
        return 0;
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    // The range condition comes from ReminderDates in the main database's SQL dialect and is
    // appended after the STATUS test.
    const QString range = ReminderDates::of(Codes[choice - 1], today).condition(dialect);
    return int(GetNumberValue(MainDatabaseName, QStringLiteral("SELECT Count(AWAKE_ID) FROM QX_CAR_AWAKE_TABLE "
                                                               "WHERE STATUS = '有效提醒' AND ") + range));
}
