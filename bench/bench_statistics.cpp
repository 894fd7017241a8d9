// The statistics screens (TCarWorkQueryForm, TCarRepairQueryForm, TMoneyIntoOutQueryForm)
// over the generated fleet: each of the three groupings of each screen for one year (the
// date range as the find dialog writes it), run through the screen's query and grid: the
// statement opened, every group read as the grid shows it and the grid's footer sums
// computed. Reference: the same GROUP BY statement stepped to its end through the SQLite C
// API on a separate connection to the same file:
//   statistics_<screen>_<grouping>          the screen's grouping vs sqlite3_group_by
// With RUVELO_BENCH_PG set, the same on a PostgreSQL copy of the data beside the file:
//   statistics_server_<screen>_<grouping>   the grouping on the server vs the same on the file
// Each figure and its reference are timed alternately, so that a busy machine slows both.
// Usage: [RUVELO_BENCH_PG=postgresql://...] bench_statistics [--dir DIR] [--tasks N]
//        [--repairs N] [--money N] [--year Y]
// The fleet database is generated into DIR (default /tmp) and reused when present.
#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "engineconfig.h"
#include "findcondition.h"
#include "fleetgenerator.h"
#include "sqldialect.h"
#include "sqliteengine.h"
#include "tcarrepairqueryform.h"
#include "tcarworkqueryform.h"
#include "tmoneyintooutqueryform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include "benchscreen.h"
#include "benchserver.h"
#include "benchsupport.h"

#include <QDate>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Repeats = 7;

struct Screen
{
    const char *name;
    std::function<std::unique_ptr<TStatisticsForm>()> create;
    QString dateCaption;  // the find field of the entry's date
};

const char *const GroupingNames[] = {"category", "department", "vehicle"};

// The screen's find condition for the dates of `year`, as the find dialog writes it.
void findYear(TStatisticsForm &screen, const QString &dateCaption, int year)
{
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    const FindCondition condition(urStandard, &dialect);
    const TFieldsData *field = nullptr;
    for (const TFieldsData &entry : screen.Setup().findFields) {
        if (entry.Caption == dateCaption)
            field = &entry;
    }
    const QString from = QDate(year, 1, 1).toString(Qt::ISODate);
    const QString to = QDate(year, 12, 31).toString(Qt::ISODate);
    screen.TakeFindResult({condition.build(*field, QStringLiteral(">= "), from),
                           QStringLiteral(" and ") + condition.build(*field, QStringLiteral("<= "), to)},
                          false, from + QStringLiteral(" - ") + to);
}

// The grouping's statement with its first sort order.
QString groupingSql(TStatisticsForm &screen, TStatisticsForm::Grouping grouping)
{
    const QString column = grouping == TStatisticsForm::ByCategory     ? QStringLiteral("A.") + screen.Setup().tree.idColumn
                           : grouping == TStatisticsForm::ByDepartment ? QStringLiteral("A.COMPANY_ID")
                                                                       : QStringLiteral("B.CAR_ID");
    return screen.Statement(grouping) + screen.Setup().sorts.first().tail.arg(column);
}

// Runs the grouping as the screen does and waits for what its grid shows: every group and the
// footer sums. Returns the groups read.
int runGrouping(TStatisticsForm &screen, TStatisticsForm::Grouping grouping, const QString &sql, qint64 &characters)
{
    TQXQuery &query = *screen.GroupingQuery(grouping);
    query.CloseQuery();
    query.setSql(sql);
    query.OpenQuery();
    query.fetchAll();
    characters += showRows(query, query.loadedRowCount());
    screen.GroupingGrid(grouping)->waitForFooters();
    return query.loadedRowCount();
}

struct Figure
{
    QString name;
    double ours = 0;
    double reference = 0;
    int groups = 0;
};

// Every screen and grouping on the engine registered as the main database; `reference` times
// the same statement beside it (null: no reference).
QList<Figure> measure(const QList<Screen> &screens, int year, const std::function<void(const QString &sql)> &reference,
                      qint64 &characters)
{
    QList<Figure> figures;
    for (const Screen &spec : screens) {
        std::unique_ptr<TStatisticsForm> screen = spec.create();
        for (auto grouping : {TStatisticsForm::ByCategory, TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle}) {
            // The screen's side of its queries (grid columns and footers), as when it is shown.
            screen->SetupQuery(*screen->GroupingQuery(grouping));
        }
        findYear(*screen, spec.dateCaption, year);
        for (auto grouping : {TStatisticsForm::ByCategory, TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle}) {
            const QString sql = groupingSql(*screen, grouping);
            Figure figure;
            figure.name = QStringLiteral("%1_%2").arg(QLatin1String(spec.name), QLatin1String(GroupingNames[grouping]));
            if (reference) {
                std::tie(figure.ours, figure.reference) =
                    pairedMedians([&] { figure.groups = runGrouping(*screen, grouping, sql, characters); },
                                  [&] { reference(sql); }, Repeats);
            } else {
                figure.ours = median([&] { figure.groups = runGrouping(*screen, grouping, sql, characters); }, Repeats);
            }
            figures << figure;
        }
        for (auto grouping : {TStatisticsForm::ByCategory, TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle})
            screen->GroupingQuery(grouping)->CloseQuery();
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    QString baseDir = QStringLiteral("/tmp");
    int year = 2005;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString option = arguments[i];
        const int value = arguments[i + 1].toInt();
        if (option == QLatin1String("--dir"))
            baseDir = arguments[i + 1];
        else if (option == QLatin1String("--tasks"))
            counts.tasks = value;
        else if (option == QLatin1String("--repairs"))
            counts.repairs = value;
        else if (option == QLatin1String("--money"))
            counts.money = value;
        else if (option == QLatin1String("--year"))
            year = value;
    }
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    App().UserID = QStringLiteral("01");
    App().UserName = QStringLiteral("管理员");
    App().CompanyName = QStringLiteral("本公司");

    const QList<Screen> screens{
        {"work", [] { return std::make_unique<TCarWorkQueryForm>(); }, QStringLiteral("起始日期")},
        {"repair", [] { return std::make_unique<TCarRepairQueryForm>(); }, QStringLiteral("维修日期")},
        {"money", [] { return std::make_unique<TMoneyIntoOutQueryForm>(); }, QStringLiteral("帐款日期")},
    };

    DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir)).connect();
    std::printf("# database %s: %s tasks, %s repairs, %s money entries; year %d\n", qPrintable(dataDir),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"))),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_REPAIR_TABLE"))),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"))),
                year);
    std::fflush(stdout);
    qint64 characters = 0;
    QList<Figure> file;
    {
        RawConnection raw(SqliteEngine::filePath(dataDir));
        file = measure(screens, year, [&raw](const QString &sql) { raw.read(sql, INT_MAX); }, characters);
    }
    for (const Figure &figure : std::as_const(file)) {
        std::printf("# %s: %d groups\n", qPrintable(figure.name), figure.groups);
        report(qPrintable(QStringLiteral("statistics_") + figure.name), figure.ours, "ms", "sqlite3_group_by", figure.reference);
    }

    const QString base = qEnvironmentVariable("RUVELO_BENCH_PG");
    if (base.isEmpty()) {
        std::printf("# RUVELO_BENCH_PG is not set: no server figures\n");
    } else {
        const QString serverUrl =
            ensureServerCopy(base, QStringLiteral("ruvelo_bench_%1").arg(counts.tasks), dataDir, counts.tasks);
        DatabaseEngine::add(CreateEngine(MainDatabaseName, serverUrl)).connect();
        const QList<Figure> server = measure(screens, year, {}, characters);
        for (qsizetype i = 0; i < server.size(); ++i) {
            const Figure &figure = server.at(i);
            std::printf("# server %s: %d groups\n", qPrintable(figure.name), figure.groups);
            report(qPrintable(QStringLiteral("statistics_server_") + figure.name), figure.ours, "ms",
                   qPrintable(QStringLiteral("sqlite_") + figure.name), file.at(i).ours);
        }
    }
    std::printf("# %lld characters shown\n", static_cast<long long>(characters));
    return 0;
}
