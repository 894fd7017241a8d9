/*
 * Sets up the read-only pop-up: panel, child controller, "关闭" and a hidden "确定". The query gets
 * its context values once, at creation, not on each showing.
 */
#include "tqxapppopshowform.h"

#include "tqxquery.h"

#include <QPushButton>

TQXAppPopShowForm::TQXAppPopShowForm(QWidget *parent)
    : TQXPopDialog(parent), Panel1(PanelAboveButtons()), QXChild(CreateChild())
{
    CreateButtons({
        {PopCommand::Close, QStringLiteral("关闭[F12]"), Qt::Key_F12},
        {PopCommand::Ok, QStringLiteral("确定[F3]"), Qt::Key_F3},
    });
    button(PopCommand::Ok)->hide();
    Hook.SetupQuery(*Query);
}

void TQXAppPopShowForm::FormShow()
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        ButtonsLastInTabOrder();
    }
    SetupDataSource();
}
