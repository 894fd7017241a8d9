/*
 * Checks that SumCents adds up each named column of a model exactly in cents, finding columns by
 * their header labels. It returns one total per requested name, in the order the names were asked
 * for.
 */
#include "sumcents.h"

#include <QStandardItemModel>
#include <QTest>

// Amount columns summed exactly in cents, found by field name; a missing column sums to 0.
class TestSumCents : public QObject
{
    Q_OBJECT

private slots:
    void sumsExactlyByFieldName()
    {
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({"WORK_MONEY", "NOTE", "WORK_OWE_MONEY"});
        const QList<QStringList> rows{{"0.1", "甲", "1,000.05"}, {"0.2", "", "-0.05"}, {"", "乙", "2.345"}};
        for (const QStringList &texts : rows) {
            QList<QStandardItem *> items;
            for (const QString &text : texts)
                items << new QStandardItem(text);
            model.appendRow(items);
        }
        // Worked totals: WORK_OWE_MONEY is 100005 − 5 + 235 = 100235, so "2.345" counts as 235
        // cents and the thousands comma is accepted. WORK_MONEY is 10 + 20 = 30, with the blank
        // cell adding nothing, and MISSING gives 0.
        QCOMPARE(SumCents(model, {"WORK_OWE_MONEY", "MISSING", "WORK_MONEY"}), (QList<qint64>{100235, 0, 30}));
    }
};

QTEST_MAIN(TestSumCents)
#include "tst_sumcents.moc"
