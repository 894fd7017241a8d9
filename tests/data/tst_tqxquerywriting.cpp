/*
 * Checks what the editable query writes to the database, for every backend row the fixture adds.
 * Each test starts on a freshly set-up database. It drives a TQXQuery through OpenQuery,
 * EditRecord or AppendRecord, field setAsText and SaveRecord or DeleteRecord, then reads the
 * stored rows back through cell() SQL. Questions the query asks are answered from
 * messages.answers, and warnings it shows are collected in messages for comparison. Two-user tests
 * write through db->secondConnection() between a read and a save, and the big-result tests compare
 * held, loaded and counted rows as pages are read.
 */
#include "apperror.h"
#include "engineerror.h"
#include "exceptionhandler.h"
#include "queryfixture.h"
#include "tqxquerymodel.h"

// What the editable query writes: key conditions, escaped and NULL values, failed writes,
// deletes, two users on two real connections, and lazy reading of big results.
class tst_TQXQueryWriting : public QueryFixture
{
    Q_OBJECT

private slots:
    // Global data rows from TestDatabase::addBackendRows make QtTest run every test once for each
    // row it adds.
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    // init and cleanup run around every test function and data row, so rows inserted by one test
    // never reach the next.
    void init() { setUpDatabase(); }
    void cleanup() { tearDownDatabase(); }

    // Each row gives a table, its key field, optional seed SQL, the field to change and the
    // expected key condition. The text row puts an apostrophe in the key, so the condition must
    // double it. The integer row seeds nothing and expects the first COMPOSE_ID after setup to be
    // 1.
    void keyConditions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("expected");  // LSQLEND where the text is fixed

        QTest::newRow("text") << "QX_CAR_TYPE_TABLE" << "CAR_TYPE_ID"
                              << "INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME,NOTE) VALUES('O''Brien','货车',''),('X','客车','')"
                              << "NOTE" << "  CAR_TYPE_ID ='O''Brien'";
        QTest::newRow("integer") << "SYS_COMPOSE_TABLE" << "COMPOSE_ID" << "" << "COMPOSE_NAME" << "  COMPOSE_ID =1";
        QTest::newRow("date") << "QX_CAR_FILE_TABLE" << "SAVE_DATE"
                              << "INSERT INTO QX_CAR_FILE_TABLE(FILE_RECORD_ID,SAVE_DATE) VALUES('F1','2006-08-31'),('F2','2006-09-01')"
                              << "NOTE" << "";
    }

    void keyConditions()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, insert);
        QFETCH(QString, changed);
        QFETCH(QString, expected);

        // Only rows with seed text insert; the integer row works on what setUpDatabase leaves in
        // SYS_COMPOSE_TABLE.
        if (!insert.isEmpty())
            QVERIFY(ExecuteSQL(MainDatabaseName, insert));
        TQXQuery &q = makeQuery(table, {key});
        // Ordering by the key makes the first row the one edited: 'O''Brien' before 'X', and
        // 2006-08-31 before 2006-09-01.
        q.setSql("SELECT * FROM " + table + " ORDER BY " + key);
        q.OpenQuery();
        // The count is taken before the edit, so the last check proves exactly one more row holds
        // the value, not a row that already did.
        const QString before = cell("SELECT COUNT(*) FROM " + table + " WHERE " + changed + " = 'changed'");
        q.EditRecord();
        q.fieldByName(changed).setAsText("changed");
        q.SaveRecord();
        // The date row leaves expected empty because its condition text depends on how the backend
        // writes dates, so only the two counts below check it.
        if (!expected.isEmpty())
            QCOMPARE(q.LSQLEND(), expected);
        // LSQLEND is reused on its own as a WHERE clause, and it must match exactly one row: the
        // saved record.
        QCOMPARE(cell("SELECT COUNT(*) FROM " + table + " WHERE " + q.LSQLEND()), QString("1"));
        QCOMPARE(cell("SELECT COUNT(*) FROM " + table + " WHERE " + changed + " = 'changed'").toInt(), before.toInt() + 1);
    }

    // ModifySQL is replaced by a statement with no where part, and the save runs it as given.
    // LSQLEND therefore stays empty, and both rows (margins 10 and 12) become 15.
    void modifyWithoutWhereAppliesTheStatement()
    {
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO SYS_PRINT_TABLE(PRINT_NAME,TOP_MARGIN) VALUES('RepA',10),('RepB',12)"));
        TQXQuery &q = makeQuery("SYS_PRINT_TABLE", {"PRINT_NAME"});
        q.UpdateSQL.ModifySQL = QStringList{"update SYS_PRINT_TABLE", "set", "  TOP_MARGIN = :TOP_MARGIN"};
        q.OpenQuery();
        q.EditRecord();
        q.fieldByName("TOP_MARGIN").setAsText("15");
        q.SaveRecord();
        QVERIFY(q.LSQLEND().isEmpty());
        QVERIFY(q.SaveOK());
        QCOMPARE(cell("SELECT COUNT(*) FROM SYS_PRINT_TABLE WHERE TOP_MARGIN = 15"), QString("2"));
    }

    void quotesAndEmptyValuesRoundTrip()
    {
        // The note mixes apostrophes, a doubled quote, double quotes, a comment marker and
        // non-ASCII text, so a statement built by plain concatenation would break or change the
        // value.
        const QString note = "O'Neil's \"truck\" 5'6, 备注 '';--";
        TQXQuery &q = workQuery();
        q.OpenQuery();
        q.AppendRecord();
        // The appended record already holds a generated CAR_WORK_ID before saving, and the
        // reopened query must find the same key.
        const QString key = q.fieldByName("CAR_WORK_ID").asText();
        q.fieldByName("NOTE").setAsText(note);
        // Empty text is stored as NULL. The IS NULL count below checks these two fields together
        // with WORK_END_DATE, which is never set.
        q.fieldByName("WORK_PLACE").setAsText("");
        q.fieldByName("WORK_MONEY").setAsText("");
        q.SaveRecord();
        // Edited with a quote in a value the optimistic check compares.
        q.EditRecord();
        q.fieldByName("WORK_CONTENT").setAsText("it's");
        q.SaveRecord();
        // Closing and reopening makes the comparisons read what the database holds rather than the
        // edit buffer.
        q.CloseQuery();
        q.OpenQuery();
        QCOMPARE(q.fieldByName("CAR_WORK_ID").asText(), key);
        QCOMPARE(q.fieldByName("NOTE").asText(), note);
        QCOMPARE(q.fieldByName("WORK_CONTENT").asText(), QString("it's"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE WHERE WORK_PLACE IS NULL AND WORK_MONEY IS NULL "
                      "AND WORK_END_DATE IS NULL"), QString("1"));
        // The queued true answers the confirmation that DeleteRecord asks for before deleting.
        messages.answers.enqueue(true);
        q.DeleteRecord();
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"), QString("0"));
    }

    void failedWriteKeepsTheBuffer()
    {
        TQXQuery &q = workQuery();
        q.OpenQuery();
        q.AppendRecord();
        const QString key = q.fieldByName("CAR_WORK_ID").asText();
        q.fieldByName("WORK_PLACE").setAsText(QString(11, QChar(0x6E2F)));  // 22 bytes in text(20)
        try {
            // SaveRecord must throw an EngineError whose condition is TooLarge; QFAIL runs only if
            // it returns.
            q.SaveRecord();
            QFAIL("the value should not fit");
        } catch (const EngineError &error) {
            QCOMPARE(error.condition(), EngineCondition::TooLarge);
        }
        // After the failed write the query stays in Insert with SaveOK false and keeps the
        // generated key. The corrected value below is then saved under that same key.
        QCOMPARE(q.state(), TQXQuery::State::Insert);
        QVERIFY(!q.SaveOK());
        QCOMPARE(q.fieldByName("CAR_WORK_ID").asText(), key);
        q.fieldByName("WORK_PLACE").setAsText("港口");
        q.SaveRecord();
        QCOMPARE(cell("SELECT WORK_PLACE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = '" + key + "'"), QString("港口"));
    }

    void deleteWritesBeforeTheResultChanges()
    {
        addWork("C1", "2006000001");
        TQXQuery &q = workQuery();
        // DetailTable and KeyValue make the delete also remove detail rows whose CAR_WORK_ID
        // matches. Here the table does not exist, so the detail delete fails.
        q.DetailTable = "QX_NO_SUCH_TABLE";
        q.KeyValue = "CAR_WORK_ID";
        q.DetailDError = "收款记录";
        q.OpenQuery();
        messages.answers.enqueue(true);
        // The failed detail delete ends in AbortError, after the confirmation and a warning that
        // names DetailDError.
        QVERIFY_THROWS_EXCEPTION(AbortError, q.DeleteRecord());
        QCOMPARE(messages.all, (QStringList{"Q:请确认是否删除 ?", "W:收款记录删除过程发生错误"}));
        // The loaded row and the stored row both remain, and SaveOK is false: the result changes
        // only after every write succeeded.
        QCOMPARE(q.loadedRowCount(), 1);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"), QString("1"));
        QVERIFY(!q.SaveOK());

        q.DetailTable = "QX_INTO_OUT_MONEY_TABLE";
        // M1 belongs to C1 and M2 to another record, so only M1 may go with the master row.
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,CAR_WORK_ID) VALUES('M1','C1'),('M2','X')"));
        messages.answers.enqueue(true);
        q.DeleteRecord();
        QVERIFY(q.SaveOK());
        // Once both deletes succeed, the row leaves the loaded result and the query is empty.
        QCOMPARE(q.loadedRowCount(), 0);
        QVERIFY(q.isEmpty());
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"), QString("0"));
        QCOMPARE(cell("SELECT MONEY_RECORD_ID FROM QX_INTO_OUT_MONEY_TABLE"), QString("M2"));
    }

    // ---- Two users ---------------------------------------------------------------------------------

    void savingARecordAnotherUserDeleted()
    {
        addWork("C1", "2006000001");
        TQXQuery &q = workQuery();
        q.OpenQuery();
        q.EditRecord();
        q.fieldByName("NOTE").setAsText("mine");
        // The second connection deletes the row between the edit and the save, so the save finds
        // nothing to update.
        db->secondConnection().run("DELETE FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = 'C1'");
        // A vanished row gives a warning rather than an exception. The query stays in Edit with
        // the typed value kept, and nothing recreates the row.
        q.SaveRecord();
        QCOMPARE(messages.warnings, QStringList{"该记录已被其它用户删除或在其它窗口被删除"});
        QVERIFY(!q.SaveOK());
        QCOMPARE(q.state(), TQXQuery::State::Edit);
        QCOMPARE(q.fieldByName("NOTE").asText(), QString("mine"));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"), QString("0"));
    }

    void savingARecordAnotherUserChanged()
    {
        // C1 starts with WORK_MONEY 100.
        addWork("C1", "2006000001", "未完工", 100);
        TQXQuery &q = workQuery();
        q.OpenQuery();
        q.EditRecord();
        q.fieldByName("WORK_MONEY").setAsText("120");
        // The other user changes a different column, yet the save still reports ChangedByOther.
        // Neither our 120 nor any other value of ours is written, and their 50 stays.
        db->secondConnection().run("UPDATE QX_CAR_WORK_TABLE SET WORK_PAY_MONEY = 50 WHERE CAR_WORK_ID = 'C1'");
        try {
            q.SaveRecord();
            QFAIL("the other user's change went unnoticed");
        } catch (const EngineError &error) {
            QCOMPARE(error.condition(), EngineCondition::ChangedByOther);
            // HandleException turns the engine condition into the user warning compared below.
            HandleException(nullptr, error);
        }
        QCOMPARE(messages.warnings, QStringList{"数据已被其它用户修改,请重新查找刷新该记录,查看其它用户修改后的数据"});
        QCOMPARE(q.state(), TQXQuery::State::Edit);
        QCOMPARE(cell("SELECT WORK_MONEY FROM QX_CAR_WORK_TABLE"), QString("100"));
        QCOMPARE(cell("SELECT WORK_PAY_MONEY FROM QX_CAR_WORK_TABLE"), QString("50"));
    }

    // With the unique checks, the check finds the taken number and draws the next one. With
    // CheckData cleared, the database constraint rejects the write and the next number is drawn
    // from that failure.
    void twoUsersAddingGetDistinctNumbers_data()
    {
        QTest::addColumn<bool>("withUniqueChecks");
        QTest::newRow("the check draws the next number") << true;
        QTest::newRow("the constraint draws the next number") << false;
    }

    void twoUsersAddingGetDistinctNumbers()
    {
        QFETCH(bool, withUniqueChecks);
        TQXQuery &first = workQuery();
        // The second query opens through the second connection, so the two saves run as two users.
        TQXQuery &second = workQuery(db->secondConnection().databaseName());
        if (!withUniqueChecks) {
            first.CheckData = {};
            second.CheckData = {};
        }
        first.OpenQuery();
        second.OpenQuery();
        first.AppendRecord();
        second.AppendRecord();
        // Neither record is saved yet, so both draw the same next WORK_ID, 2006000001 on the empty
        // table.
        QCOMPARE(second.fieldByName("WORK_ID").asText(), first.fieldByName("WORK_ID").asText());
        // Same second on two machines: the same time-stamp key.
        second.fieldByName("CAR_WORK_ID").setAsText(first.fieldByName("CAR_WORK_ID").asText());
        first.fieldByName("NOTE").setAsText("first");
        second.fieldByName("NOTE").setAsText("second");
        // The first save takes both numbers. The second collides on WORK_ID and CAR_WORK_ID, and
        // must take 2006000002 and a new key without showing any message.
        first.SaveRecord();
        second.SaveRecord();
        QVERIFY(second.SaveOK());
        QCOMPARE(second.fieldByName("WORK_ID").asText(), QString("2006000002"));
        QVERIFY(second.fieldByName("CAR_WORK_ID").asText() != first.fieldByName("CAR_WORK_ID").asText());
        QCOMPARE(cell("SELECT COUNT(DISTINCT WORK_ID) FROM QX_CAR_WORK_TABLE"), QString("2"));
        QCOMPARE(cell("SELECT COUNT(DISTINCT CAR_WORK_ID) FROM QX_CAR_WORK_TABLE"), QString("2"));
        QCOMPARE(cell("SELECT NOTE FROM QX_CAR_WORK_TABLE WHERE WORK_ID = '2006000001'"), QString("first"));
        QVERIFY(messages.all.isEmpty());
    }

    void aTakenNumberTypedOnAnEditIsRefused()
    {
        addWork("C1", "2006000001");
        addWork("C2", "2006000002");
        TQXQuery &q = workQuery();
        q.OpenQuery();
        q.EditRecord();
        // The test does not assume which record is current after opening: it types whichever
        // number belongs to the other one.
        const QString other = q.fieldByName("WORK_ID").asText() == "2006000001" ? "2006000002" : "2006000001";
        const QString own = q.fieldByName("CAR_WORK_ID").asText();
        q.fieldByName("WORK_ID").setAsText(other);
        // On an edit, a taken number is refused with a warning and AbortError instead of being
        // renumbered. The buffer keeps the typed value, and both stored numbers stay as they were.
        QVERIFY_THROWS_EXCEPTION(AbortError, q.SaveRecord());
        QCOMPARE(messages.warnings, QStringList{"已有此工作任务编号,任务编号重复"});
        QCOMPARE(q.state(), TQXQuery::State::Edit);
        QCOMPARE(q.fieldByName("WORK_ID").asText(), other);
        QCOMPARE(cell("SELECT COUNT(DISTINCT WORK_ID) FROM QX_CAR_WORK_TABLE"), QString("2"));
        QCOMPARE(cell("SELECT WORK_ID FROM QX_CAR_WORK_TABLE WHERE CAR_WORK_ID = '" + own + "'"),
                 other == "2006000001" ? QString("2006000002") : QString("2006000001"));
    }

    void aTakenKeyThatCannotBeRenumberedIsReported()
    {
        addWork("C1", "2006000001");
        TQXQuery &q = workQuery();
        // With CheckData and InsertData emptied, the typed key C1 reaches the database, which
        // reports DuplicateKey. The query stays in Insert, and the stored row is untouched.
        q.CheckData = {};
        q.InsertData = {};
        q.OpenQuery();
        q.AppendRecord();
        q.fieldByName("CAR_WORK_ID").setAsText("C1");
        try {
            q.SaveRecord();
            QFAIL("a taken key was written");
        } catch (const EngineError &error) {
            QCOMPARE(error.condition(), EngineCondition::DuplicateKey);
            HandleException(nullptr, error);
        }
        QCOMPARE(messages.warnings, QStringList{"数据库主键重复"});
        QCOMPARE(q.state(), TQXQuery::State::Insert);
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"), QString("1"));
        QCOMPARE(cell("SELECT WORK_ID FROM QX_CAR_WORK_TABLE"), QString("2006000001"));
    }

    // ---- Big results ------------------------------------------------------------------------------

    void readsPagesAndAggregatesExactly()
    {
        // 1000 rows are written in one transaction. WORK_ID is 2006 followed by 2*i in six digits,
        // so i=1 gives 2006000002 and i=1000 gives 2006002000; odd numbers such as 2006000001 are
        // left free to sort first. WORK_MONEY is i*0.5, so the sum is 0.5*500500 = 250250.
        DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
        {
            DatabaseEngine::Transaction transaction(engine);
            for (int i = 1; i <= 1000; ++i)
                engine.run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_MONEY) VALUES(?,?,?)",
                           {QString("K%1").arg(i, 5, 10, QChar('0')), QString("2006%1").arg(i * 2, 6, 10, QChar('0')), i * 0.5});
            transaction.commit();
        }
        TQXQuery &q = workQuery();
        q.setSql("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID");
        q.OpenQuery();
        // Opening holds only the first page. The record count and the sums come without fetching
        // rows, since the held count is unchanged afterwards.
        QCOMPARE(q.heldRowCount(), TQXDataset::FirstPageSize);
        QCOMPARE(q.recordCount(), 1000);
        QCOMPARE(q.sums({"WORK_MONEY"}), QList<double>{250250.0});
        // Counted, every row is shown; none was read for it.
        QCOMPARE(q.loadedRowCount(), 1000);
        QVERIFY(!q.canFetchMore());
        QCOMPARE(q.heldRowCount(), TQXDataset::FirstPageSize);

        // A record saved meanwhile sorts before the rows read: the next page must not
        // repeat the row that moved down.
        q.moveTo(10);
        // The record is appended at row 10. Its WORK_ID 2006000001 sorts before every seeded row,
        // so in the statement's order every seeded row moves down by one.
        q.AppendRecord();
        q.fieldByName("WORK_ID").setAsText("2006000001");
        q.SaveRecord();
        // last() reads the remaining pages. A set of 1001 distinct keys proves that no row was
        // repeated or skipped.
        q.last();
        QCOMPARE(q.loadedRowCount(), 1001);
        QCOMPARE(q.recordCount(), 1001);
        QSet<QString> keys;
        for (int row = 0; row < q.loadedRowCount(); ++row)
            keys.insert(q.value(row, q.fieldByName("CAR_WORK_ID").index()).toString());
        QCOMPARE(keys.size(), 1001);
        // The new record's money was never set, so the WORK_MONEY sum is unchanged, and a column
        // no row sets sums to 0.0.
        QCOMPARE(q.sums({"WORK_MONEY", "WORK_NUMBER"}), (QList<double>{250250.0, 0.0}));
    }

    // A record added or changed here stays shown where it was, wherever its values now sort
    // it: the rows read after it, onwards or back from the end with only some pages held,
    // are every other row once, in the statement's order.
    void placedRecordsKeepEveryRowOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fromEnd");
        // Four kinds of change times two reading directions give eight rows.
        for (const char *change : {"added, sorts first", "added, sorts last", "changed, sorts last", "changed, sorts first"}) {
            QTest::addRow("%s, onwards", change) << change << false;
            QTest::addRow("%s, from the end", change) << change << true;
        }
    }
    void placedRecordsKeepEveryRowOnce()
    {
        QFETCH(QString, change);
        QFETCH(bool, fromEnd);
        DatabaseEngine &engine = DatabaseEngine::byName(MainDatabaseName);
        const int rows = 1000;
        {
            DatabaseEngine::Transaction transaction(engine);
            for (int i = 1; i <= rows; ++i)
                engine.run("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,STATUS) VALUES(?,?,'未完工')",
                           {QString("K%1").arg(i, 5, 10, QChar('0')), QString("2006%1").arg(i * 2, 6, 10, QChar('0'))});
            transaction.commit();
        }
        TQXQuery &q = workQuery();
        // Capping held rows at 300 forces a 1000-row walk to drop pages. The check below allows
        // the cap plus one page and the first page.
        q.setHeldRowsLimit(300);
        q.setSql("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID");
        q.OpenQuery();
        // 2006000001 sorts before every seeded WORK_ID, and 2099999999 after the largest,
        // 2006002000.
        const QString workId = change.endsWith("first") ? "2006000001" : "2099999999";
        q.moveTo(5);
        if (change.startsWith("added"))
            q.AppendRecord();
        else
            q.EditRecord();
        q.fieldByName("WORK_ID").setAsText(workId);
        q.SaveRecord();
        const QString placed = q.fieldByName("CAR_WORK_ID").asText();
        const int total = change.startsWith("added") ? rows + 1 : rows;

        const int key = q.fieldByName("CAR_WORK_ID").index();
        QStringList shown;
        if (fromEnd) {
            QCOMPARE(q.recordCount(), total);
            // Reading from the end asks for the last index first, so those pages must load before
            // the ones near the start.
            for (int row = total - 1; row >= 0; --row)
                shown.prepend(q.value(row, key).toString());
        } else {
            // Onwards reading fetches more only when the next row is not loaded, and stops when
            // nothing more can be fetched.
            for (int row = 0;; ++row) {
                while (row >= q.loadedRowCount() && q.canFetchMore())
                    q.fetchMore();
                if (row >= q.loadedRowCount())
                    break;
                shown << q.value(row, key).toString();
            }
        }
        QCOMPARE(shown.size(), total);
        // A set the same size as the list proves that no key was shown twice.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), total);
        QVERIFY(q.heldRowCount() <= 300 + TQXDataset::PageSize + TQXDataset::FirstPageSize);
        // The other rows in the statement's order; the placed one where it was.
        QStringList expected;
        // The expected order is read fresh with the same ORDER BY, minus the placed record.
        // Removing it at its shown position must leave the identical list. For example, a record
        // changed to sort last stays shown near row 5.
        QSqlQuery all = engine.run("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID");
        while (all.next()) {
            if (all.value(0).toString() != placed)
                expected << all.value(0).toString();
        }
        const int at = int(shown.indexOf(placed));
        // The placed record must be at row 5 or row 6.
        QVERIFY2(at == 5 || at == 6, qPrintable(QString::number(at)));
        shown.removeAt(at);
        QCOMPARE(shown, expected);
    }

    void viewsShareTheCurrentRecord()
    {
        addWork("C1", "2006000001", "未完工", 100);
        addWork("C2", "2006000002", "未完工", 250.5);
        TQXQuery &q = workQuery();
        q.setSql("SELECT * FROM QX_CAR_WORK_TABLE ORDER BY WORK_ID");
        // FieldsData gives captions and a kind for the listed fields. Unlisted fields such as
        // WORK_START_DATE still get a column, and an unset value there reads as an invalid
        // QVariant.
        q.FieldsData = {TFieldsData{.FieldName = "WORK_ID", .Caption = "工作编号"},
                        TFieldsData{.FieldName = "WORK_MONEY", .Caption = "收费金额", .DataKind = "N"}};
        TQXQueryModel model(&q);
        QItemSelectionModel grid(&model);
        QItemSelectionModel otherGrid(&model);
        // Both selection models follow the query's current row, so a change in either grid reaches
        // the query and the other grid.
        model.followCurrentRow(&grid);
        model.followCurrentRow(&otherGrid);
        q.OpenQuery();

        const int money = model.columnOf("WORK_MONEY");
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(money, Qt::Horizontal).toString(), QString("收费金额"));
        QCOMPARE(model.data(model.index(1, money)).toString(), QString("250.5"));
        QCOMPARE(model.data(model.index(0, model.columnOf("WORK_START_DATE")), TQXQueryModel::ValueRole), QVariant());

        grid.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(q.currentRow(), 1);
        QCOMPARE(otherGrid.currentIndex().row(), 1);
        QCOMPARE(q.fieldByName("CAR_WORK_ID").asText(), QString("C2"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        q.EditRecord();
        q.fieldByName("WORK_MONEY").setAsText("300");
        // Setting the field emits dataChanged at once, before the save.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(model.data(model.index(1, money)).toString(), QString("300"));
        grid.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(q.currentRow(), 1);  // the record being edited keeps the cursor
        q.SaveRecord();

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Appending inserts one row at the end, and the other grid's current row follows to it.
        // CancelRecord removes it again.
        q.AppendRecord();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(otherGrid.currentIndex().row(), 2);
        q.CancelRecord();
        QCOMPARE(model.rowCount(), 2);
    }
};

// The test runs without a GUI; the model and the selection models need only QtCore.
QTEST_GUILESS_MAIN(tst_TQXQueryWriting)
#include "tst_tqxquerywriting.moc"
