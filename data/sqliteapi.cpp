/*
 * Wraps the SQLite C interface: it gets the raw handle behind a Qt connection, quotes identifiers
 * and turns failed calls into EngineError exceptions. SqliteStatement prepares its statement in
 * the constructor, steps through rows with next and finalises in the destructor. Every failure
 * goes through raiseSqlite with the extended error code and the SQL text.
 */
#include "sqliteapi.h"

#include "engineerror.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

sqlite3 *sqliteHandleOf(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    // The type-name check keeps another driver's handle from being reinterpreted as a sqlite3
    // pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString sqliteName(const QString &identifier)
{
    QString text = identifier;
    // Embedded quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void raiseSqlite(sqlite3 *db, int code, const QString &what)
{
    const QString text = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    // Extended codes hold the primary code in their low byte, so a busy or locked variant still
    // maps to tables open.
    const int primary = code & 0xff;
    const EngineCondition condition = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? EngineCondition::TablesOpen
                                      : primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ? EngineCondition::OpenFailed
                                                                                               : EngineCondition::Other;
    throw EngineError(condition, text, code);
}

void sqliteExecute(sqlite3 *db, const QString &sql)
{
    const int code = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        raiseSqlite(db, sqlite3_extended_errcode(db), sql);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr);
    if (code != SQLITE_OK)
        raiseSqlite(db, sqlite3_extended_errcode(db), m_sql);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int position, const QString &value)
{
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is destroyed
    // when bind returns.
    sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

bool SqliteStatement::next()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    // Any result other than a row or the end throws; the end returns false.
    if (code != SQLITE_DONE)
        raiseSqlite(m_db, sqlite3_extended_errcode(m_db), m_sql);
    return false;
}

QString SqliteStatement::text(int column) const
{
    // The byte count bounds the text, and a NULL column gives zero bytes and therefore empty text.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                             sqlite3_column_bytes(m_statement, column));
}

void finalizeSqliteStatement(void *statement)
{
    sqlite3_finalize(static_cast<sqlite3_stmt *>(statement));
}
