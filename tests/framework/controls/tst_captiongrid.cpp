#include "captiongrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Where captions and boxes land: pairs fill a row and wrap, a wide box takes the room of the
// pairs after it, a new row starts only where the current one has boxes, a second box shares
// its cell, and a box laid over another takes that box's cell.
class TestCaptionGrid : public QObject
{
    Q_OBJECT

    // "row,column,columns" of `widget` in `grid` (or of the layout holding it).
    static QString cellOf(QGridLayout &grid, QWidget *widget)
    {
        for (int i = 0; i < grid.count(); ++i) {
            QLayoutItem *item = grid.itemAt(i);
            const bool holds = item->widget() == widget
                || (item->layout() && item->layout()->indexOf(widget) >= 0);
            if (!holds)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid.getItemPosition(i, &row, &column, &rows, &columns);
            return QStringLiteral("%1,%2,%3").arg(row).arg(column).arg(columns);
        }
        return QStringLiteral("absent");
    }

private slots:
    void placesPairsRowByRow()
    {
        QWidget panel;
        CaptionGrid grid(&panel, 3, QMargins(4, 2, 4, 2));
        QGridLayout &layout = *grid.layout();
        QCOMPARE(layout.contentsMargins(), QMargins(4, 2, 4, 2));
        QCOMPARE(layout.verticalSpacing(), 3);

        QList<QWidget *> boxes;
        for (int i = 0; i < 7; ++i)
            boxes << new QLineEdit(&panel);
        QLabel *first = grid.place("甲", boxes[0]);
        grid.place("乙", boxes[1], 2);   // the rest of the row
        grid.nextRow();                  // the row is full: nothing to skip
        grid.place("丙", boxes[2]);
        grid.placeOver(boxes[3]);        // in 丙's cell
        grid.nextRow();                  // skips the two free pairs
        grid.place("丁", boxes[4], boxes[5]);
        grid.place("戊", boxes[6]);

        QCOMPARE(first->buddy(), boxes[0]);
        QCOMPARE(cellOf(layout, first), QString("0,0,1"));
        const QStringList want{"0,1,1", "0,3,3", "1,1,1", "1,1,1", "2,1,1", "2,1,1", "2,3,1"};
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(cellOf(layout, boxes[i]), want.at(i));
    }

    // A header of figures: value labels beside their captions; the style's row spacing.
    void valueLabelsWithStyleSpacing()
    {
        QWidget panel;
        QWidget other;
        QGridLayout reference(&other);
        CaptionGrid grid(&panel, 2, QMargins(), -1);
        QCOMPARE(grid.layout()->verticalSpacing(), reference.verticalSpacing());
        grid.place("车辆牌号:", new QLineEdit(&panel));
        QLabel *due = grid.placeValue("应收金额:", "LabelDue");
        QCOMPARE(due->objectName(), QString("LabelDue"));
        QCOMPARE(cellOf(*grid.layout(), due), QString("0,3,1"));
        QVERIFY(due->styleSheet().contains("blue"));
    }
};

QTEST_MAIN(TestCaptionGrid)
#include "tst_captiongrid.moc"
