/*
 * Configures the tree-and-list base as the account book: the query and its checks, the field
 * boxes, the coloured grid, the pickers and the find dialog's entries. The amount box is bound to
 * no field. showAmount fills it from the record after a scroll, post or cancel and on browse, and
 * BeforePost writes it back through StoreTypedAmount. Entries whose key starts with a source
 * prefix are refused for editing. A delete is asked SourceRecordRefusal twice: once in
 * button_deleteClick and once through the query's DeleteRefusal. Printing keeps the report's
 * totals.
 */
#include "tmoneyintooutform.h"

#include "apperror.h"
#include "appvalues.h"
#include "boundcontrols.h"
#include "captiongrid.h"
#include "datepicking.h"
#include "dbhelpers.h"
#include "findcondition.h"
#include "findpopups.h"
#include "messageservice.h"
#include "moneycents.h"
#include "moneyentries.h"
#include "moneyintooutreport.h"
#include "recordpicks.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxedit.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"
#include "tselectdeptform.h"
#include "tselectemployeeform.h"
#include "tselectmoneynameform.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace MoneyEntries;

namespace {

// One message serves both refusals of adding: no node selected, and the root selected.
const QString NoNodeForAdd = QStringLiteral("必须选择一个帐款类别节点");
// Aliased CAR_ID, so the grid, the sorts and the plate box treat the plate as an ordinary column.
// An entry with no matching vehicle gets a null plate.
const QString PlateColumn = QStringLiteral("(SELECT CAR_ID FROM QX_CAR_TABLE WHERE QX_CAR_TABLE.CAR_RECORD_ID = "
                                           "QX_INTO_OUT_MONEY_TABLE.CAR_RECORD_ID) AS CAR_ID");
// The find entry of 车辆牌号: the condition on the plate closes this sub-select.
const QString PlateFindColumn = QStringLiteral("CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID ");

// Where an entry booked elsewhere comes from: the table of its source record and the
// refusals of editing and of deleting it here.
const struct
{
    // The first character of MONEY_RECORD_ID that marks an entry booked from this source;
    // button_editClick tests it.
    QChar prefix;
    const char *table;
    // The key column of the source table. SourceRecordRefusal compares it with the entry's
    // CAR_WORK_ID for both sources.
    const char *key;
    const char *editRefusal;
    const char *deleteRefusal;
} Sources[] = {
    {QLatin1Char('B'), "QX_CAR_REPAIR_TABLE", "CAR_REPAIR_ID",
     "该帐款是车辆维修保养费用,不能在这里修改,请到车辆维修保养管理窗口修改该项费用",
     "该帐款是车辆维修费用,要删除该记录,请到车辆维修管理窗口删除车辆维修记录"},
    {QLatin1Char('C'), "QX_CAR_WORK_TABLE", "CAR_WORK_ID",
     "该帐款是车辆工作任务的费用,不能在这里修改,请到车辆工作任务管理窗口修改该项费用",
     "该帐款是车辆工作任务的费用,要删除该记录,请到车辆工作任务管理窗口删除该收费记录"},
};

} // namespace

// The statements and messages are set before the setup calls because the base reads them.
// setUpQuery runs first because the grid built in layOut, and the find entries below, copy
// Query->FieldsData.
TMoneyIntoOutForm::TMoneyIntoOutForm(QWidget *owner) : TQXTreeListForm(owner)
{
    setObjectName(QStringLiteral("MoneyIntoOutForm"));
    setWindowTitle(QStringLiteral("单位收支资料管理窗口"));
    ComposeName = QStringLiteral("车辆管理");
    ProgramName = QStringLiteral("单位收支资料管理");

    Tree = TreeTable::MoneyType();
    RootCaption = QStringLiteral("帐款类别");
    LastCountedLevel = 3;
    ListHead = QStringLiteral("SELECT QX_INTO_OUT_MONEY_TABLE.*,") + PlateColumn + QStringLiteral(" FROM QX_INTO_OUT_MONEY_TABLE");
    EmptyListCondition = QStringLiteral(" MONEY_RECORD_ID ='MONEY_RECORD_ID'");
    NodeIdField = QStringLiteral("MONEY_TYPE_ID");
    NodeNameField = QStringLiteral("MONEY_TYPE_NAME");
    // The default order lists the largest income first within each date and direction.
    SortTail = QStringLiteral(" ORDER BY MONEY_DATE,MONEY_TYPE,MONEY_INTO_NUMBER DESC");
    SortChoices = {{QStringLiteral("按帐款日期排序"), QStringLiteral(" ORDER BY MONEY_DATE,MONEY_TYPE,MONEY_ID")},
                   {QStringLiteral("按车辆牌号排序"), QStringLiteral(" ORDER BY CAR_ID,MONEY_DATE,MONEY_TYPE,MONEY_ID")},
                   {QStringLiteral("按收入金额排序"), QStringLiteral(" ORDER BY MONEY_INTO_NUMBER DESC,MONEY_DATE,MONEY_TYPE,MONEY_ID")},
                   {QStringLiteral("按支出金额排序"), QStringLiteral(" ORDER BY MONEY_OUT_NUMBER DESC,MONEY_DATE,MONEY_TYPE,MONEY_ID")}};
    Find = FindStyle::KeepsCondition;
    FindOnOpen = true;
    NoNodeMessage = QStringLiteral("必须选择一个帐款类别(节点)");
    NoCategoriesMessage =
        QStringLiteral("请先打开基本数据录入编辑菜单下的单位帐款类别录入编辑窗口，录入帐款类别资料");
    AddNoNodeMessage = NoNodeForAdd;
    AddRootMessage = NoNodeForAdd;
    MoveEmptyMessage = QStringLiteral("没有资金收支记录");
    // Records with the Verified status cannot be moved to another category.
    MoveRefusedStatus = Verified;
    MoveRefusedMessage = QStringLiteral("状态是\"已审核\"的记录不能移动");
    VerifyOpenStatus = Unverified;
    VerifyDoneStatus = Verified;

    setUpQuery();
    layOut();
    setUpPickers();
    SetUpTree();

    // The find dialog's entries are the grid's, the plate looked up through the vehicles.
    TFieldsDataArray findFields;
    // Each entry is a copy. Only the CAR_ID entry is changed, to the vehicle sub-select with find
    // kind LS; every other entry passes through unchanged.
    for (TFieldsData entry : std::as_const(Query->FieldsData)) {
        if (entry.FieldName == QLatin1String("CAR_ID")) {
            entry.FieldName = PlateFindColumn;
            entry.FindKind = QStringLiteral("LS");
        }
        findFields.append(entry);
    }
    FindFormDialog->SetFieldsData(findFields);
    FindFormDialog->Caption = QStringLiteral("单位收支");
    FindFormDialog->BaseSQL = QStringLiteral("SELECT * FROM QX_INTO_OUT_MONEY_TABLE  ");
}

TMoneyIntoOutForm::~TMoneyIntoOutForm()
{
    // The callbacks into this screen are cleared so that neither the data source nor the query
    // calls into members being destroyed.
    DS->OnStateChange = nullptr;
    Query->AfterScroll = nullptr;
}

void TMoneyIntoOutForm::setUpQuery()
{
    TQXQuery *q = Query;
    MoneyEntries::SetUpQuery(*q, true);

    q->FieldsData = MoneyEntries::BookFieldsData();

    TCheckData unique;
    unique.SqlHead = QStringLiteral("SELECT MONEY_RECORD_ID FROM QX_INTO_OUT_MONEY_TABLE WHERE ");
    // MONEY_RECORD_ID must be unique in the table; the check runs when that field is the trigger.
    unique.Items = {TCheckItem{.FieldName = QStringLiteral("MONEY_RECORD_ID"), .ColumnName = QStringLiteral("MONEY_RECORD_ID")}};
    unique.TriggerField = QStringLiteral("MONEY_RECORD_ID");
    unique.Message = QStringLiteral("纪录编号重复");
    unique.Unique = true;
    // A plate typed into the box files the entry under that vehicle.
    TCheckData plate;
    plate.SqlHead = QStringLiteral("SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE ");
    plate.Items = {TCheckItem{.FieldName = QStringLiteral("CAR_ID"), .ColumnName = QStringLiteral("CAR_ID")}};
    plate.TriggerField = QStringLiteral("CAR_RECORD_ID");
    plate.FillFields = QStringLiteral("CAR_RECORD_ID");
    // An empty plate skips the lookup; BeforePost then clears CAR_RECORD_ID, so the entry loses
    // its vehicle.
    plate.SkipIfEmpty = true;
    plate.Message = QStringLiteral("错误的车牌号码,车辆数据库里没有该牌号的车辆");
    q->CheckData = {unique, plate};
    q->ActiveStatus = true;
    q->setStatusEditValue(Unverified);
    q->ActiveControl = QStringLiteral("DBComboEditDate");

    // Without the NoCheck exit, a move or verification would rewrite the amount from the box and
    // could drop the vehicle.
    q->BeforePost = [this] {
        // A move or a verification keeps the stored amounts and vehicle.
        if (Query->NoCheck)
            return;
        // A plate of spaces counts as empty and also unlinks the vehicle.
        if (Query->fieldByName(QStringLiteral("CAR_ID")).asText().trimmed().isEmpty())
            Query->fieldByName(QStringLiteral("CAR_RECORD_ID")).setAsText(QString());
        StoreTypedAmount(*Query, *QXEdit1);
    };
    // Asked again inside the delete's transaction, where the answer cannot change before the
    // delete commits.
    q->DeleteRefusal = [this] { return SourceRecordRefusal(); };
    // Because the amount box is unbound, it is refilled from the stored amount after a post or a
    // cancel.
    q->AfterPost = [this] { showAmount(); };
    q->AfterCancel = [this] { showAmount(); };
}

void TMoneyIntoOutForm::layOut()
{
    setFixedSize(1011, App().ScreenWidth > 695 ? 670 : 646);
    QXTreeView->setCursor(Qt::PointingHandCursor);
    QXTreeView->setToolTip(QStringLiteral("选择帐款类别"));

    // The boxes are created in the order Enter and Tab move through them.
    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    CaptionGrid grid(fields, 3, QMargins(4, 2, 4, 2));
    DBComboEditDate = Bound<TQXDBComboEdit>(DS, "MONEY_DATE", "DBComboEditDate", fields);
    DBComboEditDate->setEditType(etDate);
    DBComboEditDate->setMaxLength(10);
    grid.place(QStringLiteral("帐款日期"), DBComboEditDate);
    DBComboEditName = Bound<TQXDBComboEdit>(DS, "MONEY_NAME", "DBComboEditName", fields);
    DBComboEditName->setMaxLength(60);
    grid.place(QStringLiteral("帐款名称"), DBComboEditName);
    DBEditNote = Bound<TQXDBEdit>(DS, "NOTE", "DBEditNote", fields);
    DBEditNote->setMaxLength(160);
    grid.place(QStringLiteral("备注"), DBEditNote);
    DBComboBoxType = Bound<TQXDBComboBox>(DS, "MONEY_TYPE", "DBComboBoxType", fields);
    // Expenditure is the shared constant that the grid colours and the amount storage compare
    // against.
    DBComboBoxType->addItems({QStringLiteral("收入"), Expenditure});
    grid.place(QStringLiteral("收支类别"), DBComboBoxType);
    DBComboEditCar = Bound<TQXDBComboEdit>(DS, "CAR_ID", "DBComboEditCar", fields);
    DBComboEditCar->setMaxLength(10);
    grid.place(QStringLiteral("车辆牌号"), DBComboEditCar);
    DBEditMoneyId = Bound<TQXDBEdit>(DS, "MONEY_ID", "DBEditMoneyId", fields);
    DBEditMoneyId->setMaxLength(26);
    grid.place(QStringLiteral("票据编号"), DBEditMoneyId);
    // Unbound float box; its text becomes income or expenditure only when BeforePost runs
    // StoreTypedAmount.
    QXEdit1 = new TQXEdit(fields);
    QXEdit1->setObjectName(QStringLiteral("QXEdit1"));
    QXEdit1->setEditType(etFloat);
    QXEdit1->setMaxLength(15);
    QXEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.place(QStringLiteral("帐款金额"), QXEdit1);
    DBComboEditCompany = Bound<TQXDBComboEdit>(DS, "COMPANY_NAME", "DBComboEditCompany", fields);
    SetTag(DBComboEditCompany, 2);
    grid.place(QStringLiteral("部门名称"), DBComboEditCompany);
    DBComboEditEmployee = Bound<TQXDBComboEdit>(DS, "EMPLOYEE_NAME", "DBComboEditEmployee", fields);
    DBComboEditEmployee->setMaxLength(20);
    grid.place(QStringLiteral("经办人员"), DBComboEditEmployee);
    // The category is the tree's (on add) or the move's: never typed, out of the tab order.
    DBComboEditMoneyType = Bound<TQXDBComboEdit>(DS, "MONEY_TYPE_NAME", "DBComboEditMoneyType", fields);
    SetTag(DBComboEditMoneyType, 2);
    DBComboEditMoneyType->setFocusPolicy(Qt::NoFocus);
    DBComboEditMoneyType->hide();
    // The five boxes with picker buttons get the same button width.
    for (TQXDBComboEdit *box : {DBComboEditDate, DBComboEditName, DBComboEditCar, DBComboEditCompany, DBComboEditEmployee})
        box->setButtonWidth(19);

    DBGrid1 = new TQXNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFieldsData(Query->FieldsData);
    DBGrid1->OrderByFieldsData = true;
    DBGrid1->setDataSource(DS);
    DBGrid1->SetLayoutOwner(objectName(), App().UserID, QStringLiteral("SYS_MONEY_INTO_OUT_TABLE"));
    // Unverified, verified income, verified expenditure: a selected row takes the first colour
    // as its text, any other row the second as its background.
    DBGrid1->OnApplyCellAttr = [](const GridCell &cell, TCellAttr &attr) {
        const TQXField *status = cell.dataSet ? cell.dataSet->findField(QStringLiteral("STATUS")) : nullptr;
        const TQXField *type = cell.dataSet ? cell.dataSet->findField(QStringLiteral("MONEY_TYPE")) : nullptr;
        // Header rows, and datasets lacking STATUS or MONEY_TYPE, keep the grid's default look.
        if (!status || !type || cell.row < 0)
            return;
        QColor text(0x00, 0xDB, 0xDB);
        QColor background(0x98, 0xFC, 0xE0);
        // Unverified rows keep the initial pair. Verified rows take one pair for expenditure and
        // another for income.
        if (cell.dataSet->value(cell.row, status->index()).toString() == Verified) {
            const bool out = cell.dataSet->value(cell.row, type->index()).toString() == Expenditure;
            text = out ? QColor(0xFF, 0x6F, 0xFF) : QColor(0xFF, 0x98, 0x66);
            background = out ? QColor(0xFF, 0xD0, 0xFF) : QColor(0xFF, 0xDF, 0xD0);
        }
        if (cell.selected) {
            attr.FontColor = text;
        } else {
            attr.Background = background;
            // Unselected rows take the tint as background and keep the palette's normal text
            // colour.
            attr.FontColor = QApplication::palette().color(QPalette::Text);
        }
    };

    ListLayout()->addWidget(fields);
    ListLayout()->addWidget(DBGrid1, 1);
}

void TMoneyIntoOutForm::setUpPickers()
{
    // The pickers are parented to the screen and are deleted with it.
    m_carPicker = new TSelectCarForm(this);
    m_carViewer = new TSelectCarShowForm(this);
    m_deptPicker = new TSelectDeptForm(this);
    m_deptPicker->RootId = QStringLiteral("G001");
    m_deptPicker->RootName = App().CompanyName;
    m_employeePicker = new TSelectEmployeeForm(this);

    // Every button pick runs through RunCommand.
    const auto onButton = [this](TQXDBComboEdit *box, const std::function<void()> &pick) {
        connect(box, &TQXComboEdit::buttonClicked, this, [this, pick] { RunCommand(pick); });
    };
    // The focus moves to the name box only when a date was taken.
    onButton(DBComboEditDate, [this] {
        if (pickDate())
            DBComboEditName->setFocus();
    });
    onButton(DBComboEditName, [this] { pickName(); });
    onButton(DBComboEditCar, [this] { pickCar(); });
    onButton(DBComboEditCompany, [this] { pickDept(); });
    onButton(DBComboEditEmployee, [this] { pickEmployee(); });

    // Enter in an empty date or name box opens its picker; otherwise the focus moves on.
    PickOnEmptyEnter(DBComboEditDate, *Query, this, [this] { return pickDate(); });
    PickOnEmptyEnter(DBComboEditName, *Query, this, [this] { return pickName(); });
    // Selecting in the plate box while browsing does nothing here; viewing the vehicle is left to
    // the button.
    DBComboEditCar->OnSelect = [this](bool &keepFocus) {
        keepFocus = false;
        if (!Query->isEditing())
            return;
        RunCommand([&] { pickCar(); });
    };
}

// ---- Pickers ---------------------------------------------------------------------------------

bool TMoneyIntoOutForm::pickDate()
{
    // Picking only writes into a record being edited, starting from the box's current text.
    if (!Query->isEditing())
        return false;
    return PickDateInto(*Query, QStringLiteral("MONEY_DATE"), DBComboEditDate->text());
}

bool TMoneyIntoOutForm::pickName()
{
    if (!Query->isEditing())
        return false;
    // Names are listed for the entry's category only. A record with no category is refused with a
    // warning.
    const QString category = Query->fieldByName(QStringLiteral("MONEY_TYPE_ID")).asText();
    if (category.isEmpty()) {
        ShowWarning(QStringLiteral("必须先选择帐款类别"));
        return false;
    }
    TSelectMoneyNameForm picker(this);
    picker.MoneyTypeId = category;
    // The state is checked again after the modal picker closes, before anything is written to the
    // record.
    if (!RunPicker(picker) || !Query->isEditing())
        return false;
    Query->fieldByName(QStringLiteral("MONEY_NAME")).setAsText(picker.SelectedValue());
    DBEditMoneyId->setFocus();
    return true;
}

// While editing, this picks a vehicle whose plate contains the typed text. While browsing, it
// opens the viewer on the current entry's plate.
void TMoneyIntoOutForm::pickCar()
{
    if (!Query->isEditing()) {
        // Browsing: the current entry's vehicle in the viewer.
        const QString plate = Query->isActive() && !Query->isEmpty() ? Query->fieldByName(QStringLiteral("CAR_ID")).asText()
                                                                     : QString();
        if (plate.isEmpty()) {
            ShowWarning(QStringLiteral("没有车辆牌号"));
            return;
        }
        // The viewer lists only the vehicle whose plate equals the entry's, quoted through
        // sqlText.
        m_carViewer->Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID = ") + sqlText(plate));
        RunPicker(*m_carViewer);
        return;
    }
    TQXQuery &cars = *m_carPicker->Query;
    // The query is closed before its statement is replaced and reopened.
    cars.CloseQuery();
    cars.setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID ") + LikeContains(DBComboEditCar->text().trimmed())
                + QStringLiteral(" ORDER BY CAR_ID"));
    cars.OpenQuery();
    // With no match, a warning is shown and the record is left unchanged.
    if (cars.isEmpty()) {
        ShowWarning(QStringLiteral("车辆数据库中找不到符合查找条件的车辆"));
        return;
    }
    if (!RunPicker(*m_carPicker) || !Query->isEditing())
        return;
    // Both the key and the plate are copied, so the plate check at save finds the same vehicle.
    Query->fieldByName(QStringLiteral("CAR_RECORD_ID")).setAsText(cars.fieldByName(QStringLiteral("CAR_RECORD_ID")).asText());
    Query->fieldByName(QStringLiteral("CAR_ID")).setAsText(cars.fieldByName(QStringLiteral("CAR_ID")).asText());
    QXEdit1->setFocus();
}

void TMoneyIntoOutForm::pickDept()
{
    // The steps short-circuit: the focus moves on only when the picker was accepted and its node
    // was taken.
    if (Query->isEditing() && RunPicker(*m_deptPicker)
        && TakeChosenNode(*Query, *m_deptPicker, QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME")))
        DBComboEditEmployee->setFocus();
}

void TMoneyIntoOutForm::pickEmployee()
{
    if (Query->isEditing() && RunPicker(*m_employeePicker) && TakeChosenEmployee(*Query, *m_employeePicker))
        DBEditNote->setFocus();
}

// Only the employee and money-name fields open a picker; the result is 0 in every case.
int TMoneyIntoOutForm::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    if (fieldName == QLatin1String("EMPLOYEE_NAME"))
        PickEmployeeForFind(*m_employeePicker, value, result);
    else if (fieldName == QLatin1String("MONEY_NAME"))
        PickListForFind(QStringLiteral("QX_MONEY_NAME_TABLE"), value, result, FindFormDialog->window());
    return 0;
}

// ---- Showing and state -----------------------------------------------------------------------

void TMoneyIntoOutForm::FormShow()
{
    // Set on every show, before the base's FormShow. Edits are stamped with the user's name and
    // the working date.
    Query->InsertData = MoneyEntries::BookNewRecordData();
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    TQXTreeListForm::FormShow();
}

void TMoneyIntoOutForm::showAmount()
{
    ShowEntryAmount(*QXEdit1, *Query);
}

void TMoneyIntoOutForm::QueryAfterInsert()
{
    TQXTreeListForm::QueryAfterInsert();
    // A new entry settles no work task or repair, and its amount box starts empty.
    Query->fieldByName(QStringLiteral("CAR_WORK_ID")).setAsText(QString());
    QXEdit1->clear();
}

void TMoneyIntoOutForm::QueryAfterScroll()
{
    // The amount is shown before the base handles the scroll.
    showAmount();
    TQXTreeListForm::QueryAfterScroll();
}

void TMoneyIntoOutForm::DSStateChange(TQXDataset::State state)
{
    TQXTreeListForm::DSStateChange(state);
    // The vehicle button picks while editing and shows the vehicle while browsing.
    DBComboEditCar->setEnabled(true);
    DBComboEditCar->setButtonEnabled(true);
    // In browse or inactive state, any unsaved typed amount is replaced by the stored one.
    if (state == TQXDataset::State::Browse || state == TQXDataset::State::Inactive)
        showAmount();
}

// ---- Commands --------------------------------------------------------------------------------

void TMoneyIntoOutForm::button_editClick()
{
    // For example, a key beginning with 'C' gets the work-task refusal and the base edit never
    // runs.
    if (!Query->isActive() || Query->isEmpty())
        return;
    const QString key = Query->fieldByName(QStringLiteral("MONEY_RECORD_ID")).asText();
    for (const auto &source : Sources) {
        if (key.startsWith(source.prefix)) {
            ShowWarning(QString::fromUtf8(source.editRefusal));
            return;
        }
    }
    TQXTreeListForm::button_editClick();
}

// Looks up CAR_WORK_ID in each source table in table order (repair, then work task) and returns
// the refusal of the first table holding it. An entry with an empty CAR_WORK_ID may always go.
QString TMoneyIntoOutForm::SourceRecordRefusal() const
{
    const QString settled = Query->fieldByName(QStringLiteral("CAR_WORK_ID")).asText();
    if (settled.isEmpty())
        return QString();
    for (const auto &source : Sources) {
        const QString found = GetFieldValue(MainDatabaseName, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ")
                                                                  .arg(QLatin1String(source.key), QLatin1String(source.table))
                                                              + sqlText(settled));
        if (!found.isEmpty())
            return QString::fromUtf8(source.deleteRefusal);
    }
    return QString();
}

void TMoneyIntoOutForm::button_deleteClick()
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // Asked here so the warning comes before the base's delete confirmation; it is asked again
    // inside the delete.
    const QString refusal = SourceRecordRefusal();
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    TQXTreeListForm::button_deleteClick();
}

void TMoneyIntoOutForm::button_saveClick()
{
    if (!Query->isEditing())
        return;
    // The amount box is checked before the base save, which runs BeforePost.
    MoneyEntries::CheckAmountBox(QXEdit1);
    TQXTreeListForm::button_saveClick();
}

// ---- Printing --------------------------------------------------------------------------------

void TMoneyIntoOutForm::PrintList()
{
    // The totals are kept in whole cents for IncomeTotal and ExpenditureTotal.
    const MoneyReportTotals totals = PrintMoneyList(*Query, this);
    m_incomeTotal = totals.income;
    m_expenditureTotal = totals.expenditure;
}
