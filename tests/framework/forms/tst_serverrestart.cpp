#include "cartypetestform.h"
#include "databaseengine.h"
#include "ownpgserver.h"
#include "screenfixture.h"

#include <QtTest>
#include <thread>

// A clerk at a screen while the shared server restarts: what was typed stays, the clerk is
// told in Chinese that the record was not saved, and the next F8 saves it once.
class tst_ServerRestart : public QObject, ScreenFixture
{
    Q_OBJECT

    std::unique_ptr<OwnPgServer> server;
    QTemporaryDir home;
    QPointer<TCarTypeTestForm> screen;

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

    void savedOnce()
    {
        QCOMPARE(screen->Query->state(), TQXDataset::State::Browse);
        QCOMPARE(column("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QStringList{"小客车"});
        QVERIFY(messages->errors.isEmpty());
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("RUVELO_TEST_PG"))
            QSKIP("RUVELO_TEST_PG is not set");
        const QString missing = OwnPgServer::missingTools(false);
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        server = std::make_unique<OwnPgServer>(OwnPgServer::Options{});
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
        // The test databases are made on this server, as its superuser, whose password
        // libpq reads from the password file.
        QFile file(home.filePath("pgpass"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("127.0.0.1:%1:*:postgres:%2\n").arg(server->port()).arg(OwnPgServer::superuserPassword()).toUtf8());
        file.close();
        QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", file.fileName().toUtf8());
        qputenv("RUVELO_TEST_PG", server->url("postgres", "postgres").toUtf8());
    }

    void init() { setUpScreenTest("U1", "张三"); }
    void cleanup() { tearDownScreenTest(); }

    // The server restarted while the clerk typed: F8 finds the connection gone before the
    // save began, connects again and saves without a word.
    void restartBetweenEditAndSave()
    {
        editRow();
        QVERIFY(server->restart());
        press(Qt::Key_F8);
        QCOMPARE(messages->all, QStringList());
        savedOnce();
    }

    // The server restarts while the save waits on it: the save is refused with the lost
    // connection, the typed value stays, and F8 saves it once.
    void restartDuringSave()
    {
        editRow();
        run("CREATE SEQUENCE first_save");
        db->addTrigger("slow_save", "BEFORE UPDATE ON QX_CAR_TYPE_TABLE",
                       "IF nextval('first_save') = 1 THEN PERFORM pg_sleep(3); END IF");
        std::thread restarter([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            server->restart();
        });
        press(Qt::Key_F8);
        restarter.join();
        QCOMPARE(messages->all.size(), 1);
        QVERIFY2(messages->all.first().startsWith("W:与数据库服务器的连接中断了\n数据库服务器 127.0.0.1 端口 "),
                 qPrintable(messages->all.first()));
        QVERIFY2(messages->all.first().endsWith("这次的数据没有保存, 输入的内容还在; 已经重新连接, 请再保存一次。"),
                 qPrintable(messages->all.first()));
        QCOMPARE(screen->Query->state(), TQXDataset::State::Edit);
        QCOMPARE(screen->DBEditName->text(), QString("小客车"));
        QCOMPARE(column("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QStringList{"大货车"});

        messages->clear();
        press(Qt::Key_F8);
        QCOMPARE(messages->all, QStringList());
        savedOnce();
    }
};

QTEST_MAIN(tst_ServerRestart)
#include "tst_serverrestart.moc"
