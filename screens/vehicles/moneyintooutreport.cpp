/*
 * Builds the account list report and its totals. PrintMoneyList wraps the loaded entries in a
 * model and sums the income and expenditure columns in whole cents through MoneyListTotals. It
 * then hands MoneyListLayout's layout and the model to the list report preview. Two routes carry
 * the amounts: the layout's summary lead computes the balance from the column totals the report
 * passes in, while the export footer writes the totals given to MoneyListLayout. PrintMoneyList
 * sums both from the same model.
 */
#include "moneyintooutreport.h"

#include "appvalues.h"
#include "sumcents.h"
#include "texthelpers.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

namespace {

// Rows per page handed to the layout, together with FitRowsPerPage.
constexpr int RowTarget = 23;

// The amount arrives in cents and is divided by 100 before FormatMoney formats it: 12345 cents
// become 123.45. The sign choice is passed through unchanged.
QString amountText(qint64 cents, bool withSign)
{
    return FormatMoney(10, withSign, double(cents) / 100);
}

} // namespace

ListReportLayout MoneyListLayout(const MoneyReportTotals &totals)
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepMoney");
    layout.Title = QStringLiteral("单位资金收支资料报表");
    layout.HeadingLines = {App().CompanyName};
    // The first column has no field and carries the row number. Income and expenditure sit at
    // column indexes 7 and 8, which the summary lead below reads by position, so adding or
    // reordering columns must move those indexes too.
    layout.Columns = {{QString(), QStringLiteral("序号"), 5},
                      {QStringLiteral("MONEY_DATE"), QStringLiteral("收支日期"), 10},
                      {QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("帐款类别"), 14},
                      {QStringLiteral("CAR_ID"), QStringLiteral("车辆牌号"), 10},
                      {QStringLiteral("MONEY_NAME"), QStringLiteral("帐款名称"), 18},
                      {QStringLiteral("COMPANY_NAME"), QStringLiteral("部门名称"), 16},
                      {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("经办人员"), 10},
                      {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("收入金额"), 13, QStringLiteral("N"), {}, false, true},
                      {QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("支出金额"), 13, QStringLiteral("N"), {}, false, true}};
    layout.RowsPerPage = RowTarget;
    layout.FitRowsPerPage = true;
    layout.Orientation = QPageLayout::Landscape;
    // Columns 7 and 8 hold the income and the expenditure.
    layout.SummaryLead = [](const std::vector<qint64> &columnTotals) {
        // For example, column totals of 50000 income and 12000 expenditure cents give a balance of
        // 38000, printed as 380.00.
        const qint64 balance = columnTotals.at(7) - columnTotals.at(8);
        return QStringLiteral("资金收支合计：") + amountText(balance, false);
    };
    // In this list, income is at index 6 and expenditure at index 7; the footer below writes the
    // totals at those same positions, so the two must stay aligned.
    layout.ExportFields = {
        {QStringLiteral("STATUS"), QStringLiteral("C"), QStringLiteral("状态")},
        {QStringLiteral("MONEY_DATE"), QStringLiteral("D"), QStringLiteral("帐款日期")},
        {QStringLiteral("MONEY_TYPE"), QStringLiteral("C"), QStringLiteral("收支类别")},
        {QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("C"), QStringLiteral("帐款类别")},
        {QStringLiteral("CAR_ID"), QStringLiteral("C"), QStringLiteral("车辆牌号")},
        {QStringLiteral("MONEY_NAME"), QStringLiteral("C"), QStringLiteral("帐款名称")},
        {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("N"), QStringLiteral("进帐金额")},
        {QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("N"), QStringLiteral("支出金额")},
        {QStringLiteral("MONEY_ID"), QStringLiteral("C"), QStringLiteral("票据编号")},
        {QStringLiteral("COMPANY_NAME"), QStringLiteral("C"), QStringLiteral("部门名称")},
        {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("C"), QStringLiteral("经办人员")},
        {QStringLiteral("NOTE"), QStringLiteral("C"), QStringLiteral("备注")},
    };
    // There is one footer cell per export field, all left empty except the two amount cells. Their
    // text goes into FieldName; the expenditure total is written with a sign and the income
    // without.
    layout.ExportFooter = TExcelFieldArray(layout.ExportFields.size());
    layout.ExportFooter[6].FieldName = amountText(totals.income, false);
    layout.ExportFooter[7].FieldName = amountText(totals.expenditure, true);
    layout.ExportNumbered = true;
    return layout;
}

MoneyReportTotals MoneyListTotals(QAbstractItemModel &rows)
{
    // SumCents returns one sum per named column, in the order the names are given, so index 0 is
    // income and index 1 is expenditure.
    const QList<qint64> sums = SumCents(rows, {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("MONEY_OUT_NUMBER")});
    MoneyReportTotals totals;
    totals.income = sums.at(0);
    totals.expenditure = sums.at(1);
    return totals;
}

MoneyReportTotals PrintMoneyList(TQXQuery &entries, QWidget *screen)
{
    // The model views the query as it is loaded. The totals are summed before the preview so the
    // export footer receives them, and the same totals are returned to the caller.
    TQXQueryModel model(&entries);
    const MoneyReportTotals totals = MoneyListTotals(model);
    PreviewListReport(MoneyListLayout(totals), model, screen);
    return totals;
}
