#pragma once

#include "tstatisticsform.h"

// "车辆维修数据统计报表窗口": repair costs (material, labour, total), paid and unpaid amounts
// totalled per repair category, department or vehicle.
class TCarRepairQueryForm final : public TStatisticsForm
{
    Q_OBJECT

public:
    explicit TCarRepairQueryForm(QWidget *owner = nullptr);

    static StatisticsSetup Configuration();
};
