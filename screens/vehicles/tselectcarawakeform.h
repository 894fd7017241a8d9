#pragma once

#include "awakerecords.h"
#include "tqxapppopform.h"

#include <QPointer>

class QLabel;
class TQXNDBGrid;
class TSelectEmployeeForm;

// The reminders of one vehicle ("车辆提醒信息窗口"), listed and edited on the pop-up editing
// base. The header names the vehicle (plate, model, driver); "审核[F3]" is the status
// command and follows the add right; there is no find. A reminder added here belongs to
// the vehicle.
//
// The vehicle screen sets, before showing: the vehicle (CarRecordId, CarId, CarName,
// CarDriver), the rights (or ComposeName and ProgramName) and its employee picker.
class TSelectCarAwakeForm final : public TQXAppPopForm
{
    Q_OBJECT

public:
    explicit TSelectCarAwakeForm(QWidget *parent = nullptr);

    QString CarRecordId;
    QString CarId;
    QString CarName;
    QString CarDriver;
    QPointer<TSelectEmployeeForm> EmployeePicker;

    QLabel *LabelPlate = nullptr;
    QLabel *LabelModel = nullptr;
    QLabel *LabelDriver = nullptr;
    AwakeRecords::Boxes Fields;
    TQXNDBGrid *DBGrid = nullptr;

    // The printed list's line naming the vehicle: "车辆牌号:" plate, "车辆型号:" model and
    // "驾驶员:" driver, each only when it is not empty, two blanks apart.
    QString VehicleLine() const;

protected:
    void FormShow() override;
    void Button_okClick() override;
    void Button_printClick() override;

private:
    void DSStateChange(TQXDataset::State state);
};
