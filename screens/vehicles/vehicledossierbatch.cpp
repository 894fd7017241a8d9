/*
 * Streams each vehicle's dossier report into one PDF held in a QSaveFile, so the named file
 * changes only on commit. The first report gives the page layout and begins the painter. Each
 * later report paints on that same painter and starts a new page once result.pages is above zero.
 * Step runs before every vehicle and may stop the loop.
 */
#include "vehicledossierbatch.h"

#include "tqxreport.h"
#include "vehicledossier.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

VehicleDossierBatch::Result VehicleDossierBatch::Write(const QStringList &vehicles, const VehicleDossierRange &range,
                                                       const QString &fileName, const Step &step)
{
    Result result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return result;
    bool begun = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("车辆档案"));
        writer.setCreator(QStringLiteral("车辆档案"));
        writer.setResolution(600);
        QPainter painter;
        for (qsizetype index = 0; index < vehicles.size(); ++index) {
            if (step && !step(int(index), int(vehicles.size()))) {
                result.outcome = Outcome::Stopped;
                break;
            }
            // The report and its pages go before the next vehicle's are made.
            const std::unique_ptr<TQXReport> report = VehicleDossier::Build(vehicles.at(index), range);
            const TQXReportPages pages = report->produce();
            if (!begun) {
                writer.setPageLayout(report->pageLayout());
                if (!painter.begin(&writer))
                    break;
                begun = true;
            }
            report->paintPages(pages, painter, writer, result.pages > 0);
            result.pages += pages.pageCount();
        }
        if (begun)
            painter.end();
    }
    // An empty list, or a painter that would not begin, also lands here with begun false, so the
    // result stays WriteFailed with zero pages and the old file is kept.
    if (result.outcome == Outcome::Stopped || !begun) {
        file.cancelWriting();
        return result;
    }
    result.outcome = file.commit() ? Outcome::Written : Outcome::WriteFailed;
    return result;
}
