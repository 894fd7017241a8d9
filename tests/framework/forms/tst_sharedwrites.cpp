#include "cartypetestform.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "lockwait.h"
#include "lockwaitindicator.h"
#include "postgresengine.h"
#include "screenfixture.h"
#include "sqliteengine.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Two program copies on one database: while the other copy holds the write lock, a save
// waits for it with the window alive, and when the wait runs out (or the clerk cancels it)
// it is refused with the lock text and the reason, the typed values kept.
class tst_SharedWrites : public QObject, ScreenFixture
{
    Q_OBJECT

    QPointer<TCarTypeTestForm> screen;
    std::unique_ptr<LockWaitIndicator> indicator;

    // A category row, opened in the screen and changed to "小客车" (not saved yet).
    void editRow()
    {
        run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,"
            "BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) VALUES('U1',3,1,'是','是','是','是','是','是','是')");
        run("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('A1','大货车','G001',1)");
        screen = new TCarTypeTestForm(main.get());
        showScreen(screen);
        press(Qt::Key_F6);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        press(Qt::Key_A, Qt::ControlModifier);
        type("小客车");
    }

    // The other copy takes the write lock: the whole file on SQLite, the row on a server.
    void lockElsewhere(DatabaseEngine &other)
    {
        if (db->isServer()) {
            other.run("BEGIN");
            other.run("UPDATE QX_CAR_TYPE_TABLE SET NOTE = 'x' WHERE CAR_TYPE_ID = 'A1'");
        } else {
            other.run("BEGIN IMMEDIATE");
        }
    }

    static QLabel *note()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("LockWaitNote"))
                return qobject_cast<QLabel *>(widget);
        return nullptr;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpScreenTest("U1", "张三");
        indicator = std::make_unique<LockWaitIndicator>();
    }

    void cleanup()
    {
        tearDownScreenTest();
        indicator.reset();
    }

    void saveWaitsForTheLock()
    {
        editRow();
        DatabaseEngine &other = db->secondConnection();
        lockElsewhere(other);
        // The timer can only fire if the window keeps handling events while F8 waits.
        bool noteShown = false;
        bool stillEditing = false;
        QTimer::singleShot(400, [&] {
            noteShown = note() && note()->isVisible() && note()->text() == LockWaitIndicator::waitingText();
            stillEditing = screen->Query->state() == TQXDataset::State::Edit;
            // The server's holder changed the row: it lets go without keeping the change.
            other.run(db->isServer() ? "ROLLBACK" : "COMMIT");
        });
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key_F8);
        QVERIFY(clock.elapsed() >= 400);
        QVERIFY(noteShown);
        QVERIFY(stillEditing);
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID = 'A1'"), QString("小客车"));
        QVERIFY(messages->all.isEmpty());
        QTRY_VERIFY(!indicator->isShowing());
        QVERIFY(!note()->isVisible());
    }

    void refusedWhenTheWaitRunsOut()
    {
        editRow();
        if (db->isServer())
            db->engine().run("SET lock_timeout = 500");
        else
            static_cast<SqliteEngine &>(db->engine()).setLockWait(500);
        DatabaseEngine &other = db->secondConnection();
        lockElsewhere(other);
        press(Qt::Key_F8);
        // On a server the row is locked: another user is changing this record.
        const QString cause = db->isServer() ? PostgresEngine::rowLockedText() : LockWait::expiredText();
        QCOMPARE(messages->all, QStringList{"W:有未关闭的数据表\n" + cause});
        QVERIFY(messages->errors.isEmpty());
        // Nothing typed is lost, and once the other copy is done F8 saves it.
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(screen->DBEditName->text(), QString("小客车"));
        other.run("ROLLBACK");
        messages->clear();
        // The keys go back to the screen once the button is gone.
        QTRY_VERIFY(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join('\n')));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID = 'A1'"), QString("小客车"));
    }

    // After a few seconds the clerk may stop waiting: the statement is cancelled (on the
    // server, on the server's side), the typed values stay, and F8 saves them later.
    void cancelledWhileWaiting()
    {
        editRow();
        if (db->isServer())
            db->engine().run("SET lock_timeout = 60000");
        else
            static_cast<SqliteEngine &>(db->engine()).setLockWait(60000);
        DatabaseEngine &other = db->secondConnection();
        lockElsewhere(other);
        bool noteShown = false;
        QTimer::singleShot(1000, [&] { noteShown = note() && note()->isVisible(); });
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *button = qobject_cast<QPushButton *>(widget);
                if (button && button->objectName() == QLatin1String("LockWaitCancel") && button->isVisible()) {
                    poll.stop();
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        poll.start();
        QElapsedTimer clock;
        clock.start();
        press(Qt::Key_F8);
        QVERIFY(clock.elapsed() >= LockWaitIndicator::CancelOfferedAfterMs);
        QVERIFY2(clock.elapsed() < 20000, "the wait was not cancelled");
        QVERIFY(noteShown);
        const QString shown = db->isServer()
            ? QStringLiteral("W:数据库操作已经取消\n等待数据库服务器的操作已按要求取消, 没有完成; 输入的内容还在。")
            : "W:有未关闭的数据表\n" + LockWait::expiredText();
        QCOMPARE(messages->all, QStringList{shown});
        QVERIFY(messages->errors.isEmpty());
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(screen->DBEditName->text(), QString("小客车"));
        if (db->isServer()) {
            // Nothing of the cancelled save waits on the server any more.
            QCOMPARE(cell("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"), QString("0"));
        }
        other.run("ROLLBACK");
        messages->clear();
        // The keys reach the screen again only once the cancel button has gone.
        QTRY_VERIFY(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_F8);
        QVERIFY2(messages->all.isEmpty(), qPrintable(messages->all.join('\n')));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE WHERE CAR_TYPE_ID = 'A1'"), QString("小客车"));
    }
};

QTEST_MAIN(tst_SharedWrites)
#include "tst_sharedwrites.moc"
