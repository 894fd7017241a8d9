#include "appvalues.h"
#include "carfixture.h"
#include "carworkfields.h"
#include "carworklistreport.h"
#include "cellattrdelegate.h"
#include "findeditors.h"
#include "shownpreview.h"
#include "tcarworkform.h"
#include "tprevform.h"
#include "tqxchild.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxexcel.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tqxtreeview.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"
#include "tselectitemform.h"
#include "tselectworkmneyeditform.h"
#include "tselectworktypeform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

// The work-task screen against a small fleet with work categories 工作类别 (G001) > 运输
// (W1) > 长途运输 (W11); 工作类别 > 工程 (W2): the lists of a category, adding by keyboard
// with the vehicle search, the plate check, the amount rules as typed, the numbering, the
// entry refusals, verify and reset with their guards, moving, the receipts and their
// totals, the printed list and its export.
class tst_TCarWorkForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarWorkForm> screen;

    // Opens the screen: the sort chooser takes `sortOption`, the opening search lists
    // everything or (`cancelSearch`) is cancelled.
    void open(int sortOption = 1, bool cancelSearch = false)
    {
        answerChoice(sortOption);
        answerFind(cancelSearch ? Find::Cancel : Find::AllData);
        screen = new TCarWorkForm(main.get());
        openScreen(screen, *screen->Query);
        // The working date of the moment of every add, edit and verify.
        screen->Query->Clock = [] { return QDateTime(QDate(2006, 8, 31), QTime(9, 0)); };
        // The keys go where the user clicks after the opening questions: the tree.
        backToScreen();
        screen->QXTreeView->setFocus();
        QCOMPARE(focused(), screen->QXTreeView);
    }

    // After a modal dialog the screen's window is active again (the offscreen platform
    // leaves the closed dialog active), its focus where the screen put it.
    void backToScreen() { QApplication::setActiveWindow(screen->window()); }

    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    QStringList listed(const QString &field = "WORK_ID") const { return listedValues(*screen->Query, field); }

    // Makes the task numbered `workId` current.
    void current(const QString &workId) { moveToValue(*screen->Query, "WORK_ID", workId); }

    double footer(const QString &name) const { return screen->DBGrid1->footerText(name).remove(',').toDouble(); }

    CarWorkEditor::Boxes &boxes() { return screen->Editor->Fields; }
    QString field(const QString &name) const { return screen->Query->fieldByName(name).asText(); }

    static void addTask(const QString &id, const QString &workId, const QString &vehicle, const QString &category,
                        const QString &status, const QString &start, const QString &money, const QString &owed)
    {
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,STATUS,WORK_START_DATE,"
            "WORK_START_TIME,WORK_MONEY,WORK_OWE_MONEY) VALUES(?,?,?,?,'D1',?,?,'08:30',?,?)",
            {id, workId, vehicle, category, status, start, money, owed});
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        grantRights(1, 2, AddRight | BrowseRight | PrintRight | VerifyRight);
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '任务编号'");
        addFleet();
        addCategories("QX_WORK_TYPE_TABLE", "WORK_TYPE", {{"W1", "运输", "G001", 1}, {"W11", "长途运输", "W1", 1}, {"W2", "工程", "G001", 2}});
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE", {{"M1", "运输收入", "G001"}});
        addTask("C1", "GZ001", "A1", "W1", "未完工", "2006-08-01", "500", "500");
        addTask("C2", "GZ002", "A3", "W11", "已完工", "2006-08-02", "300", "100");
        addTask("C3", "GZ003", "A2", "W2", "已完工", "2006-08-03", "200", "0");
    }

    void cleanup()
    {
        if (screen && screen->Query->isEditing())
            screen->Query->CancelRecord();
        tearDownScreenTest();
    }

    // The opening search cancelled leaves the columns without rows; a category lists its
    // tasks and those of every category below it, joined to the plate, with the names
    // looked up and the start shown as date and time.
    void categoriesListTheirSubtrees()
    {
        open(1, true);
        QCOMPARE(screen->windowTitle(), QString("车辆工作任务管理窗口"));
        QCOMPARE(screen->QXTreeView->topLevelItem(0)->text(0), QString("工作类别"));
        QVERIFY(screen->Query->isActive());
        QVERIFY(screen->Query->isEmpty());
        QVERIFY(screen->Query->findField("CAR_ID"));
        select({"运输"});
        QCOMPARE(listed(), (QStringList{"GZ001", "GZ002"}));
        QCOMPARE(listed("CAR_ID"), (QStringList{"京A1", "沪C3"}));
        QCOMPARE(field("WORK_TYPE_NAME"), QString("运输"));
        QCOMPARE(field("COMPANY_NAME"), QString("运输部"));
        QCOMPARE(field("WORK_SDATE_TIME"), QString("2006-08-01 08:30"));
        select({"运输", "长途运输"});
        QCOMPARE(listed(), QStringList{"GZ002"});
        select({});
        QCOMPARE(listed(), (QStringList{"GZ001", "GZ002", "GZ003"}));
        // The footer sums the whole list.
        QCOMPARE(footer("WORK_MONEY"), 1000.0);
        // The grid's columns in the screen's order.
        QStringList shown;
        const QHeaderView *header = screen->DBGrid1->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!screen->DBGrid1->isColumnHidden(column))
                shown << screen->DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(shown, (QStringList{"状态", "工作编号", "起始时间", "结束时间", "车辆牌号", "工作类别", "收费单价", "工作次数",
                                     "收费金额", "已收金额", "未收金额", "工作地点", "工作任务", "工作单位", "联系人员", "联系电话",
                                     "部门名称", "备注", "审核人员", "审核日期", "修改人员", "修改日期", "建档人员", "建档日期"}));
    }

    // Adding where no task can be filed: only the root in the tree, or the root selected.
    void addRefusals()
    {
        open();
        press(Qt::Key_F5);
        QCOMPARE(messages->warnings, QStringList{"必须选择一个工作类别节点"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        screen->close();
        run("DELETE FROM QX_WORK_TYPE_TABLE");
        messages->clear();
        open();
        press(Qt::Key_F5);
        QCOMPARE(messages->warnings,
                 QStringList{"请先打开基本数据录入编辑菜单下的车辆工作类别录入编辑窗口，录入车辆类别资料"});
    }

    // A task typed in: the plate searched with Enter takes the one match, the amount
    // follows price × count, awkward characters are stored as typed; the task is filed
    // under the selected category with the creation stamps.
    void addTaskByKeyboard()
    {
        open();
        select({"运输", "长途运输"});
        press(Qt::Key_F5);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QVERIFY(!screen->TreePanel->isEnabled());
        QCOMPARE(focused(), boxes().WorkId);
        QCOMPARE(field("STATUS"), QString("未完工"));
        QCOMPARE(field("WORK_START_DATE"), QString("2006-08-31"));
        type("GZ100");
        press(Qt::Key_Return);
        QCOMPARE(focused(), boxes().CarId);
        type("沪C");
        press(Qt::Key_Return);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(field("CAR_ID"), QString("沪C3"));
        QCOMPARE(field("CAR_RECORD_ID"), QString("A3"));
        QCOMPARE(field("COMPANY_NAME"), QString("一车队"));
        QCOMPARE(focused(), boxes().StartDate);

        const QString content = "运'砂%石\\料";
        typeInto(boxes().StartTime, "07:45");
        typeInto(boxes().Content, content);
        typeInto(boxes().Price, "12.5");
        typeInto(boxes().Number, "3");
        QCOMPARE(field("WORK_MONEY"), QString("37.5"));
        QCOMPARE(field("WORK_OWE_MONEY"), QString("37.5"));
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QVERIFY(screen->TreePanel->isEnabled());
        QCOMPARE(cell("SELECT WORK_TYPE_ID || '|' || CAR_RECORD_ID || '|' || COMPANY_ID || '|' || STATUS || '|' || "
                      "CREATE_NAME || '|' || WORK_START_TIME FROM QX_CAR_WORK_TABLE WHERE WORK_CONTENT = ?",
                      {content}),
                 QString("W11|A3|D11|未完工|张三|07:45"));
        QVERIFY(cell("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ100'").startsWith('C'));
        QCOMPARE(cell("SELECT WORK_MONEY FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ100'").toDouble(), 37.5);
        // The footer follows the saved task.
        QCOMPARE(footer("WORK_MONEY"), 337.5);

        // The task is found again by its awkward text.
        onModal<TSelectItemForm>([](TSelectItemForm &form) { form.confirm(); });
        onModal<TQXFindForm>([content](TQXFindForm &form) {
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("工作任务"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("等于"));
            editors.textBox->setText(content);
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(listed(), QStringList{"GZ100"});

        // A second task under the same number is refused by its check, with its own message.
        backToScreen();
        press(Qt::Key_F5);
        type("GZ100");
        press(Qt::Key_Return);
        type("沪C");
        press(Qt::Key_Return);
        messages->clear();
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"已有此工作任务编号,任务编号重复"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        press(Qt::Key_F9);
    }

    // The vehicle search: no match, several matches (the picker, also for one match from
    // the button); the viewer shows the task's vehicle.
    void vehicleSearchAndViewer()
    {
        open();
        select({"工程"});
        press(Qt::Key_F5);
        typeInto(boxes().CarId, "粤");
        press(Qt::Key_Return);
        QCOMPARE(messages->warnings, QStringList{"车辆数据库中找不到符合查找条件的车辆"});
        QCOMPARE(focused(), boxes().CarId);
        messages->clear();

        typeInto(boxes().CarId, "京A");
        onModal<TSelectCarForm>([](TSelectCarForm &picker) {
            QCOMPARE(picker.Query->recordCount(), 2);
            picker.Query->moveTo(1);
            picker.accept();
        });
        press(Qt::Key_Return);
        backToScreen();
        QCOMPARE(field("CAR_RECORD_ID"), QString("A2"));
        QCOMPARE(field("COMPANY_ID"), QString("D2"));
        QCOMPARE(focused(), boxes().StartDate);
        bool shown = false;
        onModal<TSelectCarForm>([&shown](TSelectCarForm &picker) {
            shown = true;
            picker.reject();
        });
        boxes().CarId->buttonClicked();
        QVERIFY(shown);
        QCOMPARE(field("CAR_RECORD_ID"), QString("A2"));
        backToScreen();
        press(Qt::Key_F9);

        QString viewed;
        onModal<TSelectCarShowForm>([&viewed, this](TSelectCarShowForm &viewer) {
            QVERIFY(!screen->SpeedButton1->isEnabled());
            viewed = viewer.Query->fieldByName("CAR_NAME").asText();
            viewer.reject();
        });
        screen->SpeedButton1->click();
        QCOMPARE(viewed, QString("东风"));
        QVERIFY(screen->SpeedButton1->isEnabled());
    }

    // The plate check: a typed plate that is no vehicle is refused, one that is files the
    // task under it (its department stays); no plate at all is no vehicle.
    void plateCheck()
    {
        open();
        select({"工程"});
        press(Qt::Key_F5);
        boxes().WorkId->setText("GZ200");
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"CAR_RECORD_ID必须有一个值"});
        messages->clear();
        typeInto(boxes().CarId, "京Z9");
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"错误的车牌号码,车辆数据库里没有该牌号的车辆"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        messages->clear();
        typeInto(boxes().CarId, "京A1");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT CAR_RECORD_ID || COMPANY_ID FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ200'"), QString("A1D2"));

        // Typed over on a stored task: the task moves to that vehicle, its department stays.
        current("GZ003");
        press(Qt::Key_F6);
        QCOMPARE(messages->warnings.size(), 1);
        QVERIFY(messages->warnings.first().contains("已完工"));
        messages->clear();
        select({"运输"});
        current("GZ001");
        press(Qt::Key_F6);
        typeInto(boxes().CarId, "沪C3");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT CAR_RECORD_ID || COMPANY_ID FROM QX_CAR_WORK_TABLE WHERE WORK_ID = 'GZ001'"), QString("A3D1"));
    }

    // The amount rules as the boxes are typed: price × count, amount ÷ count while the
    // amount box is typed, outstanding = amount − received; count 0 leaves the price.
    void amountRulesAsTyped_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("amount");  // typed after price and count (empty: not typed)
        QTest::addColumn<QString>("wantPrice");
        QTest::addColumn<QString>("wantAmount");
        QTest::addColumn<QString>("wantOwed");
        // 40 has been received.
        QTest::newRow("price times count") << "12.5" << "3" << "" << "12.5" << "37.5" << "-2.5";
        QTest::newRow("amount over count") << "" << "3" << "100" << "33.33" << "100" << "60";
        QTest::newRow("count 0 keeps the price") << "8" << "0" << "100" << "8" << "100" << "60";
        QTest::newRow("exact cents") << "1.15" << "0.5" << "" << "1.15" << "0.58" << "-39.42";
    }
    void amountRulesAsTyped()
    {
        QFETCH(QString, price);
        QFETCH(QString, count);
        QFETCH(QString, amount);
        QFETCH(QString, wantPrice);
        QFETCH(QString, wantAmount);
        QFETCH(QString, wantOwed);
        run("UPDATE QX_CAR_WORK_TABLE SET WORK_PAY_MONEY = 40 WHERE CAR_WORK_ID = 'C1'");
        open();
        select({"运输"});
        current("GZ001");
        press(Qt::Key_F6);
        if (!price.isEmpty())
            typeInto(boxes().Price, price);
        typeInto(boxes().Number, count);
        if (!amount.isEmpty())
            typeInto(boxes().Money, amount);
        // Leaving the last box stores its text.
        boxes().Note->setFocus();
        QCOMPARE(field("WORK_PRICE").toDouble(), wantPrice.toDouble());
        QCOMPARE(field("WORK_MONEY").toDouble(), wantAmount.toDouble());
        QCOMPARE(field("WORK_OWE_MONEY").toDouble(), wantOwed.toDouble());
    }

    // What a save refuses before writing: a time outside the day, an end before the
    // start, three decimals, letters in an amount. The task stays in edit.
    void badEntriesRefused_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");  // empty: a failure reported by the handler
        QTest::newRow("time") << "WORK_START_TIME" << "25:99" << "错误的起始时间,正确的起始时间格式是:\"08:30\" ";
        QTest::newRow("end before start") << "WORK_END_DATE" << "2006-07-31" << "结束日期不能早于起始日期";
        QTest::newRow("three decimals") << "WORK_PRICE" << "1.005" << "收费单价最多只能有两位小数";
        QTest::newRow("letters") << "WORK_MONEY" << "12a" << "";
    }
    void badEntriesRefused()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, value);
        QFETCH(QString, message);
        open();
        select({"运输"});
        current("GZ001");
        press(Qt::Key_F6);
        screen->Query->fieldByName(fieldName).setAsText(value);
        press(Qt::Key_F8);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(messages->all.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(messages->warnings, QStringList{message});
        press(Qt::Key_F9);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1' AND WORK_START_TIME = '08:30' AND "
                      "WORK_END_DATE IS NULL AND WORK_PRICE IS NULL AND WORK_MONEY = 500 AND EDIT_NAME IS NULL"),
                 QString("1"));
    }

    // With task numbering on, the number is drawn on add, its box is read-only and adding
    // starts in the plate box.
    void numberingDrawsTheTaskNumber()
    {
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '任务编号'");
        open();
        QVERIFY(screen->NumbersGenerated());
        select({"工程"});
        press(Qt::Key_F5);
        QCOMPARE(focused(), boxes().CarId);
        QVERIFY(boxes().WorkId->isReadOnly());
        QCOMPARE(field("WORK_ID").size(), 10);
        // A plate typed whole is searched with Enter: the one vehicle fills plate and department.
        type("京A2");
        press(Qt::Key_Return);
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT WORK_ID FROM QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID = 'A2' AND COMPANY_ID = 'D2'"),
                 field("WORK_ID"));
    }

    // Verify completes the task and reset reopens it; a completed task is neither edited nor
    // deleted; the rows are coloured by status and outstanding amount.
    void verifyResetAndColours()
    {
        open();
        select({"运输"});
        current("GZ001");
        QCOMPARE(screen->button_check->text(), QString("审核"));
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS || VERIFY_NAME || VERIFY_DATE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"),
                 QString("已完工张三2006-08-31"));
        QCOMPARE(screen->button_check->text(), QString("重置"));
        // Verify's edit closed the tree panel for a moment: the clerk goes to the list.
        screen->DBGrid1->setFocus();
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings.size(), 1);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("1"));
        messages->clear();
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("未完工"));
        QCOMPARE(screen->button_check->text(), QString("审核"));

        select({});
        const auto colours = [this](const QString &workId, bool selected) {
            current(workId);
            GridCell gridCell{screen->Query, screen->Query->currentRow(), 0, "STATUS", selected, false};
            TCellAttr attr;
            CarWorkFields::ApplyRowColours(gridCell, attr);
            return (attr.Background.isValid() ? attr.Background.name() : QString("-")) + ' '
                + (attr.FontColor.isValid() && selected ? attr.FontColor.name() : QString("-"));
        };
        QCOMPARE(colours("GZ001", false), QString("#98fce0 -"));
        QCOMPARE(colours("GZ001", true), QString("- #05af81"));
        QCOMPARE(colours("GZ002", false), QString("#ffddff -"));
        QCOMPARE(colours("GZ002", true), QString("- #fb7d00"));
        QCOMPARE(colours("GZ003", false), QString("- -"));
    }

    // "移动": the root is refused, another category files the task there without edit
    // stamps; an empty list has nothing to move.
    void moveToAnotherCategory()
    {
        open();
        select({"运输"});
        current("GZ002");
        onModal<TSelectWorkTypeForm>([](TSelectWorkTypeForm &picker) {
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个工作类别节点"});
        messages->clear();
        onModal<TSelectWorkTypeForm>([this](TSelectWorkTypeForm &picker) {
            picker.tree()->setCurrentItem(nodeAt(*picker.tree(), {"工程"}));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT WORK_TYPE_ID || '|' || COALESCE(EDIT_NAME,'') FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C2'"),
                 QString("W2|"));
        QCOMPARE(field("WORK_TYPE_NAME"), QString("工程"));

        select({"运输", "长途运输"});
        QVERIFY(screen->Query->isEmpty());
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"没有车辆工作记录"});
    }

    // "收款资料": a receipt booked in the dialog sets the task's received and outstanding
    // amounts; the task cannot be deleted while it has the receipt; once the receipt is
    // deleted it can. Without a task the dialog is refused.
    void receiptsSetTotalsAndGuardTheDelete()
    {
        open();
        select({"运输"});
        current("GZ001");
        onModal<TSelectWorkMneyEditForm>([this](TSelectWorkMneyEditForm &dialog) {
            QVERIFY(!screen->SpeedButton2->isEnabled());
            QCOMPARE(dialog.Plate, QString("京A1"));
            QTest::keyClick(dialog.DBGrid, Qt::Key_F5);
            dialog.Query->fieldByName("MONEY_TYPE").setAsText("收入");
            dialog.Query->fieldByName("MONEY_NAME").setAsText("运费");
            dialog.Query->fieldByName("MONEY_TYPE_ID").setAsText("M1");
            dialog.QXEdit1->selectAll();
            for (const QChar c : QString("120.5"))
                QTest::sendKeyEvent(QTest::Click, dialog.QXEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(dialog.QXEdit1, Qt::Key_F8);
            dialog.reject();
        });
        screen->SpeedButton2->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(screen->SpeedButton2->isEnabled());
        QCOMPARE(field("WORK_PAY_MONEY"), QString("120.5"));
        QCOMPARE(field("WORK_OWE_MONEY"), QString("379.5"));
        QCOMPARE(cell("SELECT WORK_OWE_MONEY FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'").toDouble(), 379.5);
        QCOMPARE(footer("WORK_PAY_MONEY"), 120.5);

        backToScreen();
        screen->DBGrid1->setFocus();
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings, QStringList{"有该车辆工作任务的收款记录,该车辆工作任务不能删除"});
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("1"));
        messages->clear();
        run("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = 'C1'");
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("0"));

        select({"运输", "长途运输"});
        run("DELETE FROM QX_CAR_WORK_TABLE");
        screen->Query->CloseQuery();
        select({"工程"});
        messages->clear();
        screen->SpeedButton2->click();
        QCOMPARE(messages->warnings, QStringList{"没有车辆工作纪录，不能有收款纪录"});
    }

    // A task deleted by another user while it is edited: the save says so and the edit stays.
    void taskDeletedByAnotherUser()
    {
        open();
        select({"运输"});
        current("GZ001");
        press(Qt::Key_F6);
        screen->Query->fieldByName("NOTE").setAsText("加急");
        db->secondConnection().run("DELETE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'");
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(field("NOTE"), QString("加急"));
    }

    // The printed list with a task text of 21 bytes broken in the smaller font and one of
    // 20 on one line; totals under the list and in the 18-column export.
    void printAndExport()
    {
        run("UPDATE QX_CAR_WORK_TABLE SET WORK_CONTENT = '运输砂石料一二三四五X', WORK_NUMBER = 2, WORK_PAY_MONEY = 400 "
            "WHERE CAR_WORK_ID = 'C1'");
        run("UPDATE QX_CAR_WORK_TABLE SET WORK_CONTENT = '运输砂石料一二三四五', WORK_NUMBER = 1.5, WORK_PAY_MONEY = 200 "
            "WHERE CAR_WORK_ID = 'C2'");
        open();
        select({"运输"});
        QTemporaryDir out;
        QStringList exportFields;
        QStringList printed;
        int pages = 0;
        const auto inspect = [&](TPrevForm &preview) {
            const TQXReportPages produced = preview.report->produce();
            pages = int(produced.pages.size());
            for (const auto &page : produced.pages) {
                for (const TQXPrintedBand &band : page) {
                    for (const TQXPrintedItem &item : band.items)
                        printed << item.text + '@' + QString::number(item.font.pointSizeF());
                }
            }
            for (const TExcelFieldName &entry : preview.ExcelFields)
                exportFields << entry.FieldName;
        };
        const ShownPreview shown = ShownPreview::capture([this] { screen->button_print->click(); }, out.path(), 0, inspect);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(shown.shown);
        QCOMPARE(pages, 1);
        QVERIFY2(printed.contains("运输砂石料一二三四五\nX@8"), qPrintable(printed.join('|')));
        QVERIFY2(printed.contains("运输砂石料一二三四五@9"), qPrintable(printed.join('|')));
        QVERIFY(printed.contains("合计：@9"));
        QVERIFY2(printed.contains("3.5@9") && printed.contains("800@9") && printed.contains("600@9"), qPrintable(printed.join('|')));
        QCOMPARE(exportFields.size(), 18);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("车辆工作任务资料"));
        QCOMPARE(cells.lastRow, 4);
        QCOMPARE(cells.row(1).mid(1, 3), (QStringList{"状态", "车辆牌号", "工作编号"}));
        QCOMPARE(cells.row(4).mid(14, 4), (QStringList{"3.5", "800", "￥600", "￥600"}));
    }
};

QTEST_MAIN(tst_TCarWorkForm)
#include "tst_tcarworkform.moc"
