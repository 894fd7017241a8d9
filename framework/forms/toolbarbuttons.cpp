/*
 * Builds the screens' command tool bar: a raised frame whose layout holds one bar widget, and the
 * bar's own horizontal layout, which takes each button in the order MakeToolButton is called.
 * MakeToolBar must run on a bar before any MakeToolButton for it, since the buttons are added to
 * that layout.
 */
#include "toolbarbuttons.h"

#include "tagproperty.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

QFrame *MakeCoolBar(QWidget *screen)
{
    auto *coolBar = new QFrame(screen);
    coolBar->setObjectName(QStringLiteral("CoolBar1"));
    coolBar->setFrameShape(QFrame::StyledPanel);
    coolBar->setFrameShadow(QFrame::Raised);
    return coolBar;
}

QWidget *MakeToolBar(QFrame *coolBar)
{
    auto *bar = new QWidget(coolBar);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // Takes the focus from code only (on show and before a save), never by Tab.
    bar->setFocusPolicy(Qt::NoFocus);
    auto *coolLayout = new QHBoxLayout(coolBar);
    coolLayout->setContentsMargins(2, 2, 2, 2);
    coolLayout->addWidget(bar);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return bar;
}

QToolButton *MakeToolButton(QWidget *bar, const char *name, const QString &caption, const QIcon &icon, bool visible, int tag)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(49, 51);
    button->setFocusPolicy(Qt::NoFocus);
    SetTag(button, tag);
    // The cast relies on `bar` coming from MakeToolBar, whose layout is a QHBoxLayout.
    static_cast<QHBoxLayout *>(bar->layout())->addWidget(button);
    button->setVisible(visible);
    return button;
}
