#pragma once

#include "tfieldsdata.h"
#include "tinsertdata.h"

#include <QString>

class QWidget;
class TQXDataSource;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXQuery;

// What every view of QX_CAR_TABLE shares: the vehicle query's table, update statements
// (the row is identified by the old CAR_TYPE_ID and CAR_RECORD_ID, so a move to another
// category is an ordinary update), look-up names COMPANY_NAME and CAR_TYPE_NAME, the
// calculated CAR_NAME_ID (plate, blank, model), the column definitions and the save checks.
namespace CarFields {

// Sets up `query` over QX_CAR_TABLE as above, with the vehicle column definitions.
void SetUpQuery(TQXQuery &query);
// The vehicle column definitions (main grid, find dialog) in the order the grid shows them.
TFieldsDataArray VehicleFieldsData();
// The left-hand list: the same columns, only CAR_NAME_ID visible, nothing required.
TFieldsDataArray ListFieldsData();
// The duplicate checks of a save: vehicle number, plate, record number.
void SetUpChecks(TQXQuery &query);
// The values a new vehicle takes: creation stamps, the record key and, when `numbered`
// ("车辆编号" on), the drawn vehicle number.
TInsertDataArray NewRecordData(bool numbered);

// The 15 fields of the vehicle page, in screen order, bound to `source` and laid out in
// `parent` (four pairs of caption and box to a row). Read-only views get plain boxes; the
// editing view gets combo boxes with buttons for status, driver, department, category and
// purchase date (the department and category boxes share one place, see Arrange).
struct Boxes
{
    TQXDBEdit *OrderId = nullptr;
    TQXDBEdit *CarId = nullptr;
    TQXDBEdit *CarName = nullptr;
    QWidget *Status = nullptr;
    QWidget *Driver = nullptr;
    QWidget *Company = nullptr;
    QWidget *CarType = nullptr;
    TQXDBEdit *Load = nullptr;
    TQXDBEdit *Pew = nullptr;
    TQXDBEdit *Engine = nullptr;
    TQXDBEdit *Batholith = nullptr;
    QWidget *BuyDate = nullptr;
    TQXDBEdit *BuyMoney = nullptr;
    TQXDBEdit *VerifyCircs = nullptr;
    TQXDBEdit *InsureCircs = nullptr;
    TQXDBEdit *Note = nullptr;
    QWidget *OrderCaption = nullptr;
    QWidget *SecondCaption = nullptr;  // "所属部门" or "车辆类别" by the display mode
};
Boxes Build(TQXDataSource *source, QWidget *parent, bool editable);
// Shows the department box (category mode) or the category box (department mode) at the
// shared place, the other one behind it and out of the Tab order.
void Arrange(const Boxes &boxes, bool departmentMode);

} // namespace CarFields
