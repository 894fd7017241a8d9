#include "appvalues.h"
#include "engineerror.h"
#include "queryfixture.h"
#include "recordcommands.h"

#include <stdexcept>

// The record commands over one query and the one command runner of every window.
class tst_RecordCommands : public QueryFixture
{
    Q_OBJECT

    // A vehicle-category query whose name is required.
    TQXQuery &carTypes()
    {
        TQXQuery &q = makeQuery("QX_CAR_TYPE_TABLE", {"CAR_TYPE_ID"});
        q.FieldsData = {TFieldsData{.FieldName = "CAR_TYPE_NAME", .Caption = "类别名称", .Required = true}};
        q.InsertData = {TInsertData{.FieldName = "CAR_TYPE_ID", .Caption = "类别编号", .Width = 12, .Kind = "T", .Prefix = "A"}};
        return q;
    }

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init() { setUpDatabase(); }
    void cleanup() { tearDownDatabase(); }

    // Whatever a command throws is reported once, the way the failure handler reports it.
    void runnerReportsEveryFailureKind_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("none") << "" << true << QStringList{};
        QTest::newRow("refusal: silent") << "abort" << false << QStringList{};
        QTest::newRow("engine condition") << "engine" << false << QStringList{"W:数据库主键重复"};
        QTest::newRow("bad date") << "convert" << false << QStringList{"W:请按格式YYYY-MM-DD 输入日期"};
        QTest::newRow("program failure") << "database" << false << QStringList{"E:EDatabaseError:Field 'X' not found"};
        QTest::newRow("library failure") << "std" << false << QStringList{"E:Exception:out of range"};
        QTest::newRow("not an exception class") << "int" << false << QStringList{"E:Exception:unknown failure"};
    }
    void runnerReportsEveryFailureKind()
    {
        QFETCH(QString, failure);
        QFETCH(bool, completed);
        QFETCH(QStringList, shown);
        bool ranToEnd = false;
        QCOMPARE(RecordCommands::Run(nullptr, [&] {
                     if (failure == "abort")
                         throw AbortError();
                     if (failure == "engine")
                         throw EngineError(EngineCondition::DuplicateKey, "UNIQUE constraint failed");
                     if (failure == "convert")
                         throw ConvertError("'x' is not a valid date");
                     if (failure == "database")
                         throw DatabaseError("Field 'X' not found");
                     if (failure == "std")
                         throw std::out_of_range("out of range");
                     if (failure == "int")
                         throw 42;
                     ranToEnd = true;
                 }),
                 completed);
        QCOMPARE(ranToEnd, completed);
        QCOMPARE(messages.all, shown);
    }

    void closedQueryEndsEveryCommandSilently()
    {
        TQXQuery &q = carTypes();
        RecordCommands commands(&q);
        int hooks = 0;
        commands.AfterAppend = [&hooks] { ++hooks; };
        commands.BeforeSave = [&hooks] { ++hooks; };
        QVERIFY(RecordCommands::Run(nullptr, [&] {
            QVERIFY(!commands.Add());
            QVERIFY(!commands.Edit());
            QVERIFY(!commands.Delete());
            QVERIFY(!commands.Save());
            QVERIFY(!commands.Cancel());
        }));
        QCOMPARE(hooks, 0);
        QVERIFY(messages.all.isEmpty());
        QVERIFY(!RecordCommands().Add());  // no query at all
    }

    void editAndDeleteNeedARecord()
    {
        TQXQuery &q = carTypes();
        q.OpenQuery();
        RecordCommands commands(&q);
        QVERIFY(!commands.Edit());
        QVERIFY(!commands.Delete());
        QCOMPARE(q.state(), TQXDataset::State::Browse);
        QVERIFY(messages.all.isEmpty());
    }

    // Add and edit take today's date as the working date only when asked to.
    void workingDate_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("refreshed") << true;
        QTest::newRow("kept") << false;
    }
    void workingDate()
    {
        QFETCH(bool, refresh);
        QVERIFY(ExecuteSQL(MainDatabaseName, "INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,CAR_TYPE_NAME) VALUES('A1','客车')"));
        TQXQuery &q = carTypes();
        q.OpenQuery();
        RecordCommands commands(&q);
        commands.RefreshWorkingDate = refresh;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString expected = refresh ? today : QString("2001-02-03");

        App().TodayText = "2001-02-03";
        QVERIFY(commands.Add());
        QCOMPARE(App().TodayText, expected);
        QVERIFY(commands.Cancel());
        App().TodayText = "2001-02-03";
        QVERIFY(commands.Edit());
        QCOMPARE(App().TodayText, expected);
        QVERIFY(commands.Cancel());
        QCOMPARE(q.state(), TQXDataset::State::Browse);
    }

    // The add hook runs inside the command, after the append; the save hook just before the
    // write; a refused save raises, so the window's command stops there, and the record stays
    // in edit.
    void hooksAndRefusals()
    {
        TQXQuery &q = carTypes();
        q.OpenQuery();
        RecordCommands commands(&q);
        QStringList steps;
        commands.AfterAppend = [&] { steps << "append:" + QString::number(int(q.state())); };
        commands.BeforeSave = [&] { steps << "before save"; };

        QVERIFY(RecordCommands::Run(nullptr, [&] { commands.Add(); }));
        QCOMPARE(steps, QStringList{"append:" + QString::number(int(TQXDataset::State::Insert))});
        QVERIFY(!RecordCommands::Run(nullptr, [&] {
            commands.Save();
            steps << "after save";
        }));
        QCOMPARE(steps.last(), QString("before save"));
        QCOMPARE(messages.warnings, QStringList{"类别名称必须有一个值"});
        QCOMPARE(q.state(), TQXDataset::State::Insert);

        q.fieldByName("CAR_TYPE_NAME").setAsText("货车");
        QVERIFY(RecordCommands::Run(nullptr, [&] { commands.Save(); }));
        QCOMPARE(q.state(), TQXDataset::State::Browse);
        QCOMPARE(cell("SELECT CAR_TYPE_NAME FROM QX_CAR_TYPE_TABLE"), QString("货车"));
        QVERIFY(!commands.Save());  // nothing being edited
        QCOMPARE(steps.count("before save"), 2);

        messages.answers.enqueue(true);
        QVERIFY(RecordCommands::Run(nullptr, [&] { QVERIFY(commands.Delete()); }));
        QCOMPARE(cell("SELECT COUNT(*) FROM QX_CAR_TYPE_TABLE"), QString("0"));
    }
};

QTEST_GUILESS_MAIN(tst_RecordCommands)
#include "tst_recordcommands.moc"
