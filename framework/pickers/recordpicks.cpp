/*
 * Copies a confirmed picker's result into the edited record: a tree node's identifier and name, or
 * the name column of the employee list's current row.
 */
#include "recordpicks.h"

#include "tqxquery.h"
#include "tselectemployeeform.h"
#include "ttreepickdialog.h"

bool TakeChosenNode(TQXQuery &query, const TTreePickDialog &picker, const QString &idField, const QString &nameField)
{
    if (!query.isEditing())
        return false;
    query.fieldByName(idField).setAsText(picker.SelectedId);
    query.fieldByName(nameField).setAsText(picker.SelectedName);
    return true;
}

bool TakeChosenEmployee(TQXQuery &query, const TSelectEmployeeForm &picker, const QString &field)
{
    if (!query.isEditing())
        return false;
    TQXQuery *list = picker.listQuery();
    // An inactive or empty list has no current row to read, so nothing is written.
    if (!list->isActive() || list->isEmpty())
        return false;
    query.fieldByName(field).setAsText(list->fieldByName(QStringLiteral("EMPLOYEE_NAME")).asText());
    return true;
}
