/*
 * Base of the vehicle-screen pages that each list one kind of the current vehicle's records. The
 * constructor makes the page widget, its query and its data source, named after Setup::name.
 * Subclasses use the make* pieces and stack to build the layout, set the insert data, and call
 * followRecords. ShowVehicle reloads only when the vehicle changes. loadList builds the select
 * from the table, the vehicle key, the find condition and m_sortTail. followCurrentRecord keeps
 * m_verifyCaption in step with the current record's status and puts it on the screen's check
 * button only while this page is current. Verify picks the status to save from that caption.
 */
#include "vehiclerecordpage.h"

#include "appvalues.h"
#include "captiongrid.h"
#include "programparameters.h"
#include "programswitches.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tcarform.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxdbedit.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// VerifyText also acts as state: Verify compares m_verifyCaption with it to decide which status to
// save.
const QString VerifyText = QStringLiteral("审核");
const QString ResetText = QStringLiteral("重置");

// The vehicle's fields shown above the records, read-only.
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

VehicleRecordPage::VehicleRecordPage(TCarForm &screen, Setup setup)
    : m_screen(screen), m_setup(std::move(setup)), m_verifyCaption(VerifyText)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheet") + m_setup.name);
    // The query and the data source are children of m_widget and are deleted with it.
    m_query = new TQXQuery(m_widget);
    m_query->setObjectName(QStringLiteral("QyCar") + m_setup.name);
    m_query->setDatabaseName(MainDatabaseName);
    m_source = new TQXDataSource(m_widget);
    m_source->setObjectName(QStringLiteral("DSCar") + m_setup.name);
    m_source->setDataSet(m_query);
    m_source->ActiveColor = true;
}

VehicleRecordPage::~VehicleRecordPage()
{
    // The callbacks and the connection capture `this`. Clearing them keeps a query that outlives
    // the page from calling into it.
    m_query->AfterScroll = nullptr;
    m_query->AfterOpen = nullptr;
    QObject::disconnect(m_query, nullptr, m_widget, nullptr);
}

QWidget *VehicleRecordPage::makeHeader()
{
    auto *header = new QWidget(m_widget);
    header->setObjectName(m_setup.name + QStringLiteral("CarHeader"));
    CaptionGrid grid(header, 4, QMargins(4, 2, 4, 2), -1);
    for (const auto &field : HeaderFields) {
        // The header is bound to the screen's vehicle source m_screen.DS, not the page's. Tag 3
        // and no focus keep it display-only; its eight fields fill two rows of four.
        auto *box = new TQXDBEdit(m_screen.DS, QLatin1String(field.field), header);
        box->setObjectName(m_setup.name + QStringLiteral("Car_") + QLatin1String(field.field));
        SetTag(box, 3);
        box->setFocusPolicy(Qt::NoFocus);
        grid.place(QString::fromUtf8(field.caption), box);
    }
    return header;
}

QWidget *VehicleRecordPage::makePanel()
{
    auto *panel = new QWidget(m_widget);
    panel->setObjectName(m_setup.name + QStringLiteral("FieldsPanel"));
    // Each call replaces m_fields, so place() always fills the panel made last, which the assert
    // checks in debug builds.
    m_fields = std::make_unique<CaptionGrid>(panel, 4);
    return panel;
}

QLabel *VehicleRecordPage::place(QWidget *panel, const QString &caption, QWidget *box, QWidget *second)
{
    Q_ASSERT(m_fields && m_fields->layout() == panel->layout());
    return second ? m_fields->place(caption, box, second) : m_fields->place(caption, box);
}

TQXNDBGrid *VehicleRecordPage::makeGrid(const QString &name, const QString &layoutTable,
                                        void (*colours)(const GridCell &, TCellAttr &))
{
    auto *grid = new TQXNDBGrid(m_widget);
    grid->setObjectName(name);
    // The grid is handed the query's FieldsData here, so the page's field definitions should be in
    // place before makeGrid. Its layout is kept under the fixed owner "CarForm", per user and per
    // `layoutTable`.
    grid->SetFieldsData(m_query->FieldsData);
    grid->setDataSource(m_source);
    grid->SetLayoutOwner(QStringLiteral("CarForm"), App().UserID, layoutTable);
    grid->OnApplyCellAttr = colours;
    grid->OrderByFieldsData = true;
    return grid;
}

QPushButton *VehicleRecordPage::makeMoneyButton(const QString &caption, const QString &name,
                                                const std::function<void(const QString &plate)> &open)
{
    auto *button = new QPushButton(caption, m_widget);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, m_widget, [this, open] {
        // `open` receives the screen's current plate, or an empty string when the vehicle query is
        // closed or empty.
        RecordCommands::Run(&m_screen, [this, open] {
            TQXQuery *vehicles = m_screen.Query;
            open(vehicles->isActive() && !vehicles->isEmpty() ? vehicles->fieldByName(QStringLiteral("CAR_ID")).asText()
                                                              : QString());
        });
    });
    return button;
}

void VehicleRecordPage::stack(QWidget *header, QWidget *panel, TQXNDBGrid *grid, QPushButton *button)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    layout->addWidget(panel);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
}

bool VehicleRecordPage::setUpInsertData(const QString &keyField, const QString &prefix,
                                        const QList<QPair<QString, QString>> &workingDates, const QString &numberSwitch,
                                        const QString &numberField, const QString &numberCaption)
{
    // The numbering switch is read once, here. The insert entries follow this order: vehicle key,
    // record key with its prefix, creator, creation date, then each `workingDates` pair, then the
    // open status, the department id and name, and last the number when numbering is on. For
    // example, two pairs add two working-date entries between CREATE_DATE and STATUS.
    m_numbersGenerated = ReadSwitch(numberSwitch);
    TQXQuery *vehicles = m_screen.Query;
    // These entries name the vehicle query as their DataSet and use the same field name as their
    // Value.
    const auto fromVehicle = [vehicles](const char *field, const char *caption) {
        return TInsertData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                           .Value = QLatin1String(field), .DataSet = vehicles, .Kind = QStringLiteral("B")};
    };
    m_query->InsertData = TInsertDataArray{
        fromVehicle("CAR_RECORD_ID", "CAR_RECORD_ID"),
        TInsertData{.FieldName = keyField, .Caption = QStringLiteral("纪录编号"), .Width = 12, .Kind = QStringLiteral("T"),
                    .Prefix = prefix},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
    };
    for (const auto &[field, caption] : workingDates)
        m_query->InsertData.append(TInsertData::workingDate(field, caption));
    m_query->InsertData.append(TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"),
                                           .Value = m_setup.openStatus, .Kind = QStringLiteral("A")});
    m_query->InsertData.append(fromVehicle("COMPANY_ID", "COMPANY_ID"));
    m_query->InsertData.append(fromVehicle("COMPANY_NAME", "部门名称"));
    if (m_numbersGenerated)
        m_query->InsertData.append(
            TInsertData{.FieldName = numberField, .Caption = numberCaption, .Width = 10, .Kind = QStringLiteral("Y")});
    m_query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName},
                         TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    return m_numbersGenerated;
}

void VehicleRecordPage::followRecords()
{
    // Scrolling, opening and each state change (for example entering edit) re-follow the record,
    // so the button's caption and enabled state stay current.
    m_query->AfterScroll = [this] { followCurrentRecord(); };
    m_query->AfterOpen = [this] { followCurrentRecord(); };
    QObject::connect(m_query, &TQXDataset::stateChanged, m_widget, [this] { followCurrentRecord(); });
}

void VehicleRecordPage::followCurrentRecord()
{
    // The caption changes only for the open or the done status; any other status, or an empty
    // list, keeps the previous caption.
    if (m_query->isActive() && !m_query->isEmpty()) {
        const QString status = m_query->fieldByName(QStringLiteral("STATUS")).asText();
        if (status == m_setup.openStatus)
            m_verifyCaption = VerifyText;
        else if (status == m_setup.doneStatus)
            m_verifyCaption = ResetText;
    }
    // Pages share one check button, so only the current page may set it.
    if (m_screen.CurrentPage() != this)
        return;
    m_screen.button_check->setText(m_verifyCaption);
    // The button is enabled only with the verify right and not while a record is being edited.
    m_screen.button_check->setEnabled(m_screen.Rights.verify && !m_query->isEditing());
}

void VehicleRecordPage::Verify()
{
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    // A record showing "审核" is saved as done; any other caption sets it back to open. afterVerify
    // runs before the re-follow so a subclass sees the saved status.
    m_query->VerifyRecord(m_verifyCaption == VerifyText ? m_setup.doneStatus : m_setup.openStatus);
    afterVerify();
    followCurrentRecord();
}

void VehicleRecordPage::ShowVehicle(TQXQuery &vehicles)
{
    // An empty key stands for no vehicle, and loadList then filters on the empty key.
    const QString vehicle = vehicles.isActive() && !vehicles.isEmpty() ? vehicles.fieldByName(QStringLiteral("CAR_RECORD_ID")).asText()
                                                                       : QString();
    // The reload is skipped when the page's current record already belongs to this vehicle. An
    // empty page list always reloads.
    if (m_query->isActive() && !m_query->isEmpty()
        && m_query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() == vehicle)
        return;
    beforeVehicleLoad();
    loadList(vehicle);
}

void VehicleRecordPage::loadList(const QString &vehicle)
{
    // The vehicle is remembered so ApplyFind can reload the same one. The find condition is ANDed
    // after the vehicle filter and m_sortTail comes last, so a non-empty tail must begin with its
    // own space.
    m_vehicle = vehicle;
    QString sql = QStringLiteral("SELECT  *  FROM  ") + m_setup.table + QStringLiteral(" WHERE CAR_RECORD_ID  = ") + sqlText(vehicle);
    if (!m_findCondition.isEmpty())
        sql += QStringLiteral(" AND ") + m_findCondition;
    m_query->CloseQuery();
    m_query->setSql(sql + m_sortTail);
    m_query->OpenQuery();
}

void VehicleRecordPage::FindSetup(TFindFormDialog &dialog)
{
    dialog.SetFieldsData(findFields());
    dialog.BaseSQL = QStringLiteral("SELECT  *  FROM  ") + m_setup.table + QStringLiteral(" WHERE");
    // BaseSQL carries no vehicle filter; ApplyFind keeps the condition and loadList joins it with
    // the vehicle key, so a find stays within the current vehicle.
    dialog.Caption = m_setup.findCaption;
}

void VehicleRecordPage::ApplyFind(const QString &condition)
{
    m_findCondition = condition;
    // The hook runs before the reload so a subclass can change m_sortTail first.
    afterFindChosen();
    loadList(m_vehicle);
}
