#include "carworkpage.h"

#include "appvalues.h"
#include "carworkeditor.h"
#include "carworkfields.h"
#include "chooseone.h"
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
#include "tselectworktypeform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ListHead = QStringLiteral("SELECT  *  FROM  QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID  = ");
const QString VerifyCaptionText = QStringLiteral("审核");
const QString Reset = QStringLiteral("重置");

// The vehicle's fields shown above the tasks, read-only.
const struct
{
    const char *field;
    const char *caption;
} HeaderFields[] = {
    {"CAR_ORDER_ID", "车辆编号"},    {"CAR_ID", "车辆牌号"},      {"CAR_NAME", "型号规格"},
    {"CAR_TYPE_NAME", "车辆类别"},   {"CAR_STATUS", "车辆状态"},  {"CAR_DRIVER_EMPLOYEE", "驾驶员"},
    {"COMPANY_NAME", "所属部门"},    {"CAR_BUY_DATE", "购置日期"},
};

// The work sort chooser; cancelled, `tail` is kept.
void askWorkSort(QString &tail)
{
    const int chosen = ChooseOne(QStringLiteral("排序选择窗口"),
                                 {QStringLiteral("按单据编号排序"), QStringLiteral("按起始日期排序"), QStringLiteral("按结束日期排序")});
    const QString tails[] = {QStringLiteral(" ORDER BY WORK_ID"), QStringLiteral(" ORDER BY WORK_START_DATE,WORK_ID"),
                             QStringLiteral(" ORDER BY WORK_END_DATE,WORK_ID")};
    if (chosen >= 1 && chosen <= 3)
        tail = tails[chosen - 1];
}

} // namespace

CarWorkPage::CarWorkPage(TCarForm &screen) : m_screen(screen)
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("TabSheetWork"));
    m_query = new TQXQuery(m_widget);
    m_query->setObjectName(QStringLiteral("QyCarWork"));
    m_query->setDatabaseName(MainDatabaseName);
    m_source = new TQXDataSource(m_widget);
    m_source->setObjectName(QStringLiteral("DSCarWork"));
    m_source->setDataSet(m_query);
    m_source->ActiveColor = true;

    CarWorkFields::SetUpQuery(*m_query, CarWorkFields::View::Page);
    CarWorkFields::SetUpChecks(*m_query, CarWorkFields::View::Page);
    Editor = new CarWorkEditor(*m_query, m_source, &screen);
    layOut();
    RecordCommands::Run(&screen, [this] { setUpNumbering(); });

    m_query->AfterScroll = [this] { followCurrentTask(); };
    m_query->AfterOpen = [this] { followCurrentTask(); };
    QObject::connect(m_query, &TQXDataset::stateChanged, m_widget, [this] { followCurrentTask(); });
}

CarWorkPage::~CarWorkPage()
{
    m_query->AfterScroll = nullptr;
    m_query->AfterOpen = nullptr;
    QObject::disconnect(m_query, nullptr, m_widget, nullptr);
}

int CarWorkPage::Key() const
{
    return Qt::Key_E;
}

void CarWorkPage::layOut()
{
    auto *header = new QWidget(m_widget);
    header->setObjectName(QStringLiteral("WorkCarHeader"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(4, 2, 4, 2);
    int slot = 0;
    for (const auto &field : HeaderFields) {
        auto *box = new TQXDBEdit(m_screen.DS, QLatin1String(field.field), header);
        box->setObjectName(QStringLiteral("WorkCar_") + QLatin1String(field.field));
        SetTag(box, 3);
        box->setFocusPolicy(Qt::NoFocus);
        headerGrid->addWidget(new QLabel(QString::fromUtf8(field.caption), header), slot / 4, 2 * (slot % 4));
        headerGrid->addWidget(box, slot / 4, 2 * (slot % 4) + 1);
        ++slot;
    }

    CarWorkEditor &e = *Editor;
    CarWorkEditor::Boxes &b = e.Fields;
    auto *panel = new QWidget(m_widget);
    panel->setObjectName(QStringLiteral("WorkFieldsPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    slot = 0;
    const auto place = [&](const QString &caption, QWidget *box, QWidget *second = nullptr) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(box);
        grid->addWidget(label, slot / 4, 2 * (slot % 4));
        if (second) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(2);
            pair->addWidget(box, 3);
            pair->addWidget(second, 2);
            grid->addLayout(pair, slot / 4, 2 * (slot % 4) + 1);
        } else {
            grid->addWidget(box, slot / 4, 2 * (slot % 4) + 1);
        }
        ++slot;
        return label;
    };
    // Created in the order Enter and Tab move through them.
    b.WorkId = e.Edit("DBEditWorkId", "WORK_ID", 10, panel);
    b.WorkIdCaption = place(QStringLiteral("工作编号"), b.WorkId);
    b.StartDate = e.Date("DBComboEditStartDate", "WORK_START_DATE", panel);
    b.StartTime = e.Time("DBEditStartTime", "WORK_START_TIME", panel);
    place(QStringLiteral("起始时间"), b.StartDate, b.StartTime);
    b.EndDate = e.Date("DBComboEditEndDate", "WORK_END_DATE", panel);
    b.EndTime = e.Time("DBEditEndTime", "WORK_END_TIME", panel);
    place(QStringLiteral("结束时间"), b.EndDate, b.EndTime);
    b.WorkType = e.Combo("DBComboEditWorkType", "WORK_TYPE_NAME", 20, false, panel);
    place(QStringLiteral("工作类别"), b.WorkType);
    b.Place = e.Combo("DBComboEditPlace", "WORK_PLACE", 20, true, panel);
    place(QStringLiteral("工作地点"), b.Place);
    b.WorkCompany = e.Combo("DBComboEditWorkCompany", "WORK_COMPANY", 50, true, panel);
    place(QStringLiteral("工作单位"), b.WorkCompany);
    b.Content = e.Edit("DBEditContent", "WORK_CONTENT", 50, panel);
    place(QStringLiteral("工作任务"), b.Content);
    b.Man = e.Edit("DBEditMan", "WORK_RELATION_MAN", 20, panel);
    place(QStringLiteral("联系人员"), b.Man);
    b.Phone = e.Edit("DBEditPhone", "WORK_RELATION_PHONE", 20, panel);
    place(QStringLiteral("联系电话"), b.Phone);
    b.Price = e.Number("DBEditPrice", "WORK_PRICE", false, panel);
    place(QStringLiteral("收费单价"), b.Price);
    b.Number = e.Number("DBEditNumber", "WORK_NUMBER", false, panel);
    place(QStringLiteral("工作次数"), b.Number);
    b.Money = e.Number("DBEditMoney", "WORK_MONEY", false, panel);
    place(QStringLiteral("收费金额"), b.Money);
    b.PayMoney = e.Number("DBEditPayMoney", "WORK_PAY_MONEY", true, panel);
    place(QStringLiteral("已收金额"), b.PayMoney);
    b.OweMoney = e.Number("DBEditOweMoney", "WORK_OWE_MONEY", true, panel);
    place(QStringLiteral("未收金额"), b.OweMoney);
    b.Company = e.Combo("DBComboEditWorkDept", "COMPANY_NAME", 40, false, panel);
    place(QStringLiteral("部门名称"), b.Company);
    b.Note = e.Edit("DBEditWorkNote", "NOTE", 160, panel);
    place(QStringLiteral("备注"), b.Note);
    e.AfterEndDate = b.WorkType;
    e.AfterPlace = b.WorkCompany;
    e.AfterCompany = b.Note;
    e.HookPickers();

    DBGrid3 = new TQXNDBGrid(m_widget);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->SetFieldsData(m_query->FieldsData);
    DBGrid3->setDataSource(m_source);
    DBGrid3->SetLayoutOwner(QStringLiteral("CarForm"), App().UserID, QStringLiteral("SYS_CAR3_TABLE"));
    DBGrid3->OnApplyCellAttr = &CarWorkFields::ApplyRowColours;
    DBGrid3->OrderByFieldsData = true;

    SpeedButton3 = new QPushButton(QStringLiteral("收款资料"), m_widget);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    m_source->SpeedButton3 = SpeedButton3;
    QObject::connect(SpeedButton3, &QPushButton::clicked, m_widget, [this] {
        RecordCommands::Run(&m_screen, [this] {
            const QString plate = m_screen.Query->isActive() && !m_screen.Query->isEmpty()
                ? m_screen.Query->fieldByName(QStringLiteral("CAR_ID")).asText()
                : QString();
            Editor->OpenReceipts(plate, m_screen.Rights, SpeedButton3);
        });
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton3);

    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(header);
    layout->addWidget(panel);
    layout->addWidget(DBGrid3, 1);
    layout->addLayout(buttons);
}

void CarWorkPage::setUpNumbering()
{
    m_numbersGenerated = ReadSwitch(ParameterName::WorkNumbering);
    TQXQuery *vehicles = m_screen.Query;
    const auto fromVehicle = [vehicles](const char *field, const char *caption) {
        return TInsertData{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption),
                           .Value = QLatin1String(field), .DataSet = vehicles, .Kind = QStringLiteral("B")};
    };
    m_query->InsertData = TInsertDataArray{
        fromVehicle("CAR_RECORD_ID", "CAR_RECORD_ID"),
        TInsertData{.FieldName = QStringLiteral("CAR_WORK_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("C")},
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData::workingDate(QStringLiteral("WORK_START_DATE"), QStringLiteral("起始日期")),
        TInsertData::workingDate(QStringLiteral("WORK_END_DATE"), QStringLiteral("结束日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = CarWorkFields::Open,
                    .Kind = QStringLiteral("A")},
        fromVehicle("COMPANY_ID", "COMPANY_ID"),
        fromVehicle("COMPANY_NAME", "部门名称"),
    };
    if (m_numbersGenerated)
        m_query->InsertData.append(TInsertData{.FieldName = QStringLiteral("WORK_ID"), .Caption = QStringLiteral("工作编号"),
                                               .Width = 10, .Kind = QStringLiteral("Y")});
    m_query->EditData = {TEditData{QStringLiteral("EDIT_NAME"), App().UserName},
                         TEditData::workingDate(QStringLiteral("EDIT_DATE"))};
    Editor->ShowNumbering(m_numbersGenerated);
    m_query->ActiveControl = (m_numbersGenerated ? static_cast<QWidget *>(Editor->Fields.StartDate) : Editor->Fields.WorkId)->objectName();
}

bool CarWorkPage::shown() const
{
    return m_screen.CurrentPage() == this;
}

void CarWorkPage::followCurrentTask()
{
    if (m_query->isActive() && !m_query->isEmpty()) {
        const QString status = m_query->fieldByName(QStringLiteral("STATUS")).asText();
        if (status == CarWorkFields::Open)
            m_verifyCaption = VerifyCaptionText;
        else if (status == CarWorkFields::Done)
            m_verifyCaption = Reset;
    }
    if (!shown())
        return;
    m_screen.button_check->setText(m_verifyCaption);
    m_screen.button_check->setEnabled(m_screen.Rights.verify && !m_query->isEditing());
}

void CarWorkPage::Verify()
{
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    m_query->VerifyRecord(m_verifyCaption == VerifyCaptionText ? CarWorkFields::Done : CarWorkFields::Open);
    followCurrentTask();
}

void CarWorkPage::ShowVehicle(TQXQuery &vehicles)
{
    const QString vehicle = vehicles.isActive() && !vehicles.isEmpty() ? vehicles.fieldByName(QStringLiteral("CAR_RECORD_ID")).asText()
                                                                       : QString();
    if (m_query->isActive() && !m_query->isEmpty()
        && m_query->fieldByName(QStringLiteral("CAR_RECORD_ID")).asText() == vehicle)
        return;
    if (m_sortTail.isEmpty()) {
        if (!m_query->isActive()) {
            m_query->setSql(ListHead + QStringLiteral("'CAR_RECORD_ID'"));
            m_query->OpenQuery();
        }
        askWorkSort(m_sortTail);
    }
    loadList(vehicle);
}

void CarWorkPage::loadList(const QString &vehicle)
{
    m_vehicle = vehicle;
    QString sql = ListHead + sqlText(vehicle);
    if (!m_findCondition.isEmpty())
        sql += QStringLiteral(" AND ") + m_findCondition;
    m_query->CloseQuery();
    m_query->setSql(sql + m_sortTail);
    m_query->OpenQuery();
}

void CarWorkPage::FindSetup(TFindFormDialog &dialog)
{
    dialog.SetFieldsData(CarWorkFields::FindFieldsData(CarWorkFields::View::Page));
    dialog.BaseSQL = QStringLiteral("SELECT  *  FROM  QX_CAR_WORK_TABLE WHERE");
    dialog.Caption = QStringLiteral("车辆工作任务");
}

void CarWorkPage::ApplyFind(const QString &condition)
{
    m_findCondition = condition;
    askWorkSort(m_sortTail);
    loadList(m_vehicle);
}

bool CarWorkPage::FindPopup(QString &value, QString &result, const QString &fieldName)
{
    if (fieldName == QLatin1String("WORK_TYPE_NAME"))
        PickWorkTypeForFind(*Editor->WorkTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("COMPANY_NAME"))
        PickDeptForFind(*Editor->DeptPicker(), QString(), value, result);
    else if (fieldName == QLatin1String("EMPLOYEE_NAME"))
        PickEmployeeForFind(*Editor->EmployeePicker(), value, result);
    else if (fieldName == QLatin1String("MONEY_TYPE_NAME"))
        PickMoneyTypeForFind(*Editor->MoneyTypePicker(), QString(), value, result);
    else if (fieldName == QLatin1String("WORK_PLACE"))
        PickListForFind(QStringLiteral("QX_WORK_PLACE_TABLE"), value, result);
    else if (fieldName == QLatin1String("WORK_COMPANY"))
        PickListForFind(QStringLiteral("QX_WORK_COMPANY_TABLE"), value, result);
    else
        return false;
    return true;
}
