#pragma once

#include "moneycents.h"
#include "vehicledossierrange.h"

#include <QString>

// The money figures of one vehicle over a range of dates, exact in cents:
// - work tasks started in the range: revenue (WORK_MONEY), received (WORK_PAY_MONEY),
//   outstanding (WORK_OWE_MONEY);
// - repairs dated in the range: cost (CAR_REPAIR_MONEY), paid (CAR_REPAIR_PAY_MONEY),
//   unpaid (CAR_REPAIR_OWE_MONEY);
// - other expenditure: the vehicle's account entries in the range that settle no task or
//   repair (MONEY_OUT_NUMBER where CAR_WORK_ID is empty or NULL);
// - profit = revenue - repair cost - other expenditure.
// They are read by the statement of the profit statistics (ProfitStatement::ForVehicle), so
// both agree for a vehicle.
class VehicleDossierTotals
{
public:
    MoneyCents revenue;
    MoneyCents received;
    MoneyCents outstanding;
    MoneyCents repairCost;
    MoneyCents repairPaid;
    MoneyCents repairUnpaid;
    MoneyCents otherExpenditure;

    MoneyCents profit() const { return revenue - repairCost - otherExpenditure; }

    // Reads the figures of the vehicle `carRecordId` from the main database.
    static VehicleDossierTotals Of(const QString &carRecordId, const VehicleDossierRange &range);
};
