/*
 * Builds everything the two views of the work-task table share from one column table.
 * FindFieldsData filters Entries for a view, and GridFieldsData reorders that result by the view's
 * grid list. SetUpQuery puts those definitions on a TQXQuery, together with two look-up names, two
 * calculated date-time texts, the update statements and the delete and save hooks. CheckEntries
 * stops a save through refuse, which shows a warning and throws AbortError. ApplyRowColours is a
 * grid cell callback that reads STATUS and WORK_OWE_MONEY from the row being drawn.
 */
#include "carworkfields.h"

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
#include <QDate>
#include <QPalette>
#include <QRegularExpression>

namespace {

// Used by setTableName, ShippedColumns and TableStatements. SetUpChecks writes the same table name
// out in its own SQL text, so a rename must change both.
const QString Table = QStringLiteral("QX_CAR_WORK_TABLE");

// Every column definition of the screen, in the order of its find dialog.
const VehicleRecordColumn Entries[] = {
    {"STATUS", "状态", "C", true, true, "合计", "B", "A", "已完工;未完工"},
    {"WORK_ID", "工作编号", "C", true, true, "@Count", "T"},
    {"WORK_START_DATE", "起始日期", "D", true, false, "", "D"},
    {"WORK_END_DATE", "结束日期", "D", false, false, "", "D"},
    {"CAR_ID", "车辆牌号", "C", false, true, "", "T", "B"},
    {"CAR_DRIVER_EMPLOYEE", "驾驶员", "C", false, false, "", "T", "B"},
    {"CAR_TYPE_NAME", "车辆类别", "C", false, false, "", "ES", "B", "CAR_TYPE_ID"},
    {"WORK_TYPE_NAME", "工作类别", "C", true, true, "", "BS"},
    {"WORK_PLACE", "工作地点", "C", false, true, "", "DT"},
    {"WORK_CONTENT", "工作任务", "C", false, true, "", "T"},
    {"WORK_COMPANY", "工作单位", "C", false, true, "", "DT"},
    {"WORK_RELATION_MAN", "联系人员", "C", false, true, "", "T"},
    {"WORK_RELATION_PHONE", "联系电话", "C", false, true, "", "T"},
    {"WORK_PRICE", "收费单价", "N", false, true, "", "T"},
    {"WORK_NUMBER", "工作次数", "N", false, true, "@Sum", "T"},
    {"WORK_MONEY", "收费金额", "N", false, true, "@Sum", "T", "A", "", 16},
    {"WORK_PAY_MONEY", "已收金额", "N", false, true, "@Sum", "T", "A", "", 16},
    {"WORK_OWE_MONEY", "未收金额", "N", false, true, "@Sum", "T", "A", "", 16},
    {"COMPANY_NAME", "部门名称", "C", false, true, "", "BS"},
    {"NOTE", "备注", "C", false, true, "", "T"},
    {"VERIFY_NAME", "审核人员", "C", false, true, "", "T"},
    {"VERIFY_DATE", "审核日期", "D", false, true, "", "D"},
    {"EDIT_NAME", "修改人员", "C", false, true, "", "T"},
    {"EDIT_DATE", "修改日期", "D", false, true, "", "D"},
    {"CREATE_NAME", "建档人员", "C", false, true, "", "T"},
    {"CREATE_DATE", "建档日期", "D", false, true, "", "D"},
    {"CAR_RECORD_ID", "CAR_RECORD_ID", "C", true, false, "", "", ""},
    {"CAR_WORK_ID", "纪录编号", "C", true, false, "", "", ""},
    {"COMPANY_ID", "COMPANY_ID", "C", true, false, "", "", ""},
    {"WORK_SDATE_TIME", "起始时间", "C", false, true, "", "", ""},
    {"WORK_EDATE_TIME", "结束时间", "C", false, true, "", "", ""},
    {"WORK_START_TIME", "起始时间", "C", false, false, "", "", ""},
    {"WORK_END_TIME", "结束时间", "C", false, false, "", "", ""},
    {"WORK_TYPE_ID", "WORK_TYPE_ID", "C", false, false, "", "", ""},
};

// Columns that exist only on the screen, for its find dialog on the vehicle table.
bool screenOnly(const QString &field)
{
    // Matched by exact name. FindFieldsData drops these three from the Page view. GridFieldsData
    // leaves them out of the trailing columns, so in the Screen view CAR_ID reaches the grid only
    // because ScreenGridOrder names it, and the driver and category never do.
    return field == QLatin1String("CAR_ID") || field == QLatin1String("CAR_DRIVER_EMPLOYEE")
        || field == QLatin1String("CAR_TYPE_NAME");
}

// The visible columns of each grid, in the order it shows them; the hidden ones follow.
const QStringList PageGridOrder{"STATUS",       "WORK_ID",        "WORK_SDATE_TIME", "WORK_EDATE_TIME", "WORK_TYPE_NAME",
                                "WORK_PLACE",   "WORK_CONTENT",   "WORK_COMPANY",    "WORK_RELATION_MAN",
                                "WORK_RELATION_PHONE", "WORK_PRICE", "WORK_NUMBER",  "WORK_MONEY",      "WORK_PAY_MONEY",
                                "WORK_OWE_MONEY", "COMPANY_NAME", "NOTE",            "VERIFY_NAME",     "VERIFY_DATE",
                                "EDIT_NAME",    "EDIT_DATE",      "CREATE_NAME",     "CREATE_DATE"};
// Unlike the page list, it adds CAR_ID after the end time and moves the money columns ahead of
// place and content. A name in either list that is not among the view's find fields is silently
// skipped by GridFieldsData.
const QStringList ScreenGridOrder{"STATUS",       "WORK_ID",      "WORK_SDATE_TIME", "WORK_EDATE_TIME", "CAR_ID",
                                  "WORK_TYPE_NAME", "WORK_PRICE", "WORK_NUMBER",     "WORK_MONEY",      "WORK_PAY_MONEY",
                                  "WORK_OWE_MONEY", "WORK_PLACE", "WORK_CONTENT",    "WORK_COMPANY",    "WORK_RELATION_MAN",
                                  "WORK_RELATION_PHONE", "COMPANY_NAME", "NOTE",     "VERIFY_NAME",     "VERIFY_DATE",
                                  "EDIT_NAME",    "EDIT_DATE",    "CREATE_NAME",     "CREATE_DATE"};

// A QDate becomes yyyy-MM-dd text and anything else goes through QVariant::toString. A null date
// therefore gives an empty string, and the joined field then starts with a space, e.g. " 08:30".
QString dateText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// Never returns normally, so CheckEntries stops at the first failing check and later problems are
// not reported in the same save.
void refuse(const QString &message)
{
    ShowWarning(message);
    throw AbortError();
}

// A time typed as "H:MM" or "HH:MM" within the day; empty is no time.
bool validTime(const QString &text)
{
    // Hours 0 to 23 with one or two digits, minutes 00 to 59 with exactly two: "8:30" and "23:59"
    // pass, while "24:00", "8:5" and "08:30:00" fail. The pattern is static, so it is compiled
    // once.
    static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"));
    // Surrounding whitespace is ignored and a blank time is accepted.
    return text.trimmed().isEmpty() || time.match(text.trimmed()).hasMatch();
}

} // namespace

namespace CarWorkFields {

// Walks Entries in declaration order and passes true to each entry's definition only for the
// Screen view.
TFieldsDataArray FindFieldsData(View view)
{
    TFieldsDataArray fields;
    for (const VehicleRecordColumn &entry : Entries) {
        if (view == View::Page && screenOnly(QLatin1String(entry.field)))
            continue;
        fields.append(entry.definition(view == View::Screen));
    }
    return fields;
}

TFieldsDataArray GridFieldsData(View view)
{
    const QStringList &order = view == View::Screen ? ScreenGridOrder : PageGridOrder;
    // First pass: for each name of the view's list, every find field with that name, so the grid
    // follows the list rather than Entries.
    const TFieldsDataArray all = FindFieldsData(view);
    TFieldsDataArray fields;
    for (const QString &name : order) {
        for (const TFieldsData &field : all) {
            if (field.FieldName == name)
                fields.append(field);
        }
    }
    // Second pass: everything not listed, in Entries order. For the Page view that is
    // WORK_START_DATE, WORK_END_DATE, CAR_RECORD_ID, CAR_WORK_ID, COMPANY_ID, WORK_START_TIME,
    // WORK_END_TIME and WORK_TYPE_ID.
    for (const TFieldsData &field : all) {
        // The vehicle's driver and category are searched, never listed.
        if (!order.contains(field.FieldName) && !screenOnly(field.FieldName))
            fields.append(field);
    }
    return fields;
}

void SetUpQuery(TQXQuery &query, View view)
{
    query.setTableName(Table, false);
    // Each look-up name is resolved by matching the row's ID column against the same-named ID
    // column of the given table and taking its name column.
    query.addLookupField(QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("WORK_TYPE_ID"), QStringLiteral("QX_WORK_TYPE_TABLE"),
                         QStringLiteral("WORK_TYPE_ID"), QStringLiteral("WORK_TYPE_NAME"));
    query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                         QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    // Makes one row callback per date/time pair: the date as yyyy-MM-dd, a space, then the time
    // text. A date with time 08:30 gives "<date> 08:30". The captured pointers are string
    // literals, so they stay valid for the query's lifetime.
    const auto joined = [](const char *date, const char *time) {
        return [date, time](const TQXRowValues &row) {
            return QVariant(dateText(row.value(QLatin1String(date))) + QLatin1Char(' ') + row.text(QLatin1String(time)));
        };
    };
    query.addCalculatedField(QStringLiteral("WORK_SDATE_TIME"), TQXField::Type::Text, joined("WORK_START_DATE", "WORK_START_TIME"));
    query.addCalculatedField(QStringLiteral("WORK_EDATE_TIME"), TQXField::Type::Text, joined("WORK_END_DATE", "WORK_END_TIME"));

    // Statements identify the row by CAR_WORK_ID alone.
    query.UpdateSQL = TableStatements(Table, ShippedColumns(Table), {QStringLiteral("CAR_WORK_ID")});
    query.FieldsData = GridFieldsData(view);
    query.ActiveStatus = true;
    query.setStatusEditValue(Open);
    // Both hooks capture the query by reference and are stored on it. They therefore read
    // whichever row is current when the delete or post happens.
    query.DeleteRefusal = [&query] { return DeleteRefusal(query); };
    query.BeforePost = [&query] { CheckEntries(query); };
}

// Five entries, plus WORK_ID with width 10 and kind "Y" only when numbered is set. CAR_WORK_ID
// gets width 12 and prefix "C".
TInsertDataArray NewRecordData(bool numbered)
{
    TInsertDataArray data{
        TInsertData{.FieldName = QStringLiteral("CREATE_NAME"), .Caption = QStringLiteral("建档人员"),
                    .Value = App().UserName, .Kind = QStringLiteral("A")},
        TInsertData::workingDate(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")),
        TInsertData::workingDate(QStringLiteral("WORK_START_DATE"), QStringLiteral("起始日期")),
        TInsertData{.FieldName = QStringLiteral("STATUS"), .Caption = QStringLiteral("状态"), .Value = Open,
                    .Kind = QStringLiteral("A")},
        TInsertData{.FieldName = QStringLiteral("CAR_WORK_ID"), .Caption = QStringLiteral("纪录编号"), .Width = 12,
                    .Kind = QStringLiteral("T"), .Prefix = QStringLiteral("C")},
    };
    if (numbered)
        data.append(TInsertData{.FieldName = QStringLiteral("WORK_ID"), .Caption = QStringLiteral("工作编号"), .Width = 10,
                                .Kind = QStringLiteral("Y")});
    return data;
}

void SetUpChecks(TQXQuery &query, View view, QObject *plateBox)
{
    const QString head = view == View::Page ? QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE  WHERE ")
                                            : QStringLiteral("SELECT CAR_WORK_ID FROM QX_CAR_WORK_TABLE WHERE ");
    // The Screen flag and plateBox are passed on unchanged. The message is the one shown for a
    // task number that is already used.
    SetUpVehicleRecordChecks(query, head, QStringLiteral("CAR_WORK_ID"), QStringLiteral("WORK_ID"), QStringLiteral("已有此工作任务编号,任务编号重复"),
                             view == View::Screen, plateBox);
}

QString DeleteRefusal(const TQXQuery &tasks)
{
    // Counts receipt rows whose CAR_WORK_ID equals the current task's, quoted through sqlText. Any
    // count above zero returns the refusal text, and zero returns an empty string, which the hook
    // hands back to the query.
    const double count = GetNumberValue(MainDatabaseName,
                                        QStringLiteral("SELECT COUNT(MONEY_RECORD_ID) FROM QX_INTO_OUT_MONEY_TABLE WHERE CAR_WORK_ID = ")
                                            + sqlText(tasks.fieldByName(QStringLiteral("CAR_WORK_ID")).asText()));
    return count > 0 ? QStringLiteral("有该车辆工作任务的收款记录,该车辆工作任务不能删除") : QString();
}

void CheckEntries(const TQXQuery &tasks)
{
    // A programmatic change (verify, move, receipts' totals) writes what is stored.
    if (tasks.NoCheck)
        return;
    // Reads the named field of the current row as text.
    const auto text = [&tasks](const char *field) { return tasks.fieldByName(QLatin1String(field)).asText(); };
    // Start time is checked before end time, and the first invalid one refuses the save.
    for (const auto &[field, caption] : {std::pair{"WORK_START_TIME", "起始时间"}, std::pair{"WORK_END_TIME", "结束时间"}}) {
        if (!validTime(text(field)))
            refuse(QStringLiteral("错误的") + QString::fromUtf8(caption) + QStringLiteral(",正确的") + QString::fromUtf8(caption)
                   + QStringLiteral("格式是:\"08:30\" "));
    }
    // If a date's text does not parse as yyyy-MM-dd, it is invalid and the comparison is skipped,
    // so an empty end date never refuses. Equal dates pass; only an end date strictly earlier
    // refuses.
    const QDate start = QDate::fromString(text("WORK_START_DATE"), QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(text("WORK_END_DATE"), QStringLiteral("yyyy-MM-dd"));
    if (start.isValid() && end.isValid() && end < start)
        refuse(QStringLiteral("结束日期不能早于起始日期"));
    // Only price and amount are checked; the received and outstanding amounts are not. A value
    // such as 12.505 refuses, while 12.5 or 12.50 passes.
    for (const auto &[field, caption] : {std::pair{"WORK_PRICE", "收费单价"}, std::pair{"WORK_MONEY", "收费金额"}}) {
        if (MoneyCents::decimals(text(field)) > 2)
            refuse(QString::fromUtf8(caption) + QStringLiteral("最多只能有两位小数"));
    }
}

void ApplyRowColours(const GridCell &cell, TCellAttr &attr)
{
    // A cell without a dataset, or a dataset lacking either column, leaves attr untouched.
    const TQXField *status = cell.dataSet ? cell.dataSet->findField(QStringLiteral("STATUS")) : nullptr;
    const TQXField *owed = cell.dataSet ? cell.dataSet->findField(QStringLiteral("WORK_OWE_MONEY")) : nullptr;
    if (!status || !owed)
        return;
    // Reads the row being drawn, not the dataset's current record.
    const QString state = cell.dataSet->value(cell.row, status->index()).toString();
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // A selected open row only changes its font colour. Unselected, it gets a green background and
    // the palette's window text colour.
    if (state == Open) {
        if (cell.selected)
            attr.FontColor = QColor(5, 175, 129);
        else {
            attr.Background = QColor(152, 252, 224);
            attr.FontColor = text;
        }
        return;
    }
    // Unparsable text falls back to a default-constructed MoneyCents. Only a completed row owing
    // at least one cent is coloured; zero or negative amounts keep the default look.
    const qint64 outstanding =
        MoneyCents::parse(cell.dataSet->value(cell.row, owed->index()).toString()).value_or(MoneyCents()).cents();
    if (outstanding >= 1) {
        if (cell.selected)
            attr.FontColor = QColor(251, 125, 0);
        else {
            attr.Background = QColor(255, 221, 255);
            attr.FontColor = text;
        }
    }
}

} // namespace CarWorkFields
