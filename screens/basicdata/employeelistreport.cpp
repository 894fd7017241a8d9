/*
 * Supports the employee list screen. DepartmentPath follows PRIOR_ID links in SYS_COMPANY_TABLE up
 * to the root and joins the names with "--" from the top down. EmployeeExportFields is the fixed
 * export column set with data kinds. PrintEmployeeList wraps the query in a model, describes a
 * seven-column list layout with its title, caption line, page size and export fields, and hands it
 * to PreviewListReport.
 */
#include "employeelistreport.h"

#include "dbhelpers.h"
#include "listreport.h"
#include "sqldialect.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include <QSet>

namespace {

const QString ReportTitle = QStringLiteral("单位员工资料列表");
constexpr int RowTarget = 35;

// Recurses to the parent first so that ancestors come first in the path; visited stops the walk
// when the parent links form a loop.
QString pathOf(const QString &id, QSet<QString> &visited)
{
    // A repeated id ends the walk with an empty result, so a loop of A and B yields a path that
    // contains each name only once.
    if (visited.contains(id))
        return QString();
    visited.insert(id);
    QString name;
    QString parent;
    {
        const auto row = OpenSQL(MainDatabaseName,
                                 QStringLiteral("SELECT COMPANY_NAME,PRIOR_ID FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = ")
                                     + sqlText(id));
        // An id with no row, such as the parent of a root, contributes nothing and ends the climb.
        if (row->eof())
            return QString();
        name = row->text(0);
        parent = row->text(1);
    }
    const QString parentPath = pathOf(parent, visited);
    // Example: a department "Sales" whose parent is the root "Head" gives "Head--Sales".
    return parentPath.isEmpty() ? name : parentPath + QStringLiteral("--") + name;
}

} // namespace

QString DepartmentPath(const QString &id)
{
    QSet<QString> visited;
    return pathOf(id, visited);
}

const TExcelFieldArray &EmployeeExportFields()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const TExcelFieldArray fields{
        {QStringLiteral("COMPANY_NAME"), QStringLiteral("C"), QStringLiteral("部门名称")},
        {QStringLiteral("EMPLOYEE_ID"), QStringLiteral("C"), QStringLiteral("员工编号")},
        {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("C"), QStringLiteral("员工姓名")},
        {QStringLiteral("EMPLOYEE_SEX"), QStringLiteral("C"), QStringLiteral("员工性别")},
        {QStringLiteral("EMPLOYEE_BIRTHDAY"), QStringLiteral("D"), QStringLiteral("出生日期")},
        {QStringLiteral("EMPLOYEE_CARD"), QStringLiteral("C"), QStringLiteral("身份证")},
        {QStringLiteral("EMPLOYEE_POST"), QStringLiteral("C"), QStringLiteral("员工职务")},
        {QStringLiteral("EMPLOYEE_MARRIAGE"), QStringLiteral("C"), QStringLiteral("婚姻状况")},
        {QStringLiteral("EMPLOYEE_CULTURE_LEVEL"), QStringLiteral("C"), QStringLiteral("文化水平")},
        {QStringLiteral("EMPLOYEE_TECHNIC_POST"), QStringLiteral("C"), QStringLiteral("技术职称")},
        {QStringLiteral("EMPLOYEE_HANDSET"), QStringLiteral("C"), QStringLiteral("员工手机")},
        {QStringLiteral("EMPLOYEE_WORK_PHONE"), QStringLiteral("C"), QStringLiteral("办公电话")},
        {QStringLiteral("EMPLOYEE_FAMILY_PHONE"), QStringLiteral("C"), QStringLiteral("家庭电话")},
        {QStringLiteral("EMPLOYEE_FAMILY_ADDRESS"), QStringLiteral("C"), QStringLiteral("家庭地址")},
        {QStringLiteral("EMPLOYEE_STIPEND"), QStringLiteral("C"), QStringLiteral("基本工资")},
        {QStringLiteral("EMPLOYEE_BANK"), QStringLiteral("C"), QStringLiteral("开户银行")},
        {QStringLiteral("EMPLOYEE_ACCOUNT_NUMBER"), QStringLiteral("C"), QStringLiteral("银行帐号")},
        {QStringLiteral("EMPLOYEE_DRIVER_ID"), QStringLiteral("C"), QStringLiteral("驾驶证号")},
        {QStringLiteral("EMPLOYEE_DRIVER_DATE"), QStringLiteral("D"), QStringLiteral("领证日期")},
        {QStringLiteral("EMPLOYEE_DRIVER_LIMIT"), QStringLiteral("C"), QStringLiteral("证件期限")},
        {QStringLiteral("EMPLOYEE_DRIVER_TYPE"), QStringLiteral("C"), QStringLiteral("准驾车型")},
        {QStringLiteral("EMPLOYEE_DRIVER_CIRCS"), QStringLiteral("C"), QStringLiteral("年检情况")},
        {QStringLiteral("NOTE"), QStringLiteral("C"), QStringLiteral("备注")},
    };
    return fields;
}

void PrintEmployeeList(TQXQuery &employees, const QString &caption, QWidget *screen)
{
    // The model lives on the stack for this call only, so the preview must finish with it before
    // the function returns.
    TQXQueryModel model(&employees);
    ListReportLayout layout;
    layout.ReportName = QStringLiteral("RepOperation");
    layout.Title = ReportTitle;
    layout.HeadingLines = {caption};
    // The widths add up to 82 characters, with the department column the widest at 16.
    layout.Columns = {{QStringLiteral("EMPLOYEE_ID"), QStringLiteral("编号"), 10},
                      {QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("员工姓名"), 10},
                      {QStringLiteral("COMPANY_NAME"), QStringLiteral("任职部门"), 16},
                      {QStringLiteral("EMPLOYEE_POST"), QStringLiteral("职务"), 10},
                      {QStringLiteral("EMPLOYEE_WORK_PHONE"), QStringLiteral("办公电话"), 12},
                      {QStringLiteral("EMPLOYEE_HANDSET"), QStringLiteral("手机"), 12},
                      {QStringLiteral("EMPLOYEE_FAMILY_PHONE"), QStringLiteral("家庭电话"), 12}};
    // Targets 35 employee rows per page.
    layout.RowsPerPage = RowTarget;
    layout.ExportFields = EmployeeExportFields();
    layout.ExportNumbered = true;
    PreviewListReport(layout, model, screen);
}
