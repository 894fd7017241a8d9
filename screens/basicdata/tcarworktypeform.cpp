/*
 * Configures the shared category screen for the work-task categories with a fixed TCategorySetup
 * handed to TCategoryForm.
 */
#include "tcarworktypeform.h"

#include "treetable.h"

TCarWorkTypeForm::TCarWorkTypeForm(QWidget *owner) : TCategoryForm(Setup(), owner) {}

TCategorySetup TCarWorkTypeForm::Setup()
{
    // Generated identifiers start with "A". No print layout is given, so the print button stays
    // hidden. A category that any vehicle work record still uses cannot be deleted.
    return TCategorySetup{
        .table = &TreeTable::WorkType(),
        .objectName = QStringLiteral("CarWorkTypeForm"),
        .windowCaption = QStringLiteral("车辆工作任务类别录入编辑窗口"),
        .programName = QStringLiteral("车辆工作任务类别录入编辑"),
        .orderCaption = QStringLiteral("纪录编号"),
        .idPrefix = QStringLiteral("A"),
        .usageChecks = {{QStringLiteral("SELECT COUNT(WORK_TYPE_ID) FROM QX_CAR_WORK_TABLE WHERE WORK_TYPE_ID ='"),
                         QStringLiteral("有该工作类别的车辆工作记录，该工作类别不能删除")}},
    };
}
