/*
 * Configures the shared category form for vehicle repair categories, with no id prefix. A category
 * cannot be deleted while repair records name it, and the print layout comes from the standard
 * category layout.
 */
#include "trepairtypeform.h"

#include "treetable.h"

TRepairTypeForm::TRepairTypeForm(QWidget *owner) : TCategoryForm(Setup(), owner) {}

TCategorySetup TRepairTypeForm::Setup()
{
    // The usage statement ends on an open quote; Layout::Categories builds the print layout from
    // the same repair-type tree table, titled 维修类别资料.
    return TCategorySetup{
        .table = &TreeTable::RepairType(),
        .objectName = QStringLiteral("RepairTypeForm"),
        .windowCaption = QStringLiteral("车辆维修类别资料录入编辑窗口"),
        .programName = QStringLiteral("车辆维修类别资料录入编辑"),
        .orderCaption = QStringLiteral("序号"),
        .idPrefix = QString(),
        .usageChecks = {{QStringLiteral("SELECT COUNT(REPAIR_TYPE_ID) FROM QX_CAR_REPAIR_TABLE WHERE REPAIR_TYPE_ID ='"),
                         QStringLiteral("有该维修类别的车辆维修记录，该维修类别不能删除")}},
        .print = TCategoryPrint::Layout::Categories(TreeTable::RepairType(), QStringLiteral("维修类别资料")),
    };
}
