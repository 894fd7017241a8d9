#include "awakepoptestform.h"
#include "dbhelpers.h"
#include "screenfixture.h"
#include "tqxapppopform.h"

#include <QtTest>

using AwakeDialog = AwakePopTestForm<TQXAppPopForm>;

// The pop-up editing dialog base driven with the keyboard: its buttons and keys, the
// refusal to close while editing, OK and close results, and the rights it applies.
class tst_TQXAppPopForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<AwakeDialog> dialog;

    AwakeDialog &create()
    {
        dialog = new AwakeDialog(main.get());
        return *dialog;
    }
    void show()
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
    }
    static void grant(const QString &add, const QString &print, const QString &verify)
    {
        run(QString("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,BROWSE_RIGHT,"
                    "PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) VALUES('U1',3,1,'%1','否','否','是','%2','%3','否')")
                .arg(add, print, verify));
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

    void keyboardRoad()
    {
        AwakeDialog &d = create();
        show();
        QCOMPARE(captions(d), (QStringList{"新增[F5]", "编辑[F6]", "删除[F7]", "保存[F8]", "取消[F9]", "打印[F11]", "查找[F10]",
                                           "确定[F3]", "关闭[F12]"}));
        QCOMPARE(focused(), d.List);
        QVERIFY(!d.button(PopCommand::Save)->isEnabled());

        // F5 from the grid: a new record, the name box focused; Enter moves to the next box.
        press(Qt::Key_F5);
        QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(focused(), d.DBEditName);
        QVERIFY(!d.button(PopCommand::Add)->isEnabled());
        QVERIFY(!d.button(PopCommand::Close)->isEnabled());
        type("年检");
        press(Qt::Key_Return);
        QCOMPARE(focused(), d.DBEditStatus);
        press(Qt::Key_F8);
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT AWAKE_NAME FROM QX_CAR_AWAKE_TABLE"), QString("年检"));
        QCOMPARE(cell("SELECT CREATE_NAME FROM QX_CAR_AWAKE_TABLE"), QString("张三"));
        QCOMPARE(d.steps, QStringList{"saved"});

        // A refused save ends the dialog's own save as well; the record stays in insert.
        press(Qt::Key_F5);
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"提醒事项必须有一个值"});
        QCOMPARE(d.steps, QStringList{"saved"});
        QCOMPARE(d.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(focused(), d.DBEditName);

        // Closing is refused while a record is being added: F12 finds the close button
        // disabled, Escape and the close box are refused with the warning.
        messages->clear();
        press(Qt::Key_F12);
        QVERIFY(messages->all.isEmpty());
        press(Qt::Key_Escape);
        d.close();
        QCOMPARE(messages->warnings, QStringList(2, "必须先保存或取消新增的数据或修改后的数据"));
        QVERIFY(d.isVisible());
        press(Qt::Key_F9);
        QCOMPARE(d.Query->state(), TQXDataset::State::Browse);

        // F6, change, F8: the edit stamps are written.
        press(Qt::Key_F6);
        QCOMPARE(focused(), d.DBEditName);
        press(Qt::Key_A, Qt::ControlModifier);
        type("保险");
        press(Qt::Key_F8);
        QCOMPARE(cell("SELECT AWAKE_NAME FROM QX_CAR_AWAKE_TABLE"), QString("保险"));
        QCOMPARE(cell("SELECT EDIT_NAME FROM QX_CAR_AWAKE_TABLE"), QString("张三"));

        // F11 does nothing without the print right; F7 deletes after the confirmation.
        QVERIFY(!d.button(PopCommand::Print)->isEnabled());
        messages->clear();
        press(Qt::Key_F11);
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(messages->all, QStringList{"Q:请确认是否删除 ?"});
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_AWAKE_TABLE"), QString("0"));
    }

    // Rights come from the caller's record, or from the program's rights when one is named:
    // add, edit and delete by the add right, print by the print right, verify by the verify
    // right (here the OK button serves as the verify command).
    void rights_data()
    {
        QTest::addColumn<QString>("given");  // "" default record, "record:apv" given, "look up:apv"
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("verify");
        QTest::newRow("new dialog: add only") << "" << true << false << false;
        QTest::newRow("record: print and verify") << "record:-pv" << false << true << true;
        QTest::newRow("looked up: add and print") << "look up:ap-" << true << true << false;
        QTest::newRow("looked up: verify only") << "look up:--v" << false << false << true;
    }
    void rights()
    {
        QFETCH(QString, given);
        QFETCH(bool, modify);
        QFETCH(bool, print);
        QFETCH(bool, verify);
        AwakeDialog &d = create();
        const QString granted = given.section(':', 1);
        if (given.startsWith("record")) {
            d.Rights = TRights{};
            d.Rights.add = granted.contains('a');
            d.Rights.print = granted.contains('p');
            d.Rights.verify = granted.contains('v');
        } else if (given.startsWith("look up")) {
            grant(granted.contains('a') ? "是" : "否", granted.contains('p') ? "是" : "否", granted.contains('v') ? "是" : "否");
            d.ComposeName = "基本数据录入编辑";
            d.ProgramName = "车辆类别资料录入编辑";
        }
        d.dataSource()->Button_Check = d.button(PopCommand::Ok);
        show();
        for (PopCommand command : {PopCommand::Add, PopCommand::Edit, PopCommand::Delete})
            QCOMPARE(d.button(command)->isEnabled(), modify);
        QCOMPARE(d.button(PopCommand::Print)->isEnabled(), print);
        QCOMPARE(d.button(PopCommand::Ok)->isEnabled(), verify);
        QVERIFY(d.button(PopCommand::Find)->isEnabled());
        press(Qt::Key_F5);
        QCOMPARE(d.Query->isEditing(), modify);
        press(Qt::Key_F9);
        QCOMPARE(d.button(PopCommand::Add)->isEnabled(), modify);  // kept after the state switch
        QVERIFY(messages->all.isEmpty());
    }

    // OK refuses an empty list; OK and close hide the dialog with their results; it is not
    // freed, and a double click on the grid does nothing.
    void okAndClose()
    {
        AwakeDialog &d = create();
        show();
        press(Qt::Key_F3);
        QCOMPARE(messages->warnings, QStringList{"必须选择一个记录"});
        QVERIFY(d.isVisible());

        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,AWAKE_NAME) VALUES('W1','V1','年检')");
        d.Query->CloseQuery();
        d.Query->OpenQuery();
        const QModelIndex name = d.List->model()->index(0, d.List->columnOf("AWAKE_NAME"));
        QTest::mouseDClick(d.List->viewport(), Qt::LeftButton, {}, d.List->visualRect(name).center());
        QVERIFY(d.isVisible());
        press(Qt::Key_F3);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(dialog);

        show();
        press(Qt::Key_F12);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(dialog);
        QCOMPARE(messages->warnings.size(), 1);
    }

    void commandsOnAClosedQueryEndSilently()
    {
        AwakeDialog &d = create();
        show();
        d.Query->CloseQuery();
        for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            press(key);
        QCOMPARE(d.Query->state(), TQXDataset::State::Inactive);
        QVERIFY(messages->all.isEmpty());
    }
};

QTEST_MAIN(tst_TQXAppPopForm)
#include "tst_tqxapppopform.moc"
