#pragma once

#include "tqxpopdialog.h"

// The pop-up record dialog of the vehicle picker: the dialog's controls in Panel1 above the
// button row 增加[F5], 编辑[F6], 删除[F7], 查找[F10], 保存[F8], 取消[F9] (both disabled until
// editing), 打印[F11], 确定[F3] and 关闭[F12] (the default button), each pressed by its key.
// Add and edit take today's date as the working date first; the query's status allow-list
// holds "未审核". When shown, the query gets its context values and, when a program is
// named, the rights are looked up: add, edit and delete follow the modify right, print the
// print right. A subclass declares its controls, statement and rule arrays, hides the
// buttons it does not offer and adds its own (CreateButtons).
class TQXBasePopForm : public TQXPopDialog
{
    Q_OBJECT

public:
    explicit TQXBasePopForm(QWidget *parent = nullptr);

    QWidget *const Panel1;

protected:
    void FormShow() override;

private:
    bool m_shownOnce = false;
};
