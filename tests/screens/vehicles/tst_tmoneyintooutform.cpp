#include "appvalues.h"
#include "carfixture.h"
#include "findeditors.h"
#include "moneyintooutreport.h"
#include "shownpreview.h"
#include "tfindformdialog.h"
#include "tmoneyintooutform.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxedit.h"
#include "tqxexcel.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxreport.h"
#include "tqxreportpages.h"
#include "tqxtreeview.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"
#include "tselectitemform.h"
#include "tselectmoneytypeform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

// The account book against a small fleet (see CarFixture) and the account categories
//   帐款类别 (G001) > 运输收入 (M1) > 货运收入 (M11); 帐款类别 > 办公费用 (M2)
// with entries made here ("M..."), a repair's ("B...") and a work task's ("C...").
class tst_TMoneyIntoOutForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TMoneyIntoOutForm> screen;

    static void addEntry(const QString &id, const QString &category, const QString &type, const QString &date,
                         const QVariant &amount, const QString &vehicle = QString(), const QString &settled = QString(),
                         const QString &status = "未审核")
    {
        const bool out = type == "支出";
        run("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,CAR_WORK_ID,MONEY_TYPE,"
            "MONEY_DATE,MONEY_NAME,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,STATUS) VALUES(?,?,'D1',?,?,?,?,?,?,?,?)",
            {id, category, vehicle.isEmpty() ? QVariant() : QVariant(vehicle), settled.isEmpty() ? QVariant() : QVariant(settled),
             type, date, "名称" + id, out ? QVariant() : amount, out ? amount : QVariant(), status});
    }

    // The find dialog: `plate` "相似" on 车辆牌号, the whole list (empty text) or cancel (null).
    void answerPlate(const QString &plate)
    {
        if (plate.isNull())
            answerFind(Find::Cancel);
        else if (plate.isEmpty())
            answerFind(Find::AllData);
        else
            answerFind(Find::Conditions, [plate](TQXFindForm &form) {
                addCondition(form, "车辆牌号", "相似", [plate](FindEditors &editors) { editors.textBox->setText(plate); });
            });
    }

    void open(int sortOption = 1, const QString &plate = QString(""))
    {
        answerChoice(sortOption);
        answerPlate(plate);
        screen = new TMoneyIntoOutForm(main.get());
        openScreen(screen, *screen->Query);
    }

    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    QStringList listed(const QString &field = "MONEY_RECORD_ID") const { return listedValues(*screen->Query, field); }

    // Makes the entry `id` the current one.
    void goTo(const QString &id)
    {
        const int row = int(listed().indexOf(id));
        QVERIFY2(row >= 0, qPrintable(id));
        screen->Query->moveTo(row);
    }

    QString stored(const QString &column, const QString &id) const
    {
        return cell("SELECT " + column + " FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = ?", {id});
    }

    // Adds an entry under the selected category with the boxes filled as given.
    void startEntry(const QString &type, const QString &amount)
    {
        screen->button_add->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        screen->Query->fieldByName("MONEY_TYPE").setAsText(type);
        screen->Query->fieldByName("MONEY_NAME").setAsText("运费");
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        screen->Query->fieldByName("COMPANY_NAME").setAsText("工程部");
        screen->QXEdit1->setText(amount);
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        grantRights(1, 4, AddRight | BrowseRight | PrintRight | VerifyRight);
        addFleet();
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE",
                      {{"M1", "运输收入", "G001", 1}, {"M11", "货运收入", "M1", 1}, {"M2", "办公费用", "G001", 2}});
        addEntry("M001", "M1", "收入", "2006-08-01", 100.1, "A3");
        addEntry("M002", "M11", "收入", "2006-08-02", 200.2, "A1");
        addEntry("M003", "M2", "支出", "2006-08-03", 50.05, "A2");
        addEntry("M004", "M2", "支出", "2006-08-04", 0.2);
    }

    void cleanup()
    {
        if (screen && screen->Query->isEditing())
            screen->Query->CancelRecord();
        tearDownScreenTest();
    }

    // The opening search cancelled shows no entry but the grid's columns; the root lists
    // every entry, a category its own and those below it; the look-ups and the amount box
    // follow the current entry.
    void treeListsSubtrees()
    {
        open(1, QString());
        QCOMPARE(screen->windowTitle(), QString("单位收支资料管理窗口"));
        QCOMPARE(screen->QXTreeView->topLevelItem(0)->text(0), QString("帐款类别"));
        QVERIFY(listed().isEmpty());
        QVERIFY(screen->Query->findField("CAR_ID"));
        // The columns in the order of the rules, not the statement's.
        QHeaderView *header = screen->DBGrid1->horizontalHeader();
        QStringList captions;
        for (int visual = 0; visual < 6; ++visual)
            captions << screen->DBGrid1->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{"状态", "帐款日期", "类别", "车辆牌号", "帐款类别", "帐款名称"}));

        select({"运输收入"});
        QCOMPARE(listed(), (QStringList{"M001", "M002"}));
        QCOMPARE(listed("CAR_ID"), (QStringList{"沪C3", "京A1"}));
        QCOMPARE(listed("MONEY_TYPE_NAME"), (QStringList{"运输收入", "货运收入"}));
        QCOMPARE(screen->QXEdit1->text(), QString("100.1"));
        select({});
        QCOMPARE(listed(), (QStringList{"M001", "M002", "M003", "M004"}));
        goTo("M003");
        QCOMPARE(screen->QXEdit1->text(), QString("50.05"));
        QCOMPARE(screen->Query->fieldByName("COMPANY_NAME").asText(), QString("运输部"));
        QVERIFY(screen->DBComboEditCar->isEnabled());
        QVERIFY(screen->DBComboEditCar->buttonEnabled());
        QCOMPARE(screen->button_check->text(), QString("审核"));
    }

    // Sorting and finding by plate run on both engines: the plate is a column of the list
    // statement and the find entry a sub-select on the vehicles.
    void plateSortAndFind()
    {
        open(2, "京");
        QCOMPARE(listed("CAR_ID"), (QStringList{"京A1", "京A2"}));
        QVERIFY2(screen->FindLine->text().contains("车辆牌号"), qPrintable(screen->FindLine->text()));
        select({"办公费用"});
        QCOMPARE(listed(), QStringList{"M003"});

        select({});
        answerPlate("");
        answerChoice(2);
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // NULL plates sort first on SQLite, last on the server.
        QStringList plates = listed("CAR_ID");
        QCOMPARE(plates.size(), 4);
        plates.removeAll(QString());
        QCOMPARE(plates, (QStringList{"京A1", "京A2", "沪C3"}));

        // Quotes, % and backslashes in the plate searched for find nothing and fail nothing.
        answerPlate("京'%\\");
        answerChoice(1);
        screen->button_find->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(listed().isEmpty());
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
    }

    // Income and expenditure by the direction list; the amount checks; the stamps.
    void addIncomeAndExpenditure()
    {
        open();
        // Adds need a category node.
        screen->button_add->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个帐款类别节点"});
        messages->clear();
        select({"运输收入", "货运收入"});

        startEntry("收入", "");
        screen->button_save->click();
        QCOMPARE(messages->warnings, QStringList{"必须输入帐款金额"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        for (const char *bad : {"0", "12a", "1.234"}) {
            messages->clear();
            screen->QXEdit1->setText(bad);
            screen->button_save->click();
            QCOMPARE(messages->warnings.size(), 1);
            QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        }
        messages->clear();
        screen->QXEdit1->setText("100");
        // Quotes, per cent signs, backslashes and Chinese in every text box.
        const QStringList awkward{"NOTE", "引号'百分号%反斜杠\\中文", "MONEY_NAME", "运费'%\\_名称",
                                  "MONEY_ID", "PZ'%\\票01", "EMPLOYEE_NAME", "王'%\\五"};
        for (qsizetype i = 0; i < awkward.size(); i += 2)
            screen->Query->fieldByName(awkward.at(i)).setAsText(awkward.at(i + 1));
        screen->button_save->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        const QString id = screen->Query->fieldByName("MONEY_RECORD_ID").asText();
        QVERIFY2(id.startsWith('M') && id.size() > 1, qPrintable(id));
        QCOMPARE(stored("MONEY_TYPE_ID", id), QString("M11"));
        QCOMPARE(stored("MONEY_INTO_NUMBER", id).toDouble(), 100.0);
        QCOMPARE(stored("COALESCE(MONEY_OUT_NUMBER, -1)", id).toDouble(), -1.0);
        QCOMPARE(stored("STATUS", id), QString("未审核"));
        QCOMPARE(stored("CREATE_NAME", id), QString("张三"));
        for (qsizetype i = 0; i < awkward.size(); i += 2)
            QCOMPARE(stored(awkward.at(i), id), awkward.at(i + 1));
        QCOMPARE(stored("COALESCE(CAR_WORK_ID, '-')", id), QString("-"));

        // Turned into an expenditure the amount moves column; negative amounts are taken.
        screen->button_edit->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        screen->Query->fieldByName("MONEY_TYPE").setAsText("支出");
        screen->QXEdit1->setText("-50");
        screen->button_save->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(stored("COALESCE(MONEY_INTO_NUMBER, -1)", id).toDouble(), -1.0);
        QCOMPARE(stored("MONEY_OUT_NUMBER", id).toDouble(), -50.0);
        QCOMPARE(stored("EDIT_NAME", id), QString("张三"));
        QCOMPARE(screen->QXEdit1->text(), QString("-50"));
    }

    // A plate typed without the picker files the entry under that vehicle; an unknown one
    // is refused; emptying the box takes the vehicle off.
    void typedPlateIsStored()
    {
        open();
        select({"办公费用"});
        startEntry("支出", "30");
        screen->Query->fieldByName("CAR_ID").setAsText("无此车");
        screen->button_save->click();
        QCOMPARE(messages->warnings, QStringList{"错误的车牌号码,车辆数据库里没有该牌号的车辆"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        messages->clear();
        screen->Query->fieldByName("CAR_ID").setAsText("沪C3");
        screen->button_save->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        const QString id = screen->Query->fieldByName("MONEY_RECORD_ID").asText();
        QCOMPARE(stored("CAR_RECORD_ID", id), QString("A3"));
        QCOMPARE(screen->Query->fieldByName("CAR_ID").asText(), QString("沪C3"));

        // Another plate typed over it moves the entry to that vehicle.
        screen->button_edit->click();
        screen->Query->fieldByName("CAR_ID").setAsText("京A2");
        screen->button_save->click();
        QCOMPARE(stored("CAR_RECORD_ID", id), QString("A2"));

        screen->button_edit->click();
        screen->Query->fieldByName("CAR_ID").setAsText("");
        screen->button_save->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(stored("COALESCE(CAR_RECORD_ID, '-')", id), QString("-"));
        QCOMPARE(screen->Query->fieldByName("CAR_ID").asText(), QString());

        // Browsing, the vehicle button shows the entry's vehicle, or says there is none.
        screen->DBComboEditCar->buttonClicked();
        QCOMPARE(messages->warnings, QStringList{"没有车辆牌号"});
        goTo("M003");
        QString shownPlate;
        onModal<TSelectCarShowForm>([&shownPlate](TSelectCarShowForm &viewer) {
            shownPlate = viewer.Query->fieldByName("CAR_ID").asText();
            viewer.reject();
        });
        screen->DBComboEditCar->buttonClicked();
        QCOMPARE(shownPlate, QString("京A2"));
    }

    // Entries of a repair ("B") or a work task ("C") are not edited here, and not deleted
    // while the repair or task they settle exists - whatever their own number.
    void sourceEntriesGuarded_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("sourceTable");
        QTest::addColumn<QString>("editRefusal");
        QTest::addColumn<QString>("deleteRefusal");
        QTest::newRow("repair cost") << "R1" << "QX_CAR_REPAIR_TABLE"
                                     << "该帐款是车辆维修保养费用,不能在这里修改,请到车辆维修保养管理窗口修改该项费用"
                                     << "该帐款是车辆维修费用,要删除该记录,请到车辆维修管理窗口删除车辆维修记录";
        QTest::newRow("repair payment") << "B9" << "QX_CAR_REPAIR_TABLE"
                                        << "该帐款是车辆维修保养费用,不能在这里修改,请到车辆维修保养管理窗口修改该项费用"
                                        << "该帐款是车辆维修费用,要删除该记录,请到车辆维修管理窗口删除车辆维修记录";
        QTest::newRow("work receipt") << "C9" << "QX_CAR_WORK_TABLE"
                                      << "该帐款是车辆工作任务的费用,不能在这里修改,请到车辆工作任务管理窗口修改该项费用"
                                      << "该帐款是车辆工作任务的费用,要删除该记录,请到车辆工作任务管理窗口删除该收费记录";
    }

    void sourceEntriesGuarded()
    {
        QFETCH(QString, entry);
        QFETCH(QString, sourceTable);
        QFETCH(QString, editRefusal);
        QFETCH(QString, deleteRefusal);
        const bool repair = sourceTable == "QX_CAR_REPAIR_TABLE";
        // The repair's own cost entry carries the repair's key; a payment or a receipt a
        // number of its own.
        const QString source = repair ? "B060831000001" : "C060831000001";
        if (repair)
            run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,CAR_RECORD_ID,REPAIR_ID,STATUS) VALUES(?,'A1','R01','未审核')", {source});
        else
            run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_ID,STATUS) VALUES(?,'A1','W01','未完工')", {source});
        const QString id = entry == "R1" ? source : (repair ? "B060831000099" : "C060831000099");
        addEntry(id, "M2", repair ? "支出" : "收入", "2006-08-05", 80, "A1", source);
        open();
        goTo(id);
        const QString before = cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE");

        screen->button_edit->click();
        QCOMPARE(messages->warnings, QStringList{editRefusal});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        messages->clear();
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(messages->warnings, QStringList{deleteRefusal});
        QVERIFY(messages->questions.isEmpty());
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), before);
        QVERIFY(listed().contains(id));

        // The source gone, the entry can be deleted here.
        run("DELETE FROM " + sourceTable + " WHERE " + (repair ? "CAR_REPAIR_ID" : "CAR_WORK_ID") + " = ?", {source});
        messages->clear();
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QVERIFY2(messages->warnings.isEmpty(), qPrintable(messages->warnings.join(';')));
        QCOMPARE(stored("COUNT(*)", id), QString("0"));
        QVERIFY(!listed().contains(id));
    }

    // Verified entries are reset with "重置" and are then editable again; "移动" refuses
    // verified entries and the root, and files the entry under the picked category.
    void verifyResetAndMove()
    {
        open();
        select({"办公费用"});
        goTo("M003");
        screen->button_check->click();
        QCOMPARE(stored("STATUS", "M003"), QString("已审核"));
        QCOMPARE(stored("VERIFY_NAME", "M003"), QString("张三"));
        QCOMPARE(screen->button_check->text(), QString("重置"));
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"状态是\"已审核\"的记录不能移动"});
        messages->clear();
        screen->button_check->click();
        QCOMPARE(stored("STATUS", "M003"), QString("未审核"));
        QCOMPARE(screen->button_check->text(), QString("审核"));

        onModal<TSelectMoneyTypeForm>([](TSelectMoneyTypeForm &picker) {
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个帐款类别节点"});
        QCOMPARE(stored("MONEY_TYPE_ID", "M003"), QString("M2"));
        messages->clear();

        onModal<TSelectMoneyTypeForm>([this](TSelectMoneyTypeForm &picker) {
            picker.tree()->setCurrentItem(nodeAt(*picker.tree(), {"运输收入"}));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(stored("MONEY_TYPE_ID", "M003"), QString("M1"));
        QCOMPARE(stored("MONEY_OUT_NUMBER", "M003").toDouble(), 50.05);
        QCOMPARE(screen->Query->fieldByName("MONEY_TYPE_NAME").asText(), QString("运输收入"));
    }

    // An entry another user changed or deleted meanwhile is not overwritten.
    void changedByAnotherUser()
    {
        open();
        select({"办公费用"});
        goTo("M003");
        screen->button_edit->click();
        run("UPDATE QX_INTO_OUT_MONEY_TABLE SET MONEY_NAME = '别人改的' WHERE MONEY_RECORD_ID = 'M003'");
        screen->QXEdit1->setText("70");
        screen->button_save->click();
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(stored("MONEY_NAME", "M003"), QString("别人改的"));
        QCOMPARE(stored("MONEY_OUT_NUMBER", "M003").toDouble(), 50.05);
        screen->button_cancel->click();

        goTo("M004");
        screen->button_edit->click();
        run("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'M004'");
        messages->clear();
        screen->QXEdit1->setText("1");
        screen->button_save->click();
        QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        QCOMPARE(stored("COUNT(*)", "M004"), QString("0"));
    }

    // The printed list ends with the balance and the two totals; the export has the 12
    // columns and the totals row under them.
    void printBalanceAndExport()
    {
        open();
        QTemporaryDir out;
        QStringList summary;
        QStringList exportFields;
        int pages = 0;
        const auto inspect = [&](TPrevForm &preview) {
            if (const QString dir = qEnvironmentVariable("RUVELO_SHOTS"); !dir.isEmpty())
                preview.grab().save(dir + "/money-print.png");
            const TQXReportPages produced = preview.report->produce();
            pages = int(produced.pages.size());
            for (const TQXPrintedBand &band : produced.pages.back()) {
                if (band.band->kind == TQXReportBand::Kind::Summary) {
                    for (const TQXPrintedItem &item : band.items) {
                        if (!item.text.isEmpty())
                            summary << item.text;
                    }
                }
            }
            for (const TExcelFieldName &entry : preview.ExcelFields)
                exportFields << entry.FieldName;
        };
        const ShownPreview shown = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(shown.shown);
        QCOMPARE(pages, 1);
        // 100.1 + 200.2 - 50.05 - 0.2, in exact cents.
        QCOMPARE(summary, (QStringList{"资金收支合计：250.05", "合计：", "300.3", "50.25"}));
        QCOMPARE(screen->IncomeTotal(), qint64(30030));
        QCOMPARE(screen->ExpenditureTotal(), qint64(5025));
        QCOMPARE(exportFields, (QStringList{"STATUS", "MONEY_DATE", "MONEY_TYPE", "MONEY_TYPE_NAME", "CAR_ID", "MONEY_NAME",
                                            "MONEY_INTO_NUMBER", "MONEY_OUT_NUMBER", "MONEY_ID", "COMPANY_NAME",
                                            "EMPLOYEE_NAME", "NOTE"}));
        QVERIFY(shown.exportShown);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("单位资金收支资料报表"));
        QCOMPARE(cells.lastRow, 6);
        QCOMPARE(cells.text("F2"), QString("沪C3"));
        QCOMPARE(cells.text("H6"), QString("300.3"));
        QCOMPARE(cells.text("I6"), QString("￥50.25"));
    }

    // A full page of 23 rows leaves the totals row to a second page; the last page holds 22
    // entries and the totals. A negative balance is printed with its sign.
    void lastPageHoldsTheTotals()
    {
        for (int i = 5; i <= 26; ++i)
            addEntry(QString("M%1").arg(i, 3, 10, QChar('0')), "M2", "支出", "2006-08-10", 20);
        open();
        QCOMPARE(listed().size(), 26);
        TQXQueryModel model(screen->Query);
        const MoneyReportTotals totals = MoneyListTotals(model);
        QCOMPARE(totals.income, qint64(30030));
        QCOMPARE(totals.expenditure, qint64(5025 + 22 * 2000));
        std::unique_ptr<TQXReport> report = BuildListReport(MoneyListLayout(totals), &model);
        const TQXReportPages pages = report->produce();
        QCOMPARE(int(pages.pages.size()), 2);
        int rowsOnLast = 0;
        QStringList summary;
        for (const TQXPrintedBand &band : pages.pages.back()) {
            if (band.band->kind == TQXReportBand::Kind::Detail)
                ++rowsOnLast;
            if (band.band->kind != TQXReportBand::Kind::Summary)
                continue;
            for (const TQXPrintedItem &item : band.items) {
                if (item.text.startsWith("资金收支合计："))
                    summary << item.text;
            }
        }
        QCOMPARE(rowsOnLast, 22);
        QCOMPARE(summary, QStringList{"资金收支合计：-189.95"});
    }
};

QTEST_MAIN(tst_TMoneyIntoOutForm)
#include "tst_tmoneyintooutform.moc"
