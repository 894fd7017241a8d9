/*
 * Exercises DatabaseEngine once per backend row that TestDatabase::addBackendRows supplies. init
 * builds a new TestDatabase for the current row and cleanup drops it, so each test works on its
 * own database. value reads one field as text through GetFieldValue, conditionOf turns a thrown
 * EngineError into its EngineCondition, and addWork inserts work rows whose dates are written by
 * the dialect. The tests cover dialect expressions, date order, column widths counted in GBK
 * bytes, quoting through sqlText and sqlLikeText, bound values compared with QSqlQuery's own
 * binding, index creation on open, and the mapping of failures, including a lock wait.
 */
#include "databaseengine.h"
#include "dataset.h"
#include "dbhelpers.h"
#include "engineerror.h"
#include "schemadefinition.h"
#include "sqldialect.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QtTest>

// The engine layer on every backend: the local dialect's pieces, date storage, column
// widths, failure mapping and quoting. Each test runs once per backend.
class tst_DatabaseEngine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> db;
    DatabaseEngine &engine() { return db->engine(); }
    const SqlDialect &dialect() { return engine().dialect(); }
    QString value(const QString &sql) { return GetFieldValue(MainDatabaseName, sql); }

    // Runs the statement on the given engine, or on the test's own engine when on is null. The
    // condition is taken from the first EngineError thrown. EngineCondition(-1) is returned when
    // the statement runs without throwing, so the caller's comparison with an expected condition
    // sees the difference.
    EngineCondition conditionOf(const QString &sql, DatabaseEngine *on = nullptr)
    {
        try {
            (on ? *on : engine()).run(sql);
        } catch (const EngineError &error) {
            return error.condition();
        }
        return EngineCondition(-1);
    }

    // startDate is parsed as ISO text and written by dialect().date. An empty workId is written as
    // SQL NULL rather than as quoted empty text.
    void addWork(const QString &id, const QString &startDate, const QString &workId = QString())
    {
        engine().run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_START_DATE) VALUES(%1,%2,%3)")
                         .arg(sqlText(id), workId.isEmpty() ? QStringLiteral("NULL") : sqlText(workId),
                              dialect().date(QDate::fromString(startDate, Qt::ISODate))));
    }

private slots:
    // Each row of this global data is one backend, so QtTest runs every test once for each of
    // them.
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init()
    {
        QFETCH_GLOBAL(QString, backend);
        db = std::make_unique<TestDatabase>(backend);
    }
    void cleanup() { db.reset(); }

    void dialectPieces()
    {
        const SqlDialect &d = dialect();
        const QString february = d.date(QDate(2024, 2, 9));
        // Each expression is selected without a FROM clause and compared as text. The month comes
        // back as "2", not "02". Substring positions are 1-based and inclusive: 5 to 10 of
        // '2006000123' gives "000123", and 1 to 4 gives "2006". An invalid QDate is written as
        // NULL, so coalesce gives 'none'.
        const QList<QPair<QString, QString>> cases = {
            {d.extract(DatePart::Year, d.date(QDate(2024, 12, 31))), "2024"},
            {d.extract(DatePart::Month, february), "2"},
            {d.extract(DatePart::Day, february), "9"},
            {QStringLiteral("CASE WHEN %1 = 2 THEN 'yes' ELSE 'no' END").arg(d.extract(DatePart::Month, february)), "yes"},
            {d.substring("'2006000123'", 5, 10), "000123"},
            {d.substring("'2006000123'", 1, 4), "2006"},
            {d.date(QDate(2024, 5, 6)), "2024-05-06"},
            {QStringLiteral("coalesce(%1,'none')").arg(d.date(QDate())), "none"},
        };
        for (const auto &[expression, expected] : cases)
            QCOMPARE(value("SELECT " + expression), expected);
    }

    // Dates compare, sort and aggregate in calendar order across month and year ends, and
    // date parts work in conditions and groupings.
    void datesAreChronological()
    {
        // The four dates cross a year end and include a leap day. D is the earliest, so text order
        // and calendar order must agree.
        addWork("A", "2023-12-31");
        addWork("B", "2024-01-01");
        addWork("C", "2024-02-29");
        addWork("D", "2023-02-01");
        QCOMPARE(value("SELECT MAX(WORK_START_DATE) FROM QX_CAR_WORK_TABLE"), QString("2024-02-29"));
        QCOMPARE(value("SELECT MIN(WORK_START_DATE) FROM QX_CAR_WORK_TABLE"), QString("2023-02-01"));
        // BETWEEN is inclusive: 2023-12-31 to 2024-01-31 matches A and B, which gives 2.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE WORK_START_DATE BETWEEN %1 AND %2")
                           .arg(dialect().date(QDate(2023, 12, 31)), dialect().date(QDate(2024, 1, 31)))), QString("2"));
        // After 2023-12-30 come A, B and C, which gives 3. D falls in February 2023.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE WORK_START_DATE > %1")
                           .arg(dialect().date(QDate(2023, 12, 30)))), QString("3"));

        auto rows = OpenSQL(MainDatabaseName, "SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE ORDER BY WORK_START_DATE");
        QStringList order;
        for (; !rows->eof(); rows->next())
            order << rows->text(0);
        QCOMPARE(order, QStringList({"D", "A", "B", "C"}));

        // The rows are grouped by the extracted year and ordered by that column. 2023 holds D and
        // A, and 2024 holds B and C. The result is read before any next(), so OpenSQL starts on
        // its first row, as the loop above also relies on.
        auto years = OpenSQL(MainDatabaseName, QStringLiteral("SELECT %1 AS Y, COUNT(*) FROM QX_CAR_WORK_TABLE GROUP BY %1 ORDER BY 1")
                                                   .arg(dialect().extract(DatePart::Year, "WORK_START_DATE")));
        QCOMPARE(years->text(0) + ":" + years->text(1), QString("2023:2"));
        years->next();
        QCOMPARE(years->text(0) + ":" + years->text(1), QString("2024:2"));

        // The extracted year is compared with the number 2023. D and A qualify, which gives 2.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE %1 <= 2023")
                           .arg(dialect().extract(DatePart::Year, "WORK_START_DATE"))), QString("2"));
    }

    // Statements of the shapes the screens use: LIKE, IN with a subquery, GROUP BY with
    // SUM/COUNT, the numbering MAX over a substring, and named parameters.
    void localDialectStatements()
    {
        // Work numbers are a four-digit year followed by a six-digit serial, as the substring
        // calls below split them.
        addWork("C1", "2006-03-01", "2006000122");
        addWork("C2", "2006-04-01", "2006000123");
        addWork("C3", "2007-01-01", "2007000001");
        engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ID) VALUES('V1','京A12345')");
        engine().run("UPDATE QX_CAR_WORK_TABLE SET CAR_RECORD_ID='V1', WORK_MONEY=10.5 WHERE CAR_WORK_ID IN ('C1','C2')");

        // Only C1 and C2 have '2006' in positions 1 to 4. MAX of their positions 5 to 10 is
        // "000123", and C3 from 2007 is excluded.
        QCOMPARE(value(QStringLiteral("SELECT MAX(%1) From QX_CAR_WORK_TABLE WHERE %2= '2006'")
                           .arg(dialect().substring("WORK_ID", 5, 10), dialect().substring("WORK_ID", 1, 4))), QString("000123"));
        // Only V1 matches '京A%', and C1 and C2 point to it, which gives 2.
        QCOMPARE(value("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID IN (SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID LIKE '京A%')"),
                 QString("2"));
        // V1's group has two rows, 10.5 + 10.5 = 21. C3's group has one row and fails the HAVING
        // clause.
        QCOMPARE(value("SELECT SUM(WORK_MONEY) FROM QX_CAR_WORK_TABLE GROUP BY CAR_RECORD_ID HAVING COUNT(*) = 2"), QString("21"));

        // Uses a plain QSqlQuery on the engine's connection, so named placeholders are checked
        // against the driver directly.
        QSqlQuery query(engine().database());
        QVERIFY(query.prepare("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID = :CAR_RECORD_ID"));
        query.bindValue(":CAR_RECORD_ID", "V1");
        QVERIFY(query.exec() && query.next());
        QCOMPARE(query.value(0).toInt(), 2);
    }

    // Text that merely looks like a date is stored and read back unchanged; only date
    // columns take dates, and they refuse text that is not one.
    void dateLookingTextIsUntouched()
    {
        // NOTE and WORK_START_TIME take text, so '05/06/2024' and '12:30' must come back exactly
        // as written.
        engine().run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,NOTE,WORK_START_TIME) VALUES('X','05/06/2024','12:30')");
        QCOMPARE(value("SELECT NOTE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID='X'"), QString("05/06/2024"));
        QCOMPARE(value("SELECT WORK_START_TIME FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID='X'"), QString("12:30"));

        // These values are in the wrong format, give 30 February, are empty, or give month 13.
        // Each must throw a ConvertError whose message names an invalid date. Any other exception
        // escapes the catch and fails the test. The UPDATE has no WHERE clause, so a value that
        // was accepted would land on row X.
        for (const char *bad : {"'05/06/2024'", "'2024-02-30'", "''", "'2024-13-01'"}) {
            bool refused = false;
            try {
                engine().run(QStringLiteral("UPDATE QX_CAR_WORK_TABLE SET WORK_END_DATE=%1").arg(QLatin1String(bad)));
            } catch (const ConvertError &error) {
                refused = error.message().contains("is not a valid date");
            }
            QVERIFY2(refused, bad);
        }
        // X still has a NULL end date, which shows that no refused value was partly stored.
        QCOMPARE(value("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE WORK_END_DATE IS NULL"), QString("1"));
    }

    // Widths count GBK bytes: a Chinese character takes two.
    void widthsCountGbkBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        // Width 20 counts GBK bytes: 10 × 2 = 20 fits and 11 × 2 = 22 does not. In the mixed rows,
        // 19 + 2 = 21 overflows and 18 + 2 = 20 fits.
        QTest::newRow("10 Chinese characters fill text(20)") << QString("张三李四王五赵六钱七") << true;
        QTest::newRow("11 Chinese characters do not") << QString("张三李四王五赵六钱七孙") << false;
        QTest::newRow("20 ASCII characters fill it") << QString("ABCDEFGHIJKLMNOPQRST") << true;
        QTest::newRow("21 ASCII characters do not") << QString("ABCDEFGHIJKLMNOPQRSTU") << false;
        QTest::newRow("mixed 19 + 1 Chinese overflows") << QString("ABCDEFGHIJKLMNOPQRS张") << false;
        QTest::newRow("mixed 18 + 1 Chinese fits") << QString("ABCDEFGHIJKLMNOPQR张") << true;
    }
    void widthsCountGbkBytes()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        const QString sql = QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME) VALUES('U1',%1)").arg(sqlText(name));
        if (fits) {
            engine().run(sql);
            QCOMPARE(value("SELECT USE_NAME FROM SYS_USER_TABLE"), name);
        } else {
            // An overflow is reported as TooLarge, and no row is inserted.
            QCOMPARE(conditionOf(sql), EngineCondition::TooLarge);
            QCOMPARE(value("SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("0"));
        }
    }

    // Every quoted value comes back exactly and never changes what a statement does.
    void quotedValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QString("O'Brien");
        // If this text ran as SQL it would remove SYS_USER_TABLE. The final COUNT(*) on that table
        // answers only while the table still exists.
        QTest::newRow("injection") << QString("'; DROP TABLE SYS_USER_TABLE --");
        // The backslashes must be stored as written, not read as escapes.
        QTest::newRow("backslashes") << QString("C:\\data\\n\\'x");
        QTest::newRow("percent and underscore") << QString("50% _off_");
        QTest::newRow("Chinese with quotes") << QString("张'三\"李");
        QTest::newRow("double quotes") << QString("5'6\" tall");
    }
    void quotedValuesRoundTrip()
    {
        QFETCH(QString, text);
        engine().run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,NOTE) VALUES('K1',%1)").arg(sqlText(text)));
        // K2 is a control row: equality and LIKE must match only K1, and the DELETE must leave
        // exactly one row.
        engine().run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,NOTE) VALUES('K2','other')"));
        QCOMPARE(value(QStringLiteral("SELECT NOTE FROM QX_CAR_TABLE WHERE NOTE = %1").arg(sqlText(text))), text);
        // Wildcards in text are escaped, and the trailing "%" is added as a real wildcard, as the
        // 5_ case further down also shows. "50% _off_" therefore matches only itself.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE NOTE LIKE %1").arg(sqlLikeText(text, "", "%"))), QString("1"));
        QVERIFY(ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE FROM QX_CAR_TABLE WHERE NOTE = %1").arg(sqlText(text))));
        QCOMPARE(value("SELECT COUNT(*) FROM QX_CAR_TABLE"), QString("1"));
        QCOMPARE(value("SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("0"));
    }

    // Values given with a statement are stored as the driver's own binding stores them (the
    // server engine writes them into the statement), beside a '?' inside quoted text.
    void valuesStoredAsBound_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("given");
        // The '?' sits inside the value, so binding must not treat it as another placeholder.
        QTest::newRow("text with quotes and a mark") << "WORK_CONTENT" << QVariant(QString("张'三 \"?\" 5'6"));
        QTest::newRow("text with backslashes") << "WORK_CONTENT" << QVariant(QString("C:\\data\\'x\\"));
        QTest::newRow("empty text") << "WORK_CONTENT" << QVariant(QString(""));
        // A null QString, an invalid QVariant and an empty string are separate cases. Each must be
        // stored the way the driver's own binding stores it.
        QTest::newRow("null text") << "WORK_CONTENT" << QVariant(QString());
        QTest::newRow("invalid value") << "WORK_CONTENT" << QVariant();
        QTest::newRow("fraction") << "WORK_MONEY" << QVariant(1234.5678);
        QTest::newRow("negative") << "WORK_MONEY" << QVariant(-0.25);
        QTest::newRow("integer") << "WORK_MONEY" << QVariant(42);
        QTest::newRow("date") << "WORK_START_DATE" << QVariant(QDate(2006, 8, 31));
        QTest::newRow("null date") << "WORK_START_DATE" << QVariant(QDate());
    }
    void valuesStoredAsBound()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, given);
        // The literal 'it''s ?' holds a doubled quote and a question mark. Only the three unquoted
        // marks are placeholders, and the server engine must skip this one when it writes values
        // into the statement.
        const QString insert = QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,%1,NOTE) VALUES(?,?,?,'it''s ?')").arg(column);
        // K1 goes through the engine's own binding and K2 through QSqlQuery's, so the two rows can
        // be compared directly.
        engine().run(insert, {"K1", "W1", given});
        QSqlQuery bound(engine().database());
        QVERIFY(bound.prepare(insert));
        for (const QVariant &value : {QVariant("K2"), QVariant("W2"), given})
            bound.addBindValue(value);
        QVERIFY2(bound.exec(), qPrintable(bound.lastError().text()));
        // The IS NULL column tells null and empty apart, even where their QVariants might compare
        // equal.
        const QString read = QStringLiteral("SELECT %1,%1 IS NULL,NOTE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = ?").arg(column);
        QSqlQuery ours = engine().run(read, {"K1"});
        QSqlQuery theirs = engine().run(read, {"K2"});
        QVERIFY(ours.next() && theirs.next());
        QCOMPARE(ours.value(0), theirs.value(0));
        QCOMPARE(ours.value(1).toBool(), theirs.value(1).toBool());
        QCOMPARE(ours.value(2).toString(), QString("it's ?"));
        // A negative value after a minus sign stays a number.
        QSqlQuery difference = engine().run("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE 3 -? = 8", {-5});
        QVERIFY(difference.next());
        QCOMPARE(difference.value(0).toInt(), 2);
    }

    void likeWildcardsAreLiteralWhenEscaped()
    {
        engine().run("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,NOTE) VALUES('A','50%'),('B','500'),('C','5_0')");
        // With "%" escaped and nothing appended, only the literal '50%' matches, not '500'.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_TABLE WHERE NOTE LIKE %1").arg(sqlLikeText("50%", "", ""))), QString("1"));
        // The escaped "_" plus a trailing "%" matches '5_0' only. As a wildcard, "_" would also
        // match '500'.
        QCOMPARE(value(QStringLiteral("SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE NOTE LIKE %1").arg(sqlLikeText("5_", "", "%"))), QString("C"));
    }

    // The conditions SQLite itself can raise, provoked for real.
    // A database made before the list, sort and find indexes existed gets every index the
    // schema lists when it is opened; its rows stay as they were.
    void missingIndexesCreatedAtOpen()
    {
        DatabaseEngine &engine = db->engine();
        addWork(QStringLiteral("W1"), QStringLiteral("2006-01-02"));
        // Index names are upper-cased because the backends report them in different case. The
        // server query looks only at the current schema.
        const auto indexNames = [&] {
            QSqlQuery names = engine.run(db->isServer()
                                             ? QStringLiteral("SELECT upper(indexname) FROM pg_indexes WHERE schemaname = current_schema()")
                                             : QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'index'"));
            QSet<QString> found;
            while (names.next())
                found.insert(names.value(0).toString());
            return found;
        };
        // These are the names of every index that the shipped schema declares, built by
        // SchemaDefinition::indexName and upper-cased to match the query.
        QStringList listed;
        for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
            for (const QStringList &columns : table.indexes)
                listed << SchemaDefinition::indexName(table, columns).toUpper();
        }
        const QStringList dropped{QStringLiteral("QX_CAR_WORK_TABLE_WORK_TYPE_ID_WORK_START_DATE"),
                                  QStringLiteral("QX_CAR_WORK_TABLE_WORK_MONEY"),
                                  QStringLiteral("QX_CAR_REPAIR_TABLE_REPAIR_TYPE_ID_CAR_REPAIR_DATE"),
                                  QStringLiteral("QX_INTO_OUT_MONEY_TABLE_MONEY_TYPE_ID_MONEY_DATE"),
                                  QStringLiteral("QX_CAR_WORK_TABLE_FOOTER")};
        // A file with statistics (the planner's row estimates) gets them for the new indexes
        // (SQLite keeps none for an empty table's).
        if (!db->isServer())
            engine.run(QStringLiteral("ANALYZE"));
        for (const QString &name : dropped) {
            // Each dropped name must be one the schema lists, so a renamed index fails here rather
            // than going unchecked.
            QVERIFY2(listed.contains(name), qPrintable(name));
            engine.run(QStringLiteral("DROP INDEX ") + name);
        }
        // Reconnecting runs the open-time step, which must recreate the dropped indexes.
        engine.disconnect();
        engine.connect();
        const QSet<QString> present = indexNames();
        for (const QString &name : std::as_const(listed))
            QVERIFY2(present.contains(name), qPrintable(name));
        if (!db->isServer()) {
            // ANALYZE ran while QX_CAR_WORK_TABLE held one row, so only that table's recreated
            // indexes are expected to have rows in sqlite_stat1.
            for (const QString &name : dropped) {
                if (name.startsWith(QLatin1String("QX_CAR_WORK_TABLE_")))
                    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE upper(idx) = '%1'").arg(name)), QStringLiteral("1"));
            }
        }
        // The one row added before the drop is still there after reopening.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE")), QStringLiteral("1"));
    }

    void failuresMapOntoConditions()
    {
        engine().run("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME) VALUES('U1','A')");
        // A second 'U1' clashes on the key.
        QCOMPARE(conditionOf("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME) VALUES('U1','B')"), EngineCondition::DuplicateKey);
        // The two rows share only CAR_PICTURE_ID, and the clash arises inside a single multi-row
        // insert.
        QCOMPARE(conditionOf("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID) VALUES('V1','P1'),('V2','P1')"),
                 EngineCondition::DuplicateKey);
        // Seven characters are too wide for USE_ID, so the UPDATE is reported as TooLarge.
        QCOMPARE(conditionOf("UPDATE SYS_USER_TABLE SET USE_ID='1234567'"), EngineCondition::TooLarge);
        QCOMPARE(conditionOf("SELECT * FROM NO_SUCH_TABLE"), EngineCondition::Other);

        // A row still referenced through a declared foreign key.
        engine().run("CREATE TABLE T_PARENT(ID VARCHAR(4) PRIMARY KEY)");
        engine().run("CREATE TABLE T_CHILD(ID VARCHAR(4) REFERENCES T_PARENT(ID))");
        engine().run("INSERT INTO T_PARENT VALUES('P')");
        engine().run("INSERT INTO T_CHILD VALUES('P')");
        // T_CHILD still references 'P', so deleting the parent maps to ReferencedRow.
        QCOMPARE(conditionOf("DELETE FROM T_PARENT"), EngineCondition::ReferencedRow);

        // Another program copy holds a lock: writing waits, then reports the database in use
        // instead of failing at once.
        DatabaseEngine &other = db->secondConnection();
        // The second connection waits only 50 ms for a lock. The server test holds an exclusive
        // table lock inside an open transaction. SQLite's BEGIN IMMEDIATE takes the write lock at
        // once.
        if (db->isServer()) {
            other.run("SET lock_timeout = 50");
            engine().run("BEGIN");
            engine().run("LOCK TABLE SYS_USER_TABLE IN EXCLUSIVE MODE");
        } else {
            other.run("PRAGMA busy_timeout=50");
            engine().run("BEGIN IMMEDIATE");
        }
        // The insert on the other connection waits out its timeout and is then reported as
        // TablesOpen.
        QCOMPARE(conditionOf("INSERT INTO SYS_USER_TABLE(USE_ID) VALUES('U2')", &other), EngineCondition::TablesOpen);
        // The rollback releases the lock, so the same insert now succeeds, leaving U1 and U2.
        engine().run("ROLLBACK");
        other.run("INSERT INTO SYS_USER_TABLE(USE_ID) VALUES('U2')");
        QCOMPARE(value("SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("2"));
    }

};

QTEST_GUILESS_MAIN(tst_DatabaseEngine)
#include "tst_databaseengine.moc"
