/*
 * Drives each maintenance command (backup, restore, deletion, pack and repair) into one failure
 * per backend and compares the ordered messages it shows with an expected list. messages_data
 * builds one row per backend and fault; pack and repair rows are added for the sqlite backend
 * only. messages seeds a fresh TestDatabase, arranges the fault and runs the command.
 * ScriptedMessages answers its prompts from the queued answers and fileAnswers, and its all list
 * gives the prefixed messages in order. For repair, a polling timer copies the modal list window's
 * lines as "L:" entries, which are compared after the messages.
 */
#include "admintestdata.h"
#include "appvalues.h"
#include "backupcommands.h"
#include "databaseengine.h"
#include "filesizelimit.h"
#include "scriptedmessages.h"
#include "settingsstore.h"
#include "sqliteengine.h"
#include "tdatarebuildform.h"
#include "tdeletedataform.h"
#include "terrormsgform.h"
#include "testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace AdminTestData;

// What each maintenance command shows when it fails: the detail (in Chinese; an engine's
// own text only among the technical details of the failure handler), then the command's
// own failure text, last.
class tst_CommandFailures : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row; user "U1" is the one the deletion row grants its rights row to.
    void init()
    {
        App().CompanyName = QStringLiteral("东方运输公司");
        App().UserID = QStringLiteral("U1");
    }

    void messages_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("shown");   // "*" at the end: the message starts so
        const QString backupFailed = "W:数据备份失败";
        const QString restoreFailed = "W:备份的数据库文件恢复失败";
        const QString deleteFailed = "E:数据删除过程发生错误";
        // Matched as a prefix, since the engine's own text follows the class name.
        const QString engineDetail = "E:EDBEngineError:*";
        const QString writeFailed = "W:数据库操作错误\n读写文件时出错 (磁盘已满或磁盘故障)";
        for (const QString &backend : TestDatabase::backends()) {
            // Every backend other than sqlite counts as a server; servers expect a different
            // backup failure and get no pack or repair rows.
            const bool server = backend != "sqlite";
            // Names each row "backend: fault" so the same fault stays unique across backends;
            // returning the QTestData reference lets the caller stream the column values.
            const auto row = [&backend](const char *fault) -> QTestData & { return QTest::newRow(qPrintable(backend + ": " + fault)); };
            // A server reports that the backup file cannot be written, while sqlite shows the
            // write error, then the engine detail, then the failure text.
            row("backup on a full disk") << backend << "backup on a full disk"
                << (server ? QStringList{"Q:*", "E:不能写备份的文件", backupFailed}
                           : QStringList{"Q:*", writeFailed, engineDetail, backupFailed});
            row("restore of an empty file") << backend << "restore of an empty file"
                << QStringList{"Q:*", "E:不能读备份的文件", restoreFailed};
            row("restore while another copy is connected") << backend << "restore while another copy is connected"
                << QStringList{"Q:*", "W:有未关闭的数据表", restoreFailed};
            row("deletion refused by the database") << backend << "deletion refused by the database"
                << QStringList{"Q:是否删除全部数据库资料 ?", "W:数据库操作错误", engineDetail, deleteFailed};
            if (!server) {
                row("pack on a full disk") << backend << "pack on a full disk"
                    << QStringList{"Q:是否删除全部数据库资料 ?", writeFailed, engineDetail, deleteFailed};
                // The repair first asks for a backup location and confirms the copy, and only then
                // reports the open tables and lists the failed table.
                row("repair while another copy is connected") << backend << "repair while another copy is connected"
                    << QStringList{"W:修复前需要备份一下数据库文件,请选择保存备份文件的位置", "W:数据库文件成功备份到：*",
                                   "W:有未关闭的数据表", "L:QX_CAR_WORK_TABLE 数据文件修复失败！"};
                row("repair of a file that is no database") << backend << "repair of a file that is no database"
                    << QStringList{"W:修复前需要备份一下数据库文件,请选择保存备份文件的位置", "W:数据库文件成功备份到：*",
                                   "W:数据库打开过程发生错误\n数据文件不是数据库文件*", "W:RuveloDataBase 数据文件修复失败！"};
            }
        }
    }
    void messages()
    {
        QFETCH(QString, backend);
        QFETCH(QString, fault);
        QFETCH(QStringList, shown);
        TestDatabase db(backend);
        // Server backends get an empty DataDir; sqlite gets the test database's own directory.
        App().DataDir = db.isServer() ? QString() : db.dataDir();
        App().BaseDir = QDir::tempPath();
        insertBusinessRows(db.engine());
        QTemporaryDir scratch;
        ScriptedMessages messages;
        QStringList listed;   // lines of the repair's message list, "L:" each

        if (fault == "backup on a full disk") {
            // Gives SYS_BACK_TABLE 2000 padded rows so the backup has data to write while the
            // FileSizeLimit of 8192 is in scope; RunBackup must return false.
            fillBackupTable(db.engine(), 2000);
            WriteSetting("RuveloData", scratch.path() + '/');
            // Answers the opening question, expected as "Q:*".
            messages.answers << true;
            FileSizeLimit limit(8192);
            QVERIFY(!RunBackup(nullptr));
        } else if (fault.startsWith("restore")) {
            const QString archive = QDir(scratch.path()).filePath("archive");
            // An empty archive is the fault for the plain restore row; the other restore row
            // replaces it with a real backup.
            QVERIFY(writeFile(archive, QByteArray()));
            if (fault.contains("another copy")) {
                WriteSetting("RuveloData", scratch.path() + '/');
                messages.answers << true;
                // Takes a genuine backup into scratch and renames the single file written to
                // "archive", so only the second connection makes the restore fail; clearing
                // afterwards leaves only the restore's own messages to compare.
                QVERIFY(QFile::remove(archive));
                QVERIFY(RunBackup(nullptr));
                const QStringList written = QDir(scratch.path()).entryList(QDir::Files);
                QCOMPARE(written.size(), 1);
                QVERIFY(QFile::rename(QDir(scratch.path()).filePath(written.first()), archive));
                db.secondConnection().connect();
                messages.clear();
            }
            // The file prompt receives the archive, and the question that follows is answered yes.
            messages.fileAnswers << archive;
            messages.answers << true;
            QVERIFY(!RunRestore(nullptr));
            db.secondConnection().disconnect();
        } else if (fault.startsWith("deletion") || fault.startsWith("pack")) {
            // Gives user U1 a rights row for the deletion program, found by group and program
            // name, before the form opens.
            db.engine().run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,BROWSE_RIGHT) "
                            "SELECT 'U1',P.COMPOSE_ID,P.PROGRAM_ID,'是','是' FROM SYS_PROGRAM_TABLE P JOIN SYS_COMPOSE_TABLE C "
                            "ON C.COMPOSE_ID = P.COMPOSE_ID WHERE C.COMPOSE_NAME = '系统管理' AND P.PROGRAM_NAME = '过时数据删除'");
            // Set only for the pack row and reset right after the click, so the later checks run
            // without a limit.
            std::unique_ptr<FileSizeLimit> limit;
            if (fault.startsWith("deletion")) {
                // The database refuses deletes from QX_CAR_TABLE, so the deletion itself fails and
                // the vehicle rows stay.
                db.addRefusal("keep_vehicles", "BEFORE DELETE ON QX_CAR_TABLE", "vehicles are kept");
            } else {
                // Rows the deletion leaves: packing rewrites them, the deletion itself writes little.
                fillBackupTable(db.engine(), 20000);
                // Folds the write-ahead log into the database file and truncates it before the
                // limit takes effect.
                db.engine().run("PRAGMA wal_checkpoint(TRUNCATE)");
                limit = std::make_unique<FileSizeLimit>(512 * 1024);
            }
            messages.answers << true;
            TDeleteDataForm form;
            form.show();
            form.option(5)->setChecked(true);
            form.okButton()->click();
            limit.reset();
            // The deletion row must keep vehicle rows; the pack row must have removed them even
            // though the command failed. On failure, every recorded message is printed.
            QVERIFY2(allRows(db.engine()).value("QX_CAR_TABLE").isEmpty() == fault.startsWith("pack"),
                     qPrintable(messages.all.join('\n')));
        } else {
            // Answers the backup location prompt with the scratch directory.
            messages.fileAnswers << scratch.path();
            QSqlQuery held;
            if (fault.contains("another copy")) {
                damageIndex(db.engine());
                QVERIFY(!db.engine().verifyTable("QX_CAR_WORK_TABLE").isEmpty());
                // held stays alive to the end of the test, so the second connection keeps a
                // statement open throughout the repair.
                held = db.secondConnection().run("SELECT COUNT(*) FROM SYS_USER_TABLE");
            } else {
                db.engine().disconnect();
                // The engine is disconnected first so the file can be replaced by 8192 bytes that
                // are not a database.
                QVERIFY(writeFile(SqliteEngine::filePath(db.dataDir()), QByteArray(8192, 'x')));
            }
            TDataRebuildForm form(nullptr, "路威车辆管理系统");
            form.show();
            QTimer watcher;
            watcher.setInterval(5);
            // The list window is modal and the click blocks until it closes, so this 5 ms poll
            // records its lines and closes it.
            connect(&watcher, &QTimer::timeout, [&listed] {
                if (auto *list = qobject_cast<TErrorMsgForm *>(QApplication::activeModalWidget()); list && list->isVisible()) {
                    for (const QString &line : list->lines())
                        listed << "L:" + line;
                    list->closeButton()->click();
                }
            });
            watcher.start();
            form.repairButton()->click();
            if (!listed.isEmpty())
                listed.removeLast();   // the separator
        }

        // List lines come after the messages, as in the expected lists.
        const QStringList all = messages.all + listed;
        QCOMPARE(all.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            // A trailing "*" means a prefix match, so "Q:*" accepts any question.
            if (shown[i].endsWith('*'))
                QVERIFY2(all[i].startsWith(shown[i].chopped(1)), qPrintable(all.join('\n')));
            else
                QCOMPARE(all[i], shown[i]);
        }
    }

private:
    // Rows of a table that no command deletes.
    static void fillBackupTable(DatabaseEngine &engine, int rows)
    {
        // All rows go into one commit.
        DatabaseEngine::Transaction transaction(engine);
        for (int i = 0; i < rows; ++i)
            engine.run(QStringLiteral("INSERT INTO SYS_BACK_TABLE(BACK_NAME) VALUES('%1')").arg(i, 60, 10, QChar('0')));
        transaction.commit();
    }

    // Overwrites the root page of the work tasks' first index.
    static void damageIndex(DatabaseEngine &engine)
    {
        // Takes the index of QX_CAR_WORK_TABLE that comes first by name.
        QSqlQuery root = engine.run("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QX_CAR_WORK_TABLE' "
                                    "ORDER BY name LIMIT 1");
        QVERIFY(root.next());
        const qint64 page = root.value(0).toLongLong();
        root = engine.run("PRAGMA page_size");
        QVERIFY(root.next());
        const qint64 pageSize = root.value(0).toLongLong();
        // Drops the query before disconnecting so no statement is left open on the connection.
        root = QSqlQuery();
        engine.disconnect();
        QFile file(SqliteEngine::filePath(engine.dataDir()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Root pages are numbered from 1; page 5 with 4096-byte pages starts at offset 16384.
        QVERIFY(file.seek((page - 1) * pageSize));
        QCOMPARE(file.write(QByteArray(64, char(0xee))), 64);
        file.close();
        // Reconnects so the rest of the test uses the damaged file.
        engine.connect();
    }
};

QTEST_MAIN(tst_CommandFailures)
#include "tst_commandfailures.moc"
