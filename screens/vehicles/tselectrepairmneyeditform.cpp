/*
 * Builds the settings that make the shared money-entry dialog into the repair payments dialog, and
 * passes them to the base constructor. The settings name the served repair table and its key,
 * number and amount columns, plus the header captions. The entry-key prefix is "B". Settled means
 * paid, worked out as expenditure minus income. Two lambdas build the printed heading and footer
 * from the served query's current row and the plate set by the opening screen.
 */
#include "tselectrepairmneyeditform.h"

#include "tqxquery.h"

namespace {

TMneyDialogSetup repairSetup()
{
    TMneyDialogSetup setup;
    setup.caption = QStringLiteral("车辆维修保养收付款数据录入编辑窗口");
    setup.objectName = QStringLiteral("SelectRepairMneyEditForm");
    setup.layoutTable = QStringLiteral("SYS_SELECT_REPAIR_MONEY_TABLE");
    setup.servedTable = QStringLiteral("QX_CAR_REPAIR_TABLE");
    setup.keyColumn = QStringLiteral("CAR_REPAIR_ID");
    setup.numberColumn = QStringLiteral("REPAIR_ID");
    setup.numberCaption = QStringLiteral("维修编号:");
    setup.dueColumn = QStringLiteral("CAR_REPAIR_MONEY");
    setup.dueCaption = QStringLiteral("应付金额:");
    setup.settledColumn = QStringLiteral("CAR_REPAIR_PAY_MONEY");
    setup.settledCaption = QStringLiteral("已付金额:");
    setup.outstandingColumn = QStringLiteral("CAR_REPAIR_OWE_MONEY");
    setup.outstandingCaption = QStringLiteral("未付金额:");
    // False makes the settled amount expenditure minus income. For example, an expenditure entry
    // of 300 and an income entry of 50 give a paid amount of 250.
    setup.incomeSettles = false;
    setup.prefix = QStringLiteral("B");
    setup.nameTable = QStringLiteral("QX_REPAIR_MONEY_NAME_TABLE");
    setup.reportTitle = QStringLiteral("车辆维修保养付款记录");
    // The heading is a single line. Each amount goes through AmountOrZero, so an empty column
    // prints as "0.00". The plate is the one the opening screen passed in, not a column of the
    // repair.
    setup.headingLines = [](const TQXQuery &served, const QString &plate) {
        const auto text = [&served](const char *column) { return served.fieldByName(QLatin1String(column)).asText(); };
        return QStringList{QStringLiteral("维修编号:") + text("REPAIR_ID") + QStringLiteral(" 车辆牌号:") + plate
                           + QStringLiteral(" 维修日期:") + text("CAR_REPAIR_DATE") + QStringLiteral("  应付金额:")
                           + AmountOrZero(text("CAR_REPAIR_MONEY")) + QStringLiteral("  已付金额:")
                           + AmountOrZero(text("CAR_REPAIR_PAY_MONEY")) + QStringLiteral("  未付金额:")
                           + AmountOrZero(text("CAR_REPAIR_OWE_MONEY"))};
    };
    // There are two footer lines. FilledParts drops each caption whose column is empty.
    setup.footerLines = [](const TQXQuery &served) {
        return QStringList{FilledParts(served, {{QStringLiteral("维修地点:"), QStringLiteral("CAR_REPAIR_PLACE")},
                                                {QStringLiteral("维修部位:"), QStringLiteral("CAR_REPAIR_PART")}}),
                           FilledParts(served, {{QStringLiteral("维修人员:"), QStringLiteral("CAR_REPAIR_MAN")}})};
    };
    return setup;
}

} // namespace

// repairSetup() builds a fresh setup for each dialog, and the base class stores its own
// TMneyDialogSetup value.
TSelectRepairMneyEditForm::TSelectRepairMneyEditForm(QWidget *parent) : TSelectMneyEditForm(repairSetup(), parent)
{
}
