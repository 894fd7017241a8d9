#include "moneycents.h"

#include <QtTest>

// Typed amounts read into whole cents, and exact sums of them.
class tst_MoneyCents : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cents");  // "-" : not an amount
        QTest::addColumn<int>("decimals");
        QTest::newRow("whole") << "500" << "500.00" << 0;
        QTest::newRow("blanks, point") << " 12.5 " << "12.50" << 1;
        QTest::newRow("leading point") << ".05" << "0.05" << 2;
        QTest::newRow("trailing point") << "7." << "7.00" << 0;
        QTest::newRow("negative") << "-50" << "-50.00" << 0;
        QTest::newRow("separators and sign") << "￥1,234.56" << "1234.56" << 2;
        QTest::newRow("third decimal rounds half up") << "0.125" << "0.13" << 3;
        QTest::newRow("negative rounds away from zero") << "-0.125" << "-0.13" << 3;
        QTest::newRow("twelve digits") << "999999999999" << "999999999999.00" << 0;
        QTest::newRow("empty") << "" << "-" << 0;
        QTest::newRow("sign only") << "-" << "-" << 0;
        QTest::newRow("point only") << "." << "-" << 0;
        QTest::newRow("letters") << "12a" << "-" << 0;
        QTest::newRow("two points") << "1.2.3" << "-" << 3;
        QTest::newRow("exponent") << "1e3" << "-" << 0;
    }
    void parse()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cents);
        QFETCH(int, decimals);
        const std::optional<MoneyCents> amount = MoneyCents::parse(typed);
        QCOMPARE(amount ? amount->text() : QString("-"), cents);
        QCOMPARE(MoneyCents::decimals(typed), decimals);
    }

    // 0.1 + 0.2 is 0.30, and a sum of a thousand cents is exact, whatever doubles would make of it.
    void sumsAreExact()
    {
        QCOMPARE((*MoneyCents::parse("0.1") + *MoneyCents::parse("0.2")).text(), QString("0.30"));
        QCOMPARE((*MoneyCents::parse("800") - *MoneyCents::parse("0.3")).text(), QString("799.70"));
        MoneyCents total;
        for (int i = 0; i < 1000; ++i)
            total = total + *MoneyCents::parse("0.01");
        QCOMPARE(total.text(), QString("10.00"));
        QCOMPARE(MoneyCents::fromSum(QVariant(3.0000000000000004)).text(), QString("0.03"));
        QCOMPARE(MoneyCents::fromSum(QVariant()).text(), QString("0.00"));
    }
};

QTEST_GUILESS_MAIN(tst_MoneyCents)
#include "tst_moneycents.moc"
