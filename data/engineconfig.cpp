/*
 * Picks the backend from the alias value: PostgreSQL for a server alias, otherwise SQLite.
 */
#include "engineconfig.h"

#include "postgresengine.h"
#include "sqliteengine.h"


std::unique_ptr<DatabaseEngine> CreateEngine(const QString &databaseName, const QString &aliasValue)
{
    if (PostgresEngine::isServerAlias(aliasValue))
        return std::make_unique<PostgresEngine>(databaseName, aliasValue);
    return std::make_unique<SqliteEngine>(databaseName, aliasValue);
}
