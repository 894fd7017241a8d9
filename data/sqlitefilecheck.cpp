/*
 * Decides whether a data directory and its database file can be opened for writing, without
 * writing to either. check runs a fixed chain of tests from the folder down to the program's
 * tables and returns the first one that fails, with a plain explanation and an engine-style
 * detail; require turns any such result into an EngineError. The order matters: each test assumes
 * the earlier ones passed, so the header is read only after the file is known to exist, be a
 * regular file and be readable, and the tables are listed only after the header shows an SQLite 3
 * file.
 */
#include "sqlitefilecheck.h"

#include "engineerror.h"
#include "schemadefinition.h"
#include "sqliteengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QUrl>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Finding = SqliteFileCheck::Finding;
using Result = SqliteFileCheck::Result;

// Builds a failing Result; every early return of check goes through it, so finding, explanation
// and detail always travel together.
Result found(Finding finding, const QString &explanation, const QString &detail)
{
    return Result{finding, explanation, detail};
}

// Asks the operating system through access() for the running process, so permissions are judged as
// the process will meet them and not from the mode bits alone.
bool accessible(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// The program's tables that the file lacks, read through a read-only connection; raises
// nothing, `error` tells when the file could not be read.
QStringList missingTables(const QString &path, int &tablesFound, QString &error)
{
    tablesFound = 0;
    sqlite3 *db = nullptr;
    // A file: URI with mode=ro, so this connection can neither write the file nor create it when
    // it is missing.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?mode=ro";
    int code = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    QSet<QString> present;
    if (code == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Names are upper-cased on both sides because SQLite matches table names without regard to
        // case; a stored "Users" counts for a shipped "users".
        code = sqlite3_prepare_v2(db, "SELECT upper(name) FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
        while (code == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            present.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        // The loop stops on any step result that is not a row; a step that ended in an error
        // leaves it as the connection's error code, which is taken here, so a damaged file reports
        // its read failure instead of a short table list.
        if (code == SQLITE_OK && sqlite3_errcode(db) != SQLITE_OK && sqlite3_errcode(db) != SQLITE_DONE)
            code = sqlite3_errcode(db);
        sqlite3_finalize(statement);
    }
    // When the open fails, db may still hold a handle carrying the message; without a handle the
    // generic text for the code is used.
    if (code != SQLITE_OK)
        error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // Runs on every path, after a failed open too, so the handle is always released.
    sqlite3_close_v2(db);
    QStringList missing;
    // tablesFound counts the shipped tables that are present; missing keeps the shipped names in
    // the definition's order.
    for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
        if (present.contains(table.name.toUpper()))
            ++tablesFound;
        else
            missing << table.name;
    }
    return missing;
}

} // namespace

SqliteFileCheck::Result SqliteFileCheck::check(const QString &dataDir)
{
    // The directory is made absolute and normalized, so every message names the same path.
    const QString folder = QDir::cleanPath(QDir(dataDir).absolutePath());
    const QString path = SqliteEngine::filePath(folder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return found(Finding::FolderMissing, QStringLiteral("数据目录不存在: %1").arg(folder),
                     QStringLiteral("No such directory: %1").arg(folder));
    if (!folderInfo.isDir())
        return found(Finding::NotAFolder, QStringLiteral("数据目录的位置上是一个文件, 不是文件夹: %1").arg(folder),
                     QStringLiteral("Not a directory: %1").arg(folder));
    const QFileInfo info(path);
    if (!info.exists())
        return found(Finding::FileMissing, QStringLiteral("数据文件不存在: %1").arg(path),
                     QStringLiteral("No such file: %1").arg(path));
    if (!info.isFile())
        return found(Finding::NotAFile, QStringLiteral("数据文件的位置上不是一个文件: %1").arg(path),
                     QStringLiteral("Not a regular file: %1").arg(path));
    if (!accessible(path, R_OK))
        return found(Finding::Unreadable, QStringLiteral("没有读取数据文件的权限: %1").arg(path),
                     QStringLiteral("Permission denied: %1").arg(path));
    // Tested before the header, so a file that was created but never filled gets its own finding
    // instead of NotADatabase.
    if (info.size() == 0)
        return found(Finding::Empty,
                     QStringLiteral("数据文件是空的 (0 字节), 数据库没有建成, 请重新运行 ruvelo-install: %1").arg(path),
                     QStringLiteral("Empty file: %1").arg(path));
    QFile file(path);
    // A file that cannot be opened or is shorter than 16 bytes yields a short or empty header,
    // which fails the comparison below.
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
    file.close();
    // An SQLite 3 file begins with the text "SQLite format 3" and a zero byte; the 16-byte
    // QByteArray includes that terminator.
    if (header != QByteArray("SQLite format 3", 16))
        return found(Finding::NotADatabase, QStringLiteral("数据文件不是数据库文件 (可能已被别的文件覆盖): %1").arg(path),
                     QStringLiteral("file is not a database: %1").arg(path));
    // The folder must be writable and searchable as well as the file, because SQLite creates its
    // journal and WAL files beside the database.
    if (!accessible(folder, W_OK | X_OK))
        return found(Finding::FolderReadOnly, QStringLiteral("数据目录是只读的, 程序不能在其中写入: %1").arg(folder),
                     QStringLiteral("Directory not writable: %1").arg(folder));
    if (!accessible(path, W_OK))
        return found(Finding::FileReadOnly, QStringLiteral("数据文件是只读的, 程序不能写入: %1").arg(path),
                     QStringLiteral("attempt to write a readonly database: %1").arg(path));
    const QStorageInfo storage(folder);
    // Fewer than 64 KiB (65536 bytes) free counts as full; when the storage cannot be queried, the
    // test is skipped instead of failing.
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return found(Finding::DiskFull, QStringLiteral("磁盘已满, 数据目录所在的磁盘没有剩余空间: %1").arg(folder),
                     QStringLiteral("database or disk is full: %1").arg(folder));
    int tablesFound = 0;
    QString error;
    const QStringList missing = missingTables(path, tablesFound, error);
    // A read error after a valid header is reported as NotADatabase, with SQLite's own message in
    // the detail.
    if (!error.isEmpty())
        return found(Finding::NotADatabase, QStringLiteral("数据文件已损坏, 不能读取: %1").arg(path),
                     QStringLiteral("%1: %2").arg(error, path));
    // Not one shipped table present means the database was never built; the detail names the first
    // shipped table.
    if (tablesFound == 0)
        return found(Finding::NoTables,
                     QStringLiteral("数据文件中没有本程序的数据表, 数据库没有建成, 请重新运行 ruvelo-install: %1").arg(path),
                     QStringLiteral("no such table: %1 (%2)").arg(missing.value(0), path));
    if (!missing.isEmpty())
        return found(Finding::TablesMissing,
                     QStringLiteral("数据文件缺少数据表 %1: %2").arg(missing.join(QStringLiteral(", ")), path),
                     QStringLiteral("no such table: %1 (%2)").arg(missing.join(QStringLiteral(", ")), path));
    return Result{};
}

void SqliteFileCheck::require(const QString &dataDir)
{
    const Result result = check(dataDir);
    if (!result.usable())
        throw EngineError(EngineCondition::OpenFailed, result.detail, SQLITE_CANTOPEN).explain(result.explanation);
}
