#pragma once

#include "vehiclerecordeditor.h"

class RepairAmountRules;
class TSelectRepairTypeForm;

// The entry side of a repair shared by the repair screen and the vehicle screen's repair
// page: its boxes, bound to the view's data source and created by the view in its own Tab
// order; the pickers that fill them while the repair is added or edited (date, place, part,
// repairer, department, employee, on the page the repair category); the amount rules; the
// look of a generated repair number; and the payments dialog of the current repair.
class CarRepairEditor final : public VehicleRecordEditor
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

    TSelectRepairTypeForm *RepairTypePicker();

    // "付款资料": the payments dialog for the current repair, modal; `button` is disabled
    // while it is open.
    void OpenPayments(const QString &plate, const TRights &rights, QAbstractButton *button);

private:
    bool pickRepairType();

    RepairAmountRules *m_amounts = nullptr;
    QPointer<QWidget> m_afterPlace;
    QPointer<QWidget> m_afterPart;
    QPointer<QWidget> m_afterMan;
    QPointer<QWidget> m_afterRepairType;
    TSelectRepairTypeForm *m_repairTypes = nullptr;
};
