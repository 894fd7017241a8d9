#pragma once

#include "databaseengine.h"
#include "postgresdialect.h"

#include <QUrl>

// A database on a PostgreSQL server, for several machines sharing one database. The alias
// holds a URL: postgresql://user:password@host:port/database. Widths are enforced by the
// same CHECK constraints as on SQLite, through a gbk_width() SQL function in the schema.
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
    void rebuild() override;

protected:
    void openConnection() override;

private:
    // Creates the indexes of the schema that the database lacks (made by an earlier version).
    void createMissingIndexes();

    QUrl m_server;
    PostgresDialect m_dialect;
};
