#include "appvalues.h"
#include "findeditors.h"
#include "listreport.h"
#include "modelfields.h"
#include "moneycents.h"
#include "screenfixture.h"
#include "shownpreview.h"
#include "statisticschart.h"
#include "statisticsreport.h"
#include "tcarrepairqueryform.h"
#include "tcarworkqueryform.h"
#include "tfindformdialog.h"
#include "tmoneyintooutqueryform.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxcomboedit.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxreport.h"
#include "tqxreportpages.h"
#include "tqxtreeview.h"
#include "tselectitemform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <optional>

namespace {

// What differs between the three screens for the fixture: the entry table and its columns.
struct Subject
{
    const char *name;
    const char *table;
    const char *key;
    const char *categoryTable;
    const char *categoryId;
    const char *categoryName;
    const char *prefix;     // of the category identifiers
    const char *dateField;  // the entry's date column
    const char *dateCaption;
    QStringList amounts;    // the stored amount columns, in the screen's order
};

const Subject Work{"work", "QX_CAR_WORK_TABLE", "CAR_WORK_ID", "QX_WORK_TYPE_TABLE", "WORK_TYPE_ID", "WORK_TYPE_NAME", "W",
                   "WORK_START_DATE", "起始日期", {"WORK_NUMBER", "WORK_MONEY", "WORK_PAY_MONEY", "WORK_OWE_MONEY"}};
const Subject Repair{"repair", "QX_CAR_REPAIR_TABLE", "CAR_REPAIR_ID", "QX_REPAIR_TYPE_TABLE", "REPAIR_TYPE_ID",
                     "REPAIR_TYPE_NAME", "R", "CAR_REPAIR_DATE", "维修日期",
                     {"CAR_HARDWARE_MONEY", "CAR_SERVER_MONEY", "CAR_REPAIR_MONEY", "CAR_REPAIR_PAY_MONEY", "CAR_REPAIR_OWE_MONEY"}};
const Subject Money{"money", "QX_INTO_OUT_MONEY_TABLE", "MONEY_RECORD_ID", "QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE_ID",
                    "MONEY_TYPE_NAME", "M", "MONEY_DATE", "帐款日期", {"MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER"}};

const Subject &subjectNamed(const QString &name)
{
    return name == "work" ? Work : name == "repair" ? Repair : Money;
}

// One stored entry as the test wrote it; amounts in cents, absent ones stored as NULL.
struct Entry
{
    QString category;  // empty: none
    QString department;
    QString vehicle;   // CAR_RECORD_ID
    QDate date;
    QList<std::optional<qint64>> amounts;
};

using Sums = std::map<QString, QList<qint64>>;  // group name -> sums in cents

} // namespace

// The three statistics screens over a small fleet: departments 本公司 (G001) > 运输部 (D1) >
// 一车队 (D11), 本公司 > 工程部 (D2); vehicles 京A1, 京A2, 沪C3; each subject's categories
// X1 > X11, X12 and X2 (X the subject's prefix); and 90 entries per subject spread over
// 2005 and 2006, some without category, department, vehicle or amount. Every figure the
// screens show is compared with sums the test works out from the entries it wrote.
class tst_StatisticsForms : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TStatisticsForm> screen;
    QList<Entry> entries;
    QList<QPointer<QTimer>> pending;  // answers waiting for their dialog

    const QMap<QString, QString> departments{{"D1", "运输部"}, {"D11", "一车队"}, {"D2", "工程部"}};
    const QMap<QString, QString> plates{{"A1", "京A1"}, {"A2", "京A2"}, {"A3", "沪C3"}};

    static QString categoryName(const Subject &subject, const QString &id)
    {
        return QString("%1类%2").arg(subject.name, id);
    }

    void addSubjectCategories(const Subject &subject)
    {
        const QString p = subject.prefix;
        const auto row = [&subject](const QString &id, const QString &prior, int order) {
            return Category(id, categoryName(subject, id), prior, order);
        };
        // The columns are <kind>_ID and <kind>_NAME.
        addCategories(subject.categoryTable, QString(subject.categoryId).chopped(3),
                      {row(p + "1", "G001", 1), row(p + "11", p + "1", 1), row(p + "12", p + "1", 2), row(p + "2", "G001", 2)});
    }

    // 90 entries with amounts of awkward cents; the money entries hold income or
    // expenditure, never both.
    void addEntries(const Subject &subject)
    {
        const QString p = subject.prefix;
        const QStringList categories{p + "1", p + "11", p + "12", p + "2", QString()};
        const QStringList depts{"D1", "D11", "D2", QString()};
        const QStringList vehicles{"A1", "A2", "A3", QString()};
        entries.clear();
        for (int i = 0; i < 90; ++i) {
            Entry entry;
            entry.category = categories.at(i % 5);
            entry.department = depts.at((i / 5) % 4);
            entry.vehicle = vehicles.at((i * 7) % 4);
            entry.date = QDate(2005, 1, 1).addDays(i * 8);
            for (int a = 0; a < subject.amounts.size(); ++a)
                entry.amounts << std::optional<qint64>(qint64((i + 1) * 1037 + a * 211) % 100000 + 1);
            if (&subject == &Money)  // the second category holds income only
                entry.amounts[i % 3 == 0 && i % 5 != 3 ? 0 : 1].reset();
            else if (i % 11 == 0)
                entry.amounts[2].reset();  // a figure never written
            entries << entry;

            QStringList columns{subject.key, subject.categoryId, "COMPANY_ID", "CAR_RECORD_ID", subject.dateField};
            QVariantList values{QString("%1%2").arg(subject.prefix).arg(i, 5, 10, QChar('0')),
                                entry.category.isEmpty() ? QVariant() : QVariant(entry.category),
                                entry.department.isEmpty() ? QVariant() : QVariant(entry.department),
                                entry.vehicle.isEmpty() ? QVariant() : QVariant(entry.vehicle), entry.date.toString(Qt::ISODate)};
            for (int a = 0; a < subject.amounts.size(); ++a) {
                columns << subject.amounts.at(a);
                values << (entry.amounts.at(a) ? QVariant(double(*entry.amounts.at(a)) / 100) : QVariant());
            }
            if (&subject == &Work) {
                columns << "WORK_ID";
                values << QString("T%1").arg(i);
            } else if (&subject == &Repair) {
                columns << "REPAIR_ID";
                values << QString("R%1").arg(i);
            } else {
                columns << "MONEY_TYPE";
                values << QString(entry.amounts.at(0) ? "收入" : "支出");
            }
            run(QString("INSERT INTO %1(%2) VALUES(%3)")
                    .arg(subject.table, columns.join(','), QStringList(columns.size(), "?").join(',')),
                values);
        }
    }

    // The sums per group, worked out from the entries written: within `categories` (empty:
    // all) and the dates from `from` to `to`. Groups by category name, department name or
    // plate; the money screens add the balance; entries without a vehicle are in no vehicle group.
    Sums expected(const Subject &subject, TStatisticsForm::Grouping grouping, const QStringList &categories, const QDate &from,
                  const QDate &to) const
    {
        Sums sums;
        for (const Entry &entry : entries) {
            if (!categories.isEmpty() && !categories.contains(entry.category))
                continue;
            if ((from.isValid() && entry.date < from) || (to.isValid() && entry.date > to))
                continue;
            QString group;
            if (grouping == TStatisticsForm::ByCategory) {
                group = entry.category.isEmpty() ? QString() : categoryName(subject, entry.category);
            } else if (grouping == TStatisticsForm::ByDepartment) {
                group = departments.value(entry.department);
            } else {
                if (entry.vehicle.isEmpty())
                    continue;
                group = plates.value(entry.vehicle);
            }
            QList<qint64> &row = sums[group];
            row.resize(subject.amounts.size() + (&subject == &Money ? 1 : 0));
            for (int a = 0; a < subject.amounts.size(); ++a)
                row[a] += entry.amounts.at(a).value_or(0);
            if (&subject == &Money)
                row[2] = row[0] - row[1];
        }
        return sums;
    }

    static qint64 cents(const QString &text)
    {
        const std::optional<MoneyCents> value = MoneyCents::parse(text);
        return value ? value->cents() : -999999999;
    }

    // What the shown grouping lists: group name -> sums.
    Sums shown(TStatisticsForm::Grouping grouping) const
    {
        TQXQueryModel model(screen->GroupingQuery(grouping));
        FetchAllRows(model);
        const QString nameField = grouping == TStatisticsForm::ByCategory ? screen->Setup().tree.nameColumn
                                  : grouping == TStatisticsForm::ByDepartment ? QString("COMPANY_NAME")
                                                                             : QString("CAR_ID");
        const int name = FieldColumn(model, nameField);
        Sums sums;
        for (int row = 0; row < model.rowCount(); ++row) {
            QList<qint64> values;
            for (const StatisticsAmount &amount : screen->Setup().amounts)
                values << cents(FieldText(model, row, FieldColumn(model, amount.field)));
            sums[FieldText(model, row, name)] = values;
        }
        return sums;
    }

    // The footer under each summed column of the grouping's grid, in cents.
    QList<qint64> footers(TStatisticsForm::Grouping grouping) const
    {
        QList<qint64> values;
        for (const StatisticsAmount &amount : screen->Setup().amounts)
            values << cents(screen->GroupingGrid(grouping)->footerText(amount.field));
        return values;
    }

    static QList<qint64> totalOf(const Sums &sums, int columns)
    {
        QList<qint64> total(columns, 0);
        for (const auto &[name, row] : sums) {
            for (int i = 0; i < columns; ++i)
                total[i] += row.at(i);
        }
        return total;
    }

    // Compares every grouping (shown in turn, its sort order answered) with the sums expected.
    void compareGroupings(const Subject &subject, const QStringList &categories, const QDate &from, const QDate &to)
    {
        for (auto grouping : {TStatisticsForm::ByDepartment, TStatisticsForm::ByVehicle, TStatisticsForm::ByCategory}) {
            answerSort(1);
            QRadioButton *radio = grouping == TStatisticsForm::ByCategory     ? screen->RadioButton1
                                  : grouping == TStatisticsForm::ByDepartment ? screen->RadioButton2
                                                                              : screen->RadioButton3;
            radio->click();
            QTRY_VERIFY(!QApplication::activeModalWidget());
            dropPending();  // a grouping that ran already asks nothing
            const Sums want = expected(subject, grouping, categories, from, to);
            QVERIFY(!want.empty());
            const Sums got = shown(grouping);
            QCOMPARE(got, want);
            const int columns = int(screen->Setup().amounts.size());
            QCOMPARE(footers(grouping), totalOf(want, columns));
        }
    }

    // Runs `act` on the modal dialog of type Dialog as soon as it is shown (once).
    template <class Dialog>
    void onModal(std::function<void(Dialog &)> act)
    {
        pending << ScreenFixture::onModal<Dialog>(act);
    }

    // Answers still waiting: their dialog did not come.
    void dropPending()
    {
        for (const QPointer<QTimer> &poll : std::as_const(pending))
            delete poll.data();
        pending.clear();
    }

    // The sort chooser takes option `option` (1-based; 0: closed without a choice).
    void answerSort(int option) { pending << answerChoice(option); }

    // A search: the conditions that `fill` adds, "全部数据" (no fill), or cancelled.
    void answerFind(Find find, const std::function<void(TQXFindForm &)> &fill = {})
    {
        pending << ScreenFixture::answerFind(find, fill);
    }

    // A date range on the subject's date field, as the find dialog's calendar fills it.
    static void dateRange(TQXFindForm &form, const QString &caption, const QDate &from, const QDate &to)
    {
        addCondition(form, caption, "大于等于", [from](FindEditors &editors) { editors.setPopupDate(from); });
        addCondition(form, caption, "小于等于", [to](FindEditors &editors) { editors.setPopupDate(to); });
    }

    void open(const Subject &subject, Find find, int sortOption = 1)
    {
        if (find != Find::Cancel)
            answerSort(sortOption);
        answerFind(find);
        if (&subject == &Work)
            screen = new TCarWorkQueryForm(main.get());
        else if (&subject == &Repair)
            screen = new TCarRepairQueryForm(main.get());
        else
            screen = new TMoneyIntoOutQueryForm(main.get());
        openScreen(screen, *screen->Query);
    }

    void selectCategory(const QString &caption)
    {
        selectNode(*screen->QXTreeView, findNode(*screen->QXTreeView, caption));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    int rowsOf(TStatisticsForm::Grouping grouping) const
    {
        TQXQuery *query = screen->GroupingQuery(grouping);
        if (!query->isActive())
            return -1;
        query->fetchAll();
        return query->loadedRowCount();
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        App().CompanyName = "本公司";
        App().TodayText = "2006-12-31";
        for (int program = 1; program <= 3; ++program)
            grantRights(2, program, BrowseRight | PrintRight);
        addCategories("SYS_COMPANY_TABLE", "COMPANY", {{"G001", "本公司", "G002", 0}});
        for (const auto &[id, name] : departments.asKeyValueRange())
            addCategories("SYS_COMPANY_TABLE", "COMPANY", {{id, name, id == "D11" ? "D1" : "G001", 1}});
        for (const auto &[id, plate] : plates.asKeyValueRange())
            run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME) VALUES(?,?,?,'解放')", {id, id, plate});
    }

    void cleanup()
    {
        dropPending();
        tearDownScreenTest();
        entries.clear();
    }

    void groupingsMatchIndependentSums_data()
    {
        QTest::addColumn<QString>("subject");
        for (const char *name : {"work", "repair", "money"})
            QTest::newRow(name) << QString(name);
    }

    // "全部数据" with the root selected sums every entry: entries without a category or a
    // department form a group of their own with an empty name, entries without a vehicle are
    // in no vehicle group, a group with only income (or only expenditure, or a figure never
    // written) still has its balance and sums. Then a category with two sub-categories and a
    // date range: every grouping lists the sums of that subtree within those dates.
    void groupingsMatchIndependentSums()
    {
        QFETCH(QString, subject);
        const Subject &s = subjectNamed(subject);
        addSubjectCategories(s);
        addEntries(s);

        open(s, Find::AllData);
        QCOMPARE(screen->FindLine->text(), QString("查找条件："));
        QVERIFY(expected(s, TStatisticsForm::ByCategory, {}, {}, {}).count(QString()));
        QVERIFY(expected(s, TStatisticsForm::ByDepartment, {}, {}, {}).count(QString()));
        compareGroupings(s, {}, {}, {});

        selectCategory(categoryName(s, QString(s.prefix) + "1"));
        const QDate from(2006, 1, 1);
        const QDate to(2006, 6, 30);
        answerFind(Find::Conditions, [&](TQXFindForm &form) { dateRange(form, s.dateCaption, from, to); });
        answerSort(1);
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(screen->FindLine->text().startsWith("查找条件："));
        QVERIFY(screen->FindLine->text().contains("2006-06-30"));
        const QString p = s.prefix;
        compareGroupings(s, {p + "1", p + "11", p + "12"}, from, to);
        // The subtree is summed per category: the node and both sub-categories.
        QCOMPARE(rowsOf(TStatisticsForm::ByCategory), 3);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // The first showing of a grouping asks its order; showing the first again neither asks
    // nor runs again; a search makes every grouping run (and ask) again when shown. The
    // navigation moves the grouping shown.
    void sortOrdersAndStaleGroupings()
    {
        addSubjectCategories(Work);
        addEntries(Work);
        open(Work, Find::AllData, 3);  // 按收费金额排序
        QVERIFY(screen->SortTail(TStatisticsForm::ByCategory).startsWith(" ORDER BY WORK_MONEY DESC,WORK_PAY_MONEY DESC,"));
        const QString byCategory = screen->Query->sql();

        answerSort(1);
        screen->RadioButton2->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->SortTail(TStatisticsForm::ByDepartment), QString(" ORDER BY A.COMPANY_ID,WORK_MONEY DESC,WORK_PAY_MONEY DESC"));
        // Four groups: the three departments and the entries without one.
        const QStringList ordered{"运输部", "一车队", "工程部", ""};
        QStringList names;
        TQXQueryModel departments(screen->QySum2);
        FetchAllRows(departments);
        for (int row = 0; row < departments.rowCount(); ++row)
            names << FieldText(departments, row, FieldColumn(departments, "COMPANY_NAME"));
        QCOMPARE(names.size(), 4);
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(ordered.begin(), ordered.end()));

        // Navigation acts on the departments: the category result keeps its current row.
        screen->Query->first();
        screen->QySum2->first();
        screen->button_next->click();
        QCOMPARE(screen->QySum2->currentRow(), 1);
        QCOMPARE(screen->Query->currentRow(), 0);
        screen->button_Last->click();
        screen->button_next->click();
        QCOMPARE(messages->warnings, QStringList{"已到最后一个纪录"});
        screen->button_First->click();
        screen->button_Prior->click();
        QCOMPARE(messages->warnings, (QStringList{"已到最后一个纪录", "已到第一个纪录"}));
        messages->clear();

        // Back to the first grouping: no question, no new run (the current row stays).
        screen->Query->moveTo(2);
        screen->RadioButton1->click();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->Query->sql(), byCategory);
        QCOMPARE(screen->Query->currentRow(), 2);

        // A search: the shown grouping runs and asks again; the hidden ones on their next showing.
        answerFind(Find::Conditions, [](TQXFindForm &form) {
            addCondition(form, "状态", "等于", [](FindEditors &editors) {
                editors.choiceBox->setCurrentIndex(editors.choiceBox->findText("未完工"));
            });
        });
        answerSort(2);
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(screen->Query->sql().contains("A.STATUS"));
        QVERIFY(screen->SortTail(TStatisticsForm::ByCategory).startsWith(" ORDER BY WORK_NUMBER DESC"));
        QVERIFY(screen->SortTail(TStatisticsForm::ByDepartment).isEmpty());
        answerSort(0);  // cancelled: runs unsorted
        screen->RadioButton2->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(screen->QySum2->sql().contains("A.STATUS"));
        QVERIFY(!screen->QySum2->sql().contains("ORDER BY"));
        // No entry has that status: empty groupings, zero totals, no message.
        QCOMPARE(rowsOf(TStatisticsForm::ByDepartment), 0);
        QCOMPARE(footers(TStatisticsForm::ByDepartment), QList<qint64>(4, 0));
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // The chart draws the grouping shown in the grid's order, and the months of the entries
    // found: it follows a change of grouping and a search.
    void chartFollowsGroupingAndSearch()
    {
        addSubjectCategories(Money);
        addEntries(Money);
        open(Money, Find::AllData);
        const auto checkBars = [this](TStatisticsForm::Grouping grouping) {
            TQXQueryModel model(screen->GroupingQuery(grouping));
            FetchAllRows(model);
            const QString nameField = grouping == TStatisticsForm::ByCategory ? QString("MONEY_TYPE_NAME") : QString("COMPANY_NAME");
            QStringList names;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString name = FieldText(model, row, FieldColumn(model, nameField));
                names << (name.isEmpty() ? QString("无") : name);
            }
            QCOMPARE(screen->Chart->GroupNames(), names);
            for (int set = 0; set < 3; ++set) {
                const int column = FieldColumn(model, screen->Setup().amounts.at(set).field);
                for (int row = 0; row < model.rowCount(); ++row)
                    QCOMPARE(qRound64(screen->Chart->GroupValues(set).at(row) * 100), cents(FieldText(model, row, column)));
            }
        };
        checkBars(TStatisticsForm::ByCategory);
        answerSort(4);  // 按收支合计金额排序
        screen->RadioButton2->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->Chart->GroupNames().size(), 4);
        checkBars(TStatisticsForm::ByDepartment);

        // Income, expenditure and balance per month, every month from the first entry's to the last's.
        const auto checkTrend = [this](const QDate &from, const QDate &to) {
            std::map<QString, QList<qint64>> months;
            for (const Entry &entry : entries) {
                if (entry.date < from || entry.date > to)
                    continue;
                QList<qint64> &sums = months[entry.date.toString("yyyy-MM")];
                sums.resize(3);
                sums[0] += entry.amounts.at(0).value_or(0);
                sums[1] += entry.amounts.at(1).value_or(0);
                sums[2] = sums[0] - sums[1];
            }
            QTRY_COMPARE(screen->Chart->MonthNames().value(0), months.begin()->first);
            QCOMPARE(screen->Chart->MonthNames().last(), months.rbegin()->first);
            const QStringList names = screen->Chart->MonthNames();
            for (int at = 0; at < names.size(); ++at) {
                const QList<qint64> want = months.count(names.at(at)) ? months.at(names.at(at)) : QList<qint64>(3, 0);
                for (int line = 0; line < 3; ++line)
                    QCOMPARE(qRound64(screen->Chart->MonthValues(line).at(at) * 100), want.at(line));
            }
        };
        screen->Chart->Pages->setCurrentIndex(1);
        checkTrend(QDate(2005, 1, 1), QDate(2006, 12, 31));

        answerFind(Find::Conditions, [](TQXFindForm &form) { dateRange(form, "帐款日期", QDate(2006, 1, 1), QDate(2006, 6, 30)); });
        answerSort(1);
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        checkBars(TStatisticsForm::ByDepartment);
        QCOMPARE(shown(TStatisticsForm::ByDepartment), expected(Money, TStatisticsForm::ByDepartment, {}, QDate(2006, 1, 1), QDate(2006, 6, 30)));
        checkTrend(QDate(2006, 1, 1), QDate(2006, 6, 30));
        QCOMPARE(screen->Chart->MonthNames().size(), 6);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // The opening search cancelled leaves the grid empty with its columns; without a
    // selected category a search is refused; a date typed badly is refused by the find
    // dialog; a category without entries lists nothing. The repair search offers only
    // columns of the repair table.
    void badInput()
    {
        addSubjectCategories(Repair);
        addEntries(Repair);
        run("DELETE FROM QX_CAR_REPAIR_TABLE WHERE REPAIR_TYPE_ID = 'R2'");
        open(Repair, Find::Cancel);
        QCOMPARE(screen->windowTitle(), QString("车辆维修数据统计报表窗口"));
        QCOMPARE(rowsOf(TStatisticsForm::ByCategory), 0);
        QVERIFY(screen->Query->findField("REPAIR_TYPE_NAME"));
        QCOMPARE(rowsOf(TStatisticsForm::ByDepartment), -1);

        QStringList captions;
        for (const TFieldsData &field : screen->Setup().findFields)
            captions << field.Caption;
        QVERIFY(!captions.contains("帐款类别"));
        QVERIFY(!captions.contains("票据编号"));

        answerSort(1);
        selectCategory(categoryName(Repair, "R2"));
        QCOMPARE(rowsOf(TStatisticsForm::ByCategory), 0);
        QCOMPARE(footers(TStatisticsForm::ByCategory), QList<qint64>(5, 0));

        QString refusal;
        answerFind(Find::Conditions, [&refusal, this](TQXFindForm &form) {
            addCondition(form, "维修日期", "等于", [](FindEditors &editors) { editors.popupBox->setText("2006-1-5"); });
            refusal = messages->warnings.value(0);
            QVERIFY(form.displayLines().isEmpty());
            form.reject();
        });
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(refusal, QString("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”"));
        QCOMPARE(screen->FindCondition(), QString());

        messages->clear();
        screen->QXTreeView->setCurrentItem(nullptr);
        screen->button_find->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个维修类别(节点)"});
        QVERIFY(!screen->Query->isActive());
    }

    // The print of a grouping: its rows, the totals under the summed columns, and the export
    // with the numbered rows and the totals row.
    void printAndExport()
    {
        addSubjectCategories(Money);
        addEntries(Money);
        open(Money, Find::AllData);
        selectCategory(categoryName(Money, "M1"));
        QCOMPARE(rowsOf(TStatisticsForm::ByCategory), 3);
        const Sums want = expected(Money, TStatisticsForm::ByCategory, {"M1", "M11", "M12"}, {}, {});
        const QList<qint64> total = totalOf(want, 3);

        QTemporaryDir out;
        QStringList summary;
        int pages = 0;
        const auto inspect = [&](TPrevForm &preview) {
            if (const QString dir = qEnvironmentVariable("RUVELO_SHOTS"); !dir.isEmpty())
                preview.grab().save(dir + "/statistics-print.png");
            const TQXReportPages produced = preview.report->produce();
            pages = int(produced.pages.size());
            for (const TQXPrintedBand &band : produced.pages.back()) {
                if (band.band->kind != TQXReportBand::Kind::Summary)
                    continue;
                for (const TQXPrintedItem &item : band.items) {
                    if (!item.text.isEmpty())
                        summary << item.text;
                }
            }
        };
        const ShownPreview preview = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(preview.shown);
        QCOMPARE(pages, 1);
        QCOMPARE(std::vector<qint64>(total.begin(), total.end()), screen->ReportTotals());
        QCOMPARE(summary.value(0), QString("合计："));
        QCOMPARE(cents(summary.value(3)), total.at(2));

        QVERIFY(preview.exportShown);
        const WorksheetCells cells = WorksheetCells::read(preview.workbook);
        QCOMPARE(cells.name, QString("单位收支金额数据统计报表"));
        QCOMPARE(cells.row(1), (QStringList{"序号", "帐款类别", "进帐金额", "支出金额", "收支合计"}));
        QCOMPARE(cells.lastRow, 5);
        QCOMPARE(cells.text("A4"), QString("3"));
        QCOMPARE(cells.text("A5"), QString());
        QCOMPARE(cells.text("B5"), QString());
        for (int column = 0; column < 3; ++column)
            QCOMPARE(cents(cells.text(QString(QChar('C' + column)) + "5")), total.at(column));
        QVERIFY(cells.isNumber("C2"));
    }

    // The function keys press their buttons only when enabled: without the print right F11
    // prints nothing; F10 searches; F12 closes the screen with its own close button.
    void keysFollowRights()
    {
        run("UPDATE SYS_RIGHT_TABLE SET PRINT_RIGHT = '否' WHERE PROGRAM_ID = 1");
        addSubjectCategories(Work);
        addEntries(Work);
        open(Work, Find::AllData);
        QVERIFY(!screen->button_print->isEnabled());
        QVERIFY(!screen->button_analyze->isVisible());
        QVERIFY(!screen->button_close->isVisible());
        press(Qt::Key_F11);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!screen->findChild<TPrevForm *>());

        bool searched = false;
        onModal<TQXFindForm>([&searched](TQXFindForm &form) {
            searched = true;
            form.reject();
        });
        press(Qt::Key_F10);
        QTRY_VERIFY(searched);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The keyboard back on the screen (the dialog's window may still hold it offscreen).
        QApplication::setActiveWindow(screen->window());
        screen->QXTreeView->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == screen->window());
        press(Qt::Key_F12);
        QTRY_VERIFY(!screen);
    }

    // 34 rows a page, the totals taking the last one's place: 10 and 33 groups print on one
    // page (with blank ruled rows up to the totals), 34 on two.
    void reportPages_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("pages");
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("33") << 33 << 1;
        QTest::newRow("34") << 34 << 2;
    }

    void reportPages()
    {
        QFETCH(int, groups);
        QFETCH(int, pages);
        QStandardItemModel rows(groups, 2);
        rows.setHeaderData(0, Qt::Horizontal, "CAR_ID", FieldNameRole);
        rows.setHeaderData(1, Qt::Horizontal, "CAR_REPAIR_MONEY", FieldNameRole);
        for (int row = 0; row < groups; ++row) {
            rows.setData(rows.index(row, 0), QString("京A%1").arg(row));
            rows.setData(rows.index(row, 1), "10.01");
        }
        const QList<StatisticsAmount> amounts{{"CAR_REPAIR_MONEY", "合计费用"}};
        const std::vector<qint64> totals = StatisticsTotals(rows, amounts);
        QCOMPARE(totals, std::vector<qint64>{qint64(groups) * 1001});
        std::unique_ptr<TQXReport> report =
            BuildListReport(StatisticsReportLayout("车辆维修数据统计报表", QString(), {"CAR_ID", "车辆牌号", amounts}, totals), &rows);
        const TQXReportPages produced = report->produce();
        QCOMPARE(int(produced.pages.size()), pages);
        int summaries = 0;
        for (const TQXPrintedBand &band : produced.pages.back())
            summaries += band.band->kind == TQXReportBand::Kind::Summary;
        QCOMPARE(summaries, 1);
    }
};

QTEST_MAIN(tst_StatisticsForms)
#include "tst_statisticsforms.moc"
