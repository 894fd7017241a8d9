/*
 * Sets up the repair page of the vehicle screen. The constructor configures VehicleRecordPage with
 * the repair table and its open and done statuses, and prepares the query and its checks. It then
 * creates the CarRepairEditor that holds the entry boxes, lays out the page, and sets up numbering
 * through RecordCommands::Run before following the vehicle's records. layOut creates the boxes in
 * Tab order and sets the editor's focus chain before HookPickers. afterVerify books the repair's
 * expenditure, and FindPopup serves the find dialog, trying the editor's pickers before the page's
 * own lists.
 */
#include "carrepairpage.h"

#include "carrepaireditor.h"
#include "carrepairfields.h"
#include "carrepairverification.h"
#include "findpopups.h"
#include "programswitches.h"
#include "recordcommands.h"
#include "tcarform.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectdeptform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"
#include "tselectrepairtypeform.h"

#include <QPushButton>

CarRepairPage::CarRepairPage(TCarForm &screen)
    : VehicleRecordPage(screen, {.caption = QStringLiteral("该车辆维修记录[F]"), .key = Qt::Key_F, .name = QStringLiteral("Repair"),
                                 .table = QStringLiteral("QX_CAR_REPAIR_TABLE"), .openStatus = CarRepairFields::Open,
                                 .doneStatus = CarRepairFields::Done, .findCaption = QStringLiteral("车辆维修资料")})
{
    // Appended to the page's query so that the repairs are listed by repair date.
    m_sortTail = QStringLiteral(" ORDER BY CAR_REPAIR_DATE");
    CarRepairFields::SetUpQuery(*m_query, CarRepairFields::View::Page);
    CarRepairFields::SetUpChecks(*m_query, CarRepairFields::View::Page);
    // The editor must exist before layOut, which fills its Fields. EmployeeSetsDept makes the
    // employee picker fill the department as well.
    Editor = new CarRepairEditor(*m_query, m_source, &screen);
    Editor->EmployeeSetsDept = true;
    layOut();
    // Runs inside the screen's command wrapper, and after layOut, because it reads Editor->Fields.
    RecordCommands::Run(&screen, [this] { setUpNumbering(); });
    followRecords();
}

CarRepairPage::~CarRepairPage() = default;

void CarRepairPage::layOut()
{
    QWidget *header = makeHeader();
    CarRepairEditor &e = *Editor;
    CarRepairEditor::Boxes &b = e.Fields;
    QWidget *panel = makePanel();
    // Created in the order Enter and Tab move through them.
    b.RepairId = e.Edit("DBEditRepairId", "REPAIR_ID", 10, panel);
    // The caption of the number box is kept so that ShowNumbering can restyle it together with the
    // box.
    b.RepairIdCaption = place(panel, QStringLiteral("维修编号"), b.RepairId);
    b.Date = e.Date("DBComboEditRepairDate", "CAR_REPAIR_DATE", panel);
    place(panel, QStringLiteral("维修日期"), b.Date);
    b.RepairType = e.Combo("DBComboEditRepairType", "REPAIR_TYPE_NAME", 20, false, panel);
    place(panel, QStringLiteral("维修类别"), b.RepairType);
    b.Place = e.Combo("DBComboEditRepairPlace", "CAR_REPAIR_PLACE", 50, true, panel);
    place(panel, QStringLiteral("维修地点"), b.Place);
    b.Part = e.Combo("DBComboEditRepairPart", "CAR_REPAIR_PART", 50, true, panel);
    place(panel, QStringLiteral("维修部位"), b.Part);
    b.Man = e.Combo("DBComboEditRepairMan", "CAR_REPAIR_MAN", 50, true, panel);
    place(panel, QStringLiteral("维修人员"), b.Man);
    b.Hardware = e.Edit("DBEditHardware", "CAR_REPAIR_HARDWARE", 50, panel);
    place(panel, QStringLiteral("维修材料"), b.Hardware);
    b.MaterialMoney = e.Number("DBEditMaterialMoney", "CAR_HARDWARE_MONEY", 12, false, panel);
    place(panel, QStringLiteral("材料费用"), b.MaterialMoney);
    b.LabourMoney = e.Number("DBEditLabourMoney", "CAR_SERVER_MONEY", 12, false, panel);
    place(panel, QStringLiteral("人工费用"), b.LabourMoney);
    b.TotalMoney = e.Number("DBEditRepairMoney", "CAR_REPAIR_MONEY", 12, true, panel);
    place(panel, QStringLiteral("合计费用"), b.TotalMoney);
    b.PaidMoney = e.Number("DBEditPaidMoney", "CAR_REPAIR_PAY_MONEY", 12, true, panel);
    place(panel, QStringLiteral("已付金额"), b.PaidMoney);
    b.UnpaidMoney = e.Number("DBEditUnpaidMoney", "CAR_REPAIR_OWE_MONEY", 12, true, panel);
    // StrongFocus keeps this box reachable by Tab and click. It is also where the focus lands
    // after the department picker (AfterCompany below).
    b.UnpaidMoney->setFocusPolicy(Qt::StrongFocus);
    place(panel, QStringLiteral("未付金额"), b.UnpaidMoney);
    b.Company = e.Combo("DBComboEditRepairDept", "COMPANY_NAME", 40, false, panel);
    place(panel, QStringLiteral("部门名称"), b.Company);
    b.Employee = e.Combo("DBComboEditRepairEmployee", "EMPLOYEE_NAME", 20, true, panel);
    place(panel, QStringLiteral("经办人员"), b.Employee);
    b.Note = e.Edit("DBEditRepairNote", "NOTE", 160, panel);
    place(panel, QStringLiteral("备注"), b.Note);
    // Focus after a pick: date goes to category, department goes to unpaid, employee goes to
    // department.
    e.AfterDate = b.RepairType;
    e.AfterCompany = b.UnpaidMoney;
    e.AfterEmployee = b.Company;
    // Must follow the creation of every box and every After* target, because it connects the boxes
    // made above.
    e.HookPickers();

    // Rows are coloured by CarRepairFields::ApplyRowColours, and the grid's layout is stored under
    // SYS_CAR4_TABLE.
    DBGrid4 = makeGrid(QStringLiteral("DBGrid4"), QStringLiteral("SYS_CAR4_TABLE"), &CarRepairFields::ApplyRowColours);
    // The handler receives the current plate and opens the current repair's payments with the
    // screen's rights, passing this button along.
    SpeedButton2 = makeMoneyButton(QStringLiteral("付款资料"), QStringLiteral("SpeedButton2"),
                                   [this](const QString &plate) { Editor->OpenPayments(plate, m_screen.Rights, SpeedButton2); });
    m_source->SpeedButton2 = SpeedButton2;
    stack(header, panel, DBGrid4, SpeedButton2);
}

void CarRepairPage::setUpNumbering()
{
    // Keys new repairs by CAR_REPAIR_ID, and ties REPAIR_ID to the RepairNumbering parameter, with
    // the repair date as the named dependency. The editor's look and the first focus box then
    // follow m_numbersGenerated.
    setUpInsertData(QStringLiteral("CAR_REPAIR_ID"), QStringLiteral("B"), {{QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("维修日期")}},
                    ParameterName::RepairNumbering, QStringLiteral("REPAIR_ID"), QStringLiteral("维修编号"));
    Editor->ShowNumbering(m_numbersGenerated);
    // With generated numbers, adding starts in the date box because the number box is read-only;
    // otherwise it starts in the number box. The static_cast gives the two differently typed boxes
    // a common type.
    m_query->ActiveControl = (m_numbersGenerated ? static_cast<QWidget *>(Editor->Fields.Date) : Editor->Fields.RepairId)->objectName();
}

void CarRepairPage::afterVerify()
{
    // Runs after the status change: it books the unsettled remainder and refreshes the paid and
    // unpaid amounts.
    BookRepairVerification(*m_query);
}

TFieldsDataArray CarRepairPage::findFields() const
{
    return CarRepairFields::FindFieldsData(CarRepairFields::View::Page);
}

bool CarRepairPage::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // The editor's shared pickers get the first chance. Any field neither it nor the three page
    // lists handle returns false, meaning there is no picker for it.
    if (Editor->PickForFind(QString(), value, result, fieldName))
        return true;
    if (fieldName == QLatin1String("REPAIR_TYPE_NAME"))
        PickRepairTypeForFind(*Editor->RepairTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("CAR_REPAIR_PLACE"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PLACE_TABLE"), value, result);
    else if (fieldName == QLatin1String("CAR_REPAIR_PART"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PART_TABLE"), value, result);
    else
        return false;
    return true;
}
