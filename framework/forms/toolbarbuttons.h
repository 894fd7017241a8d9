#pragma once

#include <QString>

class QFrame;
class QIcon;
class QToolButton;
class QWidget;

// The command tool bar of the screens: a raised frame (CoolBar1) holding one row of buttons
// (ToolBar1). The bar and its buttons never take the focus by Tab.
QFrame *MakeCoolBar(QWidget *screen);
QWidget *MakeToolBar(QFrame *coolBar);
// A button with its icon above the caption, appended to `bar`, carrying the tag `tag`.
QToolButton *MakeToolButton(QWidget *bar, const char *name, const QString &caption, const QIcon &icon, bool visible, int tag);
