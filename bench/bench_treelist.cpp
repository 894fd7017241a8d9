// Look-up fields and the tree-and-list screen's subtree list over a big fleet database, each
// figure beside the same SQL run directly through the SQLite C API:
//   lookup_first_rows     the work-task list (joined to the vehicles, sorted by start date and
//                         plate) with the category and department names as look-up fields:
//                         open, and the first 30 rows as a view shows them; reference: the
//                         list joined to both name tables as well, its first page stepped
//   subquery_first_rows   the same names as correlated subqueries of the statement (the
//                         pattern the look-ups replace); same reference
//   subtree_first_rows    the list of a category with 1 000 sub-categories as the tree-and-list
//                         screen loads it for the selected node (one recursive subtree
//                         condition); reference: that statement stepped directly
//   or_list_first_rows    the same list with the subtree written out term by term, read one
//                         statement per node (the pattern the recursive condition replaces);
//                         same reference. SQLite refuses an expression of 1 000 terms ("Expression
//                         tree is too large"): then the failure is printed instead.
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: bench_treelist [--tasks N] [--dir DIR]
// The database is generated into DIR (default /tmp) and reused when present.

#include "databaseengine.h"
#include "descendantcondition.h"
#include "fleetgenerator.h"
#include "sqliteengine.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxtreelistform.h"
#include "tqxtreeview.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int VisibleRows = 30;
constexpr int Repeats = 25;
constexpr int Descendants = 1000;

const QString ListHead = QStringLiteral(
    "SELECT A.*,B.CAR_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
const QString SortTail = QStringLiteral(" ORDER BY A.WORK_START_DATE,B.CAR_ID");

void addNames(TQXDataset &dataset)
{
    dataset.addLookupField(QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("WORK_TYPE_ID"), QStringLiteral("QX_WORK_TYPE_TABLE"),
                           QStringLiteral("WORK_TYPE_ID"), QStringLiteral("WORK_TYPE_NAME"));
    dataset.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                           QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
}

// The work-task list as a tree-and-list screen over the work categories.
class WorkList final : public TQXTreeListForm
{
public:
    WorkList()
    {
        Tree = TreeTable::WorkType();
        RootCaption = QStringLiteral("工作类别");
        LastCountedLevel = 3;
        ListHead = ::ListHead;
        HeadHasWhere = true;
        ConditionAlias = QStringLiteral("A");
        SortTail = ::SortTail;
        addNames(*Query);
        SetUpTree();
    }

    void select(const QString &id)
    {
        QTreeWidgetItem *root = QXTreeView->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            if (QXTreeView->NodeId(root->child(i)) == id)
                QXTreeView->setCurrentItem(root->child(i));
        }
    }
    void reload() { ReloadList(); }
};

// SQLite's refusal to prepare `sql`, or empty.
QString prepareFailure(RawConnection &raw, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const bool prepared = sqlite3_prepare_v2(raw.handle(), utf8.constData(), int(utf8.size()), &statement, nullptr) == SQLITE_OK;
    sqlite3_finalize(statement);
    return prepared ? QString() : QString::fromUtf8(sqlite3_errmsg(raw.handle()));
}

qint64 shown = 0;

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    counts.takeArguments(arguments);

    QElapsedTimer generation;
    generation.start();
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    const QStringList subtree = FleetGenerator::addWorkTypeSubtree(dataDir, QStringLiteral("W1"), Descendants);
    std::printf("# database %s (%d tasks; W1 with %lld sub-categories) ready in %.1f s\n", qPrintable(dataDir), counts.tasks,
                qlonglong(subtree.size()), double(generation.elapsed()) / 1000.0);

    DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir)).connect();
    RawConnection raw(SqliteEngine::filePath(dataDir));

    // ---- Names of the whole list ------------------------------------------------------------------
    const QString joined = QStringLiteral(
        "SELECT A.*,B.CAR_ID,W.WORK_TYPE_NAME,C.COMPANY_NAME FROM QX_CAR_WORK_TABLE A JOIN QX_CAR_TABLE B ON "
        "A.CAR_RECORD_ID = B.CAR_RECORD_ID LEFT JOIN QX_WORK_TYPE_TABLE W ON W.WORK_TYPE_ID = A.WORK_TYPE_ID "
        "LEFT JOIN SYS_COMPANY_TABLE C ON C.COMPANY_ID = A.COMPANY_ID")
        + SortTail;
    const auto [lookups, rawJoined] = pairedMedians([&] {
        TQXQuery query;
        query.setSql(ListHead + SortTail);
        addNames(query);
        query.OpenQuery();
        shown += showRows(query, VisibleRows);
    }, [&] { raw.read(joined, TQXDataset::FirstPageSize); }, Repeats);
    const QString subqueries = QStringLiteral(
        "SELECT A.*,B.CAR_ID,(SELECT WORK_TYPE_NAME FROM QX_WORK_TYPE_TABLE W WHERE W.WORK_TYPE_ID = A.WORK_TYPE_ID) AS "
        "WORK_TYPE_NAME,(SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE C WHERE C.COMPANY_ID = A.COMPANY_ID) AS COMPANY_NAME "
        "FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID")
        + SortTail;
    const auto [subquery, rawJoinedAgain] = pairedMedians([&] {
        TQXQuery query;
        query.setSql(subqueries);
        query.OpenQuery();
        shown += showRows(query, VisibleRows);
    }, [&] { raw.read(joined, TQXDataset::FirstPageSize); }, Repeats);
    report("lookup_first_rows", lookups, "ms", "sqlite3_join_first_page", rawJoined);
    report("subquery_first_rows", subquery, "ms", "sqlite3_join_first_page", rawJoinedAgain);

    // ---- The subtree of a category ------------------------------------------------------------------
    WorkList screen;
    screen.select(QStringLiteral("W1"));
    const QString statement = screen.Query->sql();
    const auto [ourSubtree, rawSubtree] = pairedMedians([&] {
        screen.reload();
        showRows(*screen.Query);
    }, [&] { raw.read(statement, TQXDataset::FirstPageSize); }, Repeats);
    report("subtree_first_rows", ourSubtree, "ms", "sqlite3_subtree_first_page", rawSubtree);
    std::printf("# subtree of W1: %d tasks listed; %lld characters shown\n", screen.Query->recordCount(), shown);
    screen.Query->CloseQuery();

    QString orList;
    const double conditionTime = milliseconds([&] {
        orList = ListHead + QStringLiteral(" AND ")
            + DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W1"), QStringLiteral("A")) + SortTail;
    });
    const QString failure = prepareFailure(raw, orList);
    if (failure.isEmpty()) {
        const auto [orListTime, rawAgain] = pairedMedians([&] {
            TQXQuery query;
            query.setSql(ListHead + QStringLiteral(" AND ")
                         + DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W1"), QStringLiteral("A"))
                         + SortTail);
            addNames(query);
            query.OpenQuery();
            shown += showRows(query, VisibleRows);
        }, [&] { raw.read(statement, TQXDataset::FirstPageSize); }, 3);
        report("or_list_first_rows", orListTime, "ms", "sqlite3_subtree_first_page", rawAgain);
    } else {
        std::printf("# or_list_first_rows: the condition written out term by term (%.1f ms, %lld characters) fails: %s\n",
                    conditionTime, qlonglong(orList.size()), qPrintable(failure));
    }
    return 0;
}
