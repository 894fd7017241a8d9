/*
 * Builds and previews the printed work-task list. SumCarWorkRows totals four numeric columns of a
 * model. CarWorkReportLayout turns those totals into a ListReportLayout holding the printed
 * columns, the export columns and an export totals row. PrintCarWorkList wraps the query in a
 * TQXQueryModel, sums it once, and hands layout and model to PreviewListReport.
 */
#include "carworklistreport.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "sumcents.h"
#include "texthelpers.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

namespace {

// Starting rows per page; FitRowsPerPage lets the layout adjust it.
constexpr int RowTarget = 23;

// Cents are divided by 100 and formatted in a width of 10, e.g. 12345 becomes 123.45, with the
// sign only where withSign is set.
QString money(qint64 cents, bool withSign)
{
    return FormatMoney(10, withSign, double(cents) / 100);
}

} // namespace

CarWorkTotals SumCarWorkRows(QAbstractItemModel &tasks)
{
    // The sums come back in the order of this column list, and the return maps indexes 0 to 3 onto
    // count, amount, received and outstanding. The list and the mapping must change together.
    const QList<qint64> sums = SumCents(tasks, {QStringLiteral("WORK_NUMBER"), QStringLiteral("WORK_MONEY"),
                                                QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("WORK_OWE_MONEY")});
    return {sums.at(0), sums.at(1), sums.at(2), sums.at(3)};
}

ListReportLayout CarWorkReportLayout(const CarWorkTotals &totals)
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepMoney");
    layout.Title = QStringLiteral("车辆工作任务资料");
    layout.HeadingLines = {App().CompanyName};
    layout.Font = CjkFont(QStringLiteral("宋体"), 9);
    layout.Orientation = QPageLayout::Landscape;
    ListReportColumn content{QStringLiteral("WORK_CONTENT"), QStringLiteral("工作任务"), 20};
    // Content and place get their own wrap widths (20 and 30), set apart from their column widths
    // of 20 and 16.
    content.WrapWidth = 20;
    ListReportColumn place{QStringLiteral("WORK_PLACE"), QStringLiteral("工作地点"), 16};
    place.WrapWidth = 30;
    const auto amount = [](const char *field, const char *caption, bool total) {
        ListReportColumn column{QLatin1String(field), QString::fromUtf8(caption), 10, QStringLiteral("N")};
        column.Total = total;
        return column;
    };
    // The first column has no field name, so it shows only its caption and reads no row value.
    layout.Columns = {{QString(), QStringLiteral("序号"), 5},
                      {QStringLiteral("WORK_ID"), QStringLiteral("工作编号"), 10},
                      {QStringLiteral("CAR_ID"), QStringLiteral("车辆牌号"), 10},
                      {QStringLiteral("WORK_SDATE_TIME"), QStringLiteral("起始时间"), 16},
                      {QStringLiteral("WORK_EDATE_TIME"), QStringLiteral("结束时间"), 16},
                      content,
                      place,
                      amount("WORK_PRICE", "收费单价", false),
                      amount("WORK_NUMBER", "工作次数", true),
                      amount("WORK_MONEY", "收费金额", true),
                      amount("WORK_OWE_MONEY", "未收金额", true)};
    layout.RowsPerPage = RowTarget;
    layout.FitRowsPerPage = true;

    const auto field = [](const char *name, const char *caption, const char *kind = "C") {
        return TExcelFieldName{QLatin1String(name), QLatin1String(kind), QString::fromUtf8(caption)};
    };
    layout.ExportFields = {field("STATUS", "状态"),
                           field("CAR_ID", "车辆牌号"),
                           field("WORK_ID", "工作编号"),
                           field("COMPANY_NAME", "部门名称"),
                           field("WORK_TYPE_NAME", "工作类别"),
                           field("WORK_SDATE_TIME", "起始时间"),
                           field("WORK_EDATE_TIME", "结束时间"),
                           field("WORK_CONTENT", "工作任务"),
                           field("WORK_COMPANY", "工作单位"),
                           field("WORK_PLACE", "工作地点"),
                           field("WORK_RELATION_MAN", "联系人员"),
                           field("WORK_RELATION_PHONE", "联系电话"),
                           field("WORK_PRICE", "收费单价", "N"),
                           field("WORK_NUMBER", "工作次数", "N"),
                           field("WORK_MONEY", "收费金额", "N"),
                           field("WORK_PAY_MONEY", "已收金额", "N"),
                           field("WORK_OWE_MONEY", "未收金额", "N"),
                           field("NOTE", "备注")};
    // The footer has one slot per export field, and totals go into the FieldName of slots 13 to
    // 16: WORK_NUMBER, WORK_MONEY, WORK_PAY_MONEY and WORK_OWE_MONEY. Adding or removing an export
    // field before them shifts the totals into the wrong columns.
    TExcelFieldArray footer(layout.ExportFields.size());
    footer[13].FieldName = money(totals.count, false);
    footer[14].FieldName = money(totals.amount, false);
    footer[15].FieldName = money(totals.received, true);
    footer[16].FieldName = money(totals.outstanding, true);
    layout.ExportFooter = footer;
    layout.ExportNumbered = true;
    return layout;
}

void PrintCarWorkList(TQXQuery &tasks, QWidget *screen)
{
    // The model lives on the stack for this call only, and the totals are read from it before the
    // layout is built.
    TQXQueryModel model(&tasks);
    PreviewListReport(CarWorkReportLayout(SumCarWorkRows(model)), model, screen);
}
