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
class TSelectMneyEditForm;
class TSelectMoneyTypeForm;
struct TRights;

// What the entry side of a vehicle's record (a work task, a repair) has in common on the
// record's screen and on the vehicle screen's page: box factories bound to the view's data
// source, the pickers that fill boxes while the record is added or edited (a date, a value
// list, the department, the employee), the pickers of the view created on first use and kept
// with its window, the look of a generated record number, and the money dialog of the
// current record.
class VehicleRecordEditor : public QObject
{
    Q_OBJECT

public:
    VehicleRecordEditor(TQXQuery &records, TQXDataSource *source, QWidget *window);
    ~VehicleRecordEditor() override;

    // Box factories for the view's layout: a text box; a box with a picker button (typed:
    // the text may also be typed); a number box of `maxLength` characters (readOnly: kept by
    // the program, tag 2, out of the Tab order); a date box; a time box of 5 characters.
    TQXDBEdit *Edit(const char *name, const char *field, int maxLength, QWidget *parent);
    TQXDBComboEdit *Combo(const char *name, const char *field, int maxLength, bool typed, QWidget *parent);
    TQXDBEdit *Number(const char *name, const char *field, int maxLength, bool readOnly, QWidget *parent);
    TQXDBComboEdit *Date(const char *name, const char *field, QWidget *parent);
    TQXDBEdit *Time(const char *name, const char *field, QWidget *parent);

    TSelectDeptForm *DeptPicker();
    TSelectEmployeeForm *EmployeePicker();
    TSelectMoneyTypeForm *MoneyTypePicker();
    // The find dialog's pop-ups of the department, employee and account category fields
    // (a category's condition on the columns of `alias`); false for another field.
    bool PickForFind(const QString &alias, QString &value, QString &result, const QString &fieldName);

    // The plate search of a record's screen while the record is added or edited: the
    // vehicles whose plate contains the text of `plateBox` in the vehicle picker (not shown
    // when `takeSingle` and one vehicle matches); the chosen vehicle's plate, key and
    // department go into the record and the focus moves to `next`. True when a vehicle was
    // taken.
    bool SearchVehicle(TQXDBComboEdit *plateBox, bool takeSingle, QWidget *next);
    // "车辆资料": the vehicle whose plate `plateBox` shows, in the vehicle viewer; `button`
    // is disabled while it is open.
    void ShowVehicleOf(TQXDBComboEdit *plateBox, QAbstractButton *button);

protected:
    bool editing() const;
    // The picker button of `box` runs `pick`; when it chose, the focus moves to `*after`.
    void onButton(TQXDBComboEdit *box, const std::function<bool()> &pick, QPointer<QWidget> *after);
    // Enter in `box` while it is empty runs `pick`; the focus stays when nothing was chosen.
    void onEmptyEnter(TQXDBComboEdit *box, const std::function<bool()> &pick);

    // The pickers: each writes the chosen value into the record being edited and says
    // whether something was chosen.
    bool pickDate(TQXDBComboEdit *box, const char *field);
    bool pickList(TQXDBComboEdit *box, const char *field, const char *caption, const char *table);
    bool pickDept();
    // `setsDept`: the employee's department is taken as well.
    bool pickEmployee(bool setsDept);

    // Record numbering on: the number box is read-only, blue and out of the Tab order.
    static void showGeneratedNumber(QWidget *box, QLabel *caption, bool generated);

    // Runs the money dialog (receipts or payments) of the current record, modal, with the
    // view's pickers; `button` is disabled while it is open.
    void runMoneyDialog(TSelectMneyEditForm &dialog, const QString &plate, const TRights &rights, QAbstractButton *button);

    TQXQuery &m_records;
    TQXDataSource *m_source;
    QWidget *m_window;

private:
    TSelectDeptForm *m_depts = nullptr;
    TSelectEmployeeForm *m_employees = nullptr;
    TSelectMoneyTypeForm *m_moneyTypes = nullptr;
};
