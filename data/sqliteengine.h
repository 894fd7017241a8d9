#pragma once

#include "databaseengine.h"
#include "sqlitedialect.h"

// The embedded default: the whole database is one SQLite file in the data directory.
// Every connection registers gbk_width(), turns on foreign keys and WAL, and waits for other
// writers instead of failing at once. Opening a file upgrades it to this version's layout
// (SqliteSchemaUpgrade) and guards the program's writes to the declared text widths
// (SqliteWidthGuard); the file itself needs nothing of the program. Before a file is opened
// for writing it is checked read-only (SqliteFileCheck), so an unusable file stays as it was.
class SqliteEngine final : public DatabaseEngine
{
public:
    SqliteEngine(const QString &databaseName, const QString &dataDir);

    // The database file's name inside the data directory.
    static QString fileName();
    // The database file of a data directory.
    static QString filePath(const QString &dataDir);
    // Creates an empty database file (no tables); raises when it exists or cannot be made.
    static void createFile(const QString &dataDir);
    // Connects to a file that createFile has just made, which has no tables yet and so
    // would not pass the check before opening (the installer fills it).
    void openCreated() { openFile(true); }
    // Registers the program's SQL functions (gbk_width, which the width guard uses) on a
    // connection opened with the SQLite C API; `handle` is its sqlite3*.
    static void registerFunctions(void *handle);

    const SqlDialect &dialect() const override { return m_dialect; }
    QString dataDir() const override { return m_dataDir; }

    [[noreturn]] void raise(const QSqlError &error) const override;

    // How long a statement waits for another connection's write lock before it fails
    // (EngineCondition::TablesOpen); statements of the main thread keep the windows alive
    // meanwhile (LockWait).
    static constexpr int DefaultLockWait = 10000;
    void setLockWait(int milliseconds) { m_lockWait.timeout = milliseconds; }

    // PRAGMA data_version (other connections' commits) with the rows this connection wrote.
    std::optional<DataStamp> dataStamp() override;

    QStringList tableNames() override;
    QList<ColumnInfo> columns(const QString &table) override;
    void pack() override;
    QStringList verifyTable(const QString &table) override;
    // Copies the database into a new file from every row that can still be read
    // (SqliteSalvage) while other writers wait, and puts the copy in place once it is
    // sound and no other connection uses the file; until then the file is only read.
    QList<RebuiltTable> rebuild() override;

    // Makes sure no other connection (another copy of the program) uses the file, before
    // it is replaced: the connection leaves WAL mode, which needs the only lock on the file
    // and folds the write-ahead log into it. Raises EngineError(TablesOpen) when another
    // connection holds the file. The next connection turns WAL on again.
    void requireSoleConnection();

    struct LockWaitState
    {
        int timeout = DefaultLockWait;
        qint64 since = 0;  // when the current wait began (monotonic milliseconds)
    };

protected:
    void openConnection() override;
    // Takes the write lock at once (BEGIN IMMEDIATE), so that the lock wait applies to the
    // whole write instead of failing when a reading transaction has to become a writing one.
    void beginTransaction() override;

private:
    void openFile(bool create);

    QString m_dataDir;
    SqliteDialect m_dialect;
    quint64 m_connectionSerial = 0;
    LockWaitState m_lockWait;
};
