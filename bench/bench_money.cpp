// The receipts dialog over one work task among a million money entries, beside the engine
// reading that task's entries and summing them through the SQLite C API (a separate
// connection to the same file):
//   money_open_save    the dialog created over the served task, shown, one entry added
//                      (F5, values, amount, F8) with the task's totals worked out again and
//                      written back, the dialog closed
//   money_save         the same save in a dialog already open
//   money_totals_read  the statement the refresh reads the task's income and expenditure
//                      with (sums of whole cents), run through the program's engine
// Usage: bench_money [--money N] [--dir DIR]
// The database is generated into DIR (default /tmp/ruvelo-bench-money) and reused.
#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "fleetgenerator.h"
#include "moneycents.h"
#include "sqliteengine.h"
#include "tqxedit.h"
#include "tqxquery.h"
#include "tselectworkmneyeditform.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The task's income and expenditure, read and summed the plain way.
MoneyCents rawSettled(sqlite3 *db, const QByteArray &task)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT MONEY_INTO_NUMBER,MONEY_OUT_NUMBER FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ?", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, task.constData(), int(task.size()), SQLITE_STATIC);
    qint64 cents = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        cents += qRound64(sqlite3_column_double(statement, 0) * 100) - qRound64(sqlite3_column_double(statement, 1) * 100);
    sqlite3_finalize(statement);
    return MoneyCents::fromCents(cents);
}

void fillEntry(TSelectMneyEditForm &dialog)
{
    dialog.button(PopCommand::Add)->click();
    dialog.Query->fieldByName(QStringLiteral("MONEY_TYPE")).setAsText(QStringLiteral("收入"));
    dialog.Query->fieldByName(QStringLiteral("MONEY_NAME")).setAsText(QStringLiteral("运费"));
    dialog.Query->fieldByName(QStringLiteral("MONEY_TYPE_ID")).setAsText(QStringLiteral("M1"));
    dialog.Query->fieldByName(QStringLiteral("NOTE")).setAsText(QStringLiteral("bench"));
    dialog.QXEdit1->setText(QStringLiteral("12.34"));
    dialog.button(PopCommand::Save)->click();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    counts.tasks = 100000;
    counts.repairs = 20000;
    counts.money = 1000000;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp/ruvelo-bench-money"));
    counts.takeArguments(arguments);
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    RawConnection raw(SqliteEngine::filePath(dataDir));
    App().UserID = QStringLiteral("01");
    App().UserName = QStringLiteral("管理员");

    engine.run(QStringLiteral("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE NOTE = 'bench'"));
    const QString task = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT MIN(CAR_WORK_ID) FROM QX_CAR_WORK_TABLE"));
    const QByteArray taskKey = task.toUtf8();
    const int entries = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE")).toInt();
    std::printf("# database %s: %d money entries, task %s with %s of them, platform %s\n", qPrintable(dataDir), entries,
                qPrintable(task),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE WHERE "
                                                                          "CAR_WORK_ID = '") + task + QLatin1Char('\''))),
                qPrintable(QGuiApplication::platformName()));

    const QVariantList totalsBefore = GetRowValues(MainDatabaseName, QStringLiteral("SELECT WORK_PAY_MONEY,WORK_OWE_MONEY FROM "
                                                                                    "QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = '")
                                                                         + task + QLatin1Char('\'')).toList();
    const std::unique_ptr<TQXQuery> served =
        TSelectMneyEditForm::ServedRecord(QStringLiteral("QX_CAR_WORK_TABLE"), QStringLiteral("CAR_WORK_ID"), task);
    const auto openDialog = [&served] {
        auto *dialog = new TSelectWorkMneyEditForm;
        dialog->ServedQuery = served.get();
        dialog->Rights = TRights{.add = true, .edit = true, .remove = true, .browse = true, .print = true, .verify = true};
        dialog->show();
        return dialog;
    };

    MoneyCents reference;
    const double rawSum = median([&] { reference = rawSettled(raw.handle(), taskKey); }, 21);
    const double openSave = median(
        [&] {
            TSelectWorkMneyEditForm *dialog = openDialog();
            fillEntry(*dialog);
            dialog->close();
            delete dialog;
        },
        21);
    report("money_open_save", openSave, "ms", "sqlite3_read_sum", rawSum);

    const QString sums = QStringLiteral("SELECT COALESCE(SUM(ROUND(MONEY_INTO_NUMBER * 100)),0),"
                                        "COALESCE(SUM(ROUND(MONEY_OUT_NUMBER * 100)),0) FROM QX_INTO_OUT_MONEY_TABLE "
                                        "WHERE CAR_WORK_ID = '") + task + QLatin1Char('\'');
    const double read = median([&] { GetRowValues(MainDatabaseName, sums); }, 21);
    report("money_totals_read", read, "ms", "sqlite3_read_sum", rawSum);

    TSelectWorkMneyEditForm *dialog = openDialog();
    const double save = median([&] { fillEntry(*dialog); }, 21);
    report("money_save", save, "ms", "sqlite3_read_sum", rawSum);
    delete dialog;

    // The stored totals equal the stored entries.
    const MoneyCents settled = rawSettled(raw.handle(), taskKey);
    const QString stored = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT WORK_PAY_MONEY FROM QX_CAR_WORK_TABLE WHERE "
                                                                          "CAR_WORK_ID = '") + task + QLatin1Char('\''));
    const int added = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE WHERE NOTE = 'bench'")).toInt();
    std::printf("# %d entries added; task settled %s, stored %s: %s\n", added, qPrintable(settled.text()), qPrintable(stored),
                MoneyCents::parse(stored).value_or(MoneyCents()) == settled ? "equal" : "DIFFERENT");
    std::fflush(stdout);
    // The data as it was, for the next run.
    engine.run(QStringLiteral("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE NOTE = 'bench'"));
    engine.run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_PAY_MONEY = ?, WORK_OWE_MONEY = ? WHERE CAR_WORK_ID = ?"),
               {totalsBefore.value(0), totalsBefore.value(1), task});
    return 0;
}
