#pragma once

#include "tqxtreelistform.h"

class TQXDBComboBox;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXEdit;
class TQXNDBGrid;
class TSelectCarForm;
class TSelectCarShowForm;
class TSelectDeptForm;
class TSelectEmployeeForm;
class TSelectMoneyNameForm;

// The organisation's account book ("单位收支资料管理窗口"): the entries of
// QX_INTO_OUT_MONEY_TABLE filed under the account category selected in the tree (and every
// category below it), within the last search. An entry's amount is typed into a box of its
// own and stored, on save, as income or expenditure by the entry's direction ("收入" /
// "支出"). The plate is a real column of the list statement (a sub-select on the vehicle
// table), so the list sorts by it on either engine; the find dialog looks plates up with a
// sub-select on the vehicle table. A plate typed without the picker is looked up at save and
// files the entry under that vehicle; an emptied plate box takes the vehicle off.
//
// Entries booked by a work task ("C...") or a repair ("B...") are shown but not edited
// here; they are not deleted while the task or repair they settle (CAR_WORK_ID) exists.
class TMoneyIntoOutForm final : public TQXTreeListForm
{
    Q_OBJECT

public:
    explicit TMoneyIntoOutForm(QWidget *owner = nullptr);
    ~TMoneyIntoOutForm() override;

    TQXDBComboEdit *DBComboEditDate = nullptr;
    TQXDBComboEdit *DBComboEditName = nullptr;
    TQXDBEdit *DBEditNote = nullptr;
    TQXDBComboBox *DBComboBoxType = nullptr;
    TQXDBComboEdit *DBComboEditCar = nullptr;
    TQXDBEdit *DBEditMoneyId = nullptr;
    TQXEdit *QXEdit1 = nullptr;  // the entry's amount, bound to no field
    TQXDBComboEdit *DBComboEditCompany = nullptr;
    TQXDBComboEdit *DBComboEditEmployee = nullptr;
    TQXDBComboEdit *DBComboEditMoneyType = nullptr;  // hidden: the category comes from the tree
    TQXNDBGrid *DBGrid1 = nullptr;

    // The pickers, created with the screen.
    TSelectCarForm *CarPicker() const { return m_carPicker; }
    TSelectCarShowForm *CarViewer() const { return m_carViewer; }
    TSelectDeptForm *DeptPicker() const { return m_deptPicker; }
    TSelectEmployeeForm *EmployeePicker() const { return m_employeePicker; }

    // The report totals of the last printing, in whole cents.
    qint64 IncomeTotal() const { return m_incomeTotal; }
    qint64 ExpenditureTotal() const { return m_expenditureTotal; }

protected:
    void FormShow() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_saveClick() override;
    void QueryAfterInsert() override;
    void QueryAfterScroll() override;
    void DSStateChange(TQXDataset::State state) override;
    void PrintList() override;
    int FindPopup(QString &value, QString &result, const QString &fieldName) override;

private:
    void setUpQuery();
    void layOut();
    void setUpPickers();
    void showAmount();
    // The refusal of deleting the current entry while the work task or repair it settles
    // exists; empty when it may go.
    QString SourceRecordRefusal() const;

    bool pickDate();
    bool pickName();
    void pickCar();
    void pickDept();
    void pickEmployee();

    // Children of the screen.
    TSelectCarForm *m_carPicker = nullptr;
    TSelectCarShowForm *m_carViewer = nullptr;
    TSelectDeptForm *m_deptPicker = nullptr;
    TSelectEmployeeForm *m_employeePicker = nullptr;
    qint64 m_incomeTotal = 0;
    qint64 m_expenditureTotal = 0;
};
