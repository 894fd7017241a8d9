/*
 * Drives the fixed-day reminder screen through Qt Test against the CarFixture database, with one
 * pass per backend. Each test puts rows into QX_CAR_AWAKE_TABLE, opens the screen with open() and
 * picks a range node with selectRange(). It then reads back the AWAKE_ID values the screen's query
 * loaded, using listed(). The ranges depend on ReminderDates::Clock, which init saves and pins to
 * Wednesday 2024-05-15, setToday can move, and cleanup restores. Dialogs are answered by handlers
 * set with onModal or whenShown before the click that shows them. Printing is checked through a
 * captured preview and its workbook, and line wrapping by building the list report directly from a
 * model.
 */
#include "appvalues.h"
#include "awakerecords.h"
#include "carfixture.h"
#include "carfields.h"
#include "datepicking.h"
#include "findeditors.h"
#include "listreport.h"
#include "reminderdates.h"
#include "shownpreview.h"
#include "shownwindow.h"
#include "tcarawakeform.h"
#include "tdateform.h"
#include "tprevform.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxfindform.h"
#include "tqxchild.h"
#include "tqxquery.h"
#include "tqxreport.h"
#include "tqxtreeview.h"
#include "tselectcarshowform.h"
#include "tsetstatusform.h"
#include "worksheetcells.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

// The reminder screen on fixed days: every range, the start-up opening, the find condition,
// adding and editing reminders, the status command, the vehicle viewer and the printed list.
class tst_TCarAwakeForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarAwakeForm> screen;
    // The clock in force before init replaced it; cleanup puts it back so a pinned day never
    // outlives its test.
    std::function<QDate()> savedClock;

    // Writes one reminder row straight into the table with the content fixed as '年检'. The defaults
    // give an active reminder on vehicle V1, which init adds, for employee 李四. The bound values
    // follow the placeholders: id, vehicle, status, date, employee.
    static void addReminder(const QString &id, const QString &date, const QString &status = AwakeRecords::Active,
                            const QString &vehicle = "V1", const QString &employee = "李四")
    {
        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE,AWAKE_NAME,AWAKE_EMPLOYEE_NAME) "
            "VALUES(?,?,?,?,'年检',?)",
            {id, vehicle, status, date, employee});
    }
    // The lambda captures `today` by value, so every later read of the clock returns that day
    // whatever the real date is.
    static void setToday(const QDate &today)
    {
        ReminderDates::Clock = [today] { return today; };
    }

    // The three start-up properties are set before showScreen, so the screen already has them when
    // it is shown. The defaults are no filter, range code -1 and a normal opening; `screen` is a
    // QPointer and turns null if the screen is destroyed.
    TCarAwakeForm &open(const QString &filter = QString(), int rangeCode = -1, bool atStartUp = false)
    {
        screen = new TCarAwakeForm(main.get());
        screen->StartUpFilter = filter;
        screen->RangeCode = rangeCode;
        screen->AtStartUp = atStartUp;
        showScreen(screen);
        return *screen;
    }
    // The node is looked up by its caption; selecting it makes the screen load that range, as
    // ranges() shows with the query going from inactive to loaded.
    void selectRange(const QString &caption)
    {
        selectNode(*screen->TreeView1, findNode(*screen->TreeView1, caption));
    }
    // Collects AWAKE_ID from rows 0 to loadedRowCount in query order, which is the order the range
    // comparisons rely on.
    QStringList listed() const
    {
        QStringList ids;
        TQXQuery *q = screen->Query;
        // Before any range is chosen the query is not open and the list is empty.
        if (!q->isActive())
            return ids;
        const int column = q->fieldByName("AWAKE_ID").index();
        for (int row = 0; row < q->loadedRowCount(); ++row)
            ids << q->value(row, column).toString();
        return ids;
    }
    // Makes the reminder `id` current.
    void select(const QString &id)
    {
        const QStringList ids = listed();
        QVERIFY2(ids.contains(id), qPrintable(id));
        // The index in listed() is the query row, because listed() reads the rows in order from 0.
        screen->Query->moveTo(ids.indexOf(id));
    }
    // The find dialog with one condition on the list field `field` (empty: "全部数据").
    void find(const QString &field, const QString &value)
    {
        // The handler is set before the find button is clicked at the end, so it is ready when the
        // dialog appears; an empty field presses the all-data button instead of adding a
        // condition.
        onModal<TQXFindForm>([field, value](TQXFindForm &form) {
            if (field.isEmpty()) {
                form.allDataButton()->click();
                return;
            }
            FindEditors &editors = form.editors();
            // findText gives -1 for a missing caption, which leaves the box with no selection.
            editors.fieldBox->setCurrentIndex(editors.fieldBox->findText(field));
            editors.operatorBox->setCurrentIndex(editors.operatorBox->findText("相似"));
            // The names picked from lists are typed into the pop-up box.
            editors.popupBox->setText(value);
            form.AddCondition();
            form.ButtonOKClick();
        });
        screen->button_find->click();
    }
    // Answers the status choice: picks `status` (empty: none) and presses "确定", or closes.
    static void answerStatus(const QString &status, bool close = false)
    {
        // Set up for the next status dialog, so callers call this before clicking the status
        // button; `close` presses the close button without choosing.
        whenShown<TSetStatusForm>([status, close](TSetStatusForm *form) {
            if (close) {
                form->ButtonClose->click();
                return;
            }
            form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(status));
            form->ButtonOk->click();
        });
    }

private slots:
    // Each backend row runs the whole suite once against that backend.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        // The order matters: the session user 张三 comes first, then the pinned Wednesday, the
        // company and today text, the rights, and vehicle V1, which the default reminders use.
        setUpScreenTest("U1", "张三");
        savedClock = ReminderDates::Clock;
        setToday(QDate(2024, 5, 15));
        App().CompanyName = "本公司";
        App().TodayText = "2024-05-15";
        grantRights(1, 5, AddRight | BrowseRight | PrintRight);
        addVehicle("V1", "00001", "京A1", "解放", "G001", "G001", "王五");
    }

    void cleanup()
    {
        // Restored before teardown so the next test starts from the saved clock.
        ReminderDates::Clock = savedClock;
        tearDownScreenTest();
    }

    // Each range lists the reminders dated in it, in date order, on the day it is loaded.
    void ranges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("expected");
        const QDate wednesday(2024, 5, 15);
        // Due means dated on or before 2024-05-15, oldest first: R16 03-31 through R06 05-15. R05
        // is void and still listed, because no filter is set.
        QTest::newRow("due") << wednesday << "到期事务"
                             << QStringList{"R16", "R15", "R01", "R02", "R14", "R03", "R04", "R05", "R06"};
        QTest::newRow("today") << wednesday << "今日事务" << QStringList{"R06"};
        QTest::newRow("tomorrow") << wednesday << "明日事务" << QStringList{"R07"};
        QTest::newRow("yesterday") << wednesday << "前日事务" << QStringList{"R05"};
        // The week runs Monday 05-13 to Sunday 05-19, so it holds R04 to R08. Last week runs 05-06
        // to 05-12 (R14, R03), and next week starts 05-20 (R09 only).
        QTest::newRow("this week") << wednesday << "本周事务" << QStringList{"R04", "R05", "R06", "R07", "R08"};
        QTest::newRow("next week") << wednesday << "下周事务" << QStringList{"R09"};
        QTest::newRow("last week") << wednesday << "上周事务" << QStringList{"R14", "R03"};
        // May 1 to 31 in date order: R02 05-01, R14 05-06, R03 05-12, then R04 to R10 05-31.
        QTest::newRow("this month") << wednesday << "本月事务"
                                    << QStringList{"R02", "R14", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10"};
        QTest::newRow("next month") << wednesday << "下月事务" << QStringList{"R11", "R12"};
        QTest::newRow("last month") << wednesday << "上月事务" << QStringList{"R15", "R01"};
        QTest::newRow("all") << wednesday << "全部事务"
                             << QStringList{"R16", "R15", "R01", "R02", "R14", "R03", "R04", "R05", "R06", "R07", "R08",
                                            "R09", "R10", "R11", "R12", "R13"};
        // From 31 May the next month is June 1 to 30, so R11 and R12 but not R13 on 07-01. From 31
        // March it is April, which gives R15 04-01 and R01 04-30.
        QTest::newRow("31 May: next month is June") << QDate(2024, 5, 31) << "下月事务" << QStringList{"R11", "R12"};
        QTest::newRow("31 March: next month is April") << QDate(2024, 3, 31) << "下月事务" << QStringList{"R15", "R01"};
        QTest::newRow("5 May: last month is April") << QDate(2024, 5, 5) << "上月事务" << QStringList{"R15", "R01"};
    }

    void ranges()
    {
        QFETCH(QDate, today);
        QFETCH(QString, range);
        QFETCH(QStringList, expected);
        const QList<std::pair<const char *, const char *>> reminders{
            {"R01", "2024-04-30"}, {"R02", "2024-05-01"}, {"R03", "2024-05-12"}, {"R04", "2024-05-13"},
            {"R05", "2024-05-14"}, {"R06", "2024-05-15"}, {"R07", "2024-05-16"}, {"R08", "2024-05-19"},
            {"R09", "2024-05-20"}, {"R10", "2024-05-31"}, {"R11", "2024-06-01"}, {"R12", "2024-06-30"},
            {"R13", "2024-07-01"}, {"R14", "2024-05-06"}, {"R15", "2024-04-01"}, {"R16", "2024-03-31"}};
        // R05 alone is void, to show that ranges without a filter list void reminders too.
        for (const auto &[id, date] : reminders)
            addReminder(id, date, std::string_view(id) == "R05" ? AwakeRecords::Void : AwakeRecords::Active);
        // The range is worked out on the day it is loaded, not on the day the screen opened.
        open();
        // Opening without a range code loads nothing.
        QCOMPARE(screen->Query->isActive(), false);
        // The day is moved after opening, so a pass proves the range is computed at load time.
        setToday(today);
        selectRange(range);
        QCOMPARE(listed(), expected);
        QVERIFY(messages->all.isEmpty());
    }

    // Opened at start-up: the chosen range with the active reminders only and the find line
    // saying so; the filter stays with the next range until a find replaces it, and a find
    // without conditions lifts it.
    void startUpOpeningAndFind()
    {
        addReminder("A1", "2024-05-14");
        // A2 is dated today but void, so the start-up filter keeps it out of the due list.
        addReminder("A2", "2024-05-15", AwakeRecords::Void);
        addReminder("A3", "2024-05-15", AwakeRecords::Active, "V1", "赵六");
        addReminder("A4", "2024-05-16");
        open("STATUS = '有效提醒'", ReminderDates::Due, true);
        // Range code Due selects node 0; A4, dated tomorrow, falls outside it.
        QCOMPARE(screen->SelectedRange(), 0);
        QCOMPARE(listed(), (QStringList{"A1", "A3"}));
        QCOMPARE(screen->FindLine->text(), QString("查找条件：状态 等于 有效提醒"));
        // The start-up flag is cleared after the first load, so its effects apply once.
        QVERIFY(!screen->AtStartUp);
        selectRange("本周事务");
        // The filter still holds for this week (05-13 to 05-19): A4 joins, but A2 stays out.
        QCOMPARE(listed(), (QStringList{"A1", "A3", "A4"}));

        // A find replaces the filter and stays in force for every range.
        find("提醒人员", "赵六");
        QCOMPARE(listed(), QStringList{"A3"});
        QVERIFY(screen->FindLine->text().startsWith("查找条件："));
        QVERIFY(screen->FindLine->text().contains("赵六"));
        selectRange("全部事务");
        QCOMPARE(listed(), QStringList{"A3"});
        // No condition: everything of the range, void reminders too.
        find(QString(), QString());
        QCOMPARE(screen->Condition(), QString());
        QCOMPARE(listed(), (QStringList{"A1", "A2", "A3", "A4"}));
        QVERIFY(messages->warnings.isEmpty());
    }

    void findNeedsARange()
    {
        open();
        // Just opened, no node is selected, so the find is refused with a warning.
        screen->button_find->click();
        QCOMPARE(messages->warnings, QStringList{"必须选择一个事务提醒日期范围(节点)"});
    }

    // A reminder added on the screen belongs to no vehicle; the text keeps its quotes; a
    // required field left empty is named and nothing is lost.
    void addOnTheScreen()
    {
        open();
        selectRange("全部事务");
        screen->button_add->click();
        TQXQuery *q = screen->Query;
        QCOMPARE(q->state(), TQXDataset::State::Insert);
        // The tree and the vehicle button stay disabled while the new record is in insert.
        QVERIFY(!screen->TreeView1->isEnabled());
        QVERIFY(!screen->SpeedButton1->isEnabled());
        // The vehicle key holds the text 'CAR_RECORD_ID'; vehicleRecord uses the same value for a
        // reminder made on the screen.
        QCOMPARE(q->fieldByName("CAR_RECORD_ID").asText(), QString("CAR_RECORD_ID"));
        QCOMPARE(q->fieldByName("STATUS").asText(), QString("有效提醒"));
        const QString number = q->fieldByName("AWAKE_ID").asText();
        // The year of the day the reminder is added, then a six-digit counter.
        QCOMPARE(number.size(), 10);
        QVERIFY(number.startsWith(QString::number(QDate::currentDate().year())));
        q->fieldByName("AWAKE_DATE").setAsText("2024-06-01");
        q->fieldByName("AWAKE_EMPLOYEE_NAME").setAsText("李四");
        // The content is still empty, so the save warns and the typed date survives in insert.
        screen->button_save->click();
        QCOMPARE(messages->warnings, QStringList{"提醒内容必须有一个值"});
        QCOMPARE(q->state(), TQXDataset::State::Insert);
        QCOMPARE(q->fieldByName("AWAKE_DATE").asText(), QString("2024-06-01"));
        // Single and double quotes, which must be stored exactly as typed.
        const QString text = "保险'续保\"到期";
        q->fieldByName("AWAKE_NAME").setAsText(text);
        q->fieldByName("AWAKE_RESULT").setAsText("已办'妥");
        screen->button_save->click();
        QCOMPARE(q->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT AWAKE_NAME FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = ?", {number}), text);
        QCOMPARE(cell("SELECT AWAKE_RESULT FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = ?", {number}), QString("已办'妥"));
        QCOMPARE(cell("SELECT CAR_RECORD_ID FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = ?", {number}), QString("CAR_RECORD_ID"));
        QCOMPARE(cell("SELECT CREATE_NAME FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = ?", {number}), QString("张三"));
        QVERIFY(screen->TreeView1->isEnabled());
        // Void reminders can be edited and deleted like active ones.
        run("UPDATE QX_CAR_AWAKE_TABLE SET STATUS = '作废提醒'");
        selectRange("到期事务");
        selectRange("全部事务");
        screen->button_edit->click();
        QCOMPARE(q->state(), TQXDataset::State::Edit);
        q->fieldByName("NOTE").setAsText("备注");
        screen->button_save->click();
        QCOMPARE(cell("SELECT EDIT_NAME FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = ?", {number}), QString("张三"));
        // Queues "yes" for the delete confirmation before the click that asks it.
        messages->answers.enqueue(true);
        screen->button_delete->click();
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_AWAKE_TABLE"), QString("0"));
    }

    // Enter on a badly typed date warns and offers the calendar; cancelling it keeps the
    // focus and the record; a chosen date moves on to the text.
    void badlyTypedDate()
    {
        open();
        selectRange("全部事务");
        screen->button_add->click();
        screen->Fields.DateBox->setFocus();
        screen->Fields.DateBox->setText("2024-13-45");
        // The first calendar is cancelled, so the bad date leaves focus and the insert in place.
        onModal<TDateForm>([](TDateForm &calendar) { calendar.reject(); });
        QTest::keyClick(screen->Fields.DateBox, Qt::Key_Return);
        QCOMPARE(messages->warnings.size(), 1);
        QVERIFY(messages->warnings.first().contains("错误的日期格式"));
        QCOMPARE(screen->focusWidget(), static_cast<QWidget *>(screen->Fields.DateBox));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        // The second calendar chooses 2024-06-03; the date lands in the field and focus moves on
        // to the content box.
        onModal<TDateForm>([](TDateForm &calendar) {
            calendar.setSelectedDate(QDate(2024, 6, 3));
            calendar.okButton()->click();
        });
        QTest::keyClick(screen->Fields.DateBox, Qt::Key_Return);
        QCOMPARE(screen->Query->fieldByName("AWAKE_DATE").asText(), QString("2024-06-03"));
        QCOMPARE(screen->focusWidget(), static_cast<QWidget *>(screen->Fields.NameBox));
    }

    // "审核" shows the status choice: a different status is stamped, the same one is not;
    // "确定" without a status (or Escape) keeps the choice open; "关闭" changes nothing.
    void statusCommand()
    {
        addReminder("A1", "2024-05-14");
        open();
        selectRange("到期事务");
        QVERIFY(screen->button_check->isVisible());
        QVERIFY(screen->button_check->isEnabled());

        // A1 is active, so choosing void is a change. It stamps the session user and the real
        // current date, not the pinned one.
        answerStatus("作废提醒");
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_AWAKE_TABLE"), QString("作废提醒"));
        QCOMPARE(cell("SELECT VERIFY_NAME FROM QX_CAR_AWAKE_TABLE"), QString("张三"));
        QCOMPARE(cell("SELECT VERIFY_DATE FROM QX_CAR_AWAKE_TABLE").left(10), QDate::currentDate().toString(Qt::ISODate));

        // The stamps are cleared; choosing void again is no change, so they stay null and COALESCE
        // yields '-'.
        run("UPDATE QX_CAR_AWAKE_TABLE SET VERIFY_NAME = NULL, VERIFY_DATE = NULL");
        selectRange("全部事务");
        answerStatus("作废提醒");
        screen->button_check->click();
        QCOMPARE(cell("SELECT COALESCE(VERIFY_NAME, '-') FROM QX_CAR_AWAKE_TABLE"), QString("-"));

        // The dialog opens with no status chosen (index -1). OK and Escape each warn and leave it
        // open, and close discards the chosen status.
        whenShown<TSetStatusForm>([this](TSetStatusForm *form) {
            QCOMPARE(form->windowTitle(), QString("状态选择窗口"));
            QCOMPARE(form->ComboBox1->currentIndex(), -1);
            form->ButtonOk->click();
            QVERIFY(form->isVisible());
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(form->isVisible());
            QCOMPARE(messages->warnings, (QStringList{"必须选择状态", "必须选择状态"}));
            form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("有效提醒"));
            form->ButtonClose->click();
        });
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_AWAKE_TABLE"), QString("作废提醒"));
        answerStatus("有效提醒");
        screen->button_check->click();
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_AWAKE_TABLE"), QString("有效提醒"));
    }

    // The status command follows the add right, not the verify right.
    void statusFollowsTheAddRight_data()
    {
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("verify");
        QTest::newRow("add only") << "是" << "否";
        QTest::newRow("verify only") << "否" << "是";
    }
    void statusFollowsTheAddRight()
    {
        QFETCH(QString, add);
        QFETCH(QString, verify);
        // Overwrites U1's rights after init's grant. Both buttons are enabled exactly when
        // ADD_RIGHT is '是', whatever VERIFY_RIGHT holds.
        run("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = ?, VERIFY_RIGHT = ? WHERE USE_ID = 'U1'", {add, verify});
        addReminder("A1", "2024-05-14");
        open();
        selectRange("到期事务");
        QCOMPARE(screen->button_check->isEnabled(), add == "是");
        QCOMPARE(screen->button_add->isEnabled(), add == "是");
    }

    // "车辆资料": the reminder's vehicle in the viewer; a screen-made reminder or one whose
    // vehicle was deleted shows empty fields; a reminder without a vehicle key is refused.
    void vehicleRecord_data()
    {
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("plate");   // shown in the viewer; "-": no viewer
        QTest::newRow("the vehicle") << "V1" << "京A1";
        QTest::newRow("made on the screen") << "CAR_RECORD_ID" << "";
        QTest::newRow("vehicle deleted") << "V9" << "";
        QTest::newRow("no vehicle key") << "" << "-";
    }
    void vehicleRecord()
    {
        QFETCH(QString, vehicle);
        QFETCH(QString, plate);
        addReminder("A1", "2024-05-14", AwakeRecords::Active, vehicle);
        open();
        selectRange("全部事务");
        // Stays "-" when no viewer appears, which is the refused case.
        QString shown = "-";
        bool buttonWhileOpen = true;
        whenShown<TSelectCarShowForm>([&](TSelectCarShowForm *viewer) {
            shown = viewer->Fields.CarId->text();
            // Read while the viewer is open: the button is disabled then and enabled again once it
            // closes.
            buttonWhileOpen = screen->SpeedButton1->isEnabled();
            viewer->reject();
        });
        screen->SpeedButton1->click();
        QCOMPARE(shown, plate);
        QCOMPARE(buttonWhileOpen, plate == "-");
        QVERIFY(screen->SpeedButton1->isEnabled());
        QCOMPARE(messages->warnings, plate == "-" ? QStringList{"该事务里没有车辆信息"} : QStringList{});
    }

    // The printed list and its 7-column export.
    void printAndExport()
    {
        addReminder("A1", "2024-05-14");
        run("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_RESULT = '已办', NOTE = '备注'");
        open();
        selectRange("全部事务");
        QTemporaryDir directory;
        // Clicks print while capturing the preview and writes the export into the temporary
        // directory.
        const ShownPreview preview = ShownPreview::capture([this] { screen->button_print->click(); }, directory.path());
        QVERIFY(preview.shown);
        QCOMPARE(preview.pages, 1);
        QVERIFY(preview.exportShown);
        const WorksheetCells sheet = WorksheetCells::read(preview.workbook);
        QCOMPARE(sheet.name, QString("事务提醒资料"));
        // Row 1 is the serial-number column followed by the seven exported columns; one reminder
        // gives lastRow 2.
        QCOMPARE(sheet.row(1), (QStringList{"序号", "状态", "提醒编号", "提醒日期", "提醒内容", "处理结果", "提醒人员", "备注"}));
        QCOMPARE(sheet.row(2), (QStringList{"1", "有效提醒", "A1", "2024-05-14", "年检", "已办", "李四", "备注"}));
        QCOMPARE(sheet.lastRow, 2);
    }

    // A text wider than 60 bytes (an outcome wider than 59) prints on two lines in the
    // smaller font; one of exactly that width on one line.
    void printedTextWraps()
    {
        const QString sixty(30, QChar(0x5E74));  // 30 Chinese characters: 60 bytes
        const QString sixtyOne = sixty + "A";
        // 29 characters at 2 bytes plus one ASCII byte: 59 bytes.
        const QString fiftyNine = QString(29, QChar(0x5E74)) + "A";
        // The model takes ownership of the appended items; the header labels name the fields the
        // report binds to.
        QStandardItemModel rows(0, 5);
        rows.setHorizontalHeaderLabels({"AWAKE_DATE", "AWAKE_NAME", "AWAKE_EMPLOYEE_NAME", "AWAKE_RESULT", "STATUS"});
        rows.appendRow({new QStandardItem("2024-05-15"), new QStandardItem(sixty), new QStandardItem("李四"),
                        new QStandardItem(fiftyNine), new QStandardItem("有效提醒")});
        rows.appendRow({new QStandardItem("2024-05-16"), new QStandardItem(sixtyOne), new QStandardItem("李四"),
                        new QStandardItem(sixty), new QStandardItem("有效提醒")});
        const ListReportLayout layout = AwakeRecords::ReportLayout({"车辆牌号:京A1"});
        // 23 rows per page, so the two rows fit on one page.
        QCOMPARE(layout.RowsPerPage, 23);
        QCOMPARE(layout.Orientation, QPageLayout::Landscape);
        const std::unique_ptr<TQXReport> report = BuildListReport(layout, &rows);
        const TQXReportPages pages = report->produce();
        QCOMPARE(pages.pageCount(), 1);
        // (field, row) -> text and point size as printed
        QMap<QPair<QString, int>, QPair<QString, int>> printed;
        QStringList header;
        // Walks the bands of the first page and skips shapes. Page-header texts are kept in order,
        // and data texts are keyed by field name and band row.
        for (const TQXPrintedBand &band : pages.pages.front()) {
            for (const TQXPrintedItem &item : band.items) {
                if (item.item->isShape())
                    continue;
                if (band.band->kind == TQXReportBand::Kind::PageHeader)
                    header << item.text;
                else if (band.row >= 0)
                    printed.insert({item.item->fieldName, band.row}, {item.text, item.font.pointSize()});
            }
        }
        QCOMPARE(header.mid(0, 3), (QStringList{"事务提醒资料", "本公司", "车辆牌号:京A1"}));
        // Row 0: a 60-byte content and a 59-byte result each fit on one line at 9 points.
        QCOMPARE(printed.value({"AWAKE_NAME", 0}), (QPair<QString, int>{sixty, 9}));
        QCOMPARE(printed.value({"AWAKE_RESULT", 0}), (QPair<QString, int>{fiftyNine, 9}));
        // Row 1: the 61-byte content breaks after 60 bytes, leaving "A" on line two. The 60-byte
        // result breaks after 29 characters (58 bytes) with the last one below; both print at 8
        // points.
        QCOMPARE(printed.value({"AWAKE_NAME", 1}), (QPair<QString, int>{sixty + "\nA", 8}));
        QCOMPARE(printed.value({"AWAKE_RESULT", 1}), (QPair<QString, int>{QString(29, QChar(0x5E74)) + "\n" + QChar(0x5E74), 8}));
    }
};

QTEST_MAIN(tst_TCarAwakeForm)
#include "tst_tcarawakeform.moc"
