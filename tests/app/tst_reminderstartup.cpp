/*
 * Creates the reminder screen through a ScreenRegistry filled by RegisterProgramScreens, with a
 * request shaped like the main window's start-up request. It then checks the chosen range, the
 * filter line and the reminder ids loaded. ScreenFixture supplies main, messages, run and
 * showScreen. init sets up user U1, grants it rights and saves ReminderDates::Clock, which cleanup
 * restores because the test replaces it.
 */
#include "reminderdates.h"
#include "screenfixture.h"
#include "screenregistry.h"
#include "tcarawakeform.h"
#include "tqxchild.h"
#include "tqxquery.h"

#include <QLabel>
#include <QtTest>

// The start-up hand-off as the program registers it: the reminder screen the registry makes
// from the main window's request opens on the chosen range with the active reminders only,
// on the day the range clock gives.
class tst_ReminderStartUp : public QObject, ScreenFixture
{
    Q_OBJECT

    std::function<QDate()> savedClock;

private slots:
    void initTestCase_data() { TestDatabase::addBackendRows(); }
    void init()
    {
        setUpScreenTest("U1", "张三");
        // Saved so that cleanup can undo the fixed clock the test installs.
        savedClock = ReminderDates::Clock;
        run("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT) "
            "VALUES('U1',1,5,'是','是','是','否')");
    }
    void cleanup()
    {
        ReminderDates::Clock = savedClock;
        tearDownScreenTest();
    }

    void opensOnTheChosenRange_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QStringList>("listed");
        // On or before the clock's day, in date order: A6 and A1 earlier, A3 on the day; the later
        // A5 and A7 are left out.
        QTest::newRow("到期事务") << 0 << QStringList{"A6", "A1", "A3"};
        // Only A3, dated on the clock's day.
        QTest::newRow("今日事务") << 1 << QStringList{"A3"};
        // Monday through Sunday of the clock's week: A1, A3, A5; A7 falls on the next Monday and
        // A6 earlier in the month.
        QTest::newRow("本周事务") << 4 << QStringList{"A1", "A3", "A5"};
        // The clock's month up to its day: A6, A1, A3; A5 falls in the next month.
        QTest::newRow("本月事务") << 7 << QStringList{"A6", "A1", "A3"};
    }
    void opensOnTheChosenRange()
    {
        QFETCH(int, rangeCode);
        QFETCH(QStringList, listed);
        // Friday 31 January 2025: the week runs from Monday the 27th to Sunday 2 February.
        ReminderDates::Clock = [] { return QDate(2025, 1, 31); };
        const QList<std::tuple<const char *, const char *, const char *>> reminders{
            {"A1", "2025-01-27", "有效提醒"}, {"A2", "2025-01-30", "作废提醒"}, {"A3", "2025-01-31", "有效提醒"},
            {"A4", "2025-01-31", "作废提醒"}, {"A5", "2025-02-02", "有效提醒"}, {"A6", "2025-01-01", "有效提醒"},
            {"A7", "2025-02-03", "有效提醒"}, {"A8", "2024-12-31", "作废提醒"}};
        // The voided rows A2, A4 and A8 lie inside some of the ranges and must still be kept out
        // by the filter.
        for (const auto &[id, date, status] : reminders)
            run("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE) VALUES(?,'V1',?,?)",
                {QString(id), QString(status), QString(date)});

        ScreenRegistry registry;
        RegisterProgramScreens(registry);
        ScreenRequest request;
        request.owner = main.get();
        // The same filter text the start-up request carries; the find line must show it in
        // readable form.
        request.filter = QStringLiteral("STATUS = '有效提醒'");
        request.rangeCode = rangeCode;
        // Marks the request as the start-up hand-off rather than a menu call.
        request.atStartUp = true;
        // qobject_cast gives null when the registry builds something other than TCarAwakeForm,
        // which the next check catches.
        auto *screen = qobject_cast<TCarAwakeForm *>(registry.create(QStringLiteral("CarAwakeForm"), request));
        QVERIFY(screen);
        showScreen(screen);
        QCOMPARE(screen->SelectedRange(), rangeCode);
        QCOMPARE(screen->FindLine->text(), QString("查找条件：状态 等于 有效提醒"));
        QStringList ids;
        TQXQuery *q = screen->Query;
        QVERIFY(q->isActive());
        // Ids are read in query order, so the expected lists also fix the sort.
        for (int row = 0; row < q->loadedRowCount(); ++row)
            ids << q->value(row, q->fieldByName("AWAKE_ID").index()).toString();
        QCOMPARE(ids, listed);
        QVERIFY(messages->all.isEmpty());
    }
};

QTEST_MAIN(tst_ReminderStartUp)
#include "tst_reminderstartup.moc"
