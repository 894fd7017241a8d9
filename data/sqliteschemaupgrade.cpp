/*
 * Brings an opened SQLite file up to CurrentVersion. apply refuses a newer file and returns at
 * once when the version is current and no shipped index is missing. Otherwise it looks for rows
 * that stop a step, keeps a VACUUM INTO copy beside the file, then, with foreign keys off and
 * inside one BEGIN IMMEDIATE transaction, rebuilds each table whose stored statement differs from
 * its target, checks each rebuild by row count and SHA-256 of its rows, runs the version steps,
 * sets user_version and adds the missing indexes. Any AppError is rolled back and raised as
 * OpenFailed.
 */
#include "sqliteschemaupgrade.h"

#include "filemodes.h"

#include "engineerror.h"
#include "schemadefinition.h"
#include "sqliteapi.h"
#include "sqldialect.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace {

// Returns the first column of every row as text; a null parameter means nothing is bound, so the
// same helper serves statements with and without a "?".
QStringList column0(sqlite3 *db, const QString &sql, const QString &parameter = QString())
{
    SqliteStatement statement(db, sql);
    if (!parameter.isNull())
        statement.bind(1, parameter);
    QStringList values;
    while (statement.next())
        values << statement.text(0);
    return values;
}

QString tableStatement(sqlite3 *db, const QString &table)
{
    // value(0) gives an empty string when no such table exists.
    return column0(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), table).value(0);
}

// Rebuilds one table without its width checks, as SQLite documents a table change: new
// table, copy (row ids kept), drop, rename, then its indexes and triggers again.
void rebuildTable(sqlite3 *db, const QString &table)
{
    // Any gbk_width left after the known checks are removed belongs to a check of another form;
    // refusing it stops the whole upgrade instead of dropping that check.
    const QString cleaned = SqliteSchemaUpgrade::targetStatement(table, tableStatement(db, table));
    if (cleaned.contains(QLatin1String("gbk_width"), Qt::CaseInsensitive))
        throw EngineError(EngineCondition::Other, QStringLiteral("%1: a check that the upgrade does not know calls gbk_width()").arg(table));
    // Matches "CREATE TABLE name (" with the name quoted or bare; everything after the opening
    // parenthesis is reused behind the scratch table's name.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\S+?)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = head.match(cleaned);
    if (!match.hasMatch())
        throw EngineError(EngineCondition::Other, QStringLiteral("%1: the table's statement is not understood").arg(table));
    const QString scratch = table + QStringLiteral("_UPGRADE");
    const QString createScratch = QStringLiteral("CREATE TABLE ") + sqliteName(scratch) + QStringLiteral(" (")
        + cleaned.mid(match.capturedEnd());

    // Index and trigger statements are read before DROP TABLE deletes them with the table, then
    // replayed against the renamed table.
    const QStringList dependents = column0(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ? AND sql IS NOT NULL"),
        table);
    QStringList columns;
    // Columns in declared order, quoted; the same list names the target and the source columns,
    // and rowid is copied explicitly so that row ids are kept.
    for (const QString &column : column0(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), table))
        columns << sqliteName(column);
    const QString list = columns.join(QLatin1Char(','));

    sqliteExecute(db, createScratch);
    sqliteExecute(db, QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT rowid,%2 FROM %3").arg(sqliteName(scratch), list, sqliteName(table)));
    sqliteExecute(db, QStringLiteral("DROP TABLE ") + sqliteName(table));
    sqliteExecute(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqliteName(scratch), sqliteName(table)));
    for (const QString &statement : dependents)
        sqliteExecute(db, statement);
}

// Each value is hashed as a one-character type tag followed by its bytes, so integer 1 and text
// "1" hash differently; integers and doubles add their in-memory bytes.
void hashValue(QCryptographicHash &hash, sqlite3_stmt *row, int column)
{
    const int type = sqlite3_column_type(row, column);
    const char tag = char('0' + type);
    hash.addData(QByteArrayView(&tag, 1));
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(row, column);
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), sizeof value));
        break;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(row, column);
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), sizeof value));
        break;
    }
    case SQLITE_NULL:
        break;
    default: {
        // Text and blobs: length first, so that neighbouring values cannot run together.
        const void *data = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(row, column))
                                               : sqlite3_column_blob(row, column);
        const qint32 size = sqlite3_column_bytes(row, column);
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(QByteArrayView(static_cast<const char *>(data), size));
        break;
    }
    }
}

QSet<QString> namesOf(sqlite3 *db, const QString &type)
{
    QSet<QString> names;
    // Upper-cased so that lookups against shipped names ignore case.
    for (const QString &name : column0(db, QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = ?"), type))
        names.insert(name);
    return names;
}

} // namespace

QString SqliteSchemaUpgrade::withoutWidthChecks(const QString &createStatement)
{
    // Matches only constraints named width_<word> of the form CHECK(gbk_width(col) <= N), with
    // optional quotes, together with the whitespace before them; every other check stays.
    static const QRegularExpression check(QStringLiteral(
        "\\s+CONSTRAINT\\s+\"?width_\\w+\"?\\s+CHECK\\s*\\(\\s*gbk_width\\s*\\(\\s*\"?\\w+\"?\\s*\\)\\s*<=\\s*\\d+\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString statement = createStatement;
    return statement.remove(check);
}

QString SqliteSchemaUpgrade::widened(const QString &tableName, const QString &createStatement)
{
    const SchemaTable *table = SchemaDefinition::shipped().table(tableName);
    if (!table)
        return createStatement;
    QString statement = createStatement;
    for (const SchemaColumn &column : table->columns) {
        if (column.type != QLatin1String("TEXT"))
            continue;
        // The name must follow the start, whitespace, a comma or a parenthesis, so a column whose
        // name ends with another's does not match; only the first declaration is changed and only
        // upward: VARCHAR(20) with a shipped width of 40 becomes VARCHAR(40), VARCHAR(60) stays.
        const QRegularExpression declaration(
            QStringLiteral("(?:^|[\\s,(])\"?%1\"?\\s+VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)").arg(QRegularExpression::escape(column.name)),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = declaration.match(statement);
        if (match.hasMatch() && match.captured(1).toInt() < column.width)
            statement.replace(match.capturedStart(1), match.capturedLength(1), QString::number(column.width));
    }
    return statement;
}

QString SqliteSchemaUpgrade::targetStatement(const QString &table, const QString &createStatement)
{
    // The checks are taken out first, then the widths are raised.
    return widened(table, withoutWidthChecks(createStatement));
}

int SqliteSchemaUpgrade::version(sqlite3 *db)
{
    // user_version reads 0 in a file that never set it.
    return column0(db, QStringLiteral("PRAGMA user_version")).value(0).toInt();
}

QStringList SqliteSchemaUpgrade::tablesToRebuild(sqlite3 *db)
{
    SqliteStatement tables(db, QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (tables.next()) {
        // A table that still calls gbk_width() after the known checks are taken out is
        // rebuilt too, so that the rebuild refuses it and the upgrade fails as a whole.
        const QString stored = tables.text(1);
        // A table whose target statement equals its stored one is left as it is.
        if (targetStatement(tables.text(0), stored) != stored || stored.contains(QLatin1String("gbk_width"), Qt::CaseInsensitive))
            names << tables.text(0);
    }
    return names;
}

// Only shipped tables present in the file are considered; the shipped CREATE INDEX statements of
// their absent indexes are returned.
QStringList SqliteSchemaUpgrade::missingIndexes(sqlite3 *db)
{
    const QSet<QString> tables = namesOf(db, QStringLiteral("table"));
    const QSet<QString> indexes = namesOf(db, QStringLiteral("index"));
    QStringList statements;
    for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
        if (!tables.contains(table.name.toUpper()))
            continue;
        for (const SchemaIndex &index : SchemaDefinition::indexesOf(table)) {
            if (!indexes.contains(index.name.toUpper()))
                statements << index.statement;
        }
    }
    return statements;
}

SqliteSchemaUpgrade::TableSummary SqliteSchemaUpgrade::summarize(sqlite3 *db, const QString &table)
{
    // Reads rowid first and then every column in order, so any change of value, type or rowid
    // between two summaries changes the checksum.
    SqliteStatement rows(db, QStringLiteral("SELECT rowid,* FROM %1 ORDER BY rowid").arg(sqliteName(table)));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TableSummary summary;
    while (rows.next()) {
        ++summary.rows;
        const int count = sqlite3_column_count(rows.handle());
        for (int column = 0; column < count; ++column)
            hashValue(hash, rows.handle(), column);
    }
    summary.checksum = hash.result();
    return summary;
}

QString SqliteSchemaUpgrade::CopyAsidePath(const QString &file, int version)
{
    // E.g. "/d/base.sqlite" at version 3 gives "/d/base.sqlite.version3".
    return file + QStringLiteral(".version%1").arg(version);
}

QString SqliteSchemaUpgrade::blockingRows(sqlite3 *db)
{
    const QSet<QString> tables = namesOf(db, QStringLiteral("table"));
    // The first step that is stopped names its rows.
    for (int step = version(db) + 1; step <= CurrentVersion; ++step) {
        const QString sql = SchemaVersion::BlockingRowsSql(step);
        if (sql.isEmpty() || !tables.contains(SchemaVersion::BlockingTable(step)))
            continue;
        QList<QPair<QString, QString>> rows;
        SqliteStatement statement(db, sql);
        while (statement.next())
            rows.append({statement.text(0), statement.text(1)});
        if (!rows.isEmpty())
            return SchemaVersion::BlockedNotice(step, rows);
    }
    return QString();
}

QString SqliteSchemaUpgrade::apply(sqlite3 *db)
{
    const int found = version(db);
    if (found > CurrentVersion)
        throw EngineError(EngineCondition::OpenFailed, SchemaVersion::NewerRefusal(found));
    if (found >= CurrentVersion && missingIndexes(db).isEmpty())
        return QString();
    QString notice;
    try {
        if (found < CurrentVersion) {
            // Checked before the copy is made, so a stopped upgrade leaves neither a copy nor any
            // change; the notice goes to the caller as a result, not as an error.
            notice = blockingRows(db);
            if (!notice.isEmpty())
                return notice;
            // A consistent copy of the file as it is, kept beside it (a file in memory has none).
            const char *name = sqlite3_db_filename(db, "main");
            const QString file = name ? QString::fromUtf8(name) : QString();
            if (!file.isEmpty() && !namesOf(db, QStringLiteral("table")).isEmpty()) {
                const QString copy = CopyAsidePath(file, found);
                // Removes the copy of an earlier attempt, since VACUUM INTO will not write into an
                // existing file.
                QFile::remove(copy);
                sqliteExecute(db, QStringLiteral("VACUUM INTO %1").arg(sqlText(copy)));
                FileModes::applyTo(copy);
            }
        }
        // foreign_keys cannot be changed inside a transaction, so it is switched off before BEGIN;
        // with it off, the DROP TABLE of a rebuild does not touch other tables' rows.
        sqliteExecute(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
        // IMMEDIATE takes the write lock before the version is read again, so no other connection
        // can upgrade between that read and the writes.
        sqliteExecute(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            // Another copy of the program may have upgraded the file while this one waited,
            // or stored rows that stop the upgrade.
            const int current = version(db);
            if (current < CurrentVersion)
                notice = blockingRows(db);
            if (notice.isEmpty() && current < CurrentVersion) {
                for (const QString &table : tablesToRebuild(db)) {
                    const TableSummary before = summarize(db, table);
                    rebuildTable(db, table);
                    // Row count and checksum must match exactly; removing checks and widening
                    // columns may not change any stored value.
                    if (!(summarize(db, table) == before))
                        throw EngineError(EngineCondition::Other, QStringLiteral("%1: the rebuilt table's rows differ").arg(table));
                }
                // Read after the rebuilds; names are upper-cased, so a step's table must be given
                // in upper case to match.
                const QSet<QString> tables = namesOf(db, QStringLiteral("table"));
                for (int step = current + 1; step <= CurrentVersion; ++step) {
                    for (const SchemaVersion::Step &statement : SchemaVersion::StepStatements(step)) {
                        if (tables.contains(statement.table))
                            sqliteExecute(db, statement.statement);
                    }
                }
                // The version is written last, inside the transaction, so a failure leaves the old
                // version in place.
                sqliteExecute(db, QStringLiteral("PRAGMA user_version=%1").arg(CurrentVersion));
            }
            if (notice.isEmpty()) {
                // A file with statistics gets them for its new indexes too: an index without
                // them looks cheaper to the planner than it is and can turn a sorted list's
                // plan into a sort of the whole result.
                bool analysed = false;
                {
                    SqliteStatement stats(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"));
                    analysed = stats.next();
                }
                for (const QString &statement : missingIndexes(db)) {
                    sqliteExecute(db, statement);
                    if (analysed)
                        sqliteExecute(db, QStringLiteral("ANALYZE ") + statement.section(QStringLiteral(" ON "), 0, 0).section(QLatin1Char(' '), -1));
                }
                sqliteExecute(db, QStringLiteral("COMMIT"));
            } else {
                // Rows found under the lock stop the upgrade: nothing has been written, so the
                // transaction is dropped and the notice returned.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Switched back on only after COMMIT or ROLLBACK has ended the transaction.
        sqliteExecute(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    } catch (const AppError &failure) {
        // Also reached by failures before BEGIN, such as VACUUM INTO; the raw call leaves any
        // error of its own unreported, so the handler raises only the one wrapped error.
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        throw EngineError(EngineCondition::OpenFailed,
                          QStringLiteral("数据文件升级失败,数据文件没有改变: %1").arg(failure.message()));
    }
    return notice;
}
