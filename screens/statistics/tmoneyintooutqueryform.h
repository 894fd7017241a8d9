#pragma once

#include "tstatisticsform.h"

// "单位收支数据统计报表窗口": income, expenditure and their balance totalled per account
// category, department or vehicle (entries without a vehicle count in the first two only).
class TMoneyIntoOutQueryForm final : public TStatisticsForm
{
    Q_OBJECT

public:
    explicit TMoneyIntoOutQueryForm(QWidget *owner = nullptr);

    static StatisticsSetup Configuration();
};
