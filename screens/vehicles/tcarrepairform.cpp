/*
 * Sets up the repair screen as a configuration of the tree-and-list base. The constructor fills in
 * the list SQL, which joins each repair to QX_CAR_TABLE for its plate, along with the sort
 * choices, messages and verify statuses, then builds the fields and the find dialog. The order is
 * fixed: SetUpQuery comes before the editor is made on the query, and layOut comes before
 * SetUpChecks and setUpNumbering, since both read boxes that only layOut assigns into
 * Editor->Fields. The plate box's button and Enter both run SearchVehicle inside
 * RecordCommands::Run, and FindPopup offers pickers for the fields the find dialog asks about.
 */
#include "tcarrepairform.h"

#include "appvalues.h"
#include "captiongrid.h"
#include "carrepairfields.h"
#include "carrepairlistreport.h"
#include "findpopups.h"
#include "messageservice.h"
#include "programswitches.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"
#include "tselectrepairtypeform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TCarRepairForm::TCarRepairForm(QWidget *owner) : VehicleRecordScreen(owner)
{
    setObjectName(QStringLiteral("CarRepairForm"));
    setWindowTitle(QStringLiteral("车辆维修资料管理窗口"));
    ComposeName = QStringLiteral("车辆管理");
    ProgramName = QStringLiteral("车辆维修资料管理");
    // The width is 1011 in every case; the height is 670 when App().ScreenWidth exceeds 695, for
    // example at 800, and 646 otherwise.
    setFixedSize(1011, App().ScreenWidth > 695 ? 670 : 646);

    Tree = TreeTable::RepairType();
    RootCaption = QStringLiteral("维修类别");
    // The join on CAR_RECORD_ID brings in B.CAR_ID, the plate, which the sort choices below order
    // by.
    ListHead = QStringLiteral("SELECT A.*,B.CAR_ID FROM QX_CAR_REPAIR_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
    // ListHead already carries its WHERE clause, the join, as this flag states; ConditionAlias
    // names A, the repair table of that join.
    HeadHasWhere = true;
    ConditionAlias = QStringLiteral("A");
    // This compares the repair id with a literal text rather than a column, so it matches only a
    // repair whose id is that very text.
    EmptyListCondition = QStringLiteral("A.CAR_REPAIR_ID = 'CAR_REPAIR_ID'");
    NodeIdField = QStringLiteral("REPAIR_TYPE_ID");
    NodeNameField = QStringLiteral("REPAIR_TYPE_NAME");
    // The three money sorts run highest first, with ties falling back to the plate and then the
    // repair date.
    SortChoices = {{QStringLiteral("按维修日期排序"), QStringLiteral(" ORDER BY A.CAR_REPAIR_DATE,B.CAR_ID")},
                   {QStringLiteral("按车辆牌号排序"), QStringLiteral(" ORDER BY B.CAR_ID,A.CAR_REPAIR_DATE")},
                   {QStringLiteral("按材料费用排序"), QStringLiteral(" ORDER BY A.CAR_HARDWARE_MONEY DESC,B.CAR_ID,A.CAR_REPAIR_DATE")},
                   {QStringLiteral("按人工费用排序"), QStringLiteral(" ORDER BY A.CAR_SERVER_MONEY DESC,B.CAR_ID,A.CAR_REPAIR_DATE")},
                   {QStringLiteral("按合计金额排序"), QStringLiteral(" ORDER BY A.CAR_REPAIR_MONEY DESC,B.CAR_ID,A.CAR_REPAIR_DATE")}};
    Find = FindStyle::KeepsCondition;
    FindOnOpen = true;
    NoNodeMessage = QStringLiteral("必须选择一个维修类别(节点)");
    NoCategoriesMessage = QStringLiteral("请先打开基本数据录入编辑菜单下的车辆维修类别录入编辑窗口，录入车辆类别资料");
    AddNoNodeMessage = QStringLiteral("必须选择一个维修别节点");
    AddRootMessage = QStringLiteral("必须选择一个维修类别节点");
    MoveEmptyMessage = QStringLiteral("没有车辆维修记录");
    // This pairs with MoveRefusedMessage: records with the Done status are the ones a move
    // refuses.
    MoveRefusedStatus = CarRepairFields::Done;
    MoveRefusedMessage = QStringLiteral("状态是\"已审核\"的记录不能移动");
    VerifyOpenStatus = CarRepairFields::Open;
    VerifyDoneStatus = CarRepairFields::Done;

    CarRepairFields::SetUpQuery(*Query, CarRepairFields::View::Screen);
    // The editor is made on Query only after SetUpQuery has prepared it, and it shares DS with the
    // form.
    Editor = new CarRepairEditor(*Query, DS, this);
    layOut();
    // This must follow layOut, because Editor->Fields.CarId, which the checks take, is only
    // assigned there.
    CarRepairFields::SetUpChecks(*Query, CarRepairFields::View::Screen, Editor->Fields.CarId);
    // This also follows layOut, since setUpNumbering reads the date and repair id boxes.
    RunCommand([this] { setUpNumbering(); });
    SetUpTree();

    FindFormDialog->SetFieldsData(CarRepairFields::FindFieldsData(CarRepairFields::View::Screen));
    FindFormDialog->Caption = QStringLiteral("车辆维修资料");
    // The find dialog's base reads the repair table alone, without the join to the vehicles that
    // ListHead makes.
    FindFormDialog->BaseSQL = QStringLiteral("SELECT * FROM QX_CAR_REPAIR_TABLE  ");
}

TCarRepairForm::~TCarRepairForm() = default;

void TCarRepairForm::layOut()
{
    QXTreeView->setCursor(Qt::PointingHandCursor);
    QXTreeView->setToolTip(QStringLiteral("选择维修类别"));
    CarRepairEditor &e = *Editor;
    CarRepairEditor::Boxes &b = e.Fields;

    // The boxes are created in the order Enter and Tab move through them.
    auto *panel = new QWidget(Panel1);
    panel->setObjectName(QStringLiteral("FieldsPanel"));
    // Each row has four caption-and-box slots, and a span of 2 takes two of them: row two holds
    // place and part (2 + 2), and row five holds paid, unpaid and the note (1 + 1 + 2).
    CaptionGrid grid(panel, 4);

    b.RepairId = e.Edit("QXDBEdit1", "REPAIR_ID", 10, panel);
    // Of all the captions, only this one is kept in Fields.
    b.RepairIdCaption = grid.place(QStringLiteral("维修编号"), b.RepairId);
    b.Date = e.Date("QXDBComboEdit3", "CAR_REPAIR_DATE", panel);
    grid.place(QStringLiteral("维修日期"), b.Date);
    b.CarId = e.Combo("QXDBComboEdit1", "CAR_ID", 10, true, panel);
    grid.place(QStringLiteral("车辆牌号"), b.CarId);
    b.Company = e.Combo("QXDBComboEdit2", "COMPANY_NAME", 40, false, panel);
    grid.place(QStringLiteral("部门名称"), b.Company);
    grid.nextRow();
    b.Place = e.Combo("QXDBComboEdit6", "CAR_REPAIR_PLACE", 50, true, panel);
    grid.place(QStringLiteral("维修地点"), b.Place, 2);
    b.Part = e.Combo("QXDBComboEdit7", "CAR_REPAIR_PART", 50, true, panel);
    grid.place(QStringLiteral("维修部位"), b.Part, 2);
    grid.nextRow();
    b.Man = e.Combo("QXDBComboEdit8", "CAR_REPAIR_MAN", 50, true, panel);
    grid.place(QStringLiteral("维修人员"), b.Man, 2);
    b.Hardware = e.Edit("QXDBEdit6", "CAR_REPAIR_HARDWARE", 50, panel);
    grid.place(QStringLiteral("维修材料"), b.Hardware, 2);
    grid.nextRow();
    b.Employee = e.Combo("QXDBComboEdit9", "EMPLOYEE_NAME", 20, true, panel);
    grid.place(QStringLiteral("经办人员"), b.Employee);
    b.MaterialMoney = e.Number("QXDBEdit25", "CAR_HARDWARE_MONEY", 12, false, panel);
    grid.place(QStringLiteral("材料费用"), b.MaterialMoney);
    b.LabourMoney = e.Number("QXDBEdit42", "CAR_SERVER_MONEY", 12, false, panel);
    grid.place(QStringLiteral("人工费用"), b.LabourMoney);
    b.TotalMoney = e.Number("QXDBEdit40", "CAR_REPAIR_MONEY", 12, true, panel);
    grid.place(QStringLiteral("合计费用"), b.TotalMoney);
    grid.nextRow();
    b.PaidMoney = e.Number("QXDBComboEdit4", "CAR_REPAIR_PAY_MONEY", 10, true, panel);
    grid.place(QStringLiteral("已付金额"), b.PaidMoney);
    b.UnpaidMoney = e.Number("QXDBEdit41", "CAR_REPAIR_OWE_MONEY", 10, false, panel);
    grid.place(QStringLiteral("未付金额"), b.UnpaidMoney);
    b.Note = e.Edit("QXDBEdit9", "NOTE", 160, panel);
    grid.place(QStringLiteral("备注"), b.Note, 2);

    // These targets are set before HookPickers is called, so they are in place when it runs.
    e.AfterDate = b.CarId;
    e.AfterCompany = b.Place;
    e.AfterEmployee = b.Place;
    e.HookPickers();
    // The button runs the search through RecordCommands::Run, and its result, whether a vehicle
    // was taken, is dropped.
    connect(b.CarId, &TQXComboEdit::buttonClicked, this, [this] {
        RecordCommands::Run(this, [this] { SearchVehicle(); });
    });
    b.CarId->OnSelect = [this](bool &keepFocus) {
        // This is cleared first, so that outside editing a selection never holds the focus in the
        // plate box.
        keepFocus = false;
        if (!Query->isEditing())
            return;
        // After Enter the focus stays in the plate box unless a vehicle was taken, which
        // moves it to the department.
        keepFocus = true;
        RecordCommands::Run(this, [this] { SearchVehicle(); });
    };

    // Hands over the list's setting name, the row colouring function and the caption 付款资料.
    placeList(panel, QStringLiteral("SYS_CAR_REPAIR_TABLE"), &CarRepairFields::ApplyRowColours, QStringLiteral("付款资料"));
}

void TCarRepairForm::setUpNumbering()
{
    const bool generated = setUpNewRecords(ParameterName::RepairNumbering, &CarRepairFields::NewRecordData);
    // ShowNumbering gets the same flag, so the repair id box and the first focused box follow one
    // setting.
    Editor->ShowNumbering(generated);
    // With drawn numbers the repair starts at its date.
    Query->ActiveControl = (generated ? static_cast<QWidget *>(Editor->Fields.Date) : Editor->Fields.RepairId)->objectName();
}

bool TCarRepairForm::SearchVehicle()
{
    // The button and Enter both call this, and each passes false; the department box is handed
    // over as the one that takes the focus once a vehicle is taken.
    return Editor->SearchVehicle(Editor->Fields.CarId, false, Editor->Fields.Company);
}

void TCarRepairForm::SpeedButton1Click()
{
    Editor->ShowVehicleOf(Editor->Fields.CarId, SpeedButton1);
}

void TCarRepairForm::SpeedButton2Click()
{
    // The plate is read only from an open, non-empty query; otherwise an empty string goes to the
    // payments dialog along with the user's Rights.
    const QString plate = Query->isActive() && !Query->isEmpty() ? Query->fieldByName(QStringLiteral("CAR_ID")).asText() : QString();
    Editor->OpenPayments(plate, Rights, SpeedButton2);
}

void TCarRepairForm::PrintList()
{
    PrintCarRepairList(*Query, this);
}

int TCarRepairForm::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // Fields the editor shares with the other vehicle screens are handled first and end the call.
    if (popUpSharedField(*Editor, value, result, fieldName))
        return 0;
    // Repair types come from the editor's picker with the alias A, and place and part come from
    // their own list tables; any other field leaves value and result untouched.
    if (fieldName == QLatin1String("REPAIR_TYPE_NAME"))
        PickRepairTypeForFind(*Editor->RepairTypePicker(), QStringLiteral("A"), value, result);
    else if (fieldName == QLatin1String("CAR_REPAIR_PLACE"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PLACE_TABLE"), value, result, this);
    else if (fieldName == QLatin1String("CAR_REPAIR_PART"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PART_TABLE"), value, result, this);
    // The return value is 0 on every path.
    return 0;
}
