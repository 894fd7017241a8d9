/*
 * Checks what HandleCurrentException reports for each kind of thrown error. Each slot runs a
 * throwing lambda through shown(), which clears the ScriptedMessages capture, catches whatever is
 * thrown, passes it to the handler and returns the recorded lines. The expected lines start with
 * "W:" or "E:" as the capture records them. Data-driven slots pair a thrown condition with its
 * expected lines. The real-engine slots run once per backend row from
 * TestDatabase::addBackendRows, while the others build missing folders, unknown server databases
 * or a junk SQLite file.
 */
#include "databaseengine.h"
#include "engineconfig.h"
#include "exceptionhandler.h"
#include "scriptedmessages.h"
#include "sqliteengine.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// What the user sees for each kind of failure.
class tst_ExceptionHandler : public QObject
{
    Q_OBJECT

    ScriptedMessages messages;

    // Clears the capture first so the result holds only what this one failure produced; if
    // `failing` does not throw, the handler is never called.
    QStringList shown(const std::function<void()> &failing)
    {
        messages.clear();
        try {
            failing();
        } catch (...) {
            // Called inside the catch block so the handler can still reach the exception in
            // flight.
            HandleCurrentException(nullptr);
        }
        return messages.all;
    }

private slots:
    // The condition is stored as an int and cast back in the test, so the column needs no metatype
    // for EngineCondition.
    void conditionsShowOnlyTheirMessage_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("message");
        QTest::newRow("referenced") << int(EngineCondition::ReferencedRow) << "其它的数据库表中存在对该纪录的引用,纪录不能删除";
        QTest::newRow("open") << int(EngineCondition::OpenFailed) << "数据库打开过程发生错误";
        QTest::newRow("duplicate") << int(EngineCondition::DuplicateKey) << "数据库主键重复";
        QTest::newRow("changed") << int(EngineCondition::ChangedByOther) << "数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据";
        QTest::newRow("too large") << int(EngineCondition::TooLarge) << "数据太大,不能保存数据";
        QTest::newRow("tables open") << int(EngineCondition::TablesOpen) << "有未关闭的数据表";
    }
    void conditionsShowOnlyTheirMessage()
    {
        QFETCH(int, condition);
        QFETCH(QString, message);
        // The engine text and code 19 must not appear: a translated condition yields exactly one
        // entry, its own message.
        QCOMPARE(shown([&] { throw EngineError(EngineCondition(condition), "engine text", 19); }),
                 QStringList{"W:" + message});
        // After a translated condition, ErrorShown() must still report false.
        QVERIFY(!ErrorShown());
    }

    void untranslatedEngineErrorShowsDetails()
    {
        // EngineCondition::Other has no translation, so the user gets a generic warning followed
        // by the engine's own details.
        const QStringList all = shown([] { throw EngineError(EngineCondition::Other, "near \"SELEC\": syntax error", 1); });
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0), QString("W:数据库操作错误"));
        // The code 1 appears as the last of the four numbers, the engine text follows a tab, and
        // the line ends in a carriage return.
        QCOMPARE(all.at(1), QString("E:EDBEngineError:ErrorCode: (0,0,0,1)\tnear \"SELEC\": syntax error\r"));
    }

    // A real duplicate key, raised by the engine, reaches the user as one warning.
    void realDuplicateKey_data() { TestDatabase::addBackendRows(); }
    void realDuplicateKey()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        // The first row goes in; the second reuses NAME_ID 'x' and must raise the duplicate-key
        // condition.
        db.engine().run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('x','1')");
        QCOMPARE(shown([&] { db.engine().run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('x','2')"); }),
                 QStringList{"W:数据库主键重复"});
        // A date the engine refuses (the server reading the statement, SQLite the column's check).
        db.engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID) VALUES('A')");
        // A day that does not exist and text that is no date at all must both end in the same
        // date-format warning.
        for (const char *date : {"2024-02-30", "明天"}) {
            QCOMPARE(shown([&] { db.engine().run(QString("UPDATE QX_CAR_TABLE SET CAR_BUY_DATE = '%1'").arg(date)); }),
                     QStringList{"W:请按格式YYYY-MM-DD 输入日期"});
        }
    }

    // A database that is missing ends in the open-failure message.
    void missingDatabase_data() { TestDatabase::addBackendRows(); }
    void missingDatabase()
    {
        QFETCH(QString, backend);
        QTemporaryDir dir;
        QString alias = dir.filePath("none");
        // For a server backend, the URL from RUVELO_TEST_PG keeps its host, port and user, but its
        // path names a database that does not exist.
        if (backend != "sqlite") {
            QUrl server(qEnvironmentVariable("RUVELO_TEST_PG"));
            server.setPath("/ruvelo_no_such_database");
            alias = server.toString();
        }
        // The cause and the folder (or the server and database) follow on a line of their own.
        const QUrl url(alias);
        // When the URL gives no port, url.port(5432) supplies 5432, so the expected text names
        // port 5432.
        const QString shownText = backend == "sqlite"
            ? "W:数据库打开过程发生错误\n数据目录不存在: " + alias
            : QStringLiteral("W:数据库打开过程发生错误\n数据库服务器 %1 端口 %2 上没有数据库 ruvelo_no_such_database (用户 %3)。")
                  .arg(url.host()).arg(url.port(5432)).arg(url.userName());
        // Only the alias differs between the two backends, so CreateEngine's choice of engine
        // follows from the alias alone.
        QCOMPARE(shown([&] { CreateEngine("Missing", alias)->connect(); }), QStringList{shownText});
    }

    // SQLite only: a data file that is not a database ends in the open-failure message.
    void unreadableDatabaseFile()
    {
        QTemporaryDir dir;
        // The file sits at the exact path the engine opens but holds plain text, so it exists yet
        // cannot be read as a database.
        QFile junk(SqliteEngine::filePath(dir.path()));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a database file, just some text that fills the header and more ........");
        junk.close();
        QCOMPARE(shown([&] { SqliteEngine("Junk", dir.path()).connect(); }),
                 QStringList{"W:数据库打开过程发生错误\n数据文件不是数据库文件 (可能已被别的文件覆盖): " + junk.fileName()});
    }

    // Each kind number selects a case of the switch in otherKinds; 5 falls through to the default
    // branch.
    void otherKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // AbortError yields no entry at all.
        QTest::newRow("abort is silent") << 0 << QStringList();
        QTest::newRow("database error") << 1 << QStringList{"E:EDatabaseError:Field 'X' not found"};
        QTest::newRow("range error") << 2 << QStringList{"E:ERangeError:index 5"};
        // A ConvertError carrying the format-mismatch text is translated, while any other
        // conversion text (next row) is shown unchanged as a warning.
        QTest::newRow("format mismatch") << 3 << QStringList{"W:指定的格式与参数类型不匹配!"};
        QTest::newRow("other conversion") << 4 << QStringList{"W:'abc' is not a valid integer value"};
        // A standard exception from outside the program's own error types is shown as an error
        // labelled Exception, with its what() text.
        QTest::newRow("foreign failure") << 5 << QStringList{"E:Exception:bad thing"};
    }
    void otherKinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        QCOMPARE(shown([&] {
                     switch (kind) {
                     case 0: throw AbortError();
                     case 1: throw DatabaseError("Field 'X' not found");
                     case 2: throw RangeError("index 5");
                     case 3: throw ConvertError("Format '%d' invalid or incompatible with argument");
                     case 4: throw ConvertError("'abc' is not a valid integer value");
                     default: throw std::runtime_error("bad thing");
                     }
                 }),
                 expected);
    }
};

QTEST_GUILESS_MAIN(tst_ExceptionHandler)
#include "tst_exceptionhandler.moc"
