#pragma once

#include "carworkeditor.h"
#include "vehiclerecordscreen.h"


// The work-task screen ("车辆工作任务管理窗口"): the tasks of every vehicle filed under the
// node selected in the tree of work categories, each joined to its vehicle for the plate.
// A configuration of the tree-and-list base with:
// - the task's fields (CarWorkEditor) and the plate box: Enter or its button searches the
//   vehicles whose plate contains the typed text (Enter takes a single match at once), and
//   a typed plate is checked against the register on save, which files the task under
//   that vehicle;
// - numbering of the task number when "任务编号" is on (the box read-only and blue, adding
//   then starts in the plate box);
// - "车辆资料" showing the task's vehicle, "收款资料" the task's receipts (the task's
//   received and outstanding amounts are written back by the dialog);
// - the delete refused while a task has receipts, verify ("审核") and reset ("重置"), the
//   row colours, the printed list "车辆工作任务资料" with its 18-column export.
class TCarWorkForm final : public VehicleRecordScreen
{
    Q_OBJECT

public:
    explicit TCarWorkForm(QWidget *owner = nullptr);
    ~TCarWorkForm() override;


    CarWorkEditor *Editor = nullptr;

    // The vehicle search of the plate box; `byEnter`: a single match is taken without the
    // picker. True when a vehicle was taken.
    bool SearchVehicle(bool byEnter);

protected:
    void PrintList() override;
    int FindPopup(QString &value, QString &result, const QString &fieldName) override;

private:
    void layOut();
    void setUpNumbering();
    void SpeedButton1Click() override;
    void SpeedButton2Click() override;
};
