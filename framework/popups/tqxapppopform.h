#pragma once

#include "tqxpopdialog.h"

// The pop-up editing dialog base (receipts and payments, reminders of a vehicle): the
// dialog's controls in Panel1 above the button row 新增[F5], 编辑[F6], 删除[F7], 保存[F8],
// 取消[F9] (both disabled until editing), 打印[F11], 查找[F10], 确定[F3] and 关闭[F12],
// each pressed by its key before the focused control sees it, and a child-screen
// controller QXChild (Enter and the arrow keys move between inputs).
//
// The caller sets, before showing, either ComposeName and ProgramName (the user's rights
// are then looked up on showing) or Rights; a new dialog has the add right only. On showing
// the query gets its context values; add, edit and delete follow the add right, print the
// print right, verify (a button the subclass gives the data source as Button_Check) the
// verify right; the OK button takes the focus when it is usable, then the grid does.
// Add ends silently while the query is closed; closing is refused while a record is being
// added or edited ("必须先保存或取消新增的数据或修改后的数据"). A double click on the grid
// does nothing. A subclass supplies the statement, rule arrays and handlers.
class TQXAppPopForm : public TQXPopDialog
{
    Q_OBJECT

public:
    explicit TQXAppPopForm(QWidget *parent = nullptr);

    QWidget *const Panel1;
    TQXChild *const QXChild;

protected:
    void FormShow() override;

private:
    bool m_shownOnce = false;
};
