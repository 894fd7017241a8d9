/*
 * Wraps TQXFindSimpleForm as the one-condition find dialog; SetFieldsData empties the editors
 * before adopting new field rules, and Condition reads the window's result after Execute.
 */
#include "tfindsimpleformdialog.h"

#include "tqxfindsimpleform.h"

TFindSimpleFormDialog::TFindSimpleFormDialog(QWidget *owner) : TFindDialogBase(owner, new TQXFindSimpleForm(owner))
{
}

TQXFindSimpleForm *TFindSimpleFormDialog::window() const
{
    return static_cast<TQXFindSimpleForm *>(m_findWindow.data());
}

void TFindSimpleFormDialog::SetFieldsData(const TFieldsDataArray &fields)
{
    // This window keeps no condition list, so only the editors are emptied.
    window()->editors().clear();
    window()->editors().setFieldsData(fields);
}

QString TFindSimpleFormDialog::Condition() const
{
    return window()->condition();
}
