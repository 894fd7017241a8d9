#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The version of the data layout this program writes, and the steps that bring a database
// of an earlier version up to it. Both engines run the same steps: a SQLite file records its
// version in PRAGMA user_version, a server database in the function ruvelo_schema_version().
//
// Version 3: the plate (QX_CAR_TABLE.CAR_ID) is unique (a unique index replaces the plain
// one), and the shipped program "车辆资料录入编辑" offers the verify right.
// Version 4: the reminder number (QX_CAR_AWAKE_TABLE.AWAKE_ID) is unique over the table, so
// two users adding reminders at once get distinct numbers (the second one's is drawn again);
// the reminders' date index also holds the number, the order of every reminder list.
// Version 5: two programs join the shipped list, each with its own right: the profit
// statistics "车辆收益统计报表" (group 2) and the spreadsheet import "表格数据导入" (group 3).
namespace SchemaVersion {

constexpr int Current = 5;

// A statement of a step and the table it works on (skipped where the table is missing).
struct Step
{
    QString table;
    QString statement;
};
// Statements of the step to `version` that change data or drop what the schema no longer
// lists; the indexes the schema lists are created after the steps.
QList<Step> StepStatements(int version);
// A statement listing what stops the step to `version`: one row per conflicting row, the
// conflicting value and the row's name, ordered by value; empty when nothing can.
QString BlockingRowsSql(int version);
// The table BlockingRowsSql(version) reads (the check is skipped where it is missing).
QString BlockingTable(int version);
// The message for a database that cannot be upgraded because the step to `version` is
// stopped by `rows` (as BlockingRowsSql lists them); the database is left as it was.
QString BlockedNotice(int version, const QList<QPair<QString, QString>> &rows);
// The refusal of a database whose version is newer than this program's.
QString NewerRefusal(int found);

} // namespace SchemaVersion
