/*
 * Drives the car-type test screen with key presses and checks, after each step, the dataset state,
 * the focus, the box colours, which buttons are enabled and the database rows. init opens a fresh
 * screen session for each test and cleanup tears it down. grant inserts the rights row and always
 * runs before open, which builds and shows the screen, because the buttons are checked right after
 * open. initTestCase_data makes every test run once per database backend. Warnings and
 * confirmation questions are collected by the fixture's messages object, and its answers queue
 * decides each question.
 */
#include "appvalues.h"
#include "cartypetestform.h"
#include "dbhelpers.h"
#include "gbkwidth.h"
#include "tqxdbcombobox.h"
#include "schemadefinition.h"
#include "screenfixture.h"
#include "screenmessages.h"

#include <QSignalSpy>
#include <QtTest>

// The document screen driven with the keyboard alone: F5 add, typing, Enter, F8 save,
// F6 edit, F9 cancel, F7 delete with confirmation, F12 close; with and without rights.
class tst_TQXDForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TCarTypeTestForm> screen;

    // Inserts the rights row for user U1 on compose 3 and program 1, with add and print filling
    // ADD_RIGHT and PRINT_RIGHT and every other right fixed. The rights rows show that "是" grants
    // and "否" withholds. Edit and delete follow add even though their own columns stay "否".
    void grant(const QString &add, const QString &print)
    {
        QVERIFY(ExecuteSQL(MainDatabaseName,
                           QString("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,"
                                   "BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) VALUES('U1',3,1,'%1','否','否','是','%2','否','否')")
                               .arg(add, print)));
    }

    // screen is a QPointer, so it reads null once the screen is deleted, which keyboardRoad waits
    // for after F12. Passing false clears ComposeName before showing; in that case rights expects
    // editing to be allowed even though the rights row refuses it.
    void open(bool programNames = true)
    {
        screen = new TCarTypeTestForm(main.get());
        if (!programNames)
            screen->ComposeName.clear();
        showScreen(screen);
    }

    // Reads the background colour, which tells the focus highlight apart from the normal edit
    // colour.
    static QColor base(const QWidget *widget) { return widget->palette().color(QPalette::Base); }

private slots:
    // Adds one data row per database backend, so each test runs once against each of them.
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    // Logs in as U1 with the display name that is later expected in CREATE_NAME and EDIT_NAME.
    void init() { setUpScreenTest("U1", "张三"); }

    void cleanup() { tearDownScreenTest(); }

    // Each step depends on the state left by the one before, so the steps cannot be reordered or
    // run separately.
    void keyboardRoad()
    {
        grant("是", "是");
        QSignalSpy closed(&ScreenMessages::instance(), &ScreenMessages::screenClosed);
        open();
        TCarTypeTestForm &s = *screen;
        // The grid has no member, so it is found by object name; it is disabled while a record is
        // added or edited.
        auto *list = s.findChild<QTableView *>("ListGrid");
        // Focus starts on the tool bar, so the first keys reach the screen's shortcuts rather than
        // a box.
        QCOMPARE(focused(), s.ToolBar1);
        QVERIFY(s.button_add->isEnabled());
        QVERIFY(!s.button_save->isEnabled());

        // F5: a new record with its automatic values, the name box focused and highlighted.
        press(Qt::Key_F5);
        QCOMPARE(s.Query->state(), TQXDataset::State::Insert);
        QCOMPARE(focused(), s.DBEditName);
        QVERIFY(s.DBEditId->text().startsWith('A'));
        QVERIFY(s.DBEditId->isReadOnly());
        QVERIFY(!s.DBEditName->isReadOnly());
        QCOMPARE(s.DBEditCreateName->text(), QString("张三"));
        QCOMPARE(s.DBEditCreateDate->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        // Only the focused box takes App().ColorOnFocus; the other editable boxes keep
        // App().EditColor.
        QCOMPARE(base(s.DBEditName), QColor::fromRgb(App().ColorOnFocus));
        QCOMPARE(base(s.DBEditId), QColor::fromRgb(App().EditColor));
        QVERIFY(!list->isEnabled());
        QVERIFY(!s.button_add->isEnabled());
        QVERIFY(s.button_save->isEnabled());

        // Type, Enter to the next box, type, F8 while the cursor is still in that box.
        type("大货车");
        press(Qt::Key_Return);
        // Enter moves the focus like Tab does, from the name box to the order box.
        QCOMPARE(focused(), s.DBEditOrder);
        type("3");
        // F8 must commit the order box's text even though that box never lost focus.
        press(Qt::Key_F8);
        QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QString("大货车"));
        QCOMPARE(cell("SELECT ORDER_ID FROM QX_CAR_TYPE_TABLE"), QString("3"));
        QCOMPARE(cell("SELECT CREATE_NAME FROM QX_CAR_TYPE_TABLE"), QString("张三"));
        QVERIFY(s.DBEditName->isReadOnly());
        QVERIFY(list->isEnabled());
        QVERIFY(s.button_add->isEnabled());
        QVERIFY(!s.button_save->isEnabled());

        // F6, change the name, F9: the change is gone from the box and the table.
        press(Qt::Key_F6);
        QCOMPARE(s.Query->state(), TQXDataset::State::Edit);
        QCOMPARE(focused(), s.DBEditName);
        // Ctrl+A selects the whole name, so the typing replaces it instead of adding to it.
        press(Qt::Key_A, Qt::ControlModifier);
        type("小客车");
        QCOMPARE(s.DBEditName->text(), QString("小客车"));
        // Closing is refused while editing.
        press(Qt::Key_F12);
        // The QPointer is still set, so the refused close did not delete the screen.
        QVERIFY(screen);
        QVERIFY(s.isVisible());
        // The list holds exactly this one warning, so only F12 has warned so far.
        QCOMPARE(messages->warnings, QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        press(Qt::Key_F9);
        QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        QCOMPARE(s.DBEditName->text(), QString("大货车"));
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QString("大货车"));

        // F6 again, Up and Down through the boxes, change, F8 stores it with the edit stamps.
        press(Qt::Key_F6);
        // Up reaches the id box even though it is read-only, and Down comes back to the name.
        press(Qt::Key_Up);
        QCOMPARE(focused(), s.DBEditId);
        press(Qt::Key_Down);
        QCOMPARE(focused(), s.DBEditName);
        press(Qt::Key_A, Qt::ControlModifier);
        type("小客车");
        press(Qt::Key_F8);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QString("小客车"));
        // Saving an edit stamps EDIT_NAME with the logged-in name, just as the insert stamped
        // CREATE_NAME.
        QCOMPARE(cell("SELECT EDIT_NAME FROM QX_CAR_TYPE_TABLE"), QString("张三"));

        // Typing in browse state changes nothing.
        s.DBEditName->setFocus();
        type("x");
        press(Qt::Key_Backspace);
        QCOMPARE(s.DBEditName->text(), QString("小客车"));

        // F10 and F11 reach the screen's find and print.
        press(Qt::Key_F10);
        press(Qt::Key_F11);
        // finds and prints are counters on the test screen, and each key raises its counter once.
        QCOMPARE(s.finds, 1);
        QCOMPARE(s.prints, 1);

        // F7 asks first; No keeps the record, Yes deletes it.
        press(Qt::Key_F7);
        // No answer is queued for this first F7 and the record stays, so an unanswered question
        // counts as No.
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE"), QString("1"));
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        // Both presses asked the same question, which shows the first F7 did reach the
        // confirmation.
        QCOMPARE(messages->questions, (QStringList{"请确认是否删除 ?", "请确认是否删除 ?"}));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE"), QString("0"));
        QVERIFY(s.DBEditName->text().isEmpty());

        // F12 closes and frees the screen and tells the main window.
        QCOMPARE(closed.count(), 0);
        press(Qt::Key_F12);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!screen);
        // No error was shown at any step of the walk.
        QCOMPARE(messages->errors, QStringList());
    }

    // Every data-bound text box stops typing at its column's width, counted as the save
    // counts it (a Chinese character takes two), so what can be typed can be saved.
    void typingStopsAtTheColumnWidth()
    {
        grant("是", "是");
        open();
        TCarTypeTestForm &s = *screen;
        const int nameWidth = SchemaDefinition::shipped().column("QX_CAR_TYPE_TABLE", "CAR_TYPE_NAME")->width;
        const int noteWidth = SchemaDefinition::shipped().column("QX_CAR_TYPE_TABLE", "NOTE")->width;
        press(Qt::Key_F5);
        QCOMPARE(focused(), s.DBEditName);
        // Typing twice as many characters as fit shows the cut: with a width of 20, twenty wide
        // characters are typed and ten stay, since each counts two.
        type(QString(nameWidth, QChar(u'车')));
        QCOMPARE(s.DBEditName->text(), QString(nameWidth / 2, QChar(u'车')));
        s.DBMemoNote->setFocus();
        // The leading a has width one, which makes the total odd, so the last wide character
        // cannot fit. With a width of 10, a plus four wide characters reach 9, and a fifth would
        // make 11. The single-width b then fills the column exactly.
        type("a" + QString(noteWidth, QChar(u'备')));
        QCOMPARE(gbkWidth(s.DBMemoNote->toPlainText()), noteWidth - 1);
        type("b");
        QCOMPARE(gbkWidth(s.DBMemoNote->toPlainText()), noteWidth);
        // A drop-down list that accepts typing, likewise.
        auto *combo = new TQXDBComboBox(s.DS, "EDIT_NAME", s.Panel1);
        combo->show();
        combo->setFocus();
        const int editWidth = SchemaDefinition::shipped().column("QX_CAR_TYPE_TABLE", "EDIT_NAME")->width;
        type(QString(editWidth, QChar(u'张')));
        QCOMPARE(combo->currentText(), QString(editWidth / 2, QChar(u'张')));
        // The save must pass without any message, which shows that none of the cut values is wider
        // than its column.
        press(Qt::Key_F8);
        QCOMPARE(s.Query->state(), TQXDataset::State::Browse);
        QVERIFY(messages->all.isEmpty());
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QString(nameWidth / 2, QChar(u'车')));
    }

    // An empty name refuses the save with the required-name warning. The screen stays in insert
    // with the name focused and save enabled, so the user can type and press F8 again.
    void refusedSaveStaysInAdd()
    {
        grant("是", "是");
        open();
        press(Qt::Key_F5);
        press(Qt::Key_F8);
        QCOMPARE(messages->warnings, QStringList{"类别名称必须有一个值"});
        QCOMPARE(screen->Query->state(), TQXDataset::State::Insert);
        QCOMPARE(focused(), screen->DBEditName);
        QVERIFY(screen->button_save->isEnabled());
    }

    // Text put into a box by code, while the box has no focus, must still reach the table on save.
    void textSetByCodeIsSaved()
    {
        grant("是", "是");
        open();
        press(Qt::Key_F5);
        type("吊车");
        // A picker fills a box that does not have the focus.
        screen->DBMemoNote->setPlainText("由选择窗口填写");
        press(Qt::Key_F8);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT NOTE FROM QX_CAR_TYPE_TABLE"), QString("由选择窗口填写"));
    }

    // With no records, F6 leaves the dataset in browse and F7 asks no question.
    void editOnEmptyListDoesNothing()
    {
        grant("是", "是");
        open();
        press(Qt::Key_F6);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        press(Qt::Key_F7);
        QVERIFY(messages->questions.isEmpty());
    }

    void rights_data()
    {
        QTest::addColumn<QString>("add");    // rights row values; empty: no row at all
        QTest::addColumn<QString>("print");
        QTest::addColumn<bool>("programNames");
        QTest::addColumn<bool>("mayAdd");    // add, edit and delete
        QTest::addColumn<bool>("mayPrint");

        QTest::newRow("all rights") << "是" << "是" << true << true << true;
        QTest::newRow("no add right") << "否" << "是" << true << false << true;
        QTest::newRow("no print right") << "是" << "否" << true << true << false;
        // An empty add skips grant, so U1 has no rights row at all, and both add and print are
        // refused.
        QTest::newRow("no rights row") << "" << "" << true << false << false;
        // With ComposeName cleared, add, edit and delete are allowed although the row refuses
        // them, while print still follows the row.
        QTest::newRow("screen names no program") << "否" << "否" << false << true << false;
    }

    void rights()
    {
        QFETCH(QString, add);
        QFETCH(QString, print);
        QFETCH(bool, programNames);
        QFETCH(bool, mayAdd);
        QFETCH(bool, mayPrint);

        if (!add.isEmpty())
            grant(add, print);
        // A record exists so that edit and delete have something to act on.
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME) VALUES('A1','吊车')"));
        open(programNames);
        TCarTypeTestForm &s = *screen;
        QCOMPARE(s.button_add->isEnabled(), mayAdd);
        QCOMPARE(s.button_edit->isEnabled(), mayAdd);
        QCOMPARE(s.button_delete->isEnabled(), mayAdd);
        QCOMPARE(s.button_print->isEnabled(), mayPrint);
        QVERIFY(s.button_find->isEnabled());
        QVERIFY(!s.button_save->isEnabled());

        press(Qt::Key_F6);
        // F6 enters edit only where mayAdd holds; the F9 that follows cancels it either way.
        QCOMPARE(s.Query->state(), mayAdd ? TQXDataset::State::Edit : TQXDataset::State::Browse);
        press(Qt::Key_F9);
        press(Qt::Key_F11);
        QCOMPARE(s.prints, mayPrint ? 1 : 0);
        // Yes is queued so that, where delete is allowed, the record goes; the row count then
        // shows which case happened.
        messages->answers.enqueue(true);
        press(Qt::Key_F7);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE"), QString(mayAdd ? "0" : "1"));
        // Rights hold after a state change.
        press(Qt::Key_F5);
        // F5 starts an insert only with the right. After the F9 cancel, the buttons must be set
        // again from the same rights.
        QCOMPARE(s.Query->isEditing(), mayAdd);
        press(Qt::Key_F9);
        QCOMPARE(s.button_add->isEnabled(), mayAdd);
        QCOMPARE(s.button_print->isEnabled(), mayPrint);
    }

    void navigationWarnings()
    {
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME) VALUES('A1','吊车')"));
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME) VALUES('A2','铲车')"));
        open();
        TCarTypeTestForm &s = *screen;
        // The four navigation buttons are shown before the test clicks them.
        for (QToolButton *button : {s.button_First, s.button_Prior, s.button_next, s.button_Last})
            button->show();
        QCOMPARE(s.DBEditName->text(), QString("吊车"));
        // Prior on the first record and Next on the last each warn and stay where they are; First
        // then returns to row 0 without a warning.
        s.button_Prior->click();
        s.button_next->click();
        QCOMPARE(s.DBEditName->text(), QString("铲车"));
        s.button_next->click();
        s.button_First->click();
        QCOMPARE(messages->warnings, (QStringList{"已到第一个纪录", "已到最后一个纪录"}));
        QCOMPARE(s.Query->currentRow(), 0);
        // A filter that matches nothing empties the dataset, so Last and Prior give the no-records
        // warning instead of the end-of-list ones.
        s.Query->setSql("SELECT  *  FROM  QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID = 'none'");
        s.Query->OpenQuery();
        // Clearing the collected messages leaves only the empty-dataset warnings to compare.
        messages->clear();
        s.button_Last->click();
        s.button_Prior->click();
        QCOMPARE(messages->warnings, (QStringList{"没有数据记录", "没有数据记录"}));
    }
};

QTEST_MAIN(tst_TQXDForm)
#include "tst_tqxdform.moc"
