#include "apperror.h"
#include "queryfixture.h"
#include "sqliteapi.h"
#include "tqxquerymodel.h"

#include <QSignalSpy>
#include <sqlite3.h>

// Look-up and calculated fields of the dataset: names read a page at a time into a map kept
// per opening, names following their key in the edit buffer, calculations
// worked out per row and again on every change, and neither ever written to the table.
class tst_TQXDataset : public QueryFixture
{
    Q_OBJECT

    static void run(const QString &sql)
    {
        QVERIFY2(ExecuteSQL(MainDatabaseName, sql), qPrintable(sql));
    }

    static void addDepartment(const QString &id, const QString &name)
    {
        run(QString("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('%1','G001','%2',1)")
                .arg(id, name));
    }

    static void addTask(const QString &id, const QString &typeId, const QString &deptId)
    {
        const auto literal = [](const QString &value) { return value.isEmpty() ? QString("NULL") : "'" + value + "'"; };
        run(QString("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,WORK_TYPE_ID,COMPANY_ID) "
                    "VALUES('%1','%1','未完工',%2,%3)")
                .arg(id, literal(typeId), literal(deptId)));
    }

    // The work-task query with the category and department names looked up.
    TQXQuery &namedWorkQuery(const QString &sql = "SELECT * FROM QX_CAR_WORK_TABLE ORDER BY CAR_WORK_ID")
    {
        TQXQuery &q = workQuery();
        q.setSql(sql);
        q.addLookupField("WORK_TYPE_NAME", "WORK_TYPE_ID", "QX_WORK_TYPE_TABLE", "WORK_TYPE_ID", "WORK_TYPE_NAME");
        q.addLookupField("COMPANY_NAME", "COMPANY_ID", "SYS_COMPANY_TABLE", "COMPANY_ID", "COMPANY_NAME");
        return q;
    }

    static QStringList column(const QString &sql, int index)
    {
        QSqlQuery query = DatabaseEngine::byName(MainDatabaseName).run(sql);
        QStringList values;
        while (query.next())
            values << query.value(index).toString();
        return values;
    }

    static QStringList columnTexts(TQXQuery &q, const QString &field)
    {
        q.fetchAll();
        QStringList texts;
        const int column = q.fieldByName(field).index();
        for (int row = 0; row < q.loadedRowCount(); ++row)
            texts << TQXField::text(q.value(row, column));
        return texts;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }

    void init()
    {
        setUpDatabase();
        run("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('W1','运输作业','G001',1)");
        run("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('W2','吊装作业','G001',2)");
        addDepartment("D1", "运输一队");
        addDepartment("D2", "维修车间");
    }

    void cleanup() { tearDownDatabase(); }

    // Each row shows the names of its keys; a key without a row, and no key, show nothing.
    // The look-ups follow the statement's columns and the model finds them by name.
    void namesPerRow()
    {
        addTask("C1", "W1", "D1");
        addTask("C2", "W2", "D9");
        addTask("C3", "", "D2");
        TQXQuery &q = namedWorkQuery();
        q.OpenQuery();
        QCOMPARE(columnTexts(q, "WORK_TYPE_NAME"), (QStringList{"运输作业", "吊装作业", ""}));
        QCOMPARE(columnTexts(q, "COMPANY_NAME"), (QStringList{"运输一队", "", "维修车间"}));

        const int columns = int(DatabaseEngine::byName(MainDatabaseName).columns("QX_CAR_WORK_TABLE").size());
        QCOMPARE(q.fieldCount(), columns + 2);
        QCOMPARE(q.field(columns).fieldName(), QString("WORK_TYPE_NAME"));
        QCOMPARE(q.field(columns).kind(), TQXField::Kind::Lookup);
        QCOMPARE(q.fieldByName("COMPANY_ID").kind(), TQXField::Kind::Data);

        TQXQueryModel model(&q);
        const int column = model.columnOf("COMPANY_NAME");
        QCOMPARE(model.headerData(column, Qt::Horizontal, TQXQueryModel::FieldNameRole).toString(), QString("COMPANY_NAME"));
        QCOMPARE(model.data(model.index(2, column)).toString(), QString("维修车间"));
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("运输一队"));
    }

    // Names are read with the page that needs them and kept for the opening: a department
    // renamed while the query is open keeps the name its first page showed, one met first on
    // a later page shows its name of that moment (also one added meanwhile), and the next
    // opening reads the names afresh — also when another program copy renamed it, and each
    // time it is renamed again.
    void namesKeptPerOpening()
    {
        const int rows = TQXDataset::FirstPageSize + 40;
        for (int i = 0; i < rows; ++i) {
            const QString dept = i < TQXDataset::FirstPageSize ? "D1" : (i == rows - 1 ? "D3" : (i % 2 ? "D1" : "D2"));
            addTask(QString("C%1").arg(i, 3, 10, QChar('0')), "W1", dept);
        }
        TQXQuery &q = namedWorkQuery();
        q.OpenQuery();
        QCOMPARE(q.loadedRowCount(), int(TQXDataset::FirstPageSize));
        run("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '运输总队' WHERE COMPANY_ID = 'D1'");
        run("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '修理车间' WHERE COMPANY_ID = 'D2'");
        addDepartment("D3", "调度室");

        QStringList names = columnTexts(q, "COMPANY_NAME");
        QCOMPARE(names.size(), rows);
        QCOMPARE(names.count("运输一队"), int(TQXDataset::FirstPageSize) + 19);
        QCOMPARE(names.count("修理车间"), 20);
        QCOMPARE(names.last(), QString("调度室"));

        q.CloseQuery();
        q.OpenQuery();
        names = columnTexts(q, "COMPANY_NAME");
        QCOMPARE(names.count("运输总队"), int(TQXDataset::FirstPageSize) + 19);

        for (const QString &name : {QString("运输三队"), QString("运输四队")}) {
            db->secondConnection().run(QString("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '%1' WHERE COMPANY_ID = 'D1'").arg(name));
            q.CloseQuery();
            q.OpenQuery();
            QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), name);
            names = columnTexts(q, "COMPANY_NAME");
            QCOMPARE(names.count(name), int(TQXDataset::FirstPageSize) + 19);
        }
    }

    // In the edit buffer the name follows its key (also a key the map lacks); a name written
    // after its key stays; saving writes the key, never the name, and the row keeps both.
    void namesFollowTheirKey()
    {
        addTask("C1", "W1", "D1");
        TQXQuery &q = namedWorkQuery();
        q.OpenQuery();
        QSignalSpy changed(&q, &TQXDataset::fieldChanged);

        q.EditRecord();
        q.fieldByName("COMPANY_ID").setAsText("D2");
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("维修车间"));
        QVERIFY(changed.contains(QVariantList{QString("COMPANY_NAME")}));
        q.fieldByName("COMPANY_ID").setAsText("D7");
        QVERIFY(q.fieldByName("COMPANY_NAME").isNull());
        addDepartment("D7", "财务科");
        q.fieldByName("COMPANY_ID").setAsText("D1");
        q.fieldByName("COMPANY_ID").setAsText("D7");
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("财务科"));
        q.CancelRecord();
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("运输一队"));

        q.EditRecord();
        q.fieldByName("WORK_TYPE_ID").setAsText("W2");
        q.fieldByName("WORK_TYPE_NAME").setAsText("吊装");
        q.SaveRecord();
        QVERIFY(q.SaveOK());
        QCOMPARE(cell("SELECT WORK_TYPE_ID FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("W2"));
        QCOMPARE(q.fieldByName("WORK_TYPE_NAME").asText(), QString("吊装"));

        q.AppendRecord();
        q.fieldByName("COMPANY_ID").setAsText("D2");
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("维修车间"));
        q.SaveRecord();
        QVERIFY(q.SaveOK());
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("维修车间"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE COMPANY_ID = 'D2'"), QString("1"));
    }

    // A statement that reads the name itself (to sort by it) keeps its values; the field is
    // still a look-up, follows its key while edited and is not written.
    void statementReadsTheName()
    {
        addTask("C1", "W1", "D1");
        addTask("C2", "W1", "D2");
        TQXQuery &q = namedWorkQuery("SELECT A.*, (SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE C WHERE C.COMPANY_ID = "
                                     "A.COMPANY_ID) AS COMPANY_NAME FROM QX_CAR_WORK_TABLE A ORDER BY COMPANY_NAME DESC");
        q.OpenQuery();
        QCOMPARE(columnTexts(q, "CAR_WORK_ID"), (QStringList{"C1", "C2"}));
        QCOMPARE(columnTexts(q, "COMPANY_NAME"), (QStringList{"运输一队", "维修车间"}));
        const int columns = int(DatabaseEngine::byName(MainDatabaseName).columns("QX_CAR_WORK_TABLE").size());
        QCOMPARE(q.fieldCount(), columns + 2);
        QCOMPARE(q.fieldByName("COMPANY_NAME").kind(), TQXField::Kind::Lookup);
        q.first();
        q.EditRecord();
        q.fieldByName("COMPANY_ID").setAsText("D2");
        QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("维修车间"));
        q.SaveRecord();
        QVERIFY(q.SaveOK());
        QCOMPARE(cell("SELECT COMPANY_ID FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'"), QString("D2"));
    }

    // Calculated fields: worked out for each row read, again when a value of the edited
    // record changes; one written directly keeps its value until another value changes.
    void calculatedFields()
    {
        run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,WORK_START_DATE,WORK_START_TIME,WORK_MONEY,"
            "WORK_PAY_MONEY) VALUES('C1','1','未完工','2006-08-31','08:30',100,40)");
        TQXQuery &q = workQuery();
        q.setSql("SELECT * FROM QX_CAR_WORK_TABLE");
        q.addCalculatedField("WORK_SDATE_TIME", TQXField::Type::Text, [](const TQXRowValues &row) {
            return row.text("WORK_START_DATE") + " " + row.text("WORK_START_TIME");
        });
        q.addCalculatedField("OWED", TQXField::Type::Number, [](const TQXRowValues &row) {
            return row.number("WORK_MONEY") - row.number("WORK_PAY_MONEY");
        });
        q.OpenQuery();
        QCOMPARE(q.fieldByName("WORK_SDATE_TIME").asText(), QString("2006-08-31 08:30"));
        QCOMPARE(q.fieldByName("OWED").value(), QVariant(60.0));
        QCOMPARE(q.fieldByName("OWED").kind(), TQXField::Kind::Calculated);

        QSignalSpy changed(&q, &TQXDataset::fieldChanged);
        q.EditRecord();
        q.fieldByName("WORK_START_TIME").setAsText("09:15");
        QCOMPARE(q.fieldByName("WORK_SDATE_TIME").asText(), QString("2006-08-31 09:15"));
        QVERIFY(changed.contains(QVariantList{QString("WORK_SDATE_TIME")}));
        q.fieldByName("OWED").setAsText("5");
        QCOMPARE(q.fieldByName("OWED").asNumber(), 5.0);
        q.fieldByName("WORK_PAY_MONEY").setAsText("70");
        QCOMPARE(q.fieldByName("OWED").asNumber(), 30.0);
        q.SaveRecord();
        QVERIFY(q.SaveOK());
        QCOMPARE(q.fieldByName("WORK_SDATE_TIME").asText(), QString("2006-08-31 09:15"));
        QCOMPARE(q.fieldByName("OWED").asNumber(), 30.0);

        q.AppendRecord();
        QCOMPARE(q.fieldByName("WORK_SDATE_TIME").asText(), QString("2006-08-31 "));
        q.CancelRecord();
    }

    // The first page's statement stays prepared between openings: each opening reads the
    // rows as they are then, no statement of the connection is left reading the file, and a
    // new connection prepares it again.
    void firstPageReadAgain()
    {
        // More rows than the first page: its read stops inside the result.
        QStringList ids;
        for (int i = 0; i < TQXDataset::FirstPageSize + 5; ++i) {
            ids << QString("C%1").arg(i, 3, 10, QChar('0'));
            addTask(ids.last(), "W1", "D1");
        }
        const auto running = [this] {
            int busy = 0;
            if (sqlite3 *handle = sqliteHandleOf(db->engine().database())) {
                for (sqlite3_stmt *s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
                    busy += sqlite3_stmt_busy(s) ? 1 : 0;
            }
            return busy;
        };
        TQXQuery &q = namedWorkQuery("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID");
        q.OpenQuery();
        QCOMPARE(q.fieldByName("WORK_ID").asText(), QString("C000"));
        QCOMPARE(running(), 0);
        for (const char *id : {"A1", "A0"}) {
            db->secondConnection().run(QString("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,COMPANY_ID) "
                                               "VALUES('%1','%1','未完工','D2')").arg(id));
            q.CloseQuery();
            q.OpenQuery();
            QCOMPARE(q.fieldByName("WORK_ID").asText(), QString(id));
            QCOMPARE(q.fieldByName("COMPANY_NAME").asText(), QString("维修车间"));
            QCOMPARE(running(), 0);
        }
        q.CloseQuery();
        db->engine().disconnect();
        QVERIFY(!db->engine().isConnected());
        q.OpenQuery();
        QCOMPARE(columnTexts(q, "WORK_ID"), QStringList({"A0", "A1"}) + ids);
    }

    // A list sorted through an index is read page by page in its order, every row once,
    // also after a row was deleted in between (on SQLite the statement is stepped past the
    // earlier pages: with a LIMIT the engine would sort the whole result first).
    void sortedPages()
    {
        const int rows = TQXDataset::FirstPageSize + TQXDataset::PageSize + 30;
        for (int i = 0; i < rows; ++i) {
            run(QString("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,WORK_START_DATE) VALUES('C%1','%1','未完工','%2')")
                    .arg(i, 4, 10, QChar('0'))
                    .arg(QDate(2006, 1, 1).addDays((i * 37) % 101).toString(Qt::ISODate)));
        }
        const QString sql = "SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_START_DATE,CAR_WORK_ID";
        if (!db->isServer()) {
            QStringList plan = column("EXPLAIN QUERY PLAN SELECT * FROM (" + sql + ") AS QX_RESULT", 3);
            QVERIFY2(!plan.join('|').contains("B-TREE FOR ORDER BY"), qPrintable(plan.join('|')));
        }
        QStringList expected = column(sql, 0);
        TQXQuery &q = workQuery();
        q.setSql(sql);
        q.OpenQuery();
        QCOMPARE(q.loadedRowCount(), int(TQXDataset::FirstPageSize));
        q.moveTo(10);
        messages.answers.enqueue(true);
        q.DeleteRecord();
        expected.removeAt(10);
        QCOMPARE(columnTexts(q, "CAR_WORK_ID"), expected);
    }

    // A long result holds only pages around the rows used: its count arrives in the
    // background, the last row is read from the end, and every row read in any order is
    // the statement's row at that place, each once (also where rows tie on the sort).
    void boundedRows_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("date and key") << " ORDER BY WORK_START_DATE,CAR_WORK_ID";
        QTest::newRow("mixed directions") << " ORDER BY WORK_START_DATE DESC,CAR_WORK_ID";
        QTest::newRow("ties") << " ORDER BY WORK_START_DATE";
        QTest::newRow("no order") << "";
    }
    void boundedRows()
    {
        QFETCH(QString, order);
        const int rows = 3000;
        {
            DatabaseEngine::Transaction transaction(DatabaseEngine::byName(MainDatabaseName));
            for (int i = 0; i < rows; ++i) {
                run(QString("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS,WORK_START_DATE) "
                            "VALUES('C%1','%1','未完工','%2')")
                        .arg(i, 5, 10, QChar('0'))
                        .arg(QDate(2006, 1, 1).addDays((i * 37) % 101).toString(Qt::ISODate)));
            }
            transaction.commit();
        }
        const QString sql = "SELECT * FROM QX_CAR_WORK_TABLE" + order;
        TQXQuery &q = workQuery();
        q.setHeldRowsLimit(500);
        q.setSql(sql);
        q.OpenQuery();
        QVERIFY(q.canFetchMore());
        QTRY_COMPARE(q.loadedRowCount(), rows);
        QCOMPARE(q.heldRowCount(), int(TQXDataset::FirstPageSize));

        q.last();
        QCOMPARE(q.currentRow(), rows - 1);
        QVERIFY(q.heldRowCount() <= TQXDataset::FirstPageSize + TQXDataset::PageSize);
        const int key = q.fieldByName("CAR_WORK_ID").index();
        const int date = q.fieldByName("WORK_START_DATE").index();
        const QStringList expected = column(sql, 0);
        if (order.contains("CAR_WORK_ID"))
            QCOMPARE(q.value(rows - 1, key).toString(), expected.last());
        // From the end to the start, then jumps about the middle.
        QStringList keys(rows);
        QStringList dates(rows);
        for (int row = rows - 1; row >= 0; --row) {
            keys[row] = q.value(row, key).toString();
            dates[row] = q.value(row, date).toString();
            QVERIFY(q.heldRowCount() <= 500 + TQXDataset::PageSize + TQXDataset::FirstPageSize);
        }
        for (int row : {1500, 1499, 700, 2300, 1501})
            QCOMPARE(q.value(row, key).toString(), keys[row]);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), rows);
        if (order.isEmpty())
            return;
        if (order.contains("CAR_WORK_ID")) {
            QCOMPARE(keys, expected);
        } else {
            QStringList sorted = dates;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(dates, sorted);
        }
    }

    // A list opened again with the same statement on the same server connection reuses the
    // columns it learnt; when a table was altered in between (a column dropped before the
    // key, one added) the opening learns them again and every value lands in its own field.
    void columnsLearntAgainAfterAlter()
    {
        if (!db->isServer())
            QSKIP("only the server keeps the columns of a statement between openings");
        addTask("C2", "W2", "D2");
        addTask("C1", "W1", "D1");
        const QString sql = "SELECT T.WORK_TYPE_ID AS FIRST_TYPE,T.* FROM QX_CAR_WORK_TABLE T ORDER BY T.STATUS";
        TQXQuery &q = workQuery();
        q.setSql(sql);
        q.OpenQuery();
        QCOMPARE(columnTexts(q, "CAR_WORK_ID"), QStringList({"C1", "C2"}));
        q.CloseQuery();
        q.OpenQuery();
        QCOMPARE(columnTexts(q, "CAR_WORK_ID"), QStringList({"C1", "C2"}));
        q.CloseQuery();

        run("ALTER TABLE QX_CAR_WORK_TABLE DROP COLUMN CAR_RECORD_ID");
        run("ALTER TABLE QX_CAR_WORK_TABLE ADD COLUMN EXTRA_NOTE VARCHAR(10) DEFAULT '附加'");
        q.OpenQuery();
        QVERIFY(!q.findField("CAR_RECORD_ID"));
        QCOMPARE(columnTexts(q, "CAR_WORK_ID"), QStringList({"C1", "C2"}));
        QCOMPARE(columnTexts(q, "WORK_TYPE_ID"), QStringList({"W1", "W2"}));
        QCOMPARE(columnTexts(q, "COMPANY_ID"), QStringList({"D1", "D2"}));
        QCOMPARE(columnTexts(q, "EXTRA_NOTE"), QStringList({"附加", "附加"}));
    }

    // A look-up whose key field the statement does not read cannot open.
    void keyFieldMissing()
    {
        TQXQuery &q = workQuery();
        q.setSql("SELECT CAR_WORK_ID, WORK_ID FROM QX_CAR_WORK_TABLE");
        q.addLookupField("COMPANY_NAME", "COMPANY_ID", "SYS_COMPANY_TABLE", "COMPANY_ID", "COMPANY_NAME");
        QVERIFY_THROWS_EXCEPTION(AbortError, q.OpenQuery());
        QCOMPARE(messages.warnings, QStringList{"数据库操作过程发生错误"});
        QVERIFY(!q.isActive());
    }
};

QTEST_GUILESS_MAIN(tst_TQXDataset)
#include "tst_tqxdataset.moc"
