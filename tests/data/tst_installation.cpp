/*
 * Checks that installing a data directory builds every shipped table and its shipped rows on each
 * backend, and that it records the alias in the settings file named by RUVELO_SETTINGS. It also
 * checks that a reinstall keeps data, that an unfinished or killed install is completed on a
 * rerun, and that a file which is not a database is refused. The helpers inspect an SQLite file
 * directly. contentsOf counts every shipped table's rows over its own read-only connection,
 * bytesOf reads raw bytes, and movedAside lists database files set aside as unfinished. The same
 * executable can also act as the installer: main checks InstallHelperVariable and, when it is set,
 * installs into that folder and exits instead of running tests.
 */
#include "apperror.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "engineerror.h"
#include "installation.h"
#include "schemadefinition.h"
#include "scriptedmessages.h"
#include "settingsstore.h"
#include "sqliteengine.h"
#include "testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <limits>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// When this environment variable names a folder, the executable installs there and exits;
// killedInstallIsFinishedByARerun starts it that way as a child process.
const char InstallHelperVariable[] = "RUVELO_TEST_INSTALL_INTO";

// The program's tables and the count of every table's rows, read from the file alone.
QString contentsOf(const QString &dataDir)
{
    // The connection name includes the folder, so calls for different folders do not share a
    // connection in Qt's global registry.
    const QString name = QStringLiteral("contents:") + dataDir;
    QStringList counts;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", name);
        file.setDatabaseName(SqliteEngine::filePath(dataDir));
        // Read-only, so inspecting a folder never creates or changes the file; if it cannot be
        // opened, the result is an empty string, which matches no reference.
        file.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (file.open()) {
            for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
                QSqlQuery count(file);
                count.exec("SELECT COUNT(*) FROM " + table.name);
                // A table whose COUNT fails gives no row and is listed as NAME=missing, so a
                // half-built file differs from the reference.
                counts << table.name + '=' + (count.next() ? count.value(0).toString() : QStringLiteral("missing"));
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The whole result is one space-separated string such as "A=4 B=0 C=missing", compared as a
    // unit.
    return counts.join(' ');
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as a 0-byte file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The database files moved aside as unfinished (their journals go along with them).
QStringList movedAside(const QString &dataDir)
{
    QStringList files = QDir(dataDir).entryList({SqliteEngine::fileName() + ".unfinished-*"}, QDir::Files);
    // Journals are dropped so that one set-aside database counts as one entry.
    files.removeIf([](const QString &name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    return files;
}

} // namespace

// A new data directory holds every table with its shipped rows; the alias and the other
// settings live in the settings store.
class tst_Installation : public QObject
{
    Q_OBJECT

    QString value(const QString &sql) { return GetFieldValue(MainDatabaseName, sql); }

private slots:
    void everyTableWithItsColumns_data() { TestDatabase::addBackendRows(); }
    void everyTableWithItsColumns()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        const QStringList tables = db.engine().tableNames();
        // The count must match exactly, so an extra table fails the test as surely as a missing
        // one.
        QCOMPARE(tables.size(), SchemaDefinition::shipped().tables().size());
        for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
            QVERIFY2(tables.contains(table.name), qPrintable(table.name));
            QCOMPARE(db.engine().columns(table.name).size(), table.columns.size());
        }
        // Names are case-insensitive: the rights table's delete column answers to both spellings.
        db.engine().run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,DElETE_RIGHT) VALUES('A',1,1,'是')");
        // The row was written through the spelling DElETE_RIGHT and is read back through
        // DELETE_RIGHT.
        QCOMPARE(value("SELECT DELETE_RIGHT FROM SYS_RIGHT_TABLE"), QString("是"));
        // Column widths are compared as columns() reports them: 20 for the second column of the
        // car-type table and 0 for the last column of the employee table.
        QCOMPARE(db.engine().columns("QX_CAR_TYPE_TABLE").at(1).width, 20);
        QCOMPARE(db.engine().columns("QX_EMPLOYEE_TABLE").last().width, 0);
    }

    // Text sorts by code point on every engine, also on a server whose default collation
    // orders Chinese by its reading.
    void textSortsAsOnTheFile_data() { TestDatabase::addBackendRows(); }
    void textSortsAsOnTheFile()
    {
        QFETCH(QString, backend);
        // The extra clause gives the server database an ICU 'zh' default collation, which would
        // order Chinese by reading unless the schema overrides it.
        TestDatabase db(backend, "TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'zh' LOCALE 'C.UTF-8'");
        int id = 0;
        // ++id gives the four rows ids 1 to 4.
        for (const char *name : {"北京", "阿城", "b", "A"})
            db.engine().run("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME) VALUES(?,?)",
                            {QString::number(++id), QString::fromUtf8(name)});
        QStringList order;
        QSqlQuery rows = db.engine().run("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE ORDER BY CAR_TYPE_NAME");
        while (rows.next())
            order << rows.value(0).toString();
        // Code points order A (0x41) before b (0x62) before 北 (U+5317) before 阿 (U+963F); a
        // reading-based order would put 阿 first.
        QCOMPARE(order, (QStringList{"A", "b", "北京", "阿城"}));
    }

    // An index is named after its table and columns unless the description names it; a name
    // the server would cut short is refused.
    void indexNames_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");  // empty: the description is refused
        // Unnamed, these columns would give T_ONE_ plus the four names joined by underscores, 72
        // characters in all; the 64-character name in a later row is likewise too long.
        const QString wide = QStringLiteral("A_LONG_COLUMN_NAME,ANOTHER_LONG_COLUMN,A_THIRD_COLUMN,A_FOURTH_ONE");
        QTest::newRow("columns") << "index CODE,NOTE" << "T_ONE_CODE_NOTE";
        QTest::newRow("named") << "index " + wide + " name T_ONE_WIDE" << "T_ONE_WIDE";
        QTest::newRow("too long unnamed") << "index " + wide << "";
        QTest::newRow("too long named") << "index CODE name " + QString(64, QLatin1Char('X')) << "";
        QTest::newRow("name missing") << "index CODE name" << "";
        QTest::newRow("unknown word") << "index CODE called T_ONE_X" << "";
    }
    void indexNames()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        // The described table always has three indexes: NOTE first, the row's line second, and
        // CODE,NOTE,NOTE third, whose repeated column stays in the derived name.
        const QString text = QStringLiteral("table T_ONE key CODE\nCODE text 8\nNOTE text 8\nindex NOTE\n") + line
            + QStringLiteral("\nindex CODE,NOTE,NOTE\n");
        if (name.isEmpty()) {
            // Any refused line makes the whole parse throw AppError.
            QVERIFY_THROWS_EXCEPTION(AppError, SchemaDefinition::parse(text));
            return;
        }
        const SchemaTable table = SchemaDefinition::parse(text).tables().first();
        QCOMPARE(table.indexes.size(), 3);
        QCOMPARE(SchemaDefinition::indexName(table, table.indexes.at(0)), QStringLiteral("T_ONE_NOTE"));
        QCOMPARE(SchemaDefinition::indexName(table, table.indexes.at(1)), name);
        QCOMPARE(SchemaDefinition::indexName(table, table.indexes.at(2)), QStringLiteral("T_ONE_CODE_NOTE_NOTE"));
        // The chosen name, derived or given, is the one used in the CREATE INDEX statement.
        QVERIFY(SchemaDefinition::createIndexStatement(table, table.indexes.at(1)).startsWith("CREATE INDEX " + name + " ON T_ONE("));
    }

    void shippedRows_data() { TestDatabase::addBackendRows(); }
    void shippedRows()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        // Four program groups ship.
        QCOMPARE(value("SELECT COUNT(*) FROM SYS_COMPOSE_TABLE"), QString("4"));
        QStringList counts;
        auto groups = OpenSQL(MainDatabaseName,
                              "SELECT C.COMPOSE_NAME, COUNT(P.PROGRAM_ID), MIN(P.PROGRAM_ID), MAX(P.PROGRAM_ID) FROM SYS_COMPOSE_TABLE C "
                              "JOIN SYS_PROGRAM_TABLE P ON P.COMPOSE_ID = C.COMPOSE_ID GROUP BY C.COMPOSE_ID, C.COMPOSE_NAME ORDER BY C.COMPOSE_ID");
        for (; !groups->eof(); groups->next())
            counts << groups->text(0) + ":" + groups->text(1) + ":" + groups->text(2) + "-" + groups->text(3);
        // Each entry reads name:count:min-max, so "车辆管理:5:1-5" means five programs numbered 1 to
        // 5; numbering restarts in every group.
        QCOMPARE(counts, QStringList({"车辆管理:5:1-5", "数据统计报表:4:1-4", "基本数据录入编辑:7:1-7", "系统管理:3:1-3"}));

        // Every program the main window checks by name is there.
        const QStringList checked = {"车辆资料录入编辑", "车辆工作任务管理", "车辆维修资料管理", "单位收支资料管理", "事务提醒资料管理",
                                     "车辆工作任务统计报表", "车辆维修数据统计报表", "单位收支数据统计报表", "车辆类别资料录入编辑",
                                     "车辆工作任务类别录入编辑", "车辆维修类别资料录入编辑", "单位帐款类别录入编辑", "单位部门资料录入编辑",
                                     "单位员工资料录入编辑", "数据备份", "过时数据删除"};
        for (const QString &name : checked)
            QCOMPARE(value("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE WHERE PROGRAM_NAME = " + sqlText(name)), QString("1"));

        for (const char *name : {"车辆编号", "维修编号", "任务编号", "员工编号", "启动事务提醒", "不自动数据备份", "车辆显示方式"})
            QVERIFY2(!value(QStringLiteral("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '%1'").arg(QString::fromUtf8(name))).isEmpty(), name);
        // No users and no company ship; both tables start empty.
        QCOMPARE(value("SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("0"));
        QCOMPARE(value("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), QString("0"));
    }

    void installRecordsTheAlias()
    {
        QTemporaryDir dir;
        // Settings go to a fresh file, so no alias exists yet.
        qputenv("RUVELO_SETTINGS", dir.filePath("settings.ini").toUtf8());
        QVERIFY(!AliasExists(MainAliasName));
        QCOMPARE(GetAliasPath(MainAliasName), QString());

        // The folder name has non-ASCII characters and a space, and it must be stored and read
        // back unchanged.
        const QString dataDir = dir.filePath("数据 目录");
        QString error;
        QVERIFY2(Installation::install(dataDir, &error), qPrintable(error));
        QVERIFY(AliasExists(MainAliasName));
        QCOMPARE(GetAliasPath(MainAliasName), dataDir);
        // Installing again keeps the data.
        SqliteEngine engine("again", dataDir);
        engine.run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('kept','1')");
        // The engine disconnects before the second install; the run below then has to work again
        // on the same engine.
        engine.disconnect();
        QVERIFY(Installation::install(dataDir, &error));
        QSqlQuery kept = engine.run("SELECT COUNT(*) FROM SYS_ID_TABLE WHERE NAME_ID='kept'");
        QVERIFY(kept.first());
        QCOMPARE(kept.value(0).toInt(), 1);
        // The query is released before disconnecting so no active result still holds the
        // connection.
        kept = QSqlQuery();
        engine.disconnect();
        // Unlike install, createDatabase on a folder that already holds the database throws
        // EngineError.
        QVERIFY_THROWS_EXCEPTION(EngineError, Installation::createDatabase(dataDir));
    }

    // What a stopped install (of this version or an earlier one) can leave behind; a rerun
    // finishes the job and keeps the unfinished file aside.
    void rerunFinishesAnUnfinishedInstall_data()
    {
        QTest::addColumn<QString>("left");
        // Each row leaves a different remnant: a 0-byte file at the database path, an SQLite file
        // without tables, or nothing at the path but a half-built file in the .ruvelo-install
        // subfolder.
        QTest::newRow("0-byte file") << "empty";
        QTest::newRow("database without tables") << "no tables";
        QTest::newRow("half-built copy in the build folder") << "build folder";
    }
    void rerunFinishesAnUnfinishedInstall()
    {
        QFETCH(QString, left);
        QTemporaryDir dir;
        qputenv("RUVELO_SETTINGS", dir.filePath("settings.ini").toUtf8());
        const QString dataDir = dir.filePath("data");
        QString reference;
        {
            // The reference is built in a separate folder that is removed at the end of this
            // block.
            QTemporaryDir fresh;
            QVERIFY(Installation::install(fresh.filePath("data")));
            reference = contentsOf(fresh.filePath("data"));
        }
        QVERIFY(QDir().mkpath(dataDir));
        const QString path = SqliteEngine::filePath(dataDir);
        QByteArray unfinished;
        if (left == "empty") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (left == "no tables") {
            SqliteEngine::createFile(dataDir);
        } else {
            QVERIFY(QDir().mkpath(dataDir + "/.ruvelo-install"));
            // In this case nothing lies at the database path, so `unfinished` stays empty and
            // nothing is set aside.
            SqliteEngine::createFile(dataDir + "/.ruvelo-install");
        }
        // The remnant's bytes are captured before the rerun so the set-aside copy can be compared
        // with them.
        unfinished = bytesOf(path);
        QString error;
        QVERIFY2(Installation::install(dataDir, &error), qPrintable(error));
        QCOMPARE(contentsOf(dataDir), reference);
        QVERIFY(!QFileInfo::exists(dataDir + "/.ruvelo-install"));
        const QStringList aside = movedAside(dataDir);
        // A remnant at the database path is moved aside exactly once, while the build folder is
        // simply removed.
        QCOMPARE(aside.size(), left == "build folder" ? 0 : 1);
        if (!aside.isEmpty())
            QCOMPARE(bytesOf(QDir(dataDir).filePath(aside.first())), unfinished);
    }

    // A file that is no database is not taken for an unfinished one: refused, left alone.
    void fileThatIsNoDatabaseIsRefused()
    {
        QTemporaryDir dir;
        qputenv("RUVELO_SETTINGS", dir.filePath("settings.ini").toUtf8());
        const QString path = SqliteEngine::filePath(dir.path());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A CSV-like file must make install fail, with the path named in the error, the bytes
            // untouched and no alias recorded.
            file.write("account,amount\n");
        }
        QString error;
        QVERIFY(!Installation::install(dir.path(), &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(bytesOf(path), QByteArray("account,amount\n"));
        QVERIFY(!AliasExists(MainAliasName));
    }

    // The installer killed at points spread over its run: what it leaves is either nothing
    // under the database's name or a complete database, and a rerun always ends with one.
    void killedInstallIsFinishedByARerun()
    {
        // How long a whole install takes once the program's files are in the cache.
        QTemporaryDir fresh;
        // One environment copy is reused, and its two variables are overwritten for every child.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        qint64 takes = std::numeric_limits<qint64>::max();
        // Two full installs are run and the shorter time is kept, so the first run's cache warm-up
        // does not inflate the kill schedule.
        for (const char *name : {"first", "data"}) {
            QElapsedTimer clock;
            clock.start();
            QProcess whole;
            environment.insert("RUVELO_SETTINGS", fresh.filePath("settings.ini"));
            environment.insert(InstallHelperVariable, fresh.filePath(name));
            whole.setProcessEnvironment(environment);
            whole.start(QCoreApplication::applicationFilePath(), {});
            // A child that has not finished within 60 seconds fails the test.
            QVERIFY(whole.waitForFinished(60000));
            QCOMPARE(whole.exitCode(), 0);
            takes = std::min(takes, clock.elapsed());
        }
        const QString reference = contentsOf(fresh.filePath("data"));

        int cutShort = 0;
        // The kills are spread evenly over the measured time: with takes = 800 ms, step 4 sleeps
        // 200 ms, and step 0 kills almost at once.
        for (int step = 0; step < 16; ++step) {
            QTemporaryDir dir;
            const QString dataDir = dir.filePath("data");
            QProcess installer;
            environment.insert("RUVELO_SETTINGS", dir.filePath("settings.ini"));
            environment.insert(InstallHelperVariable, dataDir);
            installer.setProcessEnvironment(environment);
            installer.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(installer.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(takes * step / 16));
            installer.kill();
            installer.waitForFinished();
            // Only a child actually killed counts; one that finished before the kill exits
            // normally.
            if (installer.exitStatus() == QProcess::CrashExit)
                ++cutShort;
            const QString path = SqliteEngine::filePath(dataDir);
            // After a kill there is either no file at the database path or a complete database.
            QVERIFY2(!QFileInfo::exists(path) || contentsOf(dataDir) == reference, qPrintable(QString::number(step)));
            // The rerun happens in this process, under the same settings file the child used.
            qunsetenv(InstallHelperVariable);
            qputenv("RUVELO_SETTINGS", dir.filePath("settings.ini").toUtf8());
            QString error;
            QVERIFY2(Installation::install(dataDir, &error), qPrintable(error));
            QCOMPARE(contentsOf(dataDir), reference);
            // A killed run must never leave anything that the rerun has to move aside.
            QVERIFY(movedAside(dataDir).isEmpty());
        }
        qInfo("%d of 16 installs were cut short", cutShort);
        // At least 4 of the 16 children must have been killed mid-run, or the schedule did not
        // test interruption.
        QVERIFY(cutShort >= 4);
    }

    void settings()
    {
        QTemporaryDir dir;
        qputenv("RUVELO_SETTINGS", dir.filePath("s.ini").toUtf8());
        ScriptedMessages messages;
        // An unset key reads as an empty string.
        QCOMPARE(ReadSetting("RuveloColor"), QString());
        WriteSetting("RuveloColor", "16711680");
        WriteSetting("QXBank", "/tmp/图片.jpg");
        QCOMPARE(ReadIntSetting("RuveloColor"), QString("16711680"));
        QCOMPARE(ReadSetting("QXBank"), QString("/tmp/图片.jpg"));
        // ReadIntSetting gives an empty string for a stored value that is not a number, such as a
        // path.
        QCOMPARE(ReadIntSetting("QXBank"), QString());
        QVERIFY(messages.all.isEmpty());

        // A store that cannot be written says so.
        qputenv("RUVELO_SETTINGS", "/proc/no/such/place.ini");
        // A settings path that cannot be written produces exactly one warning.
        WriteSetting("RuveloData", "x");
        QCOMPARE(messages.warnings, QStringList{"注册表打开错误"});
    }
};

// As a helper process (the installer cut short by a kill): sets up the data directory that
// the environment names, as ruvelo-install does, and ends.
int main(int argc, char *argv[])
{
    // In helper mode, this runs instead of the tests.
    const QString helperDir = qEnvironmentVariable(InstallHelperVariable);
    if (!helperDir.isEmpty()) {
        QCoreApplication app(argc, argv);
        // The exit code 0 or 1 reports the install result; the parent requires 0 from its full
        // runs.
        return Installation::install(helperDir) ? 0 : 1;
    }
    // Otherwise the executable runs the test class as usual.
    QCoreApplication app(argc, argv);
    tst_Installation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_installation.moc"
