#pragma once

#include <QString>
#include <functional>

class QWidget;
class TQXDataSource;
class TQXDBComboEdit;
class TQXDataset;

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

// Enter in `box` while `records` edits and the box is empty opens its picker: `pick` runs
// through the command runner of `owner`, and the focus stays in the box unless it chose
// (true). Enter in a filled box moves on.
void PickOnEmptyEnter(TQXDBComboEdit *box, const TQXDataset &records, QWidget *owner, const std::function<bool()> &pick);
