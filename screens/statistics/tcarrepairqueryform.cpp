/*
 * Vehicle repair statistics screen, defined wholly by Configuration. It reads QX_CAR_REPAIR_TABLE
 * under the repair-type tree and sums five money columns. It offers sort orders and find fields
 * with pop-ups for employee, department, repair type, place and part. The chart draws three of the
 * sums, and the monthly trend counts by the repair date.
 */
#include "tcarrepairqueryform.h"

#include "findpopups.h"
#include "tfindformdialog.h"
#include "tqxfindform.h"
#include "tselectdeptform.h"
#include "tselectemployeeform.h"
#include "tselectrepairtypeform.h"

// Everything particular to this screen arrives through the setup; the base class builds the rest.
TCarRepairQueryForm::TCarRepairQueryForm(QWidget *owner) : TStatisticsForm(Configuration(), owner) {}

StatisticsSetup TCarRepairQueryForm::Configuration()
{
    StatisticsSetup setup;
    setup.objectName = QStringLiteral("CarRepairQueryForm");
    setup.windowCaption = QStringLiteral("车辆维修数据统计报表窗口");
    setup.programName = QStringLiteral("车辆维修数据统计报表");
    setup.table = QStringLiteral("QX_CAR_REPAIR_TABLE");
    setup.tree = TreeTable::RepairType();
    setup.categoryWord = QStringLiteral("维修类别");
    setup.categorySortCaption = QStringLiteral("按维修类别排序");
    // No expression is given, so each amount sums as COALESCE(SUM(A.field),0).
    setup.amounts = {{QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("材料费用")},
                     {QStringLiteral("CAR_SERVER_MONEY"), QStringLiteral("人工费用")},
                     {QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("合计费用")},
                     {QStringLiteral("CAR_REPAIR_PAY_MONEY"), QStringLiteral("已付金额")},
                     {QStringLiteral("CAR_REPAIR_OWE_MONEY"), QStringLiteral("未付金额")}};
    // The default order follows the grouping, then puts the largest total repair cost first.
    setup.sorts = {{QString(), QStringLiteral(" ORDER BY %1,CAR_REPAIR_MONEY DESC")},
                   {QStringLiteral("按材料费用排序"), QStringLiteral(" ORDER BY CAR_HARDWARE_MONEY DESC,%1")},
                   {QStringLiteral("按人工费用排序"), QStringLiteral(" ORDER BY CAR_SERVER_MONEY DESC,%1")},
                   {QStringLiteral("按合计金额排序"), QStringLiteral(" ORDER BY CAR_REPAIR_MONEY DESC,%1")},
                   {QStringLiteral("按已付金额排序"), QStringLiteral(" ORDER BY CAR_REPAIR_PAY_MONEY DESC,%1")},
                   {QStringLiteral("按未付金额排序"), QStringLiteral(" ORDER BY CAR_REPAIR_OWE_MONEY DESC,%1")}};
    // Compares the id with a literal of its own name, which is the placeholder condition for the
    // empty groupings.
    setup.emptyCondition = QStringLiteral("A.CAR_REPAIR_ID = 'CAR_REPAIR_ID'");
    setup.findCaption = QStringLiteral("车辆维修资料");
    // Only columns of the repair table: it has no account category or bill number.
    setup.findFields = {
        StatisticsFindField(QStringLiteral("状态"), QStringLiteral("STATUS"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("已审核;未审核")),
        StatisticsFindField(QStringLiteral("维修日期"), QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsPlateFindField(),
        StatisticsFindField(QStringLiteral("维修类别"), QStringLiteral("REPAIR_TYPE_NAME"), QStringLiteral("BS")),
        StatisticsFindField(QStringLiteral("维修地点"), QStringLiteral("CAR_REPAIR_PLACE"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("维修部位"), QStringLiteral("CAR_REPAIR_PART"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("维修人员"), QStringLiteral("CAR_REPAIR_MAN"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("维修材料"), QStringLiteral("CAR_REPAIR_HARDWARE"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("材料费用"), QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("人工费用"), QStringLiteral("CAR_SERVER_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("合计费用"), QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("部门名称"), QStringLiteral("COMPANY_NAME"), QStringLiteral("BS")),
        StatisticsFindField(QStringLiteral("经办人员"), QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("备注"), QStringLiteral("NOTE"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("审核人员"), QStringLiteral("VERIFY_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("审核日期"), QStringLiteral("VERIFY_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("修改人员"), QStringLiteral("EDIT_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("修改日期"), QStringLiteral("EDIT_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("建档人员"), QStringLiteral("CREATE_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("建档日期"), QStringLiteral("CREATE_DATE"), QStringLiteral("D"), QStringLiteral("D")),
    };
    // Shown when a search is started with no category node selected.
    setup.noNodeMessage = QStringLiteral("必须选择一个维修类别(节点)");
    setup.reportTitle = QStringLiteral("车辆维修数据统计报表");
    // Only material, labour and total costs are charted; the paid and owing columns stay in the
    // grids and the report.
    setup.chartFields = {QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("CAR_SERVER_MONEY"), QStringLiteral("CAR_REPAIR_MONEY")};
    // Setting the date column turns on the monthly trend, counted by CAR_REPAIR_DATE.
    setup.dateColumn = QStringLiteral("CAR_REPAIR_DATE");
    // A field not listed here gets no pop-up and leaves value and result untouched.
    setup.findPopup = [](TStatisticsForm &screen, QString &value, QString &result, const QString &fieldName) {
        if (fieldName == QLatin1String("EMPLOYEE_NAME")) {
            PickEmployeeForFind(screen.FindPicker<TSelectEmployeeForm>(), value, result);
        } else if (fieldName == QLatin1String("COMPANY_NAME")) {
            PickCompanyDeptForFind(screen.FindPicker<TSelectDeptForm>(), QStringLiteral("A"), value, result);
        } else if (fieldName == QLatin1String("REPAIR_TYPE_NAME")) {
            // Repair types are picked from their own selector, written against alias A like the
            // department.
            PickRepairTypeForFind(screen.FindPicker<TSelectRepairTypeForm>(), QStringLiteral("A"), value, result);
        } else if (fieldName == QLatin1String("CAR_REPAIR_PLACE")) {
            // Place and part are chosen from their list tables, with the find dialog's window as
            // parent.
            PickListForFind(QStringLiteral("QX_CAR_REPAIR_PLACE_TABLE"), value, result, screen.FindFormDialog->window());
        } else if (fieldName == QLatin1String("CAR_REPAIR_PART")) {
            PickListForFind(QStringLiteral("QX_CAR_REPAIR_PART_TABLE"), value, result, screen.FindFormDialog->window());
        }
    };
    return setup;
}
