/*
 * Sums and printed layout for the statistics report. StatisticsTotals adds up each amount column
 * over every model row in whole cents. A column absent from the model stays 0, and a cell that
 * does not parse counts as 0. StatisticsReportLayout builds the numbered layout: the name column,
 * one totalled numeric column per amount, and an export footer holding those totals.
 */
#include "statisticsreport.h"

#include "appvalues.h"
#include "modelfields.h"
#include "moneycents.h"
#include "texthelpers.h"

namespace {

constexpr int RowTarget = 34;

} // namespace

std::vector<qint64> StatisticsTotals(QAbstractItemModel &rows, const QList<StatisticsAmount> &amounts)
{
    FetchAllRows(rows);
    // The totals come back in the order of amounts, one entry each, so the layout can pair them by
    // index.
    std::vector<qint64> totals(size_t(amounts.size()), 0);
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        const int column = FieldColumn(rows, amounts.at(i).field);
        if (column < 0)
            continue;
        for (int row = 0; row < rows.rowCount(); ++row)
            totals[size_t(i)] += MoneyCents::parse(FieldText(rows, row, column)).value_or(MoneyCents()).cents();
    }
    return totals;
}

ListReportLayout StatisticsReportLayout(const QString &title, const QString &condition, const StatisticsReportColumns &columns,
                                        const std::vector<qint64> &totals)
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepSumMoney");
    layout.Title = title;
    layout.HeadingLines = {App().CompanyName, condition};
    layout.Columns = {{QString(), QStringLiteral("序号"), 5}, {columns.nameField, columns.nameCaption, 20}};
    layout.ExportFields = {{columns.nameField, QStringLiteral("C"), columns.nameCaption}};
    for (const StatisticsAmount &amount : columns.amounts) {
        ListReportColumn column{amount.field, amount.caption, 13, QStringLiteral("N")};
        column.Total = true;
        layout.Columns << column;
        layout.ExportFields.append({amount.field, QStringLiteral("N"), amount.caption});
    }
    layout.RowsPerPage = RowTarget;
    layout.FitRowsPerPage = true;
    TExcelFieldArray footer(layout.ExportFields.size());
    // Footer slot 0 sits under the name field, and total i goes to slot i+1. With two amounts the
    // footer has 3 slots, with totals in slots 1 and 2, shown in currency units after dividing the
    // cents by 100.
    for (size_t i = 0; i < totals.size(); ++i)
        footer[qsizetype(i) + 1].FieldName = FormatMoney(10, false, double(totals[i]) / 100);
    layout.ExportFooter = footer;
    layout.ExportNumbered = true;
    return layout;
}
