#include "carworkeditor.h"

#include "appvalues.h"
#include "datepicking.h"
#include "findpopups.h"
#include "messageservice.h"
#include "recordcommands.h"
#include "sqldialect.h"
#include "tagproperty.h"
#include "tqxdbcomboedit.h"
#include "tqxdbedit.h"
#include "tqxquery.h"
#include "tselectdeptform.h"
#include "tselecteditform.h"
#include "tselectemployeeform.h"
#include "tselectmoneytypeform.h"
#include "tselectworkmneyeditform.h"
#include "tselectworktypeform.h"
#include "workamounts.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString NoTaskForReceipts = QStringLiteral("没有车辆工作纪录，不能有收款纪录");
const QString NoCategoryNode = QStringLiteral("必须选择一个工作类别节点");

void makeBlue(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    widget->setPalette(palette);
}

} // namespace

CarWorkEditor::CarWorkEditor(TQXQuery &tasks, TQXDataSource *source, QWidget *window)
    : QObject(window), m_tasks(tasks), m_source(source), m_window(window)
{
}

CarWorkEditor::~CarWorkEditor() = default;

TQXDBEdit *CarWorkEditor::Edit(const char *name, const char *field, int maxLength, QWidget *parent)
{
    auto *box = new TQXDBEdit(m_source, QLatin1String(field), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

TQXDBComboEdit *CarWorkEditor::Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent)
{
    auto *box = new TQXDBComboEdit(m_source, QLatin1String(field), parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setButtonWidth(19);
    if (!typed)
        SetTag(box, 2);
    return box;
}

TQXDBEdit *CarWorkEditor::Number(const char *name, const char *field, bool readOnly, QWidget *parent)
{
    TQXDBEdit *box = Edit(name, field, 12, parent);
    box->setEditType(etFloat);
    if (readOnly) {
        SetTag(box, 2);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

TQXDBComboEdit *CarWorkEditor::Date(const char *name, const char *field, QWidget *parent)
{
    TQXDBComboEdit *box = Combo(name, field, 10, true, parent);
    box->setEditType(etDate);
    return box;
}

TQXDBEdit *CarWorkEditor::Time(const char *name, const char *field, QWidget *parent)
{
    TQXDBEdit *box = Edit(name, field, 5, parent);
    box->setEditType(etTime);
    return box;
}

bool CarWorkEditor::editing() const
{
    return m_tasks.isEditing();
}

void CarWorkEditor::onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after)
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

void CarWorkEditor::onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick)
{
    if (!box)
        return;
    box->OnSelect = [this, box, pick](bool &keepFocus) {
        keepFocus = false;
        if (editing() && box->text().trimmed().isEmpty())
            RecordCommands::Run(m_window, [&] { keepFocus = !pick(); });
    };
}

void CarWorkEditor::HookPickers()
{
    Boxes &b = Fields;
    const auto startDate = [this] { return pickDate(Fields.StartDate, "WORK_START_DATE"); };
    const auto endDate = [this] { return pickDate(Fields.EndDate, "WORK_END_DATE"); };
    const auto company = [this] {
        return pickList(Fields.WorkCompany, "WORK_COMPANY", "工作单位", " QX_WORK_COMPANY_TABLE ");
    };
    const auto place = [this] { return pickList(Fields.Place, "WORK_PLACE", "工作地点", " QX_WORK_PLACE_TABLE "); };
    m_afterStartDate = b.EndDate;
    m_afterWorkCompany = b.Content;
    m_afterWorkType = b.Place;
    onButton(b.StartDate, startDate, &m_afterStartDate);
    onButton(b.EndDate, endDate, &AfterEndDate);
    onButton(b.WorkCompany, company, &m_afterWorkCompany);
    onButton(b.Place, place, &AfterPlace);
    onButton(b.Company, [this] { return pickDept(); }, &AfterCompany);
    onButton(b.WorkType, [this] { return pickWorkType(); }, &m_afterWorkType);
    onEmptyEnter(b.StartDate, startDate);
    onEmptyEnter(b.EndDate, endDate);
    onEmptyEnter(b.WorkCompany, company);
    onEmptyEnter(b.Place, place);
    m_amounts = new WorkAmountRules(m_tasks, b.Price, b.Number, b.Money, b.PayMoney);
}

void CarWorkEditor::ShowNumbering(bool generated)
{
    if (!generated)
        return;
    SetTag(Fields.WorkId, 2);
    Fields.WorkId->setFocusPolicy(Qt::NoFocus);
    makeBlue(Fields.WorkId);
    if (Fields.WorkIdCaption)
        makeBlue(Fields.WorkIdCaption);
}

bool CarWorkEditor::pickDate(TQXDBComboEdit *box, const char *field)
{
    if (!editing())
        return false;
    const QDate workingDate = QDate::fromString(App().TodayText, QStringLiteral("yyyy-MM-dd"));
    const QString chosen = PickDate(box->text(), workingDate.isValid() ? workingDate : QDate::currentDate());
    if (chosen.isEmpty())
        return false;
    m_tasks.fieldByName(QLatin1String(field)).setAsText(chosen);
    return true;
}

bool CarWorkEditor::pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table)
{
    if (!editing())
        return false;
    TSelectEditForm picker(m_window);
    picker.SetupList(QLatin1String(field), QString::fromUtf8(caption), QLatin1String(table));
    picker.query()->setSql(picker.SearchSql(box->text().trimmed()));
    picker.query()->OpenQuery();
    if (!RunPicker(picker) || !editing())
        return false;
    m_tasks.fieldByName(QLatin1String(field)).setAsText(picker.SelectedValue());
    return true;
}

bool CarWorkEditor::pickDept()
{
    TSelectDeptForm &picker = *DeptPicker();
    if (!RunPicker(picker) || !editing())
        return false;
    m_tasks.fieldByName(QStringLiteral("COMPANY_ID")).setAsText(picker.SelectedId);
    m_tasks.fieldByName(QStringLiteral("COMPANY_NAME")).setAsText(picker.SelectedName);
    return true;
}

bool CarWorkEditor::pickWorkType()
{
    TSelectWorkTypeForm &picker = *WorkTypePicker();
    if (!RunRecordNodePicker(picker, NoCategoryNode) || !editing())
        return false;
    m_tasks.fieldByName(QStringLiteral("WORK_TYPE_ID")).setAsText(picker.SelectedId);
    m_tasks.fieldByName(QStringLiteral("WORK_TYPE_NAME")).setAsText(picker.SelectedName);
    return true;
}

TSelectDeptForm *CarWorkEditor::DeptPicker()
{
    if (!m_depts) {
        m_depts = new TSelectDeptForm(m_window);
        m_depts->RootId = QStringLiteral("G001");
        m_depts->RootName = App().CompanyName;
    }
    return m_depts;
}

TSelectEmployeeForm *CarWorkEditor::EmployeePicker()
{
    if (!m_employees)
        m_employees = new TSelectEmployeeForm(m_window);
    return m_employees;
}

TSelectMoneyTypeForm *CarWorkEditor::MoneyTypePicker()
{
    if (!m_moneyTypes)
        m_moneyTypes = new TSelectMoneyTypeForm(m_window);
    return m_moneyTypes;
}

TSelectWorkTypeForm *CarWorkEditor::WorkTypePicker()
{
    if (!m_workTypes)
        m_workTypes = new TSelectWorkTypeForm(m_window);
    return m_workTypes;
}

void CarWorkEditor::OpenReceipts(const QString &plate, const TRights &rights, QAbstractButton *button)
{
    if (!m_tasks.isActive() || m_tasks.isEmpty()) {
        ShowWarning(NoTaskForReceipts);
        return;
    }
    TSelectWorkMneyEditForm dialog(m_window);
    dialog.ServedQuery = &m_tasks;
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
