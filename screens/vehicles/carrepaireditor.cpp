/*
 * Wires the repair entry boxes to their pickers and focus order, and attaches the amount rules to
 * the money boxes. It also opens the repair-category picker and the payments dialog for the
 * current repair. HookPickers reads the boxes from Fields, so it must run after they exist.
 */
#include "carrepaireditor.h"

#include "findpopups.h"
#include "messageservice.h"
#include "recordpicks.h"
#include "repairamounts.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tselectrepairmneyeditform.h"
#include "tselectrepairtypeform.h"

namespace {

const QString NoRepairForPayments = QStringLiteral("没有车辆维修保养纪录，不能有付款纪录");
const QString NoCategoryNode = QStringLiteral("必须选择一个维修类别节点");

} // namespace

CarRepairEditor::CarRepairEditor(TQXQuery &repairs, TQXDataSource *source, QWidget *window)
    : VehicleRecordEditor(repairs, source, window)
{
}

CarRepairEditor::~CarRepairEditor() = default;

void CarRepairEditor::HookPickers()
{
    Boxes &b = Fields;
    const auto date = [this] { return pickDate(Fields.Date, "CAR_REPAIR_DATE"); };
    const auto place = [this] {
        return pickList(Fields.Place, "CAR_REPAIR_PLACE", "维修地点", " QX_CAR_REPAIR_PLACE_TABLE ");
    };
    const auto part = [this] { return pickList(Fields.Part, "CAR_REPAIR_PART", "维修部位", " QX_CAR_REPAIR_PART_TABLE "); };
    const auto man = [this] { return pickList(Fields.Man, "CAR_REPAIR_MAN", "维修人员", " QX_CAR_REPAIR_MAN_TABLE "); };
    // After a choice the focus moves from place to part, from part to repairer, and from repairer
    // to materials; a chosen category moves it to place.
    m_afterPlace = b.Part;
    m_afterPart = b.Man;
    m_afterMan = b.Hardware;
    m_afterRepairType = b.Place;
    onButton(b.Date, date, &AfterDate);
    onButton(b.RepairType, [this] { return pickRepairType(); }, &m_afterRepairType);
    onButton(b.Place, place, &m_afterPlace);
    onButton(b.Part, part, &m_afterPart);
    onButton(b.Man, man, &m_afterMan);
    onButton(b.Company, [this] { return pickDept(); }, &AfterCompany);
    onButton(b.Employee, [this] { return pickEmployee(EmployeeSetsDept); }, &AfterEmployee);
    // Date, place, part and repairer are also hooked with onEmptyEnter; category, department and
    // employee open only from their buttons.
    onEmptyEnter(b.Date, date);
    onEmptyEnter(b.Place, place);
    onEmptyEnter(b.Part, part);
    onEmptyEnter(b.Man, man);
    // The rules work on the material, labour, total and paid boxes over the repair records.
    m_amounts = new RepairAmountRules(m_records, b.MaterialMoney, b.LabourMoney, b.TotalMoney, b.PaidMoney);
}

void CarRepairEditor::ShowNumbering(bool generated)
{
    showGeneratedNumber(Fields.RepairId, Fields.RepairIdCaption, generated);
}

bool CarRepairEditor::pickRepairType()
{
    TSelectRepairTypeForm &picker = *RepairTypePicker();
    // The node's id and name go into REPAIR_TYPE_ID and REPAIR_TYPE_NAME only if
    // RunRecordNodePicker returned true.
    return RunRecordNodePicker(picker, NoCategoryNode)
        && TakeChosenNode(m_records, picker, QStringLiteral("REPAIR_TYPE_ID"), QStringLiteral("REPAIR_TYPE_NAME"));
}

TSelectRepairTypeForm *CarRepairEditor::RepairTypePicker()
{
    // Built on first use, parented to the editor's window, then reused.
    if (!m_repairTypes)
        m_repairTypes = new TSelectRepairTypeForm(m_window);
    return m_repairTypes;
}

void CarRepairEditor::OpenPayments(const QString &plate, const TRights &rights, QAbstractButton *button)
{
    // Payments need a current repair; without one the warning shows and no dialog opens.
    if (!m_records.isActive() || m_records.isEmpty()) {
        ShowWarning(NoRepairForPayments);
        return;
    }
    TSelectRepairMneyEditForm dialog(m_window);
    runMoneyDialog(dialog, plate, rights, button);
}
