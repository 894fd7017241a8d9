#pragma once

#include "tcheckdata.h"
#include "tfieldsdata.h"
#include "tinsertdata.h"

#include <QString>

class QObject;
class TQXQuery;
struct GridCell;
struct TCellAttr;

// What both views of QX_CAR_REPAIR_TABLE share - the repair screen (TCarRepairForm, its
// repairs joined to their vehicle as "A" and "B") and the repair page of the vehicle screen
// (the repairs of one vehicle): the written columns and update statements (the row is
// identified by CAR_REPAIR_ID), the look-up names REPAIR_TYPE_NAME and COMPANY_NAME, the
// column definitions, the save checks, the delete guard against account entries and the
// removal of the repair's own entry after a delete, the entry checks and the row colours.
namespace CarRepairFields {

enum class View { Screen, Page };

inline const QString Open = QStringLiteral("未审核");
inline const QString Done = QStringLiteral("已审核");

// Sets up `query` over QX_CAR_REPAIR_TABLE as above, with the view's column definitions in
// the order its grid shows them, the status rule (only unverified repairs are edited or
// deleted), the delete guard and the entry checks before every save.
void SetUpQuery(TQXQuery &query, View view);
// The column definitions in the order the grid shows them.
TFieldsDataArray GridFieldsData(View view);
// The column definitions in the order the find dialog offers them (the screen adds the
// vehicle's plate, driver and category, searched on the vehicle table "B", and the paid
// and unpaid amounts).
TFieldsDataArray FindFieldsData(View view);
// The save checks: record number, (screen) the plate must be a vehicle's - its
// CAR_RECORD_ID is copied into the repair - and the repair number. `plateBox`: the box
// whose text stands for a chosen vehicle in the required check of CAR_RECORD_ID.
void SetUpChecks(TQXQuery &query, View view, QObject *plateBox = nullptr);

// The values a new repair of the repair screen takes: creation stamps, the repair date, the
// open status, the record key and, when `numbered` ("维修编号" on), the drawn repair number.
TInsertDataArray NewRecordData(bool numbered);

// Refuses the delete of a repair that has account entries (run inside the delete's
// transaction): the message, or empty.
QString DeleteRefusal(const TQXQuery &repairs);

// What a save refuses before anything is written: an amount with more than two decimals.
// Shows the warning and raises AbortError. Nothing for a programmatic change (NoCheck).
void CheckEntries(const TQXQuery &repairs);

// Row colours: unverified repairs green.
void ApplyRowColours(const GridCell &cell, TCellAttr &attr);

} // namespace CarRepairFields
