#include "sqliteengine.h"

#include "engineerror.h"
#include "filemodes.h"
#include "gbkwidth.h"
#include "lockwait.h"
#include "sqliteapi.h"
#include "sqlitefilecheck.h"
#include "sqlitesalvage.h"
#include "sqliteschemaupgrade.h"
#include "sqlitewidthguard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

namespace {

const QString ConnectionDriver = QStringLiteral("QSQLITE");

void gbkWidthFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    sqlite3_result_int(context, gbkWidthUtf8(text, sqlite3_value_bytes(arguments[0])));
}

// SQLite's busy handler: retries for the engine's lock wait, in short sleeps, and lets the
// main thread's windows paint in between.
int waitForLock(void *state, int attempt)
{
    auto &wait = *static_cast<SqliteEngine::LockWaitState *>(state);
    const qint64 now = QDeadlineTimer::current().deadline();
    if (attempt == 0)
        wait.since = now;
    const qint64 left = wait.since + wait.timeout - now;
    // The user may stop waiting: the write then fails as when the wait ran out.
    if (left <= 0)
        return 0;
    if (LockWait::cancelRequested()) {
        LockWait::cancelTaken();
        return 0;
    }
    LockWait::waiting();
    QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 20)));
    return 1;
}

// What a failure of the file or its lock means, in plain words, with the file or folder.
QString explanationOf(int code, const QString &dataDir)
{
    const QString path = SqliteEngine::filePath(dataDir);
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return LockWait::expiredText();
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满, 不能写入数据目录: %1").arg(dataDir);
    case SQLITE_READONLY:
        return QStringLiteral("数据文件或数据目录是只读的, 不能写入: %1").arg(path);
    case SQLITE_IOERR:
        // The file may be the data file or a copy being written elsewhere (a backup).
        return QStringLiteral("读写文件时出错 (磁盘已满或磁盘故障)");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("不能打开数据文件: %1").arg(path);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("数据文件已损坏或不是数据库文件: %1").arg(path);
    default:
        return QString();
    }
}

EngineCondition conditionOf(int code, const QString &text)
{
    switch (code) {
    case SQLITE_CONSTRAINT_FOREIGNKEY: return EngineCondition::ReferencedRow;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return EngineCondition::DuplicateKey;
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_TOOBIG: return EngineCondition::TooLarge;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_PERM: return EngineCondition::OpenFailed;
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return EngineCondition::TablesOpen;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return EngineCondition::OpenFailed;
    case SQLITE_CONSTRAINT:
        // Primary code only: tell the kinds apart by the engine's message.
        if (text.contains(QLatin1String("FOREIGN KEY")))
            return EngineCondition::ReferencedRow;
        if (text.contains(QLatin1String("UNIQUE")))
            return EngineCondition::DuplicateKey;
        if (text.contains(QLatin1String("CHECK")))
            return EngineCondition::TooLarge;
        break;
    default: break;
    }
    return EngineCondition::Other;
}

} // namespace

SqliteEngine::SqliteEngine(const QString &databaseName, const QString &dataDir)
    : DatabaseEngine(databaseName), m_dataDir(QDir::cleanPath(dataDir))
{
}

QString SqliteEngine::fileName()
{
    return QStringLiteral("RuveloDataBase.sqlite");
}

QString SqliteEngine::filePath(const QString &dataDir)
{
    return QDir(dataDir).filePath(fileName());
}

void SqliteEngine::createFile(const QString &dataDir)
{
    const QString path = filePath(dataDir);
    if (QFileInfo::exists(path))
        throw EngineError(EngineCondition::Other, QStringLiteral("The database file already exists: %1").arg(path));
    if (!FileModes::makeFolder(dataDir))
        throw EngineError(EngineCondition::OpenFailed, QStringLiteral("Cannot create the directory %1").arg(dataDir))
            .explain(QStringLiteral("不能建立数据目录: %1").arg(dataDir));
    // The file is private before anything is written to it; SQLite gives its journals the
    // file's mode.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !FileModes::applyTo(file.handle(), dataDir))
        throw EngineError(EngineCondition::OpenFailed, QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()))
            .explain(QStringLiteral("不能建立数据文件: %1").arg(path));
    file.close();
    SqliteEngine engine(QStringLiteral("create:") + dataDir, dataDir);
    engine.openFile(true);
    engine.disconnect();
}

void SqliteEngine::registerFunctions(void *handle)
{
    sqlite3_create_function_v2(static_cast<sqlite3 *>(handle), "gbk_width", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, gbkWidthFunction,
                               nullptr, nullptr, nullptr);
}

std::optional<DataStamp> SqliteEngine::dataStamp()
{
    sqlite3 *handle = sqliteHandleOf(database());
    if (!handle)
        return std::nullopt;
    // The pragma starts a read of its own, so the version is the file's as it is now. It is
    // asked on every opening of a list with look-ups: it stays prepared.
    static const QString pragma = QStringLiteral("PRAGMA main.data_version");
    auto *statement = static_cast<sqlite3_stmt *>(keptStatement(pragma));
    if (!statement) {
        if (sqlite3_prepare_v2(handle, "PRAGMA main.data_version", -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return std::nullopt;
        }
        keepStatement(pragma, statement, finalizeSqliteStatement);
    }
    std::optional<DataStamp> stamp;
    if (sqlite3_step(statement) == SQLITE_ROW)
        stamp = DataStamp{m_connectionSerial, sqlite3_column_int64(statement, 0), sqlite3_total_changes64(handle)};
    sqlite3_reset(statement);
    return stamp;
}

void SqliteEngine::openConnection()
{
    openFile(false);
}

void SqliteEngine::openFile(bool create)
{
    const QString path = filePath(m_dataDir);
    if (!create) {
        SqliteFileCheck::require(m_dataDir);
        FileModes::tightenFolder(m_dataDir);
    }

    QSqlDatabase db = QSqlDatabase::contains(databaseName())
        ? QSqlDatabase::database(databaseName(), false)
        : QSqlDatabase::addDatabase(ConnectionDriver, databaseName());
    // A URI with mode=rw never creates a missing file behind the user's back.
    QString uri = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    uri += create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        disconnect();
        throw EngineError(EngineCondition::OpenFailed, error.text(), error.nativeErrorCode().toInt());
    }

    // Every connection opened in the process has its own number, so that a stamp taken on a
    // closed one never matches one taken on its successor.
    m_connectionSerial = nextConnectionSerial();

    sqlite3 *handle = sqliteHandleOf(db);
    if (handle) {
        sqlite3_extended_result_codes(handle, 1);
        registerFunctions(handle);
        sqlite3_busy_handler(handle, waitForLock, &m_lockWait);
    }

    // The first read finds a file that is not a database.
    QSqlQuery probe(db);
    const bool ok = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
        && probe.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!ok) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        db = QSqlDatabase();
        disconnect();
        throw EngineError(EngineCondition::OpenFailed, error.text(), error.nativeErrorCode().toInt());
    }
    // A connection that cannot be upgraded or guarded is not left open: an upgrade that
    // fails leaves the file as it was, its journal mode included.
    try {
        if (handle && !create)
            m_upgradeNotice = SqliteSchemaUpgrade::apply(handle);
        // WAL lets readers and one writer work side by side; a read-only file keeps its mode.
        probe.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        probe = QSqlQuery();
        if (handle)
            SqliteWidthGuard::install(handle);
    } catch (...) {
        probe = QSqlQuery();
        db = QSqlDatabase();
        disconnect();
        throw;
    }
}

void SqliteEngine::raise(const QSqlError &error) const
{
    int code = error.nativeErrorCode().toInt();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (code == 0 && QSqlDatabase::contains(databaseName())) {
        if (sqlite3 *handle = sqliteHandleOf(QSqlDatabase::database(databaseName(), false)))
            code = sqlite3_extended_errcode(handle);
    }
    const EngineCondition condition = conditionOf(code, text);
    // Dates are checked by constraints named date_<column>: report them as a bad date.
    if (condition == EngineCondition::TooLarge && text.contains(QLatin1String("date_")))
        throw ConvertError(QStringLiteral("%1: value is not a valid date").arg(text));
    throw EngineError(condition, text, code).explain(explanationOf(code, m_dataDir));
}

void SqliteEngine::beginTransaction()
{
    run(QStringLiteral("BEGIN IMMEDIATE"));
}

QStringList SqliteEngine::tableNames()
{
    QSqlQuery query = run(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QList<ColumnInfo> SqliteEngine::columns(const QString &table)
{
    static const QRegularExpression widthPattern(QStringLiteral("\\((\\d+)\\)"));
    QSqlQuery query = run(QStringLiteral("PRAGMA table_info(%1)").arg(sqlText(table)));
    QList<ColumnInfo> result;
    while (query.next()) {
        ColumnInfo column;
        column.name = query.value(1).toString();
        const QString declared = query.value(2).toString().toUpper();
        if (declared.startsWith(QLatin1String("DATE")))
            column.type = QStringLiteral("DATE");
        else if (declared.contains(QLatin1String("INT")))
            column.type = QStringLiteral("INTEGER");
        else if (declared.contains(QLatin1String("FLOA")) || declared.contains(QLatin1String("DOUB")) || declared.contains(QLatin1String("REAL")))
            column.type = QStringLiteral("FLOAT");
        else
            column.type = QStringLiteral("TEXT");
        const auto match = widthPattern.match(declared);
        if (column.type == QLatin1String("TEXT") && match.hasMatch())
            column.width = match.captured(1).toInt();
        result << column;
    }
    return result;
}

void SqliteEngine::pack()
{
    run(QStringLiteral("VACUUM"));
}

QStringList SqliteEngine::verifyTable(const QString &table)
{
    QSqlQuery query;
    try {
        query = run(QStringLiteral("PRAGMA integrity_check(%1)").arg(sqlText(table)));
    } catch (const EngineError &failure) {
        // A page the check cannot walk is a problem it found.
        if ((failure.engineCode() & 0xff) == SQLITE_CORRUPT)
            return {failure.message()};
        throw;
    }
    QStringList problems;
    while (query.next()) {
        const QString line = query.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

QList<RebuiltTable> SqliteEngine::rebuild()
{
    const QString path = filePath(m_dataDir);
    const QString fresh = path + QStringLiteral(".rebuild");
    const QString old = path + QStringLiteral(".old");
    QFile::remove(fresh);
    QFile::remove(old);
    // Other writers wait while the copy is made, so that it holds everything committed.
    run(QStringLiteral("BEGIN IMMEDIATE"));
    QList<RebuiltTable> tables;
    try {
        tables = SqliteSalvage::copy(path, fresh);
        run(QStringLiteral("COMMIT"));
        requireSoleConnection();
    } catch (...) {
        QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
        QFile::remove(fresh);
        throw;
    }
    disconnect();
    QFile::setPermissions(fresh, QFileInfo(path).permissions());
    // The old file stays aside until the fresh one is in place.
    const bool swapped = QFile::rename(path, old) && QFile::rename(fresh, path);
    if (!swapped) {
        if (!QFileInfo::exists(path))
            QFile::rename(old, path);
        QFile::remove(fresh);
        connect();
        throw EngineError(EngineCondition::Other, QStringLiteral("Cannot replace %1 by its rebuilt copy").arg(path));
    }
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    QFile::remove(old);
    connect();
    return tables;
}

void SqliteEngine::requireSoleConnection()
{
    const QString inUse = QStringLiteral("The database is in use by another connection");
    // Ask once, without waiting for the other connections to go away.
    const int waited = std::exchange(m_lockWait.timeout, 0);
    QString mode;
    try {
        QSqlQuery result = run(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (result.next())
            mode = result.value(0).toString();
    } catch (const EngineError &) {
        m_lockWait.timeout = waited;
        throw EngineError(EngineCondition::TablesOpen, inUse);
    }
    m_lockWait.timeout = waited;
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw EngineError(EngineCondition::TablesOpen, inUse);
}
