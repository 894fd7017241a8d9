#pragma once

#include "carrepaireditor.h"
#include "vehiclerecordscreen.h"


// The repair screen ("车辆维修资料管理窗口"): the repairs of every vehicle filed under the
// node selected in the tree of repair categories, each joined to its vehicle for the plate.
// A configuration of the tree-and-list base with:
// - the repair's fields (CarRepairEditor) and the plate box: Enter or its button searches
//   the vehicles whose plate contains the typed text and always shows the picker, and a
//   typed plate is checked against the register on save, which files the repair under
//   that vehicle;
// - numbering of the repair number when "维修编号" is on (the box read-only and blue, adding
//   then starts in the date box);
// - "车辆资料" showing the repair's vehicle, "付款资料" the repair's payments (the repair's
//   paid and unpaid amounts are written back by the dialog);
// - the delete refused while a repair has account entries, verify ("审核") and reset
//   ("重置") of the status alone, "移动" refused for a verified repair, the row colours,
//   the printed list "车辆维修资料" with its 17-column export.
class TCarRepairForm final : public VehicleRecordScreen
{
    Q_OBJECT

public:
    explicit TCarRepairForm(QWidget *owner = nullptr);
    ~TCarRepairForm() override;


    CarRepairEditor *Editor = nullptr;

    // The vehicle search of the plate box. True when a vehicle was taken.
    bool SearchVehicle();

protected:
    void PrintList() override;
    int FindPopup(QString &value, QString &result, const QString &fieldName) override;

private:
    void layOut();
    void setUpNumbering();
    void SpeedButton1Click() override;
    void SpeedButton2Click() override;
};
