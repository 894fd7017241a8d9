/*
 * Builds the employee screen on the tree-list form. The constructor sets up the department tree,
 * the list query over QX_EMPLOYEE_TABLE, the detail boxes with the grid, and the value pickers, in
 * an order where each step uses what the previous one created. FormShow reads the numbering
 * switch, which decides the insert values, the first box to focus and whether the number box is
 * read-only, and only then runs the base FormShow. Six list boxes and two date boxes share one
 * pattern: the drop button, or Enter in a blank box while editing, opens a picker that writes the
 * field and moves the focus on. FindPopup reuses the same list tables for search conditions.
 */
#include "toperationmanform.h"

#include "appvalues.h"
#include "boundcontrols.h"
#include "captiongrid.h"
#include "datepicking.h"
#include "dbhelpers.h"
#include "employeefields.h"
#include "employeelistreport.h"
#include "findpopups.h"
#include "programparameters.h"
#include "programswitches.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbcombobox.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxfindform.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString NoNode = QStringLiteral("必须选择一个部门(节点)");

// The columns of QX_EMPLOYEE_TABLE, all written on insert and update.
const QStringList EmployeeColumns{
    "COMPANY_ID",          "EMPLOYEE_ID",           "EMPLOYEE_NAME",           "EMPLOYEE_SEX",
    "EMPLOYEE_BIRTHDAY",   "EMPLOYEE_CARD",         "EMPLOYEE_MARRIAGE",       "EMPLOYEE_CULTURE_LEVEL",
    "EMPLOYEE_TECHNIC_POST", "EMPLOYEE_POST",       "EMPLOYEE_HANDSET",        "EMPLOYEE_WORK_PHONE",
    "EMPLOYEE_FAMILY_PHONE", "EMPLOYEE_FAMILY_ADDRESS", "EMPLOYEE_STIPEND",    "EMPLOYEE_BANK",
    "EMPLOYEE_ACCOUNT_NUMBER", "EMPLOYEE_DRIVER_ID", "EMPLOYEE_DRIVER_DATE",    "EMPLOYEE_DRIVER_LIMIT",
    "EMPLOYEE_DRIVER_TYPE", "EMPLOYEE_DRIVER_CIRCS", "NOTE",                   "CREATE_NAME",
    "CREATE_DATE",         "EDIT_NAME",             "EDIT_DATE"};

} // namespace

TOperationManForm::TOperationManForm(QWidget *owner) : TQXTreeListForm(owner)
{
    setObjectName(QStringLiteral("OperationManForm"));
    setWindowTitle(QStringLiteral("单位员工资料录入编辑窗口"));
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("单位员工资料录入编辑");

    // The department tree; employees may be filed under the organisation itself.
    Tree = TreeTable::Dept();
    // Copied when the screen is built; PrintList reads App().CompanyName afresh.
    RootCaption = App().CompanyName;
    RootIsRecord = true;
    ListHead = QStringLiteral("SELECT * FROM QX_EMPLOYEE_TABLE  ");
    SortTail = QStringLiteral(" ORDER BY EMPLOYEE_ID");
    // Employees are matched to tree nodes by COMPANY_ID; node names come from COMPANY_NAME.
    NodeIdField = QStringLiteral("COMPANY_ID");
    NodeNameField = QStringLiteral("COMPANY_NAME");
    Find = FindStyle::RunsOnce;
    NodeCommands = NodeForAdd | NodeForEdit | NodeForDelete | NodeForPrint;
    // NoNode, which asks for a department to be selected, is the message tied to the node commands
    // above.
    NoNodeMessage = NoNode;
    Button_Other->setText(QStringLiteral("调动"));
    MoveEmptyMessage = QStringLiteral("没有员工记录");
    MoveKeyField = QStringLiteral("EMPLOYEE_ID");
    AddOwnNodeOnlyBox(QStringLiteral("不显示下级部门人员记录"));
    // CheckBox1 is only a second name for the box AddOwnNodeOnlyBox created.
    CheckBox1 = OwnNodeOnly;

    // layOut hands Query->FieldsData to the grid, so setUpQuery must come first, and setUpPickers
    // wires boxes that layOut creates.
    setUpQuery();
    layOut();
    setUpPickers();
    SetUpTree();

    FindFormDialog->SetFieldsData(Query->FieldsData);
    FindFormDialog->Caption = QStringLiteral("单位员工资料");
}

TOperationManForm::~TOperationManForm() = default;

TSelectDeptForm *TOperationManForm::DeptPicker() const
{
    // Null when MovePicker() is null or is not a TSelectDeptForm.
    return qobject_cast<TSelectDeptForm *>(MovePicker());
}

void TOperationManForm::setUpQuery()
{
    Query->setTableName(QStringLiteral("QX_EMPLOYEE_TABLE"));
    // COMPANY_NAME is not an employee column: it is looked up from SYS_COMPANY_TABLE by the row's
    // COMPANY_ID, which is why EmployeeColumns leaves it out.
    Query->addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                          QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    // Writes every column in EmployeeColumns, with COMPANY_ID and EMPLOYEE_ID passed as the key
    // columns.
    Query->UpdateSQL = TableStatements(QStringLiteral("QX_EMPLOYEE_TABLE"), EmployeeColumns,
                                       {QStringLiteral("COMPANY_ID"), QStringLiteral("EMPLOYEE_ID")});

    Query->FieldsData = EmployeeFields::FieldsData();

    // A uniqueness check of EMPLOYEE_ID against QX_EMPLOYEE_TABLE, tied to that field and reported
    // with UniqueNumberMessage.
    TCheckData unique;
    unique.SqlHead = QStringLiteral("SELECT EMPLOYEE_ID FROM QX_EMPLOYEE_TABLE WHERE ");
    unique.Items = {TCheckItem{.FieldName = QStringLiteral("EMPLOYEE_ID"), .ColumnName = QStringLiteral("EMPLOYEE_ID")}};
    unique.TriggerField = QStringLiteral("EMPLOYEE_ID");
    unique.Message = EmployeeFields::UniqueNumberMessage();
    unique.Unique = true;
    Query->CheckData = {unique};
}

void TOperationManForm::layOut()
{
    setFixedSize(1000, 640);
    QXTreeView->setCursor(Qt::PointingHandCursor);
    QXTreeView->setToolTip(QStringLiteral("选择部门"));

    // The boxes are created in the order Enter and Tab move through them.
    auto *details = new QGroupBox(Panel1);
    details->setObjectName(QStringLiteral("DetailBox"));
    CaptionGrid grid(details, 4);
    const auto edit = [&](const char *name, const char *field, const char *caption, int maxLength) {
        auto *box = Bound<TQXDBEdit>(DS, QLatin1String(field), name, details);
        box->setMaxLength(maxLength);
        grid.place(QString::fromUtf8(caption), box);
        return box;
    };
    // comboEdit's boxes carry the drop button that setUpPickers connects.
    const auto comboEdit = [&](const char *name, const char *field, const char *caption, int maxLength) {
        auto *box = BoundPickerBox(DS, QLatin1String(field), QLatin1String(name), details, maxLength);
        grid.place(QString::fromUtf8(caption), box);
        return box;
    };
    DBEditEmployeeId = edit("DBEditEmployeeId", "EMPLOYEE_ID", "员工编号", 13);
    DBEditName = edit("DBEditName", "EMPLOYEE_NAME", "员工姓名", 20);
    DBComboBoxSex = Bound<TQXDBComboBox>(DS, QStringLiteral("EMPLOYEE_SEX"), "DBComboBoxSex", details);
    // Only these two fixed values are offered; no list table stands behind this box.
    DBComboBoxSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    grid.place(QStringLiteral("员工性别"), DBComboBoxSex);
    DBComboEditBirthday = comboEdit("DBComboEditBirthday", "EMPLOYEE_BIRTHDAY", "出生日期", 10);
    // etDate here and etFloat below set the kind of value the two date boxes and the salary box
    // take.
    DBComboEditBirthday->setEditType(etDate);
    DBEditCard = edit("DBEditCard", "EMPLOYEE_CARD", "身份证", 20);
    DBComboEditMarriage = comboEdit("DBComboEditMarriage", "EMPLOYEE_MARRIAGE", "婚姻状况", 12);
    DBComboEditCultureLevel = comboEdit("DBComboEditCultureLevel", "EMPLOYEE_CULTURE_LEVEL", "文化水平", 12);
    DBComboEditTechnicPost = comboEdit("DBComboEditTechnicPost", "EMPLOYEE_TECHNIC_POST", "技术职称", 20);
    DBComboEditPost = comboEdit("DBComboEditPost", "EMPLOYEE_POST", "员工职务", 20);
    DBEditHandset = edit("DBEditHandset", "EMPLOYEE_HANDSET", "员工手机", 20);
    DBEditWorkPhone = edit("DBEditWorkPhone", "EMPLOYEE_WORK_PHONE", "办公电话", 20);
    DBEditFamilyPhone = edit("DBEditFamilyPhone", "EMPLOYEE_FAMILY_PHONE", "家庭电话", 20);
    DBEditFamilyAddress = edit("DBEditFamilyAddress", "EMPLOYEE_FAMILY_ADDRESS", "家庭地址", 60);
    DBEditStipend = edit("DBEditStipend", "EMPLOYEE_STIPEND", "基本工资", 10);
    DBEditStipend->setEditType(etFloat);
    DBComboEditBank = comboEdit("DBComboEditBank", "EMPLOYEE_BANK", "开户银行", 30);
    DBEditAccountNumber = edit("DBEditAccountNumber", "EMPLOYEE_ACCOUNT_NUMBER", "银行帐号", 22);
    DBEditDriverId = edit("DBEditDriverId", "EMPLOYEE_DRIVER_ID", "驾驶证号", 20);
    DBComboEditDriverDate = comboEdit("DBComboEditDriverDate", "EMPLOYEE_DRIVER_DATE", "领证日期", 10);
    DBComboEditDriverDate->setEditType(etDate);
    DBEditDriverLimit = edit("DBEditDriverLimit", "EMPLOYEE_DRIVER_LIMIT", "证件期限", 10);
    DBComboEditDriverType = comboEdit("DBComboEditDriverType", "EMPLOYEE_DRIVER_TYPE", "准驾车型", 20);
    DBEditDriverCircs = edit("DBEditDriverCircs", "EMPLOYEE_DRIVER_CIRCS", "年检情况", 80);
    DBEditNote = edit("DBEditNote", "NOTE", "备注", 160);
    // Shows the looked-up department with the same tag 3 that FormShow gives a drawn number.
    DBEditCompanyName = edit("DBEditCompanyName", "COMPANY_NAME", "任职部门", 40);
    SetTag(DBEditCompanyName, 3);

    DBGrid1 = new TQXNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFieldsData(Query->FieldsData);
    DBGrid1->setDataSource(DS);
    // Ties the grid's layout to this form's object name, the user id and SYS_OPERATION_MAN_TABLE.
    DBGrid1->SetLayoutOwner(objectName(), App().UserID, QStringLiteral("SYS_OPERATION_MAN_TABLE"));

    ListLayout()->addWidget(details);
    // The grid takes all spare height below the detail box.
    ListLayout()->addWidget(DBGrid1, 1);
}

void TOperationManForm::setUpPickers()
{
    // Each entry's `next` is the box after it in the Tab order; for example, marital status hands
    // the focus to education. Table names carry spaces on both sides, which FindPopup trims.
    m_listBoxes = {
        {DBComboEditMarriage, QStringLiteral("EMPLOYEE_MARRIAGE"), QStringLiteral("婚姻状况"),
         QStringLiteral(" QX_EMPLOYEE_MARRIAGE_TABLE "), DBComboEditCultureLevel},
        {DBComboEditCultureLevel, QStringLiteral("EMPLOYEE_CULTURE_LEVEL"), QStringLiteral("文化水平"),
         QStringLiteral(" QX_EMPLOYEE_CULTURE_LEVEL_TABLE "), DBComboEditTechnicPost},
        {DBComboEditTechnicPost, QStringLiteral("EMPLOYEE_TECHNIC_POST"), QStringLiteral("技术职称"),
         QStringLiteral(" QX_EMPLOYEE_TECHNIC_POST_TABLE "), DBComboEditPost},
        {DBComboEditPost, QStringLiteral("EMPLOYEE_POST"), QStringLiteral("员工职务"), QStringLiteral(" QX_EMPLOYEE_POST_TABLE "),
         DBEditHandset},
        {DBComboEditBank, QStringLiteral("EMPLOYEE_BANK"), QStringLiteral("开户银行"), QStringLiteral(" QX_EMPLOYEE_BANK_TABLE "),
         DBEditAccountNumber},
        {DBComboEditDriverType, QStringLiteral("EMPLOYEE_DRIVER_TYPE"), QStringLiteral("准驾车型"),
         QStringLiteral(" QX_EMPLOYEE_DRIVER_TYPE_TABLE "), DBEditDriverCircs},
    };
    for (qsizetype i = 0; i < m_listBoxes.size(); ++i) {
        TQXDBComboEdit *box = m_listBoxes.at(i).edit;
        // The lambdas capture the index and look the entry up on each call rather than holding a
        // reference into m_listBoxes.
        connect(box, &TQXComboEdit::buttonClicked, this,
                [this, i] { RunCommand([this, i] { pickListValue(m_listBoxes.at(i)); }); });
        // Enter in an empty box opens the list; otherwise the focus moves on.
        box->OnSelect = [this, i](bool &keepFocus) {
            const ListBox &list = m_listBoxes.at(i);
            keepFocus = false;
            // The list opens on Enter only while editing and only in a blank box. keepFocus ends
            // up true only when a value was picked, and by then pickListValue has already moved
            // the focus to `next`.
            if (Query->isEditing() && list.edit->text().trimmed().isEmpty())
                RunCommand([&] { keepFocus = pickListValue(list); });
        };
    }

    // Birthday hands the focus to the ID card box, and the licence date to the licence term.
    const QList<QPair<TQXDBComboEdit *, QWidget *>> dateBoxes{{DBComboEditBirthday, DBEditCard},
                                                             {DBComboEditDriverDate, DBEditDriverLimit}};
    for (const auto &[box, next] : dateBoxes) {
        connect(box, &TQXComboEdit::buttonClicked, this, [this, box, next] { RunCommand([this, box, next] { pickDate(box, next); }); });
        box->OnSelect = [this, box, next](bool &keepFocus) {
            keepFocus = false;
            if (Query->isEditing() && box->text().trimmed().isEmpty())
                RunCommand([&] { keepFocus = pickDate(box, next); });
        };
    }
}

void TOperationManForm::FormShow()
{
    RunCommand([this] {
        // Read on every show, before the insert values that depend on it.
        m_numbersGenerated = ReadSwitch(ParameterName::EmployeeNumbering);
    });
    // Drawn numbers come first, then the creation stamps.
    Query->InsertData = EmployeeFields::NewRecordData(m_numbersGenerated);
    if (m_numbersGenerated) {
        // A drawn number is shown, never typed: read-only, blue, out of the Tab order.
        SetTag(DBEditEmployeeId, 3);
        QPalette blue = DBEditEmployeeId->palette();
        blue.setColor(QPalette::Text, Qt::blue);
        DBEditEmployeeId->setPalette(blue);
        Query->ActiveControl = DBEditName->objectName();
    } else {
        // With typed numbers, the number box gets the focus first.
        Query->ActiveControl = DBEditEmployeeId->objectName();
    }
    // Every edit stamps the user name and the working date.
    Query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName}, TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    // Runs last, after InsertData, EditData and ActiveControl are in place.
    TQXTreeListForm::FormShow();
}

// ---- Commands --------------------------------------------------------------------------------

int TOperationManForm::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    // A field name of BIRTHDAY builds a day condition on EMPLOYEE_BIRTHDAY instead of offering a
    // list.
    if (fieldName == QLatin1String("BIRTHDAY")) {
        PickDayCondition(QStringLiteral("EMPLOYEE_BIRTHDAY"), Query->SqlType, &value, &result);
        return 0;
    }
    // Offers the list table of the box whose column matches, with the name trimmed. A field with
    // no list box leaves value and result untouched, and every path returns 0.
    for (const ListBox &list : std::as_const(m_listBoxes)) {
        if (list.column == fieldName) {
            PickListForFind(list.table.trimmed(), value, result, FindFormDialog->window());
            break;
        }
    }
    return 0;
}

void TOperationManForm::PrintList()
{
    // The root prints under the organisation name, and any other node under its department path.
    const QString caption = SelectedId() == RootId ? App().CompanyName : DepartmentPath(SelectedId());
    PrintEmployeeList(*Query, caption, this);
}

// ---- Value boxes -----------------------------------------------------------------------------

bool TOperationManForm::pickListValue(const ListBox &box)
{
    // Outside editing, or when the picker is cancelled, the field and the focus stay as they were.
    if (!Query->isEditing())
        return false;
    TSelectEditForm picker(this);
    picker.SetupList(box.column, box.caption, box.table);
    picker.query()->OpenQuery();
    if (!RunPicker(picker))
        return false;
    // The value goes into the field, and the box shows it through its binding.
    Query->fieldByName(box.column).setAsText(picker.SelectedValue());
    box.next->setFocus();
    return true;
}

bool TOperationManForm::pickDate(TQXDBComboEdit *edit, QWidget *next)
{
    if (!Query->isEditing())
        return false;
    // The box's current text is the starting date; on failure the focus stays in the box.
    if (!PickDateInto(*Query, edit->dataField(), edit->text()))
        return false;
    next->setFocus();
    return true;
}
