#include "soleconnection.h"

#include "databaseengine.h"
#include "engineerror.h"
#include "sqliteengine.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

const QString InUse = QStringLiteral("The database is in use by another connection");

bool isServer(DatabaseEngine &engine)
{
    return engine.dataDir().isEmpty();
}

} // namespace

void RequireSoleConnection(DatabaseEngine &engine)
{
    if (auto *file = dynamic_cast<SqliteEngine *>(&engine))
        file->requireSoleConnection();
}

void RequireNoOtherClients(DatabaseEngine &engine)
{
    if (!isServer(engine))
        return;
    QSqlQuery others = engine.run(QStringLiteral(
        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
        "AND backend_type = 'client backend'"));
    if (others.next() && others.value(0).toInt() > 0)
        throw EngineError(EngineCondition::TablesOpen, InUse);
}

void LockAgainstOtherClients(DatabaseEngine &engine)
{
    if (!isServer(engine))
        return;
    // Clients inside a transaction on the tables are waited for; after the lock, a client
    // that connects finds every table locked until the restore has ended.
    engine.run(QStringLiteral("SET LOCAL lock_timeout = '5s'"));
    engine.run(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(engine.tableNames().join(QLatin1Char(','))));
    RequireNoOtherClients(engine);
}
