#pragma once

#include "carfields.h"
#include "tqxbasepopform.h"

class TQXNDBGrid;

// The vehicle picker ("车辆选择窗口") the work, repair, income and reminder screens use: the
// caller sets the query's statement (over QX_CAR_TABLE) and shows the picker modally; on
// the result Accepted the query's current row is the chosen vehicle. It offers only
// "确定[F3]", "关闭[F12]" and the navigation buttons "首条", "前条", "下条", "末条"; the grid
// lists the vehicles, the 15 fields of the vehicle below it show the current one read-only.
// A click on a grid cell, OK or F3 choose; with no vehicle listed that is refused with
// "没有车辆记录,不能选择".
class TSelectCarForm final : public TQXBasePopForm
{
    Q_OBJECT

public:
    explicit TSelectCarForm(QWidget *parent = nullptr);

    TQXNDBGrid *DBGrid1 = nullptr;
    CarFields::Boxes Fields;

protected:
    void FormShow() override;
    void Button_okClick() override;
};
