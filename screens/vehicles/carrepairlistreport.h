#pragma once

#include "listreport.h"

class QAbstractItemModel;
class QWidget;
class TQXQuery;

// The printed list of repairs "车辆维修资料" (A4 landscape, 23 rows a page): a place wider
// than 28 bytes, a part wider than 27 and materials wider than 35 are broken onto two lines
// in the smaller font; the material, labour and total cost totals under the last row. The
// preview's export writes 17 columns and a totals row ("合计" under 维修材料, then the five
// amount totals).
struct CarRepairTotals
{
    qint64 material = 0;  // cents
    qint64 labour = 0;
    qint64 total = 0;
    qint64 paid = 0;
    qint64 unpaid = 0;
};

// The totals of the rows of `repairs` (every row read).
CarRepairTotals SumCarRepairRows(QAbstractItemModel &repairs);
// The report and export declaration over rows with those totals.
ListReportLayout CarRepairReportLayout(const CarRepairTotals &totals);
// Previews the repairs listed by `repairs` as a window of `screen`.
void PrintCarRepairList(TQXQuery &repairs, QWidget *screen);
