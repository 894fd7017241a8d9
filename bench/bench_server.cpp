// The program on a PostgreSQL server beside the same work on the SQLite file, over the same
// fleet data (the generated SQLite database, copied to the server through the portable
// table files when the server's copy is missing or incomplete). Each figure is the
// program's time on the server against its time on the file in the same run; the target
// is at most twice the file's time.
// The bare table (the older figures):
//   open_first_page   open SELECT * FROM QX_CAR_WORK_TABLE (its first page of rows is read)
//   record_count, footer_sums   exact aggregates over the whole result
//   add_save_task     add and save one work task with a "Y" task number
// The work-task list as its screen opens it (the list statement joined to the vehicles with
// the screen's default sort, the look-up names, the footer grid):
//   list_first_rows    open until the first rows are painted
//   list_footer_ready  open until the footer's figures are painted
//   list_save_task     edit one task's money and save it with the grid shown
//   list_cancel_edit   edit and cancel
//   list_add_delete    add a task, save it, delete it
//   list_ctrl_end      Ctrl+End until the last row is painted
//   list_find          a find by category subtree and date range with the screen's sort,
//                      until the first rows are painted
// The list is measured in rounds (--rounds, 3 by default), the file and the server in turn;
// each list figure is the median of its rounds.
// The server's plans of the statements the list sends are printed ("# plan ..."), with
// where the time of the first page goes (planning, execution, the whole round trip).
// Usage: RUVELO_BENCH_PG=postgresql://user@host:port/postgres bench_server [--vehicles N]
//        [--tasks N] [--repairs N] [--money N] [--rounds N]
// Without RUVELO_BENCH_PG it says so and does nothing. The server should flush its writes
// as a user's server does (tools/start-test-postgres.sh DIR PORT durable).

#include "databaseengine.h"
#include "dbhelpers.h"
#include "engineconfig.h"
#include "fleetgenerator.h"
#include "footeraggregate.h"
#include "messageservice.h"
#include "postgresengine.h"
#include "sqliteengine.h"
#include "texthelpers.h"
#include "tqxquery.h"

#include "benchlistpath.h"
#include "benchscreen.h"
#include "benchserver.h"
#include "benchsupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cstdio>

namespace {

using ListPath::WorkList;

struct Figures
{
    // The bare table.
    double openFirstPage = 0;
    double recordCount = 0;
    double footerSums = 0;
    double addSaveTask = 0;
    int rows = 0;
    // The work-task list.
    double listFirstRows = 0;
    double listFooterReady = 0;
    double listSaveTask = 0;
    double listCancelEdit = 0;
    double listAddDelete = 0;
    double listCtrlEnd = 0;
    double listFind = 0;
};

// The bare table, on whatever engine is registered as the main database.
void measureTable(Figures &f)
{
    f.openFirstPage = median([] {
        TQXQuery query;
        query.setTableName(QStringLiteral("QX_CAR_WORK_TABLE"));
        query.OpenQuery();
    }, 9);
    TQXQuery query;
    query.setTableName(QStringLiteral("QX_CAR_WORK_TABLE"));
    query.OpenQuery();
    f.recordCount = median([&] { f.rows = query.recordCount(); }, 5);
    const QStringList sumFields{QStringLiteral("WORK_MONEY"), QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("WORK_OWE_MONEY")};
    f.footerSums = median([&] { query.sums(sumFields); }, 5);
    query.CloseQuery();

    TQXQuery work;
    FleetGenerator::configureWorkQuery(work);
    work.OpenQuery();
    f.addSaveTask = median([&] { FleetGenerator::addBenchTask(work); }, 15);
    work.CloseQuery();
    ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE FROM QX_CAR_WORK_TABLE WHERE NOTE = 'bench'"));
}

QStringList footerShown(const TQXNDBGrid &grid)
{
    QStringList texts{grid.footerText(QStringLiteral("WORK_ID"))};
    for (const QString &field : ListPath::SumFields)
        texts << grid.footerText(field);
    return texts;
}

// The footer the engine's own aggregate gives, in the grid's format.
QStringList footerCounted(DatabaseEngine &engine, const QString &sql)
{
    QSqlQuery totals = engine.run(FooterAggregateSql(sql, ListPath::SumFields));
    totals.next();
    QStringList texts{QStringLiteral("共%1条").arg(FormatMoney(10, false, totals.value(0).toDouble()))};
    for (int i = 1; i <= ListPath::SumFields.size(); ++i)
        texts << FormatMoney(2, false, totals.value(i).toDouble());
    return texts;
}

// The work-task list, on whatever engine is registered as the main database.
void measureList(Figures &f, const char *engineName)
{
    DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
    ListPath::addFindCategories(engine);
    WorkList list;
    list.window.show();
    const QString listSql = ListPath::Join + ListPath::ListSort;

    f.listFirstRows = ListPath::firstRows(list, listSql);
    f.listFooterReady = ListPath::footerReady(list, listSql);
    std::printf("# %s: footer %s exact: %s\n", engineName, qPrintable(list.grid->footerText(QStringLiteral("WORK_ID"))),
                footerShown(*list.grid) == footerCounted(engine, listSql) ? "yes" : "NO");

    list.query.moveTo(10);
    const QString editedKey = list.query.fieldByName(QStringLiteral("CAR_WORK_ID")).asText();
    const QVariant originalMoney = list.query.fieldByName(QStringLiteral("WORK_MONEY")).value();
    int step = 0;
    f.listSaveTask = ListPath::saveTask(list, step);
    f.listCancelEdit = ListPath::cancelEdit(list);
    f.listAddDelete = ListPath::addDelete(list);
    std::printf("# %s: after the saves, cancels, adds and deletes the footer is exact: %s\n", engineName,
                footerShown(*list.grid) == footerCounted(engine, listSql) ? "yes" : "NO");
    engine.run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_MONEY = ? WHERE CAR_WORK_ID = ?"), {originalMoney, editedKey});

    list.open(listSql);
    list.grid->waitForFooters();
    const double before = rssMegabytes();
    f.listCtrlEnd = ListPath::ctrlEnd(list);
    std::printf("# %s: Ctrl+End: row %d of %d current; memory %.0f MB -> %.0f MB\n", engineName, list.query.currentRow() + 1,
                list.query.loadedRowCount(), before, rssMegabytes());

    f.listFind = ListPath::findFirstRows(list, engine);
    list.grid->waitForFooters();
    list.query.CloseQuery();
    ListPath::removeFindCategories(engine);
}

// The server's plan for `sql`, run (EXPLAIN ANALYZE), line by line.
void printServerPlan(DatabaseEngine &engine, const char *what, const QString &sql)
{
    std::printf("# plan %s: %s\n", what, qPrintable(sql));
    QSqlQuery plan = engine.run(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + sql);
    while (plan.next())
        std::printf("#   %s\n", qPrintable(plan.value(0).toString()));
}

// The statements the list sends to the server, as the dataset writes them (its order ends
// in the record key, by position), with where the time of the first page goes.
void printServerPlans()
{
    DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
    ListPath::addFindCategories(engine);
    WorkList list;
    const QString listSql = ListPath::Join + ListPath::ListSort;
    list.open(listSql);
    const QString key = QString::number(list.query.fieldByName(QStringLiteral("CAR_WORK_ID")).index() + 1);
    list.query.CloseQuery();
    const QString firstPage = listSql + QLatin1Char(',') + key + QStringLiteral(" LIMIT %1 OFFSET 0").arg(TQXDataset::FirstPageSize);
    printServerPlan(engine, "list, first page", firstPage);
    printServerPlan(engine, "list, a page further on",
                    listSql + QLatin1Char(',') + key + QStringLiteral(" LIMIT %1 OFFSET 100000").arg(TQXDataset::PageSize));
    printServerPlan(engine, "list, count", QStringLiteral("SELECT COUNT(*) FROM (") + ListPath::Join + QStringLiteral(") AS QX_COUNT"));
    printServerPlan(engine, "footer", FooterAggregateSql(listSql, ListPath::SumFields));
    const QString find = ListPath::findStatement(engine, ListPath::ListSort);
    printServerPlan(engine, "find with the screen's sort, first page",
                    find + QLatin1Char(',') + key + QStringLiteral(" LIMIT %1 OFFSET 0").arg(TQXDataset::FirstPageSize));

    // The first page's round trip beside the server's own planning and execution times.
    const double roundTrip = median([&] {
        QSqlQuery page(engine.database());
        page.setForwardOnly(true);
        engine.runIn(page, firstPage);
        while (page.next()) {
        }
    }, 9);
    QSqlQuery analyse = engine.run(QStringLiteral("EXPLAIN (ANALYZE, FORMAT TEXT) ") + firstPage);
    double planning = 0;
    double execution = 0;
    static const QRegularExpression time(QStringLiteral("^(Planning|Execution) Time: ([0-9.]+) ms"));
    while (analyse.next()) {
        const QRegularExpressionMatch match = time.match(analyse.value(0).toString());
        if (match.hasMatch())
            (match.captured(1) == QLatin1String("Planning") ? planning : execution) = match.captured(2).toDouble();
    }
    std::printf("# first page on the server: round trip %.3f ms, of it planning %.3f ms and execution %.3f ms\n", roundTrip,
                planning, execution);
    ListPath::removeFindCategories(engine);
}

// Each list figure of `f` as the median of the rounds.
void takeListMedians(Figures &f, const std::vector<Figures> &rounds)
{
    const auto middle = [&](double Figures::*figure) {
        std::vector<double> values;
        for (const Figures &round : rounds)
            values.push_back(round.*figure);
        std::sort(values.begin(), values.end());
        f.*figure = values[values.size() / 2];
    };
    for (double Figures::*figure : {&Figures::listFirstRows, &Figures::listFooterReady, &Figures::listSaveTask,
                                    &Figures::listCancelEdit, &Figures::listAddDelete, &Figures::listCtrlEnd, &Figures::listFind})
        middle(figure);
}

void report(const char *name, double server, double file)
{
    std::printf("bench server_%s %.3f ms ratio %.2f vs sqlite_%s=%.3fms\n", name, server, file > 0 ? server / file : 0.0, name, file);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QString base = qEnvironmentVariable("RUVELO_BENCH_PG");
    if (base.isEmpty()) {
        std::printf("# bench_server: RUVELO_BENCH_PG is not set, nothing measured\n");
        return 0;
    }
    FleetCounts counts;
    counts.takeArguments(app.arguments());
    const QString dataDir = FleetGenerator::ensure(QStringLiteral("/tmp"), counts);
    const QString serverUrl = ensureServerCopy(
        base, QStringLiteral("ruvelo_bench_%1_%2").arg(counts.vehicles).arg(counts.tasks), dataDir, counts.tasks);
    BenchMessages messages;
    MessageService::install(&messages);

    // The list is measured in rounds, the file and the server in turn, and each figure is
    // the median of its rounds, so that a busy machine weighs on both alike.
    const int rounds = qMax(1, option(app.arguments(), "--rounds", QStringLiteral("3")).toInt());
    Figures file;
    Figures server;
    std::vector<Figures> fileRounds;
    std::vector<Figures> serverRounds;
    for (int round = 0; round < rounds; ++round) {
        DatabaseEngine::add(CreateEngine(MainDatabaseName, dataDir)).connect();
        if (round == 0)
            measureTable(file);
        measureList(fileRounds.emplace_back(), "sqlite");
        DatabaseEngine::add(CreateEngine(MainDatabaseName, serverUrl)).connect();
        if (round == 0) {
            measureTable(server);
            printServerPlans();
        }
        measureList(serverRounds.emplace_back(), "server");
    }
    DatabaseEngine::remove(MainDatabaseName);
    takeListMedians(file, fileRounds);
    takeListMedians(server, serverRounds);

    std::printf("# %d rows on the file, %d on the server\n", file.rows, server.rows);
    report("open_first_page", server.openFirstPage, file.openFirstPage);
    report("record_count", server.recordCount, file.recordCount);
    report("footer_sums", server.footerSums, file.footerSums);
    report("add_save_task", server.addSaveTask, file.addSaveTask);
    report("list_first_rows", server.listFirstRows, file.listFirstRows);
    report("list_footer_ready", server.listFooterReady, file.listFooterReady);
    report("list_save_task", server.listSaveTask, file.listSaveTask);
    report("list_cancel_edit", server.listCancelEdit, file.listCancelEdit);
    report("list_add_delete", server.listAddDelete, file.listAddDelete);
    report("list_ctrl_end", server.listCtrlEnd, file.listCtrlEnd);
    report("list_find", server.listFind, file.listFind);
    return 0;
}
