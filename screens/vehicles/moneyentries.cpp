#include "moneyentries.h"

#include "tablestatements.h"
#include "tqxquery.h"

namespace MoneyEntries {

const QStringList &Columns()
{
    static const QStringList columns{"MONEY_RECORD_ID", "MONEY_TYPE_ID",    "COMPANY_ID",    "CAR_RECORD_ID", "CAR_WORK_ID",
                                     "MONEY_TYPE",      "MONEY_DATE",       "MONEY_NAME",    "MONEY_ID",      "MONEY_INTO_NUMBER",
                                     "MONEY_OUT_NUMBER", "EMPLOYEE_NAME",   "STATUS",        "NOTE",          "VERIFY_NAME",
                                     "VERIFY_DATE",     "CREATE_NAME",      "CREATE_DATE",   "EDIT_NAME",     "EDIT_DATE"};
    return columns;
}

void SetUpQuery(TQXQuery &query, bool withPlate)
{
    query.setTableName(Table, false);
    if (withPlate) {
        query.addLookupField(QStringLiteral("CAR_ID"), QStringLiteral("CAR_RECORD_ID"), QStringLiteral("QX_CAR_TABLE"),
                             QStringLiteral("CAR_RECORD_ID"), QStringLiteral("CAR_ID"));
    }
    query.addLookupField(QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("MONEY_TYPE_ID"),
                         QStringLiteral("QX_MONEY_INTO_OUT_TYPE_TABLE"), QStringLiteral("MONEY_TYPE_ID"),
                         QStringLiteral("MONEY_TYPE_NAME"));
    query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                         QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    query.addCalculatedField(QStringLiteral("MONEY_NUMBER"), TQXField::Type::Number, [](const TQXRowValues &row) {
        return row.value(row.text(QStringLiteral("MONEY_TYPE")) == Expenditure ? QStringLiteral("MONEY_OUT_NUMBER")
                                                                                  : QStringLiteral("MONEY_INTO_NUMBER"));
    });
    query.UpdateSQL = TableStatements(Table, Columns(), {QStringLiteral("MONEY_RECORD_ID")});
}

} // namespace MoneyEntries
