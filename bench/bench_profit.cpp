// The profit statistics (TCarProfitQueryForm) over the generated fleet of 1 000 000 tasks,
// 300 000 repairs and 1 000 000 money entries: each grouping for one year and for the whole
// span of the data (every row in range), run through the screen's query as its grid shows it
// (rows read, footer sums). Reference: the same statement stepped to its end through the
// SQLite C API on a separate connection to the same file:
//   profit_<range>_<grouping>     the screen's grouping vs sqlite3_profit
// And the chart pane redrawn after a change of grouping, 500 groups of four amounts, laid
// out and painted; reference: the same bars built straight with Qt Charts and painted:
//   chart_redraw_500_groups       StatisticsChart vs qtcharts_plain
// Usage: bench_profit [--dir DIR]   (the fleet is generated into DIR, default /tmp, and reused)
#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "fleetgenerator.h"
#include "sqliteengine.h"
#include "statisticschart.h"
#include "tcarprofitqueryform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QStandardItemModel>
#include <QValueAxis>
#include <climits>
#include <cstdio>

namespace {

// Five timed runs per grouping and range, and three times as many (15) for the chart redraw.
constexpr int Repeats = 5;
constexpr int ChartGroups = 500;
// Indexed directly by the grouping value (GroupingNames[grouping]), so its order must follow the
// numeric order of ByCategory, ByDepartment and ByVehicle.
const char *const GroupingNames[] = {"category", "department", "vehicle"};
// Model column n+1 holds Amounts[n], so plainChart reads column c from Amounts[c - 1], and main
// passes the same four as the chart's fields.
const char *const Amounts[] = {"WORK_MONEY", "CAR_REPAIR_MONEY", "OTHER_OUT_MONEY", "PROFIT_MONEY"};

// 500 groups with four amounts; `seed` makes another grouping's figures.
std::unique_ptr<QStandardItemModel> groups(int seed)
{
    // 500 rows of five columns: column 0 the group name, columns 1 to 4 the amounts.
    auto model = std::make_unique<QStandardItemModel>(ChartGroups, 5);
    model->setHorizontalHeaderLabels({QStringLiteral("CAR_ID"), QLatin1String(Amounts[0]), QLatin1String(Amounts[1]),
                                      QLatin1String(Amounts[2]), QLatin1String(Amounts[3])});
    for (int row = 0; row < ChartGroups; ++row) {
        // The number is row + seed * 1000, padded to five digits: seed 1, row 0 gives "京A01000"
        // and seed 2, row 499 gives "京A02499", so the two models never share a name.
        model->setData(model->index(row, 0), QStringLiteral("京A%1").arg(row + seed * 1000, 5, 10, QLatin1Char('0')));
        for (int column = 1; column < 5; ++column)
            model->setData(model->index(row, column), QString::number(((row + 1) * (column + seed) * 7919) % 100000 / 100.0, 'f', 2));
    }
    return model;
}

// The same bars through Qt Charts alone.
void plainChart(QChartView &view, QStandardItemModel &model)
{
    auto *chart = new QChart;
    auto *series = new QBarSeries;
    // The tallest bar so far; it sets the top of the value axis, which always starts at 0.
    double high = 0;
    for (int column = 1; column < 5; ++column) {
        auto *set = new QBarSet(QLatin1String(Amounts[column - 1]));
        QList<double> values;
        for (int row = 0; row < model.rowCount(); ++row) {
            // The model holds text, so each amount is parsed back to a number here, just as the
            // chart under test must do.
            values << model.data(model.index(row, column)).toString().toDouble();
            high = qMax(high, values.last());
        }
        set->append(values);
        series->append(set);
    }
    chart->addSeries(series);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, 0)).toString();
    auto *axisX = new QBarCategoryAxis;
    axisX->append(names);
    axisX->setLabelsVisible(false);
    auto *axisY = new QValueAxis;
    axisY->setRange(0, high);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // Both axes are added to the chart first, because Qt Charts attaches a series only to axes the
    // chart already holds.
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    // setChart releases the view's old chart without deleting it, so it is deleted here after the
    // swap; on the first call it is the view's default chart.
    QChart *old = view.chart();
    view.setChart(chart);
    delete old;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    FleetCounts counts;
    counts.tasks = 1000000;
    counts.repairs = 300000;
    counts.money = 1000000;
    const QString baseDir = option(app.arguments(), "--dir", QStringLiteral("/tmp"));
    const QString dataDir = FleetGenerator::ensure(baseDir, counts);
    // Points RUVELO_SETTINGS at settings.ini inside the data directory before the engine is
    // registered and the screens are built.
    qputenv("RUVELO_SETTINGS", QDir(dataDir).filePath(QStringLiteral("settings.ini")).toUtf8());
    DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir)).connect();
    BenchMessages messages;
    MessageService::install(&messages);
    App().UserID = QStringLiteral("01");
    App().UserName = QStringLiteral("管理员");
    App().CompanyName = QStringLiteral("本公司");
    std::printf("# database %s: %s tasks, %s repairs, %s money entries, %s vehicles\n", qPrintable(dataDir),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"))),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_REPAIR_TABLE"))),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"))),
                qPrintable(GetFieldValue(MainDatabaseName, QStringLiteral("SELECT COUNT(*) FROM QX_CAR_TABLE"))));
    std::fflush(stdout);

    // ---- The statement ------------------------------------------------------------------------
    {
        // The raw connection lives only in this block, so it is closed before the chart is
        // measured.
        RawConnection raw(SqliteEngine::filePath(dataDir));
        TCarProfitQueryForm screen;
        // No category chosen: a new range runs nothing (and asks no sort order) until a grouping
        // is run here.
        screen.QXTreeView->setCurrentItem(nullptr);
        // Each grouping's query is set up once, outside the timed runs.
        for (auto grouping : {TStatisticsForm::ByCategory, TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle})
            screen.SetupQuery(*screen.GroupingQuery(grouping));
        qint64 characters = 0;
        const QList<std::tuple<const char *, QDate, QDate>> ranges{{"year", QDate(2005, 1, 1), QDate(2005, 12, 31)},
                                                                   {"all", QDate(2003, 1, 1), QDate(2006, 12, 31)}};
        for (const auto &[rangeName, from, to] : ranges) {
            screen.DateFrom->setDate(from);
            screen.DateTo->setDate(to);
            // Setting the dates alone does not apply them; the range is taken on editingFinished,
            // and the check after it stops the run with exit code 1 if the screen kept another
            // range.
            emit screen.DateTo->editingFinished();
            if (screen.From() != from || screen.To() != to) {
                std::printf("# the range was not taken\n");
                return 1;
            }
            for (auto grouping : {TStatisticsForm::ByCategory, TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle}) {
                // The grouping's key column fills the %1 of the second sort tail; ByVehicle, for
                // example, sorts on B.CAR_ID.
                const QString column = grouping == TStatisticsForm::ByCategory     ? QStringLiteral("A.CAR_TYPE_ID")
                                       : grouping == TStatisticsForm::ByDepartment ? QStringLiteral("A.COMPANY_ID")
                                                                                   : QStringLiteral("B.CAR_ID");
                const QString sql = screen.Statement(grouping) + screen.Setup().sorts.at(1).tail.arg(column);
                TQXQuery &query = *screen.GroupingQuery(grouping);
                int rows = 0;
                const auto [ours, reference] = pairedMedians(
                    [&] {
                        // The query is closed before its statement is replaced, then read
                        // completely: fetchAll makes loadedRowCount the full number of groups, and
                        // showRows reads every row's text.
                        query.CloseQuery();
                        query.setSql(sql);
                        query.OpenQuery();
                        query.fetchAll();
                        rows = query.loadedRowCount();
                        characters += showRows(query, rows);
                        // The footer sums run in the background, so the run waits for them to be
                        // included in its time.
                        screen.GroupingGrid(grouping)->waitForFooters();
                    },
                    [&] { raw.read(sql, INT_MAX); }, Repeats);
                // rows holds the count from the last timed run of the screen's query.
                std::printf("# profit %s %s: %d groups\n", rangeName, GroupingNames[grouping], rows);
                report(qPrintable(QStringLiteral("profit_%1_%2").arg(QLatin1String(rangeName), QLatin1String(GroupingNames[grouping]))),
                       ours, "ms", "sqlite3_profit", reference);
                query.CloseQuery();
            }
        }
        std::printf("# %lld characters shown\n", static_cast<long long>(characters));
    }

    // ---- The chart ----------------------------------------------------------------------------
    {
        StatisticsChart chart;
        chart.resize(750, 260);
        chart.show();
        QChartView plain;
        // The plain view gets the size of the chart's group view, so both paint the same area.
        plain.resize(chart.GroupView->size());
        plain.show();
        // Lets both windows be shown and laid out before the first timed redraw.
        QApplication::processEvents();
        const std::unique_ptr<QStandardItemModel> first = groups(1);
        const std::unique_ptr<QStandardItemModel> second = groups(2);
        const QStringList fields{QLatin1String(Amounts[0]), QLatin1String(Amounts[1]), QLatin1String(Amounts[2]),
                                 QLatin1String(Amounts[3])};
        const QStringList captions{QStringLiteral("收费金额"), QStringLiteral("维修费用"), QStringLiteral("其他支出"),
                                   QStringLiteral("收益金额")};
        int turn = 0;
        qint64 pixels = 0;
        const auto [ours, reference] = pairedMedians(
            [&] {
                // turn is shared by both lambdas; odd values pick the first model and even values
                // the second.
                chart.ShowGroups(++turn % 2 ? *first : *second, QStringLiteral("CAR_ID"), fields, captions);
                // The grab paints the view into a pixmap; its width is summed so each redraw
                // leaves a result that is printed.
                pixels += chart.GroupView->grab().width();
            },
            [&] {
                plainChart(plain, ++turn % 2 ? *first : *second);
                pixels += plain.grab().width();
            },
            Repeats * 3);
        // The number of group names the chart took from the last model, beside the four amounts
        // per group.
        std::printf("# chart: %d groups of %lld bars drawn\n", int(chart.GroupNames().size()), static_cast<long long>(fields.size()));
        report("chart_redraw_500_groups", ours, "ms", "qtcharts_plain", reference);
        std::printf("# %lld pixels painted\n", static_cast<long long>(pixels));
    }
    return 0;
}
