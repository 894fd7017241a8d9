#pragma once

#include "importtarget.h"

#include <QList>
#include <QString>

// The kinds of record a spreadsheet can be imported into, each with the rules of the screen
// that keeps them: the captions, kinds and required marks of its field table, its unique
// checks and their messages, its look-ups and the automatic values and numbers of a new
// record (numbers are drawn when the screen's numbering switch is on and the cell is empty).
namespace ImportTargets {

enum class Kind { Vehicles, Employees, WorkTasks, Repairs, MoneyEntries };

QList<Kind> All();
// "车辆资料", "单位员工资料", "车辆工作任务", "车辆维修资料", "单位收支资料".
QString Caption(Kind kind);
// Reads the numbering switches and the user's name as they are now.
ImportTarget Target(Kind kind);
// Writes an .xlsx file whose first row holds the captions of the target's fields; false
// with `error` when it could not be written.
bool SaveTemplate(Kind kind, const QString &fileName, QString *error = nullptr);

} // namespace ImportTargets
