/*
 * Makes sure a PostgreSQL server holds a copy of the fleet data generated in a SQLite directory,
 * so the benchmarks can run the same steps on both engines. ensureServerCopy creates the database
 * when absent, treats it as complete only when its task count matches, and otherwise copies every
 * table across through a dump and returns the database's URL.
 */
#pragma once

// The fleet data on a PostgreSQL server, for the benchmarks that compare the server with the
// SQLite file.

#include "installation.h"
#include "postgresengine.h"
#include "sqldialect.h"
#include "sqliteengine.h"
#include "tabledump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QUrl>
#include <cstdio>

// The server database named `name` holding the same rows as `dataDir`, made when needed.
inline QString ensureServerCopy(const QString &base, const QString &name, const QString &dataDir, int tasks)
{
    QUrl url(base);
    // The copy lives in its own database, named by `name`, on the server that `base` points at.
    url.setPath(QLatin1Char('/') + name);
    {
        // The existence check and CREATE DATABASE run over a connection to `base` itself, because
        // the target database may not exist yet.
        PostgresEngine admin(QStringLiteral("bench-admin"), base, PostgresEngine::Use::Administration);
        QSqlQuery exists = admin.run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = %1").arg(sqlText(name)));
        if (!exists.next())
            admin.run(QStringLiteral("CREATE DATABASE %1").arg(name));
        // The result is released before the connection closes.
        exists = QSqlQuery();
        admin.disconnect();
    }
    PostgresEngine server(QStringLiteral("bench-server"), url.toString(), PostgresEngine::Use::Administration);
    const bool hasTables = !server.tableNames().isEmpty();
    bool complete = false;
    if (hasTables) {
        QSqlQuery count = server.run(QStringLiteral("SELECT COUNT(*) FROM QX_CAR_WORK_TABLE"));
        // A copy whose task count differs from `tasks` is treated as incomplete, so changing the
        // generated size makes a new copy.
        complete = count.next() && count.value(0).toInt() == tasks;
    }
    server.disconnect();
    if (!complete) {
        QElapsedTimer timer;
        timer.start();
        // The schema is created only when the database has no tables at all.
        if (!hasTables)
            Installation::createServerDatabase(url.toString());
        SqliteEngine file(QStringLiteral("bench-file"), dataDir);
        const QString dump = dataDir + QStringLiteral("-server-dump");
        TableDump::exportTables(file, dump);
        file.disconnect();
        PostgresEngine target(QStringLiteral("bench-target"), url.toString(), PostgresEngine::Use::Administration);
        TableDump::importTables(target, dump);
        // Refreshes the planner's statistics after the bulk import, before any timing.
        target.run(QStringLiteral("VACUUM ANALYZE"));
        target.disconnect();
        QDir(dump).removeRecursively();
        std::printf("# copied the fleet data to the server in %.1f s\n", double(timer.elapsed()) / 1000.0);
    }
    return url.toString();
}

