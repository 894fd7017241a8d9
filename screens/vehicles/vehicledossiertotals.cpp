#include "vehicledossiertotals.h"

#include "databaseengine.h"
#include "dbhelpers.h"
#include "sqldialect.h"

#include <QStringList>
#include <QVariantList>

namespace {

// Sums of whole cents, so that they add up as the screens' footers do.
QString centsSum(const QString &column)
{
    return QStringLiteral("COALESCE(SUM(ROUND(") + column + QStringLiteral(" * 100)),0)");
}

QVariantList sums(const QStringList &columns, const QString &from)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << centsSum(column);
    const QVariant row = GetRowValues(MainDatabaseName, QStringLiteral("SELECT ") + parts.join(QLatin1Char(',')) + from);
    // One column comes back as its value, several as a list.
    return columns.size() == 1 ? QVariantList{row} : row.toList();
}

} // namespace

VehicleDossierTotals VehicleDossierTotals::Of(const QString &carRecordId, const VehicleDossierRange &range)
{
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    const QString vehicle = QStringLiteral(" WHERE CAR_RECORD_ID = ") + sqlText(carRecordId);
    VehicleDossierTotals totals;

    const QVariantList work = sums({QStringLiteral("WORK_MONEY"), QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("WORK_OWE_MONEY")},
                                   QStringLiteral(" FROM QX_CAR_WORK_TABLE") + vehicle
                                       + range.condition(QStringLiteral("WORK_START_DATE"), dialect));
    totals.revenue = MoneyCents::fromSum(work.value(0));
    totals.received = MoneyCents::fromSum(work.value(1));
    totals.outstanding = MoneyCents::fromSum(work.value(2));

    const QVariantList repairs =
        sums({QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("CAR_REPAIR_PAY_MONEY"), QStringLiteral("CAR_REPAIR_OWE_MONEY")},
             QStringLiteral(" FROM QX_CAR_REPAIR_TABLE") + vehicle + range.condition(QStringLiteral("CAR_REPAIR_DATE"), dialect));
    totals.repairCost = MoneyCents::fromSum(repairs.value(0));
    totals.repairPaid = MoneyCents::fromSum(repairs.value(1));
    totals.repairUnpaid = MoneyCents::fromSum(repairs.value(2));

    const QVariantList other = sums({QStringLiteral("MONEY_OUT_NUMBER")},
                                    QStringLiteral(" FROM QX_INTO_OUT_MONEY_TABLE") + vehicle
                                        + QStringLiteral(" AND (CAR_WORK_ID IS NULL OR CAR_WORK_ID = '')")
                                        + range.condition(QStringLiteral("MONEY_DATE"), dialect));
    totals.otherExpenditure = MoneyCents::fromSum(other.value(0));
    return totals;
}
