/*
 * Drives a backup into, and a restore out of, the chunked archive format, reporting progress,
 * errors and disk changes through optional callbacks. Backup writes a header (title, total size,
 * file count), then per file its name, DOS date and one or more segments of compressed chunks, and
 * a zero length at the end. Restore reads that structure, decides per entry whether to restore,
 * stages accepted files and commits them only after the whole archive has been read and checked.
 * fail keeps the first error and clears m_continue, which callbacks can also clear to cancel.
 */
#include "tqxbackupfile.h"

#include "apperror.h"
#include "backuparchivereader.h"
#include "backuparchivewriter.h"
#include "backupchunkcodec.h"
#include "backupfilelist.h"
#include "backupformat.h"
#include "dosdatetime.h"
#include "restorestaging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <limits>
#include <zlib.h>

namespace {

// clFastest, and any value outside the enum, end up at Z_BEST_SPEED.
int zlibLevel(TCompressionLevel level)
{
    switch (level) {
    case clNone:
        return Z_NO_COMPRESSION;
    case clDefault:
        return Z_DEFAULT_COMPRESSION;
    case clMax:
        return Z_BEST_COMPRESSION;
    case clFastest:
        break;
    }
    return Z_BEST_SPEED;
}

// 'A' or 'B' for an archive on a floppy drive, otherwise a null character.
QChar floppyDrive(const QString &archive)
{
    // Only paths starting with a drive letter and colon count; "A:\backup.bak" gives 'A', "C:\x"
    // or a relative path gives null.
    if (archive.size() < 2 || archive.at(1) != QLatin1Char(':'))
        return {};
    const QChar drive = archive.at(0).toUpper();
    return drive == QLatin1Char('A') || drive == QLatin1Char('B') ? drive : QChar();
}

QDateTime lastWritten(const QFile &file)
{
    return QFileInfo(file).lastModified();
}

// Where an archived name is restored: the target directory plus the name's file name part,
// or without a directory the stored relative path below the current directory. Empty for
// a name that could leave those places.
QString restoreTarget(const QString &name, const QString &targetDirectory)
{
    // An embedded null character could cut the name short at the file system.
    if (name.contains(QChar::Null))
        return {};
    QString storedPath = name;
#ifdef Q_OS_WIN
    // Backslashes separate directories on Windows, so they are normalized before splitting;
    // elsewhere they stay part of a name.
    storedPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    const QStringList parts = storedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString fileName = parts.isEmpty() ? QString() : parts.last();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {};
#ifdef Q_OS_WIN
    // A colon in the file name could name a drive or a stream on Windows.
    if (fileName.contains(QLatin1Char(':')))
        return {};
#endif
    // With a target directory only the last part is kept: "docs/a.txt" becomes
    // targetDirectory/a.txt, and two entries with the same file name stage the same target.
    if (!targetDirectory.isEmpty())
        return QDir(targetDirectory).filePath(fileName);
    // Without a target directory the whole stored path is used, so absolute paths and any ".."
    // part are refused.
    if (QDir::isAbsolutePath(storedPath) || parts.contains(QLatin1String("..")))
        return {};
    return QDir::current().filePath(storedPath);
}

} // namespace

TQXBackupFile::TQXBackupFile() = default;
TQXBackupFile::~TQXBackupFile() = default;

void TQXBackupFile::setBackupMode(TBackupMode mode)
{
    // Other modes leave the archive flag as it was set before.
    m_backupMode = mode;
    if (mode == bmIncremental)
        m_setArchiveFlag = true;
}

QString TQXBackupFile::ErrorText(int code)
{
    switch (code) {
    case FileReadError:
        return QStringLiteral("不能读文件");
    case OverwriteError:
        return QStringLiteral("覆盖文件失败");
    case ArchiveReadError:
        return QStringLiteral("不能读备份的文件");
    case ArchiveWriteError:
        return QStringLiteral("不能写备份的文件");
    case InvalidArchiveError:
        return QStringLiteral("无效的备份文件");
    case CompressionError:
        return QStringLiteral("压缩错误");
    case FileListError:
        return QStringLiteral("不能建立临时文件去保存文件标示");
    default:
        return {};
    }
}

QString TQXBackupFile::NeedDiskText(int number)
{
    // The "%s" placeholder is replaced by the disk number.
    return QStringLiteral("请插入一个空白的磁盘%s并且按《确定》按钮继续。")
        .replace(QLatin1String("%s"), QString::number(number));
}

void TQXBackupFile::resetState()
{
    m_continue = true;
    m_error = NoError;
    m_totalSize = 0;
    m_processed = 0;
    m_fileCount = 0;
    m_currentFile.clear();
}

void TQXBackupFile::fail(int code)
{
    // Only the first error is kept, so later failures caused by it do not hide the cause.
    if (m_error == NoError)
        m_error = code;
    m_continue = false;
}

void TQXBackupFile::ReportError(int code)
{
    if (m_onError)
        m_onError(code, ErrorText(code));
}

int TQXBackupFile::percent() const
{
    if (m_totalSize <= 0)
        return 0;
    // Multiplying before dividing keeps whole-percent precision; the clamp covers files that grew
    // after the total was taken.
    return int(std::clamp<qint64>(m_processed * 100 / m_totalSize, 0, 100));
}

void TQXBackupFile::reportProgress(const QString &fileName)
{
    if (m_onProgress)
        m_onProgress(fileName, percent(), m_continue);
}

void TQXBackupFile::reportFinished()
{
    // A throwaway flag is passed, so a cancel at this point changes nothing.
    bool ignored = true;
    if (m_onProgress)
        m_onProgress(QString(), 100, ignored);
}

bool TQXBackupFile::askForDisk(int number)
{
    // Without a callback m_continue is unchanged and the volume change goes ahead unprompted.
    if (m_onNeedDisk)
        m_onNeedDisk(number, m_continue);
    return m_continue;
}

// ---- Backup ----

bool TQXBackupFile::Backup(const QString &source, const QString &archive, bool wholeDirectory)
{
    resetState();
    // The name StreamName, in any case, selects m_outputStream instead of a file.
    const bool toStream = archive.compare(StreamName, Qt::CaseInsensitive) == 0;
    const QChar drive = toStream ? QChar() : floppyDrive(archive);
    if (!drive.isNull()) {
        if (m_onWarning)
            m_onWarning(drive == QLatin1Char('A') ? QStringLiteral("请插入一个空白的软盘到驱动器A")
                                                  : QStringLiteral("请插入一个空白的软盘到驱动器B"));
        m_maxSize = BackupFormat::FloppyVolumeSize;
    }

    BackupFileList files;
    // Keeps a backup of the archive's own directory from archiving the archive being written.
    if (!toStream)
        files.exclude(archive);
    if (wholeDirectory)
        files.ListFiles(source);
    else
        files.AddFiles(source);

    reportProgress(QString());
    for (const BackupFileList::Entry &entry : files.entries())
        m_totalSize += QFileInfo(entry.path).size();

    // Each line holds the stored name, a tab, the DOS date as a decimal number, '=', the size and
    // CRLF; the list is archived as the FILE:LIST entry before the files.
    QTemporaryFile fileList(QDir::tempPath() + QStringLiteral("/FIDXXXXXX"));
    if (m_saveFileID) {
        if (fileList.open()) {
            for (const BackupFileList::Entry &entry : files.entries()) {
                const QFileInfo info(entry.path);
                const QString line = entry.name + QLatin1Char('\t')
                                     + QString::number(DosDateTime::fromDateTime(info.lastModified()))
                                     + QLatin1Char('=') + QString::number(info.size()) + QStringLiteral("\r\n");
                fileList.write(line.toUtf8());
            }
        }
        // Also catches a temporary file that could not be opened; its size is added to the total
        // because it is archived like the files.
        if (!fileList.isOpen() || !fileList.flush() || fileList.error() != QFileDevice::NoError)
            fail(FileListError);
        else
            m_totalSize += fileList.size();
    }

    std::unique_ptr<BackupArchiveWriter> writer;
    // A stream target without m_outputStream leaves writer null, which the header check below
    // turns into ArchiveWriteError.
    if (toStream) {
        if (m_outputStream)
            writer = std::make_unique<BackupArchiveWriter>(m_outputStream);
    } else {
        writer = std::make_unique<BackupArchiveWriter>(archive, m_maxSize);
    }
    BackupChunkCodec codec(zlibLevel(m_compressionLevel));
    if (m_continue) {
        // The header's sizes are 32-bit; a larger total is stored as the largest it holds
        // (it only scales the progress of a restore).
        const qint32 total = qint32(std::min<qint64>(m_totalSize, std::numeric_limits<qint32>::max()));
        if (!writer || !writer->open() || !writer->writeText(m_backupTitle.toUtf8()) || !writer->writeInt32(total)
            || !writer->writeInt32(qint32(files.entries().size())))
            fail(ArchiveWriteError);
    }

    // The file list is not counted in m_fileCount or in the header's count, and Restore does not
    // count it either.
    if (m_continue && m_saveFileID)
        writeFile(*writer, codec, fileList.fileName(), BackupFormat::FileListName);
    for (const BackupFileList::Entry &entry : files.entries()) {
        if (!m_continue)
            break;
        // An unreadable file calls fail, which clears m_continue, so one such file ends the whole
        // backup.
        if (writeFile(*writer, codec, entry.path, entry.name))
            ++m_fileCount;
    }

    bool completed = false;
    if (m_continue) {
        // The zero length ends the entries; Restore reads it as an empty name.
        completed = writer->writeInt32(0) && writer->finish();
        if (!completed)
            fail(ArchiveWriteError);
    }
    writer.reset();

    reportFinished();
    if (m_error != NoError)
        ReportError(m_error);
    // A backup cancelled through a callback returns false with no error reported, as m_error stays
    // NoError.
    return completed;
}

// Writes one entry: the name, the date and as many segments as the volumes need.
bool TQXBackupFile::writeFile(BackupArchiveWriter &writer, BackupChunkCodec &codec, const QString &path,
                              const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fail(FileReadError);
        return false;
    }
    m_currentFile = path;
    // The stored date is the file's modification time in DOS form.
    if (!writer.writeText(name.toUtf8()) || !writer.writeInt32(qint32(DosDateTime::fromDateTime(lastWritten(file))))) {
        fail(ArchiveWriteError);
        return false;
    }
    bool continuation = false;
    // Each true return means the next volume is open, so the file continues there in a new
    // segment.
    while (m_continue && WriteSegment(writer, codec, file, continuation))
        continuation = true;
    return m_continue;
}

// Writes one segment of the file. True when the volume filled up and the file continues
// in a segment of the next volume, which is open by then.
bool TQXBackupFile::WriteSegment(BackupArchiveWriter &writer, BackupChunkCodec &codec, QFile &file, bool continuation)
{
    if (!writer.writeSignature()) {
        fail(ArchiveWriteError);
        return false;
    }
    // A continuation takes at least one chunk, so that any volume size makes progress.
    bool mayStop = !continuation;
    bool volumeFull = false;
    while (m_continue) {
        if (mayStop && writer.volumeFull()) {
            volumeFull = true;
            break;
        }
        mayStop = true;
        // Reads fill only the room after the carried bytes: with 300 carried, at most 16084 new
        // bytes are read.
        const qint64 read = file.read(codec.input(), codec.inputRoom());
        if (read < 0) {
            fail(FileReadError);
            return false;
        }
        // With bytes still carried, compress runs even when the read gives 0, so the rest of the
        // file is written.
        if (read == 0 && codec.carried() == 0)
            break;
        if (!codec.compress(int(read))) {
            fail(CompressionError);
            return false;
        }
        if (!writer.writeBytes(codec.record(), codec.recordSize())) {
            fail(ArchiveWriteError);
            return false;
        }
        // The codec's consumed count is used rather than read, so carried bytes are counted once,
        // in the chunk that takes them.
        m_processed += codec.consumed();
        // Lets the user interface respond and a progress callback cancel between chunks.
        QCoreApplication::processEvents();
        reportProgress(m_currentFile);
    }
    // A zero length ends the segment's chunks.
    if (!writer.writeInt32(0)) {
        fail(ArchiveWriteError);
        return false;
    }
    // A new volume is needed only when the volume filled, nothing stopped the work and file bytes
    // remain; a file ending exactly as the volume fills needs no continuation.
    if (!volumeFull || !m_continue || (file.atEnd() && codec.carried() == 0))
        return false;

    if (!writer.closeVolume()) {
        fail(ArchiveWriteError);
        return false;
    }
    // A cancel at the disk prompt clears m_continue, so writeFile returns false and the backup
    // ends incomplete.
    if (!askForDisk(writer.volume() + 1))
        return false;
    if (!writer.openNextVolume()) {
        fail(ArchiveWriteError);
        return false;
    }
    return true;
}

// ---- Restore ----

void TQXBackupFile::failRead(int status)
{
    // Maps a reader status to an error code; Ok leaves the state as it is.
    switch (BackupArchiveReader::Status(status)) {
    case BackupArchiveReader::Status::Ok:
        return;
    case BackupArchiveReader::Status::Truncated:
        fail(ArchiveReadError);
        return;
    case BackupArchiveReader::Status::Invalid:
        fail(InvalidArchiveError);
        return;
    case BackupArchiveReader::Status::Damaged:
        fail(CompressionError);
        return;
    }
}

bool TQXBackupFile::restoreDecision(const QString &target, quint32 archivedDate) const
{
    const QFileInfo info(target);
    const bool exists = info.exists();
    // Dates are compared in DOS form at two-second resolution, so a file stamped within the same
    // two seconds is not older.
    const bool older = exists && DosDateTime::fromDateTime(info.lastModified()) < archivedDate;
    switch (m_restoreMode) {
    case rmNoOverwrite:
        return !exists;
    case rmNewer:
        return !exists || older;
    case rmExisting:
        return exists;
    case rmExistingNewer:
        return older;
    case rmAll:
        break;
    }
    return true;
}

bool TQXBackupFile::Restore(const QString &archive, const QString &targetDirectory)
{
    resetState();
    // The level plays no part in inflating.
    BackupChunkCodec codec(Z_DEFAULT_COMPRESSION);
    std::unique_ptr<BackupArchiveReader> reader;
    if (archive.compare(StreamName, Qt::CaseInsensitive) == 0) {
        if (m_inputStream)
            reader = std::make_unique<BackupArchiveReader>(codec, m_inputStream);
    } else {
        // A missing archive file returns false with no error code or report.
        if (!QFileInfo(archive).isFile())
            return false;
        reader = std::make_unique<BackupArchiveReader>(codec, archive);
    }

    QByteArray title;
    qint32 total = 0;
    qint32 expectedFiles = 0;
    using Status = BackupArchiveReader::Status;
    if (!reader || !reader->open() || reader->readText(title) != Status::Ok || reader->readInt32(total) != Status::Ok
        || reader->readInt32(expectedFiles) != Status::Ok) {
        m_error = ArchiveReadError;
        // A header that cannot be read throws instead of reporting through the callbacks; m_error
        // is set first so it stays readable after the catch.
        throw AppError(QStringLiteral("不能读备份的文件"));
    }
    // A negative total from a damaged header counts as zero, which keeps percent at 0.
    m_totalSize = std::max<qint64>(total, 0);

    RestoreStaging staging;
    QFile *output = nullptr;        // the staged file of the entry being read, if restored
    bool inEntry = false;
    QDateTime entryDate;
    int entries = 0;
    bool reachedEnd = false;
    // Ends the current entry: the restored-file hook sees the staged file still open, then end
    // stamps the archived date; a failed close becomes FileReadError.
    const auto finishEntry = [&] {
        if (output) {
            if (m_onFileRestored)
                m_onFileRestored(m_currentFile, *output);
            if (staging.end(entryDate))
                ++m_fileCount;
            else
                fail(FileReadError);
        }
        output = nullptr;
        inEntry = false;
    };

    while (m_continue) {
        QByteArray nameBytes;
        Status status = reader->readText(nameBytes);
        if (status != Status::Ok) {
            failRead(int(status));
            break;
        }
        // The empty name is the zero length closing a backup; only reaching it marks the archive
        // as read to its end.
        if (nameBytes.isEmpty()) {
            finishEntry();
            reachedEnd = m_continue;
            break;
        }
        const QString name = QString::fromUtf8(nameBytes);
        // NEXT:DISK names fall between segments of one entry; the next segment is read into the
        // same output on the new volume.
        if (name.startsWith(BackupFormat::NextDiskName)) {
            if (!inEntry) {
                fail(InvalidArchiveError);
                break;
            }
            if (openNextVolume(*reader, name))
                ReadSegment(*reader, codec, output);
            continue;
        }

        // Any other name starts a new entry and closes the previous one.
        finishEntry();
        qint32 date = 0;
        status = reader->readInt32(date);
        if (status != Status::Ok) {
            failRead(int(status));
            break;
        }
        inEntry = true;
        bool restore = false;
        // FILE:LIST is read past without restoring or counting it, matching the header's file
        // count.
        if (name != BackupFormat::FileListName) {
            ++entries;
            QString target = restoreTarget(name, targetDirectory);
            if (target.isEmpty()) {
                fail(InvalidArchiveError);
                break;
            }
            entryDate = DosDateTime::toDateTime(quint32(date));
            restore = restoreDecision(target, quint32(date));
            // The hook receives the decision by reference and can change it.
            if (m_onRestoreFile)
                m_onRestoreFile(target, entryDate, restore);
            if (restore) {
                m_currentFile = target;
                output = staging.begin(target);
                if (!output) {
                    fail(FileReadError);
                    break;
                }
            }
        }
        // Runs for skipped entries too, with a null output, so their chunks are still inflated and
        // checked.
        ReadSegment(*reader, codec, output);
    }

    bool restored = m_error == NoError && m_continue && reachedEnd;
    // The header's file count, and nothing after the end of a volume file, tell that the
    // archive is whole. (The header's total size only scales the progress: older archives
    // of files that changed while they were archived do not match it.)
    if (restored && (entries != expectedFiles || !(reader->isStream() || reader->atEnd()))) {
        fail(InvalidArchiveError);
        restored = false;
    }
    reader->close();
    // No target has been touched before this point; a failed commit rolls every target back and
    // reports OverwriteError.
    if (restored && !staging.commit()) {
        fail(OverwriteError);
        restored = false;
    }
    // Any failure means no file was restored, since the staging removes what it wrote.
    if (!restored)
        m_fileCount = 0;

    reportFinished();
    if (m_error != NoError)
        ReportError(m_error);
    return restored;
}

// Reads one segment into `output`, or past it when there is none. Every chunk is
// inflated either way, so that a damaged archive is found before anything is replaced.
void TQXBackupFile::ReadSegment(BackupArchiveReader &reader, BackupChunkCodec &codec, QFile *output)
{
    bool signature = false;
    BackupArchiveReader::Status status = reader.readSignature(signature);
    if (status != BackupArchiveReader::Status::Ok) {
        failRead(int(status));
        return;
    }
    // A missing signature throws, like an unreadable header.
    if (!signature) {
        m_error = InvalidArchiveError;
        throw AppError(QStringLiteral("无效的备份文件"));
    }
    while (m_continue) {
        bool end = false;
        status = reader.readChunk(end);
        if (status != BackupArchiveReader::Status::Ok) {
            failRead(int(status));
            return;
        }
        // The zero length ends the segment; the next text read is a name.
        if (end)
            return;
        QCoreApplication::processEvents();
        // A skipped entry's bytes are checked and discarded.
        if (!output)
            continue;
        // The inflated bytes come from the codec the reader was built with; a short write stops
        // the restore.
        if (output->write(codec.data(), codec.dataSize()) != codec.dataSize()) {
            fail(FileReadError);
            return;
        }
        m_processed += codec.dataSize();
        reportProgress(m_currentFile);
    }
}

// Moves the reader to the volume a NEXT:DISK name asks for, asking for the disk until the
// volume's file is there or the user stops.
bool TQXBackupFile::openNextVolume(BackupArchiveReader &reader, const QString &marker)
{
    const QString suffix = marker.mid(BackupFormat::NextDiskName.size());
    // The suffix must be three digits naming the next volume: from volume 1, "NEXT:DISK002" is
    // accepted, "NEXT:DISK2" or "NEXT:DISK003" is not; a stream has no volumes.
    const bool digits = suffix.size() == 3 && std::all_of(suffix.cbegin(), suffix.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    const int number = digits ? suffix.toInt() : -1;
    if (reader.isStream() || number != reader.volume() + 1) {
        fail(InvalidArchiveError);
        return false;
    }
    // Closed before the prompt, so the disk holding it can be changed.
    reader.close();
    // For "backup.bak" and volume 2 this gives "backup.002".
    const QString fileName = BackupFormat::volumeFileName(reader.archive(), number);
    for (;;) {
        if (!askForDisk(number))
            return false;
        if (QFileInfo(fileName).isFile())
            break;
        // Without a disk callback nothing can change the disk, so a missing volume fails instead
        // of looping forever.
        if (!m_onNeedDisk) {
            fail(ArchiveReadError);
            return false;
        }
    }
    if (!reader.openVolume(number, fileName)) {
        fail(ArchiveReadError);
        return false;
    }
    return true;
}
