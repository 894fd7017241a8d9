/*
 * Sets up the record pop-up of the vehicle picker: nine buttons, today's date taken before add and
 * edit, and "未审核" in the query's status allow-list. Each showing gives the query its context
 * values and hooks the data source. Rights are looked up and applied only when both program names
 * are set.
 */
#include "tqxbasepopform.h"

#include "tqxquery.h"

#include <QPushButton>

TQXBasePopForm::TQXBasePopForm(QWidget *parent)
    : TQXPopDialog(parent), Panel1(PanelAboveButtons())
{
    CreateButtons({
        {PopCommand::Add, QStringLiteral("增加[F5]"), Qt::Key_F5},
        {PopCommand::Edit, QStringLiteral("编辑[F6]"), Qt::Key_F6},
        {PopCommand::Delete, QStringLiteral("删除[F7]"), Qt::Key_F7},
        {PopCommand::Find, QStringLiteral("查找[F10]"), Qt::Key_F10},
        {PopCommand::Save, QStringLiteral("保存[F8]"), Qt::Key_F8},
        {PopCommand::Cancel, QStringLiteral("取消[F9]"), Qt::Key_F9},
        {PopCommand::Print, QStringLiteral("打印[F11]"), Qt::Key_F11},
        {PopCommand::Ok, QStringLiteral("确定[F3]"), Qt::Key_F3},
        {PopCommand::Close, QStringLiteral("关闭[F12]"), Qt::Key_F12},
    });
    // As the default button, "关闭" is what Enter presses when no control takes it, closing through
    // the usual CanClose check.
    button(PopCommand::Close)->setDefault(true);
    Commands.RefreshWorkingDate = true;
    Query->setStatusEditValue(QStringLiteral("未审核"));
}

void TQXBasePopForm::FormShow()
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        ButtonsLastInTabOrder();
    }
    Hook.SetupQuery(*Query);
    SetupDataSource();
    if (!ComposeName.isEmpty() && !ProgramName.isEmpty()) {
        LookUpRights();
        ApplyRights(Rights.edit, Rights.print, Rights.verify);
    }
}
