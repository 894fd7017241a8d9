/*
 * Sets up the shared statistics screen for vehicle work tasks. The constructor hands
 * Configuration() to TStatisticsForm, which runs the queries, groupings, chart, find dialog and
 * printing. Configuration names the entry table and the work-type tree, the four summed columns,
 * the sort choices, the find fields, and the pop-ups that fill four of those fields. It keeps no
 * state, so each call builds a fresh StatisticsSetup.
 */
#include "tcarworkqueryform.h"

#include "findpopups.h"
#include "tfindformdialog.h"
#include "tqxfindform.h"
#include "tselectdeptform.h"
#include "tselectworktypeform.h"

TCarWorkQueryForm::TCarWorkQueryForm(QWidget *owner) : TStatisticsForm(Configuration(), owner) {}

StatisticsSetup TCarWorkQueryForm::Configuration()
{
    StatisticsSetup setup;
    setup.objectName = QStringLiteral("CarWorkQueryForm");
    setup.windowCaption = QStringLiteral("车辆工作任务统计报表窗口");
    setup.programName = QStringLiteral("车辆工作任务统计报表");
    setup.table = QStringLiteral("QX_CAR_WORK_TABLE");
    setup.tree = TreeTable::WorkType();
    setup.categoryWord = QStringLiteral("工作类别");
    setup.categorySortCaption = QStringLiteral("按任务类别排序");
    // Each amount becomes a summed column in all three groupings, and a numeric grid column with a
    // summed footer. Grid columns follow this order, after the name column.
    setup.amounts = {{QStringLiteral("WORK_NUMBER"), QStringLiteral("工作次数")},
                     {QStringLiteral("WORK_MONEY"), QStringLiteral("收费金额")},
                     {QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("已收金额")},
                     {QStringLiteral("WORK_OWE_MONEY"), QStringLiteral("未收金额")}};
    // The first choice has no caption of its own, so the sort dialog shows the current grouping's
    // sort caption in its place. %1 becomes the grouped column. In the department grouping, for
    // example, the first choice ends the query with " ORDER BY A.COMPANY_ID,WORK_MONEY
    // DESC,WORK_PAY_MONEY DESC".
    setup.sorts = {{QString(), QStringLiteral(" ORDER BY %1,WORK_MONEY DESC,WORK_PAY_MONEY DESC")},
                   {QStringLiteral("按工作次数排序"), QStringLiteral(" ORDER BY WORK_NUMBER DESC,WORK_MONEY DESC,WORK_PAY_MONEY DESC,%1")},
                   {QStringLiteral("按收费金额排序"), QStringLiteral(" ORDER BY WORK_MONEY DESC,WORK_PAY_MONEY DESC,%1")},
                   {QStringLiteral("按已收金额排序"), QStringLiteral(" ORDER BY WORK_PAY_MONEY DESC,WORK_MONEY DESC,%1")},
                   {QStringLiteral("按未收金额排序"),
                    QStringLiteral(" ORDER BY WORK_OWE_MONEY DESC,WORK_MONEY DESC,WORK_PAY_MONEY DESC,%1")}};
    // Takes the place of the find and category conditions when a grouping is opened only to show
    // its columns. That happens before a sort is chosen, or when the opening search is cancelled.
    setup.emptyCondition = QStringLiteral("A.CAR_WORK_ID = 'CAR_WORK_ID'");
    setup.findCaption = QStringLiteral("车辆工作任务资料");
    // The pop-up below answers four of these fields: WORK_TYPE_NAME, WORK_PLACE, WORK_COMPANY and
    // COMPANY_NAME.
    setup.findFields = {
        StatisticsFindField(QStringLiteral("状态"), QStringLiteral("STATUS"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("已完工;未完工")),
        StatisticsFindField(QStringLiteral("工作编号"), QStringLiteral("WORK_ID"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("起始日期"), QStringLiteral("WORK_START_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("结束日期"), QStringLiteral("WORK_END_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsPlateFindField(),
        StatisticsFindField(QStringLiteral("工作类别"), QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("BS")),
        StatisticsFindField(QStringLiteral("工作地点"), QStringLiteral("WORK_PLACE"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("工作任务"), QStringLiteral("WORK_CONTENT"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("工作单位"), QStringLiteral("WORK_COMPANY"), QStringLiteral("DT")),
        StatisticsFindField(QStringLiteral("联系人员"), QStringLiteral("WORK_RELATION_MAN"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("联系电话"), QStringLiteral("WORK_RELATION_PHONE"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("收费单价"), QStringLiteral("WORK_PRICE"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("工作次数"), QStringLiteral("WORK_NUMBER"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("收费金额"), QStringLiteral("WORK_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("已收金额"), QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("未收金额"), QStringLiteral("WORK_OWE_MONEY"), QStringLiteral("T"), QStringLiteral("N")),
        StatisticsFindField(QStringLiteral("单位名称"), QStringLiteral("COMPANY_NAME"), QStringLiteral("BS")),
        StatisticsFindField(QStringLiteral("备注"), QStringLiteral("NOTE"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("审核人员"), QStringLiteral("VERIFY_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("审核日期"), QStringLiteral("VERIFY_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("修改人员"), QStringLiteral("EDIT_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("修改日期"), QStringLiteral("EDIT_DATE"), QStringLiteral("D"), QStringLiteral("D")),
        StatisticsFindField(QStringLiteral("建档人员"), QStringLiteral("CREATE_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("建档日期"), QStringLiteral("CREATE_DATE"), QStringLiteral("D"), QStringLiteral("D")),
    };
    // Shown as a warning when the find button is pressed while no tree node is selected.
    setup.noNodeMessage = QStringLiteral("必须选择一个任务类别(节点)");
    setup.reportTitle = QStringLiteral("车辆工作数据统计报表");
    // The work count is left out, so the chart and the monthly trend show only the three money
    // columns.
    setup.chartFields = {QStringLiteral("WORK_MONEY"), QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("WORK_OWE_MONEY")};
    // The trend sums each chart column per year and month of this date, and leaves out entries
    // where it is null.
    setup.dateColumn = QStringLiteral("WORK_START_DATE");
    // Reached through the find dialog with the name of the field being edited. Any other field
    // gets no pop-up, and value and result stay as they are.
    setup.findPopup = [](TStatisticsForm &screen, QString &value, QString &result, const QString &fieldName) {
        if (fieldName == QLatin1String("COMPANY_NAME")) {
            PickCompanyDeptForFind(screen.FindPicker<TSelectDeptForm>(), QStringLiteral("A"), value, result);
        } else if (fieldName == QLatin1String("WORK_TYPE_NAME")) {
            PickWorkTypeForFind(screen.FindPicker<TSelectWorkTypeForm>(), QString(), value, result);
        } else if (fieldName == QLatin1String("WORK_PLACE")) {
            // The place and company lists are read from their own tables and given the find
            // dialog's window.
            PickListForFind(QStringLiteral("QX_WORK_PLACE_TABLE"), value, result, screen.FindFormDialog->window());
        } else if (fieldName == QLatin1String("WORK_COMPANY")) {
            PickListForFind(QStringLiteral("QX_WORK_COMPANY_TABLE"), value, result, screen.FindFormDialog->window());
        }
    };
    return setup;
}
