#include "installation.h"
#include "databaseengine.h"
#include "postgresengine.h"
#include "settingsstore.h"
#include "sqliteengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

// Sets up the data directory with its database and records the alias RuveloLink.
// Usage: ruvelo-install [DATA_DIRECTORY | postgresql://user:password@host:port/database].
// Without an argument an alias that already points at a database is kept; otherwise the
// user's data location is set up. A server database gets its tables when it has none.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString dataDir = app.arguments().value(1);
    const QString current = GetAliasPath(MainAliasName);
    if (dataDir.isEmpty() && AliasExists(MainAliasName)
        && (PostgresEngine::isServerAlias(current) || QFileInfo::exists(SqliteEngine::filePath(current)))) {
        std::printf("RuveloLink -> %s\n", qPrintable(GetAliasPath(MainAliasName)));
        return 0;
    }
    if (dataDir.isEmpty())
        dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("ruvelo/data"));
    QString error;
    if (!Installation::install(dataDir, &error)) {
        std::fprintf(stderr, "ruvelo-install: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("RuveloLink -> %s (settings: %s)\n", qPrintable(GetAliasPath(MainAliasName)), qPrintable(SettingsStore::fileName()));
    return 0;
}
