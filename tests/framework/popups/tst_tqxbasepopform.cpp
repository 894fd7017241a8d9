/*
 * Checks the pop-up record dialog base against each backend, using a reminder form built on it for
 * user U1. Helpers create the dialog without showing it, so tests can set the status rule, rights
 * names or navigation first. Showing it then focuses the list so key presses start from the grid.
 * The tests cover the button captions and the default button, F5 resetting the working date, the
 * refusal to close while editing, editing limited by record status, rights read from the rights
 * table, and OK, close and navigation.
 */
#include "appvalues.h"
#include "awakepoptestform.h"
#include "screenfixture.h"
#include "tqxbasepopform.h"

#include <QtTest>

using AwakeDialog = AwakePopTestForm<TQXBasePopForm>;

// The pop-up record dialog base of the vehicle picker: its buttons and keys, the working
// date, the "未审核" allow-list, the modify right, OK, close and navigation.
class tst_TQXBasePopForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<AwakeDialog> dialog;

    // The dialog is only constructed here. Tests set the status rule, program names or navigation
    // before calling show().
    AwakeDialog &create()
    {
        dialog = new AwakeDialog(main.get());
        return *dialog;
    }
    void show()
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Focus is put on the list so each test's keys start from the grid.
        dialog->List->setFocus();
    }
    // The status defaults to the value the status rule accepts, so only explicitly given rows are
    // blocked.
    static void addReminder(const QString &id, const QString &name, const QString &status = "未审核")
    {
        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,AWAKE_NAME,STATUS) VALUES(?,'V1',?,?)", {id, name, status});
    }
    static QStringList captions(const QWidget &window)
    {
        QStringList texts;
        for (const QPushButton *button : window.findChildren<QPushButton *>())
            texts << button->text();
        return texts;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init() { setUpScreenTest("U1", "张三"); }
    void cleanup() { tearDownScreenTest(); }

    void buttonsKeysAndWorkingDate()
    {
        AwakeDialog &d = create();
        show();
        QCOMPARE(captions(d), (QStringList{"增加[F5]", "编辑[F6]", "删除[F7]", "查找[F10]", "保存[F8]", "取消[F9]", "打印[F11]",
                                           "确定[F3]", "关闭[F12]"}));
        // Close, not OK, is the default button.
        QVERIFY(d.button(PopCommand::Close)->isDefault());
        QVERIFY(!d.button(PopCommand::Save)->isEnabled());
        QVERIFY(!d.button(PopCommand::Cancel)->isEnabled());

        // A stale working date is planted so the check after F5 can show that adding a record
        // replaces it with today's date.
        App().TodayText = "2001-02-03";
        press(Qt::Key_F5);
        QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(App().TodayText, QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(focused(), d.DBEditName);
        type("年检");
        press(Qt::Key_F8);
        QCOMPARE(cell("SELECT AWAKE_NAME FROM QX_CAR_AWAKE_TABLE"), QString("年检"));
        QCOMPARE(d.steps, QStringList{"saved"});

        // Closing while editing is refused; a hidden button's key does nothing.
        d.List->setFocus();
        // F6 starts editing from the list, and that edit is what makes Escape get refused below.
        press(Qt::Key_F6);
        QCOMPARE(d.Query->state(), TQXDataset::State::Edit);
        press(Qt::Key_Escape);
        QCOMPARE(messages->warnings, QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QVERIFY(d.isVisible());
        press(Qt::Key_F9);
        // With Add hidden, its F5 key is ignored and the query stays in browse.
        d.button(PopCommand::Add)->hide();
        press(Qt::Key_F5);
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
    }

    // Only records whose status is "未审核" may be edited or deleted once the status rule is on.
    void unverifiedRecordsOnly()
    {
        // W1 carries a status other than the default and W2 uses the default. The dialog opens on
        // W1.
        addReminder("W1", "保险", "已审核");
        addReminder("W2", "年检");
        AwakeDialog &d = create();
        // The rule is switched on before show() so it is in force when the first edit is tried.
        d.Query->ActiveStatus = true;
        show();
        QCOMPARE(d.Query->fieldByName("AWAKE_NAME").asText(), QString("保险"));
        press(Qt::Key_F6);
        QCOMPARE(messages->warnings, QStringList{"状态为： “ 已审核 ”  的记录不能编辑"});
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
        // Moving to W2, whose status is the default, lets the same F6 enter edit.
        d.Query->next();
        press(Qt::Key_F6);
        QCOMPARE(d.Query->state(), TQXDataset::State::Edit);
    }

    // With a program named, add, edit and delete follow the modify right (not the add
    // right), print the print right; without one, everything is allowed.
    void rights_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("addRight");
        QTest::addColumn<QString>("editRight");
        QTest::addColumn<QString>("printRight");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("print");
        // With no program named, every command is allowed even though all rights are empty.
        QTest::newRow("no program") << false << "" << "" << "" << true << true;
        // A granted add right alone enables none of add, edit or delete, because these follow the
        // edit right.
        QTest::newRow("add right only") << true << "是" << "否" << "否" << false << false;
        QTest::newRow("modify and print") << true << "否" << "是" << "是" << true << true;
    }
    void rights()
    {
        QFETCH(bool, named);
        QFETCH(QString, addRight);
        QFETCH(QString, editRight);
        QFETCH(QString, printRight);
        QFETCH(bool, modify);
        QFETCH(bool, print);
        AwakeDialog &d = create();
        if (named) {
            // The rights row is for U1, the user the fixture logs in as. Browse is granted in
            // every row.
            run(QString("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,"
                        "BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) VALUES('U1',3,1,'%1','%2','否','是','%3','否','否')")
                    .arg(addRight, editRight, printRight));
            d.ComposeName = "基本数据录入编辑";
            d.ProgramName = "车辆类别资料录入编辑";
        }
        show();
        for (PopCommand command : {PopCommand::Add, PopCommand::Edit, PopCommand::Delete})
            QCOMPARE(d.button(command)->isEnabled(), modify);
        QCOMPARE(d.button(PopCommand::Print)->isEnabled(), print);
        // F5 only starts an insert when the modify right is held.
        press(Qt::Key_F5);
        QCOMPARE(d.Query->isEditing(), modify);
    }

    void okCloseAndNavigation()
    {
        AwakeDialog &d = create();
        d.addNavigation();
        show();
        // With no reminders, F3 refuses with a warning and keeps the dialog open.
        press(Qt::Key_F3);
        QCOMPARE(messages->warnings, QStringList{"必须选择一个记录"});
        press(Qt::Key_F12);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        addReminder("W1", "保险");
        addReminder("W2", "年检");
        // The query is closed so that the rows added after the first showing appear when the
        // dialog is shown again.
        d.Query->CloseQuery();
        show();
        // The earlier warning is cleared so the check below sees only the two navigation warnings.
        messages->clear();
        QTest::mouseClick(d.button(PopCommand::Prior), Qt::LeftButton);
        QTest::mouseClick(d.button(PopCommand::Last), Qt::LeftButton);
        QCOMPARE(d.Query->fieldByName("AWAKE_NAME").asText(), QString("年检"));
        QTest::mouseClick(d.button(PopCommand::Next), Qt::LeftButton);
        QTest::mouseClick(d.button(PopCommand::First), Qt::LeftButton);
        QCOMPARE(d.Query->fieldByName("AWAKE_NAME").asText(), QString("保险"));
        // One warning for Prior on the first record and one for Next on the last record.
        QCOMPARE(messages->warnings, (QStringList{"已到第一个纪录", "已到最后一个纪录"}));
        d.List->setFocus();
        press(Qt::Key_F3);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Accepting hid the dialog without deleting it, so the QPointer still holds it.
        QVERIFY(dialog);
    }
};

QTEST_MAIN(tst_TQXBasePopForm)
#include "tst_tqxbasepopform.moc"
