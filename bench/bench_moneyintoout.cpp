// The account book (TMoneyIntoOutForm) over a million money entries, each figure beside the
// same SQL run directly through the SQLite C API (a separate connection to the same file):
//   moneyintoout_first_rows  the screen's whole list (the plate a sub-select column, the
//                            default sort): opened and its first 30 rows read as the grid
//                            shows them, look-ups included; reference: the statement stepped
//                            for the query's first page
//   moneyintoout_query_first_rows  the same through the screen's query with the grid detached
//                            (no column set-up, no footer aggregate started in the background);
//                            same reference
//   moneyintoout_totals      the footer's statement (count and the two sums over the list)
//                            through the program's engine, and the balance from it;
//                            reference: the count and the two sums over the table
//   moneyintoout_find_plate  the list found by plate (the find dialog's sub-select on the
//                            vehicles) sorted by plate, opened and its first 30 rows read;
//                            reference: the statement stepped for the query's first page
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_moneyintoout [--money N] [--dir DIR]
// The database is generated into DIR (default /tmp/ruvelo-bench-money) and reused.
#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "fleetgenerator.h"
#include "footeraggregate.h"
#include "sqliteengine.h"
#include "tmoneyintooutform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int VisibleRows = 30;
constexpr int Repeats = 15;

// Opens `sql` on the screen's query and reads the first rows as the grid shows them.
qsizetype openFirstRows(TQXQuery &query, const QString &sql)
{
    query.CloseQuery();
    query.setSql(sql);
    query.OpenQuery();
    return showRows(query, VisibleRows);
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
    App().CompanyName = QStringLiteral("本公司");

    const QString plate = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT MIN(CAR_ID) FROM QX_CAR_TABLE"));
    std::printf("# database %s: %s money entries, plate %s with %s of them, platform %s\n", qPrintable(dataDir),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"))),
                qPrintable(plate),
                qPrintable(GetFieldValue(MainDatabaseName,
                                         QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE M, QX_CAR_TABLE C WHERE "
                                                        "M.CAR_RECORD_ID = C.CAR_RECORD_ID AND C.CAR_ID = ")
                                             + sqlText(plate))),
                qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);

    // The screen as configured, not shown: its statement, look-ups and sort tail.
    auto screen = std::make_unique<TMoneyIntoOutForm>();
    TQXQuery &query = *screen->Query;

    const QString whole = screen->ListStatement({}) + screen->SortTail;
    qsizetype shown = 0;
    auto [firstRows, firstRowsRaw] = pairedMedians([&] { shown = openFirstRows(query, whole); }, [&] { raw.read(whole, TQXDataset::FirstPageSize); }, Repeats);
    report("moneyintoout_first_rows", firstRows, "ms", "sqlite3_first_page", firstRowsRaw);
    screen->DBGrid1->setDataSource(nullptr);
    auto [queryRows, queryRowsRaw] =
        pairedMedians([&] { shown = openFirstRows(query, whole); }, [&] { raw.read(whole, TQXDataset::FirstPageSize); }, Repeats);
    report("moneyintoout_query_first_rows", queryRows, "ms", "sqlite3_first_page", queryRowsRaw);

    const QString footer = FooterAggregateSql(whole, {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("MONEY_OUT_NUMBER")});
    QVariantList sums;
    QList<double> rawSums;
    auto [totals, totalsRaw] = pairedMedians(
        [&] { sums = GetRowValues(MainDatabaseName, footer).toList(); },
        [&] {
            rawSums = raw.read(QStringLiteral("SELECT COUNT(*),COALESCE(SUM(MONEY_INTO_NUMBER),0),COALESCE(SUM(MONEY_OUT_NUMBER),0) "
                                              "FROM QX_INTO_OUT_MONEY_TABLE"),
                               1);
        },
        Repeats);
    report("moneyintoout_totals", totals, "ms", "sqlite3_count_sums", totalsRaw);
    std::printf("# %s entries, balance %.2f (reference %.0f entries, %.2f)\n", qPrintable(sums.value(0).toString()),
                sums.value(1).toDouble() - sums.value(2).toDouble(), rawSums.value(0), rawSums.value(1) - rawSums.value(2));

    const QString found = screen->ListStatement({QStringLiteral("(CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE "
                                                                "CAR_ID LIKE ")
                                                 + sqlText(QLatin1Char('%') + plate + QLatin1Char('%')) + QStringLiteral(") )")})
        + QStringLiteral(" ORDER BY CAR_ID,MONEY_DATE,MONEY_TYPE,MONEY_ID");
    auto [find, findRaw] = pairedMedians([&] { shown = openFirstRows(query, found); }, [&] { raw.read(found, TQXDataset::FirstPageSize); }, Repeats);
    report("moneyintoout_find_plate", find, "ms", "sqlite3_first_page", findRaw);
    std::printf("# %lld characters shown\n", static_cast<long long>(shown));

    query.CloseQuery();
    screen.reset();
    return 0;
}
