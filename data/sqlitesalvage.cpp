#include "sqlitesalvage.h"

#include "engineerror.h"
#include "sqliteapi.h"

#include <QFile>
#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

// The whole signed 64-bit rowid range; FirstRowid stands for "before every row" when nothing has
// been settled yet.
constexpr qint64 FirstRowid = std::numeric_limits<qint64>::min();
constexpr qint64 LastRowid = std::numeric_limits<qint64>::max();

// Deleters for unique_ptr, so connections and statements are closed and finalized on every exit,
// including the exceptions raiseSqlite throws in the middle of a copy.
struct ConnectionCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A page that cannot be read as what it should be: the rows on it are lost, the others not.
bool isDamage(int code)
{
    // Extended codes are on (see open), so corruption is recognised by the low byte, which every
    // extended SQLITE_CORRUPT code shares; a short read, as from a truncated file, is the only I/O
    // error counted as damage, and any other error stops the copy.
    return (code & 0xff) == SQLITE_CORRUPT || code == SQLITE_IOERR_SHORT_READ;
}

Connection open(const QString &path, int flags)
{
    sqlite3 *handle = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    // Wrapped before the code is checked, because a failed open can still return a handle that has
    // to be closed.
    Connection db(handle);
    if (code != SQLITE_OK)
        raiseSqlite(db.get(), code, QStringLiteral("Cannot open %1").arg(path));
    // Extended codes let isDamage tell a short read apart from other I/O errors.
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

Statement prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *handle = nullptr;
    const int code = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &handle, nullptr);
    Statement statement(handle);
    if (code != SQLITE_OK)
        raiseSqlite(db, code, sql);
    return statement;
}

qint64 pragmaValue(sqlite3 *db, const char *name)
{
    Statement statement = prepare(db, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW)
        raiseSqlite(db, code, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    return sqlite3_column_int64(statement.get(), 0);
}

struct SchemaEntry
{
    QString type;
    QString name;
    QString sql;
};

// Copies one table's readable rows from `source` into the same table of `target`.
class TableCopy
{
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const QString &table)
        : m_source(source), m_target(target), m_table(table)
    {
    }

    // Column names come from table_info and are quoted; the insert names rowid first, so it has
    // one placeholder more than the table has columns, e.g. three columns give four "?".
    RebuiltTable run()
    {
        QStringList columns;
        Statement info = prepare(m_source, QStringLiteral("PRAGMA table_info(%1)").arg(sqliteName(m_table)));
        while (sqlite3_step(info.get()) == SQLITE_ROW)
            columns << sqliteName(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1))));
        m_columns = int(columns.size());
        m_insert = prepare(m_target, QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(%3)")
                                         .arg(sqliteName(m_table), columns.join(QLatin1Char(',')),
                                              QStringList(columns.size() + 1, QStringLiteral("?")).join(QLatin1Char(','))));

        // Empty on the first pass, which scans the whole table; after damage it holds the rowid to
        // restart from, and each round prepares a new scan with rowid >= from.
        std::optional<qint64> from;
        for (;;) {
            std::optional<qint64> last;
            Statement scan = prepare(m_source, QStringLiteral("SELECT rowid, * FROM %1 %2 ORDER BY rowid")
                                                   .arg(sqliteName(m_table), from ? QStringLiteral("WHERE rowid >= ?1") : QString()));
            if (from)
                sqlite3_bind_int64(scan.get(), 1, *from);
            int code;
            while ((code = sqlite3_step(scan.get())) == SQLITE_ROW) {
                insert(scan.get());
                last = sqlite3_column_int64(scan.get(), 0);
            }
            // The scan reached the table's end; rows lost earlier are counted after the loop.
            if (code == SQLITE_DONE)
                break;
            if (!isDamage(code))
                raiseSqlite(m_source, code, QStringLiteral("Reading %1").arg(m_table));
            // Every rowid up to `settled` has been copied or is lost; a row that could not be
            // read where a scan began counts as lost, so each round moves on.
            const std::optional<qint64> settled = last ? last : from;
            from = resumeAfter(settled);
            if (!from)
                break;
        }

        RebuiltTable result;
        result.name = m_table;
        result.recovered = qint64(m_recovered.size());
        // No damage means nothing lost; otherwise the loss is the indexed rowids that were not
        // recovered, computed by set_difference over two ascending lists (each round restarts past
        // every rowid copied before), or -1 when no index could be read to its end and the loss is
        // unknown.
        if (!m_damaged) {
            result.lost = 0;
        } else if (m_indexed) {
            std::vector<qint64> lost;
            std::set_difference(m_indexed->cbegin(), m_indexed->cend(), m_recovered.cbegin(), m_recovered.cend(),
                                std::back_inserter(lost));
            result.lost = qint64(lost.size());
        } else {
            result.lost = -1;
        }
        return result;
    }

private:
    enum class Probe { Row, End, Damaged };

    void insert(sqlite3_stmt *row)
    {
        // Reset before rebinding; parameter i+1 takes scan column i, and scan column 0 is the
        // rowid, so the values line up with "rowid, columns" of the insert.
        sqlite3_reset(m_insert.get());
        for (int i = 0; i <= m_columns; ++i)
            sqlite3_bind_value(m_insert.get(), i + 1, sqlite3_column_value(row, i));
        const int code = sqlite3_step(m_insert.get());
        if (code != SQLITE_DONE)
            raiseSqlite(m_target, code, QStringLiteral("Writing %1").arg(m_table));
        // A rowid is recorded only after its insert succeeded.
        m_recovered.push_back(sqlite3_column_int64(row, 0));
    }

    // The rowids of the first index of the table that reads to its end: the rows the table
    // held, whatever pages of the table itself are damaged.
    void readIndexedRowids()
    {
        QStringList indexes;
        Statement list = prepare(m_source, QStringLiteral("PRAGMA index_list(%1)").arg(sqliteName(m_table)));
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            // Column 4 of index_list is the partial flag.
            if (sqlite3_column_int(list.get(), 4) == 0)   // a partial index does not name every row
                indexes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.get(), 1)));
        }
        for (const QString &index : std::as_const(indexes)) {
            // INDEXED BY makes the read go through that index, so the rowids come from index pages
            // and not from the damaged table pages; an index that fails as well is passed over for
            // the next one.
            Statement read = prepare(m_source, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(sqliteName(m_table), sqliteName(index)));
            std::vector<qint64> rowids;
            int code;
            while ((code = sqlite3_step(read.get())) == SQLITE_ROW)
                rowids.push_back(sqlite3_column_int64(read.get(), 0));
            if (code == SQLITE_DONE) {
                // Index order follows the indexed columns, not rowid; upper_bound in resumeAfter
                // and set_difference in run both need ascending rowids.
                std::sort(rowids.begin(), rowids.end());
                m_indexed = std::move(rowids);
                return;
            }
        }
    }

    // Reads the first row whose rowid is `rowid` or above (only that one with `exact`),
    // every column of it.
    Probe probe(qint64 rowid, bool exact, qint64 *found)
    {
        // With exact the probe reads one indexed rowid alone, without it the first row at or past
        // rowid; every column is selected so that the probe fails on a row whose content is
        // damaged too, not only on its key.
        Statement statement = prepare(m_source, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid %2 ?1 ORDER BY rowid LIMIT 1")
                                                    .arg(sqliteName(m_table), exact ? QStringLiteral("=") : QStringLiteral(">=")));
        sqlite3_bind_int64(statement.get(), 1, rowid);
        const int code = sqlite3_step(statement.get());
        if (code == SQLITE_ROW) {
            *found = sqlite3_column_int64(statement.get(), 0);
            return Probe::Row;
        }
        if (code == SQLITE_DONE)
            return Probe::End;
        if (!isDamage(code))
            raiseSqlite(m_source, code, QStringLiteral("Reading %1").arg(m_table));
        return Probe::Damaged;
    }

    // The first readable row after `settled` (from the start when there is none), or
    // nothing when no further row can be read.
    std::optional<qint64> resumeAfter(std::optional<qint64> settled)
    {
        // The first damage loads the index rowids once; later rounds reuse them, or the knowledge
        // that there are none.
        if (!m_damaged)
            readIndexedRowids();
        m_damaged = true;
        // Nothing can follow the largest rowid, and adding to it would overflow.
        if (settled && *settled == LastRowid)
            return {};
        qint64 base = settled ? *settled : FirstRowid;
        if (m_indexed) {
            // Each indexed rowid past settled is tried on its own; those that fail are skipped and
            // stay counted as lost.
            auto next = settled ? std::upper_bound(m_indexed->cbegin(), m_indexed->cend(), *settled) : m_indexed->cbegin();
            for (; next != m_indexed->cend(); ++next) {
                qint64 found = 0;
                if (probe(*next, true, &found) == Probe::Row)
                    return found;
            }
            // Rows the index does not name may still follow its last one.
            if (!m_indexed->empty())
                base = std::max(base, m_indexed->back());
        }
        return searchAfter(base);
    }

    // Probes rowid ranges: doubling steps find a start past the damage, halving steps the
    // first such start.
    std::optional<qint64> searchAfter(qint64 base)
    {
        // Adds step to base in unsigned arithmetic and clamps at LastRowid; with base LastRowid-3
        // and step 8, room is 3 and the result is LastRowid instead of a wrapped value.
        const auto plus = [base](quint64 step) {
            const quint64 room = quint64(LastRowid) - quint64(base);
            return step >= room ? LastRowid : qint64(quint64(base) + step);
        };
        quint64 step = 1;
        qint64 damaged = base;
        qint64 clear = plus(step);
        qint64 found = 0;
        Probe result = probe(clear, false, &found);
        // Doubling: damaged is the last start known to fail, clear the newest candidate; from base
        // 100 the probes go to 101, 102, 104, 108 and so on until one returns a row or the table's
        // end.
        while (result == Probe::Damaged) {
            // Even a start at the largest rowid fails, so nothing further can be read.
            if (clear == LastRowid)
                return {};
            damaged = clear;
            step *= 2;
            clear = plus(step);
            result = probe(clear, false, &found);
        }
        // Halving keeps damaged failing and clear not failing and stops when they are adjacent, so
        // clear ends as the lowest probed start past the damage; e.g. damaged 104 and clear 108
        // probe 106, then 105 or 107.
        while (quint64(clear) - quint64(damaged) > 1) {
            const qint64 middle = qint64(quint64(damaged) + (quint64(clear) - quint64(damaged)) / 2);
            qint64 middleFound = 0;
            const Probe middleResult = probe(middle, false, &middleFound);
            if (middleResult == Probe::Damaged) {
                damaged = middle;
            } else {
                clear = middle;
                result = middleResult;
                found = middleFound;
            }
        }
        // End means no row exists at or after clear, so the table holds nothing more to read.
        if (result == Probe::End)
            return {};
        // The rowid the ">=" probe actually returned, which may lie far beyond clear.
        return found;
    }

    sqlite3 *m_source;
    sqlite3 *m_target;
    QString m_table;
    int m_columns = 0;
    Statement m_insert;
    // m_indexed stays empty when no index could be read to its end; m_recovered receives rowids in
    // ascending order.
    std::optional<std::vector<qint64>> m_indexed;
    std::vector<qint64> m_recovered;
    bool m_damaged = false;
};

} // namespace

QList<RebuiltTable> SqliteSalvage::copy(const QString &source, const QString &target)
{
    // The copy goes into a new file; one already there is not ours to fill or remove.
    if (QFile::exists(target))
        throw EngineError(EngineCondition::Other, QStringLiteral("%1 already exists").arg(target));
    QList<RebuiltTable> tables;
    try {
        Connection from = open(source, SQLITE_OPEN_READWRITE);
        Connection to = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

        QList<SchemaEntry> schema;
        // SQLite's own internal objects are left out, since SQLite makes them itself; the escape
        // keeps "_" from matching any character. Entries without SQL, such as the automatic
        // indexes of UNIQUE and PRIMARY KEY, come back with their table's statement.
        Statement read = prepare(from.get(), QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        int code;
        while ((code = sqlite3_step(read.get())) == SQLITE_ROW) {
            const auto text = [&read](int column) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read.get(), column)));
            };
            schema.append({text(0), text(1), text(2)});
        }
        if (code != SQLITE_DONE)
            raiseSqlite(from.get(), code, QStringLiteral("Reading the schema of %1").arg(source));
        // The schema statement is finalized before the copy starts.
        read.reset();

        // page_size and auto_vacuum take effect only in a file that has no tables yet, so they are
        // set before BEGIN and the CREATE statements.
        sqliteExecute(to.get(), QStringLiteral("PRAGMA page_size=%1").arg(pragmaValue(from.get(), "page_size")));
        sqliteExecute(to.get(), QStringLiteral("PRAGMA auto_vacuum=%1").arg(pragmaValue(from.get(), "auto_vacuum")));
        // One transaction for the whole copy: the target holds nothing committed until COMMIT.
        sqliteExecute(to.get(), QStringLiteral("BEGIN"));
        for (const SchemaEntry &entry : std::as_const(schema)) {
            if (entry.type == QLatin1String("table"))
                sqliteExecute(to.get(), entry.sql);
        }
        // All tables exist before any rows are copied; they are then filled one at a time in
        // schema order.
        for (const SchemaEntry &entry : std::as_const(schema)) {
            if (entry.type == QLatin1String("table"))
                tables << TableCopy(from.get(), to.get(), entry.name).run();
        }
        // Indexes are built from the copied rows, never read from the damaged file.
        for (const SchemaEntry &entry : std::as_const(schema)) {
            // Everything that is not a table, triggers included, is created after the rows are in,
            // so no trigger fires during the copy.
            if (entry.type != QLatin1String("table"))
                sqliteExecute(to.get(), entry.sql);
        }
        sqliteExecute(to.get(), QStringLiteral("PRAGMA user_version=%1").arg(pragmaValue(from.get(), "user_version")));
        sqliteExecute(to.get(), QStringLiteral("PRAGMA application_id=%1").arg(pragmaValue(from.get(), "application_id")));
        // The user version and application id are set inside the same transaction as the rows.
        sqliteExecute(to.get(), QStringLiteral("COMMIT"));

        // The check reads the committed target; any line other than "ok" refuses the copy, and the
        // catch below deletes it.
        Statement check = prepare(to.get(), QStringLiteral("PRAGMA integrity_check"));
        while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)));
            if (line != QLatin1String("ok"))
                throw EngineError(EngineCondition::Other, QStringLiteral("The rebuilt copy is not sound: %1").arg(line));
        }
        if (code != SQLITE_DONE)
            raiseSqlite(to.get(), code, QStringLiteral("Checking the rebuilt copy"));
    } catch (...) {
        // By this point the Connection objects of the try block have been destroyed and the target
        // closed, so the file and its rollback journal can be removed, whatever step failed.
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw;
    }
    return tables;
}
