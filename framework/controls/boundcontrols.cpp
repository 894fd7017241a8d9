#include "boundcontrols.h"

#include "tagproperty.h"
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
