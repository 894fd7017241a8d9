#pragma once

#include "sqldialect.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QSqlError;

// The database every query of the program names, and the alias that points at it.
inline const QString MainDatabaseName = QStringLiteral("RuveloDataBase");
inline const QString MainAliasName = QStringLiteral("RuveloLink");

struct ColumnInfo
{
    QString name;
    QString type;   // "TEXT", "DATE", "FLOAT" or "INTEGER"
    int width = 0;  // the width of a text column in GBK bytes; 0 when unlimited
};

// What a rebuild did with one table: the rows written to the rebuilt table and the rows of
// the old one that could not be read (-1 when that number is not known).
struct RebuiltTable
{
    QString name;
    qint64 recovered = 0;
    qint64 lost = 0;
};

// What a cache of rows read from the database holds for: two equal stamps, both taken on
// the same connection, mean that nothing was written to the database between them, by this
// connection or any other.
struct DataStamp
{
    quint64 connection = 0;  // unique to one opened connection in the process
    qint64 version = 0;      // SQLite: moves when another connection commits
    qint64 ownChanges = 0;   // SQLite: moves with every row this connection writes
    QByteArray snapshot;     // server: the transactions a statement now sees as committed
    friend bool operator==(const DataStamp &, const DataStamp &) = default;
};

// One connection to the program's database, under a name that queries address it by.
// Backends differ in how they connect, what their dialect writes, how their failures map
// onto EngineCondition and how tables are packed, verified and rebuilt; callers see none
// of that. All failures are raised as EngineError (or ConvertError for an invalid date).
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine();

    // Engines are kept by database name; `add` replaces an engine of the same name.
    static DatabaseEngine *find(const QString &databaseName);
    static DatabaseEngine &byName(const QString &databaseName);  // raises DatabaseError
    static DatabaseEngine &add(std::unique_ptr<DatabaseEngine> engine);
    static void remove(const QString &databaseName);

    const QString &databaseName() const { return m_databaseName; }
    virtual const SqlDialect &dialect() const = 0;
    // The directory that holds the database's files (empty for a server database).
    virtual QString dataDir() const = 0;

    // Connects now; raises EngineError(OpenFailed) when the database cannot be opened.
    void connect();
    // Closes every result and the connection; afterwards no file of the database is open.
    void disconnect();
    bool isConnected() const;
    // What opening the database left for the user to read: a database made by an earlier
    // version whose stored rows stop its upgrade opens as it is, with this notice naming
    // the rows. Empty when there is none; taking it empties it.
    QString takeUpgradeNotice() { return std::exchange(m_upgradeNotice, QString()); }
    // The connection, connecting on first use.
    QSqlDatabase database();

    // Runs a statement and returns its result positioned before the first row
    // (bidirectional). Raises on failure.
    QSqlQuery run(const QString &sql);
    // Runs a prepared statement with bound values.
    QSqlQuery run(const QString &sql, const QVariantList &values);
    // Runs `sql` on `query` (made on this engine's connection). A statement outside a
    // transaction whose connection broke (the server restarted) is repeated once on a new
    // connection, without a word; inside a transaction the engine reconnects and raises
    // ConnectionLost, so the caller's work is not half done. Raises on any other failure.
    void runIn(QSqlQuery &query, const QString &sql);
    // Runs `sql` (no bound values) through a statement kept prepared on the connection: made
    // on first use, dropped when the connection closes or breaks and made again on the next
    // one; a statement whose connection broke is repeated as runIn repeats it. The result is
    // forward-only and must be read before `sql` is run this way again.
    QSqlQuery &runPrepared(const QString &sql);
    // The database's stamp now, for caches of rows that seldom change (tree links, look-up
    // names); none where the engine cannot tell cheaply, and such caches then read again.
    virtual std::optional<DataStamp> dataStamp() { return std::nullopt; }
    // Statements of the engine's own library kept prepared on the open connection, by their
    // text (SQLite: a list's first page, read on every opening): `drop` finalises one, and
    // runs for every kept statement before the connection closes.
    void *keptStatement(const QString &sql) const;
    void keepStatement(const QString &sql, void *statement, void (*drop)(void *));
    void forgetStatement(const QString &sql);
    // True while a Transaction of this engine is open.
    bool inTransaction() const { return m_transactions > 0; }

    // Raises the failure a driver error stands for.
    [[noreturn]] virtual void raise(const QSqlError &error) const = 0;

    virtual QStringList tableNames() = 0;
    virtual QList<ColumnInfo> columns(const QString &table) = 0;
    // Rewrites the database without deleted rows (raises TablesOpen while others use it).
    virtual void pack() = 0;
    // Problems found in one table and its indexes; empty when the table is sound.
    virtual QStringList verifyTable(const QString &table) = 0;
    // Rebuilds the whole database with fresh indexes from every row that can still be read,
    // and tells per table how many rows were kept and lost (an engine that keeps every row
    // tells nothing). The database is
    // replaced only once the rebuilt copy is complete and sound; on failure it raises and
    // the database is as it was.
    virtual QList<RebuiltTable> rebuild() = 0;

    // A transaction that rolls back unless committed.
    class Transaction
    {
    public:
        explicit Transaction(DatabaseEngine &engine);
        ~Transaction();
        void commit();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        DatabaseEngine &m_engine;
        bool m_open = false;
        int m_connection = 0;
    };

    // A savepoint inside a transaction: a failed statement after it can be undone without
    // losing the transaction (PostgreSQL refuses every statement after a failure until then).
    class Savepoint
    {
    public:
        explicit Savepoint(DatabaseEngine &engine);
        ~Savepoint();
        void release();
        Savepoint(const Savepoint &) = delete;
        Savepoint &operator=(const Savepoint &) = delete;

    private:
        DatabaseEngine &m_engine;
        QString m_name;
        bool m_open = false;
        int m_connection = 0;
    };

protected:
    explicit DatabaseEngine(QString databaseName);
    // A number for a connection just opened, never given before in the process.
    static quint64 nextConnectionSerial();
    // Opens the connection named databaseName(); raises on failure.
    virtual void openConnection() = 0;
    // Starts a transaction that will write; raises on failure.
    virtual void beginTransaction();
    // Runs one statement (`statement` executes it on the connection and says whether it
    // succeeded). An engine may run it so that the windows stay alive and the user can
    // cancel it.
    virtual bool execute(const std::function<bool()> &statement) { return statement(); }
    // `sql` with its '?' marks replaced by `values` written as literals, for an engine whose
    // driver would otherwise prepare, run and drop a server statement for each call (three
    // round trips instead of one); empty to bind the values as usual.
    virtual QString withValuesWritten(const QString &sql, const QVariantList &values) const
    {
        Q_UNUSED(sql);
        Q_UNUSED(values);
        return QString();
    }
    // True when the connection is gone (the server restarted or the network dropped it), so
    // that the failure of the last statement says nothing about the statement itself.
    virtual bool connectionBroken() const { return false; }
    // The cause of a lost connection in plain words, for the line under the message.
    virtual QString lostConnectionText(bool reconnected, bool duringWrite) const;
    QString m_upgradeNotice;

private:
    // Opens a new connection after the old one broke. Repeats nothing itself: raises
    // ConnectionLost unless `repeat` (the caller may run its statement again).
    void reconnect(const QSqlError &failure, bool repeat);
    // The open connection, or an invalid one; never connects (safe in destructors).
    QSqlDatabase openedConnection() const;

    // Finalises every statement kept with keepStatement.
    void dropKeptStatements();

    // The statements kept prepared on the open connection, by their text.
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::map<QString, std::pair<void *, void (*)(void *)>> m_kept;
    QString m_databaseName;
    int m_transactions = 0;
    int m_connections = 0;  // counts the connections opened, so a transaction knows its own
};
