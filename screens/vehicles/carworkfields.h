#pragma once

#include "tcheckdata.h"
#include "tfieldsdata.h"
#include "tinsertdata.h"

#include <QString>

class QObject;
class TQXQuery;
struct GridCell;
struct TCellAttr;

// What both views of QX_CAR_WORK_TABLE share - the work-task screen (TCarWorkForm, its
// tasks joined to their vehicle as "A" and "B") and the work page of the vehicle screen
// (the tasks of one vehicle): the written columns and update statements (the row is
// identified by CAR_WORK_ID), the look-up names WORK_TYPE_NAME and COMPANY_NAME, the
// calculated start and end texts, the column definitions, the save checks, the delete
// guard against receipts, the entry checks and the row colours.
namespace CarWorkFields {

enum class View { Screen, Page };

inline const QString Open = QStringLiteral("未完工");
inline const QString Done = QStringLiteral("已完工");

// Sets up `query` over QX_CAR_WORK_TABLE as above, with the view's column definitions in
// the order its grid shows them, the status rule (only open tasks are edited or deleted)
// and the entry checks before every save.
void SetUpQuery(TQXQuery &query, View view);
// The column definitions in the order the grid shows them.
TFieldsDataArray GridFieldsData(View view);
// The column definitions in the order the find dialog offers them (the screen adds the
// vehicle's plate, driver and category, searched on the vehicle table "B").
TFieldsDataArray FindFieldsData(View view);
// The save checks: record number, (screen) the plate must be a vehicle's - its
// CAR_RECORD_ID is copied into the task - and the task number. `plateBox`: the box whose
// text stands for a chosen vehicle in the required check of CAR_RECORD_ID.
void SetUpChecks(TQXQuery &query, View view, QObject *plateBox = nullptr);

// The values a new task of the work-task screen takes: creation stamps, the start date, the
// open status, the record key and, when `numbered` ("任务编号" on), the drawn task number.
TInsertDataArray NewRecordData(bool numbered);

// Refuses the delete of a task that has receipt entries (run inside the delete's
// transaction): the message, or empty.
QString DeleteRefusal(const TQXQuery &tasks);

// What a save refuses before anything is written: a time that is not HH:MM, an end date
// before the start date, a unit price or amount with more than two decimals. Shows the
// warning and raises AbortError. Nothing for a programmatic change (NoCheck).
void CheckEntries(const TQXQuery &tasks);

// Row colours: open tasks green, completed ones with something outstanding pink.
void ApplyRowColours(const GridCell &cell, TCellAttr &attr);

} // namespace CarWorkFields
