#pragma once

#include <QString>

class TQXQuery;
class TSelectEmployeeForm;
class TTreePickDialog;

// A picker's choice written into the record `query` edits, once the picker was confirmed.
// A picker runs modally, so the record is checked to be still in edit; nothing is written
// (false) when it is not.

// The chosen node's id and name (a department or a category) into `idField` and `nameField`.
bool TakeChosenNode(TQXQuery &query, const TTreePickDialog &picker, const QString &idField, const QString &nameField);
// The chosen employee's EMPLOYEE_NAME into `field`; false as well when no employee is listed.
bool TakeChosenEmployee(TQXQuery &query, const TSelectEmployeeForm &picker,
                        const QString &field = QStringLiteral("EMPLOYEE_NAME"));
