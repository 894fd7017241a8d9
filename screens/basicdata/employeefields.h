#pragma once

#include "tfieldsdata.h"
#include "tinsertdata.h"

#include <QString>

// What every view of QX_EMPLOYEE_TABLE shares: the column definitions of the employee list
// (grid, find dialog, import) and the message of its unique employee number.
namespace EmployeeFields {

TFieldsDataArray FieldsData();
// The values a new employee takes: the drawn employee number first when `numbered`
// ("员工编号" on), then the creation stamps.
TInsertDataArray NewRecordData(bool numbered);
QString UniqueNumberMessage();

} // namespace EmployeeFields
