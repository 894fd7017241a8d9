/*
 * Sets up the editing pop-up base: the panel and the child controller, nine buttons with their
 * function keys in the order they appear, and the add right as the one right granted by default.
 * Each showing looks up the rights, gives the query its context values, hooks the data source,
 * then applies the rights, with add, edit and delete following the add right.
 */
#include "tqxapppopform.h"

#include "appvalues.h"
#include "datagridview.h"
#include "tqxquery.h"
#include "uihelpers.h"

#include <QPushButton>

TQXAppPopForm::TQXAppPopForm(QWidget *parent)
    : TQXPopDialog(parent), Panel1(PanelAboveButtons()), QXChild(CreateChild())
{
    CreateButtons({
        {PopCommand::Add, QStringLiteral("新增[F5]"), Qt::Key_F5},
        {PopCommand::Edit, QStringLiteral("编辑[F6]"), Qt::Key_F6},
        {PopCommand::Delete, QStringLiteral("删除[F7]"), Qt::Key_F7},
        {PopCommand::Save, QStringLiteral("保存[F8]"), Qt::Key_F8},
        {PopCommand::Cancel, QStringLiteral("取消[F9]"), Qt::Key_F9},
        {PopCommand::Print, QStringLiteral("打印[F11]"), Qt::Key_F11},
        {PopCommand::Find, QStringLiteral("查找[F10]"), Qt::Key_F10},
        {PopCommand::Ok, QStringLiteral("确定[F3]"), Qt::Key_F3},
        {PopCommand::Close, QStringLiteral("关闭[F12]"), Qt::Key_F12},
    });
    Rights.add = true;
    ApplyInputMethod(this, App().ImeName);
    ::RefreshWorkingDate();
}

void TQXAppPopForm::FormShow()
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        ButtonsLastInTabOrder();
    }
    LookUpRights();
    Hook.SetupQuery(*Query);
    SetupDataSource();
    ApplyRights(Rights.add, Rights.print, Rights.verify);
    if (QPushButton *ok = button(PopCommand::Ok); ok->isEnabled() && ok->isVisibleTo(this))
        ok->setFocus();
    // Runs after the OK button, so a dialog with a grid ends with the grid focused.
    if (Grid)
        Grid->setFocus();
}
