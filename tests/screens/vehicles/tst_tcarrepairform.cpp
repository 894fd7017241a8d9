/*
 * Drives the vehicle repair screen through its keyboard keys, buttons and modal dialogs against a
 * seeded database and checks the dataset, the grid, the messages shown and the stored rows.
 * CarFixture supplies the database, the message recorder, the modal answer queue and the key
 * helpers. `init` seeds a fleet, a category tree and three repairs before each test, and `cleanup`
 * drops any open edit before the screen is torn down. Each test first calls `open`, which queues
 * the answers to the opening dialogs before the screen is built, then selects a tree node and acts
 * on the listed rows.
 */
#include "appvalues.h"
#include "carfixture.h"
#include "carrepairfields.h"
#include "cellattrdelegate.h"
#include "findeditors.h"
#include "shownpreview.h"
#include "tcarrepairform.h"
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
#include "tselectitemform.h"
#include "tselectrepairmneyeditform.h"
#include "tselectrepairtypeform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The repair screen against a small fleet with repair categories 维修类别 (G001) > 发动机
// (R1) > 大修 (R11); 维修类别 > 轮胎 (R2): the lists of a category, adding with the vehicle
// search, the plate check, the amount rules as typed, the numbering, the entry refusals,
// verify and reset of the status alone, moving, the payments and the delete guard, the
// printed list and its export.
class tst_TCarRepairForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarRepairForm> screen;

    // Opens the screen: the sort chooser takes its first option, the opening search lists
    // everything or (`cancelSearch`) is cancelled.
    void open(bool cancelSearch = false)
    {
        // The answers are queued before the screen is constructed because the sort chooser and the
        // opening search appear while it opens, and nothing could answer them afterwards.
        answerChoice(1);
        answerFind(cancelSearch ? Find::Cancel : Find::AllData);
        screen = new TCarRepairForm(main.get());
        openScreen(screen, *screen->Query);
        // The clock is pinned after opening, so every drawn date, such as the new repair's date
        // and the verify date, reads 2006-08-31; the keys drawn from it stay repeatable across
        // runs.
        screen->Query->Clock = [] { return QDateTime(QDate(2006, 8, 31), QTime(9, 0)); };
        backToScreen();
        screen->QXTreeView->setFocus();
    }

    // Key presses go to the active window, so after a modal picker or dialog closes the screen
    // must be made active again before the next key.
    void backToScreen() { QApplication::setActiveWindow(screen->window()); }

    // An empty path selects the top node of the tree, which lists every repair.
    void select(const QStringList &path) { selectNode(*screen->QXTreeView, nodeAt(*screen->QXTreeView, path)); }

    // Returns one column of the dataset's rows in listed order, for comparison with an expected
    // list.
    QStringList listed(const QString &field = "REPAIR_ID") const { return listedValues(*screen->Query, field); }

    void current(const QString &repairId) { moveToValue(*screen->Query, "REPAIR_ID", repairId); }

    // Strips thousands separators before parsing, so a footer showing "1,234.5" reads as 1234.5; a
    // footer that cannot be parsed reads as 0.
    double footer(const QString &name) const { return screen->DBGrid1->footerText(name).remove(',').toDouble(); }

    // The screen's edit boxes, used both to type into and to check which box has focus.
    CarRepairEditor::Boxes &boxes() { return screen->Editor->Fields; }
    QString field(const QString &name) const { return screen->Query->fieldByName(name).asText(); }

    // Seeds one repair with no payment: the total and the unpaid amount are both material plus
    // labour, so "120" and "80" store 200 in each and 0 as paid; the company and the part are
    // fixed for every seeded row.
    static void addRepair(const QString &id, const QString &repairId, const QString &vehicle, const QString &category,
                          const QString &status, const QString &date, const QString &material, const QString &labour)
    {
        run("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,STATUS,"
            "CAR_REPAIR_DATE,CAR_REPAIR_PART,CAR_HARDWARE_MONEY,CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,"
            "CAR_REPAIR_OWE_MONEY) VALUES(?,?,?,?,'D1',?,?,'轮胎',?,?,?,0,?)",
            {id, repairId, vehicle, category, status, date, material, labour, material.toDouble() + labour.toDouble(),
             material.toDouble() + labour.toDouble()});
    }

private slots:
    // Each row added here is QtTest global data, so every test below runs once for each database
    // backend.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest();
        // Grants every right the screen checks here (add, edit, delete, browse, print, verify), so
        // no refusal below comes from missing rights.
        grantRights(1, 3, AddRight | EditRight | DeleteRight | BrowseRight | PrintRight | VerifyRight);
        // Numbering is switched off so repair numbers are typed; only the numbering test switches
        // it back on.
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '维修编号'");
        addFleet();
        // R1 and R2 sit under the top category G001 and R11 sits under R1, so selecting R1 lists
        // R11's repairs as well.
        addCategories("QX_REPAIR_TYPE_TABLE", "REPAIR_TYPE", {{"R1", "发动机", "G001", 1}, {"R11", "大修", "R1", 1}, {"R2", "轮胎", "G001", 2}});
        addCategories("QX_MONEY_INTO_OUT_TYPE_TABLE", "MONEY_TYPE", {{"M1", "维修支出", "G001"}});
        // Totals of 200, 350 and 10; only B2 is verified, and it is filed under R11, the child of
        // R1.
        addRepair("B1", "WX001", "A1", "R1", "未审核", "2006-08-01", "120", "80");
        addRepair("B2", "WX002", "A3", "R11", "已审核", "2006-08-02", "300", "50");
        addRepair("B3", "WX003", "A2", "R2", "未审核", "2006-08-03", "10", "0");
    }

    void cleanup()
    {
        // An edit left open by a failed check is cancelled first, so the teardown does not meet a
        // pending insert or edit.
        if (screen && screen->Query->isEditing())
            screen->Query->CancelRecord();
        tearDownScreenTest();
    }

    // The opening search cancelled leaves the columns without rows; a category lists its
    // repairs and those below it, joined to the plate; the grid shows the screen's columns.
    void categoriesListTheirSubtrees()
    {
        open(true);
        QCOMPARE(screen->windowTitle(), QString("车辆维修资料管理窗口"));
        QCOMPARE(screen->QXTreeView->topLevelItem(0)->text(0), QString("维修类别"));
        QVERIFY(screen->Query->isEmpty());
        select({"发动机"});
        QCOMPARE(listed(), (QStringList{"WX001", "WX002"}));
        QCOMPARE(listed("CAR_ID"), (QStringList{"京A1", "沪C3"}));
        QCOMPARE(field("REPAIR_TYPE_NAME"), QString("发动机"));
        // The top node lists all three repairs, so the footer sums 200 + 350 + 10 = 560.
        select({});
        QCOMPARE(listed(), (QStringList{"WX001", "WX002", "WX003"}));
        QCOMPARE(footer("CAR_REPAIR_MONEY"), 560.0);
        QStringList shown;
        const QHeaderView *header = screen->DBGrid1->horizontalHeader();
        // Walking visual positions and skipping hidden columns checks both the order the user sees
        // and which columns are hidden.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!screen->DBGrid1->isColumnHidden(column))
                shown << screen->DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(shown, (QStringList{"状态", "维修编号", "维修日期", "车辆牌号", "维修类别", "维修地点", "维修部位", "维修人员",
                                     "维修材料", "材料费用", "人工费用", "合计费用", "已付金额", "未付金额", "部门名称",
                                     "经办人员", "备注", "审核人员", "审核日期", "修改人员", "修改日期", "建档人员", "建档日期"}));
    }

    // Adding: no node and the root are refused with their own messages; a repair typed in
    // takes its vehicle from the picker (shown also for one match), its category from the
    // tree; awkward characters are stored and found exactly.
    void addRepairByKeyboard()
    {
        open();
        select({});
        // F5 adds and F8 saves further down; with the top node selected, the add is refused before
        // any record opens.
        press(Qt::Key_F5);
        QCOMPARE(messages->warnings, QStringList{"必须选择一个维修类别节点"});
        messages->clear();
        select({"发动机", "大修"});
        press(Qt::Key_F5);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QCOMPARE(focused(), boxes().RepairId);
        QCOMPARE(field("STATUS"), QString("未审核"));
        QCOMPARE(field("CAR_REPAIR_DATE"), QString("2006-08-31"));
        // The record key is drawn on add, before any box is typed.
        QVERIFY(field("CAR_REPAIR_ID").startsWith('B'));
        type("WX100");
        typeInto(boxes().CarId, "沪C");
        bool pickerShown = false;
        // The handler is registered before Return is pressed, because the picker is modal and
        // opens inside that key press; it opens even though "沪C" matches only one vehicle, A3.
        onModal<TSelectCarForm>([&pickerShown](TSelectCarForm &picker) {
            pickerShown = true;
            QCOMPARE(picker.Query->recordCount(), 1);
            picker.accept();
        });
        press(Qt::Key_Return);
        backToScreen();
        QVERIFY(pickerShown);
        QCOMPARE(field("CAR_RECORD_ID"), QString("A3"));
        QCOMPARE(field("COMPANY_NAME"), QString("一车队"));
        // After the picker, focus moves to the company box, past the plate.
        QCOMPARE(focused(), boxes().Company);

        // A quote, a percent sign and a backslash are characters with meaning in SQL literals and
        // LIKE patterns; the row must still be found by the exact value, both through the bound
        // query and through the find form below.
        const QString hardware = "刹'车%片\\左";
        typeInto(boxes().Part, "刹车");
        typeInto(boxes().Hardware, hardware);
        typeInto(boxes().MaterialMoney, "120");
        typeInto(boxes().LabourMoney, "80");
        // Leaving the amount boxes commits them, which is when the total, 120 + 80 = 200, and the
        // unpaid amount, 200 − 0 paid, are worked out.
        boxes().Note->setFocus();
        QCOMPARE(boxes().TotalMoney->text(), QString("200"));
        QCOMPARE(field("CAR_REPAIR_OWE_MONEY").toDouble(), 200.0);
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT REPAIR_TYPE_ID || '|' || CAR_RECORD_ID || '|' || CREATE_NAME FROM QX_CAR_REPAIR_TABLE "
                      "WHERE CAR_REPAIR_HARDWARE = ?",
                      {hardware}),
                 QString("R11|A3|张三"));

        // The find button first shows an item chooser, which is confirmed as offered, and then the
        // find form, which is filled with one "等于" condition on the hardware field.
        onModal<TSelectItemForm>([](TSelectItemForm &form) { form.confirm(); });
        onModal<TQXFindForm>([hardware](TQXFindForm &form) {
            FindEditors &editors = form.editors();
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText("维修材料"));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("等于"));
            editors.textBox->setText(hardware);
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(listed(), QStringList{"WX100"});
    }

    // The plate check: a typed plate that is no vehicle is refused, one that is files the
    // repair under it.
    void plateCheck()
    {
        open();
        select({"轮胎"});
        press(Qt::Key_F5);
        boxes().RepairId->setText("WX200");
        // The company and the part are set through the dataset rather than typed, so the only
        // thing left to refuse on save is the plate.
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        screen->Query->fieldByName("CAR_REPAIR_PART").setAsText("车灯");
        typeInto(boxes().CarId, "京Z9");
        press(Qt::Key_F8);
        // The refused save leaves the insert open, so the plate can be corrected and saved again
        // without losing what was typed.
        QCOMPARE(messages->warnings, QStringList{"错误的车牌号码,车辆数据库里没有该牌号的车辆"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        messages->clear();
        typeInto(boxes().CarId, "京A2");
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT CAR_RECORD_ID FROM QX_CAR_REPAIR_TABLE WHERE REPAIR_ID = 'WX200'"), QString("A2"));
        // A repeated repair number is refused (the record key drawn a minute later).
        screen->Query->Clock = [] { return QDateTime(QDate(2006, 8, 31), QTime(9, 1)); };
        press(Qt::Key_F5);
        boxes().RepairId->setText("WX200");
        screen->Query->fieldByName("COMPANY_ID").setAsText("D2");
        screen->Query->fieldByName("CAR_REPAIR_PART").setAsText("车灯");
        typeInto(boxes().CarId, "京A2");
        press(Qt::Key_F8);
        // The refusal returns focus to the repair number box, the field to change.
        QCOMPARE(messages->warnings, QStringList{"已有此维修编号,维修编号重复"});
        QCOMPARE(focused(), boxes().RepairId);
    }

    // The amount rules as the boxes are typed: material + labour = total, total − paid =
    // unpaid, in exact cents.
    void amountRulesAsTyped_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("labour");
        QTest::addColumn<QString>("wantTotal");
        QTest::addColumn<QString>("wantUnpaid");
        // 50 has been paid.
        QTest::newRow("120 + 80") << "120" << "80" << "200" << "150";
        QTest::newRow("labour changed") << "120" << "100" << "220" << "170";
        QTest::newRow("tenths exactly") << "0.1" << "0.2" << "0.3" << "-49.7";
        // Each half alone would round to 0.01, giving a total of 0.02; only rounding after the sum
        // gives 0.01.
        QTest::newRow("rounded once after the sum") << "0.005" << "0.005" << "0.01" << "-49.99";
        QTest::newRow("labour cleared") << "99.99" << "" << "99.99" << "49.99";
    }
    void amountRulesAsTyped()
    {
        QFETCH(QString, material);
        QFETCH(QString, labour);
        QFETCH(QString, wantTotal);
        QFETCH(QString, wantUnpaid);
        // Paying 50 before opening makes the unpaid amount differ from the total in every row.
        run("UPDATE QX_CAR_REPAIR_TABLE SET CAR_REPAIR_PAY_MONEY = 50 WHERE CAR_REPAIR_ID = 'B1'");
        open();
        select({"发动机"});
        current("WX001");
        press(Qt::Key_F6);
        typeInto(boxes().MaterialMoney, material);
        typeInto(boxes().LabourMoney, labour);
        boxes().Note->setFocus();
        // The stored numbers are exact: no binary remainder of 0.1 + 0.2 reaches the fields.
        QCOMPARE(boxes().TotalMoney->text(), wantTotal);
        QCOMPARE(field("CAR_REPAIR_OWE_MONEY"), wantUnpaid);
    }

    // What a save refuses: three decimals in a typed amount, letters. The repair stays in edit.
    void badAmountsRefused_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("value");
        // Letters are rejected by the field handler rather than by a save check, so for that row
        // only the count of messages is compared.
        QTest::addColumn<QString>("message");  // empty: a failure reported by the handler
        QTest::newRow("three decimals") << "CAR_HARDWARE_MONEY" << "1.005" << "材料费用最多只能有两位小数";
        QTest::newRow("unpaid typed with three decimals") << "CAR_REPAIR_OWE_MONEY" << "3.141" << "未付金额最多只能有两位小数";
        QTest::newRow("letters") << "CAR_SERVER_MONEY" << "12a" << "";
    }
    void badAmountsRefused()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, value);
        QFETCH(QString, message);
        open();
        select({"发动机"});
        current("WX001");
        press(Qt::Key_F6);
        screen->Query->fieldByName(fieldName).setAsText(value);
        press(Qt::Key_F8);
        // A refused save leaves the record in edit rather than posting it or dropping it.
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(messages->all.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(messages->warnings, QStringList{message});
        // After F9 cancels, the stored amounts must still be the seeded 120, 80 and 200 and no
        // editor name may be set, which shows nothing was written.
        press(Qt::Key_F9);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1' AND CAR_HARDWARE_MONEY = 120 AND "
                      "CAR_SERVER_MONEY = 80 AND CAR_REPAIR_OWE_MONEY = 200 AND EDIT_NAME IS NULL"),
                 QString("1"));
    }

    // With repair numbering on, the number is drawn on add, its box is read-only and adding
    // starts in the date box.
    void numberingDrawsTheRepairNumber()
    {
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '维修编号'");
        open();
        // The numbering setting is read when the screen opens, so it is changed before `open`.
        QVERIFY(screen->NumbersGenerated());
        select({"轮胎"});
        press(Qt::Key_F5);
        QCOMPARE(focused(), boxes().Date);
        QVERIFY(boxes().RepairId->isReadOnly());
        // The drawn repair number has exactly ten characters.
        QCOMPARE(field("REPAIR_ID").size(), 10);
    }

    // Verify and reset change the status alone (no account entry); a verified repair is
    // neither edited, deleted nor moved; unverified rows are green.
    void verifyResetMoveAndColours()
    {
        open();
        select({"发动机"});
        current("WX001");
        QCOMPARE(screen->button_check->text(), QString("审核"));
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS || VERIFY_NAME || VERIFY_DATE FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"),
                 QString("已审核张三2006-08-31"));
        // Verifying must not book anything in the money table, which starts empty.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_INTO_OUT_MONEY_TABLE"), QString("0"));
        // Once verified, the same button reads as reset.
        QCOMPARE(screen->button_check->text(), QString("重置"));
        // F7 deletes only from the grid, so focus moves there first; the verified repair is
        // refused with a message that names its status.
        screen->DBGrid1->setFocus();
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings.size(), 1);
        QVERIFY(messages->warnings.first().contains("已审核"));
        messages->clear();
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"状态是\"已审核\"的记录不能移动"});
        messages->clear();
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"), QString("未审核"));

        // Moved: the root is refused, another category takes it.
        onModal<TSelectRepairTypeForm>([](TSelectRepairTypeForm &picker) {
            // Picking the top node of the category picker is refused with the same message as
            // adding at the top node.
            picker.tree()->setCurrentItem(picker.tree()->topLevelItem(0));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个维修类别节点"});
        messages->clear();
        onModal<TSelectRepairTypeForm>([this](TSelectRepairTypeForm &picker) {
            picker.tree()->setCurrentItem(nodeAt(*picker.tree(), {"轮胎"}));
            picker.okButton()->click();
        });
        screen->Button_Other->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QCOMPARE(cell("SELECT REPAIR_TYPE_ID FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"), QString("R2"));

        select({});
        // Returns "background font", with "-" for a colour that is not set; the font colour is
        // counted only for a selected row.
        const auto colours = [this](const QString &repairId, bool selected) {
            current(repairId);
            GridCell gridCell{screen->Query, screen->Query->currentRow(), 0, "STATUS", selected, false};
            TCellAttr attr;
            CarRepairFields::ApplyRowColours(gridCell, attr);
            return (attr.Background.isValid() ? attr.Background.name() : QString("-")) + ' '
                + (attr.FontColor.isValid() && selected ? attr.FontColor.name() : QString("-"));
        };
        // An unverified row gets a background when not selected and a font colour only when
        // selected; the verified WX002 gets neither.
        QCOMPARE(colours("WX001", false), QString("#98fce0 -"));
        QCOMPARE(colours("WX001", true), QString("- #05af81"));
        QCOMPARE(colours("WX002", false), QString("- -"));
    }

    // "付款资料": a payment booked in the dialog sets the repair's paid and unpaid amounts;
    // the repair cannot be deleted while it has the payment; once it is gone the repair can.
    // Without a repair the dialog is refused.
    void paymentsSetTotalsAndGuardTheDelete()
    {
        open();
        select({"发动机"});
        current("WX001");
        onModal<TSelectRepairMneyEditForm>([this](TSelectRepairMneyEditForm &dialog) {
            // The payments button stays disabled while its dialog is open and is enabled again
            // once it closes.
            QVERIFY(!screen->SpeedButton2->isEnabled());
            QCOMPARE(dialog.Plate, QString("京A1"));
            QTest::keyClick(dialog.DBGrid, Qt::Key_F5);
            dialog.Query->fieldByName("MONEY_TYPE").setAsText("支出");
            dialog.Query->fieldByName("MONEY_NAME").setAsText("维修费");
            dialog.Query->fieldByName("MONEY_TYPE_ID").setAsText("M1");
            dialog.QXEdit1->selectAll();
            // The amount is sent as key events one character at a time, so it passes through the
            // box's own key handling rather than being set directly.
            for (const QChar c : QString("50"))
                QTest::sendKeyEvent(QTest::Click, dialog.QXEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(dialog.QXEdit1, Qt::Key_F8);
            dialog.reject();
        });
        screen->SpeedButton2->click();
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join(';')));
        QVERIFY(screen->SpeedButton2->isEnabled());
        // The booked 50 becomes the repair's paid amount, leaving 200 − 50 = 150 unpaid.
        QCOMPARE(field("CAR_REPAIR_PAY_MONEY").toDouble(), 50.0);
        QCOMPARE(field("CAR_REPAIR_OWE_MONEY").toDouble(), 150.0);

        backToScreen();
        screen->DBGrid1->setFocus();
        // Answers the delete confirmation with yes, so the refusal that follows comes from the
        // payment check and not from the user's answer.
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->warnings, QStringList{"有该车辆维修保养的付款记录,该车辆维修保养记录不能删除"});
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"), QString("1"));
        messages->clear();
        // Removing the payment row clears the guard, and the same F7 with the same answer then
        // deletes the repair.
        run("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = 'B1'");
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QVERIFY2(messages->warnings.isEmpty(), qPrintable(messages->warnings.join(';')));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'"), QString("0"));

        run("DELETE FROM QX_CAR_REPAIR_TABLE");
        // The query is closed after every repair is deleted, so the node selected next has no
        // current repair for the payments dialog to attach to.
        screen->Query->CloseQuery();
        select({"轮胎"});
        messages->clear();
        screen->SpeedButton2->click();
        QCOMPARE(messages->warnings, QStringList{"没有车辆维修保养纪录，不能有付款纪录"});
    }

    // A repair changed by another user while it is edited: the save says so and the edit stays.
    void repairDeletedByAnotherUser()
    {
        open();
        select({"发动机"});
        current("WX001");
        press(Qt::Key_F6);
        screen->Query->fieldByName("NOTE").setAsText("加急");
        // The row is deleted through a second connection, so the screen's own dataset does not
        // know of it until the save fails.
        db->secondConnection().run("DELETE FROM QX_CAR_REPAIR_TABLE WHERE CAR_REPAIR_ID = 'B1'");
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        // The failed save keeps the record in edit, so the typed note is not lost.
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
    }

    // The printed list: a part of 28 bytes broken in the smaller font, one of 27 on one line;
    // the cost totals under the list and the 17-column export with its totals row.
    void printAndExport()
    {
        // The two parts differ only in their last character, 七 against X, which is what puts one
        // at 28 bytes and the other at 27.
        run("UPDATE QX_CAR_REPAIR_TABLE SET CAR_REPAIR_PART = '前轮刹车片更换一二三四五六七', CAR_REPAIR_PAY_MONEY = 40, "
            "CAR_REPAIR_OWE_MONEY = 160 WHERE CAR_REPAIR_ID = 'B1'");
        run("UPDATE QX_CAR_REPAIR_TABLE SET CAR_REPAIR_PART = '前轮刹车片更换一二三四五六X', CAR_REPAIR_PAY_MONEY = 350, "
            "CAR_REPAIR_OWE_MONEY = 0 WHERE CAR_REPAIR_ID = 'B2'");
        open();
        select({"发动机"});
        QTemporaryDir out;
        QStringList exportFields;
        QStringList printed;
        // Collects each printed item as "text@point size", so both the wrapping and the font a
        // text was printed in can be checked.
        const auto inspect = [&](TPrevForm &preview) {
            const TQXReportPages produced = preview.report->produce();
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
        // The 27-byte part prints whole at size 9.
        QVERIFY2(printed.contains("前轮刹车片更换一二三四五六X@9"), qPrintable(printed.join('|')));
        const QStringList wrapped = printed.filter("前轮刹车片更换一二三四五六");
        QVERIFY2(std::any_of(wrapped.begin(), wrapped.end(),
                             [](const QString &item) {
                                 // The 28-byte part prints at size 8 with exactly one line break,
                                 // and joined back together it is the full text.
                                 return item.endsWith("@8") && item.count('\n') == 1
                                     && QString(item).remove('\n') == "前轮刹车片更换一二三四五六七@8";
                             }),
                 qPrintable(wrapped.join('|')));
        QVERIFY(printed.contains("合计：@9"));
        // The cost totals under the list cover WX001 and WX002 only: 120 + 300 = 420 material, 80
        // + 50 = 130 labour, 200 + 350 = 550 total.
        QVERIFY2(printed.contains("420@9") && printed.contains("130@9") && printed.contains("550@9"),
                 qPrintable(printed.join('|')));
        QCOMPARE(exportFields.size(), 17);
        const WorksheetCells cells = WorksheetCells::read(shown.workbook);
        QCOMPARE(cells.name, QString("车辆维修资料"));
        // One header row, two repair rows and a totals row make four rows.
        QCOMPARE(cells.lastRow, 4);
        QCOMPARE(cells.row(1).mid(1, 4), (QStringList{"状态", "维修编号", "维修日期", "车辆牌号"}));
        // The totals row continues with paid 40 + 350 = 390 and unpaid 160 + 0 = 160.
        QCOMPARE(cells.row(4).mid(9, 6), (QStringList{"合计", "420", "130", "550", "390", "160"}));
    }
};

// Builds the QApplication that the widget tests need and runs every private slot as a test.
QTEST_MAIN(tst_TCarRepairForm)
#include "tst_tcarrepairform.moc"
