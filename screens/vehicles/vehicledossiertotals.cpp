/*
 * Fills the dossier's money totals for one vehicle from the profit statement over the range's two
 * dates, turning each cent figure into MoneyCents. Open sides of the range reach ForVehicle as
 * null dates.
 */
#include "vehicledossiertotals.h"

#include "profitstatement.h"

VehicleDossierTotals VehicleDossierTotals::Of(const QString &carRecordId, const VehicleDossierRange &range)
{
    const ProfitFigures figures = ProfitStatement::ForVehicle(carRecordId, range.from, range.to);
    VehicleDossierTotals totals;
    totals.revenue = MoneyCents::fromCents(figures.charged);
    totals.received = MoneyCents::fromCents(figures.received);
    totals.outstanding = MoneyCents::fromCents(figures.outstanding);
    totals.repairCost = MoneyCents::fromCents(figures.repairCost);
    totals.repairPaid = MoneyCents::fromCents(figures.repairPaid);
    totals.repairUnpaid = MoneyCents::fromCents(figures.repairUnpaid);
    totals.otherExpenditure = MoneyCents::fromCents(figures.otherOut);
    return totals;
}
