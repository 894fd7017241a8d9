/*
 * Builds data-bound boxes for a record view and runs the pickers that write chosen values into the
 * record being added or edited, all through the shared query m_records. The box factories bind
 * each box to m_source by field name. onButton and onEmptyEnter attach a pick function to a box.
 * pickDate, pickList and SearchVehicle refuse outside edit state, and pickList and SearchVehicle
 * check again after their modal dialog closes. The department, employee and account-category
 * pickers are made once, on first use, as children of the window, and are shared by the field
 * pickers, the find pop-ups and the money dialog.
 */
#include "vehiclerecordeditor.h"

#include "appvalues.h"
#include "boundcontrols.h"
#include "datepicking.h"
#include "findpopups.h"
#include "messageservice.h"
#include "recordcommands.h"
#include "recordpicks.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tselectcarform.h"
#include "tselectcarshowform.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectemployeeform.h"
#include "tselectmneyeditform.h"
#include "tselectmoneytypeform.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>

namespace {

// Sets both colour roles so the blue shows on an edit box, which paints with Text, and on a label,
// which paints with WindowText.
void makeBlue(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    widget->setPalette(palette);
}

} // namespace

VehicleRecordEditor::VehicleRecordEditor(TQXQuery &records, TQXDataSource *source, QWidget *window)
    : QObject(window), m_records(records), m_source(source), m_window(window)
{
}

VehicleRecordEditor::~VehicleRecordEditor() = default;

TQXDBEdit *VehicleRecordEditor::Edit(const char *name, const char *field, int maxLength, QWidget *parent)
{
    // The box becomes a child of `parent` and is bound to the field `field` of m_source;
    // `maxLength` limits what can be typed.
    auto *box = new TQXDBEdit(m_source, QLatin1String(field), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

TQXDBComboEdit *VehicleRecordEditor::Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent)
{
    // BoundPickerBox takes the field before the object name, the reverse of this method's own
    // parameters.
    return BoundPickerBox(m_source, QLatin1String(field), QLatin1String(name), parent, maxLength, typed);
}

TQXDBEdit *VehicleRecordEditor::Number(const char *name, const char *field, int maxLength, bool readOnly, QWidget *parent)
{
    TQXDBEdit *box = Edit(name, field, maxLength, parent);
    // A read-only number gets the same tag 2 and no-focus policy that showGeneratedNumber gives a
    // generated record number.
    box->setEditType(etFloat);
    if (readOnly) {
        SetTag(box, 2);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

TQXDBComboEdit *VehicleRecordEditor::Date(const char *name, const char *field, QWidget *parent)
{
    TQXDBComboEdit *box = Combo(name, field, 10, true, parent);
    box->setEditType(etDate);
    return box;
}

TQXDBEdit *VehicleRecordEditor::Time(const char *name, const char *field, QWidget *parent)
{
    TQXDBEdit *box = Edit(name, field, 5, parent);
    box->setEditType(etTime);
    return box;
}

bool VehicleRecordEditor::editing() const
{
    return m_records.isEditing();
}

void VehicleRecordEditor::onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after)
{
    if (!box)
        return;
    // m_window is the connection's context, so the handler goes away with the window. `after` is
    // read only at click time, so the caller may fill its QPointer after wiring, and a deleted
    // target reads as null; the QPointer itself must outlive the box.
    connect(box, &TQXComboEdit::buttonClicked, m_window, [this, pick, after] {
        RecordCommands::Run(m_window, [this, pick, after] {
            // `pick` is called only in edit state, and the focus moves only when it reports a
            // choice and the target still exists.
            if (editing() && pick() && after && *after)
                (*after)->setFocus();
        });
    });
}

void VehicleRecordEditor::onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick)
{
    if (!box)
        return;
    PickOnEmptyEnter(box, m_records, m_window, pick);
}

bool VehicleRecordEditor::pickDate(TQXDBComboEdit *box, const char *field)
{
    if (!editing())
        return false;
    // The box's current text is handed over together with the field to write.
    return PickDateInto(m_records, QLatin1String(field), box->text());
}

bool VehicleRecordEditor::pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table)
{
    if (!editing())
        return false;
    TSelectEditForm picker(m_window);
    picker.SetupList(QLatin1String(field), QString::fromUtf8(caption), QLatin1String(table));
    // The list opens already filtered by the trimmed box text.
    picker.query()->setSql(picker.SearchSql(box->text().trimmed()));
    picker.query()->OpenQuery();
    // The modal picker may run while the record leaves edit state, so the value is written only if
    // the record is still being edited.
    if (!RunPicker(picker) || !editing())
        return false;
    m_records.fieldByName(QLatin1String(field)).setAsText(picker.SelectedValue());
    return true;
}

bool VehicleRecordEditor::pickDept()
{
    TSelectDeptForm &picker = *DeptPicker();
    // Unlike pickDate and pickList, there is no edit-state check here; the result is true only if
    // a node was chosen and TakeChosenNode succeeded.
    return RunPicker(picker) && TakeChosenNode(m_records, picker, QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
}

bool VehicleRecordEditor::pickEmployee(bool setsDept)
{
    TSelectEmployeeForm &picker = *EmployeePicker();
    if (!RunPicker(picker) || !TakeChosenEmployee(m_records, picker))
        return false;
    // The department comes from the employee picker's selection, and only after the employee
    // itself was taken.
    if (setsDept) {
        m_records.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(picker.SelectedDeptId);
        m_records.fieldByName(QStringLiteral("COMPANY_NAME")).setAsText(picker.SelectedDeptName);
    }
    return true;
}

void VehicleRecordEditor::showGeneratedNumber(QWidget *box, QLabel *caption, bool generated)
{
    // With numbering off the box keeps its normal look. `caption` may be null.
    if (!generated)
        return;
    SetTag(box, 2);
    box->setFocusPolicy(Qt::NoFocus);
    makeBlue(box);
    if (caption)
        makeBlue(caption);
}

TSelectDeptForm *VehicleRecordEditor::DeptPicker()
{
    if (!m_depts) {
        m_depts = new TSelectDeptForm(m_window);
        // The tree is rooted at id "G001" and shows the company name from App().
        m_depts->RootId = QStringLiteral("G001");
        m_depts->RootName = App().CompanyName;
    }
    return m_depts;
}

TSelectEmployeeForm *VehicleRecordEditor::EmployeePicker()
{
    if (!m_employees)
        m_employees = new TSelectEmployeeForm(m_window);
    return m_employees;
}

TSelectMoneyTypeForm *VehicleRecordEditor::MoneyTypePicker()
{
    if (!m_moneyTypes)
        m_moneyTypes = new TSelectMoneyTypeForm(m_window);
    return m_moneyTypes;
}

bool VehicleRecordEditor::PickForFind(const QString &alias, QString &value, QString &result, const QString &fieldName)
{
    // COMPANY_NAME and MONEY_TYPE_NAME use `alias` for their condition; EMPLOYEE_NAME does not.
    if (fieldName == QLatin1String("COMPANY_NAME"))
        PickDeptForFind(*DeptPicker(), alias, value, result);
    else if (fieldName == QLatin1String("EMPLOYEE_NAME"))
        PickEmployeeForFind(*EmployeePicker(), value, result);
    else if (fieldName == QLatin1String("MONEY_TYPE_NAME"))
        PickMoneyTypeForFind(*MoneyTypePicker(), alias, value, result);
    else
        return false;
    return true;
}

void VehicleRecordEditor::runMoneyDialog(TSelectMneyEditForm &dialog, const QString &plate, const TRights &rights,
                                         QAbstractButton *button)
{
    dialog.ServedQuery = &m_records;
    dialog.Plate = plate;
    dialog.EmployeePicker = EmployeePicker();
    dialog.DeptPicker = DeptPicker();
    dialog.MoneyTypePicker = MoneyTypePicker();
    dialog.Rights = rights;
    // Enabled again however the dialog ends.
    QPointer<QAbstractButton> guarded(button);
    // The scope guard also runs if RunPicker throws. The QPointer lets it skip a button that was
    // deleted while the modal dialog ran.
    const auto enable = qScopeGuard([guarded] {
        if (guarded)
            guarded->setEnabled(true);
    });
    if (button)
        button->setEnabled(false);
    RunPicker(dialog);
}

bool VehicleRecordEditor::SearchVehicle(TQXDBComboEdit *plateBox, bool takeSingle, QWidget *next)
{
    if (!editing())
        return false;
    TSelectCarForm picker(m_window);
    // The plate text is wrapped in % on both sides, so typing 123 lists every plate that contains
    // 123, sorted by plate.
    picker.Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID LIKE ")
                         + sqlLikeText(plateBox->text(), QStringLiteral("%"), QStringLiteral("%")) + QStringLiteral(" ORDER BY CAR_ID"));
    picker.Query->OpenQuery();
    if (picker.Query->isEmpty()) {
        ShowWarning(QStringLiteral("车辆数据库中找不到符合查找条件的车辆"));
        return false;
    }
    // A single loaded row is not enough, because the query may still hold unfetched rows;
    // canFetchMore rules that out.
    const bool single = picker.Query->loadedRowCount() == 1 && !picker.Query->canFetchMore();
    // The picker is skipped only with `takeSingle` and exactly one match; the copy below then
    // reads that lone row. Cancelling the picker returns false.
    if (!(takeSingle && single) && !RunPicker(picker))
        return false;
    if (!editing())
        return false;
    const TQXQuery &vehicle = *picker.Query;
    // Each of the four fields is copied under the same name from the vehicle row into the record.
    for (const char *field : {"CAR_ID", "CAR_RECORD_ID", "COMPANY_ID", "COMPANY_NAME"})
        m_records.fieldByName(QLatin1String(field)).setAsText(vehicle.fieldByName(QLatin1String(field)).asText());
    if (next)
        next->setFocus();
    return true;
}

void VehicleRecordEditor::ShowVehicleOf(TQXDBComboEdit *plateBox, QAbstractButton *button)
{
    // With no open or non-empty record list, it returns without a warning.
    if (!m_records.isActive() || m_records.isEmpty())
        return;
    const QString plate = plateBox->text().trimmed();
    if (plate.isEmpty()) {
        ShowWarning(QStringLiteral("没有车辆牌号"));
        return;
    }
    TSelectCarShowForm viewer(m_window);
    // The match is exact on the trimmed plate, unlike the LIKE search in SearchVehicle.
    viewer.Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE WHERE CAR_ID = ") + sqlText(plate));
    QPointer<QAbstractButton> guarded(button);
    if (button)
        button->setEnabled(false);
    RunPicker(viewer);
    if (guarded)
        guarded->setEnabled(true);
}
