// The vehicle dossier (VehicleDossier, VehicleDossierBatch), each figure beside its reference
// in the same run:
//   dossier_pages_per_second  the dossier of a vehicle with 2 000 tasks (each with a receipt),
//                             500 repairs (each with a payment) and 20 pictures, read, laid out
//                             and written as a PDF; reference: the program's printed task list
//                             (carworklistreport) of the same 2 000 tasks, read through the
//                             work screen's query, laid out and written as a PDF the same way
//   dossier_category_peak_rss the dossiers of a category of 1 000 vehicles (20 tasks, 5
//                             repairs and one picture each) into one PDF: the peak resident
//                             memory while it is written; reference: the peak for 10 of
//                             those vehicles (bounded memory keeps the ratio near 1)
// Usage: bench_dossier [--dir DIR] [--vehicles N]   (working files in DIR, default /tmp;
// removed at the end; N is the category's size, default 1 000)

#include "appvalues.h"
#include "carworkfields.h"
#include "carworklistreport.h"
#include "databaseengine.h"
#include "installation.h"
#include "listreport.h"
#include "sqliteengine.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxreport.h"
#include "vehicledossierbatch.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Peak resident memory since the last reset, in megabytes.
double peakMegabytes()
{
    // Reads VmHWM, the process's peak resident set size as the kernel reports it in kB, and
    // divides by 1024, so a line "VmHWM:  204800 kB" gives 200. Where the file can't be opened or
    // holds no such line, as off Linux, it returns 0, and the peak figures then read zero.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Writing "5" to clear_refs resets VmHWM to the current resident size, so the next peakMegabytes()
// sees only what happens after this call. If the file can't be opened, nothing is reset and the
// following peak still includes everything before.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A 1600×1200 picture whose colours vary with position rather than one flat colour, so the saved
// JPEG carries real image data into each dossier. The blue channel stays within 96..223.
QImage photo()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 holds one 32-bit QRgb per pixel, so a scan line can be written directly as
        // a QRgb array.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7 + y / 5) % 256, (x * y / 97) % 256, (x + y) % 128 + 96);
    }
    return image;
}

// A vehicle `id` with its tasks, repairs (each settled by one entry) and pictures.
void addVehicle(DatabaseEngine &engine, const QString &dataDir, const QString &id, int number, int tasks, int repairs,
                int pictures, const QString &pictureFile)
{
    // The number is padded to five digits: number 1 gives order id "00001" and plate "京A00001". T1
    // and G001 refer to the category rows main inserts first.
    engine.run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID,COMPANY_ID,"
                              "CAR_DRIVER_EMPLOYEE,NOTE) VALUES('%1','%2','京A%2','解放牌重型载货汽车','T1','G001','李四',"
                              "'定期保养，年检合格，保险齐全')")
                   .arg(id)
                   .arg(number, 5, 10, QLatin1Char('0')));
    // Task keys are the id, "C" and a five-digit index, as in "A1C00001". Month is task%12+1 and
    // day task%28+1, so every date exists; task 1 gets 2006-02-02, quantity 2, money 241, all paid
    // and nothing owed.
    for (int task = 1; task <= tasks; ++task) {
        const QString key = QStringLiteral("%1C%2").arg(id).arg(task, 5, 10, QLatin1Char('0'));
        engine.run(QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,STATUS,"
                                  "WORK_START_DATE,WORK_END_DATE,WORK_CONTENT,WORK_PLACE,WORK_COMPANY,WORK_PRICE,WORK_NUMBER,"
                                  "WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY) VALUES('%1','%1','%2','W1','G001','已完工',"
                                  "'2006-%3-%4','2006-%3-%4','运送建筑材料至开发区工地并卸货','北京市朝阳区','城建集团第三工程公司',"
                                  "120.5,%5,%6,%6,0)")
                       .arg(key, id)
                       .arg(task % 12 + 1, 2, 10, QLatin1Char('0'))
                       .arg(task % 28 + 1, 2, 10, QLatin1Char('0'))
                       .arg(task % 7 + 1)
                       .arg(120.5 * (task % 7 + 1)));
        // One income entry per task, keyed "R" plus the task key and linked through CAR_WORK_ID,
        // for exactly the task's money, so each task is settled.
        engine.run(QStringLiteral("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,"
                                  "CAR_WORK_ID,MONEY_TYPE,MONEY_DATE,MONEY_NAME,MONEY_ID,MONEY_INTO_NUMBER,EMPLOYEE_NAME,STATUS) "
                                  "VALUES('R%1','M1','G001','%2','%1','收入','2006-12-01','运费收入','PJ%1',%3,'王五','已审核')")
                       .arg(key, id)
                       .arg(120.5 * (task % 7 + 1)));
    }
    // Repair keys are the id, "B" and five digits, dated on the 15th of month repair%12+1.
    // Hardware 300 and service 200 make 500, fully paid.
    for (int repair = 1; repair <= repairs; ++repair) {
        const QString key = QStringLiteral("%1B%2").arg(id).arg(repair, 5, 10, QLatin1Char('0'));
        engine.run(QStringLiteral("INSERT INTO QX_CAR_REPAIR_TABLE(CAR_REPAIR_ID,REPAIR_ID,CAR_RECORD_ID,REPAIR_TYPE_ID,COMPANY_ID,"
                                  "STATUS,CAR_REPAIR_DATE,CAR_REPAIR_PLACE,CAR_REPAIR_PART,CAR_REPAIR_HARDWARE,CAR_HARDWARE_MONEY,"
                                  "CAR_SERVER_MONEY,CAR_REPAIR_MONEY,CAR_REPAIR_PAY_MONEY,CAR_REPAIR_OWE_MONEY) VALUES('%1','%1',"
                                  "'%2','R1','G001','已审核','2006-%3-15','第一汽车修理厂','发动机','活塞环、机油滤清器',300,200,500,"
                                  "500,0)")
                       .arg(key, id)
                       .arg(repair % 12 + 1, 2, 10, QLatin1Char('0')));
        // Each repair's payment, keyed "P" plus the repair key, pays out the repair's full 500.
        engine.run(QStringLiteral("INSERT INTO QX_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_TYPE_ID,COMPANY_ID,CAR_RECORD_ID,"
                                  "CAR_WORK_ID,MONEY_TYPE,MONEY_DATE,MONEY_NAME,MONEY_OUT_NUMBER,STATUS) "
                                  "VALUES('P%1','M2','G001','%2','%1','支出','2006-12-02','维修费用',500,'已审核')")
                       .arg(key, id));
    }
    // Picture keys are the id, "P" and three digits, as in "A1P001". The image is copied into the
    // data directory under that key, while the row names the picture by its order number.
    for (int picture = 1; picture <= pictures; ++picture) {
        const QString key = QStringLiteral("%1P%2").arg(id).arg(picture, 3, 10, QLatin1Char('0'));
        QFile::copy(pictureFile, QDir(dataDir).filePath(key));
        engine.run(QStringLiteral("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,ORDER_ID) "
                                  "VALUES('%1','%2','照片%3','照片%3.jpg',%3)")
                       .arg(id, key)
                       .arg(picture));
    }
}

// The printed task list of the vehicle's tasks as the work page prints it, written as a PDF.
int writeTaskList(const QString &fileName)
{
    // Reads vehicle A1's tasks through the work page's query setup, in start-date and task-number
    // order.
    TQXQuery tasks;
    tasks.setDatabaseName(MainDatabaseName);
    CarWorkFields::SetUpQuery(tasks, CarWorkFields::View::Page);
    tasks.setSql(QStringLiteral("SELECT  *  FROM  QX_CAR_WORK_TABLE WHERE CAR_RECORD_ID  = 'A1' ORDER BY WORK_START_DATE,WORK_ID"));
    tasks.OpenQuery();
    TQXQueryModel model(&tasks);
    // The layout is built from the totals SumCarWorkRows takes over the model, so the report's
    // sums come from the rows just read.
    const ListReportLayout layout = CarWorkReportLayout(SumCarWorkRows(model));
    // The rows as the preview copies them.
    QStandardItemModel copy(model.rowCount(), model.columnCount());
    // Headers carry each column's field name under FieldNameRole, so the copy given to
    // BuildListReport still tells which field each column holds.
    for (int column = 0; column < model.columnCount(); ++column)
        copy.setHeaderData(column, Qt::Horizontal, model.headerData(column, Qt::Horizontal, TQXQueryModel::FieldNameRole),
                           TQXQueryModel::FieldNameRole);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            copy.setData(copy.index(row, column), model.data(model.index(row, column)));
    }
    const std::unique_ptr<TQXReport> report = BuildListReport(layout, &copy);
    const TQXReportPages pages = report->produce();
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    report->paint(pages, writer);
    // The page count is what the pages-per-second figure divides by.
    return pages.pageCount();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    const int categorySize = option(arguments, "--vehicles", QStringLiteral("1000")).toInt();
    // The temporary directory and everything under it, the database and the PDFs included, are
    // removed when it goes out of scope at the end of main.
    QTemporaryDir work(QDir(baseDir).filePath(QStringLiteral("ruvelo-bench-dossier-XXXXXX")));
    const QString dataDir = QDir(work.path()).filePath(QStringLiteral("data"));
    QDir().mkpath(dataDir);
    Installation::createDatabase(dataDir);
    // Settings are read from a file inside the working directory.
    qputenv("RUVELO_SETTINGS", QDir(work.path()).filePath(QStringLiteral("settings.ini")).toUtf8());
    App().DataDir = dataDir;
    App().CompanyName = QStringLiteral("本公司");
    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    // The category rows that addVehicle's T1, W1 and R1 refer to.
    engine.run(QStringLiteral("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T1','G001','货车',1)"));
    engine.run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('W1','运输','G001',1)"));
    engine.run(
        QStringLiteral("INSERT INTO QX_REPAIR_TYPE_TABLE(REPAIR_TYPE_ID,REPAIR_TYPE_NAME,PRIOR_ID,ORDER_ID) VALUES('R1','发动机','G001',1)"));
    const QString pictureFile = QDir(work.path()).filePath(QStringLiteral("photo.jpg"));
    photo().save(pictureFile, "JPG", 85);
    {
        // All of A1's 5 020 inserts share one transaction, so setup does not pay a commit per row.
        DatabaseEngine::Transaction transaction(engine);
        addVehicle(engine, dataDir, QStringLiteral("A1"), 1, 2000, 500, 20, pictureFile);
        transaction.commit();
    }

    // ---- One vehicle's dossier against the task list --------------------------------------------
    const QString dossierFile = QDir(work.path()).filePath(QStringLiteral("dossier.pdf"));
    const QString listFile = QDir(work.path()).filePath(QStringLiteral("list.pdf"));
    int dossierPages = 0;
    int listPages = 0;
    // Each side is run five times, alternating, and each run rewrites its own file. Rates are
    // pages / ms × 1000: 400 pages in 2 000 ms give 200 pages/s.
    const auto [dossierMs, listMs] = pairedMedians(
        [&] { dossierPages = VehicleDossierBatch::Write({QStringLiteral("A1")}, {}, dossierFile).pages; },
        [&] { listPages = writeTaskList(listFile); }, 5);
    report("dossier_pages_per_second", dossierPages / dossierMs * 1000, "pages/s", "task_list_report_pages_per_second",
           listPages / listMs * 1000);
    std::printf("# dossier: %d pages in %.0f ms; task list: %d pages in %.0f ms\n", dossierPages, dossierMs, listPages, listMs);
    // Flushed so the first figure is out before the long category setup begins.
    std::fflush(stdout);

    // ---- A category of vehicles into one file ---------------------------------------------------
    QStringList vehicles;
    {
        DatabaseEngine::Transaction transaction(engine);
        for (int vehicle = 1; vehicle <= categorySize; ++vehicle) {
            const QString id = QStringLiteral("V%1").arg(vehicle, 5, 10, QLatin1Char('0'));
            // Numbers start at 2, so plates run from 京A00002 and never repeat A1's 京A00001.
            addVehicle(engine, dataDir, id, vehicle + 1, 20, 5, 1, pictureFile);
            vehicles << id;
        }
        transaction.commit();
    }
    const QString categoryFile = QDir(work.path()).filePath(QStringLiteral("category.pdf"));
    // The peak is reset before each write, so each figure covers only that write. Both writes go
    // to the same file, the second replacing the first.
    resetPeak();
    const double baseline = rssMegabytes();
    const VehicleDossierBatch::Result few = VehicleDossierBatch::Write(vehicles.mid(0, 10), {}, categoryFile);
    const double fewPeak = peakMegabytes();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const VehicleDossierBatch::Result all = VehicleDossierBatch::Write(vehicles, {}, categoryFile);
    const double allMs = double(timer.elapsed());
    const double allPeak = peakMegabytes();
    // Memory bounded per vehicle keeps 1 000 vehicles' peak close to the peak for 10.
    report("dossier_category_peak_rss", allPeak, "MB", "dossier_10_vehicles_peak_rss", fewPeak);
    std::printf("# %d vehicles: %d pages, %.1f MB file, %.0f ms; 10 vehicles: %d pages; resident before: %.1f MB\n",
                int(vehicles.size()), all.pages, double(QFileInfo(categoryFile).size()) / 1e6, allMs, few.pages, baseline);
    return 0;
}
