#include "reminderdates.h"

#include <QtTest>

// The eleven reminder ranges on days where weeks, months and years turn.
class TestReminderDates : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("code");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");

        const QDate none;
        // Sunday 2023-12-31: the week began on Monday the 25th; the next week and month are in 2024.
        const QDate sunday(2023, 12, 31);
        QTest::newRow("due") << sunday << 0 << none << sunday;
        QTest::newRow("today") << sunday << 1 << sunday << sunday;
        QTest::newRow("tomorrow, new year") << sunday << 2 << QDate(2024, 1, 1) << QDate(2024, 1, 1);
        QTest::newRow("yesterday") << sunday << 3 << QDate(2023, 12, 30) << QDate(2023, 12, 30);
        QTest::newRow("this week ends on Sunday") << sunday << 4 << QDate(2023, 12, 25) << sunday;
        QTest::newRow("next week across the year") << sunday << 5 << QDate(2024, 1, 1) << QDate(2024, 1, 7);
        QTest::newRow("last week") << sunday << 6 << QDate(2023, 12, 18) << QDate(2023, 12, 24);
        QTest::newRow("this month") << sunday << 7 << QDate(2023, 12, 1) << sunday;
        QTest::newRow("next month across the year") << sunday << 8 << QDate(2024, 1, 1) << QDate(2024, 1, 31);
        QTest::newRow("last month") << sunday << 9 << QDate(2023, 11, 1) << QDate(2023, 11, 30);
        QTest::newRow("all") << sunday << 10 << none << none;
        QTest::newRow("unknown code") << sunday << 11 << none << none;
        // The ends of January and March: a month after is February and April, never skipped.
        QTest::newRow("31 January, next month") << QDate(2023, 1, 31) << 8 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("30 January of a leap year") << QDate(2024, 1, 30) << 8 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("31 March, next month") << QDate(2024, 3, 31) << 8 << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        QTest::newRow("31 March, last month") << QDate(2024, 3, 31) << 9 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("1 January, last month") << QDate(2024, 1, 1) << 9 << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("Monday, this week") << QDate(2024, 1, 1) << 4 << QDate(2024, 1, 1) << QDate(2024, 1, 7);

        // Wednesday 2024-05-15, every range.
        const QDate wednesday(2024, 5, 15);
        QTest::newRow("15 May: due") << wednesday << 0 << none << wednesday;
        QTest::newRow("15 May: today") << wednesday << 1 << wednesday << wednesday;
        QTest::newRow("15 May: tomorrow") << wednesday << 2 << QDate(2024, 5, 16) << QDate(2024, 5, 16);
        QTest::newRow("15 May: yesterday") << wednesday << 3 << QDate(2024, 5, 14) << QDate(2024, 5, 14);
        QTest::newRow("15 May: this week") << wednesday << 4 << QDate(2024, 5, 13) << QDate(2024, 5, 19);
        QTest::newRow("15 May: next week") << wednesday << 5 << QDate(2024, 5, 20) << QDate(2024, 5, 26);
        QTest::newRow("15 May: last week") << wednesday << 6 << QDate(2024, 5, 6) << QDate(2024, 5, 12);
        QTest::newRow("15 May: this month") << wednesday << 7 << QDate(2024, 5, 1) << QDate(2024, 5, 31);
        QTest::newRow("15 May: next month") << wednesday << 8 << QDate(2024, 6, 1) << QDate(2024, 6, 30);
        QTest::newRow("15 May: last month") << wednesday << 9 << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        // Early in a month (day 9 or less) next and last month are the neighbours as well.
        QTest::newRow("5 May: next month") << QDate(2024, 5, 5) << 8 << QDate(2024, 6, 1) << QDate(2024, 6, 30);
        QTest::newRow("5 May: last month") << QDate(2024, 5, 5) << 9 << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        // The days where a month of 31 days ahead would land two months on.
        QTest::newRow("29 January, next month") << QDate(2023, 1, 29) << 8 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("30 January, next month") << QDate(2023, 1, 30) << 8 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("31 January of a leap year") << QDate(2024, 1, 31) << 8 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("31 May, next month") << QDate(2024, 5, 31) << 8 << QDate(2024, 6, 1) << QDate(2024, 6, 30);
        QTest::newRow("31 August, next month") << QDate(2024, 8, 31) << 8 << QDate(2024, 9, 1) << QDate(2024, 9, 30);
        QTest::newRow("31 October, next month") << QDate(2024, 10, 31) << 8 << QDate(2024, 11, 1) << QDate(2024, 11, 30);
        QTest::newRow("31 October, last month") << QDate(2024, 10, 31) << 9 << QDate(2024, 9, 1) << QDate(2024, 9, 30);
        // ISO week edges: week 53 of 2020 runs from Monday 28 December to Sunday 3 January.
        QTest::newRow("Sunday 3 January, this week") << QDate(2021, 1, 3) << 4 << QDate(2020, 12, 28) << QDate(2021, 1, 3);
        QTest::newRow("Sunday 3 January, next week") << QDate(2021, 1, 3) << 5 << QDate(2021, 1, 4) << QDate(2021, 1, 10);
        QTest::newRow("Thursday 31 December, last week") << QDate(2020, 12, 31) << 6 << QDate(2020, 12, 21) << QDate(2020, 12, 27);
    }

    void ranges()
    {
        QFETCH(QDate, today);
        QFETCH(int, code);
        const ReminderDates range = ReminderDates::of(code, today);
        QTEST(range.from, "from");
        QTEST(range.to, "to");
    }
};

QTEST_MAIN(TestReminderDates)
#include "tst_reminderdates.moc"
