/*
 * Builds the printed and exported list of repairs. SumCarRepairRows first totals the five money
 * columns of the rows in cents. CarRepairReportLayout turns those totals into a landscape list
 * layout with wrapped text columns, totalled amount columns and a 17-field export whose footer is
 * fixed text built from the totals. PrintCarRepairList wraps the query in a model and passes the
 * layout and the model to PreviewListReport. The totals must exist before the layout is built,
 * because the export footer is not recomputed.
 */
#include "carrepairlistreport.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "sumcents.h"
#include "texthelpers.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

CarRepairTotals SumCarRepairRows(QAbstractItemModel &repairs)
{
    // The order of these five names fixes which index each sum has below. Reordering the list
    // without changing the return would, for example, put the paid sum into labour.
    const QList<qint64> sums = SumCents(repairs, {QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("CAR_SERVER_MONEY"),
                                                  QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("CAR_REPAIR_PAY_MONEY"),
                                                  QStringLiteral("CAR_REPAIR_OWE_MONEY")});
    // Reads five entries, so SumCents has to return one sum for each requested column, in request
    // order.
    return {sums.at(0), sums.at(1), sums.at(2), sums.at(3), sums.at(4)};
}

ListReportLayout CarRepairReportLayout(const CarRepairTotals &totals)
{
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepMoney");
    layout.Title = QStringLiteral("车辆维修资料");
    layout.HeadingLines = {App().CompanyName};
    layout.Font = CjkFont(QStringLiteral("宋体"), 9);
    layout.Orientation = QPageLayout::Landscape;
    // Text columns are 16 wide with a WrapWidth; text wider than the wrap width goes onto two
    // lines.
    const auto wrapped = [](const char *field, const char *caption, int width) {
        ListReportColumn column{QLatin1String(field), QString::fromUtf8(caption), 16};
        column.WrapWidth = width;
        return column;
    };
    // Amount columns are 10 wide and of kind "N", with Total set so that their sum prints under
    // the last row.
    const auto amount = [](const char *field, const char *caption) {
        ListReportColumn column{QLatin1String(field), QString::fromUtf8(caption), 10, QStringLiteral("N")};
        column.Total = true;
        return column;
    };
    // The first column, captioned 序号, binds no field.
    layout.Columns = {{QString(), QStringLiteral("序号"), 5},
                      {QStringLiteral("CAR_ID"), QStringLiteral("车辆牌号"), 10},
                      {QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("维修日期"), 10},
                      wrapped("CAR_REPAIR_PLACE", "维修地点", 28),
                      wrapped("CAR_REPAIR_PART", "维修部位", 27),
                      wrapped("CAR_REPAIR_HARDWARE", "维修材料", 35),
                      amount("CAR_HARDWARE_MONEY", "材料费用"),
                      amount("CAR_SERVER_MONEY", "人工费用"),
                      amount("CAR_REPAIR_MONEY", "合计费用")};
    layout.RowsPerPage = 23;
    layout.FitRowsPerPage = true;

    // The kind defaults to "C" for text; only the five amount fields pass "N".
    const auto field = [](const char *name, const char *caption, const char *kind = "C") {
        return TExcelFieldName{QLatin1String(name), QLatin1String(kind), QString::fromUtf8(caption)};
    };
    layout.ExportFields = {field("STATUS", "状态"),
                           field("REPAIR_ID", "维修编号"),
                           field("CAR_REPAIR_DATE", "维修日期"),
                           field("CAR_ID", "车辆牌号"),
                           field("REPAIR_TYPE_NAME", "维修类别"),
                           field("CAR_REPAIR_PLACE", "维修地点"),
                           field("CAR_REPAIR_PART", "维修部位"),
                           field("CAR_REPAIR_MAN", "维修人员"),
                           field("CAR_REPAIR_HARDWARE", "维修材料"),
                           field("CAR_HARDWARE_MONEY", "材料费用", "N"),
                           field("CAR_SERVER_MONEY", "人工费用", "N"),
                           field("CAR_REPAIR_MONEY", "合计费用", "N"),
                           field("CAR_REPAIR_PAY_MONEY", "已付金额", "N"),
                           field("CAR_REPAIR_OWE_MONEY", "未付金额", "N"),
                           field("COMPANY_NAME", "部门名称"),
                           field("EMPLOYEE_NAME", "经办人员"),
                           field("NOTE", "备注")};
    // Cents become currency here: 123456 cents is passed as 1234.56, at width 10.
    const auto money = [](qint64 cents) { return FormatMoney(10, false, double(cents) / 100); };
    // Holds one blank entry per export field (17). Indices 8 to 13 match ExportFields: 8 is
    // CAR_REPAIR_HARDWARE, and 9 to 13 are the five amounts in order. Adding or moving an export
    // field shifts these indices.
    TExcelFieldArray footer(layout.ExportFields.size());
    footer[8].FieldName = QStringLiteral("合计");
    footer[9].FieldName = money(totals.material);
    footer[10].FieldName = money(totals.labour);
    footer[11].FieldName = money(totals.total);
    footer[12].FieldName = money(totals.paid);
    footer[13].FieldName = money(totals.unpaid);
    layout.ExportFooter = footer;
    layout.ExportNumbered = true;
    return layout;
}

void PrintCarRepairList(TQXQuery &repairs, QWidget *screen)
{
    // The model exists only for this call; the sums and the preview both read the rows through it.
    TQXQueryModel model(&repairs);
    PreviewListReport(CarRepairReportLayout(SumCarRepairRows(model)), model, screen);
}
