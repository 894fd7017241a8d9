#pragma once

#include "listreport.h"
#include "statisticssetup.h"

#include <QtGlobal>
#include <vector>

class QAbstractItemModel;

// The printed statistics ("RepSumMoney"): A4 portrait, 34 rows a page, the summary "合计："
// with each summed column's total taking the last row's place on the last page. The heading
// holds the organisation and the search condition; the columns are "序号", the grouping's
// first column and the summed columns. The preview's export writes the same columns, numbered,
// and a totals row with the totals under their columns.
struct StatisticsReportColumns
{
    QString nameField;
    QString nameCaption;
    QList<StatisticsAmount> amounts;
};

// Each summed column's total over every row of `rows`, in whole cents.
std::vector<qint64> StatisticsTotals(QAbstractItemModel &rows, const QList<StatisticsAmount> &amounts);

ListReportLayout StatisticsReportLayout(const QString &title, const QString &condition, const StatisticsReportColumns &columns,
                                        const std::vector<qint64> &totals);
