/*
 * Tests the reminder dialog reached from the vehicle screen, using two vehicles and three
 * reminders. Each test opens the vehicle screen, makes a vehicle current and presses the reminders
 * button. withDialog runs the test's checks while the modal dialog is shown, then cancels any edit
 * left open. Around that it checks that the button is disabled while the dialog is open and
 * enabled again afterwards. The last test skips the screens: it drives two reminder queries on
 * separate connections to check that both draw the same number and that the second save draws a
 * new one.
 */
#include "appvalues.h"
#include "awakerecords.h"
#include "carfixture.h"
#include "carvehiclepage.h"
#include "databaseengine.h"
#include "shownpreview.h"
#include "shownwindow.h"
#include "tcarform.h"
#include "tqxdbcomboedit.h"
#include "tqxchild.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectcarawakeform.h"
#include "tselectitemform.h"
#include "tsetstatusform.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// A vehicle's reminders, opened from the vehicle screen: the vehicle's list only, reminders
// added for it, the status command, the refusal to close while editing, the printed line
// naming the vehicle; and two users adding reminders at once.
class tst_TSelectCarAwakeForm : public QObject, CarFixture
{
    Q_OBJECT

    QPointer<TCarForm> screen;

    void openVehicleScreen()
    {
        // The sort chooser of the first showing: by plate.
        whenShown<TSelectItemForm>([](TSelectItemForm *form) {
            form->setItemIndex(1);
            form->confirm();
        });
        screen = new TCarForm(main.get(), {});
        openScreen(screen, *screen->Query);
    }
    // Makes the vehicle of `plate` current on the vehicle screen.
    void selectVehicle(const QString &plate)
    {
        // Walks the loaded rows and stops on the first whose plate matches, leaving that row
        // current; only rows already loaded are searched.
        TQXQuery &q = *screen->Query;
        for (int row = 0; row < q.loadedRowCount(); ++row) {
            q.moveTo(row);
            if (q.fieldByName("CAR_ID").asText() == plate)
                return;
        }
        // Reached only when no loaded row carries the plate, so a misspelt plate ends the test
        // here instead of running it against the wrong vehicle.
        QFAIL(qPrintable("no vehicle " + plate));
    }
    // Presses "事务提醒资料" and hands the dialog to `act` while it is open.
    void withDialog(const std::function<void(TSelectCarAwakeForm &)> &act)
    {
        // Set inside the callback so the check after the click fails if the dialog never opened;
        // without it `act` would simply not run and the test would pass.
        bool shown = false;
        whenShown<TSelectCarAwakeForm>([&](TSelectCarAwakeForm *dialog) {
            shown = true;
            QVERIFY(!screen->VehiclePage()->SpeedButton4->isEnabled());
            act(*dialog);
            // The dialog refuses to close while a record is being inserted (see
            // listsAndAddsTheVehiclesReminders), so an edit the test leaves open is cancelled
            // first.
            if (dialog->Query->isEditing())
                dialog->Query->CancelRecord();
        });
        screen->VehiclePage()->SpeedButton4->click();
        QVERIFY(shown);
        QVERIFY(screen->VehiclePage()->SpeedButton4->isEnabled());
    }
    static QStringList listed(TSelectCarAwakeForm &dialog)
    {
        QStringList ids;
        // The column index is looked up once and each loaded row is read by index, without calling
        // moveTo, so listing leaves the current reminder where it was.
        const int column = dialog.Query->fieldByName("AWAKE_ID").index();
        for (int row = 0; row < dialog.Query->loadedRowCount(); ++row)
            ids << dialog.Query->value(row, column).toString();
        return ids;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpFleetTest("2024-05-15");
        grantRights(1, 1, AddRight | BrowseRight | PrintRight | VerifyRight);
        // Program 5 is the reminder program (see rightsOfTheReminderProgram); it gets no
        // VerifyRight here, yet statusCommand still works because the status command follows the
        // add right.
        grantRights(1, 5, AddRight | BrowseRight | PrintRight);
        run("UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '车辆编号'");
        addVehicle("A1", "00001", "京A1", "解放", "T11", "D11", "李四");
        addVehicle("A2", "00002", "京A2", "东风", "T1", "D2");
        // A1 gets Y1 and Y2 with Y2 dated earlier, so A1's list in date order reads Y2, Y1 rather
        // than in id order; Y3 is A2's only reminder.
        for (const auto &[id, vehicle, date] : {std::tuple{"Y1", "A1", "2024-05-20"}, {"Y2", "A1", "2024-05-10"},
                                                {"Y3", "A2", "2024-05-11"}})
            run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE,AWAKE_NAME,AWAKE_EMPLOYEE_NAME) "
                "VALUES(?,?,'有效提醒',?,'年检','李四')",
                {QString(id), QString(vehicle), QString(date)});
    }

    void cleanup()
    {
        // QPointer is null if the screen was already destroyed, and deleting null does nothing.
        delete screen;
        tearDownScreenTest();
    }

    // The vehicle's reminders in date order, its header, the rights of the reminder program
    // (the status command follows the add right), and a reminder added for the vehicle.
    void listsAndAddsTheVehiclesReminders()
    {
        openVehicleScreen();
        selectVehicle("京A1");
        QVERIFY(screen->VehiclePage()->SpeedButton4->isVisible());
        withDialog([this](TSelectCarAwakeForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QString("车辆提醒信息窗口"));
            QCOMPARE(listed(dialog), (QStringList{"Y2", "Y1"}));
            QCOMPARE(dialog.LabelPlate->text(), QString("京A1"));
            QCOMPARE(dialog.LabelModel->text(), QString("解放"));
            QCOMPARE(dialog.LabelDriver->text(), QString("李四"));
            QPushButton *ok = dialog.button(PopCommand::Ok);
            QCOMPARE(ok->text(), QString("审核[F3]"));
            QVERIFY(ok->isEnabled());
            QVERIFY(!dialog.button(PopCommand::Find)->isVisible());
            QVERIFY(dialog.button(PopCommand::Print)->isEnabled());

            // F5 on the grid starts a new reminder; the checks below show it puts focus on the
            // date box and disables the status button while inserting.
            QTest::keyClick(dialog.DBGrid, Qt::Key_F5);
            QCOMPARE(dialog.Query->state(), TQXDataset::State::Insert);
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.Fields.DateBox));
            QVERIFY(!ok->isEnabled());
            dialog.Query->fieldByName("AWAKE_DATE").setAsText("2024-06-01");
            dialog.Query->fieldByName("AWAKE_NAME").setAsText("保险");
            dialog.Query->fieldByName("AWAKE_EMPLOYEE_NAME").setAsText("王五");
            // Closing is refused while the reminder is being added.
            QVERIFY(!dialog.button(PopCommand::Close)->isEnabled());
            dialog.close();
            QVERIFY(dialog.isVisible());
            QCOMPARE(messages->warnings, QStringList{"必须先保存或取消新增的数据或修改后的数据"});
            // F8 from the note box saves the insert: the state returns to Browse and A1's list
            // grows from two reminders to three.
            QTest::keyClick(dialog.Fields.NoteBox, Qt::Key_F8);
            QCOMPARE(dialog.Query->state(), TQXDataset::State::Browse);
            QCOMPARE(listed(dialog).size(), 3);
        });
        // The new reminder is filed under the current vehicle A1 and gets the status 有效提醒 without
        // the test setting it.
        QCOMPARE(cell("SELECT CAR_RECORD_ID FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_NAME = '保险'"), QString("A1"));
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_NAME = '保险'"), QString("有效提醒"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_AWAKE_TABLE WHERE CAR_RECORD_ID = 'A2'"), QString("1"));
    }

    // "审核[F3]" sets the status of the current reminder through the status choice.
    void statusCommand()
    {
        openVehicleScreen();
        selectVehicle("京A2");
        withDialog([](TSelectCarAwakeForm &dialog) {
            whenShown<TSetStatusForm>([](TSetStatusForm *form) {
                form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("作废提醒"));
                form->ButtonOk->click();
            });
            // F3 opens the status choice, which the whenShown handler above answers with 作废提醒; Y3
            // is current because it is A2's only reminder.
            QTest::keyClick(dialog.DBGrid, Qt::Key_F3);
            QCOMPARE(dialog.Query->fieldByName("STATUS").asText(), QString("作废提醒"));
        });
        QCOMPARE(cell("SELECT STATUS FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = 'Y3'"), QString("作废提醒"));
        // The change is stamped with the fixture's logged-in user.
        QCOMPARE(cell("SELECT VERIFY_NAME FROM QX_CAR_AWAKE_TABLE WHERE AWAKE_ID = 'Y3'"), QString("张三"));
    }

    // Without the add right of the reminder program nothing can be added or stamped.
    void rightsOfTheReminderProgram()
    {
        // Takes the add right away and grants the verify right, so the disabled Ok button shows
        // that the status command follows the add right alone.
        run("UPDATE SYS_RIGHT_TABLE SET ADD_RIGHT = '否', VERIFY_RIGHT = '是' WHERE PROGRAM_ID = 5");
        openVehicleScreen();
        selectVehicle("京A1");
        withDialog([](TSelectCarAwakeForm &dialog) {
            QVERIFY(!dialog.button(PopCommand::Add)->isEnabled());
            QVERIFY(!dialog.button(PopCommand::Ok)->isEnabled());
            QCOMPARE(listed(dialog), (QStringList{"Y2", "Y1"}));
        });
    }

    // The printed list names the vehicle by the parts it has.
    void printedVehicleLine_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("line");
        QTest::newRow("plate, model and driver") << "京A1" << "车辆牌号:京A1  车辆型号:解放  驾驶员:李四";
        // A2 was added without a driver, so its line ends after the model.
        QTest::newRow("no driver") << "京A2" << "车辆牌号:京A2  车辆型号:东风";
    }
    void printedVehicleLine()
    {
        QFETCH(QString, plate);
        QFETCH(QString, line);
        openVehicleScreen();
        selectVehicle(plate);
        withDialog([&](TSelectCarAwakeForm &dialog) {
            QCOMPARE(dialog.VehicleLine(), line);
            QTemporaryDir directory;
            const ShownPreview preview =
                ShownPreview::capture([&dialog] { dialog.button(PopCommand::Print)->click(); }, directory.path());
            QVERIFY(preview.shown);
            // Both of A1's reminders fit on one printed page.
            QCOMPARE(preview.pages, 1);
            QVERIFY(preview.exportShown);
        });
    }

    // Two users adding reminders at the same moment draw the same number; the second
    // save draws the next one, also where only the unique number catches it.
    void twoUsersAddingGetDistinctNumbers_data()
    {
        QTest::addColumn<bool>("withCheck");
        QTest::newRow("the save check draws again") << true;
        QTest::newRow("the unique number draws again") << false;
    }
    void twoUsersAddingGetDistinctNumbers()
    {
        QFETCH(bool, withCheck);
        // Emptying the table makes both connections draw their number from the same starting
        // state.
        run("DELETE FROM QX_CAR_AWAKE_TABLE");
        const auto reminders = [withCheck](const QString &database, const QString &vehicle) {
            auto query = std::make_unique<TQXQuery>();
            query->setDatabaseName(database);
            AwakeRecords::SetUpQuery(*query);
            AwakeRecords::SetAutomaticValues(*query, vehicle);
            if (!withCheck)
                query->CheckData = {};
            query->setSql("SELECT * FROM QX_CAR_AWAKE_TABLE WHERE CAR_RECORD_ID = '" + vehicle + "'");
            query->OpenQuery();
            query->AppendRecord();
            query->fieldByName("AWAKE_DATE").setAsText("2024-06-01");
            query->fieldByName("AWAKE_NAME").setAsText("年检");
            query->fieldByName("AWAKE_EMPLOYEE_NAME").setAsText("李四");
            return query;
        };
        const auto first = reminders(MainDatabaseName, "A1");
        // The second connection stands for another user adding at the same moment.
        const auto second = reminders(db->secondConnection().databaseName(), "A2");
        // Both numbers are drawn before either record is saved, so they are equal.
        QCOMPARE(second->fieldByName("AWAKE_ID").asText(), first->fieldByName("AWAKE_ID").asText());
        first->SaveRecord();
        // The first save takes the shared number; this save must notice the clash and draw the
        // next one instead of failing.
        second->SaveRecord();
        QVERIFY(second->SaveOK());
        QVERIFY(second->fieldByName("AWAKE_ID").asText() != first->fieldByName("AWAKE_ID").asText());
        // Two distinct ids in the table confirm that neither save overwrote the other.
        QCOMPARE(cell("SELECT COUNT(DISTINCT AWAKE_ID) FROM QX_CAR_AWAKE_TABLE"), QString("2"));
        QVERIFY(messages->all.isEmpty());
    }
};

QTEST_MAIN(tst_TSelectCarAwakeForm)
#include "tst_tselectcarawakeform.moc"
