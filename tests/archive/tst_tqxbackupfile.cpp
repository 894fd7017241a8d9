/*
 * Tests TQXBackupFile by backing up files from a fresh temporary source directory and restoring
 * them into a target directory. Restored results are compared through snapshot maps of paths,
 * contents and modification times. Parser reads each archive back on its own to check the byte
 * layout: a title, a total and a count, then entries of name, DOS date and a signature-led run of
 * chunk records, ending in an empty name or a NEXT:DISK name. ArchiveBuilder writes archives by
 * hand for names and volume splits that Backup is not used to produce here. init runs before every
 * test, and the backup and restore helpers route error callbacks into `reported`. When
 * RUVELO_FUZZ_SEEDS is set, every archive a test writes is also copied out by saveSeed.
 */
#include "apperror.h"
#include "tqxbackupfile.h"

#include <QBuffer>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>
#include <optional>
#include <zlib.h>

// The archive format byte by byte, restore modes and the checks that keep a damaged
// archive from changing anything.
namespace {

// The largest chunk length the tests accept and the size of inflateChunk's output buffer, so a
// chunk that inflates to more than this fails to inflate.
constexpr int ChunkSize = 16384;

// The same seed always yields the same bytes, so a test can regenerate a slice later, as
// damagedArchive does with seed 3.
QByteArray randomBytes(int size, quint32 seed)
{
    // Uninitialized is enough because the loop overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Record-like text that compresses well.
QByteArray recordText(int size)
{
    // Rows are appended until the size is reached and the last row is cut by left(), so the result
    // is exactly `size` bytes, possibly ending mid-character.
    QByteArray text;
    for (int row = 0; text.size() < size; ++row)
        text += QStringLiteral("%1\t京A%2\t2024-05-%3\t%4.50\t车辆维修\r\n")
                    .arg(row, 8, 10, QLatin1Char('0'))
                    .arg(10000 + row % 977)
                    .arg(1 + row % 28, 2, 10, QLatin1Char('0'))
                    .arg(row * 37 % 100000)
                    .toUtf8();
    return text.left(size);
}

// A failing QVERIFY here returns from this helper only, and the test is already marked failed.
void writeFile(const QString &path, const QByteArray &data, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
    // Buffered bytes are flushed before the time is set, so closing the file writes nothing that
    // would move the modification time again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// An unreadable or missing file reads as empty, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Packs the MS-DOS date and time: years since 1980 from bit 25, month from bit 21, day from bit
// 16, hour from bit 11, minute from bit 5, and seconds halved in the low five bits. For 2024-05-06
// 14:30:16 this is 44<<25 | 5<<21 | 6<<16 | 14<<11 | 30<<5 | 8, and 14:30:17 packs to the same
// value.
quint32 dosTime(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return quint32(d.year() - 1980) << 25 | quint32(d.month()) << 21 | quint32(d.day()) << 16
           | quint32(t.hour()) << 11 | quint32(t.minute()) << 5 | quint32(t.second() / 2);
}

// Every file and directory below `dir` with contents and modification times.
QMap<QString, QString> snapshot(const QString &dir)
{
    // Keys are paths relative to `dir`. Values are "<dir>" or base64 contents, '@', then
    // modification seconds, so one QMap comparison checks names, contents and times together.
    QMap<QString, QString> result;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        result.insert(QDir(dir).relativeFilePath(path),
                      info.isDir() ? QStringLiteral("<dir>")
                                   : QString::fromLatin1(readFile(path).toBase64()) + QLatin1Char('@')
                                         + QString::number(info.lastModified().toSecsSinceEpoch()));
    }
    return result;
}

// Archives written by these tests become the seed corpus of the archive reader's fuzz target.
void saveSeed(const QString &name, const QByteArray &archive)
{
    // Unset means no seeds, so ordinary runs write nothing here.
    const QString dir = qEnvironmentVariable("RUVELO_FUZZ_SEEDS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QString fileName = name;
    // Every character that is not an ASCII letter or digit becomes '-', for example
    // "damaged-truncated header" becomes "damaged-truncated-header".
    for (QChar &c : fileName) {
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            c = QLatin1Char('-');
    }
    QFile file(QDir(dir).filePath(fileName));
    if (file.open(QIODevice::WriteOnly))
        file.write(archive);
}

// Builds archives by hand.
class ArchiveBuilder
{
public:
    // Appends the value as four little-endian bytes, the byte order Parser::int32 reads back.
    ArchiveBuilder &int32(qint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }
    // A length-prefixed byte string, the form Parser::text expects for titles and names.
    ArchiveBuilder &text(const QByteArray &text) { return int32(qint32(text.size())).raw(text); }
    ArchiveBuilder &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    // The header as Parser reads it: the title "t", a total of 0 and the given file count.
    ArchiveBuilder &header(int count) { return text("t").int32(0).int32(count); }
    // A name followed by the fixed DOS date of 2020-01-02 03:04:06.
    ArchiveBuilder &entry(const QByteArray &name) { return text(name).int32(qint32(dosTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 6))))); }
    // The four bytes "EC2" and a NUL that Parser::segment requires at the start of every segment.
    ArchiveBuilder &signature() { return raw(QByteArrayLiteral("EC2\0")); }
    // A negative length marks raw bytes; stored("abc") writes -3 then "abc", and content() copies
    // such chunks unchanged.
    ArchiveBuilder &stored(const QByteArray &piece) { return int32(-qint32(piece.size())).raw(piece); }
    // A zero length ends a segment; written once more after the last segment, it is read as the
    // empty name that ends the archive.
    ArchiveBuilder &end() { return int32(0); }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads an archive (or one volume of it) back into its parts.
struct Chunk
{
    // Payload starts at offset + 4, which the damage cases in damagedArchive use to aim inside a
    // chunk.
    qint64 offset;    // of the length
    // Positive for a zlib stream of that many bytes, negative for -length raw bytes.
    qint32 length;
    QByteArray bytes;
};
struct Entry
{
    QByteArray name;
    quint32 date = 0;
    QList<Chunk> chunks;
};
struct Parsed
{
    QByteArray title;
    qint32 total = 0;
    qint32 count = 0;
    QList<Entry> entries;
    // Stays empty when the volume ends with the empty name instead.
    QByteArray nextDisk;   // the NEXT:DISK name ending a volume
};

// Reads forward with one cursor; each helper returns false when the bytes run short. parse returns
// nullopt on any such failure and also when bytes remain after the closing name, so a successful
// parse proves the exact layout.
class Parser
{
public:
    explicit Parser(const QByteArray &bytes) : m_bytes(bytes) {}

    // `withHeader` false for a continuing volume, which opens with a segment.
    std::optional<Parsed> parse(bool withHeader = true)
    {
        Parsed result;
        // Short-circuits on the first field that does not fit.
        if (withHeader && !(text(result.title) && int32(result.total) && int32(result.count)))
            return {};
        // A continuing volume starts with the rest of the previous volume's last file, a segment
        // with no name or date, kept here as a nameless Entry.
        if (!withHeader) {
            result.entries.append(Entry{});
            if (!segment(result.entries.last()))
                return {};
        }
        for (;;) {
            QByteArray name;
            if (!text(name))
                return {};
            // A zero-length name closes the archive, and it must be the last four bytes.
            if (name.isEmpty())
                return m_pos == m_bytes.size() ? std::optional(result) : std::nullopt;
            // For example "NEXT:DISK002" closes this volume and names the next one.
            if (name.startsWith("NEXT:DISK")) {
                result.nextDisk = name;
                return m_pos == m_bytes.size() ? std::optional(result) : std::nullopt;
            }
            Entry entry{name, 0, {}};
            qint32 date = 0;
            // The date is read before the segment, matching ArchiveBuilder::entry followed by
            // signature.
            if (!int32(date) || !segment(entry))
                return {};
            entry.date = quint32(date);
            result.entries.append(entry);
        }
    }

private:
    bool int32(qint32 &value)
    {
        // m_pos is 64-bit, so this sum cannot wrap for any archive size.
        if (m_pos + 4 > m_bytes.size())
            return false;
        value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool text(QByteArray &value)
    {
        qint32 length = 0;
        // A negative length is rejected here, unlike chunk lengths, where the sign marks stored
        // bytes.
        if (!int32(length) || length < 0 || m_pos + length > m_bytes.size())
            return false;
        value = m_bytes.mid(m_pos, length);
        m_pos += length;
        return true;
    }
    bool segment(Entry &entry)
    {
        // mid returns fewer than four bytes near the end, so a truncated signature fails this
        // comparison too.
        if (m_bytes.mid(m_pos, 4) != QByteArrayLiteral("EC2\0"))
            return false;
        m_pos += 4;
        for (;;) {
            const qint64 offset = m_pos;
            qint32 length = 0;
            if (!int32(length))
                return false;
            if (length == 0)
                return true;
            // Taken in 64 bits so that the most negative qint32 still yields a positive size; -3
            // gives 3.
            const qint64 size = std::abs(qint64(length));
            if (m_pos + size > m_bytes.size())
                return false;
            entry.chunks.append({offset, length, m_bytes.mid(m_pos, size)});
            m_pos += size;
        }
    }

    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// Any zlib error, including output longer than ChunkSize or a mismatching adler32, returns an
// empty array, which then fails the caller's comparison.
QByteArray inflateChunk(const QByteArray &stream)
{
    QByteArray out(ChunkSize, Qt::Uninitialized);
    uLongf size = ChunkSize;
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(stream.constData()),
                   uLong(stream.size())) != Z_OK)
        return {};
    // Shrinks the buffer from ChunkSize to the bytes zlib actually produced.
    out.resize(qsizetype(size));
    return out;
}

// The file's content pieced together from its chunks.
QByteArray content(const Entry &entry)
{
    QByteArray data;
    // Negative lengths are copied as stored bytes; positive ones are inflated and appended in
    // order.
    for (const Chunk &chunk : entry.chunks)
        data += chunk.length < 0 ? chunk.bytes : inflateChunk(chunk.bytes);
    return data;
}

// An even second: DOS times keep seconds in steps of two.
const QDateTime ArchivedTime(QDate(2024, 5, 6), QTime(14, 30, 16));

} // namespace

// Each test slot gets fresh paths from init(). `reported` gathers every (code, text) pair from
// onError in call order, so tests can demand exactly one report or none.
class tst_TQXBackupFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> temp;
    QString sourceDir;
    QString targetDir;
    QString archive;
    QList<QPair<int, QString>> reported;

    // Backs up sourceDir into archive; the component is set up by `setup`.
    bool backup(const std::function<void(TQXBackupFile &)> &setup = {})
    {
        // A new component per call keeps settings from one backup out of the next. The title is
        // set before `setup`, so setup may override it, as volumes does.
        TQXBackupFile component;
        component.setBackupTitle(QStringLiteral("路威备份"));
        component.setOnError([this](int code, const QString &text) { reported.append({code, text}); });
        if (setup)
            setup(component);
        return component.Backup(sourceDir, archive, true);
    }

    bool restore(const std::function<void(TQXBackupFile &)> &setup = {})
    {
        TQXBackupFile component;
        component.setOnError([this](int code, const QString &text) { reported.append({code, text}); });
        if (setup)
            setup(component);
        return component.Restore(archive, targetDir);
    }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous temporary directory and its files.
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        sourceDir = temp->filePath(QStringLiteral("data"));
        targetDir = temp->filePath(QStringLiteral("restored"));
        archive = temp->filePath(QStringLiteral("backup.bak"));
        QVERIFY(QDir().mkpath(sourceDir));
        QVERIFY(QDir().mkpath(targetDir));
        reported.clear();
    }

    // `pieces` lists the uncompressed bytes held by each chunk, and their sum is the file size:
    // 16373 + 11 = 16384, 16373 + 3627 = 20000 and 16384 + 16384 + 7232 = 40000. The empty file
    // has no chunks.
    void chunkLayout_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<int>>("pieces");   // content size per chunk
        QTest::newRow("empty file") << QByteArray() << QList<int>{};
        // What zlib cannot shrink goes into a stored block of 16373 bytes; the rest of the
        // piece opens the next chunk.
        QTest::newRow("16384 random bytes") << randomBytes(16384, 1) << QList<int>{16373, 11};
        QTest::newRow("20000 random bytes") << randomBytes(20000, 6) << QList<int>{16373, 3627};
        QTest::newRow("40000 bytes in three chunks") << recordText(40000) << QList<int>{16384, 16384, 7232};
    }

    void chunkLayout()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, pieces);
        // An odd second, 14:30:17, which the DOS date rounds down to ArchivedTime.
        writeFile(QDir(sourceDir).filePath("Fleet.DB"), data, ArchivedTime.addSecs(1));
        QVERIFY(backup());

        const QByteArray bytes = readFile(archive);
        saveSeed(QStringLiteral("layout-%1").arg(data.size()), bytes);
        const std::optional<Parsed> parsed = Parser(bytes).parse();
        QVERIFY(parsed);
        QCOMPARE(parsed->title, QStringLiteral("路威备份").toUtf8());
        // With one file the header total equals that file's size.
        QCOMPARE(parsed->total, data.size());
        QCOMPARE(parsed->count, 1);
        QCOMPARE(parsed->entries.size(), 1);
        const Entry &entry = parsed->entries.first();
        QCOMPARE(entry.name, QByteArray("Fleet.DB"));
        QCOMPARE(entry.date, dosTime(ArchivedTime));
        QCOMPARE(entry.chunks.size(), pieces.size());
        // Walks through `data` so that chunk i is compared with the next pieces[i] bytes.
        qsizetype offset = 0;
        for (int i = 0; i < pieces.size(); ++i) {
            // Every chunk is a zlib stream, which carries the adler32 of its content.
            const Chunk &chunk = entry.chunks[i];
            QVERIFY(chunk.length > 0 && chunk.length <= ChunkSize);
            QCOMPARE(inflateChunk(chunk.bytes), data.mid(offset, pieces[i]));
            offset += pieces[i];
        }

        QVERIFY(restore());
        const QString restored = QDir(targetDir).filePath("Fleet.DB");
        QCOMPARE(readFile(restored), data);
        // Restore sets the time from the DOS date, so the odd second written above comes back as
        // ArchivedTime.
        QCOMPARE(QFileInfo(restored).lastModified(), ArchivedTime);
    }

    // Pairs each TCompressionLevel with the zlib level whose output the first chunk must equal; -1
    // is zlib's default level.
    void compressionLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("zlibLevel");
        QTest::newRow("clFastest") << int(clFastest) << 1;
        QTest::newRow("clNone") << int(clNone) << 0;
        QTest::newRow("clDefault") << int(clDefault) << -1;
        QTest::newRow("clMax") << int(clMax) << 9;
    }

    // Every level round-trips names with and without a dot, in Chinese and in mixed case,
    // and writes its first chunk exactly as zlib does at that level.
    void compressionLevels()
    {
        QFETCH(int, level);
        QFETCH(int, zlibLevel);
        // Different sizes give different dates through size % 7 days: 40000 % 7 = 2, 20000 % 7 =
        // 1, 0 % 7 = 0.
        const QMap<QString, QByteArray> files{
            {QStringLiteral("Fleet.DB"), recordText(40000)},
            {QStringLiteral("B24050614301"), randomBytes(20000, 2)},
            {QStringLiteral("车辆资料.db"), recordText(5000)},
            {QStringLiteral("empty"), QByteArray()},
            {QStringLiteral(".hidden"), recordText(100)},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            writeFile(QDir(sourceDir).filePath(it.key()), it.value(), ArchivedTime.addDays(-int(it.value().size() % 7)));

        QList<int> progress;
        QVERIFY(backup([&](TQXBackupFile &component) {
            component.setCompressionLevel(TCompressionLevel(level));
            // Records each reported percent and leaves the continue flag untouched.
            component.setOnProgress([&](const QString &, int percent, bool &) { progress.append(percent); });
        }));
        // Progress must be non-empty, never decrease, start at 0 or more and finish at 100.
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        QVERIFY(progress.first() >= 0);

        const QByteArray bytes = readFile(archive);
        saveSeed(QStringLiteral("level-%1").arg(level), bytes);
        const std::optional<Parsed> parsed = Parser(bytes).parse();
        QVERIFY(parsed);
        QSet<QString> names;
        for (const Entry &entry : parsed->entries) {
            names.insert(QString::fromUtf8(entry.name));
            // A name absent from `files` looks up an empty array and fails unless its content is
            // empty too.
            QCOMPARE(content(entry), files.value(QString::fromUtf8(entry.name)));
        }
        // Comparing name sets catches missing and extra entries alike.
        QCOMPARE(names, QSet<QString>(files.keyBegin(), files.keyEnd()));

        // Dereferencing is sound here because the set comparison above already required Fleet.DB.
        const Entry &fleet = *std::find_if(parsed->entries.cbegin(), parsed->entries.cend(),
                                           [](const Entry &e) { return e.name == "Fleet.DB"; });
        const QByteArray piece = files.value("Fleet.DB").left(ChunkSize);
        // compressBound gives room for zlib's worst case, which can exceed ChunkSize at level 0.
        QByteArray expected(int(compressBound(ChunkSize)), Qt::Uninitialized);
        uLongf size = uLongf(expected.size());
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(expected.data()), &size,
                           reinterpret_cast<const Bytef *>(piece.constData()), ChunkSize, zlibLevel),
                 Z_OK);
        expected.resize(qsizetype(size));
        // Level 0 wraps the whole 16384 bytes in more than a chunk may hold. Stored zlib output
        // adds 2 header, 5 block-header and 4 adler32 bytes, so 16373 input bytes make exactly
        // 16373 + 11 = 16384.
        if (expected.size() > ChunkSize) {
            // Too long for a chunk: the piece is written as zlib writes it at level 0, as
            // much of it as fits.
            size = uLongf(expected.size());
            QCOMPARE(compress2(reinterpret_cast<Bytef *>(expected.data()), &size,
                               reinterpret_cast<const Bytef *>(piece.constData()), ChunkSize - 11, 0),
                     Z_OK);
            expected.resize(qsizetype(size));
            QCOMPARE(expected.size(), ChunkSize);
        }
        QCOMPARE(fleet.chunks.first().bytes, expected);
        // Every chunk is a zlib stream, even at clNone, so no chunk uses the negative stored form.
        for (const Entry &entry : parsed->entries) {
            for (const Chunk &chunk : entry.chunks)
                QVERIFY(chunk.length > 0);
        }

        QVERIFY(restore());
        // The snapshot also covers the hidden file, the empty file and every modification time.
        QCOMPARE(snapshot(targetDir), snapshot(sourceDir));
    }

    void filePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("*.* takes names without a dot") << "*.*" << QStringList{"a.db", "b.txt", "noext"};
        QTest::newRow("one file") << "a.db" << QStringList{"a.db"};
        QTest::newRow("pattern with subdirectories") << "*.db /s" << QStringList{"a.db", "s/x.db", "sub/c.db"};
        QTest::newRow("a directory named s is no switch") << "s/*.db" << QStringList{"x.db"};
    }

    // Names are stored relative to the pattern's directory.
    void filePatterns()
    {
        // Uses a bare component with no error handler, passing false as the last Backup argument.
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        QVERIFY(QDir(sourceDir).mkpath("sub") && QDir(sourceDir).mkpath("s"));
        // Each file holds its own name as contents.
        for (const char *name : {"a.db", "b.txt", "noext", "sub/c.db", "s/x.db"})
            writeFile(QDir(sourceDir).filePath(name), name, ArchivedTime);
        TQXBackupFile component;
        QVERIFY(component.Backup(QDir(sourceDir).filePath(pattern), archive, false));
        const std::optional<Parsed> parsed = Parser(readFile(archive)).parse();
        QVERIFY(parsed);
        QStringList stored;
        for (const Entry &entry : parsed->entries)
            stored << QString::fromUtf8(entry.name);
        // Sorting makes the check independent of the order of entries in the archive.
        stored.sort();
        QCOMPARE(stored, names);
    }

    // `replaced` names the targets that must end up with archived contents. absent.db is missing
    // from the target, older.db there is a day older than the archive, newer.db is a day newer.
    void restoreModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("replaced");
        QTest::newRow("rmAll") << int(rmAll) << QStringList{"absent.db", "newer.db", "older.db"};
        QTest::newRow("rmNoOverwrite") << int(rmNoOverwrite) << QStringList{"absent.db"};
        QTest::newRow("rmNewer") << int(rmNewer) << QStringList{"absent.db", "older.db"};
        QTest::newRow("rmExisting") << int(rmExisting) << QStringList{"newer.db", "older.db"};
        QTest::newRow("rmExistingNewer") << int(rmExistingNewer) << QStringList{"older.db"};
    }

    // Skipped entries are read past, the next entry is restored, and files the archive
    // does not hold stay as they were.
    void restoreModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, replaced);
        for (const char *name : {"absent.db", "newer.db", "older.db"})
            writeFile(QDir(sourceDir).filePath(name), "archived " + QByteArray(name), ArchivedTime);
        QVERIFY(backup());
        writeFile(QDir(targetDir).filePath("older.db"), "old", ArchivedTime.addDays(-1));
        writeFile(QDir(targetDir).filePath("newer.db"), "new", ArchivedTime.addDays(1));
        // other.txt is not in the archive, so every mode must leave it alone.
        writeFile(QDir(targetDir).filePath("other.txt"), "other", ArchivedTime);
        const QMap<QString, QString> before = snapshot(targetDir);

        QVERIFY(restore([&](TQXBackupFile &component) { component.setRestoreMode(TRestoreMode(mode)); }));
        // Replaced entries take the source snapshot value, so restore must also reset their
        // modification times.
        QMap<QString, QString> expected = before;
        for (const QString &name : replaced)
            expected[name] = snapshot(sourceDir).value(name);
        QCOMPARE(snapshot(targetDir), expected);
    }

    // A non-empty `raised` means Restore throws AppError with that message and reports nothing.
    // Otherwise Restore returns false and reports `error` once with ErrorText(error).
    void damagedArchive_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<int>("error");
        QTest::newRow("truncated header") << "truncate 6" << QStringLiteral("不能读备份的文件") << 3;
        QTest::newRow("truncated chunk") << "truncate chunk" << QString() << 3;
        QTest::newRow("end marker missing") << "truncate 4 from end" << QString() << 3;
        QTest::newRow("flipped byte in a compressed chunk") << "flip chunk" << QString() << 6;
        QTest::newRow("flipped byte in a stored block") << "flip stored" << QString() << 6;
        QTest::newRow("wrong end marker") << "end marker" << QString() << 3;
        QTest::newRow("bytes after the end marker") << "trailing" << QString() << 5;
        QTest::newRow("empty file") << "empty" << QStringLiteral("不能读备份的文件") << 3;
        QTest::newRow("bad signature") << "signature" << QStringLiteral("无效的备份文件") << 5;
        QTest::newRow("file count too high") << "count" << QString() << 5;
        QTest::newRow("chunk longer than 16384") << "length" << QString() << 5;
        QTest::newRow("foreign file") << "foreign" << QStringLiteral("不能读备份的文件") << 3;
    }

    // A damaged archive reports the matching message and leaves the directory unchanged.
    void damagedArchive()
    {
        QFETCH(QString, damage);
        QFETCH(QString, raised);
        QFETCH(int, error);
        // a.db is 3000 random bytes and b.db 50000 bytes of record text; the test relies on a.db's
        // entry coming first.
        writeFile(QDir(sourceDir).filePath("a.db"), randomBytes(3000, 3), ArchivedTime);
        writeFile(QDir(sourceDir).filePath("b.db"), recordText(50000), ArchivedTime);
        QVERIFY(backup());
        QByteArray bytes = readFile(archive);
        const std::optional<Parsed> parsed = Parser(bytes).parse();
        QVERIFY(parsed);
        // The first chunk of b.db, the last entry; `parsed` is not changed afterwards, so this
        // reference stays valid.
        const Chunk &compressed = parsed->entries.last().chunks.first();
        QVERIFY(compressed.length > 0);
        // The random bytes of a.db are kept as they are, in a stored block.
        const Chunk &stored = parsed->entries.first().chunks.first();
        QVERIFY(stored.bytes.contains(randomBytes(3000, 3).mid(1000, 100)));
        // The four signature bytes sit right before the first chunk's length field.
        const qint64 firstSignature = parsed->entries.first().chunks.first().offset - 4;

        // Each case damages one spot. For "count", the header is a four-byte title length, the 12
        // UTF-8 bytes of the four-character title and the four-byte total, so the count sits at
        // byte 4 + 12 + 4 = 20. "truncate 6" keeps only two title bytes, and "truncate 4 from end"
        // drops the closing empty name.
        if (damage == "truncate 6")
            bytes.truncate(6);
        else if (damage == "truncate chunk")
            bytes.truncate(compressed.offset + 4 + compressed.length / 2);
        else if (damage == "truncate 4 from end")
            bytes.chop(4);
        else if (damage == "flip chunk")
            bytes[compressed.offset + 4 + compressed.length / 2] = char(bytes[compressed.offset + 4 + compressed.length / 2] ^ 0x10);
        else if (damage == "flip stored")
            bytes[stored.offset + 4 + 1500] = char(bytes[stored.offset + 4 + 1500] ^ 0x01);
        else if (damage == "end marker")
            qToLittleEndian<qint32>(7, bytes.data() + bytes.size() - 4);
        else if (damage == "trailing")
            bytes += QByteArray(4, '\0');
        else if (damage == "empty")
            bytes.clear();
        else if (damage == "signature")
            bytes[firstSignature] = 'F';
        else if (damage == "count")
            qToLittleEndian<qint32>(parsed->count + 1, bytes.data() + 4 + parsed->title.size() + 4);
        else if (damage == "length")
            qToLittleEndian<qint32>(ChunkSize + 1, bytes.data() + compressed.offset);
        else if (damage == "foreign")
            bytes = QByteArray("this is a spreadsheet, not a backup\n").repeated(20);
        {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        saveSeed(QStringLiteral("damaged-%1").arg(QTest::currentDataTag()), bytes);

        // Target files differ from the archive and are older, so any write during the restore
        // would change the snapshot.
        writeFile(QDir(targetDir).filePath("a.db"), "current a", ArchivedTime.addDays(-3));
        writeFile(QDir(targetDir).filePath("b.db"), "current b", ArchivedTime.addDays(-3));
        writeFile(QDir(targetDir).filePath("other.txt"), "other", ArchivedTime);
        const QMap<QString, QString> before = snapshot(targetDir);

        TQXBackupFile component;
        component.setOnError([this](int code, const QString &text) { reported.append({code, text}); });
        if (raised.isEmpty()) {
            QVERIFY(!component.Restore(archive, targetDir));
            QCOMPARE(reported, (QList<QPair<int, QString>>{{error, TQXBackupFile::ErrorText(error)}}));
        } else {
            try {
                component.Restore(archive, targetDir);
                // Reached only if Restore returns without throwing.
                QFAIL("no failure raised");
            } catch (const AppError &failure) {
                QCOMPARE(failure.message(), raised);
            }
            QVERIFY(reported.isEmpty());
        }
        // The error code is kept on the component in both failure styles.
        QCOMPARE(component.errorCode(), error);
        QCOMPARE(snapshot(targetDir), before);
    }

    // Code 1 when b.db is a directory from the start, code 2 when it becomes one during the
    // restore.
    void allOrNothing_data()
    {
        QTest::addColumn<bool>("beforeCommit");
        QTest::addColumn<int>("error");
        QTest::newRow("a target that is a directory") << false << 1;
        QTest::newRow("a target that becomes a directory before the commit") << true << 2;
    }

    // A file that cannot be restored fails the restore, and the files replaced before it
    // get their old contents back.
    void allOrNothing()
    {
        QFETCH(bool, beforeCommit);
        QFETCH(int, error);
        writeFile(QDir(sourceDir).filePath("a.db"), "archived a", ArchivedTime);
        writeFile(QDir(sourceDir).filePath("b.db"), "archived b", ArchivedTime);
        QVERIFY(backup());
        // a.db already exists with other contents. The expected snapshot keeps them, so it must be
        // left unwritten or rolled back.
        writeFile(QDir(targetDir).filePath("a.db"), "current a", ArchivedTime.addDays(-1));
        const QString blocked = QDir(targetDir).filePath("b.db");
        if (!beforeCommit)
            QVERIFY(QDir().mkdir(blocked));
        QMap<QString, QString> expected = snapshot(targetDir);
        // b.db is a directory at the end in both rows, because the callback creates it in the
        // second.
        expected.insert(QStringLiteral("b.db"), QStringLiteral("<dir>"));

        QVERIFY(!restore([&](TQXBackupFile &component) {
            // The callback fires for each restored file; at b.db it creates a directory at that
            // path while the restore is still running.
            component.setOnFileRestored([&](const QString &fileName, QFile &) {
                if (beforeCommit && fileName == blocked)
                    QDir().mkdir(blocked);
            });
        }));
        QCOMPARE(reported, (QList<QPair<int, QString>>{{error, TQXBackupFile::ErrorText(error)}}));
        QCOMPARE(snapshot(targetDir), expected);
    }

    // `created` lists paths below the temporary root. With a target directory only the last name
    // part is kept, so "../escape.txt" lands inside restored. Without one, names stay relative to
    // the current directory. A ".." or absolute path, or one ending in "..", fails with code 5 and
    // writes nothing, not even an earlier z.txt.
    void storedNames_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<bool>("intoDirectory");
        QTest::addColumn<QStringList>("created");   // below the temporary directory
        QTest::addColumn<int>("error");
        QTest::newRow("into a directory: file name parts only")
            << QByteArrayList{"deep/sub/x.txt", "../escape.txt", "/abs/y.txt"} << true
            << QStringList{"restored/escape.txt", "restored/x.txt", "restored/y.txt"} << 0;
        QTest::newRow("no directory: relative paths below the current one")
            << QByteArrayList{"deep/sub/x.txt", "z.txt"} << false
            << QStringList{"restored/deep/sub/x.txt", "restored/z.txt"} << 0;
        QTest::newRow("no directory: a path leaving it") << QByteArrayList{"z.txt", "../escape.txt"} << false
                                                         << QStringList{} << 5;
        QTest::newRow("no directory: an absolute path") << QByteArrayList{"/tmp/abs.txt"} << false
                                                        << QStringList{} << 5;
        QTest::newRow("a name ending in ..") << QByteArrayList{"a/.."} << true << QStringList{} << 5;
    }

    void storedNames()
    {
        QFETCH(QByteArrayList, names);
        QFETCH(bool, intoDirectory);
        QFETCH(QStringList, created);
        QFETCH(int, error);
        // Names with folders, ".." and absolute paths are written by hand into an archive.
        ArchiveBuilder builder;
        builder.header(int(names.size()));
        for (const QByteArray &name : names)
            builder.entry(name).signature().stored("content of " + name).end();
        // The extra end() is the empty name that closes the archive.
        const QByteArray bytes = builder.end().bytes();
        saveSeed(QStringLiteral("names-%1").arg(QTest::currentDataTag()), bytes);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const QString current = QDir::currentPath();
        // With no target directory, relative names resolve against the current directory, which is
        // set to restored.
        QVERIFY(QDir::setCurrent(targetDir));
        TQXBackupFile component;
        component.setOnError([this](int code, const QString &text) { reported.append({code, text}); });
        const bool result = component.Restore(archive, intoDirectory ? targetDir : QString());
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(result, error == 0);
        // Takes the code of the first report, or 0 when nothing was reported.
        QCOMPARE(reported.isEmpty() ? 0 : reported.first().first, error);

        QStringList files;
        // Listing the whole temporary root catches files written outside restored, such as
        // escape.txt beside it.
        QDirIterator it(temp->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(temp->path()).relativeFilePath(it.next());
        files.removeAll(QStringLiteral("backup.bak"));
        files.sort();
        QCOMPARE(files, created);
    }

    // About 2.7 MB of random data with a 1 400 000-byte limit makes two volumes, and onNeedDisk is
    // called once, for disk 2. The second volume is backup.002 beside backup.bak.
    void volumes()
    {
        writeFile(QDir(sourceDir).filePath("a.bin"), randomBytes(1500000, 4), ArchivedTime);
        writeFile(QDir(sourceDir).filePath("b.bin"), randomBytes(1200000, 5), ArchivedTime);
        QList<int> disks;
        QVERIFY(backup([&](TQXBackupFile &component) {
            // With this title the 84th chunk record of a.bin ends at byte 1 383 516.
            component.setBackupTitle(QString(6895, QLatin1Char('t')));
            component.setMaxSize(1400000);
            component.setOnNeedDisk([&](int disk, bool &) { disks.append(disk); });
        }));
        QCOMPARE(disks, (QList<int>{2}));

        const QString second = temp->filePath("backup.002");
        const QByteArray first = readFile(archive);
        const std::optional<Parsed> volume1 = Parser(first).parse();
        QVERIFY(volume1);
        QCOMPARE(volume1->nextDisk, QByteArray("NEXT:DISK002"));
        const Chunk &last = volume1->entries.last().chunks.last();
        // The volume takes chunks while it is below 1 400 000 - 16 484 bytes and no more.
        QCOMPARE(volume1->entries.last().chunks.size(), 84);
        // 1 383 516 is exactly 1 400 000 - 16 484, so after the 84th record the volume is no
        // longer below the limit.
        QCOMPARE(last.offset + 4 + std::abs(last.length), 1383516);
        // After the last record come the four-byte zero ending the segment, the four-byte name
        // length and the 12 bytes of "NEXT:DISK002".
        QCOMPARE(first.size(), 1383516 + 4 + 4 + 12);
        // The second volume opens with the rest of b.bin's split segment, hence no header.
        const std::optional<Parsed> volume2 = Parser(readFile(second)).parse(false);
        QVERIFY(volume2);
        // The last volume ends with the empty name, not with another disk name.
        QVERIFY(volume2->nextDisk.isEmpty());

        QVERIFY(restore());
        QCOMPARE(snapshot(targetDir), snapshot(sourceDir));

        // A refused disk and a missing volume leave the directory as it was.
        QVERIFY(QDir(targetDir).removeRecursively() && QDir().mkpath(targetDir));
        writeFile(QDir(targetDir).filePath("a.bin"), "current", ArchivedTime);
        const QMap<QString, QString> before = snapshot(targetDir);
        // Refusing the disk fails the restore but reports no error.
        QVERIFY(!restore([](TQXBackupFile &component) {
            component.setOnNeedDisk([](int, bool &continueWork) { continueWork = false; });
        }));
        QVERIFY(reported.isEmpty());
        // Without backup.002 the restore fails with code 3 and the read-failure text.
        QVERIFY(QFile::remove(second));
        QVERIFY(!restore());
        QCOMPARE(reported, (QList<QPair<int, QString>>{{3, QStringLiteral("不能读备份的文件")}}));
        QCOMPARE(snapshot(targetDir), before);
    }

    // A file continued in the next volume is restored whole; the entries after it follow.
    void handBuiltVolumes()
    {
        // The first volume declares two files, holds "abc" of a.db and closes with NEXT:DISK002.
        // The second continues a.db with "def", then holds b.db with "x", then closes with the
        // empty name.
        const QByteArray first = ArchiveBuilder().header(2).entry("a.db").signature().stored("abc").end()
                                     .text("NEXT:DISK002").bytes();
        const QByteArray second = ArchiveBuilder().signature().stored("def").end()
                                      .entry("b.db").signature().stored("x").end().end().bytes();
        // The fuzz target reads volumes joined by this separator.
        saveSeed(QStringLiteral("volumes"), first + "#VOLUME#" + second);
        QFile volume1(archive);
        QVERIFY(volume1.open(QIODevice::WriteOnly));
        volume1.write(first);
        volume1.close();
        QFile volume2(temp->filePath("backup.002"));
        QVERIFY(volume2.open(QIODevice::WriteOnly));
        volume2.write(second);
        volume2.close();

        QVERIFY(restore());
        // Both volumes' pieces of a.db join in order.
        QCOMPARE(readFile(QDir(targetDir).filePath("a.db")), QByteArray("abcdef"));
        QCOMPARE(readFile(QDir(targetDir).filePath("b.db")), QByteArray("x"));
    }

    // A lowercase "a:" still sets a 1 400 000-byte limit and warns with an uppercase A. The names
    // "backups/arc" and "Bak" begin with those letters but have no colon, so they keep a limit of
    // 0.
    void floppyDrives_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("a:") << "a:arc" << qint64(1400000) << QStringList{"请插入一个空白的软盘到驱动器A"};
        QTest::newRow("B:") << "B:arc" << qint64(1400000) << QStringList{"请插入一个空白的软盘到驱动器B"};
        QTest::newRow("a folder named backups") << "backups/arc" << qint64(0) << QStringList{};
        QTest::newRow("a file named Bak") << "Bak" << qint64(0) << QStringList{};
    }

    // Only the drive-letter forms A: and B: start floppy volumes.
    void floppyDrives()
    {
        QFETCH(QString, name);
        QFETCH(qint64, maxSize);
        QFETCH(QStringList, warnings);
        writeFile(QDir(sourceDir).filePath("a.db"), recordText(1000), ArchivedTime);
        // The folder must exist so that "backups/arc" can be written into it.
        QVERIFY(QDir(temp->path()).mkdir("backups"));
        const QString current = QDir::currentPath();
        // Relative names resolve under the temporary root; the last check expects each one,
        // drive-letter forms included, to end up there as a file.
        QVERIFY(QDir::setCurrent(temp->path()));
        TQXBackupFile component;
        QStringList shown;
        component.setOnWarning([&](const QString &text) { shown << text; });
        const bool result = component.Backup(sourceDir, name, true);
        QVERIFY(QDir::setCurrent(current));
        QVERIFY(result);
        // Backup itself sets the limit that maxSize() returns.
        QCOMPARE(component.maxSize(), maxSize);
        QCOMPARE(shown, warnings);
        QVERIFY(QFileInfo::exists(temp->filePath(name)));
    }

    // A failed or stopped backup leaves the older archive of the same name as it was
    // and no partial file beside it.
    void failedBackupLeavesNothing()
    {
        writeFile(QDir(sourceDir).filePath("a.db"), recordText(100000), ArchivedTime);
        writeFile(archive, "older archive", ArchivedTime);
        const QMap<QString, QString> before = snapshot(temp->path());
        // Progress calls with an empty file name pass; the first call naming a file stops the
        // backup. A stop is not reported as an error.
        QVERIFY(!backup([](TQXBackupFile &component) {
            component.setOnProgress([](const QString &file, int, bool &continueWork) {
                if (!file.isEmpty())
                    continueWork = false;
            });
        }));
        QVERIFY(reported.isEmpty());
        // The older archive keeps its contents and time, and no partial file is left beside it.
        QCOMPARE(snapshot(temp->path()), before);

        // A path in a missing directory cannot be created, so Backup reports code 4 and still
        // leaves everything unchanged.
        archive = temp->filePath("missing/backup.bak");
        QVERIFY(!backup());
        QCOMPARE(reported, (QList<QPair<int, QString>>{{4, QStringLiteral("不能写备份的文件")}}));
        QCOMPARE(snapshot(temp->path()), before);
    }

    // With setSaveFileID a FILE:LIST entry comes first. It holds one "name TAB DOS date = size
    // CRLF" line per file and is counted in the total but not in the file count: count 2, total
    // 1234 plus the list length. Restore does not create it as a file.
    void fileListEntry()
    {
        writeFile(QDir(sourceDir).filePath("a.db"), recordText(1234), ArchivedTime);
        writeFile(QDir(sourceDir).filePath("b"), QByteArray(), ArchivedTime);
        QVERIFY(backup([](TQXBackupFile &component) { component.setSaveFileID(true); }));
        const std::optional<Parsed> parsed = Parser(readFile(archive)).parse();
        QVERIFY(parsed);
        QCOMPARE(parsed->entries.size(), 3);
        QCOMPARE(parsed->entries.first().name, QByteArray("FILE:LIST"));
        const QByteArray list = content(parsed->entries.first());
        const QByteArray date = QByteArray::number(dosTime(ArchivedTime));
        QCOMPARE(list, "a.db\t" + date + "=1234\r\nb\t" + date + "=0\r\n");
        QCOMPARE(parsed->count, 2);
        QCOMPARE(parsed->total, 1234 + list.size());
        saveSeed(QStringLiteral("file-list"), readFile(archive));

        QVERIFY(restore());
        QCOMPARE(snapshot(targetDir), snapshot(sourceDir));
    }

    // StreamName makes Backup write into the QBuffer and Restore read from it; the seek back to 0
    // is needed, or Restore would start at the buffer's end.
    void streams()
    {
        writeFile(QDir(sourceDir).filePath("a.db"), recordText(30000), ArchivedTime);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::ReadWrite));
        TQXBackupFile component;
        component.setOutputStream(&buffer);
        QVERIFY(component.Backup(sourceDir, TQXBackupFile::StreamName, true));
        QVERIFY(buffer.seek(0));
        component.setInputStream(&buffer);
        QVERIFY(component.Restore(TQXBackupFile::StreamName, targetDir));
        QCOMPARE(snapshot(targetDir), snapshot(sourceDir));
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_TQXBackupFile)
#include "tst_tqxbackupfile.moc"
