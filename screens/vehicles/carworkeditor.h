#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLabel;
class QWidget;
class TQXDataSource;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXQuery;
class TSelectDeptForm;
class TSelectEmployeeForm;
class TSelectMoneyTypeForm;
class TSelectWorkTypeForm;
class WorkAmountRules;
struct TRights;

// The entry side of a work task shared by the work-task screen and the vehicle screen's
// work page: its boxes, bound to the view's data source and created by the view in its own
// Tab order; the pickers that fill them while the task is added or edited (dates, place,
// customer, department, on the page the work category); the amount rules; the look of a
// generated task number; and the receipts dialog of the current task. The pickers of the
// view (department, employee, account category, work category) are created on first use
// and kept with the view's window.
class CarWorkEditor final : public QObject
{
    Q_OBJECT

public:
    CarWorkEditor(TQXQuery &tasks, TQXDataSource *source, QWidget *window);
    ~CarWorkEditor() override;

    struct Boxes
    {
        TQXDBEdit *WorkId = nullptr;
        TQXDBComboEdit *CarId = nullptr;      // the screen only
        TQXDBComboEdit *Company = nullptr;
        TQXDBComboEdit *WorkType = nullptr;
        TQXDBComboEdit *StartDate = nullptr;
        TQXDBEdit *StartTime = nullptr;
        TQXDBComboEdit *EndDate = nullptr;
        TQXDBEdit *EndTime = nullptr;
        TQXDBComboEdit *WorkCompany = nullptr;
        TQXDBEdit *Content = nullptr;
        TQXDBComboEdit *Place = nullptr;
        TQXDBEdit *Man = nullptr;
        TQXDBEdit *Phone = nullptr;
        TQXDBEdit *Price = nullptr;
        TQXDBEdit *Number = nullptr;
        TQXDBEdit *Money = nullptr;
        TQXDBEdit *PayMoney = nullptr;
        TQXDBEdit *OweMoney = nullptr;
        TQXDBEdit *Note = nullptr;
        QLabel *WorkIdCaption = nullptr;
    };
    Boxes Fields;

    // Box factories for the view's layout: a text box; a box with a picker button (typed:
    // the text may also be typed); a number box of at most 12 characters (readOnly: kept by
    // the program, tag 2, out of the Tab order); a date box; a time box of 5 characters.
    TQXDBEdit *Edit(const char *name, const char *field, int maxLength, QWidget *parent);
    TQXDBComboEdit *Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent);
    TQXDBEdit *Number(const char *name, const char *field, bool readOnly, QWidget *parent);
    TQXDBComboEdit *Date(const char *name, const char *field, QWidget *parent);
    TQXDBEdit *Time(const char *name, const char *field, QWidget *parent);

    // Where the focus goes after a picker chose (button only for the dates).
    QPointer<QWidget> AfterEndDate;
    QPointer<QWidget> AfterPlace;
    QPointer<QWidget> AfterCompany;

    // Hooks the pickers of the boxes created and the amount rules; after the layout.
    void HookPickers();
    // Task numbering on: the task-number box is read-only, blue and out of the Tab order.
    void ShowNumbering(bool generated);

    TSelectDeptForm *DeptPicker();
    TSelectEmployeeForm *EmployeePicker();
    TSelectMoneyTypeForm *MoneyTypePicker();
    TSelectWorkTypeForm *WorkTypePicker();

    // "收款资料": the receipts dialog for the current task, modal; `button` is disabled
    // while it is open.
    void OpenReceipts(const QString &plate, const TRights &rights, QAbstractButton *button);

private:
    bool editing() const;
    bool pickDate(TQXDBComboEdit *box, const char *field);
    bool pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table);
    bool pickDept();
    bool pickWorkType();
    void onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after);
    void onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick);

    TQXQuery &m_tasks;
    TQXDataSource *m_source;
    QWidget *m_window;
    WorkAmountRules *m_amounts = nullptr;
    QPointer<QWidget> m_afterStartDate;
    QPointer<QWidget> m_afterWorkCompany;
    QPointer<QWidget> m_afterWorkType;
    TSelectDeptForm *m_depts = nullptr;
    TSelectEmployeeForm *m_employees = nullptr;
    TSelectMoneyTypeForm *m_moneyTypes = nullptr;
    TSelectWorkTypeForm *m_workTypes = nullptr;
};
