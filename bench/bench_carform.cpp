// The vehicle screen's list over 10 000 vehicles, each figure beside the same rows read
// directly through the SQLite C API:
//   carform_first_rows        the vehicle list of the tree's root as the screen loads it
//                             (every vehicle, sorted by vehicle number, with the department
//                             and category names as look-up fields and the plate-and-model
//                             field): open, and the first 30 rows as a grid shows them;
//                             reference: the same rows joined to both name tables, first page
//   carform_query_first_rows  the same through the vehicle query alone (no screen, no grids
//                             and footers); same reference
//   carform_subtree_find_rows the list of a category subtree with a find condition (status
//                             and driver) as the screen loads it for the selected node;
//                             reference: that statement stepped directly, first page
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_carform [--dir DIR]
// The database is generated into DIR (default /tmp) and reused when present.

#include "carfields.h"
#include "databaseengine.h"
#include "fleetgenerator.h"
#include "sqliteengine.h"
#include "tcarform.h"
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
constexpr int Repeats = 25;
const QString SortTail = QStringLiteral(" ORDER BY CAR_ORDER_ID");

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
    counts.tasks = 100000;
    counts.repairs = 20000;
    counts.money = 50000;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));

    QElapsedTimer generation;
    generation.start();
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    std::printf("# database %s (%d vehicles, %d tasks) ready in %.1f s\n", qPrintable(dataDir), counts.vehicles, counts.tasks,
                double(generation.elapsed()) / 1000.0);
    qputenv("RUVELO_SETTINGS", QDir(dataDir).filePath(QStringLiteral("settings.ini")).toUtf8());

    DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir)).connect();
    RawConnection raw(SqliteEngine::filePath(dataDir));
    const auto joined = [](const QString &where) {
        return QStringLiteral("SELECT A.*,C.COMPANY_NAME,T.CAR_TYPE_NAME,A.CAR_ID || ' ' || A.CAR_NAME AS CAR_NAME_ID "
                              "FROM QX_CAR_TABLE A LEFT JOIN SYS_COMPANY_TABLE C ON C.COMPANY_ID = A.COMPANY_ID "
                              "LEFT JOIN QX_CAR_TYPE_TABLE T ON T.CAR_TYPE_ID = A.CAR_TYPE_ID")
            + where + QStringLiteral(" ORDER BY A.CAR_ORDER_ID");
    };

    // The screen itself, its sort order chosen: its query, look-ups and statements.
    TCarForm screen;
    screen.SortTail = SortTail;

    // ---- The root: every vehicle --------------------------------------------------------------
    const QString rootList = screen.ListStatement({screen.TreeCondition()}) + SortTail;
    const auto [ourRoot, rawRoot] = pairedMedians([&] { load(*screen.Query, rootList); },
                                                  [&] { raw.read(joined(QString()), TQXDataset::FirstPageSize); }, Repeats);
    report("carform_first_rows", ourRoot, "ms", "sqlite3_join_first_page", rawRoot);
    // The same list through the vehicle query alone (look-ups and calculated field, no
    // screen): what the dataset costs apart from the grids and their footers.
    {
        TQXQuery alone;
        CarFields::SetUpQuery(alone);
        const auto [ourQuery, rawQuery] = pairedMedians([&] { load(alone, rootList); },
                                                        [&] { raw.read(joined(QString()), TQXDataset::FirstPageSize); }, Repeats);
        report("carform_query_first_rows", ourQuery, "ms", "sqlite3_join_first_page", rawQuery);
    }
    std::printf("# root: %d vehicles listed\n", screen.Query->recordCount());

    // ---- A category's subtree with a find condition ---------------------------------------------
    QTreeWidgetItem *root = screen.QXTreeView->topLevelItem(0);
    screen.QXTreeView->expandItem(root);
    for (int i = 0; i < root->childCount(); ++i) {
        if (screen.QXTreeView->NodeId(root->child(i)) == QLatin1String("T1"))
            screen.QXTreeView->setCurrentItem(root->child(i));
    }
    const QString find = QStringLiteral("(CAR_STATUS =  '正常' AND CAR_DRIVER_EMPLOYEE Like  '%王%')");
    const QString subtreeList = screen.ListStatement({screen.TreeCondition(), find}) + SortTail;
    const auto [ourSubtree, rawSubtree] = pairedMedians([&] { load(*screen.Query, subtreeList); },
                                                        [&] { raw.read(subtreeList, TQXDataset::FirstPageSize); }, Repeats);
    report("carform_subtree_find_rows", ourSubtree, "ms", "sqlite3_subtree_find_first_page", rawSubtree);
    std::printf("# subtree of %s with the find condition: %d vehicles listed; %lld characters shown\n",
                qPrintable(screen.SelectedId()), screen.Query->recordCount(), shown);
    screen.Query->CloseQuery();
    return 0;
}
