#include "carrepairpage.h"

#include "appvalues.h"
#include "carrepaireditor.h"
#include "carrepairfields.h"
#include "carrepairverification.h"
#include "findpopups.h"
#include "programparameters.h"
#include "programswitches.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tcarform.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tselectdeptform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"
#include "tselectrepairtypeform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ListHead = QStringLiteral("SELECT  *  FROM  QX_CAR_REPAIR_TABLE WHERE CAR_RECORD_ID  = ");
const QString VerifyText = QStringLiteral("审核");
const QString Reset = QStringLiteral("重置");

// The vehicle's fields shown above the repairs, read-only.
const struct
{
    const char *field;
    const char *caption;
} HeaderFields[] = {
    {"CAR_ORDER_ID", "车辆编号"},    {"CAR_ID", "车辆牌号"},      {"CAR_NAME", "型号规格"},
    {"CAR_TYPE_NAME", "车辆类别"},   {"CAR_STATUS", "车辆状态"},  {"CAR_DRIVER_EMPLOYEE", "驾驶员"},
    {"COMPANY_NAME", "所属部门"},    {"CAR_BUY_DATE", "购置日期"},
};

} // namespace

CarRepairPage::CarRepairPage(TCarForm &screen) : m_screen(screen)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheetRepair"));
    m_query = new TQXQuery(m_widget);
    m_query->setObjectName(QStringLiteral("QyCarRepair"));
    m_query->setDatabaseName(MainDatabaseName);
    m_source = new TQXDataSource(m_widget);
    m_source->setObjectName(QStringLiteral("DSCarRepair"));
    m_source->setDataSet(m_query);
    m_source->ActiveColor = true;

    CarRepairFields::SetUpQuery(*m_query, CarRepairFields::View::Page);
    CarRepairFields::SetUpChecks(*m_query, CarRepairFields::View::Page);
    Editor = new CarRepairEditor(*m_query, m_source, &screen);
    Editor->EmployeeSetsDept = true;
    layOut();
    RecordCommands::Run(&screen, [this] { setUpNumbering(); });

    m_query->AfterScroll = [this] { followCurrentRepair(); };
    m_query->AfterOpen = [this] { followCurrentRepair(); };
    QObject::connect(m_query, &TQXDataset::stateChanged, m_widget, [this] { followCurrentRepair(); });
}

CarRepairPage::~CarRepairPage()
{
    m_query->AfterScroll = nullptr;
    m_query->AfterOpen = nullptr;
    QObject::disconnect(m_query, nullptr, m_widget, nullptr);
}

int CarRepairPage::Key() const
{
    return Qt::Key_F;
}

void CarRepairPage::layOut()
{
    auto *header = new QWidget(m_widget);
    header->setObjectName(QStringLiteral("RepairCarHeader"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(4, 2, 4, 2);
    int slot = 0;
    for (const auto &field : HeaderFields) {
        auto *box = new TQXDBEdit(m_screen.DS, QLatin1String(field.field), header);
        box->setObjectName(QStringLiteral("RepairCar_") + QLatin1String(field.field));
        SetTag(box, 3);
        box->setFocusPolicy(Qt::NoFocus);
        headerGrid->addWidget(new QLabel(QString::fromUtf8(field.caption), header), slot / 4, 2 * (slot % 4));
        headerGrid->addWidget(box, slot / 4, 2 * (slot % 4) + 1);
        ++slot;
    }

    CarRepairEditor &e = *Editor;
    CarRepairEditor::Boxes &b = e.Fields;
    auto *panel = new QWidget(m_widget);
    panel->setObjectName(QStringLiteral("RepairFieldsPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    slot = 0;
    const auto place = [&](const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(box);
        grid->addWidget(label, slot / 4, 2 * (slot % 4));
        grid->addWidget(box, slot / 4, 2 * (slot % 4) + 1);
        ++slot;
        return label;
    };
    // Created in the order Enter and Tab move through them.
    b.RepairId = e.Edit("DBEditRepairId", "REPAIR_ID", 10, panel);
    b.RepairIdCaption = place(QStringLiteral("维修编号"), b.RepairId);
    b.Date = e.Date("DBComboEditRepairDate", "CAR_REPAIR_DATE", panel);
    place(QStringLiteral("维修日期"), b.Date);
    b.RepairType = e.Combo("DBComboEditRepairType", "REPAIR_TYPE_NAME", 20, false, panel);
    place(QStringLiteral("维修类别"), b.RepairType);
    b.Place = e.Combo("DBComboEditRepairPlace", "CAR_REPAIR_PLACE", 50, true, panel);
    place(QStringLiteral("维修地点"), b.Place);
    b.Part = e.Combo("DBComboEditRepairPart", "CAR_REPAIR_PART", 50, true, panel);
    place(QStringLiteral("维修部位"), b.Part);
    b.Man = e.Combo("DBComboEditRepairMan", "CAR_REPAIR_MAN", 50, true, panel);
    place(QStringLiteral("维修人员"), b.Man);
    b.Hardware = e.Edit("DBEditHardware", "CAR_REPAIR_HARDWARE", 50, panel);
    place(QStringLiteral("维修材料"), b.Hardware);
    b.MaterialMoney = e.Number("DBEditMaterialMoney", "CAR_HARDWARE_MONEY", 12, false, panel);
    place(QStringLiteral("材料费用"), b.MaterialMoney);
    b.LabourMoney = e.Number("DBEditLabourMoney", "CAR_SERVER_MONEY", 12, false, panel);
    place(QStringLiteral("人工费用"), b.LabourMoney);
    b.TotalMoney = e.Number("DBEditRepairMoney", "CAR_REPAIR_MONEY", 12, true, panel);
    place(QStringLiteral("合计费用"), b.TotalMoney);
    b.PaidMoney = e.Number("DBEditPaidMoney", "CAR_REPAIR_PAY_MONEY", 12, true, panel);
    place(QStringLiteral("已付金额"), b.PaidMoney);
    b.UnpaidMoney = e.Number("DBEditUnpaidMoney", "CAR_REPAIR_OWE_MONEY", 12, true, panel);
    b.UnpaidMoney->setFocusPolicy(Qt::StrongFocus);
    place(QStringLiteral("未付金额"), b.UnpaidMoney);
    b.Company = e.Combo("DBComboEditRepairDept", "COMPANY_NAME", 40, false, panel);
    place(QStringLiteral("部门名称"), b.Company);
    b.Employee = e.Combo("DBComboEditRepairEmployee", "EMPLOYEE_NAME", 20, true, panel);
    place(QStringLiteral("经办人员"), b.Employee);
    b.Note = e.Edit("DBEditRepairNote", "NOTE", 160, panel);
    place(QStringLiteral("备注"), b.Note);
    e.AfterDate = b.RepairType;
    e.AfterCompany = b.UnpaidMoney;
    e.AfterEmployee = b.Company;
    e.HookPickers();

    DBGrid4 = new TQXNDBGrid(m_widget);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->SetFieldsData(m_query->FieldsData);
    DBGrid4->setDataSource(m_source);
    DBGrid4->SetLayoutOwner(QStringLiteral("CarForm"), App().UserID, QStringLiteral("SYS_CAR4_TABLE"));
    DBGrid4->OnApplyCellAttr = &CarRepairFields::ApplyRowColours;
    DBGrid4->OrderByFieldsData = true;

    SpeedButton2 = new QPushButton(QStringLiteral("付款资料"), m_widget);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    m_source->SpeedButton2 = SpeedButton2;
    QObject::connect(SpeedButton2, &QPushButton::clicked, m_widget, [this] {
        RecordCommands::Run(&m_screen, [this] {
            const QString plate = m_screen.Query->isActive() && !m_screen.Query->isEmpty()
                ? m_screen.Query->fieldByName(QStringLiteral("CAR_ID")).asText()
                : QString();
            Editor->OpenPayments(plate, m_screen.Rights, SpeedButton2);
        });
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);

    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    layout->addWidget(panel);
    layout->addWidget(DBGrid4, 1);
    layout->addLayout(buttons);
}

void CarRepairPage::setUpNumbering()
{
    m_numbersGenerated = ReadSwitch(ParameterName::RepairNumbering);
    TQXQuery *vehicles = m_screen.Query;
    const auto fromVehicle = [vehicles](const char *field, const char *caption) {
        return TInsertData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                           .Value = QLatin1String(field), .DataSet = vehicles, .Kind = QStringLiteral("B")};
    };
    m_query->InsertData = TInsertDataArray{
        fromVehicle("CAR_RECORD_ID", "CAR_RECORD_ID"),
        TInsertData{.FieldName = QStringLiteral("CAR_REPAIR_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("B")},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData::workingDate(QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("维修日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = CarRepairFields::Open,
                    .Kind = QStringLiteral("A")},
        fromVehicle("COMPANY_ID", "COMPANY_ID"),
        fromVehicle("COMPANY_NAME", "部门名称"),
    };
    if (m_numbersGenerated)
        m_query->InsertData.append(TInsertData{.FieldName = QStringLiteral("REPAIR_ID"), .Caption = QStringLiteral("维修编号"),
                                               .Width = 10, .Kind = QStringLiteral("Y")});
    m_query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName},
                         TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    Editor->ShowNumbering(m_numbersGenerated);
    m_query->ActiveControl = (m_numbersGenerated ? static_cast<QWidget *>(Editor->Fields.Date) : Editor->Fields.RepairId)->objectName();
}

void CarRepairPage::followCurrentRepair()
{
    if (m_query->isActive() && !m_query->isEmpty()) {
        const QString status = m_query->fieldByName(QStringLiteral("STATUS")).asText();
        if (status == CarRepairFields::Open)
            m_verifyCaption = VerifyText;
        else if (status == CarRepairFields::Done)
            m_verifyCaption = Reset;
    }
    if (m_screen.CurrentPage() != this)
        return;
    m_screen.button_check->setText(m_verifyCaption);
    m_screen.button_check->setEnabled(m_screen.Rights.verify && !m_query->isEditing());
}

void CarRepairPage::Verify()
{
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    m_query->VerifyRecord(m_verifyCaption == VerifyText ? CarRepairFields::Done : CarRepairFields::Open);
    BookRepairVerification(*m_query);
    followCurrentRepair();
}

void CarRepairPage::ShowVehicle(TQXQuery &vehicles)
{
    const QString vehicle = vehicles.isActive() && !vehicles.isEmpty() ? vehicles.fieldByName(QStringLiteral("CAR_RECORD_ID")).asText()
                                                                       : QString();
    if (m_query->isActive() && !m_query->isEmpty()
        && m_query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() == vehicle)
        return;
    loadList(vehicle);
}

void CarRepairPage::loadList(const QString &vehicle)
{
    m_vehicle = vehicle;
    QString sql = ListHead + sqlText(vehicle);
    if (!m_findCondition.isEmpty())
        sql += QStringLiteral(" AND ") + m_findCondition;
    m_query->CloseQuery();
    m_query->setSql(sql + QStringLiteral(" ORDER BY CAR_REPAIR_DATE"));
    m_query->OpenQuery();
}

void CarRepairPage::FindSetup(TFindFormDialog &dialog)
{
    dialog.SetFieldsData(CarRepairFields::FindFieldsData(CarRepairFields::View::Page));
    dialog.BaseSQL = QStringLiteral("SELECT  *  FROM  QX_CAR_REPAIR_TABLE WHERE");
    dialog.Caption = QStringLiteral("车辆维修资料");
}

void CarRepairPage::ApplyFind(const QString &condition)
{
    m_findCondition = condition;
    loadList(m_vehicle);
}

bool CarRepairPage::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    if (fieldName == QLatin1String("REPAIR_TYPE_NAME"))
        PickRepairTypeForFind(*Editor->RepairTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("COMPANY_NAME"))
        PickDeptForFind(*Editor->DeptPicker(), QString(), value, result);
    else if (fieldName == QLatin1String("EMPLOYEE_NAME"))
        PickEmployeeForFind(*Editor->EmployeePicker(), value, result);
    else if (fieldName == QLatin1String("MONEY_TYPE_NAME"))
        PickMoneyTypeForFind(*Editor->MoneyTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("CAR_REPAIR_PLACE"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PLACE_TABLE"), value, result);
    else if (fieldName == QLatin1String("CAR_REPAIR_PART"))
        PickListForFind(QStringLiteral("QX_CAR_REPAIR_PART_TABLE"), value, result);
    else
        return false;
    return true;
}
