/*
 * Keeps a process-wide registry of engines by database name, and the logic shared by every backend
 * on top of a named QSqlDatabase connection. That logic covers running statements, caching
 * prepared QSqlQuery objects and native statements, reconnecting, and transactions and savepoints.
 * Each run path executes through execute() and, on failure, asks connectionBroken(). A broken
 * connection goes to reconnect(), which either lets the caller repeat once (first try, outside a
 * transaction) or raises ConnectionLost. m_connections counts opened connections, so a transaction
 * or savepoint begun on an earlier connection skips its rollback.
 */
#include "databaseengine.h"

#include <atomic>

#include "apperror.h"
#include "engineerror.h"

#include "lockwait.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>
#include <map>

namespace {

// How long a lost connection is tried again, and the pause between tries.
constexpr int ReconnectPatience = 8000;
constexpr int ReconnectPause = 500;

std::map<QString, std::unique_ptr<DatabaseEngine>> &engines()
{
    // The map owns the engines: erasing one runs its destructor, which closes and removes its
    // named connection.
    static std::map<QString, std::unique_ptr<DatabaseEngine>> all;
    return all;
}

} // namespace

DatabaseEngine::DatabaseEngine(QString databaseName) : m_databaseName(std::move(databaseName)) {}

quint64 DatabaseEngine::nextConnectionSerial()
{
    // Atomic, so callers on different threads never receive the same number.
    static std::atomic<quint64> serials{0};
    return ++serials;
}

DatabaseEngine::~DatabaseEngine()
{
    // Cached queries and native statements go first, while the connection they belong to is still
    // open.
    m_prepared.clear();
    dropKeptStatements();
    if (QSqlDatabase::contains(m_databaseName)) {
        QSqlDatabase::database(m_databaseName, false).close();
        QSqlDatabase::removeDatabase(m_databaseName);
    }
}

DatabaseEngine *DatabaseEngine::find(const QString &databaseName)
{
    auto it = engines().find(databaseName);
    return it == engines().end() ? nullptr : it->second.get();
}

DatabaseEngine &DatabaseEngine::byName(const QString &databaseName)
{
    if (DatabaseEngine *engine = find(databaseName))
        return *engine;
    throw DatabaseError(QStringLiteral("Unknown database: %1").arg(databaseName));
}

DatabaseEngine &DatabaseEngine::add(std::unique_ptr<DatabaseEngine> engine)
{
    const QString name = engine->databaseName();
    // The old engine is destroyed before the new one takes the slot, so its removeDatabase of the
    // shared name runs first.
    engines().erase(name);
    auto &slot = engines()[name];
    slot = std::move(engine);
    return *slot;
}

void DatabaseEngine::remove(const QString &databaseName)
{
    engines().erase(databaseName);
}

void DatabaseEngine::connect()
{
    if (!isConnected()) {
        // The count rises before the open is tried, so even a failed open counts as a new
        // connection.
        ++m_connections;
        openConnection();
    }
}

void DatabaseEngine::disconnect()
{
    m_prepared.clear();
    dropKeptStatements();
    if (!QSqlDatabase::contains(m_databaseName))
        return;
    {
        // Scoped so this handle is released before removeDatabase, which Qt reports as still in
        // use otherwise.
        QSqlDatabase db = QSqlDatabase::database(m_databaseName, false);
        db.close();  // finalises every statement still held by live queries
    }
    QSqlDatabase::removeDatabase(m_databaseName);
}

bool DatabaseEngine::isConnected() const
{
    return QSqlDatabase::contains(m_databaseName) && QSqlDatabase::database(m_databaseName, false).isOpen();
}

QSqlDatabase DatabaseEngine::database()
{
    connect();
    return QSqlDatabase::database(m_databaseName, false);
}

QSqlQuery DatabaseEngine::run(const QString &sql)
{
    QSqlQuery query(database());
    query.setForwardOnly(false);
    runIn(query, sql);
    return query;
}

void DatabaseEngine::runIn(QSqlQuery &query, const QString &sql)
{
    // At most two tries: a second failure on a broken connection reaches reconnect with repeat
    // false, which raises.
    for (bool first = true;; first = false) {
        if (execute([&query, &sql] { return query.exec(sql); }))
            return;
        const QSqlError error = query.lastError();
        if (!connectionBroken())
            raise(error);
        // The same query object works on the new connection: the driver stays, only its
        // server connection is new.
        reconnect(error, first && !inTransaction());
    }
}

QSqlQuery &DatabaseEngine::runPrepared(const QString &sql)
{
    // Few statements repeat (a list's first page per direction): a full set is dropped.
    constexpr std::size_t Kept = 32;
    for (bool first = true;; first = false) {
        QSqlDatabase db = database();
        auto kept = m_prepared.find(sql);
        bool prepared = true;
        const bool madeNow = kept == m_prepared.end();
        if (madeNow) {
            // When the cache is full, all 32 queries are dropped rather than one being evicted.
            if (m_prepared.size() >= Kept)
                m_prepared.clear();
            auto query = std::make_unique<QSqlQuery>(db);
            query->setForwardOnly(true);
            QSqlQuery *made = query.get();
            // A query whose prepare failed is still stored, so the shared error path below can
            // erase it.
            prepared = execute([made, &sql] { return made->prepare(sql); });
            kept = m_prepared.emplace(sql, std::move(query)).first;
        }
        QSqlQuery &query = *kept->second;
        if (prepared && execute([&query] { return query.exec(); }))
            return query;
        const QSqlError error = query.lastError();
        m_prepared.erase(kept);
        if (!connectionBroken()) {
            // A statement prepared before its tables were altered may no longer run as it
            // was prepared ("cached plan must not change result type"): it is prepared again.
            if (!madeNow)
                continue;
            raise(error);
        }
        reconnect(error, first && !inTransaction());
    }
}

void *DatabaseEngine::keptStatement(const QString &sql) const
{
    const auto kept = m_kept.find(sql);
    return kept == m_kept.end() ? nullptr : kept->second.first;
}

void DatabaseEngine::keepStatement(const QString &sql, void *statement, void (*drop)(void *))
{
    // Few statements repeat: a full set is dropped.
    constexpr std::size_t Kept = 32;
    // Finalises any older statement kept under the same text before it is replaced.
    forgetStatement(sql);
    if (m_kept.size() >= Kept)
        dropKeptStatements();
    m_kept.emplace(sql, std::make_pair(statement, drop));
}

void DatabaseEngine::forgetStatement(const QString &sql)
{
    const auto kept = m_kept.find(sql);
    if (kept == m_kept.end())
        return;
    kept->second.second(kept->second.first);
    m_kept.erase(kept);
}

void DatabaseEngine::dropKeptStatements()
{
    for (const auto &[sql, kept] : m_kept)
        kept.second(kept.first);
    m_kept.clear();
}

QSqlQuery DatabaseEngine::run(const QString &sql, const QVariantList &values)
{
    // Values written into the text take the plain run path; an empty result falls back to binding.
    if (!values.isEmpty()) {
        const QString written = withValuesWritten(sql, values);
        if (!written.isEmpty())
            return run(written);
    }
    for (bool first = true;; first = false) {
        QSqlQuery query(database());
        query.setForwardOnly(false);
        // A failed prepare reaches the same broken-connection check as a failed exec.
        if (query.prepare(sql)) {
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (execute([&query] { return query.exec(); }))
                return query;
        }
        const QSqlError error = query.lastError();
        if (!connectionBroken())
            raise(error);
        reconnect(error, first && !inTransaction());
    }
}

void DatabaseEngine::reconnect(const QSqlError &failure, bool repeat)
{
    // Taken before anything else, because the message differs when a transaction was open.
    const bool duringWrite = inTransaction();
    m_prepared.clear();
    dropKeptStatements();
    QSqlDatabase::database(m_databaseName, false).close();
    // Raising the count makes any open Transaction or Savepoint see that its connection is gone.
    ++m_connections;
    // A server that restarts is back within seconds: it is asked again for a while, the
    // windows kept painted meanwhile.
    QDeadlineTimer patience(ReconnectPatience);
    for (;;) {
        try {
            openConnection();
            break;
        } catch (const EngineError &refused) {
            // Only OpenFailed is tried again, until about 8000 ms have passed, with 500 ms pauses
            // in which LockWait::waiting runs every 20 ms (roughly 16 tries).
            if (refused.condition() == EngineCondition::OpenFailed && !patience.hasExpired()) {
                for (QDeadlineTimer pause(ReconnectPause); !pause.hasExpired(); QThread::msleep(20))
                    LockWait::waiting();
                continue;
            }
            const QString cause = refused.explanation().isEmpty()
                ? lostConnectionText(false, duringWrite)
                : lostConnectionText(false, duringWrite) + QLatin1Char('\n') + refused.explanation();
            throw EngineError(EngineCondition::ConnectionLost, failure.text().trimmed()).explain(cause);
        }
    }
    // Even after a successful reconnect the statement is not repeated; the message says the
    // connection was made again.
    if (!repeat)
        throw EngineError(EngineCondition::ConnectionLost, failure.text().trimmed()).explain(lostConnectionText(true, duringWrite));
}

QString DatabaseEngine::lostConnectionText(bool reconnected, bool duringWrite) const
{
    if (duringWrite)
        return reconnected ? QStringLiteral("这次的数据没有保存, 输入的内容还在; 已经重新连接, 请再保存一次。")
                           : QStringLiteral("这次的数据没有保存, 输入的内容还在; 现在连接不上数据库, 请稍后再保存。");
    return reconnected ? QStringLiteral("已经重新连接, 请再试一次。") : QStringLiteral("现在连接不上数据库, 请稍后再试。");
}

QSqlDatabase DatabaseEngine::openedConnection() const
{
    return QSqlDatabase::contains(m_databaseName) ? QSqlDatabase::database(m_databaseName, false) : QSqlDatabase();
}

void DatabaseEngine::beginTransaction()
{
    QSqlDatabase db = database();
    if (db.transaction())
        return;
    const QSqlError error = db.lastError();
    if (!connectionBroken())
        raise(error);
    // Nothing has been written yet, so the begin is tried once more on the new connection; a
    // second failure raises whatever its cause.
    reconnect(error, true);
    db = database();
    if (!db.transaction())
        raise(db.lastError());
}

DatabaseEngine::Transaction::Transaction(DatabaseEngine &engine) : m_engine(engine)
{
    engine.beginTransaction();
    m_open = true;
    // Read after beginTransaction, because a reconnect inside it raises the count.
    m_connection = engine.m_connections;
    ++engine.m_transactions;
}

DatabaseEngine::Transaction::~Transaction()
{
    if (!m_open)
        return;
    --m_engine.m_transactions;
    // Rolled back before anything is shown to the user; a connection that is gone has
    // nothing to roll back.
    QSqlDatabase db = m_engine.openedConnection();
    // A rollback on a newer connection would hit work that is not this transaction's.
    if (db.isOpen() && m_connection == m_engine.m_connections)
        db.rollback();
}

void DatabaseEngine::Transaction::commit()
{
    QSqlDatabase db = m_engine.database();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        // reconnect with repeat false always raises ConnectionLost; raise() is reached only for
        // other failures. m_open stays true on a throw, so the destructor still lowers
        // m_transactions.
        if (m_engine.connectionBroken())
            m_engine.reconnect(error, false);
        m_engine.raise(error);
    }
    m_open = false;
    --m_engine.m_transactions;
}

DatabaseEngine::Savepoint::Savepoint(DatabaseEngine &engine) : m_engine(engine)
{
    // A process-wide counter gives nested or successive savepoints distinct names.
    static int counter = 0;
    m_name = QStringLiteral("sp_%1").arg(++counter);
    engine.run(QStringLiteral("SAVEPOINT ") + m_name);
    m_open = true;
    m_connection = engine.m_connections;
}

DatabaseEngine::Savepoint::~Savepoint()
{
    if (!m_open)
        return;
    QSqlDatabase db = m_engine.openedConnection();
    if (!db.isOpen() || m_connection != m_engine.m_connections)
        return;
    QSqlQuery query(db);
    // Results are ignored: a destructor must not raise.
    query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    query.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void DatabaseEngine::Savepoint::release()
{
    // If the release raises, m_open stays true and the destructor rolls back to the savepoint.
    m_engine.run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_open = false;
}
