/*
 * Answers, for each target version, which data statements to run, which query can block the step
 * and which messages to show. Callers pass the version being stepped to. Each function returns an
 * empty list or string for a version it does not know, and BlockedNotice falls back to the plate
 * message. Steps 3 and 4 drop an index and have a blocking query that lists duplicates of the
 * column that must become unique. Step 5 only inserts rows, each guarded so that running it again
 * adds nothing.
 */
#include "schemaversion.h"

namespace SchemaVersion {

QList<Step> StepStatements(int version)
{
    if (version == 3)
        return {{QStringLiteral("QX_CAR_TABLE"), QStringLiteral("DROP INDEX IF EXISTS QX_CAR_TABLE_CAR_ID")},
                {QStringLiteral("SYS_PROGRAM_TABLE"),
                 QStringLiteral("UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '是' WHERE COMPOSE_ID = 1 AND "
                                "PROGRAM_NAME = '车辆资料录入编辑'")}};
    if (version == 4)
        // The date index gives way to one on date and number: the reminder lists' order, and
        // their counts, come from it alone.
        return {{QStringLiteral("QX_CAR_AWAKE_TABLE"), QStringLiteral("DROP INDEX IF EXISTS QX_CAR_AWAKE_TABLE_AWAKE_DATE")}};
    if (version == 5) {
        // The new programs, unless a row of that number is there already.
        const auto program = [](int compose, int program, const char *name, const char *rights) {
            const QStringList right = QString::fromLatin1(rights).split(QLatin1Char(','));
            const auto yesNo = [&right](int i) {
                // at() requires at least four flags in rights.
                return right.at(i) == QLatin1String("1") ? QStringLiteral("'是'") : QStringLiteral("'否'");
            };
            // The name is placed between single quotes in the SQL, so it must not contain a quote.
            // NOT EXISTS makes the insert do nothing when that COMPOSE_ID and PROGRAM_ID already
            // exist, whatever that row's name is.
            return Step{QStringLiteral("SYS_PROGRAM_TABLE"),
                        QStringLiteral("INSERT INTO SYS_PROGRAM_TABLE(COMPOSE_ID,PROGRAM_ID,PROGRAM_NAME,ADD_RIGHT,BROWSE_RIGHT,"
                                       "PRINT_RIGHT,VERIFY_RIGHT) SELECT %1,%2,'%3',%4,%5,%6,%7 WHERE NOT EXISTS (SELECT 1 FROM "
                                       "SYS_PROGRAM_TABLE WHERE COMPOSE_ID = %1 AND PROGRAM_ID = %2)")
                            .arg(compose)
                            .arg(program)
                            .arg(QString::fromUtf8(name), yesNo(0), yesNo(1), yesNo(2), yesNo(3))};
        };
        // System administrators hold every right of them, as the enrolment gives its user.
        const auto administrators = [](int compose, int program) {
            // Inserts one row per user whose SYS_USER is '是', with all seven rights set to '是'.
            // Users who already have a row for this program are skipped, so running it again adds
            // nothing.
            return Step{QStringLiteral("SYS_RIGHT_TABLE"),
                        QStringLiteral("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,"
                                       "BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) SELECT U.USE_ID,%1,%2,'是','是','是',"
                                       "'是','是','是','是' FROM SYS_USER_TABLE U WHERE U.SYS_USER = '是' AND NOT EXISTS (SELECT 1 "
                                       "FROM SYS_RIGHT_TABLE R WHERE R.USE_ID = U.USE_ID AND R.COMPOSE_ID = %1 AND R.PROGRAM_ID = %2)")
                            .arg(compose)
                            .arg(program)};
        };
        return {program(2, 4, "车辆收益统计报表", "0,1,1,0"), program(3, 7, "表格数据导入", "1,1,0,0"),
                administrators(2, 4), administrators(3, 7)};
    }
    return {};
}

QString BlockingRowsSql(int version)
{
    // Returns only plates that appear more than once; NULL plates are left out. ORDER BY 1, 2 puts
    // the rows of each value together, which BlockedNotice depends on.
    if (version == 3)
        // Vehicles are named by their number, or by their record key when they have none.
        return QStringLiteral("SELECT CAR_ID, COALESCE(CAR_ORDER_ID, CAR_RECORD_ID) FROM QX_CAR_TABLE WHERE CAR_ID IN "
                              "(SELECT CAR_ID FROM QX_CAR_TABLE WHERE CAR_ID IS NOT NULL GROUP BY CAR_ID HAVING COUNT(*) > 1) "
                              "ORDER BY 1, 2");
    // The LEFT JOIN keeps a reminder whose vehicle is gone. The final '' keeps the name column
    // non-null even when both other values are NULL.
    if (version == 4)
        // Reminders are named by their vehicle's plate, or by their vehicle key when the
        // vehicle is gone (or the reminder was made without one).
        return QStringLiteral("SELECT A.AWAKE_ID, COALESCE(C.CAR_ID, A.CAR_RECORD_ID, '') FROM QX_CAR_AWAKE_TABLE A "
                              "LEFT JOIN QX_CAR_TABLE C ON C.CAR_RECORD_ID = A.CAR_RECORD_ID WHERE A.AWAKE_ID IN "
                              "(SELECT AWAKE_ID FROM QX_CAR_AWAKE_TABLE GROUP BY AWAKE_ID HAVING COUNT(*) > 1) "
                              "ORDER BY 1, 2");
    return QString();
}

QString BlockingTable(int version)
{
    if (version == 3)
        return QStringLiteral("QX_CAR_TABLE");
    if (version == 4)
        return QStringLiteral("QX_CAR_AWAKE_TABLE");
    return QString();
}

// Joins the ordered rows into one line per value. For example, rows (A,1), (A,2), (B,3) give "A:
// 1, 2" and "B: 3". If the rows were not ordered by value, one value could appear on several
// lines.
QString BlockedNotice(int version, const QList<QPair<QString, QString>> &rows)
{
    QStringList lines;
    QString value;
    for (const auto &[conflict, row] : rows) {
        // The first row always starts a line, even when its value equals the empty starting value.
        if (lines.isEmpty() || conflict != value) {
            value = conflict;
            lines << conflict + QStringLiteral(": ") + row;
        } else {
            lines.last() += QStringLiteral(", ") + row;
        }
    }
    // Every version other than 4 gets the duplicate-plate message.
    if (version == 4)
        return QStringLiteral("数据文件中有提醒编号重复的事务提醒,数据文件不能升级到本程序的版本,数据文件没有改变。"
                              "请修改或删除下列事务提醒(提醒编号: 车辆牌号)后重新打开:\n")
            + lines.join(QLatin1Char('\n'));
    return QStringLiteral("数据文件中有车辆牌号重复的车辆,数据文件不能升级到本程序的版本,数据文件没有改变。"
                          "请修改下列车辆的牌号(牌号: 车辆编号)后重新打开:\n")
        + lines.join(QLatin1Char('\n'));
}

QString NewerRefusal(int found)
{
    // Names both the version found and Current.
    return QStringLiteral("数据文件的版本(%1)比本程序的版本(%2)新,本程序不能打开,请使用新版本的程序").arg(found).arg(Current);
}

} // namespace SchemaVersion
