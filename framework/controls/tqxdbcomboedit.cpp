/*
 * Adds a field binding to the side-button edit; the data constructor sets the field before the
 * source.
 */
#include "tqxdbcomboedit.h"

TQXDBComboEdit::TQXDBComboEdit(QWidget *parent) : TQXComboEdit(parent), LineEditBinding(this)
{
}

TQXDBComboEdit::TQXDBComboEdit(TQXDataSource *source, const QString &dataField, QWidget *parent) : TQXDBComboEdit(parent)
{
    setDataField(dataField);
    setDataSource(source);
}
