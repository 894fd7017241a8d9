#include "admintestdata.h"
#include "appvalues.h"
#include "databaseengine.h"
#include "engineerror.h"
#include "filesizelimit.h"
#include "scriptedmessages.h"
#include "sqliteengine.h"
#include "tablerepair.h"
#include "tdatarebuildform.h"
#include "terrormsgform.h"
#include "testdatabase.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

using namespace AdminTestData;


// The repair dialog: the copy taken first, a sound database, and a table damaged on disk.
class tst_TDataRebuildForm : public QObject
{
    Q_OBJECT

    // Presses "修复" and returns the lines of the message list window, if it came up.
    static QStringList repair(TDataRebuildForm &form, bool *listShown)
    {
        QStringList lines;
        *listShown = false;
        // The list comes up after the work, which lets events run: watch until it does.
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&lines, listShown] {
            if (auto *list = qobject_cast<TErrorMsgForm *>(QApplication::activeModalWidget()); list && list->isVisible()) {
                *listShown = true;
                lines = list->lines();
                list->closeButton()->click();
            }
        });
        watcher.start();
        form.repairButton()->click();
        return lines;
    }

    static void insertWorkTasks(DatabaseEngine &engine)
    {
        DatabaseEngine::Transaction transaction(engine);
        for (int i = 0; i < 400; ++i)
            engine.run(QString("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_START_DATE,WORK_MONEY,NOTE) "
                               "VALUES('W%1','N%1','C%2','2024-03-%3',%4,'第%1项工作任务')")
                           .arg(i).arg(i % 7).arg(1 + i % 28, 2, 10, QChar('0')).arg(i * 12.5));
        transaction.commit();
    }

    // Every work task's values, one line each.
    static QStringList workTaskRows(DatabaseEngine &engine)
    {
        return allRows(engine).value("QX_CAR_WORK_TABLE");
    }

    static qint64 pragma(DatabaseEngine &engine, const QString &name)
    {
        QSqlQuery query = engine.run("PRAGMA " + name);
        return query.next() ? query.value(0).toLongLong() : -1;
    }

    // Overwrites with zeros a leaf page of the work tasks' table, in the middle of it, and
    // returns how many rows it held.
    static int zeroWorkTaskPage(DatabaseEngine &engine)
    {
        QSqlQuery root = engine.run("SELECT rootpage FROM sqlite_master WHERE name = 'QX_CAR_WORK_TABLE'");
        if (!root.next())
            return -1;
        const qint64 rootPage = root.value(0).toLongLong();
        root = QSqlQuery();
        const qint64 pageSize = pragma(engine, "page_size");
        engine.disconnect();
        QFile file(SqliteEngine::filePath(engine.dataDir()));
        if (!file.open(QIODevice::ReadWrite) || !file.seek((rootPage - 1) * pageSize))
            return -1;
        // The root is an interior page (type 5): its cells point at the leaves.
        const QByteArray interior = file.read(pageSize);
        const qsizetype header = rootPage == 1 ? 100 : 0;
        if (quint8(interior[header]) != 5)
            return -1;
        const int cells = qFromBigEndian<quint16>(interior.constData() + header + 3);
        const int cell = qFromBigEndian<quint16>(interior.constData() + header + 12 + 2 * (cells / 2));
        const qint64 leaf = qFromBigEndian<quint32>(interior.constData() + cell);
        if (!file.seek((leaf - 1) * pageSize))
            return -1;
        const QByteArray page = file.read(pageSize);
        if (quint8(page[0]) != 13)   // a table leaf
            return -1;
        const int rows = qFromBigEndian<quint16>(page.constData() + 3);
        if (!file.seek((leaf - 1) * pageSize) || file.write(QByteArray(pageSize, '\0')) != pageSize)
            return -1;
        file.close();
        engine.connect();
        return rows;
    }

    // Overwrites the root page of one of the work tasks' indexes.
    static void damageWorkTaskIndex(DatabaseEngine &engine)
    {
        QSqlQuery root = engine.run("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QX_CAR_WORK_TABLE' "
                                    "AND sql IS NOT NULL ORDER BY name LIMIT 1");
        QVERIFY(root.next());
        const qint64 page = root.value(0).toLongLong();
        QSqlQuery size = engine.run("PRAGMA page_size");
        QVERIFY(size.next());
        const qint64 pageSize = size.value(0).toLongLong();
        root = QSqlQuery();
        size = QSqlQuery();
        engine.disconnect();
        QFile file(SqliteEngine::filePath(engine.dataDir()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek((page - 1) * pageSize));
        QCOMPARE(file.write(QByteArray(64, char(0xee))), 64);
        file.close();
        engine.connect();
    }

private slots:
    void soundDatabase_data() { TestDatabase::addBackendRows(); }
    void soundDatabase()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        App().DataDir = db.isServer() ? QString() : db.dataDir();
        insertBusinessRows(db.engine());
        const QMap<QString, QStringList> before = allRows(db.engine());
        QTemporaryDir copies;
        ScriptedMessages messages;
        messages.fileAnswers << copies.path();

        TDataRebuildForm form(nullptr, "路威车辆管理系统");
        form.show();
        bool listShown = false;
        repair(form, &listShown);
        QVERIFY(!listShown);
        QCOMPARE(messages.warnings.size(), 3);
        QCOMPARE(messages.warnings[0], QString("修复前需要备份一下数据库文件,请选择保存备份文件的位置"));
        QVERIFY2(messages.warnings[1].startsWith("数据库文件成功备份到："), qPrintable(messages.warnings[1]));
        QCOMPARE(messages.warnings[2], QString("数据库文件修复完成"));
        QCOMPARE(allRows(db.engine()), before);
        QVERIFY(form.warningLabel()->isVisible());
        QVERIFY(!form.progressLabel()->isVisible());

        // The copy is a dated folder named after the product.
        const QStringList folders = QDir(copies.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QVERIFY2(QRegularExpression("^路威车辆管理系统数据修复前\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d备份文件$").match(folders.first()).hasMatch(),
                 qPrintable(folders.first()));
        const QDir copy(QDir(copies.path()).filePath(folders.first()));
        QVERIFY(copy.exists(db.isServer() ? "QX_CAR_TABLE.tbl" : SqliteEngine::fileName()));
    }

    void cancelledCopyRepairsNothing()
    {
        TestDatabase db;
        App().DataDir = db.dataDir();
        ScriptedMessages messages;
        TDataRebuildForm form(nullptr, "路威车辆管理系统");
        bool listShown = false;
        repair(form, &listShown);
        QCOMPARE(messages.warnings, QStringList{"修复前需要备份一下数据库文件,请选择保存备份文件的位置"});
    }

    // A damaged index is rebuilt from the table's rows: nothing is lost, nothing to report.
    // The copy taken first holds the damaged file.
    void damagedIndexIsRebuilt()
    {
        TestDatabase db;
        App().DataDir = db.dataDir();
        insertWorkTasks(db.engine());
        const QMap<QString, QStringList> before = allRows(db.engine());
        damageWorkTaskIndex(db.engine());
        QVERIFY(!db.engine().verifyTable("QX_CAR_WORK_TABLE").isEmpty());
        const QByteArray damaged = readFile(SqliteEngine::filePath(db.dataDir()));
        QTemporaryDir copies;
        ScriptedMessages messages;
        messages.fileAnswers << copies.path();

        TDataRebuildForm form(nullptr, "路威车辆管理系统");
        form.show();
        bool listShown = false;
        repair(form, &listShown);
        QVERIFY(!listShown);
        QCOMPARE(messages.warnings.size(), 3);
        QCOMPARE(messages.warnings.last(), QString("数据库文件修复完成"));
        QCOMPARE(db.engine().verifyTable("QX_CAR_WORK_TABLE"), QStringList());
        QCOMPARE(allRows(db.engine()), before);
        const QStringList folders = QDir(copies.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QCOMPARE(readFile(QDir(QDir(copies.path()).filePath(folders.first())).filePath(SqliteEngine::fileName())), damaged);
    }

    // A zeroed page of a table loses the rows on it; every other row is rebuilt as it was,
    // the loss is reported, and the table is usable again.
    void zeroedTablePageIsSalvaged()
    {
        TestDatabase db;
        App().DataDir = db.dataDir();
        insertWorkTasks(db.engine());
        const QStringList rows = workTaskRows(db.engine());
        QCOMPARE(rows.size(), 400);
        const int onPage = zeroWorkTaskPage(db.engine());
        QVERIFY(onPage > 0);
        QVERIFY(!db.engine().verifyTable("QX_CAR_WORK_TABLE").isEmpty());
        QTemporaryDir copies;
        ScriptedMessages messages;
        messages.fileAnswers << copies.path();

        TDataRebuildForm form(nullptr, "路威车辆管理系统");
        form.show();
        bool listShown = false;
        const QStringList lines = repair(form, &listShown);
        QVERIFY(listShown);
        QCOMPARE(lines, (QStringList{TableRepair::SalvagedText("QX_CAR_WORK_TABLE", 400 - onPage, onPage), TableRepair::Separator}));
        QCOMPARE(lines.first(), QStringLiteral("QX_CAR_WORK_TABLE 数据文件已修复，恢复%1条纪录，丢失%2条纪录").arg(400 - onPage).arg(onPage));
        QCOMPARE(db.engine().verifyTable("QX_CAR_WORK_TABLE"), QStringList());
        const QStringList kept = workTaskRows(db.engine());
        QCOMPARE(kept.size(), 400 - onPage);
        for (const QString &row : kept)
            QVERIFY2(rows.contains(row), qPrintable(row));
        // The table takes new rows, its key still unique.
        db.engine().run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID) VALUES('NEW','NEW','C1')");
        QVERIFY_THROWS_EXCEPTION(EngineError, db.engine().run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID) VALUES('NEW')"));
    }

    // A repair that another program copy stands in the way of tells why, reports the table
    // and leaves the file as it was.
    void repairRefusedWhileAnotherCopyIsConnected()
    {
        TestDatabase db;
        App().DataDir = db.dataDir();
        insertWorkTasks(db.engine());
        zeroWorkTaskPage(db.engine());
        db.engine().disconnect();
        const QByteArray damaged = readFile(SqliteEngine::filePath(db.dataDir()));
        QTemporaryDir copies;
        ScriptedMessages messages;
        messages.fileAnswers << copies.path();
        TDataRebuildForm form(nullptr, "路威车辆管理系统");
        form.show();

        QSqlQuery held = db.secondConnection().run("SELECT COUNT(*) FROM SYS_USER_TABLE");
        bool listShown = false;
        const QStringList lines = repair(form, &listShown);
        held = QSqlQuery();
        db.secondConnection().disconnect();
        QVERIFY(listShown);
        QCOMPARE(lines, (QStringList{"QX_CAR_WORK_TABLE 数据文件修复失败！", TableRepair::Separator}));
        QCOMPARE(messages.all.mid(2), QStringList{"W:有未关闭的数据表"});   // after the copy
        db.engine().disconnect();
        QCOMPARE(readFile(SqliteEngine::filePath(db.dataDir())), damaged);
    }

    // A rebuilt copy that cannot be written fails the repair; the file stays as it was and
    // nothing is left beside it.
    void repairOnAFullDiskChangesNothing()
    {
        TestDatabase db;
        insertWorkTasks(db.engine());
        zeroWorkTaskPage(db.engine());
        db.engine().disconnect();
        const QByteArray damaged = readFile(SqliteEngine::filePath(db.dataDir()));

        TableRepair repair(db.engine());
        QStringList lines;
        {
            FileSizeLimit limit(damaged.size() / 2);
            lines = repair.Run();
        }
        QCOMPARE(lines, (QStringList{"QX_CAR_WORK_TABLE 数据文件修复失败！", TableRepair::Separator}));
        QVERIFY(repair.rebuildFailure());
        QVERIFY_THROWS_EXCEPTION(EngineError, std::rethrow_exception(repair.rebuildFailure()));
        db.engine().disconnect();
        QCOMPARE(readFile(SqliteEngine::filePath(db.dataDir())), damaged);
        QCOMPARE(QDir(db.dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{SqliteEngine::fileName()});
    }
};

QTEST_MAIN(tst_TDataRebuildForm)
#include "tst_tdatarebuildform.moc"
