/*
 * Books a repair's expenditure on verify or reset. settled sums the repair's money entries in
 * cents. BookRepairVerification subtracts the other entries from the repair total, then either
 * writes the remainder through writeEntry or deletes the repair's own entry. It then re-reads
 * every entry to store paid and unpaid on the repair. NoCheck is raised around each write, and a
 * failed write cancels any open edit before the exception is rethrown.
 */
#include "carrepairverification.h"

#include "dbhelpers.h"
#include "moneycents.h"
#include "moneyentries.h"
#include "sqldialect.h"
#include "tqxquery.h"
#include "tselectmneyeditform.h"

#include <QVariantList>

namespace {

// Expenditure − income of the repair's entries, exact in cents; `others`: leaving out the
// repair's own entry.
MoneyCents settled(const QString &key, bool others)
{
    // Each amount is rounded to cents before summing, so floating values do not drift, and
    // COALESCE gives 0 when there are no rows. For example, out 100.10 and in 20.00 give 10010 −
    // 2000 = 8010 cents.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(ROUND(MONEY_INTO_NUMBER * 100)),0),COALESCE(SUM(ROUND(MONEY_OUT_NUMBER * 100)),0) FROM ")
        + MoneyEntries::Table + QStringLiteral(" WHERE CAR_WORK_ID = ") + sqlText(key);
    // The repair's own entry has MONEY_RECORD_ID equal to the key, so excluding it leaves what the
    // other entries already booked.
    if (others)
        sql += QStringLiteral(" AND MONEY_RECORD_ID <> ") + sqlText(key);
    const QVariantList sums = GetRowValues(MainDatabaseName, sql).toList();
    // Column 1 is the outgoing sum and column 0 the incoming sum.
    return MoneyCents::fromSum(sums.value(1)) - MoneyCents::fromSum(sums.value(0));
}

void writeEntry(TQXQuery &repairs, const QString &key, MoneyCents amount)
{
    std::unique_ptr<TQXQuery> money = TSelectMneyEditForm::ServedRecord(MoneyEntries::Table, QStringLiteral("MONEY_RECORD_ID"), key);
    money->NoCheck = true;
    try {
        // The entry keyed by the repair is updated if it exists; otherwise one is appended.
        if (money->isEmpty())
            money->AppendRecord();
        else
            money->EditRecord();
        for (const char *column : {"STATUS", "COMPANY_ID", "CAR_RECORD_ID", "EMPLOYEE_NAME", "NOTE", "VERIFY_NAME", "VERIFY_DATE",
                                   "EDIT_NAME", "EDIT_DATE", "CREATE_NAME", "CREATE_DATE"}) {
            money->fieldByName(QLatin1String(column)).setAsText(repairs.fieldByName(QLatin1String(column)).asText());
        }
        money->fieldByName(QStringLiteral("MONEY_TYPE")).setAsText(QStringLiteral("支出"));
        money->fieldByName(QStringLiteral("MONEY_NAME")).setAsText(QStringLiteral("维修费用"));
        money->fieldByName(QStringLiteral("MONEY_DATE")).setAsText(repairs.fieldByName(QStringLiteral("CAR_REPAIR_DATE")).asText());
        money->fieldByName(QStringLiteral("MONEY_OUT_NUMBER")).setAsText(amount.text());
        money->fieldByName(QStringLiteral("MONEY_RECORD_ID")).setAsText(key);
        money->fieldByName(QStringLiteral("CAR_WORK_ID")).setAsText(key);
        money->SaveRecord();
    } catch (...) {
        // Leaves the entry query out of edit mode before the failure propagates.
        if (money->isEditing())
            money->CancelRecord();
        throw;
    }
    if (money->isEditing())
        money->CancelRecord();
}

} // namespace

void BookRepairVerification(TQXQuery &repairs)
{
    if (!repairs.isActive() || repairs.isEmpty())
        return;
    const QString key = repairs.fieldByName(QStringLiteral("CAR_REPAIR_ID")).asText();
    // A total that does not parse counts as zero.
    const MoneyCents total = MoneyCents::parse(repairs.fieldByName(QStringLiteral("CAR_REPAIR_MONEY")).asText()).value_or(MoneyCents());
    // Example: a total of 500.00 with 200.00 settled elsewhere books 30000 cents. If the other
    // entries reach or exceed the total, nothing is booked and the repair's own entry is deleted.
    const MoneyCents remainder = total - settled(key, true);
    if (remainder.cents() > 0)
        writeEntry(repairs, key, remainder);
    else
        ExecuteSQL(MainDatabaseName, QStringLiteral("DELETE FROM ") + MoneyEntries::Table + QStringLiteral(" WHERE MONEY_RECORD_ID = ") + sqlText(key));

    // This time the repair's own entry is included. After booking 300.00 in the example above,
    // paid is 500.00 and unpaid is 0.
    const MoneyCents paid = settled(key, false);
    repairs.NoCheck = true;
    try {
        repairs.EditRecord();
        repairs.fieldByName(QStringLiteral("CAR_REPAIR_PAY_MONEY")).setAsText(paid.text());
        repairs.fieldByName(QStringLiteral("CAR_REPAIR_OWE_MONEY")).setAsText((total - paid).text());
        repairs.SaveRecord();
    } catch (...) {
        if (repairs.isEditing())
            repairs.CancelRecord();
        // NoCheck is reset on both the failure path and the success path.
        repairs.NoCheck = false;
        throw;
    }
    repairs.NoCheck = false;
}
