#include "databaseengine.h"
#include "engineerror.h"
#include "exceptionhandler.h"
#include "installation.h"
#include "ownpgserver.h"
#include "passwordfile.h"
#include "postgresengine.h"
#include "scriptedmessages.h"
#include "serverlink.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <sys/stat.h>

// The client on a shared PostgreSQL server: every reason a connection is refused told
// apart, link parameters (TLS, application name) honoured, passwords kept in the password
// file, a restart of the server survived, and installers that keep off foreign databases.
// The tests start a cluster of their own (password authentication and TLS).
class tst_ServerConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<OwnPgServer> server;
    QTemporaryDir home;
    int engines = 0;

    QString passFile() const { return home.filePath("pgpass"); }

    // The connection refusal of `link`; fails the test when the engine connects.
    std::optional<EngineError> refusalOf(const QString &link)
    {
        PostgresEngine engine(QStringLiteral("refused%1").arg(++engines), link);
        try {
            engine.connect();
        } catch (const EngineError &failure) {
            return failure;
        }
        return std::nullopt;
    }

    QString single(PostgresEngine &engine, const QString &sql)
    {
        QSqlQuery query = engine.run(sql);
        return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("RUVELO_TEST_PG"))
            QSKIP("RUVELO_TEST_PG is not set");
        const QString missing = OwnPgServer::missingTools(true);
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        server = std::make_unique<OwnPgServer>(OwnPgServer::Options{true, 20});
        QString error;
        QVERIFY2(server->start(&error), qPrintable(error));
        qputenv("RUVELO_SETTINGS", home.filePath("settings.ini").toUtf8());
        qputenv("PGPASSFILE", passFile().toUtf8());
        qunsetenv("PGPASSWORD");
        server->exec({"CREATE ROLE clerk LOGIN PASSWORD 'clerk-pw'", "CREATE ROLE reader LOGIN PASSWORD 'reader-pw'",
                      "CREATE ROLE stale LOGIN PASSWORD 'stale-pw'", "CREATE ROLE forgotten LOGIN PASSWORD 'forgotten-pw'",
                      "CREATE ROLE limited LOGIN PASSWORD 'limited-pw' CONNECTION LIMIT 0",
                      "CREATE DATABASE fleet OWNER clerk", "CREATE DATABASE empty OWNER clerk", "CREATE DATABASE closed",
                      "REVOKE CONNECT ON DATABASE closed FROM PUBLIC"});
        QFile file(passFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray port = QByteArray::number(server->port());
        for (const QByteArray &entry : {QByteArray("clerk:clerk-pw"), QByteArray("reader:reader-pw"), QByteArray("stale:not-the-password"),
                                        QByteArray("ghost:ghost-pw"), QByteArray("limited:limited-pw"),
                                        QByteArray("postgres:") + OwnPgServer::superuserPassword().toUtf8()})
            file.write("127.0.0.1:" + port + ":*:" + entry + '\n');
        file.close();
        QFile::setPermissions(passFile(), QFile::ReadOwner | QFile::WriteOwner);
        Installation::createServerDatabase(server->url("clerk", "fleet"));
        server->exec({"GRANT SELECT ON ALL TABLES IN SCHEMA public TO reader"}, "fleet");
    }

    void connectFailuresToldApart_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("cause");
        const int closed = OwnPgServer::freePort();
        const QString port = QString::number(server->port());
        QTest::newRow("no server") << QStringLiteral("postgresql://clerk@127.0.0.1:%1/fleet").arg(closed)
                                   << QStringLiteral("连接不上数据库服务器 127.0.0.1 端口 %1 (数据库 fleet)").arg(closed);
        QTest::newRow("wrong password") << server->url("stale", "fleet")
                                        << QStringLiteral("数据库服务器 127.0.0.1 端口 %1 拒绝了用户 stale 登录数据库 fleet").arg(port);
        QTest::newRow("unknown user") << server->url("ghost", "fleet") << QStringLiteral("拒绝了用户 ghost 登录数据库 fleet");
        QTest::newRow("no password") << server->url("forgotten", "fleet")
                                     << QStringLiteral("要求用户 forgotten 的口令 (数据库 fleet), 但是没有找到口令");
        QTest::newRow("no database") << server->url("clerk", "nodb")
                                     << QStringLiteral("数据库服务器 127.0.0.1 端口 %1 上没有数据库 nodb").arg(port);
        QTest::newRow("connections used up") << server->url("limited", "fleet")
                                             << QStringLiteral("数据库服务器 127.0.0.1 端口 %1 的连接数已满 (数据库 fleet)").arg(port);
        QTest::newRow("may not connect") << server->url("clerk", "closed") << QStringLiteral("用户 clerk 没有读写数据库 closed 的权限");
        QTest::newRow("may only read") << server->url("reader", "fleet") << QStringLiteral("用户 reader 没有读写数据库 fleet 的权限");
        QTest::newRow("not set up") << server->url("clerk", "empty")
                                    << QStringLiteral("数据库 empty (服务器 127.0.0.1 端口 %1) 不是本系统建立的数据库").arg(port);
        QTest::newRow("unknown parameter") << server->url("clerk", "fleet", "colour=red") << QStringLiteral("数据库连接参数有错");
        QTest::newRow("no encryption") << qEnvironmentVariable("RUVELO_TEST_PG") + QStringLiteral("?sslmode=require")
                                       << QStringLiteral("不能建立连接参数要求的加密连接 (sslmode=require)");
    }

    void connectFailuresToldApart()
    {
        QFETCH(QString, link);
        QFETCH(QString, cause);
        const std::optional<EngineError> failure = refusalOf(link);
        QVERIFY2(failure, "the connection was not refused");
        QCOMPARE(failure->condition(), EngineCondition::OpenFailed);
        QVERIFY2(failure->explanation().contains(cause), qPrintable(failure->explanation()));
        // The user sees the program's message first, the cause on its own line, and no
        // engine text and no password.
        ScriptedMessages messages;
        HandleException(nullptr, *failure);
        QCOMPARE(messages.all, QStringList{"W:数据库打开过程发生错误\n" + failure->explanation()});
        for (const QString &password : {"clerk-pw", "stale-pw", "not-the-password", "ghost-pw", "reader-pw"})
            QVERIFY(!messages.all.first().contains(password));
    }

    void linkParametersHonoured()
    {
        // TLS as the link asks: required, verified against the server's certificate, or off.
        const QString sslQuery = "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()";
        const QList<QPair<QString, QString>> modes{
            {"sslmode=require", "true"},
            {"sslmode=verify-full&sslrootcert=" + server->certificate(), "true"},
            {"sslmode=disable", "false"}};
        for (const auto &mode : modes) {
            PostgresEngine engine("tls", server->url("clerk", "fleet", mode.first));
            QCOMPARE(single(engine, sslQuery), mode.second);
        }
        // A certificate the client cannot verify is refused, not used unverified.
        QTemporaryDir other;
        QFile foreign(other.filePath("root.crt"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        const std::optional<EngineError> unverified =
            refusalOf(server->url("clerk", "fleet", "sslmode=verify-full&sslrootcert=" + other.filePath("root.crt")));
        QVERIFY(unverified);
        QVERIFY2(unverified->explanation().contains("加密连接 (sslmode=verify-full)"), qPrintable(unverified->explanation()));

        // The program's name, then the signed-on user; a name the link gives wins.
        const QString nameQuery = "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()";
        PostgresEngine engine("named", server->url("clerk", "fleet"));
        QCOMPARE(single(engine, nameQuery), QCoreApplication::applicationName());
        engine.setSessionUser("G001");
        QCOMPARE(single(engine, nameQuery), QCoreApplication::applicationName() + " G001");
        engine.disconnect();
        QCOMPARE(single(engine, nameQuery), QCoreApplication::applicationName() + " G001");
        PostgresEngine named("named-by-link", server->url("clerk", "fleet", "application_name=front-desk"));
        named.setSessionUser("G001");
        QCOMPARE(single(named, nameQuery), QString("front-desk"));
        // Every connection waits a bounded time for a row lock.
        QCOMPARE(single(named, "SHOW lock_timeout"), QString("10s"));
    }

    void passwordMovesToThePasswordFile()
    {
        QTemporaryDir dir;
        qputenv("PGPASSFILE", dir.filePath("moved").toUtf8());
        const QString port = QString::number(server->port());
        const QString old = QStringLiteral("postgresql://clerk:clerk-pw@127.0.0.1:%1/fleet?sslmode=require").arg(port);
        QVERIFY(SettingsStore::write(MainAliasName, old));
        const QString moved = PasswordFile::moveOutOfAlias(MainAliasName, old);
        qputenv("PGPASSFILE", passFile().toUtf8());

        QCOMPARE(moved, QStringLiteral("postgresql://clerk@127.0.0.1:%1/fleet?sslmode=require").arg(port));
        QCOMPARE(SettingsStore::read(MainAliasName), moved);
        QFile settings(SettingsStore::fileName());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("clerk-pw"));
        QFile file(dir.filePath("moved"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("127.0.0.1:") + port.toUtf8() + ":fleet:clerk:clerk-pw\n");
        struct stat status{};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath("moved")).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));

        // libpq finds it there: the link without a password connects.
        qputenv("PGPASSFILE", dir.filePath("moved").toUtf8());
        PostgresEngine engine("moved", moved);
        QCOMPARE(single(engine, "SELECT current_user"), QString("clerk"));
        engine.disconnect();

        // Storing again for the same server replaces the entry and keeps the others; the
        // newest goes first (libpq takes the first match); ':' and '\\' are escaped.
        QVERIFY(PasswordFile::store(ServerLink(moved), "new:pw\\"));
        QVERIFY(PasswordFile::store(ServerLink(server->url("reader", "fleet")), "reader-pw"));
        qputenv("PGPASSFILE", passFile().toUtf8());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"127.0.0.1:" + port + ":fleet:reader:reader-pw", "127.0.0.1:" + port + ":fleet:clerk:new\\:pw\\\\"}));
    }

    void installerKeepsPasswordsOutAndForeignDatabasesAlone()
    {
        server->exec({"CREATE DATABASE shop OWNER clerk", "CREATE DATABASE twice OWNER clerk", "CREATE DATABASE given OWNER clerk"});
        server->exec({"SET ROLE clerk", "CREATE TABLE customers(id integer)"}, "shop");

        QString error;
        QVERIFY(!Installation::install(server->url("clerk", "shop"), &error));
        QVERIFY2(error.contains("数据库 shop (服务器 127.0.0.1 端口 " + QString::number(server->port())
                                + ") 中已经有不是本系统建立的数据表 (CUSTOMERS)"),
                 qPrintable(error));
        PostgresEngine shop("shop", server->url("clerk", "shop"), PostgresEngine::Use::Administration);
        QCOMPARE(shop.tableNames(), QStringList{"CUSTOMERS"});
        shop.disconnect();

        // A password given with the link goes to the password file, the settings get the
        // link without it.
        QTemporaryDir dir;
        qputenv("PGPASSFILE", dir.filePath("pgpass").toUtf8());
        const QString port = QString::number(server->port());
        QVERIFY2(Installation::install(QStringLiteral("postgresql://clerk:clerk-pw@127.0.0.1:%1/given").arg(port), &error), qPrintable(error));
        QCOMPARE(SettingsStore::read(MainAliasName), server->url("clerk", "given"));
        QFile file(dir.filePath("pgpass"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("127.0.0.1:") + port.toUtf8() + ":given:clerk:clerk-pw\n");
        qputenv("PGPASSFILE", passFile().toUtf8());

        // Two installers at once: one sets the database up, the other finds it done.
        auto setUp = [this](const QString &name) {
            return Installation::setUpServerDatabase(server->url("clerk", "twice", "application_name=" + name));
        };
        auto first = std::async(std::launch::async, setUp, QStringLiteral("first"));
        auto second = std::async(std::launch::async, setUp, QStringLiteral("second"));
        QList<Installation::ServerSetUp> outcomes{first.get(), second.get()};
        QVERIFY(outcomes.contains(Installation::ServerSetUp::Made));
        QVERIFY(outcomes.contains(Installation::ServerSetUp::AlreadyThere));
        PostgresEngine twice("twice", server->url("clerk", "twice"));
        PostgresEngine fleet("fleet", server->url("clerk", "fleet"));
        QCOMPARE(twice.tableNames(), fleet.tableNames());
        QCOMPARE(single(twice, "SELECT COUNT(*) FROM SYS_PROGRAM_TABLE"), single(fleet, "SELECT COUNT(*) FROM SYS_PROGRAM_TABLE"));
        QCOMPARE(twice.schemaVersion(), fleet.schemaVersion());
        twice.disconnect();
        fleet.disconnect();
    }

    void restartSurvived()
    {
        PostgresEngine engine("restarted", server->url("clerk", "fleet"));
        engine.run("DELETE FROM SYS_ID_TABLE WHERE NAME_ID = 'restart'");
        QCOMPARE(single(engine, "SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("0"));

        // A read after a restart is repeated on a new connection, without a word.
        QVERIFY(server->restart());
        QCOMPARE(single(engine, "SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("0"));

        // A write that the restart interrupts is refused as a lost connection; the next one
        // is made on a new connection, and the row is there once.
        {
            DatabaseEngine::Transaction transaction(engine);
            engine.run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('restart','1')");
            QVERIFY(server->restart());
            try {
                engine.run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('restart2','1')");
                transaction.commit();
                QFAIL("the interrupted write was not refused");
            } catch (const EngineError &failure) {
                QCOMPARE(failure.condition(), EngineCondition::ConnectionLost);
                ScriptedMessages messages;
                HandleException(nullptr, failure);
                QCOMPARE(messages.all, QStringList{"W:与数据库服务器的连接中断了\n" + failure.explanation()});
                QVERIFY2(failure.explanation().contains("这次的数据没有保存, 输入的内容还在; 已经重新连接, 请再保存一次。"),
                         qPrintable(failure.explanation()));
            }
        }
        QVERIFY(!engine.inTransaction());
        {
            DatabaseEngine::Transaction transaction(engine);
            engine.run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('restart','1')");
            transaction.commit();
        }
        QCOMPARE(single(engine, "SELECT COUNT(*) FROM SYS_ID_TABLE WHERE NAME_ID LIKE 'restart%'"), QString("1"));

        // A statement kept prepared is made again on the new connection after a restart, and
        // again after its table was altered.
        const QString page = "SELECT NAME_ID FROM SYS_ID_TABLE WHERE NAME_ID LIKE 'restart%' ORDER BY NAME_ID LIMIT 1 OFFSET 0";
        const auto keptRead = [&] {
            QSqlQuery &query = engine.runPrepared(page);
            QStringList names;
            while (query.next())
                names << query.value(0).toString();
            query.finish();
            return names;
        };
        QCOMPARE(keptRead(), QStringList{"restart"});
        QVERIFY(server->restart());
        QCOMPARE(keptRead(), QStringList{"restart"});
        QCOMPARE(keptRead(), QStringList{"restart"});
        {
            PostgresEngine owner("owner", server->url("postgres", "fleet"), PostgresEngine::Use::Administration);
            owner.run("ALTER TABLE SYS_ID_TABLE ALTER COLUMN NAME_ID TYPE VARCHAR(61)");
            owner.disconnect();
        }
        QCOMPARE(keptRead(), QStringList{"restart"});

        // A server that stays down: the read is refused with the cause, in Chinese.
        QVERIFY(server->stop());
        try {
            engine.run("SELECT COUNT(*) FROM SYS_USER_TABLE");
            QFAIL("a read from a stopped server succeeded");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::ConnectionLost);
            QVERIFY2(failure.explanation().contains("现在连接不上数据库, 请稍后再试。\n连接不上数据库服务器 127.0.0.1"),
                     qPrintable(failure.explanation()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ServerConnection)
#include "tst_serverconnection.moc"
