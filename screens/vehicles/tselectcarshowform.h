#pragma once

#include "carfields.h"
#include "tqxapppopshowform.h"

// The vehicle viewer ("车辆资料显示窗口"): the caller sets the statement
// "SELECT * FROM QX_CAR_TABLE WHERE CAR_ID = '" + plate + "'" and shows it modally; it
// shows the 15 fields of the vehicle read-only. Showing opens the query, closing closes it.
class TSelectCarShowForm final : public TQXAppPopShowForm
{
    Q_OBJECT

public:
    explicit TSelectCarShowForm(QWidget *parent = nullptr);

    CarFields::Boxes Fields;

protected:
    void FormShow() override;
    void done(int result) override;
};
