#include "postgresengine.h"

#include "lockwait.h"
#include "sqliteengine.h"

#include "engineerror.h"
#include "serverconnectfailure.h"
#include "schemadefinition.h"
#include "schemaversion.h"

#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace {

// A statement that runs longer than this shows that the program waits.
constexpr qint64 ShowWaitAfter = 300;
// How long a cancelled statement may take to stop before its connection is given up.
constexpr qint64 CutOffAfterCancel = 3000;

EngineCondition conditionOf(const QString &state)
{
    if (state == QLatin1String("23503"))
        return EngineCondition::ReferencedRow;
    if (state == QLatin1String("23505"))
        return EngineCondition::DuplicateKey;
    if (state == QLatin1String("23514") || state == QLatin1String("22001") || state == QLatin1String("22003"))
        return EngineCondition::TooLarge;
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("3D000") || state == QLatin1String("28P01")
        || state == QLatin1String("28000"))
        return EngineCondition::OpenFailed;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("55006"))
        return EngineCondition::TablesOpen;
    if (state == QLatin1String("40001"))
        return EngineCondition::ChangedByOther;
    if (state == QLatin1String("42501"))
        return EngineCondition::NoRight;
    if (state.startsWith(QLatin1String("57P")))
        return EngineCondition::ConnectionLost;
    if (state == QLatin1String("57014"))
        return EngineCondition::Cancelled;
    return EngineCondition::Other;
}

// SQLSTATEs are five characters of digits and capitals; the native code shown to the user
// is their base-36 value, so every state has a distinct number.
// The libpq connection under the Qt driver (the driver names the type PGconn* or pg_conn*).
PGconn *libpqConnection(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

int numberOf(const QString &state)
{
    bool ok = false;
    const int number = state.toInt(&ok, 36);
    return ok ? number : -1;
}

} // namespace

PostgresEngine::PostgresEngine(const QString &databaseName, const QString &link, Use use)
    : DatabaseEngine(databaseName), m_link(link), m_use(use)
{
}

QString PostgresEngine::applicationName() const
{
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty())
        program = QStringLiteral("ruvelo");
    return m_sessionUser.isEmpty() ? program : program + QLatin1Char(' ') + m_sessionUser;
}

void PostgresEngine::setSessionUser(const QString &user)
{
    m_sessionUser = user;
    // A name the link gives itself stays.
    if (isConnected() && m_link.value(QStringLiteral("application_name")).isEmpty())
        run(QStringLiteral("SET application_name = %1").arg(sqlText(applicationName())));
}

QString PostgresEngine::withValuesWritten(const QString &sql, const QVariantList &values) const
{
    const QSqlDatabase db = QSqlDatabase::database(databaseName(), false);
    if (!db.isOpen() || !db.driver())
        return QString();
    // Values a bound parameter would store as NULL.
    const auto isNull = [](const QVariant &value) {
        if (!value.isValid() || value.isNull())
            return true;
        switch (value.typeId()) {
        case QMetaType::QString: return value.toString().isNull();
        case QMetaType::QByteArray: return value.toByteArray().isNull();
        case QMetaType::QDate: return value.toDate().isNull();
        case QMetaType::QTime: return value.toTime().isNull();
        case QMetaType::QDateTime: return value.toDateTime().isNull();
        default: return false;
        }
    };
    // Only plain statements: '?' marks outside quoted text and nothing that could hide a
    // mark or change how text is read (comments, dollar quotes, backslashes, named marks).
    QString written;
    written.reserve(sql.size() + values.size() * 12);
    qsizetype next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const QChar following = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\\'))
            return QString();
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            written += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            if (next >= values.size())
                return QString();
            const QVariant &value = values.at(next++);
            QSqlField field(QString(), value.metaType());
            if (isNull(value))
                field.clear();
            else
                field.setValue(value);
            // Blanks apart, so that a negative number never follows a minus sign as a comment.
            written += QLatin1Char(' ') + db.driver()->formatValue(field) + QLatin1Char(' ');
            continue;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('$') || (c == QLatin1Char('-') && following == QLatin1Char('-'))
                   || (c == QLatin1Char('/') && following == QLatin1Char('*'))) {
            return QString();
        }
        written += c;
    }
    if (!quote.isNull() || next != values.size())
        return QString();
    return written;
}

bool PostgresEngine::isServerAlias(const QString &aliasValue)
{
    return aliasValue.startsWith(QLatin1String("postgresql://")) || aliasValue.startsWith(QLatin1String("postgres://"));
}

QStringList PostgresEngine::schemaStatements()
{
    // ASCII characters count one, every other character two, as the column widths do.
    QStringList statements{QStringLiteral(
        "CREATE OR REPLACE FUNCTION gbk_width(t TEXT) RETURNS INTEGER LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS "
        "$$ SELECT 2 * char_length(t) - char_length(regexp_replace(t, '[^\\x01-\\x7F]', '', 'g')) $$")};
    statements << SchemaDefinition::shipped().createStatements(SchemaDefinition::Engine::Postgres);
    statements << versionFunction(SchemaVersion::Current);
    return statements;
}

QString PostgresEngine::versionFunction(int version)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION ruvelo_schema_version() RETURNS INTEGER LANGUAGE SQL IMMUTABLE AS "
                          "$$ SELECT %1 $$").arg(version);
}

int PostgresEngine::schemaVersion()
{
    QSqlQuery found = run(QStringLiteral(
        "SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE p.proname = 'ruvelo_schema_version' AND n.nspname = current_schema()"));
    if (!found.next() || found.value(0).toInt() == 0)
        return 2;  // made before the server recorded its version
    QSqlQuery version = run(QStringLiteral("SELECT ruvelo_schema_version()"));
    return version.next() ? version.value(0).toInt() : 2;
}

void PostgresEngine::openConnection()
{
    m_columns.clear();
    if (!m_link.isValid())
        throw EngineError(EngineCondition::OpenFailed, m_link.problem()).explain(m_link.problem());
    QSqlDatabase db = QSqlDatabase::contains(databaseName())
        ? QSqlDatabase::database(databaseName(), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), databaseName());
    // Every parameter goes to libpq as the link gives it; the password only when a link of
    // an earlier version still holds one (libpq finds it in the password file otherwise).
    const QString connection = m_link.connectionString(applicationName());
    db.setPassword(m_link.password());
    db.setConnectOptions(connection);
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();  // no handle may outlive the connection's removal
        disconnect();
        throw ServerConnectFailure::failure(ServerConnectFailure::diagnose(m_link, connection), m_link, text);
    }
    m_connectionSerial = nextConnectionSerial();
    // Dates travel as ISO text whatever the server's default.
    QSqlQuery(db).exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    // A write waits as long for another client's row lock as the embedded engine waits for
    // the file's write lock, then fails as "tables open".
    QSqlQuery(db).exec(QStringLiteral("SET lock_timeout = %1").arg(SqliteEngine::DefaultLockWait));
    db = QSqlDatabase();  // a refusal below removes the connection
    if (m_use == Use::Program) {
        checkSetUp();
        upgradeSchema();
    }
    // The upgrade may have changed the columns it looked at.
    m_columns.clear();
}

void PostgresEngine::checkSetUp()
{
    // The program's tables, and whether the user may read and write every one of them.
    QSqlQuery query(QSqlDatabase::database(databaseName(), false));
    const bool asked = query.exec(QStringLiteral(
        "SELECT to_regclass('sys_user_table') IS NOT NULL, COALESCE(bool_and(has_table_privilege(c.oid, 'SELECT') "
        "AND has_table_privilege(c.oid, 'INSERT') AND has_table_privilege(c.oid, 'UPDATE') "
        "AND has_table_privilege(c.oid, 'DELETE')), TRUE) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind = 'r' AND (c.relname LIKE 'sys\\_%' OR c.relname LIKE 'qx\\_%')"));
    if (!asked || !query.next())
        return;  // the first statement of the program reports what is wrong
    ServerConnectFailure::Cause cause = ServerConnectFailure::Cause::Other;
    if (!query.value(0).toBool())
        cause = ServerConnectFailure::Cause::NotSetUp;
    else if (!query.value(1).toBool())
        cause = ServerConnectFailure::Cause::NoRight;
    else
        return;
    query = QSqlQuery();
    disconnect();
    throw ServerConnectFailure::failure(cause, m_link,
        cause == ServerConnectFailure::Cause::NotSetUp ? QStringLiteral("The database has none of the program's tables")
                                                       : QStringLiteral("The user may not read and write the program's tables"));
}

bool PostgresEngine::connectionBroken() const
{
    if (!QSqlDatabase::contains(databaseName()))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(databaseName(), false);
    // The driver closes a connection that the server dropped.
    if (!db.isOpen() || !db.driver())
        return true;
    const PGconn *connection = libpqConnection(db);
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

bool PostgresEngine::execute(const std::function<bool()> &statement)
{
    if (!LockWait::watched())
        return statement();
    // The windows stay alive while a statement runs, but nothing may use the connection
    // meanwhile.
    if (m_executing)
        throw EngineError(EngineCondition::TablesOpen, QStringLiteral("The connection is busy with another statement"))
            .explain(QStringLiteral("正在等待数据库服务器完成上一个操作, 请稍后再试。"));
    PGconn *connection = libpqConnection(QSqlDatabase::database(databaseName(), false));
    if (!connection)
        return statement();

    struct Run
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool succeeded = false;
    } run;
    m_executing = true;
    PGcancel *cancel = PQgetCancel(connection);
    std::thread worker([&run, &statement] {
        const bool succeeded = statement();
        std::lock_guard lock(run.mutex);
        run.succeeded = succeeded;
        run.done = true;
        run.finished.notify_one();
    });
    QElapsedTimer clock;
    clock.start();
    qint64 cancelledAt = -1;
    bool cutOff = false;
    std::exception_ptr failure;
    std::unique_lock lock(run.mutex);
    while (!run.finished.wait_for(lock, std::chrono::milliseconds(20), [&run] { return run.done; })) {
        lock.unlock();
        if (clock.elapsed() >= ShowWaitAfter && !failure) {
            try {
                LockWait::waiting();
            } catch (...) {
                failure = std::current_exception();  // raised once the statement is done
            }
        }
        if (cancelledAt < 0 && !failure && LockWait::cancelRequested()) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            LockWait::cancelTaken();
            cancelledAt = clock.elapsed();
        } else if (cancelledAt >= 0 && !cutOff && clock.elapsed() - cancelledAt > CutOffAfterCancel) {
            // The server did not stop the statement (a stopped or unreachable server):
            // the connection is given up.
            ::shutdown(PQsocket(connection), SHUT_RDWR);
            cutOff = true;
        }
        lock.lock();
    }
    lock.unlock();
    worker.join();
    PQfreeCancel(cancel);
    m_executing = false;
    if (failure)
        std::rethrow_exception(failure);
    return run.succeeded;
}

std::optional<DataStamp> PostgresEngine::dataStamp()
{
    // Inside a transaction the engine's own uncommitted writes are not in the snapshot.
    if (inTransaction())
        return std::nullopt;
    try {
        QSqlQuery &query = runPrepared(QStringLiteral("SELECT txid_current_snapshot()::text"));
        std::optional<DataStamp> stamp;
        if (query.next())
            stamp = DataStamp{m_connectionSerial, 0, 0, query.value(0).toString().toLatin1()};
        query.finish();
        return stamp;
    } catch (const std::exception &) {
        // Whoever needs the rows reads them and meets the failure there.
        return std::nullopt;
    }
}

QString PostgresEngine::lostConnectionText(bool reconnected, bool duringWrite) const
{
    return QStringLiteral("数据库服务器 %1 端口 %2 (数据库 %3) 断开了连接 (服务器重新启动或者网络中断)。")
               .arg(m_link.host(), m_link.port(), m_link.database())
        + DatabaseEngine::lostConnectionText(reconnected, duringWrite);
}

QStringList PostgresEngine::schemaChanges()
{
    QSet<QString> tables;
    QSet<QString> indexes;
    QHash<QString, int> widths;  // TABLE.COLUMN -> the width its constraint allows
    QSqlQuery query = run(QStringLiteral(
        "SELECT 'T', upper(tablename), '' FROM pg_tables WHERE schemaname = current_schema() UNION ALL "
        "SELECT 'I', upper(indexname), '' FROM pg_indexes WHERE schemaname = current_schema() UNION ALL "
        "SELECT 'W', upper(c.relname) || '.' || upper(substr(k.conname, 7)), pg_get_constraintdef(k.oid) "
        "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND k.contype = 'c' AND k.conname LIKE 'width\\_%'"));
    static const QRegularExpression limit(QStringLiteral("<=\\s*(\\d+)"));
    while (query.next()) {
        const QString kind = query.value(0).toString();
        if (kind == QLatin1String("T"))
            tables.insert(query.value(1).toString());
        else if (kind == QLatin1String("I"))
            indexes.insert(query.value(1).toString());
        else
            widths.insert(query.value(1).toString(), limit.match(query.value(2).toString()).captured(1).toInt());
    }
    QStringList statements;
    for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
        if (!tables.contains(table.name.toUpper()))
            continue;
        // A column the schema made wider keeps its values; only its constraint changes.
        for (const SchemaColumn &column : table.columns) {
            const auto found = widths.constFind(table.name.toUpper() + QLatin1Char('.') + column.name.toUpper());
            if (found != widths.constEnd() && *found < column.width)
                statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT width_%2, ADD ").arg(table.name, column.name)
                        + SchemaDefinition::widthCheck(column);
        }
        for (const SchemaIndex &index : SchemaDefinition::indexesOf(table)) {
            if (!indexes.contains(index.name.toUpper()))
                statements << index.statement;
        }
    }
    return statements;
}

void PostgresEngine::upgradeSchema()
{
    // One query on every connection; what a newer version changes is done once, by the
    // first client that finds it missing, under a lock that other clients wait for.
    const int found = schemaVersion();
    if (found > SchemaVersion::Current)
        throw EngineError(EngineCondition::OpenFailed, SchemaVersion::NewerRefusal(found));
    if (found == SchemaVersion::Current && schemaChanges().isEmpty())
        return;
    try {
        Transaction transaction(*this);
        run(QStringLiteral("SELECT pg_advisory_xact_lock(727274)"));
        const int current = schemaVersion();
        if (current < SchemaVersion::Current) {
            // The first step that is stopped names its rows.
            for (int step = current + 1; step <= SchemaVersion::Current; ++step) {
                const QString sql = SchemaVersion::BlockingRowsSql(step);
                if (sql.isEmpty() || !tableNames().contains(SchemaVersion::BlockingTable(step)))
                    continue;
                QList<QPair<QString, QString>> blocking;
                QSqlQuery rows = run(sql);
                while (rows.next())
                    blocking.append({rows.value(0).toString(), rows.value(1).toString()});
                if (!blocking.isEmpty()) {
                    // Nothing is changed: the database works as it is until the rows are corrected.
                    m_upgradeNotice = SchemaVersion::BlockedNotice(step, blocking);
                    return;
                }
            }
            const QStringList tables = tableNames();
            for (int step = current + 1; step <= SchemaVersion::Current; ++step) {
                for (const SchemaVersion::Step &statement : SchemaVersion::StepStatements(step)) {
                    if (tables.contains(statement.table))
                        run(statement.statement);
                }
            }
            run(versionFunction(SchemaVersion::Current));
        }
        for (const QString &statement : schemaChanges())
            run(statement);
        transaction.commit();
    } catch (const AppError &failure) {
        // An account without the right to alter tables still works with the old limits.
        qWarning("Schema not upgraded: %s", failure.what());
    }
}

QString PostgresEngine::rowLockedText()
{
    return QStringLiteral("该记录正在被其它用户修改, 等待超时, 没有保存; 请稍后再试 (输入的内容没有丢失)。");
}

void PostgresEngine::raise(const QSqlError &error) const
{
    const QString state = error.nativeErrorCode();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (state == QLatin1String("22007") || state == QLatin1String("22008")
        || (state == QLatin1String("23514") && text.contains(QLatin1String("date_"))))
        throw ConvertError(QStringLiteral("%1: value is not a valid date").arg(text.trimmed()));
    EngineError failure(conditionOf(state), text.trimmed(), numberOf(state));
    if (state == QLatin1String("55P03"))
        failure.explain(rowLockedText());
    else if (state == QLatin1String("57014"))
        failure.explain(QStringLiteral("等待数据库服务器的操作已按要求取消, 没有完成; 输入的内容还在。"));
    else if (state == QLatin1String("42501"))
        failure.explain(QStringLiteral("用户 %1 没有读写这些数据的权限 (数据库 %2, 服务器 %3 端口 %4): 请系统管理员授予权限。")
                            .arg(m_link.user(), m_link.database(), m_link.host(), m_link.port()));
    throw failure;
}

QStringList PostgresEngine::tableNames()
{
    QSqlQuery query = run(QStringLiteral(
        "SELECT upper(table_name) FROM information_schema.tables WHERE table_schema = current_schema() "
        "AND table_type = 'BASE TABLE' ORDER BY 1"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QList<ColumnInfo> PostgresEngine::columns(const QString &table)
{
    // The program's own tables change their columns only when the database is upgraded,
    // which happens on connecting: their columns are asked once per connection (every save
    // asks them).
    const SchemaTable *known = SchemaDefinition::shipped().table(table);
    if (known) {
        const auto cached = m_columns.constFind(table.toUpper());
        if (cached != m_columns.cend())
            return *cached;
    }
    // The declared widths live in the width_<column> constraints; the schema description
    // is their source, so read them from there.
    QList<ColumnInfo> result;
    QSqlQuery query = run(QStringLiteral(
        "SELECT upper(column_name), data_type FROM information_schema.columns WHERE table_schema = current_schema() "
        "AND table_name = lower(%1) ORDER BY ordinal_position").arg(sqlText(table)));
    while (query.next()) {
        ColumnInfo column;
        column.name = query.value(0).toString();
        const QString type = query.value(1).toString();
        if (type == QLatin1String("date"))
            column.type = QStringLiteral("DATE");
        else if (type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint"))
            column.type = QStringLiteral("INTEGER");
        else if (type == QLatin1String("double precision") || type == QLatin1String("real") || type == QLatin1String("numeric"))
            column.type = QStringLiteral("FLOAT");
        else
            column.type = QStringLiteral("TEXT");
        if (known && column.type == QLatin1String("TEXT")) {
            for (const SchemaColumn &c : known->columns) {
                if (c.name.compare(column.name, Qt::CaseInsensitive) == 0)
                    column.width = c.width;
            }
        }
        result << column;
    }
    if (known && !result.isEmpty())
        m_columns.insert(table.toUpper(), result);
    return result;
}

void PostgresEngine::pack()
{
    run(QStringLiteral("VACUUM"));
}

QStringList PostgresEngine::verifyTable(const QString &table)
{
    // The server keeps its own files sound; reading every row shows that the table answers.
    try {
        run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    } catch (const AppError &failure) {
        return {failure.message()};
    }
    return {};
}

QList<RebuiltTable> PostgresEngine::rebuild()
{
    // The server keeps the rows; only the indexes are rebuilt.
    for (const QString &table : tableNames())
        run(QStringLiteral("REINDEX TABLE %1").arg(table));
    return {};
}
