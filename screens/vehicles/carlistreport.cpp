/*
 * Lists the columns used to export the vehicle list and prints that list. PrintCarList wraps the
 * vehicle query in a model, fills a ListReportLayout with the title, the organisation's name, six
 * columns, the rows per page and the export columns, and hands everything to the preview. The
 * export columns come from CarExportFields, which gives the same static table on every call.
 */
#include "carlistreport.h"

#include "appvalues.h"
#include "listreport.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

namespace {

const QString ReportTitle = QStringLiteral("车辆资料报表");
// Rows per printed page; a page is filled to this many ruled rows.
constexpr int RowTarget = 34;

} // namespace

const TExcelFieldArray &CarExportFields()
{
    // Built on the first call and returned by reference on every later call. Each entry gives a
    // field, a kind letter and a caption.
    static const TExcelFieldArray fields{
        {QStringLiteral("CAR_ORDER_ID"), QStringLiteral("C"), QStringLiteral("车辆编号")},
        {QStringLiteral("CAR_ID"), QStringLiteral("C"), QStringLiteral("车辆牌号")},
        {QStringLiteral("CAR_NAME"), QStringLiteral("C"), QStringLiteral("车辆型号")},
        {QStringLiteral("CAR_LOAD_NUMBER"), QStringLiteral("N"), QStringLiteral("载重吨位")},
        {QStringLiteral("CAR_PEW_NUMBER"), QStringLiteral("N"), QStringLiteral("座位数量")},
        {QStringLiteral("ENGINE_NUMBER"), QStringLiteral("C"), QStringLiteral("发动机号")},
        {QStringLiteral("BATHOLITH_NUMBER"), QStringLiteral("C"), QStringLiteral("车架号")},
        {QStringLiteral("CAR_BUY_DATE"), QStringLiteral("D"), QStringLiteral("购置日期")},
        {QStringLiteral("CAR_BUY_MONEY"), QStringLiteral("N"), QStringLiteral("购置金额")},
        {QStringLiteral("CAR_VERIFY_CIRCS"), QStringLiteral("C"), QStringLiteral("年检情况")},
        {QStringLiteral("CAR_INSURE_CIRCS"), QStringLiteral("C"), QStringLiteral("保险情况")},
        {QStringLiteral("CAR_STATUS"), QStringLiteral("C"), QStringLiteral("车辆状态")},
        {QStringLiteral("COMPANY_NAME"), QStringLiteral("C"), QStringLiteral("单位名称")},
        {QStringLiteral("CAR_DRIVER_EMPLOYEE"), QStringLiteral("C"), QStringLiteral("驾驶员")},
        {QStringLiteral("NOTE"), QStringLiteral("C"), QStringLiteral("备注")},
    };
    return fields;
}

void PrintCarList(TQXQuery &vehicles, QWidget *screen)
{
    TQXQueryModel model(&vehicles);
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepCar");
    layout.Title = ReportTitle;
    layout.HeadingLines = {App().CompanyName};
    // The first column has no field and is the row number. Each column gives a field, a caption
    // and a width: 5 for the number, 10 to 18 for the others.
    layout.Columns = {{QString(), QStringLiteral("序号"), 5},
                      {QStringLiteral("CAR_ID"), QStringLiteral("车辆牌号"), 10},
                      {QStringLiteral("CAR_NAME"), QStringLiteral("车辆型号"), 14},
                      {QStringLiteral("CAR_TYPE_NAME"), QStringLiteral("车辆类别"), 14},
                      {QStringLiteral("COMPANY_NAME"), QStringLiteral("所属部门"), 18},
                      {QStringLiteral("CAR_DRIVER_EMPLOYEE"), QStringLiteral("驾驶员"), 10}};
    layout.RowsPerPage = RowTarget;
    layout.ExportFields = CarExportFields();
    PreviewListReport(layout, model, screen);
}
