#pragma once

#include "tselectmneyeditform.h"

// The payments dialog ("车辆维修保养收付款数据录入编辑窗口"): the money paid for one repair
// (QX_CAR_REPAIR_TABLE); paid := expenditure − income, printed as "车辆维修保养付款记录" with
// the repair's number, date and amounts in the heading.
class TSelectRepairMneyEditForm final : public TSelectMneyEditForm
{
    Q_OBJECT

public:
    explicit TSelectRepairMneyEditForm(QWidget *parent = nullptr);
};
