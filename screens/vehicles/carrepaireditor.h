#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;
class RepairAmountRules;
class TQXDataSource;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXQuery;
class TSelectDeptForm;
class TSelectEmployeeForm;
class TSelectMoneyTypeForm;
class TSelectRepairTypeForm;
struct TRights;

// The entry side of a repair shared by the repair screen and the vehicle screen's repair
// page: its boxes, bound to the view's data source and created by the view in its own Tab
// order; the pickers that fill them while the repair is added or edited (date, place, part,
// repairer, department, employee, on the page the repair category); the amount rules; the
// look of a generated repair number; and the payments dialog of the current repair. The
// pickers (department, employee, account category, repair category) are created on first
// use and kept with the view's window.
class CarRepairEditor final : public QObject
{
    Q_OBJECT

public:
    CarRepairEditor(TQXQuery &repairs, TQXDataSource *source, QWidget *window);
    ~CarRepairEditor() override;

    struct Boxes
    {
        TQXDBEdit *RepairId = nullptr;
        TQXDBComboEdit *Date = nullptr;
        TQXDBComboEdit *CarId = nullptr;       // the screen only
        TQXDBComboEdit *RepairType = nullptr;  // the page only
        TQXDBComboEdit *Company = nullptr;
        TQXDBComboEdit *Place = nullptr;
        TQXDBComboEdit *Part = nullptr;
        TQXDBComboEdit *Man = nullptr;
        TQXDBEdit *Hardware = nullptr;
        TQXDBComboEdit *Employee = nullptr;
        TQXDBEdit *MaterialMoney = nullptr;
        TQXDBEdit *LabourMoney = nullptr;
        TQXDBEdit *TotalMoney = nullptr;
        TQXDBEdit *PaidMoney = nullptr;
        TQXDBEdit *UnpaidMoney = nullptr;
        TQXDBEdit *Note = nullptr;
        QLabel *RepairIdCaption = nullptr;
    };
    Boxes Fields;

    // Box factories for the view's layout: a text box; a box with a picker button (typed:
    // the text may also be typed); a number box of `maxLength` characters (readOnly: kept by
    // the program, tag 2, out of the Tab order); a date box.
    TQXDBEdit *Edit(const char *name, const char *field, int maxLength, QWidget *parent);
    TQXDBComboEdit *Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent);
    TQXDBEdit *Number(const char *name, const char *field, int maxLength, bool readOnly, QWidget *parent);
    TQXDBComboEdit *Date(const char *name, const char *field, QWidget *parent);

    // Where the focus goes after a picker chose (the date: button only).
    QPointer<QWidget> AfterDate;
    QPointer<QWidget> AfterCompany;
    QPointer<QWidget> AfterEmployee;
    // The employee picker also files the repair under the picked employee's department.
    bool EmployeeSetsDept = false;

    // Hooks the pickers of the boxes created and the amount rules; after the layout.
    void HookPickers();
    // Repair numbering on: the repair-number box is read-only, blue and out of the Tab order.
    void ShowNumbering(bool generated);

    TSelectDeptForm *DeptPicker();
    TSelectEmployeeForm *EmployeePicker();
    TSelectMoneyTypeForm *MoneyTypePicker();
    TSelectRepairTypeForm *RepairTypePicker();

    // "付款资料": the payments dialog for the current repair, modal; `button` is disabled
    // while it is open.
    void OpenPayments(const QString &plate, const TRights &rights, QAbstractButton *button);

private:
    bool editing() const;
    bool pickDate();
    bool pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table);
    bool pickDept();
    bool pickEmployee();
    bool pickRepairType();
    void onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after);
    void onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick);

    TQXQuery &m_repairs;
    TQXDataSource *m_source;
    QWidget *m_window;
    RepairAmountRules *m_amounts = nullptr;
    QPointer<QWidget> m_afterPlace;
    QPointer<QWidget> m_afterPart;
    QPointer<QWidget> m_afterMan;
    QPointer<QWidget> m_afterRepairType;
    TSelectDeptForm *m_depts = nullptr;
    TSelectEmployeeForm *m_employees = nullptr;
    TSelectMoneyTypeForm *m_moneyTypes = nullptr;
    TSelectRepairTypeForm *m_repairTypes = nullptr;
};
