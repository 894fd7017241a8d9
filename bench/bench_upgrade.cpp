// Opening a data file of the previous layout (every text width checked by gbk_width(), the
// user-name columns narrower) with
// 1 000 000 work tasks: the program's upgrade (table rebuilds with row counts and checksums
// compared before and after, in one transaction) beside the same rebuild statements run raw
// on a copy of the same file, without the comparison.
#include "benchsupport.h"
#include "fleetgenerator.h"
#include "schemadefinition.h"
#include "sqliteengine.h"
#include "sqldialect.h"
#include "sqliteschemaupgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs one or more statements with sqlite3_exec; on any error it prints SQLite's message and the
// first 300 characters of the statement, then ends the whole run with status 1, so no figure is
// ever taken on a half-built file.
void execute(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", message, qPrintable(sql.left(300)));
        std::exit(1);
    }
}

// Steps the statement to its end and returns the first column of each row as text, in row order; a
// statement with no rows gives an empty list.
QStringList column0(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    QStringList values;
    while (sqlite3_step(statement) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return values;
}

// The previous version's file: its schema (from the file that version made, kept with the
// tests) filled with the generated fleet's rows.
void makePreviousFile(const QString &path, const QString &generated)
{
    // The previous layout's schema comes from the dump named at build time; without it no file can
    // be built, so the run stops.
    QFile dump(QStringLiteral(RUVELO_PREVIOUS_FILE_DUMP));
    if (!dump.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", RUVELO_PREVIOUS_FILE_DUMP);
        std::exit(1);
    }
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // The functions are registered before the dump runs because the previous layout's width checks
    // call gbk_width(), and the inserts below must pass them.
    SqliteEngine::registerFunctions(db);
    execute(db, QString::fromUtf8(dump.readAll()));
    // Attaching the generated fleet lets each table be copied with one INSERT … SELECT on this
    // connection.
    execute(db, QStringLiteral("ATTACH %1 AS generated").arg(sqlText(generated)));
    execute(db, QStringLiteral("BEGIN"));
    // Only the columns the shipped schema names are copied, so the copy works although the
    // previous layout differs; any rows the dump itself inserted are deleted first. All tables
    // fill in a single transaction.
    for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
        QStringList columns;
        for (const SchemaColumn &column : table.columns)
            columns << column.name;
        execute(db, QStringLiteral("DELETE FROM main.%1").arg(table.name));
        execute(db, QStringLiteral("INSERT INTO main.%1(%2) SELECT %2 FROM generated.%1").arg(table.name, columns.join(',')));
    }
    execute(db, QStringLiteral("COMMIT"));
    execute(db, QStringLiteral("DETACH generated"));
    // The journal mode is switched only after the bulk copy and the detach.
    execute(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    sqlite3_close(db);
}

// The upgrade's statements alone: the copy kept beside the file, then new table, copy, drop,
// rename, indexes, the version steps and the indexes the schema adds, in one transaction.
void rawRebuild(const QString &path)
{
    RawConnection raw(path, true);
    sqlite3 *db = raw.handle();
    // VACUUM INTO refuses an existing non-empty target, so a copy left by an earlier run is
    // removed first.
    QFile::remove(SqliteSchemaUpgrade::CopyAsidePath(path, 0));
    execute(db, QStringLiteral("VACUUM INTO %1").arg(sqlText(SqliteSchemaUpgrade::CopyAsidePath(path, 0))));
    // IMMEDIATE takes the write lock before any rebuild starts.
    execute(db, QStringLiteral("BEGIN IMMEDIATE"));
    for (const QString &table : SqliteSchemaUpgrade::tablesToRebuild(db)) {
        const QString create = SqliteSchemaUpgrade::targetStatement(table,
            column0(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=%1").arg(sqlText(table))).value(0));
        // The index statements are read before the table is dropped, since dropping it drops them
        // too; automatic indexes have no sql and are skipped.
        const QStringList indexes = column0(
            db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=%1 AND sql IS NOT NULL").arg(sqlText(table)));
        QString scratch = create;
        // The new layout is created under the name TABLE_UPGRADE, so both tables exist while the
        // rows are copied.
        scratch.replace(QRegularExpression(QStringLiteral("^CREATE TABLE \\S+")), QStringLiteral("CREATE TABLE ") + table + QStringLiteral("_UPGRADE"));
        // The column list comes from the old table, so every old column must exist in the new
        // layout.
        const QString columns = column0(db, QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(sqlText(table))).join(',');
        execute(db, scratch);
        // Copying rowid keeps each row's id through the rebuild.
        execute(db, QStringLiteral("INSERT INTO %1_UPGRADE(rowid,%2) SELECT rowid,%2 FROM %1").arg(table, columns));
        execute(db, QStringLiteral("DROP TABLE ") + table);
        // After the rename the saved index statements apply again unchanged, as they name the
        // original table.
        execute(db, QStringLiteral("ALTER TABLE %1_UPGRADE RENAME TO %1").arg(table));
        for (const QString &index : indexes)
            execute(db, index);
    }
    // Every version step from 1 to Current runs, in order, inside the same transaction.
    for (int step = 1; step <= SchemaVersion::Current; ++step) {
        for (const SchemaVersion::Step &statement : SchemaVersion::StepStatements(step))
            execute(db, statement.statement);
    }
    for (const QString &index : SqliteSchemaUpgrade::missingIndexes(db))
        execute(db, index);
    // The user_version written here marks the file as upgraded.
    execute(db, QStringLiteral("PRAGMA user_version=%1").arg(SqliteSchemaUpgrade::CurrentVersion));
    execute(db, QStringLiteral("COMMIT"));
}

// One summary per shipped table, read on a fresh connection; main compares them with ==.
QMap<QString, SqliteSchemaUpgrade::TableSummary> summaries(const QString &path)
{
    RawConnection raw(path);
    QMap<QString, SqliteSchemaUpgrade::TableSummary> result;
    for (const SchemaTable &table : SchemaDefinition::shipped().tables())
        result.insert(table.name, SqliteSchemaUpgrade::summarize(raw.handle(), table.name));
    return result;
}

// QFile::copy does not overwrite an existing file, hence the remove.
bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString base = QStringLiteral("/tmp/ruvelo-bench");
    QDir().mkpath(base);
    const FleetCounts counts;
    const QString generated = SqliteEngine::filePath(FleetGenerator::ensure(base, counts));

    // The work directory and both copies are removed when `work` goes out of scope at the end of
    // main.
    QTemporaryDir work(base + QStringLiteral("/upgrade-XXXXXX"));
    const QString original = QDir(work.path()).filePath(QStringLiteral("previous.sqlite"));
    makePreviousFile(original, generated);
    const auto before = summaries(original);
    std::printf("# previous-layout file with %lld work tasks, %.0f MB\n", before.value(QStringLiteral("QX_CAR_WORK_TABLE")).rows,
                double(QFileInfo(original).size()) / 1e6);

    const QString rawDir = QDir(work.path()).filePath(QStringLiteral("raw"));
    const QString programDir = QDir(work.path()).filePath(QStringLiteral("program"));
    QDir().mkpath(rawDir);
    QDir().mkpath(programDir);
    // Both runs start from byte-identical copies of the same previous-layout file.
    copyFile(original, SqliteEngine::filePath(rawDir));
    copyFile(original, SqliteEngine::filePath(programDir));

    const double reference = milliseconds([&] { rawRebuild(SqliteEngine::filePath(rawDir)); });
    // The program's figure covers opening the engine on the copy, which performs the upgrade, and
    // closing it again.
    const double upgrade = milliseconds([&] {
        SqliteEngine engine(QStringLiteral("upgrade"), programDir);
        engine.connect();
        engine.disconnect();
    });
    // Both times are reported in seconds.
    report("upgrade_previous_file_1m_tasks", upgrade / 1000.0, "s", "raw_rebuild_statements", reference / 1000.0);

    // The version steps change shipped rows on purpose, so the program's result is compared with
    // the raw statements' result; tables that differ from the original file are named.
    const auto after = summaries(SqliteEngine::filePath(programDir));
    const auto expected = summaries(SqliteEngine::filePath(rawDir));
    qint64 rows = 0;
    QStringList changed;
    QStringList differing;
    // A table absent from `before` or `expected` is compared with a default summary and so shows
    // as changed or differing.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        rows += it->rows;
        if (!(*it == before.value(it.key())))
            changed << it.key();
        if (!(*it == expected.value(it.key())))
            differing << it.key();
    }
    // This connection is opened after the program's engine has closed; an empty tablesToRebuild
    // means the upgrade left nothing behind, and quick_check reports "ok" on a sound file.
    RawConnection check(SqliteEngine::filePath(programDir));
    std::printf("# %lld rows in %lld tables; counts and checksums %s the raw statements' result%s%s; changed by the version steps: %s; %s; "
                "integrity_check without the program: %s\n",
                rows, qint64(after.size()), differing.isEmpty() ? "match" : "DIFFER from",
                differing.isEmpty() ? "" : " in ", qPrintable(differing.join(QStringLiteral(", "))),
                changed.isEmpty() ? "none" : qPrintable(changed.join(QStringLiteral(", "))),
                SqliteSchemaUpgrade::tablesToRebuild(check.handle()).isEmpty() ? "nothing left to rebuild" : "tables LEFT to rebuild",
                qPrintable(column0(check.handle(), QStringLiteral("PRAGMA quick_check")).value(0)));
    // Only a difference from the raw statements' result fails the run; tables changed by the
    // version steps do not.
    return differing.isEmpty() ? 0 : 1;
}
