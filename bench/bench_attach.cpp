// Attached files of the vehicle screen, each figure beside its reference in the same run:
//   attach_save_50mb    a 50 MB document attached (staged into the data directory) and its
//                       row saved, then moved over <data>/<key>, as the documents page does;
//                       throughput in MB/s beside `cp` copying the same file
//   attach_save_200mb   the same for a 200 MB document
//   pictures_first_shown  the pictures page opened for a vehicle with 200 pictures until its
//                       first picture (a 1600 x 1200 JPEG) shows; reference: the page's
//                       statement's first page read through the SQLite C API and the same
//                       file decoded with QImageReader (target: under 300 ms)
// Usage: bench_attach [--dir DIR]   (working files in DIR, default /tmp; removed at the end)

#include "appvalues.h"
#include "attachmentstore.h"
#include "carattachmentfields.h"
#include "carpicturespage.h"
#include "databaseengine.h"
#include "installation.h"
#include "picturearea.h"
#include "sqliteengine.h"
#include "tcarform.h"
#include "tqxquery.h"

#include "benchscreen.h"
#include "benchsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Pictures = 200;

void writeDocument(const QString &file, qint64 megabytes)
{
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (qint64 i = 0; i < megabytes; ++i) {
        random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        out.write(block);
    }
}

// Attach-and-save throughput of a `megabytes` document beside cp.
void attachFigure(const char *name, const QString &work, const QString &dataDir, qint64 megabytes, int repeats)
{
    // The document's name holds Chinese characters and spaces, e.g. "合同 文档 50.pdf" for 50
    // megabytes, so staging and SafeName run on such a name.
    const QString source = QDir(work).filePath(QStringLiteral("合同 文档 %1.pdf").arg(megabytes));
    writeDocument(source, megabytes);
    TQXQuery documents;
    documents.setDatabaseName(MainDatabaseName);
    CarAttachmentFields::SetUpDocuments(documents);
    documents.setSql(QStringLiteral("SELECT  *  FROM  QX_CAR_FILE_TABLE WHERE CAR_RECORD_ID  = 'A1'"));
    documents.OpenQuery();
    AttachmentStore store(dataDir);
    // Static so that keys stay unique across both calls: the 200 MB figure goes on numbering where
    // the 50 MB figure stopped.
    static int serial = 0;
    QString stored;
    const QString copied = QDir(work).filePath(QStringLiteral("cp-copy"));
    const auto ours = [&] {
        // Each run deletes the file stored by the run before, so only one copy of the document
        // lies in the data directory at a time.
        if (!stored.isEmpty())
            QFile::remove(stored);
        // Twelve digits padded with zeros, e.g. serial 3 gives "B000000000003".
        const QString key = QStringLiteral("B%1").arg(++serial, 12, 10, QLatin1Char('0'));
        documents.AppendRecord();
        documents.fieldByName(QStringLiteral("FILE_RECORD_ID")).setAsText(key);
        documents.fieldByName(QStringLiteral("CAR_RECORD_ID")).setAsText(QStringLiteral("A1"));
        documents.fieldByName(QStringLiteral("FILE_TITLE_NAME")).setAsText(QStringLiteral("合同"));
        // The order is stage, save the row, then commit under the saved row's FILE_RECORD_ID,
        // which is read back from the field after SaveRecord.
        if (store.Stage(source) != AttachmentStore::Outcome::Done)
            std::printf("# staging failed\n");
        documents.fieldByName(QStringLiteral("FILE_SAVE_NAME")).setAsText(AttachmentStore::SafeName(source));
        documents.SaveRecord();
        if (!store.Commit(documents.fieldByName(QStringLiteral("FILE_RECORD_ID")).asText()))
            std::printf("# commit failed\n");
        // Kept so that the next run and the cleanup below can remove this file.
        stored = store.StoredPath(key);
    };
    const auto reference = [&] {
        QFile::remove(copied);
        // execute waits for cp to exit, so the reference time includes starting the process.
        QProcess::execute(QStringLiteral("cp"), {source, copied});
    };
    // Both values are medians in milliseconds.
    const auto [ourMs, cpMs] = pairedMedians(ours, reference, repeats);
    const double mb = double(megabytes);
    // Throughput is megabytes over seconds, e.g. 50 MB in 250 ms gives 200 MB/s for either side.
    report(name, mb / (ourMs / 1000.0), "MB/s", "cp", mb / (cpMs / 1000.0));
    QFile::remove(stored);
    QFile::remove(copied);
    QFile::remove(source);
    documents.CloseQuery();
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString baseDir = option(arguments, "--dir", QStringLiteral("/tmp"));
    // The XXXXXX part is replaced with unique characters, and QTemporaryDir deletes the directory
    // with everything in it when main returns.
    QTemporaryDir work(QDir(baseDir).filePath(QStringLiteral("ruvelo-bench-attach-XXXXXX")));
    const QString dataDir = QDir(work.path()).filePath(QStringLiteral("data"));
    QDir().mkpath(dataDir);
    Installation::createDatabase(dataDir);
    // Settings are read and written in a file inside the working directory.
    qputenv("RUVELO_SETTINGS", QDir(work.path()).filePath(QStringLiteral("settings.ini")).toUtf8());
    App().DataDir = dataDir;
    App().TempDir = work.path() + QLatin1Char('/');
    App().UserName = QStringLiteral("张三");
    DatabaseEngine &engine = DatabaseEngine::add(std::make_unique<SqliteEngine>(MainDatabaseName, dataDir));
    engine.connect();
    // Two vehicles exist; every document and picture below belongs to A1.
    engine.run(QStringLiteral("INSERT INTO QX_CAR_TABLE(CAR_RECORD_ID,CAR_ORDER_ID,CAR_ID,CAR_NAME,CAR_TYPE_ID) "
                              "VALUES('A1','00001','京A1','解放','G001'),('A2','00002','京A2','东风','G001')"));

    // 9 paired runs for 50 MB and 3 for 200 MB.
    attachFigure("attach_save_50mb", work.path(), dataDir, 50, 9);
    attachFigure("attach_save_200mb", work.path(), dataDir, 200, 3);

    // ---- 200 pictures of one vehicle ------------------------------------------------------------
    QImage photo(1600, 1200, QImage::Format_RGB32);
    // Fixed seed: the picture is the same on every run, and bounded(64) + 96 keeps blue in
    // 96..159.
    QRandomGenerator random(11);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x / 7 + y / 5) % 256, (x * y / 97) % 256, int(random.bounded(64)) + 96);
    }
    // Saved directly in the data directory under the first picture key, the way attached files are
    // named by their keys.
    const QString first = QDir(dataDir).filePath(QStringLiteral("B000000000001"));
    photo.save(first, "JPG", 85);
    {
        DatabaseEngine::Transaction transaction(engine);
        for (int i = 1; i <= Pictures; ++i) {
            const QString key = QStringLiteral("B%1").arg(i, 12, 10, QLatin1Char('0'));
            // Key 1 is the file saved above; every other key gets a copy, so all 200 rows have a
            // picture file.
            if (i > 1)
                QFile::copy(first, QDir(dataDir).filePath(key));
            // ORDER_ID is i, so the page's ORDER BY ORDER_ID lists B000000000001 first, the
            // picture timed for display.
            engine.run(QStringLiteral("INSERT INTO QX_CAR_PICTURE_TABLE(CAR_RECORD_ID,CAR_PICTURE_ID,CAR_PICTURE_NAME,CAR_PICTURE,"
                                      "ORDER_ID) VALUES('A1','%1','照片%2','照片%2.jpg',%2)")
                           .arg(key)
                           .arg(i));
        }
        // All 200 inserts are committed at once.
        transaction.commit();
    }
    CarPicturesPage *page = nullptr;
    // The factory hands the new page to the screen and keeps a plain pointer to it, so the bench
    // can drive the page directly.
    TCarForm screen(nullptr, {[&page](TCarForm &form) {
                        auto made = std::make_unique<CarPicturesPage>(form);
                        page = made.get();
                        return made;
                    }});
    // A fixed size, so the page lays out the same way on every run.
    screen.resize(1011, 670);
    screen.Query->setSql(QStringLiteral("SELECT * FROM QX_CAR_TABLE ORDER BY CAR_ORDER_ID"));
    screen.Query->OpenQuery();
    RawConnection raw(SqliteEngine::filePath(dataDir));
    const QString statement = QStringLiteral("SELECT  *  FROM  QX_CAR_PICTURE_TABLE WHERE CAR_RECORD_ID = 'A1' ORDER BY ORDER_ID");
    int shown = 0;
    const auto [ourMs, referenceMs] = pairedMedians(
        [&] {
            // Closing the query first means each run loads the vehicle's pictures from a closed
            // query.
            page->PageQuery()->CloseQuery();
            page->ShowVehicle(*screen.Query);
            // One counter for both sides, so a side that shows nothing can be seen in the line
            // printed at the end.
            shown += page->Image1->HasPicture() ? 1 : 0;
        },
        [&] {
            // The reference reads the first page of the page's own statement and decodes the first
            // picture file.
            raw.read(statement, TQXDataset::FirstPageSize);
            QImageReader reader(first, "jpeg");
            shown += reader.read().isNull() ? 0 : 1;
        },
        15);
    report("pictures_first_shown", ourMs, "ms", "sqlite3_first_page_and_decode", referenceMs);
    std::printf("# %d pictures listed, first shown in %d of the runs (both sides)\n", page->PageQuery()->recordCount(), shown);
    page->PageQuery()->CloseQuery();
    screen.Query->CloseQuery();
    return 0;
}
