/*
 * Runs the vehicle screen's dossier command: a guard against a missing vehicle, then the options
 * dialog, then either a preview window for the single vehicle or a PDF save. A whole-node request
 * always takes the PDF path, even when preview was chosen. Saving collects the vehicle keys and
 * asks for a file name. It then runs VehicleDossierBatch behind a progress window that lives for
 * one scope, and reports a stop or a write failure.
 */
#include "vehicledossiercommand.h"

#include "databaseengine.h"
#include "dataset.h"
#include "dbhelpers.h"
#include "messageservice.h"
#include "tprevform.h"
#include "tqxreport.h"
#include "tqxthread.h"
#include "tthreadform.h"
#include "tvehicledossierform.h"
#include "vehicledossier.h"
#include "vehicledossierbatch.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStringList>

namespace {

// The keys of the node's vehicles in the order of their numbers.
QStringList nodeVehicles(const QString &statement)
{
    QStringList keys;
    // The node's statement is wrapped as a derived table, so any query that lists CAR_RECORD_ID
    // and CAR_ORDER_ID can be ordered. The key breaks ties between equal numbers, so the print
    // order is fixed.
    std::unique_ptr<Dataset> rows = OpenSQL(MainDatabaseName, QStringLiteral("SELECT V.CAR_RECORD_ID FROM (") + statement
                                                                  + QStringLiteral(") V ORDER BY V.CAR_ORDER_ID,V.CAR_RECORD_ID"));
    for (; !rows->eof(); rows->next())
        keys << rows->text(0);
    return keys;
}

void preview(const VehicleDossierSubject &subject, const VehicleDossierRange &range, QWidget *screen)
{
    std::unique_ptr<TQXReport> report = VehicleDossier::Build(subject.carRecordId, range);
    auto *window = new TPrevForm(screen);
    report->setParent(window);
    // The preview window now owns the report through its QObject parent, so the unique_ptr lets go
    // of it instead of deleting it when this function returns.
    TQXReport *shown = report.release();
    shown->prepare();
    window->attachReport(shown);
    window->show();
}

QString pdfName(const QString &offered, QWidget *screen)
{
    QString fileName = MessageService::current().saveFileName(QStringLiteral("保存车辆档案"), QStringLiteral("PDF (*.pdf)"), screen,
                                                              QStringLiteral("车辆档案_") + offered + QStringLiteral(".pdf"));
    // An extension is added only when the name lacks one, so "car1" becomes "car1.pdf" while
    // "a.PDF" stays as it is. An empty name means the dialog was cancelled.
    if (!fileName.isEmpty() && !fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    return fileName;
}

// The progress window for the time of a batch, taken away however the batch ends.
class ProgressScope
{
public:
    explicit ProgressScope(QWidget *screen) : m_thread(screen)
    {
        m_thread.setCaption(QStringLiteral("正在生成车辆档案..."));
        m_thread.setProgressBar1(true);
        m_thread.setStopButtonVisible(true);
        m_thread.ShowProgress();
    }
    ~ProgressScope() { m_thread.HideProgress(); }

    bool step(int index, int count)
    {
        if (TThreadForm *window = m_thread.window()) {
            window->progressBar(1)->setMaximum(count);
            window->progressBar(1)->setValue(index);
        }
        // Events are pumped here so the bar repaints and a press of the stop button can set
        // stopRequested before it is read.
        QCoreApplication::processEvents();
        return !m_thread.stopRequested();
    }

private:
    TQXThread m_thread;
};

void savePdf(const VehicleDossierSubject &subject, const VehicleDossierRequest &request, QWidget *screen)
{
    const QStringList vehicles = request.wholeNode ? nodeVehicles(subject.nodeVehicles) : QStringList{subject.carRecordId};
    if (vehicles.isEmpty()) {
        ShowWarningFor(screen, QStringLiteral("没有车辆记录"));
        return;
    }
    const QString fileName = pdfName(request.wholeNode ? subject.nodeName : subject.plate, screen);
    if (fileName.isEmpty())
        return;
    VehicleDossierBatch::Result result;
    {
        ProgressScope progress(screen);
        result = VehicleDossierBatch::Write(vehicles, request.range, fileName,
                                            [&progress](int index, int count) { return progress.step(index, count); });
    }
    switch (result.outcome) {
    case VehicleDossierBatch::Outcome::Written:
        break;
    case VehicleDossierBatch::Outcome::Stopped:
        ShowWarningFor(screen, QStringLiteral("车辆档案的生成已停止，没有保存文件"));
        break;
    case VehicleDossierBatch::Outcome::WriteFailed:
        ShowWarningFor(screen, QStringLiteral("PDF文件保存错误"));
        break;
    }
}

} // namespace

void RunVehicleDossier(const VehicleDossierSubject &subject, QWidget *screen)
{
    if (subject.carRecordId.isEmpty()) {
        ShowWarningFor(screen, QStringLiteral("没有车辆记录"));
        return;
    }
    TVehicleDossierForm form(subject.plate + QLatin1Char(' ') + subject.model,
                             subject.nodeVehicles.isEmpty() ? QString() : subject.nodeName, screen);
    if (form.exec() != QDialog::Accepted)
        return;
    const VehicleDossierRequest request = form.Request();
    if (request.output == VehicleDossierRequest::Output::Preview && !request.wholeNode)
        preview(subject, request.range, screen);
    else
        savePdf(subject, request, screen);
}
