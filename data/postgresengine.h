#pragma once

#include "databaseengine.h"
#include "postgresdialect.h"

#include "serverlink.h"

#include <QHash>

// A database on a PostgreSQL server, for several machines sharing one database. The alias
// holds a URL: postgresql://user@host:port/database?parameters (see ServerLink). Widths are
// enforced by CHECK constraints over a gbk_width() SQL function stored in the database, so
// every client has it. Every connection waits a bounded time for row locks (lock_timeout)
// and notices a vanished peer (TCP keepalives); a connection that broke is made again.
class PostgresEngine final : public DatabaseEngine
{
public:
    // Program: the program's own database, checked on connecting (set up by the installer,
    // readable and writable) and upgraded when made by an earlier version.
    // Administration: any database, as it is (the installer, the server's maintenance
    // database).
    enum class Use { Program, Administration };

    PostgresEngine(const QString &databaseName, const QString &link, Use use = Use::Program);

    static bool isServerAlias(const QString &aliasValue);
    // The statements that create the function, tables and indexes of the schema.
    static QStringList schemaStatements();

    const SqlDialect &dialect() const override { return m_dialect; }
    QString dataDir() const override { return QString(); }
    const ServerLink &link() const { return m_link; }
    // Names the signed-on user in the connection's application_name (the program's name
    // and `user`), now and on every later connection, so that IT sees who is connected.
    void setSessionUser(const QString &user);
    QString applicationName() const;

    [[noreturn]] void raise(const QSqlError &error) const override;
    // The line under the message when a row lock wait ran out: another user is changing
    // the record.
    static QString rowLockedText();

    // The transactions the server now shows as committed (txid_current_snapshot): equal
    // snapshots see the same rows. None inside a transaction of this engine.
    std::optional<DataStamp> dataStamp() override;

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
    bool connectionBroken() const override;
    // With a wait observer installed (the program's windows), the statement runs on a
    // helper thread while the main thread keeps the windows painted and, when the user asks,
    // cancels it on the server; a server that does not take the cancel within a few seconds
    // loses the connection, which is then made again.
    bool execute(const std::function<bool()> &statement) override;
    QString lostConnectionText(bool reconnected, bool duringWrite) const override;
    // The driver binds values through a named server statement (PREPARE, EXECUTE,
    // DEALLOCATE); plain statements get them written in by the driver's own formatting.
    QString withValuesWritten(const QString &sql, const QVariantList &values) const override;

private:
    // Refuses a database the installer did not set up, or whose tables the user may not
    // read and write.
    void checkSetUp();
    // Brings a database made by an earlier version up to the schema: wider width
    // constraints, missing indexes.
    void upgradeSchema();

    ServerLink m_link;
    Use m_use;
    bool m_executing = false;
    QString m_sessionUser;
    PostgresDialect m_dialect;
    quint64 m_connectionSerial = 0;
    // The columns of the program's tables, by upper-case name, for this connection.
    QHash<QString, QList<ColumnInfo>> m_columns;
};
