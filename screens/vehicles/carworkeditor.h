#pragma once

#include "vehiclerecordeditor.h"

class TSelectWorkTypeForm;
class WorkAmountRules;

// The entry side of a work task shared by the work-task screen and the vehicle screen's
// work page: its boxes, bound to the view's data source and created by the view in its own
// Tab order; the pickers that fill them while the task is added or edited (dates, place,
// customer, department, on the page the work category); the amount rules; the look of a
// generated task number; and the receipts dialog of the current task.
class CarWorkEditor final : public VehicleRecordEditor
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

    // Where the focus goes after a picker chose (button only for the dates).
    QPointer<QWidget> AfterEndDate;
    QPointer<QWidget> AfterPlace;
    QPointer<QWidget> AfterCompany;

    // Hooks the pickers of the boxes created and the amount rules; after the layout.
    void HookPickers();
    // Task numbering on: the task-number box is read-only, blue and out of the Tab order.
    void ShowNumbering(bool generated);

    TSelectWorkTypeForm *WorkTypePicker();

    // "收款资料": the receipts dialog for the current task, modal; `button` is disabled
    // while it is open.
    void OpenReceipts(const QString &plate, const TRights &rights, QAbstractButton *button);

private:
    bool pickWorkType();

    WorkAmountRules *m_amounts = nullptr;
    QPointer<QWidget> m_afterStartDate;
    QPointer<QWidget> m_afterWorkCompany;
    QPointer<QWidget> m_afterWorkType;
    TSelectWorkTypeForm *m_workTypes = nullptr;
};
