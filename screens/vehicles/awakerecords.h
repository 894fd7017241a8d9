#pragma once

#include "listreport.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TQXDataSource;
class TQXDBComboEdit;
class TQXDBEdit;
class TQXNDBGrid;
class TQXQuery;
class TSelectEmployeeForm;
struct GridCell;
struct TCellAttr;

// What the reminder screen and a vehicle's reminder dialog share over QX_CAR_AWAKE_TABLE:
// the query's statements and rules, the five fields with their pickers, the grid's colours,
// the status command and the printed list. Reminders have no status rule: active and void
// ones alike can be edited and deleted.
namespace AwakeRecords {

inline const QString Table = QStringLiteral("QX_CAR_AWAKE_TABLE");
inline const QString Active = QStringLiteral("有效提醒");
inline const QString Void = QStringLiteral("作废提醒");
inline const QString SortTail = QStringLiteral(" ORDER BY AWAKE_DATE,AWAKE_ID");
// The reminders' columns in the order the grids show them (the grid follows the statement).
inline const QString SelectHead = QStringLiteral(
    "SELECT STATUS,AWAKE_ID,AWAKE_DATE,AWAKE_NAME,AWAKE_RESULT,AWAKE_EMPLOYEE_NAME,NOTE,VERIFY_NAME,VERIFY_DATE,"
    "CREATE_NAME,CREATE_DATE,EDIT_NAME,EDIT_DATE,CAR_RECORD_ID FROM QX_CAR_AWAKE_TABLE ");
inline const QString ReportTitle = QStringLiteral("事务提醒资料");
// A reminder made on the reminder screen belongs to no vehicle and holds this text.
inline const QString NoVehicle = QStringLiteral("CAR_RECORD_ID");

// Table, update statements, column definitions, the save check of the reminder number and
// the status rule off.
void SetUpQuery(TQXQuery &query);
// The automatic values of an added reminder (the vehicle's key, a generated number, the
// creator, the day, "有效提醒") and the edit stamps.
void SetAutomaticValues(TQXQuery &query, const QString &carRecordId);

// The fields, in the order Enter and Tab move through them.
struct Boxes
{
    TQXDBComboEdit *DateBox = nullptr;      // 提醒日期
    TQXDBComboEdit *NameBox = nullptr;      // 提醒内容, read-only: from its list
    TQXDBComboEdit *EmployeeBox = nullptr;  // 提醒人员
    TQXDBComboEdit *ResultBox = nullptr;    // 处理结果, read-only: from its list
    TQXDBEdit *NoteBox = nullptr;           // 备注
};
// The fields bound to `source`, laid out in `panel` two to a row.
Boxes Build(TQXDataSource *source, QWidget *panel);
// Hooks the pickers (only while a reminder is being added or edited): the calendar on the
// date box's button or on Enter over a date that does not check, the value lists on the
// name and outcome boxes' buttons or on Enter in the empty box, the employee picker
// `employees` gives (created when first asked) on the employee box's button.
void HookPickers(QWidget *owner, TQXQuery &query, const Boxes &boxes,
                 const std::function<TSelectEmployeeForm *()> &employees);

// The grid of reminders: the columns, the user's layout and the colour of active reminders.
void SetUpGrid(TQXNDBGrid &grid, const TQXQuery &query, const QString &layoutTable);
// Active reminders on RGB(152,252,224) in black, in the selected cell in RGB(57,180,16).
void ApplyCellAttr(const GridCell &cell, TCellAttr &attr);

// The status command: nothing with an empty list; otherwise the status choice over both
// statuses, and a chosen status other than the current one is stamped (VerifyRecord).
// True when the status changed.
bool ChangeStatus(TQXQuery &query, QWidget *parent);

// The printed list "事务提醒资料" (A4 landscape, 23 rows a page, the organisation and
// `headingLines` under the title) with its 7-column export; a text wider than 60 bytes and
// an outcome wider than 59 print on two lines in the smaller font.
ListReportLayout ReportLayout(const QStringList &headingLines = {});
// Previews the list of `query`'s reminders (nothing with an empty list).
void Print(TQXQuery &query, const QStringList &headingLines, QWidget *owner);

} // namespace AwakeRecords
