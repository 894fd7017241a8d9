// Spreadsheet import of 100 000 work tasks from an .xlsx file: the whole import (reading the
// workbook, checking every row against the task rules and look-ups, numbering, writing in one
// transaction) in rows per second, against the same rows, already parsed, inserted by a plain
// SQLite connection in one transaction. And the memory the workbook reader holds: the peak
// resident size while streaming 100 000 rows against streaming 10 000.
// Usage: bench_import [--dir directory for the database and the workbooks] [--repeats n (3)]
#include "appvalues.h"
#include "benchscreen.h"
#include "benchsupport.h"
#include "databaseengine.h"
#include "importtargets.h"
#include "installation.h"
#include "spreadsheetfile.h"
#include "tableimporter.h"
#include "xlsxsheetwriter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The workbook's data rows. `main` fails unless the import reports exactly this many, and expects
// the big read to see `Rows + 1` rows, the extra one being the heading.
constexpr int Rows = 100000;
// The vehicles inserted in `main`. Each workbook row takes plate `r % Vehicles`, so every plate it
// names has a vehicle row to look up.
constexpr int Vehicles = 200;

// The captions written as the heading row, in the column order the reference parse below indexes
// by position. The import itself matches its columns by these captions.
const QStringList Heading{"工作编号", "车辆牌号", "工作类别", "起始日期", "起始时间", "工作地点", "工作任务",
                          "工作单位", "联系人员", "联系电话", "收费单价", "工作次数", "收费金额", "备注"};

// For example, vehicle 7 gives 苏A10007. Both the workbook and the `CAR_ID` of `QX_CAR_TABLE` use
// this, so the plate look-up finds its vehicle.
QString plate(int vehicle)
{
    return QStringLiteral("苏A%1").arg(10000 + vehicle);
}

// Row 0 holds the heading and rows 1 to `rows` the tasks. Values cycle with `r`: for r = 8 the
// category is 短途运输 (8 % 3 ≠ 0), the date is 2024-01-09, the count is 8 % 7 + 1 = 2, the money is
// 241, and the note is empty (8 % 5 ≠ 0).
void writeWorkbook(const QString &fileName, int rows)
{
    XlsxSheetWriter writer(fileName, QStringLiteral("工作任务"));
    for (int c = 0; c < Heading.size(); ++c)
        writer.writeText(0, c, Heading.at(c));
    const QDate first(2024, 1, 1);
    for (int r = 1; r <= rows; ++r) {
        // The task number is zero-padded to nine digits, e.g. T000000008, so each row's number is
        // distinct.
        writer.writeText(r, 0, QStringLiteral("T%1").arg(r, 9, 10, QLatin1Char('0')));
        writer.writeText(r, 1, plate(r % Vehicles));
        writer.writeText(r, 2, r % 3 ? QStringLiteral("短途运输") : QStringLiteral("长途运输"));
        writer.writeText(r, 3, first.addDays(r % 365).toString(Qt::ISODate));
        writer.writeText(r, 4, QStringLiteral("8:%1").arg(r % 60, 2, 10, QLatin1Char('0')));
        writer.writeText(r, 5, QStringLiteral("南京市江宁区将军大道"));
        writer.writeText(r, 6, QStringLiteral("运送砂石到江宁工地"));
        writer.writeText(r, 7, QStringLiteral("江宁建设集团"));
        writer.writeText(r, 8, QStringLiteral("王经理"));
        writer.writeText(r, 9, QStringLiteral("025-5212%1").arg(r % 10000, 4, 10, QLatin1Char('0')));
        writer.writeNumber(r, 10, 120.5);
        writer.writeNumber(r, 11, r % 7 + 1);
        writer.writeNumber(r, 12, 120.5 * (r % 7 + 1));
        writer.writeText(r, 13, r % 5 ? QString() : QStringLiteral("夜间作业"));
    }
    // Closing finishes the file before any reader opens it.
    writer.close();
}

// The peak resident size of the process while the workbook's rows stream past.
double readingPeak(const QString &fileName, int &rowsRead)
{
    // Starting from the current size keeps the peak from ever reporting below what the process
    // already holds.
    double peak = rssMegabytes();
    SpreadsheetFile file(fileName);
    file.open();
    rowsRead = 0;
    // The size is sampled every thousand rows to keep the measuring cheap. The callback's result
    // is whether reading goes on: the header read in `main` returns false after one row.
    file.read(0, [&](int, const SheetRow &cells) {
        if (++rowsRead % 1000 == 0)
            peak = std::max(peak, rssMegabytes());
        return !cells.isEmpty();
    });
    // One last sample covers the memory still held after the final row.
    return std::max(peak, rssMegabytes());
}

// The copy is sorted, not the caller's vector. With an even count it takes the upper middle, e.g.
// index 2 of 4. `main` always passes at least one value.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString base = option(application.arguments(), "--dir", temporary.path());
    // At least one timed round: "0" or a non-number becomes 1.
    const int repeats = std::max(1, option(application.arguments(), "--repeats", QStringLiteral("3")).toInt());
    const QString dataDir = QDir(base).filePath(QStringLiteral("ruvelo-bench-import"));
    // Each run starts from a freshly created database, so earlier tasks never inflate the timings.
    QDir(dataDir).removeRecursively();
    QDir().mkpath(dataDir);
    Installation::createDatabase(dataDir);
    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    // The same name the reference writes as `CREATE_NAME`, so both paths fill the column alike.
    App().UserName = QStringLiteral("张三");
    App().TodayText = QDate::currentDate().toString(Qt::ISODate);
    // The company, vehicle type and two work types whose names match the workbook's categories, so
    // the import's look-ups resolve.
    engine.run(QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('G001','G002','本公司',0)"));
    engine.run(QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,COMPANY_NAME,ORDER_ID) VALUES('D1','G001','车队',1)"));
    engine.run(QStringLiteral("INSERT INTO QX_CAR_TYPE_TABLE(CAR_TYPE_ID,PRIOR_ID,CAR_TYPE_NAME,ORDER_ID) VALUES('T1','G001','货车',1)"));
    engine.run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,PRIOR_ID,WORK_TYPE_NAME,ORDER_ID) VALUES('W1','G001','短途运输',1)"));
    engine.run(QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,PRIOR_ID,WORK_TYPE_NAME,ORDER_ID) VALUES('W2','G001','长途运输',2)"));
    // Vehicle v gets record id `A<v>` and plate `plate(v)`: A0 to A199 for the 200 plates used.
    for (int v = 0; v < Vehicles; ++v)
        engine.run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_TYPE_ID,COMPANY_ID,CAR_ID,CAR_NAME) "
                                  "VALUES(?,'T1','D1',?,'解放')"),
                   {QStringLiteral("A%1").arg(v), plate(v)});

    const QString workbook = QDir(base).filePath(QStringLiteral("tasks-100000.xlsx"));
    const QString small = QDir(base).filePath(QStringLiteral("tasks-10000.xlsx"));
    writeWorkbook(workbook, Rows);
    writeWorkbook(small, Rows / 10);
    // Memory first, before the import's rows and look-ups are in the process.
    int bigRows = 0, smallRows = 0;
    // The small file is read first, so the big file's peak cannot lower the small figure.
    const double smallPeak = readingPeak(small, smallRows);
    const double bigPeak = readingPeak(workbook, bigRows);

    // The rows as the reference inserts them: parsed once, outside its timing.
    struct Row
    {
        // One slot per column of the reference `INSERT`, in its column order.
        QByteArray values[20];
    };
    std::vector<Row> parsed;
    {
        const ImportTarget target = ImportTargets::Target(ImportTargets::Kind::WorkTasks);
        SpreadsheetFile file(workbook);
        file.open();
        file.read(0, [&](int row, const SheetRow &cells) {
            // Read rows here are numbered from 1, so row 1 is the heading.
            if (row == 1)
                return true;
            Row values;
            const auto text = [&](int c) { return c < cells.size() ? cells.at(c).text.toUtf8() : QByteArray(); };
            // For example, row 2 gives C000000000002.
            values.values[0] = QStringLiteral("C%1").arg(row, 12, 10, QLatin1Char('0')).toUtf8();
            // Read row 2 is written row r = 1, whose plate is 苏A10001, so its vehicle is A1.
            values.values[1] = QStringLiteral("A%1").arg((row - 1) % Vehicles).toUtf8();
            // Category names map to the work type ids inserted above.
            values.values[2] = text(2) == "短途运输" ? "W1" : "W2";
            values.values[3] = "D1";
            values.values[4] = text(0);
            values.values[5] = "未完工";
            values.values[6] = text(3);
            values.values[7] = text(4);
            // Place, task, unit, contact and phone (columns 5–9) go to slots 8–12.
            for (int c = 5; c <= 9; ++c)
                values.values[3 + c] = text(c);
            values.values[13] = text(10);
            values.values[14] = text(11);
            values.values[15] = text(12);
            // The paid money is 0 and the owed money equals the charged money.
            values.values[16] = "0";
            values.values[17] = text(12);
            values.values[18] = text(13);
            values.values[19] = "张三";
            parsed.push_back(values);
            return true;
        });
    }

    // Run before each timing, so both paths insert the same keys into an empty table.
    const auto clear = [&] { engine.run(QStringLiteral("DELETE FROM QX_CAR_WORK_TABLE")); };
    qint64 imported = 0;
    // The heading is read first to build the caption mapping, then the rows are checked and
    // imported, both over sheet 0.
    const auto ours = [&] {
        const ImportTarget target = ImportTargets::Target(ImportTargets::Kind::WorkTasks);
        SpreadsheetFile file(workbook);
        file.open();
        SheetRow header;
        file.read(0, [&](int, const SheetRow &cells) {
            header = cells;
            return false;
        });
        TableImporter importer(engine, target, ImportMapping::byCaptions(target, header, 1));
        importer.check(file, 0);
        importer.import(file, 0);
        imported = importer.importedRows();
    };
    const auto raw = [&] {
        RawConnection connection(SqliteEngine::filePath(dataDir), true);
        // `IMMEDIATE` takes the write lock at once, for one transaction over all rows.
        connection.exec("BEGIN IMMEDIATE");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(connection.handle(),
                           "INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,CAR_RECORD_ID,WORK_TYPE_ID,COMPANY_ID,WORK_ID,STATUS,"
                           "WORK_START_DATE,WORK_START_TIME,WORK_PLACE,WORK_CONTENT,WORK_COMPANY,WORK_RELATION_MAN,"
                           "WORK_RELATION_PHONE,WORK_PRICE,WORK_NUMBER,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY,NOTE,"
                           "CREATE_NAME) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        for (const Row &row : parsed) {
            for (int c = 0; c < 20; ++c) {
                const QByteArray &value = row.values[c];
                // Empty cells become NULL and slots 13–17 (price to owed money) become numbers.
                // The `parsed` vector outlives the statement, so `SQLITE_STATIC` text stays valid.
                if (value.isEmpty())
                    sqlite3_bind_null(insert, c + 1);
                else if (c >= 13 && c <= 17)
                    sqlite3_bind_double(insert, c + 1, value.toDouble());
                else
                    sqlite3_bind_text(insert, c + 1, value.constData(), int(value.size()), SQLITE_STATIC);
            }
            sqlite3_step(insert);
            // The reset lets the one prepared statement take the next row's bindings.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        connection.exec("COMMIT");
    };

    std::vector<double> ourTimes, rawTimes;
    // There are `repeats + 1` rounds and the first is dropped; with 3 repeats, four rounds give
    // three timings each.
    for (int i = 0; i <= repeats; ++i) {
        clear();
        const double ourTime = milliseconds(ours);
        clear();
        const double rawTime = milliseconds(raw);
        if (i > 0) {  // the first round warms the caches
            ourTimes.push_back(ourTime);
            rawTimes.push_back(rawTime);
        }
    }
    // The count comes from the last round of `ours`.
    if (imported != Rows) {
        std::fprintf(stderr, "imported %lld rows, expected %d\n", imported, Rows);
        return 1;
    }
    // For example, a median of 2000 ms gives 100000 / 2 = 50000 rows/s.
    const double ourRate = Rows / (medianOf(ourTimes) / 1000.0);
    const double rawRate = Rows / (medianOf(rawTimes) / 1000.0);
    report("import_tasks_xlsx_100000", ourRate, "rows/s", "raw_insert_one_transaction", rawRate);

    report("import_read_peak_rss_100000_rows", bigPeak, "MB", "read_peak_rss_10000_rows", smallPeak);
    // Success requires both reads to have seen the heading plus every data row: 100001 and 10001.
    return bigRows == Rows + 1 && smallRows == Rows / 10 + 1 ? 0 : 1;
}
