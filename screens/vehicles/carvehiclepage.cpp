/*
 * Builds and drives the vehicle page of TCarForm. The constructor lays out the CarFields boxes, a
 * grid and the reminders button, all bound to the screen's own query and data source, and then
 * hooks the pickers. Each picker opens from its combo button, or for the status and purchase date
 * also from Enter in an empty box, and each runs inside RecordCommands::Run. A pick writes to the
 * record only while the vehicle is being edited and the user chose something. The employee,
 * department and category dialogs are created on first use with the screen as parent and are
 * reused afterwards.
 */
#include "carvehiclepage.h"

#include "appvalues.h"
#include "boundcontrols.h"
#include "databaseengine.h"
#include "programrights.h"
#include "datepicking.h"
#include "findpopups.h"
#include "recordcommands.h"
#include "recordpicks.h"
#include "tagproperty.h"
#include "tcarform.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectcartypeform.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectcarawakeform.h"
#include "tselectemployeeform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown when the category picker is given the tree root.
const QString RootRefusal = QStringLiteral("必须选择一个车辆类别节点");

TQXDBComboEdit *comboOf(QWidget *box)
{
    // Yields null for a box that is not a TQXDBComboEdit; the callers pass only combo boxes.
    return qobject_cast<TQXDBComboEdit *>(box);
}

} // namespace

CarVehiclePage::CarVehiclePage(TCarForm &screen) : m_screen(screen)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheetCar"));
    auto *fields = new QWidget(m_widget);
    fields->setObjectName(QStringLiteral("CarFieldsPanel"));
    // The boxes are bound to the screen's data source, so they show the vehicle the screen's query
    // is on.
    Fields = CarFields::Build(screen.DS, fields, true);

    DBGrid1 = new TQXNDBGrid(m_widget);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid uses the query's field data and column order, and its layout is stored per user
    // under SYS_CAR1_TABLE.
    DBGrid1->SetFieldsData(screen.Query->FieldsData);
    DBGrid1->OrderByFieldsData = true;
    DBGrid1->setDataSource(screen.DS);
    DBGrid1->SetLayoutOwner(QStringLiteral("CarForm"), App().UserID, QStringLiteral("SYS_CAR1_TABLE"));

    SpeedButton4 = new QPushButton(QStringLiteral("事务提醒资料"), m_widget);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    screen.DS->SpeedButton4 = SpeedButton4;
    QObject::connect(SpeedButton4, &QPushButton::clicked, m_widget,
                     [this] { RecordCommands::Run(&m_screen, [this] { SpeedButton4Click(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton4);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(fields);
    // Stretch 1 gives the grid all the spare height.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    hookPickers();
}

CarVehiclePage::~CarVehiclePage() = default;

int CarVehiclePage::Key() const
{
    return Qt::Key_A;
}

TQXQuery *CarVehiclePage::PageQuery() const
{
    return m_screen.Query;
}

TQXDataSource *CarVehiclePage::PageSource() const
{
    return m_screen.DS;
}

void CarVehiclePage::Arrange(bool departmentMode)
{
    CarFields::Arrange(Fields, departmentMode);
}

// Without generated numbers, adding starts in the number box and nothing else changes.
void CarVehiclePage::SetNumbering(bool generated)
{
    if (!generated) {
        m_screen.Query->ActiveControl = Fields.OrderId->objectName();
        return;
    }
    SetTag(Fields.OrderId, 2);
    Fields.OrderId->setFocusPolicy(Qt::NoFocus);
    // Both the box and its caption turn blue. The static_cast gives the initializer list a single
    // element type.
    for (QWidget *blue : {static_cast<QWidget *>(Fields.OrderId), Fields.OrderCaption}) {
        QPalette palette = blue->palette();
        palette.setColor(QPalette::Text, Qt::blue);
        palette.setColor(QPalette::WindowText, Qt::blue);
        blue->setPalette(palette);
    }
    m_screen.Query->ActiveControl = Fields.CarId->objectName();
}

void CarVehiclePage::SpeedButton4Click()
{
    TQXQuery &vehicle = *m_screen.Query;
    // With no current vehicle the button does nothing.
    if (!vehicle.isActive() || vehicle.isEmpty())
        return;
    const auto text = [&vehicle](const char *column) { return vehicle.fieldByName(QLatin1String(column)).asText(); };
    TSelectCarAwakeForm dialog(&m_screen);
    // The user's reminder rights are loaded anew on every click.
    dialog.Rights = LoadRights(MainDatabaseName, QStringLiteral("车辆管理"), QStringLiteral("事务提醒资料管理"), App().UserID);
    dialog.EmployeePicker = EmployeePicker();
    dialog.CarRecordId = text("CAR_RECORD_ID");
    dialog.CarName = text("CAR_NAME");
    dialog.CarId = text("CAR_ID");
    dialog.CarDriver = text("CAR_DRIVER_EMPLOYEE");
    // The button comes back when the dialog closes, also after a failure.
    SpeedButton4->setEnabled(false);
    struct Reenable
    {
        QPushButton *button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{SpeedButton4};
    dialog.exec();
}

bool CarVehiclePage::editing() const
{
    return m_screen.Query->isEditing();
}

TSelectEmployeeForm *CarVehiclePage::EmployeePicker()
{
    // The dialog is parented to the screen, and the same instance serves every later pick.
    if (!m_employees)
        m_employees = new TSelectEmployeeForm(&m_screen);
    return m_employees;
}

TSelectDeptForm *CarVehiclePage::DeptPicker()
{
    if (!m_depts) {
        m_depts = new TSelectDeptForm(&m_screen);
        // The department tree gets a fixed root id, and the company name as the root's caption.
        m_depts->RootId = QStringLiteral("G001");
        m_depts->RootName = App().CompanyName;
    }
    return m_depts;
}

TSelectCarTypeForm *CarVehiclePage::CarTypePicker()
{
    if (!m_carTypes)
        m_carTypes = new TSelectCarTypeForm(&m_screen);
    return m_carTypes;
}

void CarVehiclePage::hookPickers()
{
    // A member-function pointer lets one helper wire all five buttons; the pick's result is
    // dropped here.
    const auto onButton = [this](QWidget *box, bool (CarVehiclePage::*pick)()) {
        QObject::connect(comboOf(box), &TQXComboEdit::buttonClicked, &m_screen,
                         [this, pick] { RecordCommands::Run(&m_screen, [this, pick] { (this->*pick)(); }); });
    };
    onButton(Fields.Status, &CarVehiclePage::pickStatus);
    onButton(Fields.Driver, &CarVehiclePage::pickDriver);
    onButton(Fields.Company, &CarVehiclePage::pickDept);
    onButton(Fields.CarType, &CarVehiclePage::pickCarType);
    onButton(Fields.BuyDate, &CarVehiclePage::pickBuyDate);
    // Enter in an empty status or date box opens its picker; otherwise the focus moves on. The
    // status picker moves the focus itself when it chose.
    comboOf(Fields.Status)->OnSelect = [this](bool &keepFocus) {
        keepFocus = false;
        if (editing() && comboOf(Fields.Status)->text().trimmed().isEmpty())
            RecordCommands::Run(&m_screen, [&] { keepFocus = pickStatus(); });
    };
    // Uses chooseBuyDate, which stores the date without moving the focus, unlike the button's
    // pickBuyDate.
    PickOnEmptyEnter(comboOf(Fields.BuyDate), *m_screen.Query, &m_screen, [this] { return chooseBuyDate(); });
}

bool CarVehiclePage::pickStatus()
{
    if (!editing())
        return false;
    TSelectEditForm picker(&m_screen);
    picker.SetupList(QStringLiteral("CAR_STATUS"), QStringLiteral("车辆状态"), QStringLiteral(" QX_CAR_STATUS_TABLE "));
    picker.query()->OpenQuery();
    // On cancel the status is left unchanged.
    if (!RunPicker(picker))
        return false;
    m_screen.Query->fieldByName(QStringLiteral("CAR_STATUS")).setAsText(picker.SelectedValue());
    Fields.Driver->setFocus();
    return true;
}

bool CarVehiclePage::pickDriver()
{
    if (!editing())
        return false;
    TSelectEmployeeForm &picker = *EmployeePicker();
    if (!RunPicker(picker))
        return false;
    // findField may find nothing, in which case the driver is cleared to empty.
    const TQXField *name = picker.listQuery()->findField(QStringLiteral("EMPLOYEE_NAME"));
    TQXQuery &q = *m_screen.Query;
    q.fieldByName(QStringLiteral("CAR_DRIVER_EMPLOYEE")).setAsText(name ? name->asText() : QString());
    // Choosing a driver also sets the vehicle's department to the employee's department.
    q.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(picker.SelectedDeptId);
    q.fieldByName(QStringLiteral("COMPANY_NAME")).setAsText(picker.SelectedDeptName);
    (m_screen.Mode() == TCarForm::DisplayMode::Department ? Fields.CarType : Fields.Company)->setFocus();
    return true;
}

bool CarVehiclePage::pickDept()
{
    if (!editing())
        return false;
    TSelectDeptForm &picker = *DeptPicker();
    // Fails if the picker is cancelled or TakeChosenNode refuses the node; the record then keeps
    // its department.
    if (!RunPicker(picker) || !TakeChosenNode(*m_screen.Query, picker, QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME")))
        return false;
    Fields.Load->setFocus();
    return true;
}

bool CarVehiclePage::pickCarType()
{
    if (!editing())
        return false;
    TSelectCarTypeForm &picker = *CarTypePicker();
    // RunRecordNodePicker refuses the root with RootRefusal.
    if (!RunRecordNodePicker(picker, RootRefusal)
        || !TakeChosenNode(*m_screen.Query, picker, QStringLiteral("CAR_TYPE_ID"), QStringLiteral("CAR_TYPE_NAME")))
        return false;
    Fields.Load->setFocus();
    return true;
}

bool CarVehiclePage::pickBuyDate()
{
    if (!chooseBuyDate())
        return false;
    // Only a pick from the button moves the focus on, to the purchase price.
    Fields.BuyMoney->setFocus();
    return true;
}

bool CarVehiclePage::chooseBuyDate()
{
    if (!editing())
        return false;
    // The box's current text is passed to the calendar as the starting date.
    return PickDateInto(*m_screen.Query, QStringLiteral("CAR_BUY_DATE"), comboOf(Fields.BuyDate)->text());
}
