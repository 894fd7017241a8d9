/*
 * Builds the import rules for each record kind from the field tables, unique checks and new-record
 * data of the screen that keeps that kind. Each target lists its fields in spreadsheet order, then
 * adjusts single fields through field(): unique messages, look-ups against the category trees,
 * departments and vehicles, fixed choices and decimal places. Work tasks, repairs and money
 * entries also get a RowCheck that may rewrite a row's values or reject it with a column and a
 * reason. Target() builds a fresh target on every call, so switches are read at that moment, and
 * SaveTemplate writes the captions of those fields as a spreadsheet header.
 */
#include "importtargets.h"

#include "carfields.h"
#include "carrepairfields.h"
#include "carworkfields.h"
#include "employeefields.h"
#include "moneyentries.h"
#include "moneycents.h"
#include "programparameters.h"
#include "programswitches.h"
#include "tableimporter.h"
#include "tqxquery.h"
#include "treetable.h"
#include "workamounts.h"
#include "xlsxsheetwriter.h"

#include <QDate>
#include <QRegularExpression>
#include <tuple>

namespace {

// The key of the category trees' root; category() passes it as RootKey so a row can never pick the
// root itself.
const QString TreeRoot = QStringLiteral("G001");
const QString PlateMissing = QStringLiteral("错误的车牌号码,车辆数据库里没有该牌号的车辆");

// The field of a screen's field table, with the choices its find dialog lists ("a;b").
ImportField fromTable(const TFieldsDataArray &table, const char *name)
{
    ImportField field{.Name = QLatin1String(name)};
    // The match ignores case, and every matching entry overwrites the one before it, so the last
    // match wins; with no match the field keeps only its Name. Choices are filled only for find
    // kind "B" whose key field holds at least one ';', so "a;b" gives the list {a, b}.
    for (const TFieldsData &entry : table) {
        if (entry.FieldName.compare(field.Name, Qt::CaseInsensitive) != 0)
            continue;
        field.Caption = entry.Caption;
        field.DataKind = entry.DataKind;
        field.Required = entry.Required;
        if (entry.FindKind == QLatin1String("B") && entry.KeyField.contains(QLatin1Char(';')))
            field.Choices = entry.KeyField.split(QLatin1Char(';'));
    }
    return field;
}

// The fields come back in the order of `names`, which becomes the column order of the mapping grid
// and of the template.
QList<ImportField> fromTable(const TFieldsDataArray &table, std::initializer_list<const char *> names)
{
    QList<ImportField> fields;
    for (const char *name : names)
        fields.append(fromTable(table, name));
    return fields;
}

// With no entry of that name it returns one shared static field, so anything set through the
// result then changes nothing in `fields`.
ImportField &field(QList<ImportField> &fields, const char *name)
{
    for (ImportField &entry : fields) {
        if (entry.Name == QLatin1String(name))
            return entry;
    }
    static ImportField none;
    return none;
}

// The message of the screen's unique check on `column`.
QString uniqueMessage(const TQXQuery &query, const char *column)
{
    // Only a unique check on exactly one column counts, and the first one found gives the message;
    // with none the message is empty.
    for (const TCheckData &check : query.CheckData) {
        if (check.Unique && check.Items.size() == 1 && check.Items.first().FieldName == QLatin1String(column))
            return check.Message;
    }
    return {};
}

// A category by name or code, never the tree's root.
ImportLookup category(const TreeTable &tree)
{
    // The key and the code are the same id column, so a cell can hold either the category's name
    // or its id.
    return ImportLookup{.Table = tree.table, .KeyColumn = tree.idColumn, .NameColumn = tree.nameColumn,
                        .CodeColumn = tree.idColumn, .KeyField = tree.idColumn, .RootKey = TreeRoot,
                        .RootName = tree.word};
}

ImportLookup department()
{
    return ImportLookup{.Table = QStringLiteral("SYS_COMPANY_TABLE"), .KeyColumn = QStringLiteral("COMPANY_ID"),
                        .NameColumn = QStringLiteral("COMPANY_NAME"), .CodeColumn = QStringLiteral("COMPANY_ID"),
                        .KeyField = QStringLiteral("COMPANY_ID")};
}

// A plate names the vehicle; the record takes its department unless the row names one.
ImportLookup vehicle()
{
    // The row's plate is matched against CAR_ID, and CAR_RECORD_ID is what gets stored; the copy
    // entry carries the vehicle's COMPANY_ID into the record.
    return ImportLookup{.Table = QStringLiteral("QX_CAR_TABLE"), .KeyColumn = QStringLiteral("CAR_RECORD_ID"),
                        .NameColumn = QStringLiteral("CAR_ID"), .KeyField = QStringLiteral("CAR_RECORD_ID"),
                        .Copies = {QStringLiteral("COMPANY_ID=COMPANY_ID")}, .MissingMessage = PlateMissing};
}

double number(const ImportValues &values, const char *column)
{
    return values.value(QLatin1String(column)).toDouble();
}

QString text(const ImportValues &values, const char *column)
{
    return values.value(QLatin1String(column)).toString();
}

// A column the row left out and one holding an empty text both count as absent.
bool has(const ImportValues &values, const char *column)
{
    return values.contains(QLatin1String(column)) && !values.value(QLatin1String(column)).toString().isEmpty();
}

// uniqueMessage reads query.CheckData, so the checks are set up on `query` before the fields are
// adjusted.
ImportTarget vehicles()
{
    TQXQuery query;
    CarFields::SetUpQuery(query);
    CarFields::SetUpChecks(query);
    QList<ImportField> fields = fromTable(
        query.FieldsData, {"CAR_ORDER_ID", "CAR_ID", "CAR_NAME", "CAR_TYPE_NAME", "COMPANY_NAME", "CAR_DRIVER_EMPLOYEE",
                           "CAR_BUY_DATE", "CAR_BUY_MONEY", "ENGINE_NUMBER", "BATHOLITH_NUMBER", "CAR_LOAD_NUMBER",
                           "CAR_PEW_NUMBER", "CAR_VERIFY_CIRCS", "CAR_INSURE_CIRCS", "CAR_STATUS", "NOTE"});
    field(fields, "CAR_ORDER_ID").UniqueMessage = uniqueMessage(query, "CAR_ORDER_ID");
    field(fields, "CAR_ID").UniqueMessage = uniqueMessage(query, "CAR_ID");
    field(fields, "CAR_TYPE_NAME").Lookup = category(TreeTable::CarType());
    field(fields, "COMPANY_NAME").Lookup = department();
    field(fields, "COMPANY_NAME").OtherCaptions = {QStringLiteral("单位名称")};  // the vehicle list's export
    field(fields, "CAR_BUY_MONEY").Decimals = 2;

    // The numbering switch is read now, so a template or check built earlier keeps the switch as
    // it was then.
    return ImportTarget{.Caption = ImportTargets::Caption(ImportTargets::Kind::Vehicles),
                        .Table = QStringLiteral("QX_CAR_TABLE"), .Fields = fields,
                        .InsertData = CarFields::NewRecordData(ReadSwitch(ParameterName::CarNumbering))};
}

ImportTarget employees()
{
    const TFieldsDataArray table = EmployeeFields::FieldsData();
    QList<ImportField> fields = fromTable(
        table, {"EMPLOYEE_ID", "EMPLOYEE_NAME", "EMPLOYEE_SEX", "COMPANY_NAME", "EMPLOYEE_BIRTHDAY", "EMPLOYEE_CARD",
                "EMPLOYEE_MARRIAGE", "EMPLOYEE_CULTURE_LEVEL", "EMPLOYEE_TECHNIC_POST", "EMPLOYEE_POST", "EMPLOYEE_HANDSET",
                "EMPLOYEE_WORK_PHONE", "EMPLOYEE_FAMILY_PHONE", "EMPLOYEE_FAMILY_ADDRESS", "EMPLOYEE_STIPEND",
                "EMPLOYEE_BANK", "EMPLOYEE_ACCOUNT_NUMBER", "EMPLOYEE_DRIVER_ID", "EMPLOYEE_DRIVER_DATE",
                "EMPLOYEE_DRIVER_LIMIT", "EMPLOYEE_DRIVER_TYPE", "EMPLOYEE_DRIVER_CIRCS", "NOTE"});
    field(fields, "EMPLOYEE_ID").UniqueMessage = EmployeeFields::UniqueNumberMessage();
    // Fixed choices here, as the employee field table gives none for this field.
    field(fields, "EMPLOYEE_SEX").Choices = {QStringLiteral("男"), QStringLiteral("女")};
    ImportField &company = field(fields, "COMPANY_NAME");
    // Required here even where the field table does not mark it.
    company.Required = true;
    company.Lookup = department();
    company.OtherCaptions = {QStringLiteral("部门名称")};  // the employee list's export
    field(fields, "EMPLOYEE_STIPEND").Decimals = 2;

    return ImportTarget{.Caption = ImportTargets::Caption(ImportTargets::Kind::Employees),
                        .Table = QStringLiteral("QX_EMPLOYEE_TABLE"), .Fields = fields,
                        .InsertData = EmployeeFields::NewRecordData(ReadSwitch(ParameterName::EmployeeNumbering))};
}

// What work tasks and repairs share: a vehicle by plate, its department unless named.
void vehicleRecord(QList<ImportField> &fields)
{
    // Required because the vehicle look-up is what ties the record to a car; the department
    // look-up lets a named department replace the one copied from the vehicle.
    ImportField &plate = field(fields, "CAR_ID");
    plate.Required = true;
    plate.Lookup = vehicle();
    field(fields, "COMPANY_NAME").Lookup = department();
}

ImportTarget workTasks()
{
    TQXQuery query;
    CarWorkFields::SetUpQuery(query, CarWorkFields::View::Screen);
    CarWorkFields::SetUpChecks(query, CarWorkFields::View::Screen);
    const TFieldsDataArray table = CarWorkFields::FindFieldsData(CarWorkFields::View::Screen);
    QList<ImportField> fields =
        fromTable(table, {"WORK_ID", "CAR_ID", "WORK_TYPE_NAME", "STATUS", "WORK_START_DATE", "WORK_SDATE_TIME",
                          "WORK_END_DATE", "WORK_EDATE_TIME", "WORK_PLACE", "WORK_CONTENT", "WORK_COMPANY",
                          "WORK_RELATION_MAN", "WORK_RELATION_PHONE", "WORK_PRICE", "WORK_NUMBER", "WORK_MONEY",
                          "COMPANY_NAME", "NOTE"});
    field(fields, "WORK_ID").UniqueMessage = uniqueMessage(query, "WORK_ID");
    vehicleRecord(fields);
    field(fields, "WORK_TYPE_NAME").Lookup = category(TreeTable::WorkType());
    field(fields, "WORK_PRICE").Decimals = 2;
    field(fields, "WORK_MONEY").Decimals = 2;

    ImportTarget target{.Caption = ImportTargets::Caption(ImportTargets::Kind::WorkTasks),
                        .Table = QStringLiteral("QX_CAR_WORK_TABLE"), .Fields = fields,
                        .InsertData = CarWorkFields::NewRecordData(ReadSwitch(ParameterName::WorkNumbering))};
    // "起始时间" and "结束时间" are the screen's date-and-time texts ("2006-08-31 8:30", a date
    // or a time alone); a date there fills the date column the row left empty. Times as the
    // screen takes them, the end not before the start; the amount is price times count when
    // not given; nothing is received yet.
    target.RowCheck = [](ImportValues &values) -> std::optional<std::pair<QString, QString>> {
        // Hours 0 to 23 with one or two digits and minutes 00 to 59, so "8:30" and "08:30" match
        // and "24:00" does not.
        static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"));
        for (const auto &[joined, dateColumn, timeColumn] :
             {std::tuple{"WORK_SDATE_TIME", "WORK_START_DATE", "WORK_START_TIME"},
              std::tuple{"WORK_EDATE_TIME", "WORK_END_DATE", "WORK_END_TIME"}}) {
            // The joined text is collapsed to single spaces and split, so "2006-08-31  8:30" gives
            // the two parts "2006-08-31" and "8:30".
            const QStringList parts = values.value(QLatin1String(joined)).toString().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &part : parts) {
                // A time part always goes into the time column, and if two parts are both times
                // the later one wins.
                if (time.match(part).hasMatch()) {
                    values.insert(QLatin1String(timeColumn), part);
                    continue;
                }
                const QVariant date = TableImporter::readDate(SheetCell{part, false});
                // Any part that is not a time must read as a date, and a text with three or more
                // parts is refused as soon as one part is not a time; the pair names the joined
                // column so the rejection points at the cell the user wrote.
                if (!date.isValid() || parts.size() > 2)
                    return std::pair{QString::fromLatin1(joined), QStringLiteral("应写成 日期 时:分，如 2006-08-31 8:30")};
                // A date column the row filled itself keeps its value, so with "2006-08-31 8:30"
                // and a start date already given only the time is taken.
                if (!has(values, dateColumn))
                    values.insert(QLatin1String(dateColumn), date);
            }
        }
        // Only compared when both dates are present; equal dates pass.
        if (has(values, "WORK_END_DATE") && has(values, "WORK_START_DATE")
            && values.value(QStringLiteral("WORK_END_DATE")).toDate() < values.value(QStringLiteral("WORK_START_DATE")).toDate())
            return std::pair{QStringLiteral("WORK_END_DATE"), QStringLiteral("结束日期早于起始日期")};
        // For example a price of 12.5 and a count of 4 give an amount of 50; a given amount is
        // kept as it is.
        if (!has(values, "WORK_MONEY") && has(values, "WORK_PRICE") && has(values, "WORK_NUMBER"))
            values.insert(QStringLiteral("WORK_MONEY"), WorkAmounts::Amount(text(values, "WORK_PRICE"), text(values, "WORK_NUMBER")).toDouble());
        // Paid is always zero, so the outstanding amount is worked out from the amount alone, and
        // an empty amount is passed as an empty text.
        values.insert(QStringLiteral("WORK_PAY_MONEY"), 0.0);
        values.insert(QStringLiteral("WORK_OWE_MONEY"), WorkAmounts::Outstanding(text(values, "WORK_MONEY"), QString()).toDouble());
        return std::nullopt;
    };
    return target;
}

ImportTarget repairs()
{
    TQXQuery query;
    CarRepairFields::SetUpQuery(query, CarRepairFields::View::Screen);
    CarRepairFields::SetUpChecks(query, CarRepairFields::View::Screen);
    const TFieldsDataArray table = CarRepairFields::FindFieldsData(CarRepairFields::View::Screen);
    QList<ImportField> fields =
        fromTable(table, {"REPAIR_ID", "CAR_ID", "CAR_REPAIR_DATE", "REPAIR_TYPE_NAME", "CAR_REPAIR_PLACE",
                          "CAR_REPAIR_PART", "CAR_REPAIR_MAN", "CAR_REPAIR_HARDWARE", "CAR_HARDWARE_MONEY",
                          "CAR_SERVER_MONEY", "COMPANY_NAME", "EMPLOYEE_NAME", "NOTE"});
    field(fields, "REPAIR_ID").UniqueMessage = uniqueMessage(query, "REPAIR_ID");
    vehicleRecord(fields);
    field(fields, "REPAIR_TYPE_NAME").Lookup = category(TreeTable::RepairType());
    field(fields, "CAR_HARDWARE_MONEY").Decimals = 2;
    field(fields, "CAR_SERVER_MONEY").Decimals = 2;

    ImportTarget target{.Caption = ImportTargets::Caption(ImportTargets::Kind::Repairs),
                        .Table = QStringLiteral("QX_CAR_REPAIR_TABLE"), .Fields = fields,
                        .InsertData = CarRepairFields::NewRecordData(ReadSwitch(ParameterName::RepairNumbering))};
    // The total is material plus labour; nothing is paid yet.
    target.RowCheck = [](ImportValues &values) -> std::optional<std::pair<QString, QString>> {
        // The amounts as the screen's rules work them out.
        const double total = WorkAmounts::Sum(text(values, "CAR_HARDWARE_MONEY"), text(values, "CAR_SERVER_MONEY")).toDouble();
        // Material and labour are summed from their texts, and the total is written as both the
        // amount and the amount owed, with nothing paid; any total in the row is replaced.
        values.insert(QStringLiteral("CAR_REPAIR_MONEY"), total);
        values.insert(QStringLiteral("CAR_REPAIR_PAY_MONEY"), 0.0);
        values.insert(QStringLiteral("CAR_REPAIR_OWE_MONEY"), total);
        return std::nullopt;
    };
    return target;
}

ImportTarget moneyEntries()
{
    const TFieldsDataArray table = MoneyEntries::BookFieldsData();
    QList<ImportField> fields =
        fromTable(table, {"MONEY_DATE", "MONEY_TYPE", "MONEY_TYPE_NAME", "MONEY_NAME", "MONEY_ID", "MONEY_INTO_NUMBER",
                          "MONEY_OUT_NUMBER", "CAR_ID", "COMPANY_NAME", "EMPLOYEE_NAME", "NOTE"});
    field(fields, "MONEY_TYPE").OtherCaptions = {QStringLiteral("收支类别")};
    // The vehicle look-up without its copy, so a money entry never takes its department from the
    // car and only a named department sets it.
    ImportLookup plate = vehicle();
    plate.Copies.clear();
    field(fields, "CAR_ID").Lookup = plate;
    field(fields, "MONEY_TYPE_NAME").Lookup =
        category(TreeTable::MoneyType());
    field(fields, "COMPANY_NAME").Lookup = department();
    field(fields, "MONEY_INTO_NUMBER").Decimals = 2;
    field(fields, "MONEY_OUT_NUMBER").Decimals = 2;

    ImportTarget target{.Caption = ImportTargets::Caption(ImportTargets::Kind::MoneyEntries),
                        .Table = MoneyEntries::Table, .Fields = fields, .InsertData = MoneyEntries::BookNewRecordData()};
    // An income has only an income amount, an expenditure only an expenditure amount.
    target.RowCheck = [](ImportValues &values) -> std::optional<std::pair<QString, QString>> {
        // Any type other than the expenditure value is treated as an income.
        const bool out = values.value(QStringLiteral("MONEY_TYPE")).toString() == MoneyEntries::Expenditure;
        const char *wrong = out ? "MONEY_INTO_NUMBER" : "MONEY_OUT_NUMBER";
        // A zero in the other amount column is accepted; only a non-zero value there rejects the
        // row.
        if (has(values, wrong) && number(values, wrong) != 0)
            return std::pair{QString::fromLatin1(wrong),
                             out ? QStringLiteral("支出的帐款不填进帐金额") : QStringLiteral("收入的帐款不填支出金额")};
        return std::nullopt;
    };
    return target;
}

} // namespace

namespace ImportTargets {

QList<Kind> All()
{
    // The order here is the order of the target list on the import screen.
    return {Kind::Vehicles, Kind::Employees, Kind::WorkTasks, Kind::Repairs, Kind::MoneyEntries};
}

QString Caption(Kind kind)
{
    switch (kind) {
    case Kind::Vehicles:
        return QStringLiteral("车辆资料");
    case Kind::Employees:
        return QStringLiteral("单位员工资料");
    case Kind::WorkTasks:
        return QStringLiteral("车辆工作任务");
    case Kind::Repairs:
        return QStringLiteral("车辆维修资料");
    case Kind::MoneyEntries:
        return QStringLiteral("单位收支资料");
    }
    // Reached only for a value outside the enumeration, giving an empty caption.
    return {};
}

ImportTarget Target(Kind kind)
{
    switch (kind) {
    case Kind::Vehicles:
        return vehicles();
    case Kind::Employees:
        return employees();
    case Kind::WorkTasks:
        return workTasks();
    case Kind::Repairs:
        return repairs();
    case Kind::MoneyEntries:
        return moneyEntries();
    }
    // Reached only for a value outside the enumeration, giving an empty target.
    return {};
}

bool SaveTemplate(Kind kind, const QString &fileName, QString *error)
{
    const ImportTarget target = Target(kind);
    // The sheet is named after the target's caption as the writer makes it a valid sheet name.
    XlsxSheetWriter writer(fileName, XlsxSheetWriter::validSheetName(target.Caption));
    bool written = writer.isOpen();
    // Captions go into row 0, one field per column in the target's order, and writing stops at the
    // first cell that fails.
    for (int c = 0; written && c < target.Fields.size(); ++c)
        written = writer.writeText(0, c, target.Fields.at(c).Caption);
    written = written && writer.close();
    // The writer's error is handed back only when the caller gave somewhere to put it.
    if (!written && error)
        *error = writer.errorText();
    return written;
}

} // namespace ImportTargets
