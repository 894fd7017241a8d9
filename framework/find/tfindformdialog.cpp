/*
 * Wraps TQXFindForm as the multi-condition find dialog: the constructor creates the window under
 * the owner, and after Execute the accessors read the window's SQL lines and readable lines.
 */
#include "tfindformdialog.h"

#include "tqxfindform.h"

TFindFormDialog::TFindFormDialog(QWidget *owner) : TFindDialogBase(owner, new TQXFindForm(owner))
{
}

TQXFindForm *TFindFormDialog::window() const
{
    return static_cast<TQXFindForm *>(m_findWindow.data());
}

void TFindFormDialog::SetFieldsData(const TFieldsDataArray &fields)
{
    Clear();
    window()->editors().setFieldsData(fields);
}

void TFindFormDialog::Clear()
{
    window()->Clear();
}

QStringList TFindFormDialog::Conditions() const
{
    return window()->sqlLines();
}

QString TFindFormDialog::ConditionText() const
{
    // Joined with no separator: each readable line already starts with a space or with its joining
    // word.
    return window()->displayLines().join(QString());
}
