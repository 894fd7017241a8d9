/*
 * Checks WorkAmounts' text-in, text-out helpers with Qt data-driven tests. Each *_data slot
 * declares columns and named rows, and the slot of the same name fetches one row at a time and
 * compares the returned text exactly. Most expected results carry two decimals, so formatting is
 * part of each check; the one exception is the fallback price of UnitPrice, which comes back as
 * given.
 */
#include "workamounts.h"

#include <QtTest>

// The charge of a work task worked out from typed texts: exact cents whatever the binary
// form of the factors, halves away from zero, lenient reading of what is typed.
class tst_WorkAmounts : public QObject
{
    Q_OBJECT

private slots:
    void amount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("amount");
        QTest::newRow("12.5 x 3") << "12.5" << "3" << "37.50";
        // As a double, 1.15 is stored slightly below 1.15, so a plain double product lies just
        // under 0.575 and would round to 0.57; the expected 0.58 needs exact decimal arithmetic.
        QTest::newRow("half cent rounds up") << "1.15" << "0.5" << "0.58";
        QTest::newRow("half cent of a negative") << "-1.15" << "0.5" << "-0.58";
        QTest::newRow("tenths add exactly") << "0.1" << "3" << "0.30";
        QTest::newRow("thousands separator") << "1,000.5" << "2" << "2001.00";
        QTest::newRow("empty price") << "" << "3" << "0.00";
        // The whole text must be a number: 12a counts as 0, not 12, so the product is 0.00.
        QTest::newRow("letters count as 0") << "12a" << "3" << "0.00";
        // 999999999.99 x 999 = 999999999990 - 999999999.99 = 998999999990.01, fourteen significant
        // digits that must all survive.
        QTest::newRow("large") << "999999999.99" << "999" << "998999999990.01";
    }
    void amount()
    {
        QFETCH(QString, price);
        QFETCH(QString, count);
        QFETCH(QString, amount);
        QCOMPARE(WorkAmounts::Amount(price, count), amount);
    }

    void unitPrice_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("price");
        QTest::newRow("100 / 3") << "100" << "3" << "33.33";
        QTest::newRow("200 / 3 rounds up") << "200" << "3" << "66.67";
        // 0.05 / 2 = 0.025, an exact half cent, goes away from zero to 0.03.
        QTest::newRow("half cent") << "0.05" << "2" << "0.03";
        QTest::newRow("fractional count") << "10" << "2.5" << "4.00";
        QTest::newRow("negative amount") << "-100" << "3" << "-33.33";
        // With a zero or empty count there is no division, and the third argument, "8.5" in
        // unitPrice(), comes back untouched rather than as 8.50.
        QTest::newRow("count 0 keeps the price") << "100" << "0" << "8.5";
        QTest::newRow("empty count keeps the price") << "100" << "" << "8.5";
    }
    void unitPrice()
    {
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, price);
        QCOMPARE(WorkAmounts::UnitPrice(amount, count, "8.5"), price);
    }

    void outstanding_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("owed");
        QTest::newRow("100 - 40") << "100" << "40" << "60.00";
        QTest::newRow("0.3 - 0.1") << "0.3" << "0.1" << "0.20";
        // Received above the amount gives a negative balance rather than zero: 50 - 80.5 = -30.50.
        QTest::newRow("overpaid") << "50" << "80.5" << "-30.50";
        QTest::newRow("nothing") << "" << "" << "0.00";
    }
    void outstanding()
    {
        QFETCH(QString, amount);
        QFETCH(QString, received);
        QFETCH(QString, owed);
        QCOMPARE(WorkAmounts::Outstanding(amount, received), owed);
    }

    // A sum rounded once: two half cents make one cent, not two.
    void sum_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("sum");
        QTest::newRow("120 + 80") << "120" << "80" << "200.00";
        QTest::newRow("tenths") << "0.1" << "0.2" << "0.30";
        QTest::newRow("half cents") << "0.005" << "0.005" << "0.01";
        // 1.5 + 0.255 = 1.755, rounded once to 1.76.
        QTest::newRow("different scales") << "1.5" << "0.255" << "1.76";
        QTest::newRow("negative") << "-10" << "2.5" << "-7.50";
        QTest::newRow("letters and empty count as 0") << "12a" << "" << "0.00";
    }
    void sum()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, sum);
        QCOMPARE(WorkAmounts::Sum(first, second), sum);
    }
};

QTEST_GUILESS_MAIN(tst_WorkAmounts)
#include "tst_workamounts.moc"
