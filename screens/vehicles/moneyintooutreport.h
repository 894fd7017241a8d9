#pragma once

#include "listreport.h"

#include <QtGlobal>

class QAbstractItemModel;
class QWidget;
class TQXQuery;

// The totals of a printed account list, in whole cents.
struct MoneyReportTotals
{
    qint64 income = 0;
    qint64 expenditure = 0;
    qint64 balance() const { return income - expenditure; }
};

// The account list report ("单位资金收支资料报表", RepMoney): A4 landscape, 23 rows a page,
// the last page's totals row taking the last row's place. The totals row starts with
// "资金收支合计：" and the balance (income less expenditure), then "合计：" with the two
// totals under their columns. The export has the entries' 12 columns and, below them, the
// two totals. `totals` are those the export writes.
ListReportLayout MoneyListLayout(const MoneyReportTotals &totals);

// The income and expenditure totals of the rows of `rows` as they are shown (every row).
MoneyReportTotals MoneyListTotals(QAbstractItemModel &rows);

// Previews the entries of `entries` as loaded; returns the totals printed.
MoneyReportTotals PrintMoneyList(TQXQuery &entries, QWidget *screen);
