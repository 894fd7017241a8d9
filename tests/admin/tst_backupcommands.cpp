/*
 * Drives RunBackup and RunRestore against fixture databases of each backend, with ScriptedMessages
 * queueing answers to questions and file dialogs and recording every text shown. Helpers point
 * App().DataDir and BaseDir at the fixture and store the backup location in the RuveloData setting
 * before backing up. Results are judged by rows from allRows and by file checksums taken before
 * and after. Damaged archives are made by editing bytes on disk, found by searching for the raw or
 * zlib-compressed form of a known attachment, and a nested thread plays a second PostgreSQL client
 * during a server restore.
 */
#include "admintestdata.h"
#include "appvalues.h"
#include "backupcommands.h"
#include "databaseengine.h"
#include "scriptedmessages.h"
#include "settingsstore.h"
#include "testdatabase.h"
#include "tqxbackupfile.h"
#include "tqxmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>
#include <zlib.h>

using namespace AdminTestData;

// Backup and restore of the running program's data: snapshots of an open database, the
// all-or-nothing restore, archives carried between engines, and the backup location.
class tst_BackupCommands : public QObject
{
    Q_OBJECT

    static QString dataDirOf(TestDatabase &db) { return db.isServer() ? QString() : db.dataDir(); }

    // The fixture's data directory as the program's, with its parent as BaseDir.
    static void useDatabase(TestDatabase &db)
    {
        // A server database has no data directory, so DataDir is empty and BaseDir falls back to
        // the temporary directory.
        App().DataDir = dataDirOf(db);
        App().BaseDir = App().DataDir.isEmpty() ? QDir::tempPath() : QFileInfo(App().DataDir).absolutePath();
    }

    // Backs up into `dir` (stored as the backup location, confirmed) and returns the archive.
    static QString backUp(ScriptedMessages &messages, const QString &dir)
    {
        // The queued true answers the confirmation question about the stored location.
        WriteSetting(QStringLiteral("RuveloData"), dir + QLatin1Char('/'));
        messages.answers << true;
        if (!RunBackup(nullptr))
            return {};
        // The directory is fresh, so anything but exactly one entry yields an empty path, which
        // callers' QVERIFY catches.
        const QStringList files = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return files.size() == 1 ? QDir(dir).filePath(files.first()) : QString();
    }

    static bool restore(ScriptedMessages &messages, const QString &archive)
    {
        // The file answer picks the archive in the open dialog; true confirms the warning that
        // later changes are lost.
        messages.fileAnswers << archive;
        messages.answers << true;
        return RunRestore(nullptr);
    }

    static QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // Seeded by the size, so the same size gives the same bytes on every run.
        QRandomGenerator generator(size);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    // The chunk the archive makes of `piece` (zlib at its fastest level).
    static QByteArray zlibStream(const QByteArray &piece)
    {
        // compressBound is zlib's worst-case output size; level 1 is the fastest, and the buffer
        // is cut to the size written.
        QByteArray stream(int(compressBound(uLong(piece.size()))), Qt::Uninitialized);
        uLongf size = uLongf(stream.size());
        compress2(reinterpret_cast<Bytef *>(stream.data()), &size, reinterpret_cast<const Bytef *>(piece.constData()),
                  uLong(piece.size()), 1);
        stream.resize(qsizetype(size));
        return stream;
    }

    // SHA-256 of every file of a directory, hidden ones included.
    static QMap<QString, QByteArray> fileChecksums(const QString &dir)
    {
        QMap<QString, QByteArray> sums;
        // Directories are not listed, only files, hidden and system ones included.
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
            sums.insert(name, QCryptographicHash::hash(readFile(QDir(dir).filePath(name)), QCryptographicHash::Sha256));
        return sums;
    }

    // Another program copy on the server, in a thread of its own: it waits until the
    // restore has locked the tables (watching from the server's maintenance database, so
    // that it is not connected to the restored one), then connects and tries to write.
    class OtherClient : public QThread
    {
    public:
        // Both arguments are URLs with user, password, host, port and database name, taken apart
        // in open.
        OtherClient(QString database, QString maintenance)
            : m_database(std::move(database)), m_maintenance(std::move(maintenance))
        {
        }
        QString duringRestore;   // SQLSTATE of the write tried while the restore runs
        QString afterRestore;    // of the write waiting for the restore's end ("" when written)

    protected:
        // Polls pg_locks every 5 ms for up to 30 s for a granted exclusive relation lock in the
        // restored database, then goes on to write whether or not one was seen.
        void run() override
        {
            {
                QSqlDatabase watch = open(QStringLiteral("watch"), m_maintenance);
                QSqlQuery locks(watch);
                QElapsedTimer timer;
                timer.start();
                bool locked = false;
                while (!locked && timer.elapsed() < 30000) {
                    locks.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                                              "WHERE d.datname = '%1' AND l.locktype = 'relation' "
                                              "AND l.mode = 'AccessExclusiveLock' AND l.granted")
                                   .arg(QUrl(m_database).path().mid(1)));
                    // The database name is the URL's path without its leading slash.
                    locked = locks.next() && locks.value(0).toInt() > 0;
                    if (!locked)
                        QThread::msleep(5);
                }
                // The query and connection are released, and the scope ends, before
                // removeDatabase, because Qt removes a named connection cleanly only when no
                // object still uses it.
                locks = QSqlQuery();
                watch.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("watch"));
            {
                QSqlDatabase client = open(QStringLiteral("client"), m_database);
                QSqlQuery query(client);
                // A short lock timeout makes the insert tried during the restore fail at once with
                // 55P03 instead of waiting.
                query.exec(QStringLiteral("SET lock_timeout = '300ms'"));
                if (!query.exec(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('DURING')")))
                    duringRestore = query.lastError().nativeErrorCode();
                // The long timeout lets the second insert wait for the restore's commit and then
                // succeed.
                query.exec(QStringLiteral("SET lock_timeout = '60s'"));
                if (!query.exec(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('AFTER')")))
                    afterRestore = query.lastError().nativeErrorCode() + query.lastError().text();
                query = QSqlQuery();
                client.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("client"));
        }

    private:
        static QSqlDatabase open(const QString &name, const QString &address)
        {
            const QUrl url(address);
            // Each phase uses its own named connection, opened in this thread; a failed open is
            // not checked here and shows up as failed queries.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(url.host());
            db.setPort(url.port(5432));
            db.setDatabaseName(url.path().mid(1));
            db.setUserName(url.userName());
            db.setPassword(url.password());
            db.open();
            return db;
        }

        QString m_database;
        QString m_maintenance;
    };

private slots:
    // Runs before every test; one test changes the company name, which the archive name is built
    // from.
    void init() { App().CompanyName = QStringLiteral("东方运输公司"); }

    void backupOfOpenDatabaseRestoresCommittedRows_data() { TestDatabase::addBackendRows(); }
    void backupOfOpenDatabaseRestoresCommittedRows()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        useDatabase(db);
        ScriptedMessages messages;
        // The slash, colon and asterisk must become underscores in the archive's name, as the
        // pattern below checks.
        App().CompanyName = QStringLiteral("车队/一:队*");
        insertBusinessRows(db.engine());
        // Only a file database has a data directory for attachments.
        const QString attachment = App().DataDir.isEmpty() ? QString() : QDir(App().DataDir).filePath("B240101120000");
        if (!attachment.isEmpty())
            QVERIFY(writeFile(attachment, "picture bytes"));

        // Another program copy is in the middle of a transaction while the backup runs.
        auto pending = std::make_unique<DatabaseEngine::Transaction>(db.secondConnection());
        // The row stays uncommitted on the second connection, so the committed rows read next
        // leave it out and the restore must not bring it.
        db.secondConnection().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('UNCOMMITTED')");
        const QMap<QString, QStringList> committed = allRows(db.engine());

        QTemporaryDir backupDir;
        const QString archive = backUp(messages, backupDir.path());
        QVERIFY2(!archive.isEmpty(), qPrintable(messages.all.join('\n')));
        QVERIFY2(QRegularExpression("^车队_一_队_工程车辆\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d备份文件$")
                     .match(QFileInfo(archive).fileName()).hasMatch(), qPrintable(archive));
        QCOMPARE(messages.questions, QStringList{"是否备份文件保存到:\r" + backupDir.path() + "/ ?"});
        QCOMPARE(messages.warnings, QStringList{"数据库成功备份到：" + QDir::toNativeSeparators(archive)});
        // The other copy's transaction ends and it disconnects before the restore.
        pending.reset();
        db.secondConnection().disconnect();

        // Everything changes after the backup; the restore brings the backup's state back.
        db.engine().run("DELETE FROM QX_CAR_TABLE");
        db.engine().run("UPDATE QX_INTO_OUT_MONEY_TABLE SET MONEY_INTO_NUMBER = 1");
        insertBusinessRows(db.engine(), "B");
        // A file the backup never saw must survive the restore, while the backed-up attachment
        // gets its old bytes back.
        const QString unrelated = App().DataDir.isEmpty() ? QString() : QDir(App().DataDir).filePath("B250101120000");
        if (!attachment.isEmpty()) {
            QVERIFY(writeFile(attachment, "changed"));
            QVERIFY(writeFile(unrelated, "added later"));
        }
        messages.clear();
        QVERIFY2(restore(messages, archive), qPrintable(messages.all.join('\n')));
        QCOMPARE(messages.questions, QStringList{"如果进行恢复操作，该备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\""
                                                 + QDir::toNativeSeparators(archive) + "\" 恢复数据库 ?"});
        QCOMPARE(messages.warnings, QStringList{"备份的数据库文件已成功恢复"});
        QCOMPARE(allRows(db.engine()), committed);
        if (!attachment.isEmpty()) {
            QCOMPARE(readFile(attachment), QByteArray("picture bytes"));
            QCOMPARE(readFile(unrelated), QByteArray("added later"));
            // No entry whose name contains ".ruvelo" may be left in the data directory.
            QCOMPARE(QDir(App().DataDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(".ruvelo"),
                     QStringList());
        }
        // The program goes on working with the restored database.
        db.engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('AFTER')");
    }

    // Every damage of the archive, and another program copy using the database, refuses
    // the restore with the detail and the command's failure text; nothing changes.
    void damagedArchiveChangesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("shown");  // after the question
        // Every row ends with the same failure warning after its own detail.
        const QString failed = "W:备份的数据库文件恢复失败";
        const QList<std::pair<QString, QStringList>> damages{
            {"flipped byte in a stored chunk", {"E:压缩错误", failed}},
            {"flipped byte in a compressed chunk", {"E:压缩错误", failed}},
            {"corrupted", {"E:压缩错误", failed}},
            {"flipped byte in the header", {"E:无效的备份文件", failed}},
            {"truncated", {"E:不能读备份的文件", failed}},
            {"empty file", {"E:不能读备份的文件", failed}},
            {"random file", {"E:不能读备份的文件", failed}},
            {"foreign", {"E:无效的备份文件", failed}},
            {"wrong end marker", {"E:不能读备份的文件", failed}},
            {"other copy connected", {"W:有未关闭的数据表", failed}},
        };
        // Each damage is tried on each available backend.
        for (const QString &backend : TestDatabase::backends()) {
            for (const auto &[damage, shown] : damages)
                QTest::newRow(qPrintable(backend + ": " + damage)) << backend << damage << shown;
        }
    }
    void damagedArchiveChangesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, damage);
        QFETCH(QStringList, shown);
        TestDatabase db(backend);
        useDatabase(db);
        // Attachments beside a server database too.
        QTemporaryDir attachments;
        // A server database has no data directory, so a temporary one holds the attachments and
        // the checksum comparison still applies.
        if (db.isServer())
            App().DataDir = attachments.path();
        ScriptedMessages messages;
        insertBusinessRows(db.engine());
        // A picture that does not compress and a document that does.
        const QByteArray picture = randomBytes(40000);
        QByteArray document;
        // Tab-separated lines repeat enough to compress well; lines are added until 40000 bytes.
        for (int line = 0; document.size() < 40000; ++line)
            document += QStringLiteral("第%1行\t京A%2\t%3.50\r\n").arg(line).arg(10000 + line * 37 % 977).arg(line * 53 % 1000).toUtf8();
        QVERIFY(writeFile(QDir(App().DataDir).filePath("B240101120000"), picture));
        QVERIFY(writeFile(QDir(App().DataDir).filePath("B240101120001"), document));
        QTemporaryDir backupDir;
        QString archive = backUp(messages, backupDir.path());
        QVERIFY(!archive.isEmpty());

        // Rows and a file change after the backup, so any part of the archive written back would
        // show in the comparisons at the end.
        db.engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('AFTER')");
        QVERIFY(writeFile(QDir(App().DataDir).filePath("B240101120000"), "changed after the backup"));
        const QMap<QString, QStringList> before = allRows(db.engine());
        db.engine().disconnect();
        const QMap<QString, QByteArray> files = fileChecksums(App().DataDir);

        QByteArray bytes = readFile(archive);
        const auto flip = [&bytes](qsizetype at) {
            // The position must lie inside the archive and not be its first byte; XOR with 1
            // changes only the lowest bit.
            QVERIFY(at > 0 && at < bytes.size());
            bytes[at] = char(bytes[at] ^ 0x01);
        };
        if (damage == "flipped byte in a stored chunk") {
            // The picture's bytes stand in the archive as they are.
            const qsizetype at = bytes.indexOf(picture.mid(20000, 64));
            QVERIFY(at > 0);
            flip(at + 32);
        } else if (damage == "flipped byte in a compressed chunk") {
            // Found only if the archive compresses the document in 16384-byte pieces at zlib level
            // 1; QVERIFY fails otherwise.
            const QByteArray chunk = zlibStream(document.left(16384));
            const qsizetype at = bytes.indexOf(chunk);
            QVERIFY(at > 0);
            flip(at + chunk.size() / 2);
        } else if (damage == "corrupted") {
            // 64 bytes from the archive's middle are XORed with 0x5a.
            for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
        } else if (damage == "flipped byte in the header") {
            flip(8);   // the file count, after the empty title and the total size
        } else if (damage == "truncated") {
            // Keeps the first three fifths of the archive.
            bytes.truncate(bytes.size() * 3 / 5);
        } else if (damage == "empty file") {
            bytes.clear();
        } else if (damage == "random file") {
            bytes = randomBytes(5000);
        } else if (damage == "foreign") {
            // A well-formed archive of a directory that is no program database, written under
            // another name that the restore is then given.
            QTemporaryDir other;
            QVERIFY(writeFile(QDir(other.path()).filePath("notes.txt"), "not a database"));
            TQXBackupFile component;
            archive = QDir(backupDir.path()).filePath("foreign");
            QVERIFY(component.Backup(other.path(), archive, true));
            bytes = readFile(archive);
        } else if (damage == "wrong end marker") {
            // Changes a byte near the end of the archive.
            bytes[bytes.size() - 4] = 7;
        } else {
            // The last row: a second connection is left open during the restore instead of
            // damaging the archive.
            db.secondConnection().connect();
        }
        QVERIFY(writeFile(archive, bytes));

        messages.clear();
        QVERIFY(!restore(messages, archive));
        // The first recorded text is the confirmation question, which every row shares.
        QCOMPARE(messages.all.mid(1), shown);
        db.secondConnection().disconnect();
        db.engine().disconnect();
        // The attachment changed after the backup still holds its changed bytes, so no file was
        // written back.
        QCOMPARE(fileChecksums(App().DataDir), files);
        QCOMPARE(allRows(db.engine()), before);
    }

    // A restore on a server is refused while another client is connected; once it has
    // begun, a client that connects cannot write until the restore has committed, and
    // its write then lands on the restored rows.
    void serverRestoreHoldsOtherClientsOff()
    {
        if (!TestDatabase::backends().contains("postgresql"))
            QSKIP("RUVELO_TEST_PG is not set");
        TestDatabase db("postgresql");
        useDatabase(db);
        ScriptedMessages messages;
        insertBusinessRows(db.engine());
        QTemporaryDir backupDir;
        const QString archive = backUp(messages, backupDir.path());
        QVERIFY(!archive.isEmpty());
        QMap<QString, QStringList> expected = allRows(db.engine());
        // The expected rows are read before this delete, so the restore must bring the work rows
        // back.
        db.engine().run("DELETE FROM QX_CAR_WORK_TABLE");

        // The restore dwells on each vehicle it writes, long enough for the other client.
        db.addTrigger("slow_restore", "AFTER INSERT ON QX_CAR_TABLE", "PERFORM pg_sleep(0.5)");
        // For a server fixture dataDir is its URL; the environment variable is the maintenance
        // database's address.
        OtherClient client(db.dataDir(), qEnvironmentVariable("RUVELO_TEST_PG"));
        client.start();
        messages.clear();
        QVERIFY2(restore(messages, archive), qPrintable(messages.all.join('\n')));
        QVERIFY(client.wait(60000));
        QCOMPARE(client.duringRestore, QString("55P03"));   // lock_not_available
        // Empty means the second insert succeeded after the restore committed.
        QCOMPARE(client.afterRestore, QString());
        QCOMPARE(messages.all.mid(1), QStringList{"W:备份的数据库文件已成功恢复"});
        // The client's row is "AFTER" followed by one "|<null>" for every other column, counted
        // from the separators of an existing row, then sorted so its order matches the rows from
        // allRows.
        expected["QX_CAR_TABLE"] << QStringLiteral("AFTER") + QString("|<null>").repeated(expected["QX_CAR_TABLE"].first().count('|'));
        expected["QX_CAR_TABLE"].sort();
        QCOMPARE(allRows(db.engine()), expected);
    }

    // An archive of an SQLite database restores into a server database, and that one's
    // archive into an SQLite database again, with the same rows.
    void archiveCarriedBetweenEngines()
    {
        if (!TestDatabase::backends().contains("postgresql"))
            QSKIP("RUVELO_TEST_PG is not set");
        QTemporaryDir fromFile;
        QTemporaryDir fromServer;
        QMap<QString, QStringList> expected;
        QString fileArchive;
        {
            // Each fixture is destroyed at the end of its block before the next engine is opened.
            TestDatabase source("sqlite");
            useDatabase(source);
            ScriptedMessages messages;
            insertBusinessRows(source.engine());
            expected = allRows(source.engine());
            fileArchive = backUp(messages, fromFile.path());
            QVERIFY(!fileArchive.isEmpty());
        }
        QString serverArchive;
        {
            TestDatabase server("postgresql");
            useDatabase(server);
            ScriptedMessages messages;
            // A row only the server has, which the restore must drop.
            server.engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('REPLACED')");
            QVERIFY2(restore(messages, fileArchive), qPrintable(messages.all.join('\n')));
            QCOMPARE(allRows(server.engine()), expected);
            serverArchive = backUp(messages, fromServer.path());
            QVERIFY(!serverArchive.isEmpty());
        }
        // The server's archive goes back into a fresh SQLite database, closing the round trip.
        TestDatabase target("sqlite");
        useDatabase(target);
        ScriptedMessages messages;
        QVERIFY2(restore(messages, serverArchive), qPrintable(messages.all.join('\n')));
        QCOMPARE(allRows(target.engine()), expected);
    }

    void commandsRefusedWhileScreensAreOpen()
    {
        TestDatabase db;
        useDatabase(db);
        ScriptedMessages messages;
        QMainWindow window;
        auto *frame = new TQXMain(&window);
        QWidget screen(&window, Qt::Window);
        // One registered open screen is enough for both commands to refuse, each with the same
        // warning and a false result.
        frame->RegisterScreen("CarForm", &screen, [] {}, "车辆资料录入编辑");
        QVERIFY(!RunBackup(&window));
        QVERIFY(!RunRestore(&window));
        QCOMPARE(messages.all, (QStringList{"W:请先关闭其它的窗口", "W:请先关闭其它的窗口"}));
    }

    // Where the archive goes, by the stored location and the form of the command.
    void backupLocation_data()
    {
        QTest::addColumn<QString>("stored");   // "none", "missing", "data", "other" or "other-bare"
        QTest::addColumn<bool>("atStartUp");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("writtenTo");  // "chosen", "base", "other" or "" (nothing)
        QTest::addColumn<QStringList>("shown");

        // From the menu a missing location is offered, accepted, then refused because it does not
        // exist.
        QTest::newRow("missing, menu") << "missing" << false << QList<bool>{true} << ""
            << QStringList{"Q:是否备份文件保存到:\r<missing>/ ?", "W:指定保存数据备份文件的路径是:<missing>\n\r此路径不存在,不能保存数据备份文件"};
        // At start-up a missing location leads to a question; yes opens the dialog, which returns
        // the chosen directory.
        QTest::newRow("missing, start-up: choose another") << "missing" << true << QList<bool>{true} << "chosen"
            << QStringList{"Q:指定保存数据备份文件的路径是:<missing>\n\r此路径不存在,是否选择新的保存数据备份文件的路径 ?", "W:数据库成功备份到：*"};
        QTest::newRow("missing, start-up: refuse") << "missing" << true << QList<bool>{false} << ""
            << QStringList{"Q:指定保存数据备份文件的路径是:<missing>\n\r此路径不存在,是否选择新的保存数据备份文件的路径 ?", "W:没有指定新的保存数据备份文件的路径\n\r不能备份数据"};
        // With nothing stored, start-up says a location must be chosen and opens the dialog.
        QTest::newRow("none, start-up") << "none" << true << QList<bool>{} << "chosen"
            << QStringList{"W:必须选择数据备份保存位置", "W:数据库成功备份到：*"};
        // No file answer is queued, so the dialog is cancelled and nothing is written.
        QTest::newRow("none, menu: cancelled") << "none" << false << QList<bool>{} << ""
            << QStringList{"W:没有指定保存备份文件的位置,不能备份数据"};
        // Declining the offered location opens the dialog instead.
        QTest::newRow("other offered, declined") << "other" << false << QList<bool>{false} << "chosen"
            << QStringList{"Q:是否备份文件保存到:\r<other>/ ?", "W:数据库成功备份到：*"};
        QTest::newRow("other, start-up: not asked") << "other" << true << QList<bool>{} << "other"
            << QStringList{"W:数据库成功备份到：*"};
        // A stored location without a closing separator still works.
        QTest::newRow("other without a closing separator") << "other-bare" << true << QList<bool>{} << "other"
            << QStringList{"W:数据库成功备份到：*"};
        // With the data directory stored, the archive is expected in BaseDir instead.
        QTest::newRow("the data directory") << "data" << false << QList<bool>{true} << "base"
            << QStringList{"Q:是否备份文件保存到:\r<data>/ ?", "W:数据库成功备份到：*"};
    }
    void backupLocation()
    {
        QFETCH(QString, stored);
        QFETCH(bool, atStartUp);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, writtenTo);
        QFETCH(QStringList, shown);
        TestDatabase db;
        QTemporaryDir base;
        useDatabase(db);
        // A fresh BaseDir lets the count of archives in it be checked.
        App().BaseDir = QDir(base.path()).filePath("base");
        QDir().mkpath(App().BaseDir);
        const QString chosen = QDir(base.path()).filePath("chosen");
        const QString other = QDir(base.path()).filePath("other");
        const QString missing = QDir(base.path()).filePath("missing");
        QDir().mkpath(chosen);
        QDir().mkpath(other);
        const QMap<QString, QString> places{{"missing", missing}, {"data", App().DataDir}, {"other", other}};
        if (stored == "other-bare")
            WriteSetting("RuveloData", other);
        else if (stored != "none")
            WriteSetting("RuveloData", places[stored] + '/');
        ScriptedMessages messages;
        messages.answers.append(answers);
        if (writtenTo == "chosen")
            messages.fileAnswers << chosen;

        // The command succeeds exactly when some directory is expected to receive the archive.
        QCOMPARE(RunBackup(nullptr, atStartUp), !writtenTo.isEmpty());
        QStringList expected;
        for (QString line : shown)
            expected << line.replace("<missing>", missing).replace("<other>", other).replace("<data>", App().DataDir);
        QCOMPARE(messages.all.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            // A trailing asterisk marks a text that ends with the archive's path, so only its
            // start is compared.
            if (expected[i].endsWith('*'))
                QVERIFY2(messages.all[i].startsWith(expected[i].chopped(1)), qPrintable(messages.all[i]));
            else
                QCOMPARE(messages.all[i], expected[i]);
        }
        const QMap<QString, QString> targets{{"chosen", chosen}, {"base", App().BaseDir}, {"other", other}};
        // The expected directory holds exactly one file and the others none.
        for (const QString &place : targets.keys()) {
            const int archives = QDir(targets[place]).entryList(QDir::Files).size();
            QCOMPARE(archives, place == writtenTo ? 1 : 0);
        }
        if (writtenTo == "chosen")
            QCOMPARE(ReadSetting("RuveloData"), chosen + '/');
        // No archive may land in the data directory itself.
        QCOMPARE(QDir(App().DataDir).entryList({"*备份文件"}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(tst_BackupCommands)
#include "tst_backupcommands.moc"
