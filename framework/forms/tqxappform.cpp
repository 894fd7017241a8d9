/*
 * Builds the tool bar of the data entry screens and maps F5 to F12 onto its buttons. Only save,
 * close, check, find and print are connected here, each through RunCommand; add, edit, delete,
 * cancel and the navigation buttons get no handler in this file. Save and check differ only in the
 * Checking flag they set, and save first makes the control being edited commit its text. FormShow
 * puts the focus on the tool bar when it is shown.
 */
#include "tqxappform.h"

#include "fieldbinding.h"
#include "recordcommands.h"
#include "toolbarbuttons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QIcon standardIcon(const QWidget *screen, QStyle::StandardPixmap pixmap)
{
    return screen->style()->standardIcon(pixmap);
}

} // namespace

// The navigation buttons and Button_Other start hidden; button_check and button_close carry tag 1,
// and the bar's order follows member declaration order.
TQXAppForm::TQXAppForm(QWidget *owner)
    : TQXBaseForm(owner), CoolBar1(MakeCoolBar(this)), ToolBar1(MakeToolBar(CoolBar1)),
      button_add(MakeToolButton(ToolBar1, "button_add", QStringLiteral("增加F5"), standardIcon(this, QStyle::SP_FileIcon), true, 0)),
      button_edit(MakeToolButton(ToolBar1, "button_edit", QStringLiteral("编辑F6"),
                             standardIcon(this, QStyle::SP_FileDialogDetailedView), true, 0)),
      button_delete(MakeToolButton(ToolBar1, "button_delete", QStringLiteral("删除F7"), standardIcon(this, QStyle::SP_TrashIcon), true, 0)),
      button_save(MakeToolButton(ToolBar1, "button_save", QStringLiteral("保存F8"), standardIcon(this, QStyle::SP_DialogSaveButton), true, 0)),
      button_cancel(MakeToolButton(ToolBar1, "button_cancel", QStringLiteral("取消F9"),
                               standardIcon(this, QStyle::SP_DialogCancelButton), true, 0)),
      button_find(MakeToolButton(ToolBar1, "button_find", QStringLiteral("查找F10"),
                             standardIcon(this, QStyle::SP_FileDialogContentsView), true, 0)),
      button_First(MakeToolButton(ToolBar1, "button_First", QStringLiteral("头一条"),
                              standardIcon(this, QStyle::SP_MediaSkipBackward), false, 0)),
      button_Prior(MakeToolButton(ToolBar1, "button_Prior", QStringLiteral("前一条 "),
                              standardIcon(this, QStyle::SP_MediaSeekBackward), false, 0)),
      button_next(MakeToolButton(ToolBar1, "button_next", QStringLiteral("下一条"),
                             standardIcon(this, QStyle::SP_MediaSeekForward), false, 0)),
      button_Last(MakeToolButton(ToolBar1, "button_Last", QStringLiteral("末一条"),
                             standardIcon(this, QStyle::SP_MediaSkipForward), false, 0)),
      Button_Other(MakeToolButton(ToolBar1, "Button_Other", QStringLiteral("补充"),
                              standardIcon(this, QStyle::SP_FileDialogInfoView), false, 0)),
      button_check(MakeToolButton(ToolBar1, "button_check", QStringLiteral("确认"),
                              standardIcon(this, QStyle::SP_DialogApplyButton), true, 1)),
      button_print(MakeToolButton(ToolBar1, "button_print", QStringLiteral("打印F11"),
                              QIcon::fromTheme(QStringLiteral("document-print"), standardIcon(this, QStyle::SP_ComputerIcon)),
                              true, 0)),
      button_close(MakeToolButton(ToolBar1, "button_close", QStringLiteral("关闭F12"),
                              standardIcon(this, QStyle::SP_DialogCloseButton), true, 1)),
      m_layout(new QVBoxLayout(this))
{
    static_cast<QHBoxLayout *>(ToolBar1->layout())->addStretch();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(CoolBar1);

    OnClick(button_save, &TQXAppForm::button_saveClick);
    OnClick(button_close, &TQXAppForm::button_closeClick);
    OnClick(button_check, &TQXAppForm::button_checkClick);
    OnClick(button_find, &TQXAppForm::button_findClick);
    OnClick(button_print, &TQXAppForm::button_printClick);
}

QToolButton *TQXAppForm::FunctionKeyButton(int key) const
{
    switch (key) {
    case Qt::Key_F5: return button_add;
    case Qt::Key_F6: return button_edit;
    case Qt::Key_F7: return button_delete;
    case Qt::Key_F8: return button_save;
    case Qt::Key_F9: return button_cancel;
    case Qt::Key_F10: return button_find;
    case Qt::Key_F11: return button_print;
    case Qt::Key_F12: return button_close;
    default: return nullptr;
    }
}

void TQXAppForm::FormShow()
{
    TQXBaseForm::FormShow();
    // A screen that hides CoolBar1 keeps its focus where it is.
    if (CoolBar1->isVisible())
        ToolBar1->setFocus(Qt::OtherFocusReason);
}

bool TQXAppForm::FormKeyDown(QKeyEvent *event)
{
    if (TQXBaseForm::FormKeyDown(event))
        return true;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    QToolButton *button = FunctionKeyButton(event->key());
    // A hidden button also refuses its key, so hiding a command turns its shortcut off as well.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

void TQXAppForm::RunCommand(const std::function<void()> &command)
{
    RecordCommands::Run(this, command);
}

void TQXAppForm::button_saveClick()
{
    // Checking is false after a save and true after a check, and keeps that value until the next
    // of these two clicks.
    Checking = false;
    // The control being edited hands its text to the field before the save (also when
    // the window is not active and so loses no focus).
    if (FieldBinding *binding = FieldBinding::of(focusWidget()))
        binding->commit();
    // The focus then leaves the edited control for the tool bar, which Tab never reaches.
    ToolBar1->setFocus(Qt::OtherFocusReason);
}

void TQXAppForm::button_closeClick()
{
    close();
}

void TQXAppForm::button_checkClick()
{
    // Only the flag changes here; like save, the click runs through RunCommand.
    Checking = true;
}
