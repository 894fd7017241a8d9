/*
 * Builds picker boxes bound to a dataset field and wires Enter on an empty box to run its picker
 * through the owner's command runner.
 */
#include "boundcontrols.h"

#include "recordcommands.h"
#include "tagproperty.h"
#include "tqxdataset.h"
#include "tqxdbcomboedit.h"

TQXDBComboEdit *BoundPickerBox(TQXDataSource *source, const QString &field, const QString &name, QWidget *parent,
                               int maxLength, bool typed)
{
    auto *box = Bound<TQXDBComboEdit>(source, field, name, parent);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setButtonWidth(19);
    if (!typed)
        SetTag(box, 2);
    return box;
}

void PickOnEmptyEnter(TQXDBComboEdit *box, const TQXDataset &records, QWidget *owner, const std::function<bool()> &pick)
{
    // `records` is captured by reference, so it must outlive the box.
    box->OnSelect = [box, &records, owner, pick](bool &keepFocus) {
        // By default the focus moves on. It stays only when pick ran and returned false.
        keepFocus = false;
        if (records.isEditing() && box->text().trimmed().isEmpty())
            RecordCommands::Run(owner, [&] { keepFocus = !pick(); });
    };
}
