/*
 * Holds the column table of the repair records and derives the find and grid column lists for both
 * views. SetUpQuery ties a query to the repair table with its look-ups, update statements, status
 * rule and delete guard. It also sets the entry check and removes the repair's account entry after
 * a delete. SetUpChecks and NewRecordData add the save checks and a new row's values, and
 * ApplyRowColours colours the unverified rows of a grid.
 */
#include "carrepairfields.h"

#include "apperror.h"
#include "appvalues.h"
#include "cellattrdelegate.h"
#include "dbhelpers.h"
#include "messageservice.h"
#include "moneycents.h"
#include "sqldialect.h"
#include "tablestatements.h"
#include "tqxquery.h"
#include "vehiclerecordfields.h"

#include <QApplication>
#include <QPalette>
#include <memory>

namespace {

const QString Table = QStringLiteral("QX_CAR_REPAIR_TABLE");

// Every column definition of the screen in the order of its find dialog; the visible ones
// are also in the order of the grids.
const VehicleRecordColumn Entries[] = {
    {"STATUS", "状态", "C", true, true, "合计", "B", "A", "已审核;未审核"},
    {"REPAIR_ID", "维修编号", "C", true, true, "@Count", "T"},
    {"CAR_REPAIR_DATE", "维修日期", "D", true, true, "", "D"},
    {"CAR_ID", "车辆牌号", "C", false, true, "", "T", "B"},
    {"CAR_DRIVER_EMPLOYEE", "驾驶员", "C", false, false, "", "T", "B"},
    {"CAR_TYPE_NAME", "车辆类别", "C", false, false, "", "ES", "B", "CAR_TYPE_ID"},
    {"REPAIR_TYPE_NAME", "维修类别", "C", false, true, "", "BS"},
    {"CAR_REPAIR_PLACE", "维修地点", "C", false, true, "", "DT"},
    {"CAR_REPAIR_PART", "维修部位", "C", true, true, "", "DT"},
    {"CAR_REPAIR_MAN", "维修人员", "C", false, true, "", "T"},
    {"CAR_REPAIR_HARDWARE", "维修材料", "C", false, true, "", "T"},
    {"CAR_HARDWARE_MONEY", "材料费用", "N", false, true, "@Sum", "T", "A", "", 16},
    {"CAR_SERVER_MONEY", "人工费用", "N", false, true, "@Sum", "T", "A", "", 16},
    {"CAR_REPAIR_MONEY", "合计费用", "N", false, true, "@Sum", "T", "A", "", 16},
    {"CAR_REPAIR_PAY_MONEY", "已付金额", "N", false, true, "", "T"},
    {"CAR_REPAIR_OWE_MONEY", "未付金额", "N", false, true, "", "T"},
    {"COMPANY_NAME", "部门名称", "C", false, true, "", "BS"},
    {"EMPLOYEE_NAME", "经办人员", "C", false, true, "", "DT"},
    {"NOTE", "备注", "C", false, true, "", "T"},
    {"VERIFY_NAME", "审核人员", "C", false, true, "", "T"},
    {"VERIFY_DATE", "审核日期", "D", false, true, "", "D"},
    {"EDIT_NAME", "修改人员", "C", false, true, "", "T"},
    {"EDIT_DATE", "修改日期", "D", false, true, "", "D"},
    {"CREATE_NAME", "建档人员", "C", false, true, "", "T"},
    {"CREATE_DATE", "建档日期", "D", false, true, "", "D"},
    {"CAR_RECORD_ID", "CAR_RECORD_ID", "C", true, false, "", "", ""},
    {"CAR_REPAIR_ID", "纪录编号", "C", true, false, "", "", ""},
    {"COMPANY_ID", "COMPANY_ID", "C", true, false, "", "", ""},
    {"REPAIR_TYPE_ID", "REPAIR_TYPE_ID", "C", false, false, "", "", ""},
};

// The page shows a single vehicle's repairs, so it drops these vehicle-table columns.
bool vehicleColumn(const QString &field)
{
    return field == QLatin1String("CAR_ID") || field == QLatin1String("CAR_DRIVER_EMPLOYEE")
        || field == QLatin1String("CAR_TYPE_NAME");
}

// The paid and unpaid amounts are the screen's columns; the page keeps them unseen.
bool settlementColumn(const QString &field)
{
    return field == QLatin1String("CAR_REPAIR_PAY_MONEY") || field == QLatin1String("CAR_REPAIR_OWE_MONEY");
}

} // namespace

namespace CarRepairFields {

TFieldsDataArray FindFieldsData(View view)
{
    TFieldsDataArray fields;
    for (const VehicleRecordColumn &entry : Entries) {
        const QString name = QLatin1String(entry.field);
        // Of the 29 entries the page's find list keeps 24: 3 vehicle and 2 settlement columns are
        // left out.
        if (view == View::Page && (vehicleColumn(name) || settlementColumn(name)))
            continue;
        // The view goes in as a flag, true for the screen.
        fields.append(entry.definition(view == View::Screen));
    }
    return fields;
}

TFieldsDataArray GridFieldsData(View view)
{
    TFieldsDataArray visible;
    TFieldsDataArray hidden;
    for (const VehicleRecordColumn &entry : Entries) {
        const QString name = QLatin1String(entry.field);
        // The vehicle's driver and category are searched, never listed.
        if (vehicleColumn(name) && (view == View::Page || !entry.visible))
            continue;
        // The page keeps the paid and unpaid columns in its grid, only hidden, though its find
        // list has none of them.
        TFieldsData data = entry.definition(view == View::Screen);
        if (view == View::Page && settlementColumn(name))
            data.Visible = false;
        (data.Visible ? visible : hidden).append(data);
    }
    // Visible columns come first in table order, then hidden ones in table order; on the page the
    // paid and unpaid columns thus end up behind every visible column.
    for (const TFieldsData &data : std::as_const(hidden))
        visible.append(data);
    return visible;
}

void SetUpQuery(TQXQuery &query, View view)
{
    query.setTableName(Table, false);
    // Category and department names are looked up by the ids the row stores.
    query.addLookupField(QStringLiteral("REPAIR_TYPE_NAME"), QStringLiteral("REPAIR_TYPE_ID"), QStringLiteral("QX_REPAIR_TYPE_TABLE"),
                         QStringLiteral("REPAIR_TYPE_ID"), QStringLiteral("REPAIR_TYPE_NAME"));
    query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                         QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    // Updates write the table's shipped columns and find the row by CAR_REPAIR_ID.
    query.UpdateSQL = TableStatements(Table, ShippedColumns(Table), {QStringLiteral("CAR_REPAIR_ID")});
    query.FieldsData = GridFieldsData(view);
    query.ActiveStatus = true;
    query.setStatusEditValue(Open);
    // The hooks capture the query by reference, so it must outlive them.
    query.DeleteRefusal = [&query] { return DeleteRefusal(query); };
    query.BeforePost = [&query] { CheckEntries(query); };
    // The repair's own account entry (keyed by the repair) goes with it; the guard above
    // leaves it nothing to find unless it was written in the meantime.
    auto deleted = std::make_shared<QString>();
    query.BeforeDelete = [&query, deleted] { *deleted = query.fieldByName(QStringLiteral("CAR_REPAIR_ID")).asText(); };
    query.AfterDelete = [deleted] {
        // A failure here only warns; the repair row is already deleted.
        if (!ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE FROM QX_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = ")
                                              + sqlText(*deleted)))
            ShowWarning(QStringLiteral("该维修记录的帐款记录删除过程发生错误"));
    };
}

TInsertDataArray NewRecordData(bool numbered)
{
    // Every new repair starts open, stamped with the user and working date, and gets a generated
    // 12-wide CAR_REPAIR_ID with prefix B.
    TInsertDataArray data{
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData::workingDate(QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("维修日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = Open,
                    .Kind = QStringLiteral("A")},
        TInsertData{.FieldName = QStringLiteral("CAR_REPAIR_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("B")},
    };
    // Only with numbering on does REPAIR_ID get a generated 10-wide value.
    if (numbered)
        data.append(TInsertData{.FieldName = QStringLiteral("REPAIR_ID"), .Caption = QStringLiteral("维修编号"), .Width = 10,
                                .Kind = QStringLiteral("Y")});
    return data;
}

void SetUpChecks(TQXQuery &query, View view, QObject *plateBox)
{
    const QString head = view == View::Page ? QStringLiteral("SELECT CAR_REPAIR_ID FROM QX_CAR_REPAIR_TABLE  WHERE ")
                                            : QStringLiteral("SELECT CAR_REPAIR_ID FROM QX_CAR_REPAIR_TABLE WHERE ");
    // Only the screen checks the plate against the vehicles, so plateBox matters only there.
    SetUpVehicleRecordChecks(query, head, QStringLiteral("CAR_REPAIR_ID"), QStringLiteral("REPAIR_ID"), QStringLiteral("已有此维修编号,维修编号重复"),
                             view == View::Screen, plateBox);
}

QString DeleteRefusal(const TQXQuery &repairs)
{
    // Any positive count refuses the delete; otherwise the empty string lets it go ahead.
    const double count = GetNumberValue(MainDatabaseName,
                                        QStringLiteral("SELECT COUNT(MONEY_RECORD_ID) FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ")
                                            + sqlText(repairs.fieldByName(QStringLiteral("CAR_REPAIR_ID")).asText()));
    return count > 0 ? QStringLiteral("有该车辆维修保养的付款记录,该车辆维修保养记录不能删除") : QString();
}

void CheckEntries(const TQXQuery &repairs)
{
    // A programmatic change (verify, move, payments' totals) writes what is stored.
    if (repairs.NoCheck)
        return;
    // Checked in this order, and the first amount with too many decimals stops the save; 12.345
    // has three decimals and is refused, while 12.34 passes.
    for (const auto &[field, caption] : {std::pair{"CAR_HARDWARE_MONEY", "材料费用"}, std::pair{"CAR_SERVER_MONEY", "人工费用"},
                                         std::pair{"CAR_REPAIR_OWE_MONEY", "未付金额"}}) {
        if (MoneyCents::decimals(repairs.fieldByName(QLatin1String(field)).asText()) > 2) {
            ShowWarning(QString::fromUtf8(caption) + QStringLiteral("最多只能有两位小数"));
            throw AbortError();
        }
    }
}

void ApplyRowColours(const GridCell &cell, TCellAttr &attr)
{
    // A cell without a data set, or a data set without STATUS, keeps its default colours.
    const TQXField *status = cell.dataSet ? cell.dataSet->findField(QStringLiteral("STATUS")) : nullptr;
    // Only rows whose STATUS equals Open are coloured; verified rows keep the defaults.
    if (!status || cell.dataSet->value(cell.row, status->index()).toString() != Open)
        return;
    // A selected open row keeps the selection background and changes only its font colour. An
    // unselected one gets a background and the palette's window text colour.
    if (cell.selected) {
        attr.FontColor = QColor(5, 175, 129);
    } else {
        attr.Background = QColor(152, 252, 224);
        attr.FontColor = QApplication::palette().color(QPalette::WindowText);
    }
}

} // namespace CarRepairFields
