#pragma once

#include "databaseengine.h"
#include "postgresdialect.h"

#include <QUrl>

// A database on a PostgreSQL server, for several machines sharing one database. The alias
// holds a URL: postgresql://user:password@host:port/database. Widths are enforced by CHECK
// constraints over a gbk_width() SQL function stored in the database, so every client has it.
class PostgresEngine final : public DatabaseEngine
{
public:
    PostgresEngine(const QString &databaseName, const QUrl &server);

    static bool isServerAlias(const QString &aliasValue);
    // The statements that create the function, tables and indexes of the schema.
    static QStringList schemaStatements();

    const SqlDialect &dialect() const override { return m_dialect; }
    QString dataDir() const override { return QString(); }
    const QUrl &server() const { return m_server; }

    [[noreturn]] void raise(const QSqlError &error) const override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString &table) override;
    void pack() override;
    QStringList verifyTable(const QString &table) override;
    QList<RebuiltTable> rebuild() override;

    // The statements that would bring the database up to the schema; none when it is current.
    QStringList schemaChanges();
    // The layout version the database records (2 for a database made before it recorded one).
    int schemaVersion();
    // The statement that records `version` in the database.
    static QString versionFunction(int version);

protected:
    void openConnection() override;

private:
    // Brings a database made by an earlier version up to the schema: wider width
    // constraints, missing indexes.
    void upgradeSchema();

    QUrl m_server;
    PostgresDialect m_dialect;
};
