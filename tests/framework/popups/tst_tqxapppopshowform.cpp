/*
 * Checks the read-only pop-up viewer against each backend, using a test form built on the viewer
 * base. A fixture sets up the screen for user U1 before each test and tears it down after. Helpers
 * add reminder rows for car record V1 and create a new viewer with navigation buttons. The tests
 * cover how the query is set up at creation, the close button and the hidden OK button with their
 * keys, Enter moving between boxes, and first/prior/next/last navigation with its boundary
 * warnings.
 */
#include "awakepoptestform.h"
#include "databaseengine.h"
#include "screenfixture.h"
#include "tqxapppopshowform.h"

#include <QtTest>

using AwakeViewer = AwakePopTestForm<TQXAppPopShowForm>;

// The read-only pop-up base of the vehicle viewer: close and a hidden OK with their keys,
// the query's setting from creation on, the child controller's Enter, and navigation.
class tst_TQXAppPopShowForm : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<AwakeViewer> viewer;

    // Each call creates a new viewer parented to the main window. The QPointer goes null if that
    // viewer is deleted.
    void show()
    {
        viewer = new AwakeViewer(main.get());
        viewer->addNavigation();
        viewer->show();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
    }
    static void addReminder(const QString &id, const QString &name)
    {
        // The id and name are bound to the placeholders, and every row goes to car record V1.
        run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,AWAKE_NAME) VALUES(?,'V1',?)", {id, name});
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init() { setUpScreenTest("U1", "张三"); }
    void cleanup() { tearDownScreenTest(); }

    void queryIsSetUpOnCreation()
    {
        // This is set before construction because the query takes its date values when the viewer
        // is created. "2006-08-31" gives the month text "200608".
        App().TodayText = "2006-08-31";
        AwakeViewer created(main.get());
        QCOMPARE(created.Query->databaseName(), MainDatabaseName);
        QCOMPARE(created.Query->UserName, QString("张三"));
        QCOMPARE(created.Query->TodayText, QString("2006-08-31"));
        QCOMPARE(created.Query->YYYYMM, QString("200608"));
        QCOMPARE(created.Query->SqlType, urStandard);
    }

    void closeAndHiddenOk()
    {
        addReminder("W1", "年检");
        show();
        AwakeViewer &v = *viewer;
        QVERIFY(v.button(PopCommand::Close)->isVisible());
        QVERIFY(!v.button(PopCommand::Ok)->isVisible());
        // The editing commands are absent, not just hidden: button() returns null for them.
        for (PopCommand hidden : {PopCommand::Add, PopCommand::Edit, PopCommand::Delete, PopCommand::Save})
            QVERIFY(!v.button(hidden));

        // F3 does nothing while OK is hidden, F5 is no key of the viewer; Enter moves on.
        v.DBEditName->setFocus();
        // F3 is ignored while OK is hidden, and the viewer does not handle F5, so the dialog stays
        // visible and in browse.
        press(Qt::Key_F3);
        press(Qt::Key_F5);
        QVERIFY(v.isVisible());
        QCOMPARE(v.Query->state(), TQXDataset::State::Browse);
        press(Qt::Key_Return);
        QCOMPARE(focused(), v.DBEditStatus);
        QVERIFY(v.DBEditName->isReadOnly());

        // Once OK is visible, F3 accepts the dialog.
        v.button(PopCommand::Ok)->show();
        press(Qt::Key_F3);
        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Accepted));

        // The same object is shown again after being hidden, so accepting hides the viewer and
        // does not delete it.
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        press(Qt::Key_F12);
        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Rejected));
        QVERIFY(messages->all.isEmpty());
    }

    void navigation()
    {
        addReminder("W1", "保险");
        addReminder("W2", "年检");
        addReminder("W3", "验车");
        show();
        AwakeViewer &v = *viewer;
        const auto click = [&v](PopCommand command) { QTest::mouseClick(v.button(command), Qt::LeftButton); };
        const auto name = [&v] { return v.Query->fieldByName("AWAKE_NAME").asText(); };
        // Prior on the first record only warns and does not move.
        click(PopCommand::Prior);
        QCOMPARE(messages->warnings, QStringList{"已到第一个纪录"});
        click(PopCommand::Next);
        QCOMPARE(name(), QString("年检"));
        click(PopCommand::Last);
        QCOMPARE(name(), QString("验车"));
        // Next past the last record warns instead of moving.
        click(PopCommand::Next);
        QCOMPARE(messages->warnings.last(), QString("已到最后一个纪录"));
        click(PopCommand::Prior);
        QCOMPARE(name(), QString("年检"));
        click(PopCommand::First);
        QCOMPARE(name(), QString("保险"));
        QCOMPARE(messages->warnings.size(), 2);
        // The name box follows the query's current record after navigation.
        QCOMPARE(v.DBEditName->text(), QString("保险"));
    }
};

QTEST_MAIN(tst_TQXAppPopShowForm)
#include "tst_tqxapppopshowform.moc"
