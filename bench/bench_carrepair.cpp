// The repair screen (TCarRepairForm) over 300 000 repairs of 200 vehicles (the fleet the
// statistics benchmark reads), each figure
// through the screen's own query, grid and statements beside the engine running the same
// statement on a plain SQLite connection in the same run:
//   carrepair_first_rows   the root's list as the screen loads it (repairs joined to their
//                          vehicle, sorted by repair date and plate, the category and
//                          department names looked up): open and the first 30 rows as the
//                          grid shows them; reference: the first page of the same statement
//   carrepair_footer_sums  the grid's footer (count and three sums) over the same list;
//                          reference: the engine running the same aggregate
//   carrepair_find_rows    a date range as the find dialog writes it: open and the first
//                          rows; reference: the first page of the same statement
//   carrepair_verify       verify on the vehicle page: the status saved, the expenditure
//                          entry booked for what the payments left, the paid and unpaid
//                          amounts refreshed (alternating with reset, which rewrites the
//                          entry); reference: the same reads and writes run directly, one
//                          transaction per save as the program commits them
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_carrepair [--dir DIR] [--reopen N]
// --reopen N only opens the root's list N times (for a profiler) and prints nothing else.
// The database is generated into DIR (default /tmp) and reused when present.

#include "appvalues.h"
#include "carrepairfields.h"
#include "carrepairverification.h"
#include "databaseengine.h"
#include "fleetgenerator.h"
#include "findcondition.h"
#include "footeraggregate.h"
#include "messageservice.h"
#include "sqldialect.h"
#include "sqliteengine.h"
#include "tcarrepairform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int VisibleRows = 30;
constexpr int Repeats = 9;
const QString SortTail = QStringLiteral(" ORDER BY A.CAR_REPAIR_DATE,B.CAR_ID");

void load(TQXQuery &query, const QString &sql)
{
    query.CloseQuery();
    query.setSql(sql);
    query.OpenQuery();
    showRows(query, VisibleRows);
}

QString text(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    counts.tasks = 1000000;
    counts.repairs = 300000;
    counts.money = 1000000;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));

    QElapsedTimer generation;
    generation.start();
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    std::printf("# database %s (%d vehicles, %d repairs, %d money entries) ready in %.1f s\n", qPrintable(dataDir), counts.vehicles,
                counts.repairs, counts.money, double(generation.elapsed()) / 1000.0);
    qputenv("RUVELO_SETTINGS", QDir(dataDir).filePath(QStringLiteral("settings.ini")).toUtf8());

    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    BenchMessages messages;
    MessageService::install(&messages);
    App().UserName = QStringLiteral("张三");
    App().TodayText = QStringLiteral("2006-08-31");
    RawConnection raw(SqliteEngine::filePath(dataDir));

    TCarRepairForm screen;
    screen.SortTail = SortTail;
    screen.FindOnOpen = false;
    screen.show();
    QApplication::processEvents();
    TQXQuery &repairs = *screen.Query;
    TQXNDBGrid &grid = *screen.DBGrid1;

    // ---- The root: every repair --------------------------------------------------------------
    const QString rootList = screen.ListStatement({screen.TreeCondition()}) + SortTail;
    load(repairs, rootList);
    grid.waitForFooters();
    if (const int reopenings = option(arguments, "--reopen").toInt(); reopenings > 0) {
        for (int i = 0; i < reopenings; ++i)
            load(repairs, rootList);
        return 0;
    }
    const auto [ourRoot, rawRoot] = pairedMedians([&] { load(repairs, rootList); },
                                                  [&] { raw.read(rootList, TQXDataset::FirstPageSize); }, Repeats);
    report("carrepair_first_rows", ourRoot, "ms", "sqlite3_first_page_same_sql", rawRoot);

    const QStringList sumFields{QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("CAR_SERVER_MONEY"),
                                QStringLiteral("CAR_REPAIR_MONEY")};
    const QString aggregate = FooterAggregateSql(rootList, sumFields);
    QList<double> rawTotals;
    const auto [ourFooter, rawFooter] = pairedMedians(
        [&] {
            grid.RefreshFooters();
            grid.waitForFooters();
        },
        [&] { rawTotals = raw.read(aggregate, 1); }, 5);
    report("carrepair_footer_sums", ourFooter, "ms", "sqlite3_same_aggregate", rawFooter);
    std::printf("# footer: %s repairs, total %s (engine: %.0f repairs, total %.2f)\n",
                qPrintable(grid.footerText(QStringLiteral("REPAIR_ID"))),
                qPrintable(grid.footerText(QStringLiteral("CAR_REPAIR_MONEY"))), rawTotals.value(0), rawTotals.value(3));

    // ---- A date range as the find dialog writes it -----------------------------------------------
    TFieldsData repairDate;
    for (const TFieldsData &field : CarRepairFields::FindFieldsData(CarRepairFields::View::Screen)) {
        if (field.FieldName == QLatin1String("CAR_REPAIR_DATE"))
            repairDate = field;
    }
    const FindCondition find(urStandard, &engine.dialect());
    const QString dates = QStringLiteral("(") + find.build(repairDate, QStringLiteral(">= "), QStringLiteral("2005-01-01"))
        + QStringLiteral(" and ") + find.build(repairDate, QStringLiteral("<= "), QStringLiteral("2005-06-30")) + QLatin1Char(')');
    const QString findList = screen.ListStatement({screen.TreeCondition(), dates}) + SortTail;
    const auto [ourFind, rawFind] = pairedMedians([&] { load(repairs, findList); },
                                                  [&] { raw.read(findList, TQXDataset::FirstPageSize); }, Repeats);
    report("carrepair_find_rows", ourFind, "ms", "sqlite3_first_page_same_sql", rawFind);
    repairs.CloseQuery();

    // ---- Verify one repair on the vehicle page -----------------------------------------------------
    QString vehicle, repairKey;
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(raw.handle(),
                           "SELECT CAR_RECORD_ID FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_MONEY > 0 LIMIT 1", -1, &statement,
                           nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            vehicle = text(statement, 0);
        sqlite3_finalize(statement);
    }
    TQXQuery page;
    CarRepairFields::SetUpQuery(page, CarRepairFields::View::Page);
    page.setSql(QStringLiteral("SELECT  *  FROM  QX_CAR_REPAIR_TABLE WHERE CAR_RECORD_ID  = ") + sqlText(vehicle)
                + QStringLiteral(" ORDER BY CAR_REPAIR_DATE"));
    page.OpenQuery();
    repairKey = page.fieldByName(QStringLiteral("CAR_REPAIR_ID")).asText();
    bool verified = page.fieldByName(QStringLiteral("STATUS")).asText() == CarRepairFields::Done;
    const auto verifyOnce = [&] {
        page.VerifyRecord(verified ? CarRepairFields::Open : CarRepairFields::Done);
        BookRepairVerification(page);
        verified = !verified;
    };
    // The reference works on another repair of the vehicle: the screen's query would
    // rightly refuse to save a row the reference changed behind it.
    page.next();
    const QString otherKey = page.fieldByName(QStringLiteral("CAR_REPAIR_ID")).asText();
    page.first();
    RawConnection rawWrite(SqliteEngine::filePath(dataDir), true);
    const QString key = sqlText(otherKey);
    bool rawVerified = verified;
    const auto rawVerify = [&] {
        const QString status = rawVerified ? CarRepairFields::Open : CarRepairFields::Done;
        rawVerified = !rawVerified;
        rawWrite.exec("BEGIN IMMEDIATE");
        rawWrite.read(QStringLiteral("SELECT * FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = %1").arg(key), 1);
        rawWrite.exec(QStringLiteral("UPDATE QX_CAR_REPAIR_TABLE SET STATUS = '%1',VERIFY_NAME = '张三',VERIFY_DATE = '2006-08-31' "
                                     "WHERE CAR_REPAIR_ID = %2")
                          .arg(status, key)
                          .toUtf8()
                          .constData());
        rawWrite.exec("COMMIT");
        const QList<double> others = rawWrite.read(
            QStringLiteral("SELECT COALESCE(SUM(ROUND(MONEY_INTO_NUMBER * 100)),0),COALESCE(SUM(ROUND(MONEY_OUT_NUMBER * 100)),0) "
                           "FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = %1 AND MONEY_RECORD_ID <> %1")
                .arg(key),
            1);
        rawWrite.exec("BEGIN IMMEDIATE");
        rawWrite.read(QStringLiteral("SELECT * FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = %1").arg(key), 1);
        rawWrite.exec(QStringLiteral("UPDATE QX_INTO_OUT_MONEY_TABLE SET STATUS = '%1',MONEY_OUT_NUMBER = %2 WHERE MONEY_RECORD_ID = %3")
                          .arg(status)
                          .arg(others.value(1) / 100.0)
                          .arg(key)
                          .toUtf8()
                          .constData());
        rawWrite.exec("COMMIT");
        rawWrite.read(QStringLiteral("SELECT COALESCE(SUM(ROUND(MONEY_INTO_NUMBER * 100)),0),COALESCE(SUM(ROUND(MONEY_OUT_NUMBER * 100)),0) "
                                     "FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = %1")
                          .arg(key),
                      1);
        rawWrite.exec("BEGIN IMMEDIATE");
        rawWrite.exec(QStringLiteral("UPDATE QX_CAR_REPAIR_TABLE SET CAR_REPAIR_PAY_MONEY = CAR_REPAIR_PAY_MONEY "
                                     "WHERE CAR_REPAIR_ID = %1")
                          .arg(key)
                          .toUtf8()
                          .constData());
        rawWrite.exec("COMMIT");
    };
    const auto [ourVerify, rawVerifyTime] = pairedMedians(verifyOnce, rawVerify, 15);
    report("carrepair_verify", ourVerify, "ms", "sqlite3_same_reads_and_writes", rawVerifyTime);
    std::printf("# repair %s of vehicle %s: status %s, paid %s, unpaid %s\n", qPrintable(repairKey), qPrintable(vehicle),
                qPrintable(page.fieldByName(QStringLiteral("STATUS")).asText()),
                qPrintable(page.fieldByName(QStringLiteral("CAR_REPAIR_PAY_MONEY")).asText()),
                qPrintable(page.fieldByName(QStringLiteral("CAR_REPAIR_OWE_MONEY")).asText()));
    page.CloseQuery();
    return 0;
}
