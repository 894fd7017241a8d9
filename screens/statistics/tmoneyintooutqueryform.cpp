/*
 * Sets up the shared statistics screen for income and expenditure entries. The constructor hands
 * Configuration() to TStatisticsForm, which runs the querying, grouping, chart and printing.
 * Configuration gives the two amount columns plus a balance computed in SQL. It adds an extra
 * condition that only the vehicle grouping applies, and pop-ups for two of the find fields. It
 * keeps no state.
 */
#include "tmoneyintooutqueryform.h"

#include "findpopups.h"
#include "tfindformdialog.h"
#include "tqxfindform.h"
#include "tselectemployeeform.h"

TMoneyIntoOutQueryForm::TMoneyIntoOutQueryForm(QWidget *owner) : TStatisticsForm(Configuration(), owner) {}

StatisticsSetup TMoneyIntoOutQueryForm::Configuration()
{
    StatisticsSetup setup;
    setup.objectName = QStringLiteral("MoneyIntoOutQueryForm");
    setup.windowCaption = QStringLiteral("单位收支数据统计报表窗口");
    setup.programName = QStringLiteral("单位收支数据统计报表");
    setup.table = QStringLiteral("QX_INTO_OUT_MONEY_TABLE");
    setup.tree = TreeTable::MoneyType();
    setup.categoryWord = QStringLiteral("帐款类别");
    setup.categorySortCaption = QStringLiteral("按费用类别排序");
    // An entry holds its amount in one of the two columns and leaves the other empty: the
    // balance takes an empty sum as 0.
    setup.amounts = {{QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("进帐金额")},
                     {QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("支出金额")},
                     {QStringLiteral("MONEY_INTO_OUT_SUM"), QStringLiteral("收支合计"),
                      QStringLiteral("(COALESCE(SUM(A.MONEY_INTO_NUMBER),0) - COALESCE(SUM(A.MONEY_OUT_NUMBER),0))")}};
    // In the vehicle grouping, the first choice becomes " ORDER BY B.CAR_ID,MONEY_INTO_OUT_SUM
    // DESC". Its caption comes from that grouping, as "按车辆牌号排序".
    setup.sorts = {{QString(), QStringLiteral(" ORDER BY %1,MONEY_INTO_OUT_SUM  DESC")},
                   {QStringLiteral("按进帐金额排序"), QStringLiteral(" ORDER BY MONEY_INTO_NUMBER DESC,%1")},
                   {QStringLiteral("按支出金额排序"), QStringLiteral(" ORDER BY MONEY_OUT_NUMBER DESC,%1")},
                   {QStringLiteral("按收支合计金额排序"), QStringLiteral(" ORDER BY MONEY_INTO_OUT_SUM DESC,%1")}};
    // Used instead of the find and category conditions when a grouping is opened only to show its
    // columns.
    setup.emptyCondition = QStringLiteral("A.MONEY_TYPE_ID = 'MONEY_TYPE_ID'");
    // Appended only after the vehicle grouping's join with QX_CAR_TABLE. The category and
    // department groupings and the monthly trend never see it.
    setup.vehicleCondition = QStringLiteral("A.CAR_RECORD_ID <> ''");
    setup.findCaption = QStringLiteral("单位收支");
    // "部门名称" has no pop-up here, as on the account book.
    setup.findFields = {
        StatisticsFindField(QStringLiteral("状态"), QStringLiteral("STATUS"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("已审核;未审核")),
        StatisticsFindField(QStringLiteral("帐款日期"), QStringLiteral("MONEY_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsPlateFindField(),
        StatisticsFindField(QStringLiteral("类别"), QStringLiteral("MONEY_TYPE"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("收入;支出")),
        StatisticsFindField(QStringLiteral("帐款名称"), QStringLiteral("MONEY_NAME"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("票据编号"), QStringLiteral("MONEY_ID"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("进帐金额"), QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("支出金额"), QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("部门名称"), QStringLiteral("COMPANY_NAME"), QStringLiteral("BS")),
        StatisticsFindField(QStringLiteral("经办人员"), QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("备注"), QStringLiteral("NOTE"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("建档人员"), QStringLiteral("CREATE_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("建档日期"), QStringLiteral("CREATE_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("修改人员"), QStringLiteral("EDIT_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("修改日期"), QStringLiteral("EDIT_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("审核人员"), QStringLiteral("VERIFY_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("审核日期"), QStringLiteral("VERIFY_DATE"), QStringLiteral("D"), QStringLiteral("D")),
    };
    // Shown as a warning when the find button is pressed with no tree node selected.
    setup.noNodeMessage = QStringLiteral("必须选择一个费用类别(节点)");
    setup.reportTitle = QStringLiteral("单位收支金额数据统计报表");
    // All three columns are charted. Each caption is looked up from the amount with the same
    // field, so the balance shows as "收支合计".
    setup.chartFields = {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("MONEY_OUT_NUMBER"), QStringLiteral("MONEY_INTO_OUT_SUM")};
    // The monthly trend groups by year and month of this date.
    setup.dateColumn = QStringLiteral("MONEY_DATE");
    // Only these two fields get a pop-up. COMPANY_NAME and every other field fall through, leaving
    // value and result unchanged.
    setup.findPopup = [](TStatisticsForm &screen, QString &value, QString &result, const QString &fieldName) {
        if (fieldName == QLatin1String("EMPLOYEE_NAME"))
            PickEmployeeForFind(screen.FindPicker<TSelectEmployeeForm>(), value, result);
        else if (fieldName == QLatin1String("MONEY_NAME"))
            PickListForFind(QStringLiteral("QX_MONEY_NAME_TABLE"), value, result, screen.FindFormDialog->window());
    };
    return setup;
}
