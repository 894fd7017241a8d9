#include "carrepaireditor.h"

#include "appvalues.h"
#include "datepicking.h"
#include "findpopups.h"
#include "messageservice.h"
#include "recordcommands.h"
#include "repairamounts.h"
#include "tagproperty.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"
#include "tselectrepairmneyeditform.h"
#include "tselectrepairtypeform.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString NoRepairForPayments = QStringLiteral("没有车辆维修保养纪录，不能有付款纪录");
const QString NoCategoryNode = QStringLiteral("必须选择一个维修类别节点");

void makeBlue(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    widget->setPalette(palette);
}

} // namespace

CarRepairEditor::CarRepairEditor(TQXQuery &repairs, TQXDataSource *source, QWidget *window)
    : QObject(window), m_repairs(repairs), m_source(source), m_window(window)
{
}

CarRepairEditor::~CarRepairEditor() = default;

TQXDBEdit *CarRepairEditor::Edit(const char *name, const char *field, int maxLength, QWidget *parent)
{
    auto *box = new TQXDBEdit(m_source, QLatin1String(field), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

TQXDBComboEdit *CarRepairEditor::Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent)
{
    auto *box = new TQXDBComboEdit(m_source, QLatin1String(field), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setButtonWidth(19);
    if (!typed)
        SetTag(box, 2);
    return box;
}

TQXDBEdit *CarRepairEditor::Number(const char *name, const char *field, int maxLength, bool readOnly, QWidget *parent)
{
    TQXDBEdit *box = Edit(name, field, maxLength, parent);
    box->setEditType(etFloat);
    if (readOnly) {
        SetTag(box, 2);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

TQXDBComboEdit *CarRepairEditor::Date(const char *name, const char *field, QWidget *parent)
{
    TQXDBComboEdit *box = Combo(name, field, 10, true, parent);
    box->setEditType(etDate);
    return box;
}

bool CarRepairEditor::editing() const
{
    return m_repairs.isEditing();
}

void CarRepairEditor::onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after)
{
    if (!box)
        return;
    connect(box, &TQXComboEdit::buttonClicked, m_window, [this, pick, after] {
        RecordCommands::Run(m_window, [this, pick, after] {
            if (editing() && pick() && after && *after)
                (*after)->setFocus();
        });
    });
}

void CarRepairEditor::onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick)
{
    if (!box)
        return;
    box->OnSelect = [this, box, pick](bool &keepFocus) {
        keepFocus = false;
        if (editing() && box->text().trimmed().isEmpty())
            RecordCommands::Run(m_window, [&] { keepFocus = !pick(); });
    };
}

void CarRepairEditor::HookPickers()
{
    Boxes &b = Fields;
    const auto place = [this] {
        return pickList(Fields.Place, "CAR_REPAIR_PLACE", "维修地点", " QX_CAR_REPAIR_PLACE_TABLE ");
    };
    const auto part = [this] { return pickList(Fields.Part, "CAR_REPAIR_PART", "维修部位", " QX_CAR_REPAIR_PART_TABLE "); };
    const auto man = [this] { return pickList(Fields.Man, "CAR_REPAIR_MAN", "维修人员", " QX_CAR_REPAIR_MAN_TABLE "); };
    m_afterPlace = b.Part;
    m_afterPart = b.Man;
    m_afterMan = b.Hardware;
    m_afterRepairType = b.Place;
    onButton(b.Date, [this] { return pickDate(); }, &AfterDate);
    onButton(b.RepairType, [this] { return pickRepairType(); }, &m_afterRepairType);
    onButton(b.Place, place, &m_afterPlace);
    onButton(b.Part, part, &m_afterPart);
    onButton(b.Man, man, &m_afterMan);
    onButton(b.Company, [this] { return pickDept(); }, &AfterCompany);
    onButton(b.Employee, [this] { return pickEmployee(); }, &AfterEmployee);
    onEmptyEnter(b.Date, [this] { return pickDate(); });
    onEmptyEnter(b.Place, place);
    onEmptyEnter(b.Part, part);
    onEmptyEnter(b.Man, man);
    m_amounts = new RepairAmountRules(m_repairs, b.MaterialMoney, b.LabourMoney, b.TotalMoney, b.PaidMoney);
}

void CarRepairEditor::ShowNumbering(bool generated)
{
    if (!generated)
        return;
    SetTag(Fields.RepairId, 2);
    Fields.RepairId->setFocusPolicy(Qt::NoFocus);
    makeBlue(Fields.RepairId);
    if (Fields.RepairIdCaption)
        makeBlue(Fields.RepairIdCaption);
}

bool CarRepairEditor::pickDate()
{
    if (!editing())
        return false;
    const QDate workingDate = QDate::fromString(App().TodayText, QStringLiteral("yyyy-MM-dd"));
    const QString chosen = PickDate(Fields.Date->text(), workingDate.isValid() ? workingDate : QDate::currentDate());
    if (chosen.isEmpty())
        return false;
    m_repairs.fieldByName(QStringLiteral("CAR_REPAIR_DATE")).setAsText(chosen);
    return true;
}

bool CarRepairEditor::pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table)
{
    if (!editing())
        return false;
    TSelectEditForm picker(m_window);
    picker.SetupList(QLatin1String(field), QString::fromUtf8(caption), QLatin1String(table));
    picker.query()->setSql(picker.SearchSql(box->text().trimmed()));
    picker.query()->OpenQuery();
    if (!RunPicker(picker) || !editing())
        return false;
    m_repairs.fieldByName(QLatin1String(field)).setAsText(picker.SelectedValue());
    return true;
}

bool CarRepairEditor::pickDept()
{
    TSelectDeptForm &picker = *DeptPicker();
    if (!RunPicker(picker) || !editing())
        return false;
    m_repairs.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(picker.SelectedId);
    m_repairs.fieldByName(QStringLiteral("COMPANY_NAME")).setAsText(picker.SelectedName);
    return true;
}

bool CarRepairEditor::pickEmployee()
{
    TSelectEmployeeForm &picker = *EmployeePicker();
    if (!RunPicker(picker) || !editing())
        return false;
    TQXQuery *list = picker.listQuery();
    if (!list->isActive() || list->isEmpty())
        return false;
    m_repairs.fieldByName(QStringLiteral("EMPLOYEE_NAME")).setAsText(list->fieldByName(QStringLiteral("EMPLOYEE_NAME")).asText());
    if (EmployeeSetsDept) {
        m_repairs.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(picker.SelectedDeptId);
        m_repairs.fieldByName(QStringLiteral("COMPANY_NAME")).setAsText(picker.SelectedDeptName);
    }
    return true;
}

bool CarRepairEditor::pickRepairType()
{
    TSelectRepairTypeForm &picker = *RepairTypePicker();
    if (!RunRecordNodePicker(picker, NoCategoryNode) || !editing())
        return false;
    m_repairs.fieldByName(QStringLiteral("REPAIR_TYPE_ID")).setAsText(picker.SelectedId);
    m_repairs.fieldByName(QStringLiteral("REPAIR_TYPE_NAME")).setAsText(picker.SelectedName);
    return true;
}

TSelectDeptForm *CarRepairEditor::DeptPicker()
{
    if (!m_depts) {
        m_depts = new TSelectDeptForm(m_window);
        m_depts->RootId = QStringLiteral("G001");
        m_depts->RootName = App().CompanyName;
    }
    return m_depts;
}

TSelectEmployeeForm *CarRepairEditor::EmployeePicker()
{
    if (!m_employees)
        m_employees = new TSelectEmployeeForm(m_window);
    return m_employees;
}

TSelectMoneyTypeForm *CarRepairEditor::MoneyTypePicker()
{
    if (!m_moneyTypes)
        m_moneyTypes = new TSelectMoneyTypeForm(m_window);
    return m_moneyTypes;
}

TSelectRepairTypeForm *CarRepairEditor::RepairTypePicker()
{
    if (!m_repairTypes)
        m_repairTypes = new TSelectRepairTypeForm(m_window);
    return m_repairTypes;
}

void CarRepairEditor::OpenPayments(const QString &plate, const TRights &rights, QAbstractButton *button)
{
    if (!m_repairs.isActive() || m_repairs.isEmpty()) {
        ShowWarning(NoRepairForPayments);
        return;
    }
    TSelectRepairMneyEditForm dialog(m_window);
    dialog.ServedQuery = &m_repairs;
    dialog.Plate = plate;
    dialog.EmployeePicker = EmployeePicker();
    dialog.DeptPicker = DeptPicker();
    dialog.MoneyTypePicker = MoneyTypePicker();
    dialog.Rights = rights;
    // Enabled again however the dialog ends.
    QPointer<QAbstractButton> guarded(button);
    const auto enable = qScopeGuard([guarded] {
        if (guarded)
            guarded->setEnabled(true);
    });
    if (button)
        button->setEnabled(false);
    RunPicker(dialog);
}
