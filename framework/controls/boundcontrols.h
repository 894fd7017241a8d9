#pragma once

#include <QString>

class QWidget;
class TQXDataSource;
class TQXDBComboEdit;

// A data-bound control (TQXDBEdit, TQXDBComboEdit, TQXDBComboBox, TQXDBMemo) on `field` of
// `source`'s dataset, named `name`, as a screen lays out its boxes.
template <class Control>
Control *Bound(TQXDataSource *source, const QString &field, const QString &name, QWidget *parent)
{
    auto *control = new Control(source, field, parent);
    control->setObjectName(name);
    return control;
}

// A data-bound box with a picker button, at most `maxLength` characters (0: no limit of its
// own); a box that is not `typed` is read-only while editing, so that only its picker fills it.
TQXDBComboEdit *BoundPickerBox(TQXDataSource *source, const QString &field, const QString &name, QWidget *parent,
                               int maxLength = 0, bool typed = true);
