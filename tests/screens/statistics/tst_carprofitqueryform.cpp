/*
 * Checks the vehicle profit statistics screen against figures worked out from rows the test writes
 * itself. addFleet stores departments, categories, five vehicles and generated tasks, repairs and
 * money entries, and keeps each row in tasks, repairs or money. expected and expectedGroups
 * recompute eleven figures per vehicle and per group from those lists, while shown reads back what
 * the screen's grouping query returns. Dialog answers are queued in pending before the action that
 * opens the dialog and dropped afterwards, so an unused answer cannot reach a later dialog.
 * Amounts are handled in cents and stored as decimals.
 */
#include "appvalues.h"
#include "modelfields.h"
#include "moneycents.h"
#include "profitstatement.h"
#include "screenfixture.h"
#include "shownpreview.h"
#include "statisticschart.h"
#include "tcarprofitqueryform.h"
#include "tfindformdialog.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxreport.h"
#include "tqxreportpages.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"
#include "worksheetcells.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <optional>
#include <set>

namespace {

// One task as written to QX_CAR_WORK_TABLE; a nullopt amount is stored as NULL.
struct Task
{
    QString key;
    QString vehicle;  // empty: none
    QDate start;
    QDate end;        // null: none
    // outstanding is charged minus received, and a missing receipt counts as zero.
    std::optional<qint64> charged, received, outstanding;
};

// One repair as written; cost is materials plus labour, and unpaid is cost minus paid.
struct Repair
{
    QString key;
    QString vehicle;
    QDate date;
    std::optional<qint64> materials, labour, cost, paid, unpaid;
};

// One money entry; addFleet sets exactly one of in and out for each entry.
struct MoneyEntry
{
    QString key;
    QString vehicle;
    QDate date;
    QVariant settles;  // CAR_WORK_ID: NULL, '' or a task's or repair's key
    std::optional<qint64> in, out;
};

// The figures a vehicle should show, in the order of ProfitStatement::Columns().
using Figures = QList<qint64>;
using Groups = std::map<QString, Figures>;

// A missing amount counts as zero in every sum.
qint64 value(const std::optional<qint64> &amount)
{
    return amount.value_or(0);
}

// Cents to the decimal the table stores, or NULL when absent: 1234 is stored as 12.34.
QVariant stored(const std::optional<qint64> &amount)
{
    return amount ? QVariant(double(*amount) / 100) : QVariant();
}

qint64 cents(const QString &text)
{
    const std::optional<MoneyCents> amount = MoneyCents::parse(text);
    // Text that does not parse becomes -999999999, so a blank or malformed cell cannot read as
    // zero.
    return amount ? amount->cents() : -999999999;
}

} // namespace

// The profit statistics over a small fleet: departments 本公司 > 运输部 (D1) > 一车队 (D11) and
// 本公司 > 工程部 (D2); vehicle categories 客车 (V1) > 大客车 (V11) and 货车 (V2); vehicles
// 京A1 (大客车, 一车队), 京A2 (客车, 运输部), 沪C3 (货车, 工程部), 粤B4 (货车, 一车队, nothing
// booked at all) and 津E5 (no category, no department). Tasks of several days, some without
// an end or ending before their start, repairs and money entries of every kind (other
// expenditure, income, receipts of tasks, repair verification entries) around the turn of
// 2005/2006. Every figure is compared with sums the test works out from the rows it wrote:
// days by listing the days each task covers.
class tst_CarProfitQueryForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TCarProfitQueryForm> screen;
    // Filled by addFleet in insertion order and cleared in cleanup; expected reads these lists and
    // not the database.
    QList<Task> tasks;
    QList<Repair> repairs;
    QList<MoneyEntry> money;
    // Answer timers still waiting for their dialog; dropPending deletes them.
    QList<QPointer<QTimer>> pending;

    // Each vehicle's CAR_RECORD_ID; addFleet books no task, repair or money entry for A4.
    const QStringList vehicles{"A1", "A2", "A3", "A4", "A5"};
    const QMap<QString, QString> plates{{"A1", "京A1"}, {"A2", "京A2"}, {"A3", "沪C3"}, {"A4", "粤B4"}, {"A5", "津E5"}};
    // A5's empty category and department names are the group keys expectedGroups uses for a
    // vehicle without either.
    const QMap<QString, QString> categoryOf{{"A1", "大客车"}, {"A2", "客车"}, {"A3", "货车"}, {"A4", "货车"}, {"A5", ""}};
    const QMap<QString, QString> departmentOf{{"A1", "一车队"}, {"A2", "运输部"}, {"A3", "工程部"}, {"A4", "一车队"}, {"A5", ""}};

    void addFleet()
    {
        // Each row is id, name, parent id and order: D11 sits under D1 and V11 under V1.
        addCategories("SYS_COMPANY_TABLE", "COMPANY",
                      {{"G001", "本公司", "G002", 0}, {"D1", "运输部", "G001", 1}, {"D11", "一车队", "D1", 1}, {"D2", "工程部", "G001", 1}});
        addCategories("QX_CAR_TYPE_TABLE", "CAR_TYPE", {{"V1", "客车", "G001", 1}, {"V11", "大客车", "V1", 1}, {"V2", "货车", "G001", 2}});
        // A5 is in neither map, so its CAR_TYPE_ID and COMPANY_ID are stored as NULL.
        const QMap<QString, QString> types{{"A1", "V11"}, {"A2", "V1"}, {"A3", "V2"}, {"A4", "V2"}};
        const QMap<QString, QString> depts{{"A1", "D11"}, {"A2", "D1"}, {"A3", "D2"}, {"A4", "D11"}};
        for (const QString &id : vehicles)
            run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID) VALUES(?,?,?,'解放',?,?)",
                {id, id, plates.value(id), types.contains(id) ? QVariant(types.value(id)) : QVariant(),
                 depts.contains(id) ? QVariant(depts.value(id)) : QVariant()});

        // The empty last entry books rows with a NULL CAR_RECORD_ID, so they count toward no
        // vehicle.
        const QStringList booked{"A1", "A2", "A3", "A5", ""};  // 粤B4 has nothing
        // A vehicle's tasks start about six days apart (some on the same day) and run up to three
        // weeks: they overlap.
        for (int i = 0; i < 100; ++i) {
            Task task;
            task.key = QString("T%1").arg(i, 4, 10, QChar('0'));
            // Vehicles cycle every five tasks, so task 7 goes to booked[2], A3.
            task.vehicle = booked.at(i % 5);
            // Six days per round of five, plus i % 3: task 12 starts 12 + 0 days after 2005-11-01,
            // on 2005-11-13.
            task.start = QDate(2005, 11, 1).addDays((i / 5) * 6 + i % 3);
            if (i % 17 == 5)  // the vehicle's previous task starts the same day
                task.start = tasks.at(i - 5).start;
            // The first matching rule applies: every seventh task has no end, every eleventh ends
            // two days before it starts, every thirteenth runs twenty days, and the rest run 0 to
            // 11 days. Task 77 has no end although 77 % 11 == 0.
            task.end = i % 7 == 0    ? QDate()
                       : i % 11 == 0 ? task.start.addDays(-2)
                       : i % 13 == 0 ? task.start.addDays(20)
                                     : task.start.addDays((i * 7) % 12);
            // Every charge is at least 13 cents: task 0 charges 1237 + 13 = 1250.
            task.charged = qint64((i + 1) * 1237) % 90000 + 13;
            // Every ninth task, task 0 among them, has no receipt; the others received a third of
            // the charge, rounded down.
            task.received = i % 9 == 0 ? std::nullopt : std::optional<qint64>(*task.charged / 3);
            task.outstanding = *task.charged - value(task.received);
            tasks << task;
            run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_START_DATE,WORK_END_DATE,WORK_MONEY,"
                "WORK_PAY_MONEY,WORK_OWE_MONEY) VALUES(?,?,?,?,?,?,?,?)",
                {task.key, task.key, task.vehicle.isEmpty() ? QVariant() : QVariant(task.vehicle), task.start.toString(Qt::ISODate),
                 task.end.isValid() ? QVariant(task.end.toString(Qt::ISODate)) : QVariant(), stored(task.charged),
                 stored(task.received), stored(task.outstanding)});
        }
        // Repairs cycle over A1, A3, A5 and no vehicle, so A2 and A4 have none.
        const QStringList repaired{"A1", "A3", "A5", ""};
        for (int i = 0; i < 30; ++i) {
            Repair repair;
            repair.key = QString("R%1").arg(i, 4, 10, QChar('0'));
            repair.vehicle = repaired.at(i % 4);
            // Dates spread over 115 days from 2005-11-03: repair 1 falls on 2005-11-20.
            repair.date = QDate(2005, 11, 3).addDays((i * 17) % 115);
            repair.materials = qint64(i * 731 + 59) % 40000;
            // Every sixth repair has no labour, so its cost is its materials alone.
            repair.labour = i % 6 == 0 ? std::nullopt : std::optional<qint64>(qint64(i * 313 + 7) % 9000);
            repair.cost = *repair.materials + value(repair.labour);
            // Odd repairs are paid in full and even ones not at all; unpaid is stored as 0, not
            // NULL.
            repair.paid = i % 2 ? repair.cost : std::optional<qint64>(0);
            repair.unpaid = *repair.cost - *repair.paid;
            repairs << repair;
            run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,CAR_REPAIR_DATE,CAR_HARDWARE_MONEY,"
                "CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY) VALUES(?,?,?,?,?,?,?,?,?)",
                {repair.key, repair.key, repair.vehicle.isEmpty() ? QVariant() : QVariant(repair.vehicle),
                 repair.date.toString(Qt::ISODate), stored(repair.materials), stored(repair.labour), stored(repair.cost),
                 stored(repair.paid), stored(repair.unpaid)});
        }
        // Other expenditure (CAR_WORK_ID NULL or ''), other income, a task's receipt and a
        // repair's verification entry (its key twice, its cost paid out).
        for (int i = 0; i < 48; ++i) {
            MoneyEntry entry;
            // Cycles like the tasks, but kinds 2 and 3 below take the vehicle of the task or
            // repair they settle.
            entry.vehicle = booked.at(i % 5);
            entry.date = QDate(2005, 11, 2).addDays((i * 11) % 118);
            // Four kinds by i % 4: 0 is other expenditure with NULL settles, 1 other income or
            // expenditure with '' settles, 2 the receipt of task i, and 3 a repair's verification
            // entry.
            switch (i % 4) {
            case 0:
                entry.key = QString("M%1").arg(i);
                entry.out = qint64(i * 977 + 3) % 20000;
                break;
            case 1:
                entry.key = QString("M%1").arg(i);
                entry.settles = QString("");
                // Only i = 1, 9, 17 and so on are income; i = 5, 13 and so on are expenditure.
                if (i % 8 == 1)
                    entry.in = qint64(i * 451) % 7000 + 1;
                else
                    entry.out = qint64(i * 389 + 1) % 15000;
                break;
            case 2: {
                // i < 48 stays within the 100 tasks; a task without a receipt gets an entry of 0
                // income, not NULL.
                const Task &task = tasks.at(i);
                entry.key = QString("M%1").arg(i);
                entry.vehicle = task.vehicle;
                entry.settles = task.key;
                entry.in = value(task.received);
                break;
            }
            default: {
                // i = 3 takes R0000 and i = 47 takes R0011; the twelve keys used are distinct, so
                // the repair's key also serves as a distinct MONEY_RECORD_ID.
                const Repair &repair = repairs.at((i / 4) % 30);
                entry.key = repair.key;
                entry.vehicle = repair.vehicle;
                entry.date = repair.date;
                entry.settles = repair.key;
                entry.out = repair.cost;
                break;
            }
            }
            money << entry;
            run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,CAR_RECORD_ID,CAR_WORK_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                "MONEY_OUT_NUMBER) VALUES(?,?,?,?,?,?)",
                {entry.key, entry.vehicle.isEmpty() ? QVariant() : QVariant(entry.vehicle), entry.settles,
                 entry.date.toString(Qt::ISODate), stored(entry.in), stored(entry.out)});
        }
    }

    // The vehicle's figures worked out from the rows written.
    Figures expected(const QString &vehicle, const QDate &from, const QDate &to) const
    {
        // Both ends of the range are included.
        const auto inRange = [&](const QDate &date) { return date >= from && date <= to; };
        // Eleven figures: task charged, received and outstanding; repair materials, labour, cost,
        // paid and unpaid; other expenditure; profit; days.
        Figures figures(11, 0);
        // A set, so a day covered by two overlapping tasks of the vehicle counts once.
        std::set<qint64> days;
        for (const Task &task : tasks) {
            if (task.vehicle != vehicle)
                continue;
            // A task's money counts by its start date alone, even when its days run past the
            // range.
            if (inRange(task.start)) {
                figures[0] += value(task.charged);
                figures[1] += value(task.received);
                figures[2] += value(task.outstanding);
            }
            // A task without an end, or ending before it starts, covers only its start day, as
            // task 11 does.
            const QDate last = task.end.isValid() && task.end >= task.start ? task.end : task.start;
            for (QDate day = task.start; day <= last; day = day.addDays(1)) {
                if (inRange(day))
                    days.insert(day.toJulianDay());
            }
        }
        for (const Repair &repair : repairs) {
            if (repair.vehicle != vehicle || !inRange(repair.date))
                continue;
            figures[3] += value(repair.materials);
            figures[4] += value(repair.labour);
            figures[5] += value(repair.cost);
            figures[6] += value(repair.paid);
            figures[7] += value(repair.unpaid);
        }
        for (const MoneyEntry &entry : money) {
            // NULL settles converts to an empty string, so kinds 0 and 1 count while receipts and
            // verification entries do not; income is never added here.
            if (entry.vehicle == vehicle && inRange(entry.date) && entry.settles.toString().isEmpty())
                figures[8] += value(entry.out);
        }
        // Profit is charged minus repair cost minus other expenditure; receipts, repair payments
        // and income play no part.
        figures[9] = figures[0] - figures[5] - figures[8];
        figures[10] = qint64(days.size()) * 100;  // compared as shown: days read like amounts
        return figures;
    }

    // Adds up the chosen vehicles' figures per group name, so vehicles sharing a category or
    // department share one group.
    Groups expectedGroups(TStatisticsForm::Grouping grouping, const QStringList &chosen, const QDate &from, const QDate &to) const
    {
        Groups groups;
        for (const QString &vehicle : chosen) {
            const QString group = grouping == TStatisticsForm::ByVehicle      ? plates.value(vehicle)
                                  : grouping == TStatisticsForm::ByCategory ? categoryOf.value(vehicle)
                                                                            : departmentOf.value(vehicle);
            Figures &sums = groups[group];
            // A new group is filled with zeros, and an existing one keeps its sums.
            sums.resize(11);
            const Figures figures = expected(vehicle, from, to);
            for (int i = 0; i < 11; ++i)
                sums[i] += figures.at(i);
        }
        return groups;
    }

    // Runs the grouping's query into a model and reads every row as cents keyed by the group's
    // name; order, when given, receives the names in the grid's row order.
    Groups shown(TStatisticsForm::Grouping grouping, QStringList *order = nullptr) const
    {
        TQXQueryModel model(screen->GroupingQuery(grouping));
        FetchAllRows(model);
        const QString nameField = grouping == TStatisticsForm::ByCategory     ? QString("CAR_TYPE_NAME")
                                  : grouping == TStatisticsForm::ByDepartment ? QString("COMPANY_NAME")
                                                                             : QString("CAR_ID");
        Groups groups;
        for (int row = 0; row < model.rowCount(); ++row) {
            Figures figures;
            for (const ProfitColumn &column : ProfitStatement::Columns()) {
                const QString text = FieldText(model, row, FieldColumn(model, column.field));
                figures << (text.isEmpty() ? -1 : cents(text));  // a blank is never a zero
            }
            const QString name = FieldText(model, row, FieldColumn(model, nameField));
            groups[name] = figures;
            if (order)
                *order << name;
        }
        return groups;
    }

    // Queues the choice for the sort dialog that the next action opens.
    void answerSort(int option) { pending << answerChoice(option); }

    void dropPending()
    {
        // Timers already gone are null in their QPointer, and deleting null does nothing.
        for (const QPointer<QTimer> &poll : std::as_const(pending))
            delete poll.data();
        pending.clear();
    }

    // Shows a grouping with the first sort option queued, waits until no modal dialog is open,
    // then drops any answer left unused.
    void show(QRadioButton *radio)
    {
        answerSort(1);
        radio->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        dropPending();
    }

    // A range typed into the date boxes and confirmed with Enter.
    void setRange(const QDate &from, const QDate &to)
    {
        // From first, then to; each date is confirmed with Return in its own box.
        for (const auto &[edit, date] : {std::pair{screen->DateFrom, from}, std::pair{screen->DateTo, to}}) {
            edit->setFocus();
            edit->setDate(date);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Both answers are queued before the screen is created, so they are ready for the dialogs that
    // opening may show.
    void open()
    {
        answerSort(1);
        pending << answerFind(Find::AllData);
        screen = new TCarProfitQueryForm(main.get());
        openScreen(screen, *screen->Query);
        dropPending();
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        App().CompanyName = "本公司";
        grantRights(2, 4, BrowseRight | PrintRight);
        addFleet();
    }

    void cleanup()
    {
        // Lists are cleared because addFleet appends to them in every init.
        dropPending();
        tearDownScreenTest();
        tasks.clear();
        repairs.clear();
        money.clear();
    }

    // One vehicle's figures for ranges that clip tasks at either end, hold nothing, or hold
    // everything; a vehicle with nothing booked has zeros; receipts and repair verification
    // entries are no other expenditure.
    void figuresOfOneVehicle()
    {
        // Two months across the turn of the year, a single day, a year with nothing booked, and
        // two years that hold every row.
        const QList<std::pair<QDate, QDate>> ranges{{QDate(2005, 12, 1), QDate(2006, 1, 31)},
                                                    {QDate(2005, 12, 24), QDate(2005, 12, 24)},
                                                    {QDate(2004, 1, 1), QDate(2004, 12, 31)},
                                                    {QDate(2005, 1, 1), QDate(2006, 12, 31)}};
        // Makes sure A1 has settled entries that pay something out, so leaving them out of other
        // expenditure is really tested.
        int settled = 0;
        for (const MoneyEntry &entry : money)
            settled += !entry.settles.toString().isEmpty() && entry.out && entry.vehicle == "A1";
        QVERIFY(settled > 0);
        for (const auto &[from, to] : ranges) {
            for (const QString &vehicle : vehicles) {
                const ProfitFigures got = ProfitStatement::ForVehicle(vehicle, from, to);
                const Figures want = expected(vehicle, from, to);
                // Fields in the order expected uses, with days scaled by 100 in the same way.
                const Figures figures{got.charged,    got.received,   got.outstanding, got.materials,
                                      got.labour,     got.repairCost, got.repairPaid,  got.repairUnpaid,
                                      got.otherOut,   got.profit,     qint64(got.workDays) * 100};
                QVERIFY2(figures == want, qPrintable(QString("%1 %2..%3").arg(vehicle, from.toString(Qt::ISODate),
                                                                              to.toString(Qt::ISODate))));
            }
        }
        // A4 has no rows at all, so every field equals a default ProfitFigures.
        QCOMPARE(ProfitStatement::ForVehicle("A4", QDate(2005, 1, 1), QDate(2006, 12, 31)), ProfitFigures());
        // Keeps the first range from passing with a days figure that is trivially zero.
        QVERIFY(expected("A1", QDate(2005, 12, 1), QDate(2006, 1, 31)).at(10) > 0);
    }

    // The three groupings over every vehicle for a range typed below the grids, then a
    // category subtree: the rows, the footers, the chart's bars in the grid's order and the
    // monthly trend.
    void groupingsAndChart()
    {
        open();
        // This year up to today at first: nothing booked then, every vehicle at zero.
        QCOMPARE(screen->From(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(screen->To(), QDate::currentDate());
        QCOMPARE(shown(TStatisticsForm::ByCategory), expectedGroups(TStatisticsForm::ByCategory, vehicles, screen->From(), screen->To()));

        const QDate from(2005, 12, 1);
        const QDate to(2006, 1, 31);
        setRange(from, to);
        QCOMPARE(screen->From(), from);
        QCOMPARE(screen->To(), to);
        // Neither typed date was refused.
        QVERIFY(messages->all.isEmpty());
        for (auto grouping : {TStatisticsForm::ByVehicle, TStatisticsForm::ByDepartment, TStatisticsForm::ByCategory}) {
            // RadioButton3 shows vehicles, RadioButton2 departments and RadioButton1 categories.
            show(grouping == TStatisticsForm::ByVehicle       ? screen->RadioButton3
                 : grouping == TStatisticsForm::ByDepartment ? screen->RadioButton2
                                                             : screen->RadioButton1);
            const Groups want = expectedGroups(grouping, vehicles, from, to);
            QCOMPARE(shown(grouping), want);
            Figures total(11, 0);
            for (const auto &[name, figures] : want) {
                for (int i = 0; i < 11; ++i)
                    total[i] += figures.at(i);
            }
            // Footers are checked for the first ten columns only; the days column is left out.
            for (int i = 0; i < 10; ++i)
                QCOMPARE(cents(screen->GroupingGrid(grouping)->footerText(ProfitStatement::Columns().at(i).field)), total.at(i));
        }
        // 粤B4 is listed with zeros although it has no rows.
        QCOMPARE(shown(TStatisticsForm::ByVehicle).at("粤B4"), Figures(11, 0));

        // By vehicle within 客车 and its sub-category, sorted by profit: the bars follow.
        show(screen->RadioButton3);
        answerSort(2);  // 按收益金额排序
        pending << answerFind(Find::AllData);
        selectNode(*screen->QXTreeView, findNode(*screen->QXTreeView, "客车"));
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        dropPending();
        QStringList order;
        // The 客车 subtree holds A1, under 大客车, and A2, directly under 客车.
        QCOMPARE(shown(TStatisticsForm::ByVehicle, &order), expectedGroups(TStatisticsForm::ByVehicle, {"A1", "A2"}, from, to));
        QCOMPARE(screen->Chart->GroupNames(), order);
        const Groups groups = shown(TStatisticsForm::ByVehicle);
        QCOMPARE(screen->Chart->GroupValues(3).size(), 2);
        // Sorted by profit, so the first row's profit is the larger one.
        QVERIFY(groups.at(order.at(0)).at(9) >= groups.at(order.at(1)).at(9));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(qRound64(screen->Chart->GroupValues(3).at(i) * 100), groups.at(order.at(i)).at(9));

        // The trend of the vehicles chosen, month by month (entries of no vehicle never count).
        const auto checkTrend = [&](const QStringList &chosen) {
            // Waits for the trend to list exactly the two months of the range.
            QTRY_COMPARE(screen->Chart->MonthNames(), (QStringList{"2005-12", "2006-01"}));
            for (int month = 0; month < 2; ++month) {
                // Each month runs from its first day to the day before the next month starts, e.g.
                // 2005-12-01 to 2005-12-31.
                const QDate first = from.addMonths(month);
                qint64 charged = 0;
                qint64 profit = 0;
                for (const auto &[name, figures] :
                     expectedGroups(TStatisticsForm::ByVehicle, chosen, first, first.addMonths(1).addDays(-1))) {
                    charged += figures.at(0);
                    profit += figures.at(9);
                }
                // Trend set 0 is the sum charged and set 3 the profit.
                QCOMPARE(qRound64(screen->Chart->MonthValues(0).at(month) * 100), charged);
                QCOMPARE(qRound64(screen->Chart->MonthValues(3).at(month) * 100), profit);
            }
        };
        screen->Chart->Pages->setCurrentIndex(1);
        checkTrend({"A1", "A2"});
        // Selecting the root 车辆类别 widens the trend to all five vehicles.
        selectNode(*screen->QXTreeView, findNode(*screen->QXTreeView, "车辆类别"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        checkTrend(vehicles);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // A range ending before it starts is refused and the range shown stays.
    void badRange()
    {
        open();
        const QString sql = screen->Query->sql();
        screen->DateFrom->setFocus();
        const QDate from = screen->From();
        // One day after To, so From would be later than To.
        screen->DateFrom->setDate(screen->To().addDays(1));
        QTest::keyClick(screen->DateFrom, Qt::Key_Return);
        QCOMPARE(messages->warnings, QStringList{"起始日期不能晚于截止日期"});
        QCOMPARE(screen->DateFrom->date(), from);
        QCOMPARE(screen->From(), from);
        // The SQL is unchanged, so no query ran for the refused range.
        QCOMPARE(screen->Query->sql(), sql);
    }

    // Printed with the chart: the list, then a page with both charts; the export holds the
    // rows and the totals; the chart is saved as a PNG.
    void printExportAndSave()
    {
        open();
        setRange(QDate(2005, 12, 1), QDate(2006, 1, 31));
        show(screen->RadioButton3);
        // With the chart printed as well, a second page holds both chart pictures.
        screen->Chart->PrintWithReport->setChecked(true);

        QTemporaryDir out;
        int pages = 0;
        int pictures = 0;
        const auto inspect = [&](TPrevForm &preview) {
            // A screenshot is saved only when the environment variable names a directory.
            if (const QString dir = qEnvironmentVariable("RUVELO_SHOTS"); !dir.isEmpty())
                preview.grab().save(dir + "/profit-print.png");
            const TQXReportPages produced = preview.report->produce();
            pages = produced.pageCount();
            // Pictures are counted on the last page only, and empty ones are skipped.
            for (const TQXPrintedBand &band : produced.pages.back()) {
                for (const TQXPrintedItem &item : band.items)
                    pictures += item.item->kind == TQXReportItem::Kind::Picture && !item.item->picture.isNull();
            }
        };
        const ShownPreview preview = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY(preview.shown);
        QCOMPARE(pages, 2);
        QCOMPARE(pictures, 2);

        const Groups want = expectedGroups(TStatisticsForm::ByVehicle, vehicles, QDate(2005, 12, 1), QDate(2006, 1, 31));
        const WorksheetCells cells = WorksheetCells::read(preview.workbook);
        QCOMPARE(cells.name, QString("车辆收益数据统计报表"));
        QCOMPARE(cells.row(1).mid(0, 3), (QStringList{"序号", "车辆牌号", "收费金额"}));
        QCOMPARE(cells.row(1).value(11), QString("收益金额"));
        // One header row, one row per group and a totals row: 5 vehicle groups end on row 7.
        QCOMPARE(cells.lastRow, 2 + int(want.size()));
        qint64 profit = 0;
        for (const auto &[name, figures] : want)
            profit += figures.at(9);
        // Column L is the profit column, matching the caption at index 11 of the header row.
        QCOMPARE(cents(cells.text(QString("L%1").arg(cells.lastRow))), profit);

        const QString file = out.filePath("chart.png");
        messages->fileAnswers << file;
        screen->Chart->SaveButton->click();
        QCOMPARE(messages->offeredFileNames, QStringList{"分组图.png"});
        QImage saved(file);
        QVERIFY(!saved.isNull());
        // The saved chart must be at least 800 pixels wide.
        QVERIFY(saved.width() >= 800);
        QVERIFY2(messages->warnings.isEmpty(), qPrintable(messages->all.join(';')));
    }
};

QTEST_MAIN(tst_CarProfitQueryForm)
#include "tst_carprofitqueryform.moc"
