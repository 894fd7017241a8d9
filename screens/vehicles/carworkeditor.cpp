/*
 * Completes CarWorkEditor on top of VehicleRecordEditor. HookPickers binds each date, list,
 * department and work-category box to its picker through onButton and onEmptyEnter, gives each a
 * focus target after a choice, and then attaches the amount rules to the price, count, amount and
 * paid boxes. The work-category dialog is created once and reused. OpenReceipts refuses when there
 * is no current task.
 */
#include "carworkeditor.h"

#include "findpopups.h"
#include "messageservice.h"
#include "recordpicks.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tselectworkmneyeditform.h"
#include "tselectworktypeform.h"
#include "workamounts.h"

namespace {

const QString NoTaskForReceipts = QStringLiteral("没有车辆工作纪录，不能有收款纪录");
const QString NoCategoryNode = QStringLiteral("必须选择一个工作类别节点");

} // namespace

CarWorkEditor::CarWorkEditor(TQXQuery &tasks, TQXDataSource *source, QWidget *window)
    : VehicleRecordEditor(tasks, source, window)
{
}

CarWorkEditor::~CarWorkEditor() = default;

void CarWorkEditor::HookPickers()
{
    Boxes &b = Fields;
    const auto startDate = [this] { return pickDate(Fields.StartDate, "WORK_START_DATE"); };
    const auto endDate = [this] { return pickDate(Fields.EndDate, "WORK_END_DATE"); };
    const auto company = [this] {
        return pickList(Fields.WorkCompany, "WORK_COMPANY", "工作单位", " QX_WORK_COMPANY_TABLE ");
    };
    const auto place = [this] { return pickList(Fields.Place, "WORK_PLACE", "工作地点", " QX_WORK_PLACE_TABLE "); };
    // Sets the private focus targets here. The public After* pointers are read as the view left
    // them, so the view must set them before this call.
    m_afterStartDate = b.EndDate;
    m_afterWorkCompany = b.Content;
    m_afterWorkType = b.Place;
    onButton(b.StartDate, startDate, &m_afterStartDate);
    onButton(b.EndDate, endDate, &AfterEndDate);
    onButton(b.WorkCompany, company, &m_afterWorkCompany);
    onButton(b.Place, place, &AfterPlace);
    onButton(b.Company, [this] { return pickDept(); }, &AfterCompany);
    onButton(b.WorkType, [this] { return pickWorkType(); }, &m_afterWorkType);
    // Only the dates, customer and place open on Enter in an empty box; department and category
    // open from their buttons only.
    onEmptyEnter(b.StartDate, startDate);
    onEmptyEnter(b.EndDate, endDate);
    onEmptyEnter(b.WorkCompany, company);
    onEmptyEnter(b.Place, place);
    // Needs the four amount boxes to exist already, which is why HookPickers runs after the
    // layout.
    m_amounts = new WorkAmountRules(m_records, b.Price, b.Number, b.Money, b.PayMoney);
}

void CarWorkEditor::ShowNumbering(bool generated)
{
    showGeneratedNumber(Fields.WorkId, Fields.WorkIdCaption, generated);
}

bool CarWorkEditor::pickWorkType()
{
    TSelectWorkTypeForm &picker = *WorkTypePicker();
    // The root is refused with NoCategoryNode; otherwise the chosen id and name are written to the
    // task.
    return RunRecordNodePicker(picker, NoCategoryNode)
        && TakeChosenNode(m_records, picker, QStringLiteral("WORK_TYPE_ID"), QStringLiteral("WORK_TYPE_NAME"));
}

TSelectWorkTypeForm *CarWorkEditor::WorkTypePicker()
{
    if (!m_workTypes)
        m_workTypes = new TSelectWorkTypeForm(m_window);
    return m_workTypes;
}

void CarWorkEditor::OpenReceipts(const QString &plate, const TRights &rights, QAbstractButton *button)
{
    // With no current task a warning is shown and no dialog opens.
    if (!m_records.isActive() || m_records.isEmpty()) {
        ShowWarning(NoTaskForReceipts);
        return;
    }
    TSelectWorkMneyEditForm dialog(m_window);
    runMoneyDialog(dialog, plate, rights, button);
}
