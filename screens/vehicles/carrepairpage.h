#pragma once

#include "vehiclerecordpage.h"

class CarRepairEditor;

// The repair page of the vehicle screen ("该车辆维修记录[F]"): the current vehicle's header,
// read-only, then the fields and the grid of its repairs (by repair date) and the button
// "付款资料". A repair added here belongs to the vehicle and takes its department; its
// category is picked (never the root); the employee picker also sets the department.
// Verify ("审核") and reset ("重置") change the status and book the repair's expenditure
// entry for what its payments have not settled (BookRepairVerification).
class CarRepairPage final : public VehicleRecordPage
{
public:
    explicit CarRepairPage(TCarForm &screen);
    ~CarRepairPage() override;

    bool FindPopup(QString &value, QString &result, const QString &fieldName) override;

    CarRepairEditor *Editor = nullptr;
    TQXNDBGrid *DBGrid4 = nullptr;
    QPushButton *SpeedButton2 = nullptr;  // "付款资料"

protected:
    TFieldsDataArray findFields() const override;
    void afterVerify() override;

private:
    void layOut();
    void setUpNumbering();
};
