#pragma once

#include "listreport.h"

class QAbstractItemModel;
class QWidget;
class TQXQuery;

// The printed list of work tasks "车辆工作任务资料" (A4 landscape, 23 rows a page): a task
// text wider than 20 bytes and a place wider than 30 are broken onto two lines in the
// smaller font; the count, amount and outstanding totals under the last row. The preview's
// export writes 18 columns and a totals row (count and amount plain, received and
// outstanding with "￥").
struct CarWorkTotals
{
    qint64 count = 0;        // hundredths of a unit
    qint64 amount = 0;       // cents
    qint64 received = 0;
    qint64 outstanding = 0;
};

// The totals of the rows of `tasks` (every row read).
CarWorkTotals SumCarWorkRows(QAbstractItemModel &tasks);
// The report and export declaration over rows with those totals.
ListReportLayout CarWorkReportLayout(const CarWorkTotals &totals);
// Previews the tasks listed by `tasks` as a window of `screen`.
void PrintCarWorkList(TQXQuery &tasks, QWidget *screen);
