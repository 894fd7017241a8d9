/*
 * A modal status picker. The caller fills it with SetItems, or calls Choose, which does everything
 * in one step. It opens with no item selected. ButtonOkClick accepts only when an item is chosen.
 * Escape is routed to the same handler, so Escape never rejects: with no choice it warns, and with
 * a choice it accepts. Choose runs the dialog on the stack and returns the status only when the
 * result is Accepted.
 */
#include "tsetstatusform.h"

#include "cjkfont.h"
#include "messageservice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSetStatusForm::TSetStatusForm(QWidget *parent)
    : QDialog(parent), ComboBox1(new QComboBox(this)), ButtonOk(new QPushButton(QStringLiteral("确定"), this)),
      ButtonClose(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("SetStatusForm"));
    setWindowTitle(QStringLiteral("状态选择窗口"));
    setModal(true);
    setFont(CjkFont(QStringLiteral("宋体"), 9));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(160);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Neither button is an auto-default button. Return therefore presses neither one.
    ButtonOk->setAutoDefault(false);
    ButtonClose->setAutoDefault(false);

    auto *caption = new QLabel(QStringLiteral("状态"), this);
    caption->setBuddy(ComboBox1);
    auto *choice = new QHBoxLayout;
    choice->addWidget(caption);
    choice->addWidget(ComboBox1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(buttons);

    connect(ButtonOk, &QPushButton::clicked, this, &TSetStatusForm::ButtonOkClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetStatusForm::SetItems(const QStringList &items)
{
    ComboBox1->clear();
    ComboBox1->addItems(items);
    // The index is -1 after filling, so no item is chosen. Status() stays empty, and OK warns
    // until the user picks an item.
    ComboBox1->setCurrentIndex(-1);
}

QString TSetStatusForm::Status() const
{
    // The index is checked, not the text. An item whose text is empty still counts as not chosen
    // and triggers the warning.
    return ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
}

void TSetStatusForm::ButtonOkClick()
{
    if (Status().isEmpty()) {
        ShowWarning(QStringLiteral("必须选择状态"));
        ComboBox1->setFocus();
        return;
    }
    accept();
}

void TSetStatusForm::keyPressEvent(QKeyEvent *event)
{
    // "确定" is the window's cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs ButtonOkClick, which checks the choice. So Escape either warns or accepts,
        // instead of the usual QDialog reject.
        ButtonOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString TSetStatusForm::Choose(const QStringList &items, QWidget *parent)
{
    TSetStatusForm form(parent);
    form.SetItems(items);
    // The status is read before the stack dialog is destroyed. Any result other than Accepted
    // gives an empty string.
    return form.exec() == QDialog::Accepted ? form.Status() : QString();
}
