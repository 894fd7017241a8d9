#pragma once

#include "tselectmneyeditform.h"

// The receipts dialog ("车辆工作任务收款数据录入编辑窗口"): the money received for one work
// task (QX_CAR_WORK_TABLE); received := income − expenditure, printed as
// "车辆工作任务收款记录".
class TSelectWorkMneyEditForm final : public TSelectMneyEditForm
{
    Q_OBJECT

public:
    explicit TSelectWorkMneyEditForm(QWidget *parent = nullptr);
};
