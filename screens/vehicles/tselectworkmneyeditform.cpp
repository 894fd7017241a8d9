/*
 * Builds the settings that make the shared money-entry dialog into the work-task receipts dialog,
 * then hands them to the base constructor. The settings name the served task table, its key,
 * number and amount columns, and the header captions. Settled means received, worked out as income
 * minus expenditure. Generated entry keys start with "C". The heading lambda builds one printed
 * line from the served row and the plate; the footer lambda builds two lines of task and contact
 * details.
 */
#include "tselectworkmneyeditform.h"

#include "tqxquery.h"

namespace {

TMneyDialogSetup workSetup()
{
    TMneyDialogSetup setup;
    setup.caption = QStringLiteral("车辆工作任务收款数据录入编辑窗口");
    setup.objectName = QStringLiteral("SelectWorkMneyEditForm");
    setup.layoutTable = QStringLiteral("SYS_SELECT_WORK_MONEY_TABLE");
    setup.servedTable = QStringLiteral("QX_CAR_WORK_TABLE");
    setup.keyColumn = QStringLiteral("CAR_WORK_ID");
    setup.numberColumn = QStringLiteral("WORK_ID");
    setup.numberCaption = QStringLiteral("工作编号:");
    setup.dueColumn = QStringLiteral("WORK_MONEY");
    setup.dueCaption = QStringLiteral("应收金额:");
    setup.settledColumn = QStringLiteral("WORK_PAY_MONEY");
    setup.settledCaption = QStringLiteral("已收金额:");
    setup.outstandingColumn = QStringLiteral("WORK_OWE_MONEY");
    setup.outstandingCaption = QStringLiteral("未收金额:");
    // True makes the received amount income minus expenditure. For example, income of 500 and
    // expenditure of 120 give 380 received and, against a due of 600, 220 outstanding.
    setup.incomeSettles = true;
    // This prefix differs from the repair dialog's "B", so the two dialogs' generated keys differ
    // in the shared entries table.
    setup.prefix = QStringLiteral("C");
    setup.nameTable = QStringLiteral("QX_WORK_MONEY_NAME_TABLE");
    setup.reportTitle = QStringLiteral("车辆工作任务收款记录");
    setup.headingLines = [](const TQXQuery &served, const QString &plate) {
        const auto text = [&served](const char *column) { return served.fieldByName(QLatin1String(column)).asText(); };
        QString line = QStringLiteral("单据编号:") + text("WORK_ID") + QStringLiteral(" 车辆牌号:") + plate
            + QStringLiteral(" 起始日期:") + text("WORK_START_DATE");
        // The end date is printed only when it is filled in. A task with no end date shows just
        // its start date.
        if (!text("WORK_END_DATE").isEmpty())
            line += QStringLiteral(" 结束日期:") + text("WORK_END_DATE");
        // AmountOrZero prints an empty amount column as "0.00", so all three amounts always
        // appear.
        line += QStringLiteral("  收费金额:") + AmountOrZero(text("WORK_MONEY")) + QStringLiteral("  已收金额:")
            + AmountOrZero(text("WORK_PAY_MONEY")) + QStringLiteral("  未收金额:") + AmountOrZero(text("WORK_OWE_MONEY"));
        return QStringList{line};
    };
    // Each FilledParts call skips captions whose column is empty. The first line holds the task
    // details and the second the contact details.
    setup.footerLines = [](const TQXQuery &served) {
        return QStringList{FilledParts(served, {{QStringLiteral("工作任务:"), QStringLiteral("WORK_CONTENT")},
                                                {QStringLiteral("工作地点:"), QStringLiteral("WORK_PLACE")},
                                                {QStringLiteral("工作单位:"), QStringLiteral("WORK_COMPANY")}}),
                           FilledParts(served, {{QStringLiteral("联系人员:"), QStringLiteral("WORK_RELATION_MAN")},
                                                {QStringLiteral("联系电话:"), QStringLiteral("WORK_RELATION_PHONE")}})};
    };
    return setup;
}

} // namespace

TSelectWorkMneyEditForm::TSelectWorkMneyEditForm(QWidget *parent) : TSelectMneyEditForm(workSetup(), parent)
{
}
