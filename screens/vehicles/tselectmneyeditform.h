#pragma once

#include "listreport.h"
#include "tqxapppopform.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class TQXDBComboBox;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXEdit;
class TQXNDBGrid;
class TSelectDeptForm;
class TSelectEmployeeForm;
class TSelectMoneyTypeForm;

// What tells the receipts dialog and the payments dialog apart.
struct TMneyDialogSetup
{
    QString caption;
    QString objectName;          // also the grid layout's form name
    QString layoutTable;         // the user's grid layouts
    QString servedTable;
    QString keyColumn;           // the served record's key, kept in the entries' CAR_WORK_ID
    QString numberColumn;
    QString numberCaption;
    QString dueColumn;
    QString dueCaption;
    QString settledColumn;       // written back
    QString settledCaption;
    QString outstandingColumn;   // written back
    QString outstandingCaption;
    bool incomeSettles = true;   // settled: income − expenditure (else expenditure − income)
    QString prefix;              // of the entries' generated keys
    QString nameTable;           // value list of the account names
    QString reportTitle;
    // The printed heading line and the page-footer lines, from the served record and the plate.
    std::function<QStringList(const TQXQuery &served, const QString &plate)> headingLines;
    std::function<QStringList(const TQXQuery &served)> footerLines;
};

// Print-heading pieces: an amount, "0.00" when empty; and caption + value for each column
// of the served record that is not empty, joined by blanks.
QString AmountOrZero(const QString &amount);
QString FilledParts(const TQXQuery &served, const QList<QPair<QString, QString>> &parts);

// The money entries (QX_INTO_OUT_MONEY_TABLE) of one served record - a work task or a
// repair - listed and edited on the pop-up editing base. The header shows the record's
// number, the plate and its due, settled and outstanding amounts. The entry's amount is
// typed into a box of its own and stored, on save, in the income or the expenditure
// column by the entry's type. After every successful save or delete the served record's
// settled and outstanding amounts are worked out again from all its stored entries (in
// whole cents) and written back through the served query under NoCheck with the query's
// optimistic check. The OK button is the verify command: "审核" verifies the current entry,
// "重置" takes the verification back.
//
// The opening screen sets, before showing: ServedQuery (its current row is the record
// served), Plate, the three pickers (the screen's own) and Rights.
class TSelectMneyEditForm : public TQXAppPopForm
{
    Q_OBJECT

public:
    ~TSelectMneyEditForm() override;

    QPointer<TQXQuery> ServedQuery;
    QString Plate;
    QPointer<TSelectEmployeeForm> EmployeePicker;
    QPointer<TSelectDeptForm> DeptPicker;
    QPointer<TSelectMoneyTypeForm> MoneyTypePicker;

    const TMneyDialogSetup &setup() const { return m_setup; }

    // A query over the one record of `table` whose `keyColumn` is `key`, opened, and
    // writing the whole row back the way the opening screens' queries do: what the dialogs
    // serve where no screen is at hand.
    static std::unique_ptr<TQXQuery> ServedRecord(const QString &table, const QString &keyColumn, const QString &key);

    // The header's value texts: number, plate, due, settled, outstanding.
    QStringList HeaderValues() const;

    QLabel *LabelNumber = nullptr;
    QLabel *LabelPlate = nullptr;
    QLabel *LabelDue = nullptr;
    QLabel *LabelSettled = nullptr;
    QLabel *LabelOutstanding = nullptr;
    TQXDBComboEdit *DateBox = nullptr;
    TQXDBComboBox *TypeBox = nullptr;
    TQXDBComboEdit *NameBox = nullptr;
    TQXDBComboEdit *MoneyTypeBox = nullptr;
    TQXEdit *QXEdit1 = nullptr;  // the entry's amount, bound to no field
    TQXDBEdit *VoucherBox = nullptr;
    TQXDBComboEdit *DeptBox = nullptr;
    TQXDBComboEdit *EmployeeBox = nullptr;
    TQXDBEdit *NoteBox = nullptr;
    TQXNDBGrid *DBGrid = nullptr;

    // The printed list of the entries ("RepWorkPay"), on the paper of the "RepWorkPay"
    // setting: 2 a custom page 210 x 140 mm (12 rows), 1 A5 landscape (13 rows), anything
    // else A4 portrait (36 rows).
    ListReportLayout PrintLayout() const;

protected:
    TSelectMneyEditForm(const TMneyDialogSetup &setup, QWidget *parent);

    void FormShow() override;
    void Button_saveClick() override;
    void Button_deleteClick() override;
    void Button_okClick() override;
    void Button_printClick() override;

private:
    void setUpQuery();
    void layOut();
    void setUpPickers();
    void showAmount();
    void showHeader();
    void applyVerifyCaption();
    void refreshTotals();
    void checkServedRecordExists();
    // Sets the served record's stored amounts from its stored entries in one statement.
    QString storedTotalsStatement() const;
    bool pickDate();
    bool pickName();
    void pickMoneyType();
    void pickDept();
    void pickEmployee();

    TMneyDialogSetup m_setup;
};
