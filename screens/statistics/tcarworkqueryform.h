#pragma once

#include "tstatisticsform.h"

// "车辆工作任务统计报表窗口": work tasks counted and their charges, receipts and outstanding
// amounts totalled per work category, department or vehicle.
class TCarWorkQueryForm final : public TStatisticsForm
{
    Q_OBJECT

public:
    explicit TCarWorkQueryForm(QWidget *owner = nullptr);

    static StatisticsSetup Configuration();
};
