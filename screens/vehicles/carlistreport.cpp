#include "carlistreport.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "printmargins.h"
#include "tprevform.h"
#include "tqxexcel.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxreport.h"
#include "tqxreportcolumns.h"

#include <QAction>

namespace {

const QString ReportTitle = QStringLiteral("车辆资料报表");
constexpr int RowTarget = 34;

} // namespace

const TExcelFieldArray &CarExportFields()
{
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
    TQXReport report(QStringLiteral("RepCar"));
    report.setTitle(ReportTitle);
    report.setDataSet(&model);
    ApplyStoredMargins(report);
    for (TQXReportBand *band : {&report.pageHeader(), &report.detail(), &report.pageFooter()})
        band->font = CjkFont(QStringLiteral("宋体"), 10);

    const qreal width = report.bandArea().width();
    TQXReportBand &header = report.pageHeader();
    TQXReportItem *title = header.addSystemData(QRectF(0, 0, width, 10), TQXReportItem::SystemKind::Title);
    title->alignment = Qt::AlignCenter;
    title->font = CjkFont(QStringLiteral("宋体"), 16, true);
    header.addLabel(QRectF(0, 10, width, 6), App().CompanyName);
    LayOutColumns(report,
                  {{QString(), QStringLiteral("序号"), 5},
                   {QStringLiteral("CAR_ID"), QStringLiteral("车辆牌号"), 10},
                   {QStringLiteral("CAR_NAME"), QStringLiteral("车辆型号"), 14},
                   {QStringLiteral("CAR_TYPE_NAME"), QStringLiteral("车辆类别"), 14},
                   {QStringLiteral("COMPANY_NAME"), QStringLiteral("所属部门"), 18},
                   {QStringLiteral("CAR_DRIVER_EMPLOYEE"), QStringLiteral("驾驶员"), 10}},
                  17, 8, 7);

    TQXReportBand &footer = report.pageFooter();
    footer.height = 10;
    footer.addSystemData(QRectF(0, 2, 60, 7), TQXReportItem::SystemKind::Date, QStringLiteral("打印日期:"));
    footer.addSystemData(QRectF(width / 2 - 20, 2, 30, 7), TQXReportItem::SystemKind::PageNumber, QStringLiteral("第"));
    footer.addLabel(QRectF(width / 2 + 10, 2, 10, 7), QStringLiteral("页"));
    TQXReportItem *total = footer.addLabel(QRectF(width - 40, 2, 40, 7), QString(), Qt::AlignRight | Qt::AlignVCenter);
    report.OnStartPage = [](TQXReport &pass) { pass.setRowTarget(RowTarget); };

    const int pages = report.prepare();
    total->text = QStringLiteral("共") + QString::number(pages) + QStringLiteral("页");

    report.OnPreview = [screen, &model](TQXReport &shown) {
        auto *window = new TPrevForm(screen);
        window->QXExcel = new TQXExcel(window);
        window->QXExcel->DataSet = &model;
        window->QXExcel->ReportName = shown.title();
        window->ExcelFields = CarExportFields();
        window->exportAction()->setVisible(true);
        window->LoadPrintSettings(&shown, 20, 20);
        window->attachReport(&shown);
        window->show();
    };
    report.preview();
}
