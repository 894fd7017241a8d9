#pragma once

#include "vehicledossierrange.h"

#include <QImage>
#include <QString>
#include <memory>

class TQXReport;

// The dossier of one vehicle ("车辆档案"), A4 portrait on the report engine: the register
// data and the first picture (scaled to fit, never stretched), the documents, the work
// tasks started in the range each with its receipts, the repairs dated in the range each
// with its payments, the reminders due in the range with their outcomes, and the money
// totals (VehicleDossierTotals). A section without rows says so in one line; long texts
// wrap and their rows grow; a table going on over a page repeats its headings. The page
// header names the vehicle and the range, the footer counts the pages ("共" n "页",
// "第" n "页") and gives the printing date.
class VehicleDossier
{
public:
    // The report over the dossier's lines, which it owns. Raises on a database failure;
    // a vehicle that does not exist gives an empty register section.
    static std::unique_ptr<TQXReport> Build(const QString &carRecordId, const VehicleDossierRange &range);

    // The first picture of the vehicle (by ORDER_ID), decoded and, when larger, scaled down
    // to what the page can show; null when it has none that can be read.
    static QImage FirstPicture(const QString &carRecordId);
};
