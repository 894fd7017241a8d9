/*
 * Builds a backup archive from a database that stays open. backup creates a temporary staging
 * folder next to the archive, snapshot fills that folder, and the archive component packs it. The
 * staging folder is removed when the QTemporaryDir leaves scope, including when snapshot raises.
 * snapshot picks its method from the engine: an engine with no data directory is exported as table
 * files through TableDump, while a file engine is copied with VACUUM INTO. After that, the
 * attachment files are copied beside the snapshot with their modification times kept.
 */
#include "databasebackup.h"

#include "apperror.h"
#include "attachmentstore.h"
#include "databaseengine.h"
#include "engineerror.h"
#include "messageservice.h"
#include "sqldialect.h"
#include "sqliteengine.h"
#include "tabledump.h"
#include "tqxbackupfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

DatabaseBackup::DatabaseBackup(DatabaseEngine &engine, QString dataDir) : m_engine(engine), m_dataDir(std::move(dataDir))
{
}

bool DatabaseBackup::isDatabaseFile(const QString &fileName)
{
    // The match is a case-insensitive prefix match, so any file whose name begins with the
    // database file name, such as its -wal companion, counts as part of the database.
    return fileName.startsWith(SqliteEngine::fileName(), Qt::CaseInsensitive);
}

QStringList DatabaseBackup::attachmentFiles(const QString &dataDir)
{
    // This guard is needed because an empty path would make QDir list the current working
    // directory.
    if (dataDir.isEmpty())
        return {};
    QStringList files;
    const QDir dir(dataDir);
    // Hidden and system files are included, but subdirectories are not. The names come back
    // sorted.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // A staged attachment belongs to a record still being edited.
        if (!isDatabaseFile(name) && !AttachmentStore::IsStagedName(name))
            files << dir.filePath(name);
    }
    return files;
}

void DatabaseBackup::snapshot(const QString &folder)
{
    if (m_engine.dataDir().isEmpty()) {
        try {
            TableDump::exportTables(m_engine, folder);
        } catch (const EngineError &) {
            throw;
        } catch (const AppError &) {
            throw AppError(TQXBackupFile::ErrorText(TQXBackupFile::ArchiveWriteError));
        }
    } else {
        // One read transaction: the copy holds exactly what was committed when it began.
        m_engine.run(QStringLiteral("VACUUM INTO ") + sqlText(SqliteEngine::filePath(folder)));
    }
    for (const QString &path : attachmentFiles(m_dataDir)) {
        const QFileInfo source(path);
        const QString target = QDir(folder).filePath(source.fileName());
        // The message depends on whether the source can still be opened for reading. If it can,
        // the copy failed while writing; if it cannot, the failure is reported as a read error.
        if (!QFile::copy(path, target)) {
            const bool readable = QFile(path).open(QIODevice::ReadOnly);
            throw AppError(TQXBackupFile::ErrorText(readable ? TQXBackupFile::ArchiveWriteError : TQXBackupFile::FileReadError));
        }
        // A copy that cannot be reopened keeps its copy-time timestamp, and this does not fail the
        // backup.
        QFile copy(target);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    }
}

bool DatabaseBackup::backup(const QString &archive, TQXBackupFile &component)
{
    // Staged beside the archive: the same disk holds the snapshot and the archive.
    QTemporaryDir staging(QFileInfo(archive).absolutePath() + QStringLiteral("/.ruvelo-backup-XXXXXX"));
    if (!staging.isValid()) {
        ShowError(TQXBackupFile::ErrorText(TQXBackupFile::ArchiveWriteError));
        return false;
    }
    // Exceptions from snapshot pass out of backup to the caller.
    snapshot(staging.path());
    return component.Backup(staging.path(), archive, true);
}
