#pragma once

#include "tfieldsdata.h"

#include <QString>

// What every view of QX_EMPLOYEE_TABLE shares: the column definitions of the employee list
// (grid, find dialog, import) and the message of its unique employee number.
namespace EmployeeFields {

TFieldsDataArray FieldsData();
QString UniqueNumberMessage();

} // namespace EmployeeFields
