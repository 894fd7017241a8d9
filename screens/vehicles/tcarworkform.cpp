/*
 * Sets up the work-task screen on the same tree-and-list base as the repair screen: the list SQL
 * joins each task to QX_CAR_TABLE for its plate, the tree holds work categories, and verify moves
 * a task between CarWorkFields::Open and Done. The constructor keeps the same order: SetUpQuery,
 * the editor on Query, layOut to create and assign the boxes, then SetUpChecks and setUpNumbering,
 * which read those boxes, and SetUpTree last. Unlike the repair screen, this one sets no
 * MoveRefusedStatus, tells the vehicle search whether Enter started it, and opens receipts rather
 * than payments from the second button.
 */
#include "tcarworkform.h"

#include "appvalues.h"
#include "captiongrid.h"
#include "carworkfields.h"
#include "carworklistreport.h"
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
#include "tselectworktypeform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// One text serves as both AddNoNodeMessage and AddRootMessage below.
const QString NodeNeeded = QStringLiteral("必须选择一个工作类别节点");

} // namespace

TCarWorkForm::TCarWorkForm(QWidget *owner) : VehicleRecordScreen(owner)
{
    setObjectName(QStringLiteral("CarWorkForm"));
    setWindowTitle(QStringLiteral("车辆工作任务管理窗口"));
    ComposeName = QStringLiteral("车辆管理");
    ProgramName = QStringLiteral("车辆工作任务管理");
    // These are the same sizes as the repair screen: 1011 wide, 670 high when App().ScreenWidth
    // exceeds 695, and 646 high otherwise.
    setFixedSize(1011, App().ScreenWidth > 695 ? 670 : 646);

    Tree = TreeTable::WorkType();
    RootCaption = QStringLiteral("工作类别");
    // Level-5 categories have no children: no expand button.
    LastCountedLevel = 4;
    // B.CAR_ID, the plate, comes from the join on CAR_RECORD_ID; ListHead already carries its
    // WHERE, as HeadHasWhere states, and ConditionAlias names the task table A.
    ListHead = QStringLiteral("SELECT A.*,B.CAR_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
    HeadHasWhere = true;
    ConditionAlias = QStringLiteral("A");
    // This compares the task id with a literal text rather than a column, so it matches only a
    // task whose id is that very text.
    EmptyListCondition = QStringLiteral("A.CAR_WORK_ID = 'CAR_WORK_ID'");
    NodeIdField = QStringLiteral("WORK_TYPE_ID");
    NodeNameField = QStringLiteral("WORK_TYPE_NAME");
    // Only the money sort runs highest first; the date sorts break ties by plate, and the plate
    // sort breaks ties by start date.
    SortChoices = {{QStringLiteral("按起始日期排序"), QStringLiteral(" ORDER BY A.WORK_START_DATE,B.CAR_ID")},
                   {QStringLiteral("按结束日期排序"), QStringLiteral(" ORDER BY A.WORK_END_DATE,B.CAR_ID")},
                   {QStringLiteral("按车辆牌号排序"), QStringLiteral(" ORDER BY B.CAR_ID,A.WORK_START_DATE")},
                   {QStringLiteral("按收费金额排序"), QStringLiteral(" ORDER BY A.WORK_MONEY DESC,B.CAR_ID,A.WORK_START_DATE")}};
    Find = FindStyle::KeepsCondition;
    FindOnOpen = true;
    NoNodeMessage = QStringLiteral("必须选择一个工作类别(节点)");
    NoCategoriesMessage = QStringLiteral("请先打开基本数据录入编辑菜单下的车辆工作类别录入编辑窗口，录入车辆类别资料");
    AddNoNodeMessage = NodeNeeded;
    AddRootMessage = NodeNeeded;
    MoveEmptyMessage = QStringLiteral("没有车辆工作记录");
    VerifyOpenStatus = CarWorkFields::Open;
    VerifyDoneStatus = CarWorkFields::Done;

    CarWorkFields::SetUpQuery(*Query, CarWorkFields::View::Screen);
    Editor = new CarWorkEditor(*Query, DS, this);
    layOut();
    // This comes after layOut, which is where Editor->Fields.CarId is assigned.
    CarWorkFields::SetUpChecks(*Query, CarWorkFields::View::Screen, Editor->Fields.CarId);
    // setUpNumbering reads the plate and work id boxes, so it too waits for layOut.
    RunCommand([this] { setUpNumbering(); });
    SetUpTree();

    FindFormDialog->SetFieldsData(CarWorkFields::FindFieldsData(CarWorkFields::View::Screen));
    FindFormDialog->Caption = QStringLiteral("车辆工作任务");
    // The find dialog's base reads the task table alone, without the join that ListHead makes.
    FindFormDialog->BaseSQL = QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE  ");
}

TCarWorkForm::~TCarWorkForm() = default;

void TCarWorkForm::layOut()
{
    QXTreeView->setCursor(Qt::PointingHandCursor);
    QXTreeView->setToolTip(QStringLiteral("选择工作类别"));
    CarWorkEditor &e = *Editor;
    CarWorkEditor::Boxes &b = e.Fields;

    // The boxes are created in the order Enter and Tab move through them.
    auto *panel = new QWidget(Panel1);
    panel->setObjectName(QStringLiteral("FieldsPanel"));
    // Counting spans, each row fills four slots: row one holds id, plate, company, and the start
    // date with its time; row two holds the end date and time, the work company, and the task at
    // span 2; row five holds the note alone at span 4.
    CaptionGrid grid(panel, 4);

    b.WorkId = e.Edit("QXDBEdit1", "WORK_ID", 10, panel);
    b.WorkIdCaption = grid.place(QStringLiteral("工作编号"), b.WorkId);
    b.CarId = e.Combo("QXDBComboEdit1", "CAR_ID", 10, true, panel);
    grid.place(QStringLiteral("车辆牌号"), b.CarId);
    b.Company = e.Combo("QXDBComboEdit2", "COMPANY_NAME", 40, false, panel);
    grid.place(QStringLiteral("部门名称"), b.Company);
    b.StartDate = e.Date("QXDBComboEdit3", "WORK_START_DATE", panel);
    b.StartTime = e.Time("QXDBEdit4", "WORK_START_TIME", panel);
    // The date and the time share one slot under one caption.
    grid.place(QStringLiteral("起始时间"), b.StartDate, b.StartTime);
    grid.nextRow();
    b.EndDate = e.Date("QXDBComboEdit4", "WORK_END_DATE", panel);
    b.EndTime = e.Time("QXDBEdit5", "WORK_END_TIME", panel);
    // The end date opens row two in box column 1, just as the start date closes row one in column
    // 7. The stretch below gives those two columns 3 each against 2 for columns 3 and 5, so of any
    // extra width each date-time column takes 3/10 and the others take 2/10.
    grid.place(QStringLiteral("结束时间"), b.EndDate, b.EndTime);
    b.WorkCompany = e.Combo("QXDBComboEdit5", "WORK_COMPANY", 50, true, panel);
    grid.place(QStringLiteral("工作单位"), b.WorkCompany);
    b.Content = e.Edit("QXDBEdit6", "WORK_CONTENT", 50, panel);
    grid.place(QStringLiteral("工作任务"), b.Content, 2);
    grid.nextRow();
    b.Place = e.Combo("QXDBComboEdit6", "WORK_PLACE", 20, true, panel);
    grid.place(QStringLiteral("工作地点"), b.Place);
    b.Man = e.Edit("QXDBEdit7", "WORK_RELATION_MAN", 20, panel);
    grid.place(QStringLiteral("联系人员"), b.Man);
    b.Phone = e.Edit("QXDBEdit8", "WORK_RELATION_PHONE", 20, panel);
    grid.place(QStringLiteral("联系电话"), b.Phone);
    b.Price = e.Number("QXDBEdit2", "WORK_PRICE", 12, false, panel);
    grid.place(QStringLiteral("收费单价"), b.Price);
    grid.nextRow();
    b.Number = e.Number("QXDBEdit3", "WORK_NUMBER", 12, false, panel);
    grid.place(QStringLiteral("工作次数"), b.Number);
    b.Money = e.Number("QXDBEdit40", "WORK_MONEY", 12, false, panel);
    grid.place(QStringLiteral("收费金额"), b.Money);
    b.PayMoney = e.Number("QXDBComboEdit18", "WORK_PAY_MONEY", 12, true, panel);
    grid.place(QStringLiteral("已收金额"), b.PayMoney);
    b.OweMoney = e.Number("QXDBEdit41", "WORK_OWE_MONEY", 12, true, panel);
    grid.place(QStringLiteral("未收金额"), b.OweMoney);
    grid.nextRow();
    b.Note = e.Edit("QXDBEdit9", "NOTE", 160, panel);
    grid.place(QStringLiteral("备注"), b.Note, 4);
    // The box columns share the room, the two that hold a date and a time a little more:
    // left to their own sizes, those two took it all and the plate and company boxes hid
    // their texts.
    for (const auto &[column, stretch] : {std::pair{1, 3}, std::pair{3, 2}, std::pair{5, 2}, std::pair{7, 3}})
        grid.layout()->setColumnStretch(column, stretch);

    // These targets are set before HookPickers is called, so they are in place when it runs.
    e.AfterEndDate = b.WorkCompany;
    e.AfterPlace = b.Man;
    e.AfterCompany = b.StartDate;
    e.HookPickers();
    connect(b.CarId, &TQXComboEdit::buttonClicked, this, [this] {
        // The button passes false and Enter passes true below; in both cases the result is
        // dropped.
        RecordCommands::Run(this, [this] { SearchVehicle(false); });
    });
    b.CarId->OnSelect = [this](bool &keepFocus) {
        // This is cleared first, so that outside editing a selection never holds the focus in the
        // plate box.
        keepFocus = false;
        if (!Query->isEditing())
            return;
        // After Enter the focus stays in the plate box unless a vehicle was taken, which
        // moves it to the start date.
        keepFocus = true;
        RecordCommands::Run(this, [this] { SearchVehicle(true); });
    };

    // Hands over the list's setting name, the row colouring function and the caption 收款资料.
    placeList(panel, QStringLiteral("SYS_CAR_WORK_TABLE"), &CarWorkFields::ApplyRowColours, QStringLiteral("收款资料"));
}

void TCarWorkForm::setUpNumbering()
{
    const bool generated = setUpNewRecords(ParameterName::WorkNumbering, &CarWorkFields::NewRecordData);
    // ShowNumbering gets the same flag, so the work id box and the first focused box follow one
    // setting.
    Editor->ShowNumbering(generated);
    // With drawn numbers the task starts at its vehicle.
    Query->ActiveControl = (generated ? static_cast<QWidget *>(Editor->Fields.CarId) : Editor->Fields.WorkId)->objectName();
}

bool TCarWorkForm::SearchVehicle(bool byEnter)
{
    // byEnter is passed through as given; the start date box is handed over as the one that takes
    // the focus once a vehicle is taken.
    return Editor->SearchVehicle(Editor->Fields.CarId, byEnter, Editor->Fields.StartDate);
}

void TCarWorkForm::SpeedButton1Click()
{
    Editor->ShowVehicleOf(Editor->Fields.CarId, SpeedButton1);
}

void TCarWorkForm::SpeedButton2Click()
{
    // The plate is read only from an open, non-empty query; otherwise an empty string goes to
    // OpenReceipts along with the user's Rights.
    const QString plate = Query->isActive() && !Query->isEmpty() ? Query->fieldByName(QStringLiteral("CAR_ID")).asText() : QString();
    Editor->OpenReceipts(plate, Rights, SpeedButton2);
}

void TCarWorkForm::PrintList()
{
    PrintCarWorkList(*Query, this);
}

int TCarWorkForm::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // Fields the editor shares with the other vehicle screens are handled first and end the call.
    if (popUpSharedField(*Editor, value, result, fieldName))
        return 0;
    // Work types come from the editor's picker with the alias A, and place and company come from
    // their own list tables; any other field leaves value and result untouched.
    if (fieldName == QLatin1String("WORK_TYPE_NAME"))
        PickWorkTypeForFind(*Editor->WorkTypePicker(), QStringLiteral("A"), value, result);
    else if (fieldName == QLatin1String("WORK_PLACE"))
        PickListForFind(QStringLiteral("QX_WORK_PLACE_TABLE"), value, result, this);
    else if (fieldName == QLatin1String("WORK_COMPANY"))
        PickListForFind(QStringLiteral("QX_WORK_COMPANY_TABLE"), value, result, this);
    // The return value is 0 on every path.
    return 0;
}
