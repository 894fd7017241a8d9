#pragma once

#include <QString>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// Helpers for the code that works on a SQLite file through SQLite's own C interface (the
// schema upgrade, the width guard, the salvage copy, the dataset's page reading).

// The SQLite handle of a connection; null on another engine.
sqlite3 *sqliteHandleOf(const QSqlDatabase &connection);

// A table, column or index name as a quoted SQL identifier.
QString sqliteName(const QString &identifier);

// Raises the engine error for a failed call: busy or locked is "tables open", a file that
// cannot be opened or is no database is "open failed", anything else "other".
[[noreturn]] void raiseSqlite(sqlite3 *db, int code, const QString &what);

// Finalises a statement given as void* (how DatabaseEngine::keepStatement holds it).
void finalizeSqliteStatement(void *statement);

// Runs statements that return no rows; raises on failure.
void sqliteExecute(sqlite3 *db, const QString &sql);

// A prepared statement that finalises itself; failures raise as raiseSqlite does.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int position, const QString &value);
    // The next row; false at the end.
    bool next();
    QString text(int column) const;
    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3 *m_db;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
};
