/*
 * Describes the user list as a ListReportLayout (five query columns with widths, fonts and export
 * fields) and hands it, with a model over the query, to PreviewListReport.
 */
#include "userlistreport.h"

#include "appvalues.h"
#include "cjkfont.h"
#include "listreport.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

namespace {

// The traditional-Chinese font is the Ming face at 11 points.
QFont reportFont(bool title)
{
    // Language GB takes 宋体 at 10 points and any other value the traditional face; titles are 16
    // points either way, with the title flag passed on.
    if (App().Language == QStringLiteral("GB"))
        return CjkFont(QStringLiteral("宋体"), title ? 16 : 10, title);
    return CjkFont(QStringLiteral("新細明體"), title ? 16 : 11, title);
}

} // namespace

void PrintUserList(TQXQuery &users, QWidget *screen)
{
    // The model reads the query's rows and is destroyed when this function returns, after the
    // preview has taken its copy.
    TQXQueryModel model(&users);
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepUser");
    layout.Title = QStringLiteral("用户列表");
    layout.Columns = {
        {QStringLiteral("USE_ID"), QStringLiteral("用户编号"), 8},
        {QStringLiteral("USE_NAME"), QStringLiteral("用户姓名"), 12},
        {QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态"), 8},
        {QStringLiteral("NOTE"), QStringLiteral("备注"), 24},
        {QStringLiteral("CREATE_DATE"), QStringLiteral("注册日期"), 10},
    };
    layout.Footer = ListReportFooter::WithColons;
    layout.Font = reportFont(false);
    layout.TitleFont = reportFont(true);
    layout.HeadingTop = 14;
    // Export types are C for the text columns and D for the creation date; the export labels
    // CREATE_DATE 建档日期 while the printed column says 注册日期.
    layout.ExportFields = {{QStringLiteral("USE_ID"), QStringLiteral("C"), QStringLiteral("用户编号")},
                           {QStringLiteral("USE_NAME"), QStringLiteral("C"), QStringLiteral("用户姓名")},
                           {QStringLiteral("STOP_RIGHT"), QStringLiteral("C"), QStringLiteral("用户状态")},
                           {QStringLiteral("NOTE"), QStringLiteral("C"), QStringLiteral("备注")},
                           {QStringLiteral("CREATE_DATE"), QStringLiteral("D"), QStringLiteral("建档日期")}};
    PreviewListReport(layout, model, screen);
}
