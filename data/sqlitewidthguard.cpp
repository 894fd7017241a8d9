/*
 * Reads each table's VARCHAR(n) columns from the file's schema, builds for each such table one
 * BEFORE INSERT and one BEFORE UPDATE OF temporary trigger that aborts when gbk_width of a new
 * value exceeds n, and creates all of them in one transaction, so either every trigger is created
 * or none is.
 */
#include "sqlitewidthguard.h"

#include "sqldialect.h"
#include "sqliteapi.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace {

// Every text column with a declared width, by table.
QMap<QString, QList<QPair<QString, int>>> declaredWidths(sqlite3 *db)
{
    // Only a declared type that begins with VARCHAR(n) counts, in any case and with blanks
    // allowed; TEXT or CHAR(10) yields no entry, so such a column gets no trigger.
    static const QRegularExpression varchar(QStringLiteral("^\\s*VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QList<QPair<QString, int>>> widths;
    SqliteStatement rows(db, QStringLiteral(
        "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid"));
    while (rows.next()) {
        const auto match = varchar.match(rows.text(2));
        if (match.hasMatch())
            widths[rows.text(0)].append({rows.text(1), match.captured(1).toInt()});
    }
    return widths;
}

} // namespace

void SqliteWidthGuard::install(sqlite3 *db)
{
    const auto widths = declaredWidths(db);
    QStringList statements;
    // A table with no width column has no entry in the map and so gets no triggers.
    for (auto table = widths.cbegin(); table != widths.cend(); ++table) {
        QString insertBody;
        QString updateBody;
        QStringList columns;
        for (const auto &[column, width] : table.value()) {
            // Each column adds its own SELECT RAISE, so the first column found too wide aborts the
            // statement with that column's name in the message.
            const QString refusal = QStringLiteral("SELECT RAISE(ABORT, %1) WHERE ")
                                        .arg(sqlText(QStringLiteral("CHECK constraint failed: width_") + column));
            // For example, a column NAME declared VARCHAR(10) gives "gbk_width(NEW.NAME) > 10;".
            const QString tooWide = QStringLiteral("gbk_width(NEW.%1) > %2;").arg(sqliteName(column)).arg(width);
            insertBody += refusal + tooWide;
            // A value the update leaves as it was is not the update's to refuse.
            updateBody += refusal + QStringLiteral("NEW.%1 IS NOT OLD.%1 AND ").arg(sqliteName(column)) + tooWide;
            columns << sqliteName(column);
        }
        // The trigger lives in the temp schema, so its target names the file's table through main.
        const QString target = QStringLiteral("main.") + sqliteName(table.key());
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 BEGIN %3 END")
                          .arg(sqliteName(QStringLiteral("width_insert_") + table.key()), target, insertBody);
        // UPDATE OF lists only the width columns, so an update that sets none of them does not
        // fire the trigger; IF NOT EXISTS leaves triggers already on the connection in place.
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4 END")
                          .arg(sqliteName(QStringLiteral("width_update_") + table.key()), columns.join(QLatin1Char(',')), target, updateBody);
    }
    sqliteExecute(db, QStringLiteral("BEGIN"));
    try {
        for (const QString &statement : statements)
            sqliteExecute(db, statement);
        sqliteExecute(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // The result of ROLLBACK is ignored so that the original exception is the one rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
