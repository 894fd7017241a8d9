#pragma once

#include "vehiclerecordpage.h"

class CarWorkEditor;

// The work page of the vehicle screen ("该车辆工作任务[E]"): the current vehicle's header,
// read-only, then the fields and the grid of its work tasks and the button "收款资料".
// A task added here belongs to the vehicle and takes its department; its category is
// picked (never the root). The list is loaded for each vehicle shown, in the work sort
// order asked the first time (and again at every search). Verify completes the current
// task ("审核") or reopens it ("重置").
class CarWorkPage final : public VehicleRecordPage
{
public:
    explicit CarWorkPage(TCarForm &screen);
    ~CarWorkPage() override;

    bool FindPopup(QString &value, QString &result, const QString &fieldName) override;

    CarWorkEditor *Editor = nullptr;
    TQXNDBGrid *DBGrid3 = nullptr;
    QPushButton *SpeedButton3 = nullptr;  // "收款资料"

protected:
    TFieldsDataArray findFields() const override;
    void beforeVehicleLoad() override;
    void afterFindChosen() override;

private:
    void layOut();
    void setUpNumbering();
};
