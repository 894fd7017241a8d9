/*
 * Runs the reminder screen. A fixed list of date ranges sits on the left; on the right are a find
 * line, a grid, the field boxes and a vehicle button, all over the form's query. Choosing a range
 * or finishing a find runs LoadRange. LoadRange joins the screen's condition with the chosen
 * range's date condition for today and reopens the query. FormShow applies a start-up filter
 * through SelectRange. While a reminder is added or edited, the range list is disabled and
 * LoadRange refuses to reload. One lazily created employee picker serves both the field pickers
 * and the find dialog.
 */
#include "tcarawakeform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "findpopups.h"
#include "messageservice.h"
#include "reminderdates.h"
#include "sqldialect.h"
#include "tfindformdialog.h"
#include "tqxfindform.h"
#include "tqxdatasource.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxtreeview.h"
#include "tselectcarshowform.h"
#include "tselectemployeeform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FindLineCaption = QStringLiteral("查找条件：");
const QString NoRange = QStringLiteral("必须选择一个事务提醒日期范围(节点)");
const QString FindBase = QStringLiteral("SELECT * FROM QX_CAR_AWAKE_TABLE  ");
// The item data role that holds each node's range code, which equals its index in
// ReminderDates::Captions().
constexpr int RangeRole = Qt::UserRole + 1;

} // namespace

TCarAwakeForm::TCarAwakeForm(QWidget *owner)
    : TQXDForm(owner),
      TreeView1(new TQXTreeView(Panel1)),
      FindLine(new QLabel(FindLineCaption, Panel1)),
      DBGrid1(new TQXNDBGrid(Panel1)),
      SpeedButton1(new QPushButton(QStringLiteral("车辆资料"), Panel1)),
      FindFormDialog(new TFindFormDialog(this))
{
    setObjectName(QStringLiteral("CarAwakeForm"));
    setWindowTitle(QStringLiteral("事务提醒资料管理窗口"));
    // Only the height depends on the screen: 670 when the screen is wider than 695, otherwise 646.
    // The width stays as the form built it.
    setFixedSize(width(), App().ScreenWidth > 695 ? 670 : 646);
    ComposeName = QStringLiteral("车辆管理");
    ProgramName = QStringLiteral("事务提醒资料管理");
    for (QToolButton *button : {button_First, button_Prior, button_next, button_Last, button_check})
        button->setVisible(true);
    button_check->setText(QStringLiteral("审核"));
    // The status command follows the add right, not the verify right.
    DS->ButtonCheck = nullptr;

    AwakeRecords::SetUpQuery(*Query);

    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setRootIsDecorated(false);
    TreeView1->setItemsExpandable(false);
    TreeView1->setFixedWidth(120);
    const QStringList &captions = ReminderDates::Captions();
    // One top-level node is made per caption, so a node's row equals its code; SelectRange relies
    // on this when it takes topLevelItem(code).
    for (int code = 0; code < captions.size(); ++code) {
        auto *node = new QTreeWidgetItem(TreeView1, QStringList{captions.at(code)});
        node->setData(0, RangeRole, code);
        TreeView1->SetImageIndex(node, 2);
    }
    // No range until one is chosen: the list does not make its first entry current when it
    // takes the focus.
    TreeView1->setCurrentIndex(QModelIndex());
    TreeView1->DataBaseName = MainDatabaseName;
    TreeView1->OnChange = [this](QTreeWidgetItem *node) { TreeView1Change(node); };
    TreeView1->OnCollapsing = [this](QTreeWidgetItem *node) { TreeView1->SetImageIndex(node, 0); };
    TreeView1->HookEvents();

    FindLine->setObjectName(QStringLiteral("FindLine"));
    FindLine->setAlignment(Qt::AlignCenter);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS);
    AwakeRecords::SetUpGrid(*DBGrid1, *Query, QStringLiteral("SYS_CAR_AWAKE_TABLE"));
    auto *fields = new QWidget(Panel1);
    fields->setObjectName(QStringLiteral("FieldsPanel"));
    Fields = AwakeRecords::Build(DS, fields);
    // The pickers receive a callback rather than the picker itself, so the employee picker is
    // built only when one is first needed.
    AwakeRecords::HookPickers(this, *Query, Fields, [this] { return EmployeePicker(); });
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    DS->SpeedButton1 = SpeedButton1;
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { RunCommand([this] { SpeedButton1Click(); }); });

    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = AwakeRecords::ReportTitle;
    FindFormDialog->SetFieldsData(Query->FieldsData);
    FindFormDialog->BaseSQL = FindBase;
    // The find dialog's value popups go through FindFormDialogPopupWindow, which chooses a picker
    // by field name.
    FindFormDialog->PopupWindow = [this](QString &value, QString &result, const QString &fieldName) {
        return FindFormDialogPopupWindow(value, result, fieldName);
    };

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    auto *right = new QVBoxLayout;
    right->addWidget(FindLine);
    right->addWidget(DBGrid1, 1);
    right->addWidget(fields);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(TreeView1);
    layout->addLayout(right, 1);

    // Every state change of the data source reaches DSStateChange, which locks the range list
    // during an edit and keeps the verify button in step with add.
    DS->OnStateChange = [this](TQXDataset::State state) { DSStateChange(state); };
}

TCarAwakeForm::~TCarAwakeForm() = default;

TSelectEmployeeForm *TCarAwakeForm::EmployeePicker()
{
    // The picker is parented to the form. The QPointer clears if the dialog is destroyed, so the
    // next call builds a new one.
    if (!m_employees)
        m_employees = new TSelectEmployeeForm(this);
    return m_employees;
}

int TCarAwakeForm::SelectedRange() const
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    // Returns -1 when no node is current, which is the state after construction because the
    // constructor clears the current index.
    return node ? node->data(0, RangeRole).toInt() : -1;
}

void TCarAwakeForm::SelectRange(int code)
{
    // Out-of-range codes are ignored, including RangeCode's default of -1. Reselecting the node
    // that is already current emits no change, so the range is loaded directly; otherwise the
    // change handler loads it.
    if (code < 0 || code >= TreeView1->topLevelItemCount())
        return;
    QTreeWidgetItem *node = TreeView1->topLevelItem(code);
    if (TreeView1->currentItem() == node)
        RunCommand([this] { LoadRange(); });
    else
        TreeView1->setCurrentItem(node);
}

void TCarAwakeForm::FormShow()
{
    // Automatic values are set before the base show, so reminders added on this screen get no
    // vehicle.
    AwakeRecords::SetAutomaticValues(*Query, AwakeRecords::NoVehicle);
    TQXDForm::FormShow();
    // The verify command shares the add command's enabled state, as the constructor's note on
    // rights requires.
    button_check->setEnabled(button_add->isEnabled());
    // A range is chosen at show only when a start-up filter is set; otherwise the list and grid
    // stay empty until the user picks a range.
    if (!StartUpFilter.isEmpty()) {
        m_condition = StartUpFilter;
        SelectRange(RangeCode);
    }
    TreeView1->setFocus();
}

void TCarAwakeForm::TreeView1Change(QTreeWidgetItem *node)
{
    // Clearing the current node closes the query, so no reminders show without a range.
    if (!node) {
        Query->CloseQuery();
        return;
    }
    RunCommand([this] { LoadRange(); });
}

void TCarAwakeForm::LoadRange()
{
    const int code = SelectedRange();
    // With no range, or while a reminder is being edited, the query is not reopened.
    if (code < 0 || Query->isEditing())
        return;
    // Only the first load after a start-up opening writes the find line; later loads keep whatever
    // a find wrote there.
    if (AtStartUp) {
        AtStartUp = false;
        FindLine->setText(FindLineCaption + QStringLiteral("状态 等于 有效提醒"));
    }
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    // An empty date condition adds nothing, and with neither condition the WHERE clause is left
    // out. For example, the condition "(A)" and dates "D" give "WHERE (A) AND D".
    const QString dates = ReminderDates::of(code, ReminderDates::today()).condition(dialect);
    QStringList conditions;
    if (!m_condition.isEmpty())
        conditions << m_condition;
    if (!dates.isEmpty())
        conditions << dates;
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    Query->CloseQuery();
    Query->setSql(AwakeRecords::SelectHead + where + AwakeRecords::SortTail);
    Query->OpenQuery();
}

void TCarAwakeForm::DSStateChange(TQXDataset::State state)
{
    // No range is loaded under a reminder being added or edited.
    TreeView1->setEnabled(state != TQXDataset::State::Edit && state != TQXDataset::State::Insert);
    button_check->setEnabled(button_add->isEnabled());
}

void TCarAwakeForm::button_findClick()
{
    // A find is refused without a range, because its result is loaded within the selected range.
    if (SelectedRange() < 0) {
        ShowWarning(NoRange);
        return;
    }
    // The dialog's SQL type, colours, input method and base statement are refreshed before every
    // run.
    FindFormDialog->SqlType = Query->SqlType;
    FindFormDialog->Color = QColor::fromRgb(AppValues::Color);
    FindFormDialog->ColorNotOnFocus = QColor::fromRgb(AppValues::EditColor);
    FindFormDialog->ColorOnFocus = QColor::fromRgb(AppValues::ColorOnFocus);
    FindFormDialog->ImeName = App().ImeName;
    FindFormDialog->BaseSQL = FindBase;
    if (!FindFormDialog->Execute())
        return;
    // Choosing all data, or giving no conditions, clears the screen's condition, which also drops
    // a start-up filter. Otherwise the joined conditions are wrapped in parentheses, so the AND
    // with the date condition applies to the whole find.
    m_condition = FindFormDialog->AllData() || FindFormDialog->Conditions().isEmpty()
                      ? QString()
                      : QStringLiteral("(") + FindFormDialog->Conditions().join(QString()) + QLatin1Char(')');
    FindLine->setText(FindLineCaption + FindFormDialog->ConditionText());
    LoadRange();
}

int TCarAwakeForm::FindFormDialogPopupWindow(QString &value, QString &result, const QString &fieldName)
{
    // Fields other than the three named keep the value as typed. The return value is always 0.
    if (fieldName == QLatin1String("AWAKE_NAME"))
        PickListForFind(QStringLiteral("QX_CAR_AWAKE_NAME_TABLE"), value, result, FindFormDialog->window());
    else if (fieldName == QLatin1String("AWAKE_RESULT"))
        PickListForFind(QStringLiteral("QX_CAR_AWAKE_RESULT_TABLE"), value, result, FindFormDialog->window());
    else if (fieldName == QLatin1String("AWAKE_EMPLOYEE_NAME"))
        PickEmployeeForFind(*EmployeePicker(), value, result);
    return 0;
}

void TCarAwakeForm::button_printClick()
{
    AwakeRecords::Print(*Query, {}, this);
}

void TCarAwakeForm::button_checkClick()
{
    // The base verify handling runs first; ChangeStatus then sets the status of the current
    // reminder.
    TQXDForm::button_checkClick();
    AwakeRecords::ChangeStatus(*Query, this);
}

void TCarAwakeForm::SpeedButton1Click()
{
    // Nothing happens without an open query holding a current reminder.
    if (!Query->isActive() || Query->isEmpty())
        return;
    const QString vehicle = Query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText();
    if (vehicle.isEmpty()) {
        ShowWarning(QStringLiteral("该事务里没有车辆信息"));
        return;
    }
    TSelectCarShowForm viewer(this);
    // The viewer loads only the reminder's vehicle, with the key quoted through sqlText.
    viewer.Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE WHERE CAR_RECORD_ID = ") + sqlText(vehicle));
    SpeedButton1->setEnabled(false);
    // The guard re-enables the button when the function leaves by any path, so the button is
    // disabled only while the viewer is open.
    struct Reenable
    {
        QPushButton *button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{SpeedButton1};
    viewer.exec();
}
