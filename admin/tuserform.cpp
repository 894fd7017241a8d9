/*
 * Builds the user administration screen on top of the TQXDForm record form. declareQuery sets up
 * the SYS_USER_TABLE query's fields, uniqueness check and insert and edit defaults; the
 * constructor then puts the list page and a UserRightsPage, both working on the same Query and DS,
 * into a TQXPageControl. FormShow opens the query and loads the rights page's groups. The record
 * buttons are overridden to keep the system user from being stopped or deleted, to check the name
 * width before a save and to announce the default password after an insert. State and tab changes
 * adjust the movement keys, the ID edit and the buttons, and FormClose purges rows of deleted
 * users.
 */
#include "tuserform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "gbklengthvalidator.h"
#include "gbkwidth.h"
#include "messageservice.h"
#include "passwordhash.h"
#include "querysearchtarget.h"
#include "schemadefinition.h"
#include "tablestatements.h"
#include "tagproperty.h"
#include "tfindsimpleformdialog.h"
#include "tqxchild.h"
#include "tqxdatasource.h"
#include "tqxdbcombobox.h"
#include "tqxdbedit.h"
#include "tqxfield.h"
#include "tqxfindsimpleform.h"
#include "tqxndbgrid.h"
#include "tqxpagecontrol.h"
#include "tqxquery.h"
#include "uihelpers.h"
#include "userlistreport.h"
#include "userrightspage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Stored values of the SYS_USER flag; isSystemUserRow and the grid colouring compare the field's
// text against Yes.
const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
// STOP_RIGHT values, matching the status column's KeyField list and the combo box items.
const QString Valid = QStringLiteral("有效");
const QString Stopped = QStringLiteral("停用");

// Per-user tables: rights and the grid layouts.
const QStringList UserTables{
    QStringLiteral("SYS_RIGHT_TABLE"),        QStringLiteral("SYS_CAR_AWAKE_TABLE"),
    QStringLiteral("SYS_SELECT_CAR_AWAKE_TABLE"), QStringLiteral("SYS_CAR1_TABLE"),
    QStringLiteral("SYS_CAR2_TABLE"),         QStringLiteral("SYS_CAR3_TABLE"),
    QStringLiteral("SYS_CAR4_TABLE"),         QStringLiteral("SYS_SELECT_WORK_MONEY_TABLE"),
    QStringLiteral("SYS_MONEY_INTO_OUT_TABLE"), QStringLiteral("SYS_CAR_REPAIR_TABLE"),
    QStringLiteral("SYS_CAR_WORK_TABLE"),     QStringLiteral("SYS_SELECT_REPAIR_MONEY_TABLE"),
    QStringLiteral("SYS_OPERATION_MAN_TABLE")};

// The ten columns of SYS_USER_TABLE, all written on insert and update.
const QStringList UserColumns{"USE_ID",      "USE_NAME",    "USE_PASSWORD", "SYS_USER",  "STOP_RIGHT",
                              "NOTE",        "CREATE_NAME", "EDIT_NAME",    "CREATE_DATE", "EDIT_DATE"};

} // namespace

// Hashed into every new row by AfterInsert and shown to the operator after a successful insert.
const QString TUserForm::DefaultPassword = QStringLiteral("926");

int TUserForm::maxNameWidth()
{
    // Read from the shipped schema on each call, so the edit's max length, its validator and the
    // save check all use the same figure.
    return SchemaDefinition::shipped().column(QStringLiteral("SYS_USER_TABLE"), QStringLiteral("USE_NAME"))->width;
}

// declareQuery must run before the pages are built, because the grid copies Query->FieldsData and
// the rights page is handed Query.
TUserForm::TUserForm(QWidget *owner) : TQXDForm(owner)
{
    setObjectName(QStringLiteral("UserForm"));
    setWindowTitle(QStringLiteral("用户管理"));
    declareQuery();

    PageControl1 = new TQXPageControl(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->DataSource1 = DS;
    PageControl1->QyMaster = Query;
    PageControl1->addTab(buildListPage(), QStringLiteral("用户列表"));
    RightsPage = new UserRightsPage(Query, QXChild, PageControl1);
    RightsPage->setObjectName(QStringLiteral("RightsPage"));
    PageControl1->addTab(RightsPage, QStringLiteral("用户权限"));
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    // Tab 0 is the list page; pageChanged enables the record buttons only there.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TUserForm::pageChanged);

    // Every data-set state change updates the movement keys and, in Edit, locks the ID edit.
    DS->OnStateChange = [this](TQXDataset::State state) { stateChanged(state); };
}

void TUserForm::declareQuery()
{
    Query->setTableName(QStringLiteral("SYS_USER_TABLE"));
    // Updates and deletes are keyed on USE_ID alone, which is why the ID cannot be edited once a
    // row is stored.
    Query->UpdateSQL = TableStatements("SYS_USER_TABLE", UserColumns, {"USE_ID"});

    // SYS_USER and USE_PASSWORD are declared but hidden, so the grid shows neither the flag nor
    // the hash.
    Query->FieldsData = {
        TFieldsData{.FieldName = "USE_ID", .Caption = "用户编号", .FindKind = "T", .Required = true},
        TFieldsData{.FieldName = "USE_NAME", .Caption = "用户姓名", .FindKind = "T", .Required = true},
        TFieldsData{.FieldName = "SYS_USER", .Caption = "是否系统用户", .Visible = false},
        TFieldsData{.FieldName = "STOP_RIGHT", .Caption = "用户状态", .KeyField = "有效;停用", .FindKind = "B"},
        TFieldsData{.FieldName = "NOTE", .Caption = "备注", .FindKind = "T"},
        TFieldsData{.FieldName = "CREATE_NAME", .Caption = "建档人员", .FindKind = "T"},
        TFieldsData{.FieldName = "CREATE_DATE", .Caption = "建档日期", .DataKind = "D", .FindKind = "D"},
        TFieldsData{.FieldName = "EDIT_NAME", .Caption = "修改人员", .FindKind = "T"},
        TFieldsData{.FieldName = "EDIT_DATE", .Caption = "修改日期", .DataKind = "D", .FindKind = "D"},
        TFieldsData{.FieldName = "USE_PASSWORD", .Caption = "用户口令", .Visible = false},
    };

    // Declares USE_ID as unique, with 用户编号重复 as the message when a duplicate is found.
    TCheckData unique;
    unique.SqlHead = QStringLiteral("SELECT USE_ID FROM SYS_USER_TABLE WHERE ");
    unique.Items = {TCheckItem{.FieldName = "USE_ID", .ColumnName = "USE_ID"}};
    unique.Message = QStringLiteral("用户编号重复");
    unique.TriggerField = QStringLiteral("USE_ID");
    unique.Unique = true;
    Query->CheckData = {unique};

    Query->InsertData = {
        TInsertData{.FieldName = "CREATE_NAME", .Caption = "建档人员", .Value = App().UserName, .Kind = "A"},
        TInsertData::workingDate("CREATE_DATE", "建档日期"),
        TInsertData{.FieldName = "STOP_RIGHT", .Caption = "用户状态", .Value = Valid, .Kind = "A"},
        TInsertData{.FieldName = "SYS_USER", .Caption = "是否系统用户", .Value = No, .Kind = "A"},
    };
    // App().UserName is read here, at construction, and stored as the value written on each edit.
    Query->EditData = {TEditData{"EDIT_NAME", App().UserName}, TEditData::workingDate("EDIT_DATE")};

    // The default password is stored hashed, with a salt of its own for every new user.
    Query->AfterInsert = [this] {
        Query->fieldByName(QStringLiteral("USE_PASSWORD")).setValue(HashPassword(DefaultPassword));
    };
}

QWidget *TUserForm::buildListPage()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("ListPage"));
    // Makes a data-aware edit bound to field, gives it the object name that ActiveControl later
    // refers to, and adds it with its label as one form row.
    const auto addEdit = [this, page](QFormLayout *fields, const char *name, const QString &caption, const QString &field) {
        auto *edit = new TQXDBEdit(DS, field, page);
        edit->setObjectName(QLatin1String(name));
        fields->addRow(new QLabel(caption, page), edit);
        return edit;
    };
    auto *fields = new QFormLayout;
    DBEditUserId = addEdit(fields, "DBEditUserId", QStringLiteral("用户编号"), QStringLiteral("USE_ID"));
    // Six characters, as the edit counts them.
    DBEditUserId->setMaxLength(6);
    DBEditUserName = addEdit(fields, "DBEditUserName", QStringLiteral("用户姓名"), QStringLiteral("USE_NAME"));
    // The max length limits characters while the GbkLengthValidator limits the GBK width, where a
    // CJK character takes two bytes; so a name of CJK characters reaches the width limit at half
    // the character count.
    DBEditUserName->setMaxLength(maxNameWidth());
    DBEditUserName->setValidator(new GbkLengthValidator(maxNameWidth(), false, DBEditUserName));
    DBComboBoxStatus = new TQXDBComboBox(DS, QStringLiteral("STOP_RIGHT"), page);
    DBComboBoxStatus->setObjectName(QStringLiteral("DBComboBoxStatus"));
    DBComboBoxStatus->addItems({Valid, Stopped});
    fields->addRow(new QLabel(QStringLiteral("用户状态"), page), DBComboBoxStatus);
    DBEditNote = addEdit(fields, "DBEditNote", QStringLiteral("备注"), QStringLiteral("NOTE"));

    DBGrid1 = new TQXNDBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetFieldsData(Query->FieldsData);
    DBGrid1->setDataSource(DS);
    // System users: light green rows with black text, green text in the selected row.
    DBGrid1->OnApplyCellAttr = [](const GridCell &cell, TCellAttr &attr) {
        const TQXField *flag = cell.dataSet ? cell.dataSet->findField(QStringLiteral("SYS_USER")) : nullptr;
        if (!flag || cell.dataSet->value(cell.row, flag->index()).toString() != Yes)
            return;
        attr.Background = QColor(200, 255, 214);
        attr.FontColor = cell.selected ? QColor(0x00, 0xFF, 0x40) : QColor(Qt::black);
    };

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(DBGrid1, 1);
    return page;
}

void TUserForm::FormShow()
{
    // The base FormShow runs first; the rights and buttons it sets are then overridden here.
    TQXDForm::FormShow();
    // The user screen's commands do not depend on the rights table.
    Rights.add = true;
    Rights.print = true;
    SetupDataSource(*DS);
    button_add->setEnabled(true);
    button_edit->setEnabled(true);
    button_delete->setEnabled(true);
    button_print->setEnabled(true);
    // Hooked, opened and loaded in this order, then stateChanged brings the controls in line with
    // the state the query opened in.
    PageControl1->Hook();
    Query->OpenQuery();
    RightsPage->LoadGroups();
    stateChanged(Query->state());
}

void TUserForm::stateChanged(TQXDataset::State state)
{
    const bool editing = state == TQXDataset::State::Edit || state == TQXDataset::State::Insert;
    // While editing or inserting only Enter moves between controls; while browsing the up and down
    // keys move as well.
    QXChild->Options = editing ? TQXChild::TMoveOptions(TQXChild::moEnter)
                               : TQXChild::TMoveOptions(TQXChild::moEnter) | TQXChild::moUpDn;
    // Only Edit locks the ID; in Insert it stays writable so a new ID can be typed.
    if (state == TQXDataset::State::Edit) {
        DBEditUserId->setReadOnly(true);
        colorControl(DBEditUserId->objectName(), DS->BrowseColor);
    }
}

void TUserForm::pageChanged(int page)
{
    const bool listPage = page == 0;
    // Every record button is disabled first, so the rights page gets none; save and cancel are not
    // re-enabled here.
    for (QToolButton *button : {button_add, button_edit, button_delete, button_save, button_cancel, button_find, button_print})
        button->setEnabled(false);
    if (!listPage)
        return;
    button_add->setEnabled(Rights.add);
    // Edit and delete follow the add right, which FormShow sets to true.
    button_edit->setEnabled(Rights.add);
    button_delete->setEnabled(Rights.add);
    button_find->setEnabled(true);
    button_print->setEnabled(Rights.print);
}

void TUserForm::button_addClick()
{
    // Names the control to be focused when the new row opens.
    Query->ActiveControl = QStringLiteral("DBEditUserId");
    TQXDForm::button_addClick();
}

// The user ID cannot change once stored: editing starts in the name.
void TUserForm::button_editClick()
{
    Query->ActiveControl = QStringLiteral("DBEditUserName");
    TQXDForm::button_editClick();
}

bool TUserForm::isSystemUserRow() const
{
    return Query->fieldByName(QStringLiteral("SYS_USER")).asText() == Yes;
}

void TUserForm::button_saveClick()
{
    // A save while neither editing nor inserting goes straight to the base form.
    if (!Query->isEditing()) {
        TQXDForm::button_saveClick();
        return;
    }
    // Checks the combo box text rather than the field, so a stop chosen but not yet posted is
    // caught; both are reset to 有效 and nothing is saved.
    if (isSystemUserRow() && DBComboBoxStatus->currentText() == Stopped) {
        ShowWarning(QStringLiteral("该用户是系统管理员,不能被停用"));
        Query->fieldByName(QStringLiteral("STOP_RIGHT")).setAsText(Valid);
        DBComboBoxStatus->setCurrentText(Valid);
        return;
    }
    // Example: if the width were 10, a trimmed name of five two-byte characters passes and one of
    // six is refused.
    if (gbkWidth(DBEditUserName->text().trimmed()) > maxNameWidth()) {
        ShowWarning(QStringLiteral("数据太大,不能保存数据"));
        DBEditUserName->setFocus();
        return;
    }
    // The state is read before the base save, which leaves insert state, so the password message
    // goes only to a new user that was saved.
    const bool inserting = Query->state() == TQXDataset::State::Insert;
    TQXDForm::button_saveClick();
    if (inserting && Query->SaveOK())
        ShowWarning(QStringLiteral("新用户的口令是: ") + DefaultPassword + QStringLiteral(" "));
}

void TUserForm::button_deleteClick()
{
    // Nothing to delete when the query is closed or has no rows.
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (isSystemUserRow()) {
        ShowWarning(QStringLiteral("该用户是系统管理员，不能被删除"));
        return;
    }
    // The ID is taken while the cursor still points at the row, before the base delete removes it.
    const QString userId = Query->fieldByName(QStringLiteral("USE_ID")).asText();
    TQXDForm::button_deleteClick();
    if (!Query->SaveOK())
        return;
    // The user's rights go with him; a failure leaves them for the clean-up on close.
    try {
        DatabaseEngine::byName(MainDatabaseName).run(QStringLiteral("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = ?"), {userId});
    } catch (const std::exception &) {
    }
}

void TUserForm::button_findClick()
{
    TFindSimpleFormDialog find(this);
    find.Caption = QStringLiteral("用户");
    find.SqlType = Query->SqlType;
    find.SetFieldsData(Query->FieldsData);
    if (!find.Execute())
        return;
    // All data lists every user; otherwise the dialog's condition follows WHERE; both are sorted
    // by ID.
    const QString sql = find.AllData()
                            ? QStringLiteral("SELECT * FROM SYS_USER_TABLE ") + QStringLiteral(" ORDER BY USE_ID")
                            : QStringLiteral("SELECT * FROM SYS_USER_TABLE WHERE ") + find.Condition()
                                  + QStringLiteral(" ORDER BY USE_ID");
    QuerySearchTarget target(*Query);
    RunSearch(target, sql);
}

void TUserForm::button_printClick()
{
    // Printing needs an open query, since the report reads its rows.
    if (!Query->isActive())
        return;
    PrintUserList(*Query, this);
}

void TUserForm::FormClose()
{
    // The base close runs first; then each table in UserTables loses the rows whose USE_ID is no
    // longer in SYS_USER_TABLE, including rights left by a failed delete.
    TQXDForm::FormClose();
    // Rows of users that no longer exist; failures are left for the next time.
    for (const QString &table : UserTables)
        ExecuteSQL(MainDatabaseName,
                   "DELETE FROM " + table + " WHERE NOT (USE_ID IN(SELECT USE_ID FROM SYS_USER_TABLE))");
}
