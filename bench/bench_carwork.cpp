// The work-task screen (TCarWorkForm) over 1 000 000 tasks of 10 000 vehicles, each figure
// through the screen's own query, grid and statements beside the engine running the same
// statement on a plain SQLite connection in the same run:
//   carwork_first_rows     the root's list as the screen loads it (tasks joined to their
//                          vehicle, sorted by start date and plate, the category and
//                          department names looked up, start and end texts calculated):
//                          open and the first 30 rows as the grid shows them; reference:
//                          the first page of the same statement
//   carwork_rss_after_open resident memory after that open; reference: the 300 MB budget
//   carwork_footer_sums    the grid's footer (count and four sums) over the same list;
//                          reference: the engine running the same aggregate
//   carwork_find_rows      a category subtree with a start-date range as the find dialog
//                          writes it: open and the first rows; reference: the first page
//                          of the same statement
//   carwork_query_first_rows, carwork_query_find_rows
//                          the same two lists through the task query alone (look-ups and
//                          calculated fields; no grid, no footer)
//   carwork_add_save       a task added through the screen's query (automatic values, a
//                          "Y" task number drawn) and saved with its three checks (record
//                          number, plate, task number); reference: the same INSERT with
//                          its three look-ups run directly
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_carwork [--dir DIR] [--tasks N] [--vehicles N]
// The database is generated into DIR (default /tmp) and reused when present.

#include "appvalues.h"
#include "carworkfields.h"
#include "databaseengine.h"
#include "fleetgenerator.h"
#include "findcondition.h"
#include "footeraggregate.h"
#include "messageservice.h"
#include "sqliteengine.h"
#include "tcarworkform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxtreeview.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int VisibleRows = 30;
constexpr int Repeats = 9;
const QString SortTail = QStringLiteral(" ORDER BY A.WORK_START_DATE,B.CAR_ID");

qint64 shown = 0;

void load(TQXQuery &query, const QString &sql)
{
    query.CloseQuery();
    query.setSql(sql);
    query.OpenQuery();
    shown += showRows(query, VisibleRows);
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    counts.vehicles = 10000;
    counts.tasks = 1000000;
    counts.repairs = 20000;
    counts.money = 50000;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    counts.takeArguments(arguments);

    QElapsedTimer generation;
    generation.start();
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    const QStringList subtree = FleetGenerator::addWorkTypeSubtree(dataDir, QStringLiteral("W1"), 100);
    std::printf("# database %s (%d vehicles, %d tasks; W1 with %lld sub-categories) ready in %.1f s\n", qPrintable(dataDir),
                counts.vehicles, counts.tasks, qlonglong(subtree.size()), double(generation.elapsed()) / 1000.0);
    qputenv("RUVELO_SETTINGS", QDir(dataDir).filePath(QStringLiteral("settings.ini")).toUtf8());

    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    engine.run(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '任务编号'"));
    BenchMessages messages;
    MessageService::install(&messages);
    App().UserName = QStringLiteral("张三");
    App().TodayText = QStringLiteral("2006-08-31");
    RawConnection raw(SqliteEngine::filePath(dataDir));

    // The screen itself, shown with its sort order chosen and without the opening search:
    // its query with the screen's hook, look-ups, statements, grid and footer.
    TCarWorkForm screen;
    screen.SortTail = SortTail;
    screen.FindOnOpen = false;
    screen.show();
    QApplication::processEvents();
    TQXQuery &tasks = *screen.Query;
    TQXNDBGrid &grid = *screen.DBGrid1;
    const QStringList sumFields{QStringLiteral("WORK_NUMBER"), QStringLiteral("WORK_MONEY"), QStringLiteral("WORK_PAY_MONEY"),
                                QStringLiteral("WORK_OWE_MONEY")};

    // ---- The root: every task -------------------------------------------------------------------
    const QString rootList = screen.ListStatement({screen.TreeCondition()}) + SortTail;
    const double before = rssMegabytes();
    load(tasks, rootList);
    grid.waitForFooters();
    const auto [ourRoot, rawRoot] = pairedMedians([&] { load(tasks, rootList); },
                                                  [&] { raw.read(rootList, TQXDataset::FirstPageSize); }, Repeats);
    report("carwork_first_rows", ourRoot, "ms", "sqlite3_first_page_same_sql", rawRoot);
    report("carwork_rss_after_open", rssMegabytes(), "MB", "budget", 300);
    {
        // The same list through the task query alone (look-ups and calculated fields, no
        // screen hook, grid or footer): what the dataset costs apart from the screen.
        TQXQuery alone;
        CarWorkFields::SetUpQuery(alone, CarWorkFields::View::Screen);
        const auto [ourQuery, rawQuery] = pairedMedians([&] { load(alone, rootList); },
                                                        [&] { raw.read(rootList, TQXDataset::FirstPageSize); }, Repeats);
        report("carwork_query_first_rows", ourQuery, "ms", "sqlite3_first_page_same_sql", rawQuery);
        TQXQuery bare;
        const auto [ourBare, rawBare] = pairedMedians([&] { load(bare, rootList); },
                                                      [&] { raw.read(rootList, TQXDataset::FirstPageSize); }, Repeats);
        std::printf("# the same statement in a query without look-ups: %.3f ms (engine %.3f ms)\n", ourBare, rawBare);
    }
    std::printf("# memory before the first open %.0f MB; %d rows held\n", before, tasks.loadedRowCount());

    const QString aggregate = FooterAggregateSql(rootList, sumFields);
    QList<double> rawTotals;
    const auto [ourFooter, rawFooter] = pairedMedians(
        [&] {
            grid.RefreshFooters();
            grid.waitForFooters();
        },
        [&] { rawTotals = raw.read(aggregate, 1); }, 5);
    report("carwork_footer_sums", ourFooter, "ms", "sqlite3_same_aggregate", rawFooter);
    std::printf("# footer: %s tasks, money %s (engine: %.0f tasks, money %.2f)\n",
                qPrintable(grid.footerText(QStringLiteral("WORK_ID"))), qPrintable(grid.footerText(QStringLiteral("WORK_MONEY"))),
                rawTotals.value(0), rawTotals.value(2));

    // ---- A category's subtree with a start-date range -------------------------------------------
    QTreeWidgetItem *root = screen.QXTreeView->topLevelItem(0);
    screen.QXTreeView->expandItem(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (screen.QXTreeView->NodeId(root->child(i)) == QLatin1String("W1"))
            screen.QXTreeView->setCurrentItem(root->child(i));
    }
    TFieldsData startDate;
    for (const TFieldsData &field : CarWorkFields::FindFieldsData(CarWorkFields::View::Screen)) {
        if (field.FieldName == QLatin1String("WORK_START_DATE"))
            startDate = field;
    }
    const FindCondition find(urStandard, &engine.dialect());
    const QString dates = QStringLiteral("(") + find.build(startDate, QStringLiteral(">= "), QStringLiteral("2005-01-01"))
        + QStringLiteral(" and ") + find.build(startDate, QStringLiteral("<= "), QStringLiteral("2005-06-30")) + QLatin1Char(')');
    const QString findList = screen.ListStatement({screen.TreeCondition(), dates}) + SortTail;
    const auto [ourFind, rawFind] = pairedMedians([&] { load(tasks, findList); },
                                                  [&] { raw.read(findList, TQXDataset::FirstPageSize); }, Repeats);
    report("carwork_find_rows", ourFind, "ms", "sqlite3_first_page_same_sql", rawFind);
    {
        TQXQuery alone;
        CarWorkFields::SetUpQuery(alone, CarWorkFields::View::Screen);
        const auto [ourQuery, rawQuery] = pairedMedians([&] { load(alone, findList); },
                                                        [&] { raw.read(findList, TQXDataset::FirstPageSize); }, Repeats);
        report("carwork_query_find_rows", ourQuery, "ms", "sqlite3_first_page_same_sql", rawQuery);
    }
    {
        // Where the time goes: the statement opened, then the rows shown.
        const double opened = median([&] {
            tasks.CloseQuery();
            tasks.setSql(findList);
            tasks.OpenQuery();
        }, Repeats);
        const double rowsShown = median([&] { showRows(tasks); }, Repeats);
        std::printf("# find: open %.3f ms, first rows shown %.3f ms\n", opened, rowsShown);
    }
    std::printf("# find under %s: %d tasks; statement: %s\n", qPrintable(screen.SelectedId()), tasks.recordCount(),
                qPrintable(findList));

    // ---- Add and save one task with a drawn task number -------------------------------------------
    QString vehicleId, vehiclePlate, company;
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(raw.handle(), "SELECT CAR_RECORD_ID,CAR_ID,COMPANY_ID FROM QX_CAR_TABLE LIMIT 1", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            vehicleId = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            vehiclePlate = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
            company = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2)));
        }
        sqlite3_finalize(statement);
    }
    int saved = 0;
    const auto addTask = [&] {
        tasks.AppendRecord();
        tasks.fieldByName(QStringLiteral("CAR_ID")).setAsText(vehiclePlate);
        tasks.fieldByName(QStringLiteral("CAR_RECORD_ID")).setAsText(vehicleId);
        tasks.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(company);
        tasks.fieldByName(QStringLiteral("WORK_CONTENT")).setAsText(QStringLiteral("钢材吊装"));
        tasks.fieldByName(QStringLiteral("WORK_MONEY")).setAsText(QStringLiteral("1200"));
        tasks.fieldByName(QStringLiteral("NOTE")).setAsText(QStringLiteral("bench-carwork"));
        tasks.SaveRecord();
        if (tasks.SaveOK())
            ++saved;
        else if (tasks.isEditing())
            tasks.CancelRecord();
    };
    RawConnection rawWrite(SqliteEngine::filePath(dataDir), true);
    int rawCounter = 0;
    const auto rawAdd = [&] {
        const QString key = QStringLiteral("RAW%1").arg(++rawCounter, 9, 10, QLatin1Char('0'));
        rawWrite.exec("BEGIN IMMEDIATE");
        rawWrite.read(QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = '%1'").arg(key), 1);
        rawWrite.read(QStringLiteral("SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID = '%1'").arg(vehiclePlate), 1);
        rawWrite.read(QStringLiteral("SELECT MAX(WORK_ID) FROM QX_CAR_WORK_TABLE WHERE WORK_ID LIKE '2006%'"), 1);
        rawWrite.read(QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE WHERE WORK_ID = '%1'").arg(key), 1);
        rawWrite.exec(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,COMPANY_ID,WORK_TYPE_ID,"
                                     "STATUS,WORK_START_DATE,CREATE_NAME,CREATE_DATE,WORK_CONTENT,WORK_MONEY,NOTE) VALUES('%1','%1',"
                                     "'%2','%3','W1','未完工','2006-08-31','张三','2006-08-31','钢材吊装',1200,'bench-carwork')")
                          .arg(key, vehicleId, company)
                          .toUtf8()
                          .constData());
        rawWrite.exec("COMMIT");
    };
    const auto [ourAdd, rawAddTime] = pairedMedians(addTask, rawAdd, 15);
    report("carwork_add_save", ourAdd, "ms", "sqlite3_lookups_and_insert", rawAddTime);
    std::printf("# %d tasks saved through the screen, the last numbered %s\n", saved,
                qPrintable(tasks.fieldByName(QStringLiteral("WORK_ID")).asText()));
    tasks.CloseQuery();
    rawWrite.exec("DELETE FROM QX_CAR_WORK_TABLE WHERE NOTE = 'bench-carwork'");
    return 0;
}
