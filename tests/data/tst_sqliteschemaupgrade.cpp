#include "databaseengine.h"
#include "engineerror.h"
#include "installation.h"
#include "postgresengine.h"
#include "recordwriter.h"
#include "schemadefinition.h"
#include "schemaversion.h"
#include "sqliteengine.h"
#include "sqliteschemaupgrade.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

// The data file is a plain SQLite file: what SQLite's own tools and another program do to a
// file this program made (freshly installed, or upgraded from the previous version's file,
// whose tables checked every width with gbk_width()), and what the upgrade keeps.
class tst_SqliteSchemaUpgrade : public QObject
{
    Q_OBJECT

private:
    using Summaries = QMap<QString, SqliteSchemaUpgrade::TableSummary>;

    // A connection as any other program has it: none of our functions.
    struct Plain
    {
        sqlite3 *db = nullptr;
        explicit Plain(const QString &path, bool withProgramFunctions = false)
        {
            sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            if (withProgramFunctions)
                SqliteEngine::registerFunctions(db);
        }
        ~Plain() { sqlite3_close_v2(db); }
        // The first value of the first row, or the engine's error text.
        QString value(const QString &sql) const
        {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
                return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
            const int step = sqlite3_step(statement);
            QString result = step == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                           : step == SQLITE_DONE ? QString()
                                                 : QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            return result;
        }
        bool run(const QString &sql) const { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }
        QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    };

    QTemporaryDir dir;
    int made = 0;

    QString newDataDir() { return QDir(dir.path()).filePath(QStringLiteral("d%1").arg(++made)); }

    // A data directory holding an earlier version's file: its schema, shipped rows and
    // three rows in every table (one of them filled to the widths), as that version wrote them.
    // Version 0 checked widths with the program's own function; version 1 wrote the same
    // tables with plain declared widths (the audit names still ten characters wide);
    // version 2 declared the audit names as wide as USE_NAME.
    QString previousVersionDir(int version = 0)
    {
        const QString dataDir = newDataDir();
        QDir().mkpath(dataDir);
        QFile dump(QFINDTESTDATA("data/fixtures/datafile-version0.sql"));
        if (!dump.open(QIODevice::ReadOnly))
            qFatal("fixture missing");
        QByteArray script = dump.readAll();
        if (version >= 1) {
            script = QString::fromUtf8(script)
                         .remove(QRegularExpression(QStringLiteral(" CONSTRAINT width_\\w+ CHECK \\(gbk_width\\(\\w+\\) <= \\d+\\)")))
                         .toUtf8();
            if (version == 2)
                script = QString::fromUtf8(script)
                             .replace(QRegularExpression(QStringLiteral("\\b(CREATE_NAME|EDIT_NAME|VERIFY_NAME) VARCHAR\\(10\\)")),
                                      QStringLiteral("\\1 VARCHAR(20)"))
                             .toUtf8();
            script.append(QStringLiteral("PRAGMA user_version=%1;").arg(version).toUtf8());
        }
        sqlite3 *db = nullptr;
        sqlite3_open(SqliteEngine::filePath(dataDir).toUtf8().constData(), &db);
        SqliteEngine::registerFunctions(db);  // version 0's checks call it
        // Those versions kept their files in WAL mode.
        const int result = sqlite3_exec(db, script.append("PRAGMA journal_mode=WAL;").constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (result != SQLITE_OK)
            qFatal("fixture does not load");
        return dataDir;
    }

    // A data directory holding a file as version 3 installed it: the schema without the
    // unique reminder number and with the plain date index, and two vehicles (京A1 and 京A2)
    // with a reminder each.
    QString version3Dir()
    {
        const QString dataDir = newDataDir();
        Installation::createDatabase(dataDir);
        Plain plain(SqliteEngine::filePath(dataDir));
        if (!plain.run(QStringLiteral("DROP INDEX QX_CAR_AWAKE_TABLE_AWAKE_ID_UNIQUE; PRAGMA user_version=3;"
                                      "DROP INDEX QX_CAR_AWAKE_TABLE_AWAKE_DATE_AWAKE_ID;"
                                      "CREATE INDEX QX_CAR_AWAKE_TABLE_AWAKE_DATE ON QX_CAR_AWAKE_TABLE(AWAKE_DATE);"
                                      "INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID) VALUES('V1','00001','京A1');"
                                      "INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID) VALUES('V2','00002','京A2');"
                                      "INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE) "
                                      "VALUES('2024000001','V1','有效提醒','2024-05-15');"
                                      "INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE) "
                                      "VALUES('2024000002','V2','作废提醒','2024-05-16');")))
            qFatal("version 3 file: %s", qPrintable(plain.error()));
        return dataDir;
    }

    // Opens a data directory as the program does (which upgrades it) and closes it again.
    static void openAsTheProgram(const QString &dataDir)
    {
        SqliteEngine engine(QStringLiteral("upgrade-test"), dataDir);
        engine.connect();
        engine.disconnect();
    }

    static Summaries summaries(const QString &path)
    {
        Plain plain(path);
        Summaries result;
        for (const SchemaTable &table : SchemaDefinition::shipped().tables())
            result.insert(table.name, SqliteSchemaUpgrade::summarize(plain.db, table.name));
        return result;
    }

    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Runs the sqlite3 shell; its standard output, or nothing when it failed.
    static std::optional<QString> shell(const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Whether the shell's .recover works at all: on a file the shell itself made.
    bool shellCanRecover()
    {
        const QString control = QDir(dir.path()).filePath(QStringLiteral("control.sqlite"));
        QFile::remove(control);
        shell({control, QStringLiteral("CREATE TABLE t(a); INSERT INTO t VALUES(1);")});
        return shell({control, QStringLiteral(".recover")}).has_value();
    }

private slots:
    void initTestCase()
    {
        qputenv("RUVELO_SETTINGS", QDir(dir.path()).filePath(QStringLiteral("settings.ini")).toUtf8());
    }

    // The fixture shows the fault the upgrade removes: another program cannot check or
    // write the previous version's file.
    void previousFileNeedsTheProgram()
    {
        Plain plain(SqliteEngine::filePath(previousVersionDir()));
        QVERIFY(plain.value(QStringLiteral("PRAGMA quick_check")).contains(QLatin1String("gbk_width")));
        QVERIFY(!plain.run(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME) VALUES('X1','x')")));
    }

    void upgradeKeepsEveryRow_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 0") << 0;
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
    }

    void upgradeKeepsEveryRow()
    {
        QFETCH(int, version);
        const QString dataDir = previousVersionDir(version);
        const QString path = SqliteEngine::filePath(dataDir);
        const Summaries before = summaries(path);
        QCOMPARE(before.value(QStringLiteral("QX_CAR_WORK_TABLE")).rows, 3);
        QCOMPARE(before.value(QStringLiteral("SYS_PROGRAM_TABLE")).rows, 17 + 3);
        {
            Plain plain(path);
            QCOMPARE(SqliteSchemaUpgrade::version(plain.db), version);
            QCOMPARE(plain.value(QStringLiteral("SELECT type FROM pragma_table_info('QX_CAR_WORK_TABLE') WHERE name = 'VERIFY_NAME'")),
                     QString(version < 2 ? "VARCHAR(10)" : "VARCHAR(20)"));
        }
        openAsTheProgram(dataDir);

        // The file as it was is kept beside it.
        QCOMPARE(summaries(SqliteSchemaUpgrade::CopyAsidePath(path, version)), before);
        Plain plain(path);
        // The vehicle program offers the verify right now; every other row is as it was.
        const QString vehicleProgram = QStringLiteral("FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1");
        QCOMPARE(plain.value("SELECT VERIFY_RIGHT " + vehicleProgram), QString("是"));
        QVERIFY(plain.run("UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '否' WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1"));
        // The profit statistics and the import are offered, each with its rights.
        QCOMPARE(plain.value(QStringLiteral("SELECT group_concat(PROGRAM_NAME || ADD_RIGHT || BROWSE_RIGHT || PRINT_RIGHT || "
                                            "VERIFY_RIGHT, ',') FROM (SELECT * FROM SYS_PROGRAM_TABLE WHERE (COMPOSE_ID = 2 AND "
                                            "PROGRAM_ID = 4) OR (COMPOSE_ID = 3 AND PROGRAM_ID = 7) ORDER BY COMPOSE_ID)")),
                 QString("车辆收益统计报表否是是否,表格数据导入是是否否"));
        QVERIFY(plain.run("DELETE FROM SYS_PROGRAM_TABLE WHERE (COMPOSE_ID = 2 AND PROGRAM_ID = 4) OR "
                          "(COMPOSE_ID = 3 AND PROGRAM_ID = 7)"));
        QCOMPARE(summaries(path), before);
        // Plates are unique.
        QVERIFY(!plain.run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ID = 'Z1AR输公司' WHERE rowid = 2")));
        QVERIFY(plain.error().contains(QLatin1String("UNIQUE")));
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), SqliteSchemaUpgrade::CurrentVersion);
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%gbk_width%'")), QString("0"));
        // The columns that receive the signed-on user's name are as wide as USE_NAME now.
        QCOMPARE(SqliteSchemaUpgrade::tablesToRebuild(plain.db), QStringList());
        QCOMPARE(plain.value(QStringLiteral("SELECT group_concat(type) FROM pragma_table_info('QX_CAR_WORK_TABLE') "
                                            "WHERE name IN ('CREATE_NAME','EDIT_NAME','VERIFY_NAME')")),
                 QString("VARCHAR(20),VARCHAR(20),VARCHAR(20)"));
        // Indexes and the unique and date checks survive the rebuild.
        QCOMPARE(SqliteSchemaUpgrade::missingIndexes(plain.db), QStringList());
        QVERIFY(!plain.run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID) "
                                          "SELECT 'NEW', WORK_ID FROM QX_CAR_WORK_TABLE LIMIT 1")));
        QVERIFY(plain.error().contains(QLatin1String("UNIQUE")));
        QVERIFY(!plain.run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_START_DATE = '05/06/2024'")));
        // A summary sees a changed value.
        QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_BUY_MONEY = CAR_BUY_MONEY + 0.01 WHERE rowid = 2")));
        QVERIFY(!(SqliteSchemaUpgrade::summarize(plain.db, QStringLiteral("QX_CAR_TABLE")) == before.value(QStringLiteral("QX_CAR_TABLE"))));
    }

    // A check the upgrade does not know stops it; the file stays as it was, byte for byte.
    void failedUpgradeLeavesTheFile()
    {
        const QString dataDir = previousVersionDir();
        const QString path = SqliteEngine::filePath(dataDir);
        {
            Plain plain(path, true);
            QVERIFY(plain.run(QStringLiteral("CREATE TABLE QX_ODD_TABLE (NAME VARCHAR(8) CHECK (gbk_width(NAME) < 9))")));
        }
        const QByteArray before = fileHash(path);
        try {
            openAsTheProgram(dataDir);
            QFAIL("the upgrade should fail");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::OpenFailed);
            QVERIFY(failure.message().contains(QStringLiteral("数据文件升级失败,数据文件没有改变")));
            QVERIFY(failure.message().contains(QLatin1String("QX_ODD_TABLE")));
        }
        QCOMPARE(fileHash(path), before);
        Plain plain(path);
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), 0);
    }

    // A file whose vehicles share a plate cannot be made unique: it opens as it is (nothing
    // changed, no copy made), the notice names the vehicles, and once the plate is corrected
    // the next opening upgrades it.
    void duplicatePlatesStopTheUpgrade()
    {
        const QString dataDir = previousVersionDir(2);
        const QString path = SqliteEngine::filePath(dataDir);
        {
            Plain plain(path);
            QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ID = 'Z1AR输公司' WHERE rowid = 3")));
            QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ORDER_ID = NULL WHERE rowid = 3")));
        }
        const QByteArray before = fileHash(path);
        {
            SqliteEngine engine(QStringLiteral("upgrade-test"), dataDir);
            engine.connect();
            const QString notice = engine.takeUpgradeNotice();
            QVERIFY2(notice.contains(QStringLiteral("车辆牌号重复")), qPrintable(notice));
            QVERIFY2(notice.contains(QStringLiteral("Z1AR输公司: Z1AR输公司, Z3AR车辆运输公司")), qPrintable(notice));
            QCOMPARE(engine.takeUpgradeNotice(), QString());
            // The file works as it is.
            QSqlQuery rows = engine.run(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_TABLE"));
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toInt(), 3);
            rows = QSqlQuery();
            engine.disconnect();
        }
        QCOMPARE(fileHash(path), before);
        QVERIFY(!QFile::exists(SqliteSchemaUpgrade::CopyAsidePath(path, 2)));
        {
            Plain plain(path);
            QCOMPARE(SqliteSchemaUpgrade::version(plain.db), 2);
            QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ID = 'Z3AR' WHERE rowid = 3")));
        }
        SqliteEngine engine(QStringLiteral("upgrade-test"), dataDir);
        engine.connect();
        QCOMPARE(engine.takeUpgradeNotice(), QString());
        engine.disconnect();
        Plain plain(path);
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), SqliteSchemaUpgrade::CurrentVersion);
    }

    // A file of version 3 gets the unique reminder number; the file as it was is kept beside it.
    void reminderNumbersBecomeUnique()
    {
        const QString dataDir = version3Dir();
        const QString path = SqliteEngine::filePath(dataDir);
        const Summaries before = summaries(path);
        openAsTheProgram(dataDir);
        QCOMPARE(summaries(SqliteSchemaUpgrade::CopyAsidePath(path, 3)), before);
        QCOMPARE(summaries(path), before);
        Plain plain(path);
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), SqliteSchemaUpgrade::CurrentVersion);
        QCOMPARE(SqliteSchemaUpgrade::missingIndexes(plain.db), QStringList());
        QCOMPARE(plain.value(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE tbl_name = 'QX_CAR_AWAKE_TABLE' "
                                            "AND name LIKE '%AWAKE_DATE%'")),
                 QString("QX_CAR_AWAKE_TABLE_AWAKE_DATE_AWAKE_ID"));
        // Another vehicle's reminder cannot take a number in use.
        QVERIFY(!plain.run(QStringLiteral("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_ID = '2024000001' WHERE CAR_RECORD_ID = 'V2'")));
        QVERIFY(plain.error().contains(QLatin1String("UNIQUE")));
    }

    // A file of version 4 gets the profit statistics and the import; its system
    // administrators hold every right of them, other users none until granted.
    void newProgramsReachAdministrators()
    {
        const QString dataDir = newDataDir();
        Installation::createDatabase(dataDir);
        const QString path = SqliteEngine::filePath(dataDir);
        const QString newPrograms = QStringLiteral("(COMPOSE_ID = 2 AND PROGRAM_ID = 4) OR (COMPOSE_ID = 3 AND PROGRAM_ID = 7)");
        {
            Plain plain(path);
            QVERIFY(plain.run("DELETE FROM SYS_PROGRAM_TABLE WHERE " + newPrograms + "; PRAGMA user_version=4;"
                              "INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,SYS_USER) VALUES('A1','管理员','是');"
                              "INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,SYS_USER) VALUES('C1','文员','否');"
                              "INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,BROWSE_RIGHT) VALUES('A1',3,7,'否')"));
        }
        openAsTheProgram(dataDir);
        Plain plain(path);
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), SqliteSchemaUpgrade::CurrentVersion);
        QCOMPARE(plain.value("SELECT group_concat(PROGRAM_NAME, ',') FROM (SELECT PROGRAM_NAME FROM SYS_PROGRAM_TABLE WHERE "
                             + newPrograms + " ORDER BY COMPOSE_ID)"),
                 QString("车辆收益统计报表,表格数据导入"));
        // The administrator's refused import right stays refused.
        QCOMPARE(plain.value("SELECT group_concat(USE_ID || COMPOSE_ID || PROGRAM_ID || BROWSE_RIGHT || COALESCE(ADD_RIGHT, ''), ',') FROM "
                             "(SELECT * FROM SYS_RIGHT_TABLE WHERE " + newPrograms + " ORDER BY USE_ID, COMPOSE_ID)"),
                 QString("A124是是,A137否"));
    }

    // Two reminders sharing a number stop the upgrade: the file opens as it is with the notice
    // naming them (by plate, or by the vehicle key when the vehicle is gone), and once one is
    // renumbered the next opening upgrades it.
    void duplicateReminderNumbersStopTheUpgrade()
    {
        const QString dataDir = version3Dir();
        const QString path = SqliteEngine::filePath(dataDir);
        {
            Plain plain(path);
            QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_ID = '2024000001'")));
            QVERIFY(plain.run(QStringLiteral("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID) VALUES('2024000001','V9')")));
        }
        const QByteArray before = fileHash(path);
        {
            SqliteEngine engine(QStringLiteral("upgrade-test"), dataDir);
            engine.connect();
            const QString notice = engine.takeUpgradeNotice();
            QVERIFY2(notice.contains(QStringLiteral("提醒编号重复")), qPrintable(notice));
            QVERIFY2(notice.contains(QStringLiteral("2024000001: V9, 京A1, 京A2")), qPrintable(notice));
            QVERIFY2(!notice.contains(QStringLiteral("车辆牌号重复")), qPrintable(notice));
            engine.disconnect();
        }
        QCOMPARE(fileHash(path), before);
        QVERIFY(!QFile::exists(SqliteSchemaUpgrade::CopyAsidePath(path, 3)));
        {
            Plain plain(path);
            QCOMPARE(SqliteSchemaUpgrade::version(plain.db), 3);
            QVERIFY(plain.run(QStringLiteral("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_ID = '2024000002' WHERE CAR_RECORD_ID = 'V2'")));
            QVERIFY(plain.run(QStringLiteral("DELETE FROM QX_CAR_AWAKE_TABLE WHERE CAR_RECORD_ID = 'V9'")));
        }
        SqliteEngine engine(QStringLiteral("upgrade-test"), dataDir);
        engine.connect();
        QCOMPARE(engine.takeUpgradeNotice(), QString());
        engine.disconnect();
        Plain plain(path);
        QCOMPARE(SqliteSchemaUpgrade::version(plain.db), SqliteSchemaUpgrade::CurrentVersion);
    }

    // A file of a later version is refused and left alone.
    void newerFileIsRefused()
    {
        const QString dataDir = newDataDir();
        Installation::createDatabase(dataDir);
        const QString path = SqliteEngine::filePath(dataDir);
        {
            Plain plain(path);
            QVERIFY(plain.run(QStringLiteral("PRAGMA user_version=%1").arg(SqliteSchemaUpgrade::CurrentVersion + 1)));
        }
        const QByteArray before = fileHash(path);
        try {
            openAsTheProgram(dataDir);
            QFAIL("a newer file should be refused");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::OpenFailed);
            QVERIFY2(failure.message().contains(QStringLiteral("比本程序的版本")), qPrintable(failure.message()));
        }
        QCOMPARE(fileHash(path), before);
    }

    // The server records its version the same way: a database of the previous version is
    // upgraded by the first client, one whose plates clash is left as it was with the notice,
    // a newer one is refused.
    void serverVersionSteps_data() { TestDatabase::addBackendRows(); }
    void serverVersionSteps()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        auto *server = dynamic_cast<PostgresEngine *>(&db.engine());
        if (!server)
            QSKIP("the server's version");
        QCOMPARE(server->schemaVersion(), SchemaVersion::Current);
        // As the previous version made it.
        const auto makePrevious = [server] {
            server->run(QStringLiteral("DROP FUNCTION ruvelo_schema_version()"));
            server->run(QStringLiteral("DROP INDEX QX_CAR_TABLE_CAR_ID_UNIQUE"));
            server->run(QStringLiteral("CREATE INDEX QX_CAR_TABLE_CAR_ID ON QX_CAR_TABLE(CAR_ID)"));
            server->run(QStringLiteral("UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '否' WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1"));
            server->run(QStringLiteral("DELETE FROM SYS_PROGRAM_TABLE WHERE (COMPOSE_ID = 2 AND PROGRAM_ID = 4) OR "
                                       "(COMPOSE_ID = 3 AND PROGRAM_ID = 7)"));
        };
        const auto value = [server](const QString &sql) {
            QSqlQuery query = server->run(sql);
            return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
        };
        makePrevious();
        server->run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID) VALUES('A1','00001','京A1')"));
        server->run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID) VALUES('A2','00002','京A1')"));
        server->disconnect();
        server->connect();
        const QString notice = server->takeUpgradeNotice();
        QVERIFY2(notice.contains(QStringLiteral("京A1: 00001, 00002")), qPrintable(notice));
        QCOMPARE(server->schemaVersion(), 2);
        QCOMPARE(value(QStringLiteral("SELECT VERIFY_RIGHT FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1")),
                 QString("否"));

        server->run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ID = '京A2' WHERE CAR_RECORD_ID = 'A2'"));
        server->disconnect();
        server->connect();
        QCOMPARE(server->takeUpgradeNotice(), QString());
        QCOMPARE(server->schemaVersion(), SchemaVersion::Current);
        QCOMPARE(server->schemaChanges(), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT VERIFY_RIGHT FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 1 AND PROGRAM_ID = 1")),
                 QString("是"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE")), QString("19"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'qx_car_table_car_id'")), QString("0"));
        QVERIFY_THROWS_EXCEPTION(EngineError, server->run(QStringLiteral("UPDATE QX_CAR_TABLE SET CAR_ID = '京A1'")));

        server->run(PostgresEngine::versionFunction(SchemaVersion::Current + 1));
        server->disconnect();
        try {
            server->connect();
            QFAIL("a newer database should be refused");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::OpenFailed);
            QVERIFY2(failure.message().contains(QStringLiteral("比本程序的版本")), qPrintable(failure.message()));
        }
    }

    // The server's step to the unique reminder number: duplicates leave the database at
    // version 3 with the notice; once renumbered the next client upgrades it.
    void serverReminderNumbers_data() { TestDatabase::addBackendRows(); }
    void serverReminderNumbers()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        auto *server = dynamic_cast<PostgresEngine *>(&db.engine());
        if (!server)
            QSKIP("the server's version");
        server->run(QStringLiteral("DROP INDEX QX_CAR_AWAKE_TABLE_AWAKE_ID_UNIQUE"));
        server->run(QStringLiteral("DROP INDEX QX_CAR_AWAKE_TABLE_AWAKE_DATE_AWAKE_ID"));
        server->run(QStringLiteral("CREATE INDEX QX_CAR_AWAKE_TABLE_AWAKE_DATE ON QX_CAR_AWAKE_TABLE(AWAKE_DATE)"));
        server->run(PostgresEngine::versionFunction(3));
        server->run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID) VALUES('V1','00001','京A1')"));
        server->run(QStringLiteral("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID) VALUES('2024000001','V1')"));
        server->run(QStringLiteral("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID) VALUES('2024000001','V9')"));
        server->disconnect();
        server->connect();
        const QString notice = server->takeUpgradeNotice();
        QVERIFY2(notice.contains(QStringLiteral("提醒编号重复")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("京A1")) && notice.contains(QStringLiteral("V9")), qPrintable(notice));
        QCOMPARE(server->schemaVersion(), 3);

        server->run(QStringLiteral("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_ID = '2024000002' WHERE CAR_RECORD_ID = 'V9'"));
        server->disconnect();
        server->connect();
        QCOMPARE(server->takeUpgradeNotice(), QString());
        QCOMPARE(server->schemaVersion(), SchemaVersion::Current);
        QCOMPARE(server->schemaChanges(), QStringList());
        QSqlQuery dateIndexes = server->run(QStringLiteral("SELECT string_agg(indexname, ',') FROM pg_indexes "
                                                           "WHERE indexname LIKE 'qx_car_awake_table_awake_date%'"));
        QVERIFY(dateIndexes.next());
        QCOMPARE(dateIndexes.value(0).toString(), QString("qx_car_awake_table_awake_date_awake_id"));
        dateIndexes = QSqlQuery();
        QVERIFY_THROWS_EXCEPTION(EngineError, server->run(QStringLiteral("UPDATE QX_CAR_AWAKE_TABLE SET AWAKE_ID = '2024000001'")));
    }

    // What a stranger's tool does to a file the program made.
    void strangersToolsWork_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("freshly installed") << false;
        QTest::newRow("upgraded from the previous version") << true;
    }
    void strangersToolsWork()
    {
        QFETCH(bool, upgraded);
        QString dataDir;
        if (upgraded) {
            dataDir = previousVersionDir();
        } else {
            dataDir = newDataDir();
            Installation::createDatabase(dataDir);
        }
        openAsTheProgram(dataDir);
        const QString path = SqliteEngine::filePath(dataDir);
        {
            Plain plain(path);
            QCOMPARE(plain.value(QStringLiteral("PRAGMA integrity_check")), QString("ok"));
            QCOMPARE(plain.value(QStringLiteral("PRAGMA quick_check")), QString("ok"));
        }

        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QCOMPARE(shell({path, QStringLiteral("PRAGMA integrity_check")}).value_or("failed"), QString("ok"));
        QCOMPARE(shell({path, QStringLiteral("PRAGMA quick_check")}).value_or("failed"), QString("ok"));
        // The shell's dump and, where its SQLite library can read raw pages, its recovery,
        // loaded into an empty file, give every row back.
        QStringList copies{QStringLiteral(".dump")};
        if (shellCanRecover())
            copies << QStringLiteral(".recover");
        else
            qWarning("This sqlite3 shell's .recover fails on any file (its library lacks sqlite_dbpage); only .dump is checked");
        for (const QString &command : copies) {
            const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy%1%2.sqlite").arg(made).arg(command.mid(1)));
            const auto script = shell({path, command});
            QVERIFY2(script.has_value(), qPrintable(command));
            QVERIFY2(shell({copy}, script->toUtf8()).has_value(), qPrintable(command));
            QCOMPARE(summaries(copy), summaries(path));
        }

        // Another program inserts, updates and deletes a row of every table.
        Plain plain(path);
        for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
            QStringList keys;
            QStringList values;
            QStringList where;
            QString changed;
            for (const SchemaColumn &column : table.columns) {
                if (table.key.contains(column.name)) {
                    keys << column.name;
                    values << (column.type == QLatin1String("TEXT") ? QStringLiteral("'K'") : QStringLiteral("9999"));
                    where << column.name + QLatin1Char('=') + values.last();
                } else if (column.type == QLatin1String("TEXT")) {
                    changed = column.name;
                }
            }
            QVERIFY2(plain.run(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table.name, keys.join(','), values.join(','))),
                     qPrintable(table.name + ": " + plain.error()));
            if (!changed.isEmpty())
                QVERIFY2(plain.run(QStringLiteral("UPDATE %1 SET %2='改了' WHERE %3").arg(table.name, changed, where.join(" AND "))),
                         qPrintable(table.name + ": " + plain.error()));
            QVERIFY2(plain.run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.name, where.join(" AND "))), qPrintable(table.name + ": " + plain.error()));
        }
    }

    // A server database made by an earlier version: narrower name constraints and a missing
    // index are brought up to the schema when a client connects, values untouched.
    void serverDatabaseIsUpgraded_data() { TestDatabase::addBackendRows(); }
    void serverDatabaseIsUpgraded()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        auto *server = dynamic_cast<PostgresEngine *>(&db.engine());
        if (!server)
            QSKIP("the server's upgrade");
        server->run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,VERIFY_NAME) VALUES('W1','张三李四王')"));
        server->run(QStringLiteral("ALTER TABLE QX_CAR_WORK_TABLE DROP CONSTRAINT width_VERIFY_NAME, "
                                   "ADD CONSTRAINT width_VERIFY_NAME CHECK (gbk_width(VERIFY_NAME) <= 10)"));
        server->run(QStringLiteral("DROP INDEX QX_CAR_WORK_TABLE_WORK_START_DATE"));
        QCOMPARE(server->schemaChanges().size(), 2);
        server->disconnect();
        server->connect();
        QCOMPARE(server->schemaChanges(), QStringList());
        server->run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET VERIFY_NAME = VERIFY_NAME || '赵六钱七孙'"));
        QSqlQuery row = server->run(QStringLiteral("SELECT VERIFY_NAME FROM QX_CAR_WORK_TABLE"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("张三李四王赵六钱七孙"));
        QVERIFY_THROWS_EXCEPTION(EngineError, server->run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET VERIFY_NAME = VERIFY_NAME || 'X'")));
    }

    // The program keeps its widths on every write of its own, on both engines: the record
    // writer refuses before any statement runs (on the file even without the connection's
    // width triggers), and raw statements meet the triggers or the server's checks.
    void programRefusesOneCharacterTooMany_data() { TestDatabase::addBackendRows(); }
    void programRefusesOneCharacterTooMany()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        DatabaseEngine &engine = db.engine();
        if (!db.isServer())
            engine.run(QStringLiteral("DROP TRIGGER temp.width_insert_SYS_USER_TABLE"));
        RecordWriter writer(engine, QStringLiteral("SYS_USER_TABLE"), UpdateStatements{});
        RecordValues record;
        record.names = QStringList{QStringLiteral("USE_ID"), QStringLiteral("USE_NAME")};
        record.types = {TQXField::Type::Text, TQXField::Type::Text};
        record.current = {QStringLiteral("U1"), QStringLiteral("张三李四王五赵六钱七孙")};  // 22 in text(20)
        try {
            writer.insert(record);
            QFAIL("the name should not fit");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::TooLarge);
        }
        record.current[1] = QStringLiteral("张三李四王五赵六钱七");
        writer.insert(record);
        QSqlQuery rows = engine.run(QStringLiteral("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'U1'"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("张三李四王五赵六钱七"));

        record.old = record.current;
        record.current[1] = QStringLiteral("ABCDEFGHIJKLMNOPQRST1");
        try {
            writer.update(record, QStringLiteral("USE_ID = 'U1'"));
            QFAIL("the name should not fit");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::TooLarge);
        }
        try {
            engine.run(QStringLiteral("UPDATE SYS_USER_TABLE SET USE_NAME = 'ABCDEFGHIJKLMNOPQRSTU'"));
            QFAIL("the name should not fit");
        } catch (const EngineError &failure) {
            QCOMPARE(failure.condition(), EngineCondition::TooLarge);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SqliteSchemaUpgrade)
#include "tst_sqliteschemaupgrade.moc"
