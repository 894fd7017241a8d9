// How a dataset reads its rows: the first page at once, the rest a page at a time as they
// are asked for, held in a bounded cache of pages around what is used.

#include "tqxdataset.h"

#include "apperror.h"
#include "backgroundaggregate.h"
#include "schemadefinition.h"
#include "sqliteapi.h"
#include "statementorder.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QTimer>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <algorithm>
#include <climits>
#include <cstring>
#include <sqlite3.h>

namespace {


// Date columns are text on SQLite; the schema tells them apart from other text.
const QSet<QString> &schemaDateColumns()
{
    static const QSet<QString> columns = [] {
        QSet<QString> names;
        try {
            for (const SchemaTable &table : SchemaDefinition::shipped().tables()) {
                for (const SchemaColumn &column : table.columns) {
                    if (column.type == QLatin1String("DATE"))
                        names.insert(column.name.toUpper());
                }
            }
        } catch (const AppError &) {
            // Without the schema only engines with a date type report dates.
        }
        return names;
    }();
    return columns;
}

// The type of a column from its declared type (SQLite), falling back on the schema's
// date columns and on the type of the value stored in the first row.
TQXField::Type typeOfDeclared(const QString &name, const QString &declared, int storedType)
{
    const QString type = declared.toUpper();
    if (type.startsWith(QLatin1String("DATE")))
        return TQXField::Type::Date;
    if (type.contains(QLatin1String("INT")))
        return TQXField::Type::Integer;
    if (type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("REAL")))
        return TQXField::Type::Number;
    if (schemaDateColumns().contains(name.toUpper()))
        return TQXField::Type::Date;
    if (type.isEmpty() && storedType == SQLITE_INTEGER)
        return TQXField::Type::Integer;
    if (type.isEmpty() && storedType == SQLITE_FLOAT)
        return TQXField::Type::Number;
    return TQXField::Type::Text;
}

TQXField::Type typeOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: return TQXField::Type::Date;
    case QMetaType::Double:
    case QMetaType::Float: return TQXField::Type::Number;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TQXField::Type::Integer;
    default: break;
    }
    return schemaDateColumns().contains(field.name().toUpper()) ? TQXField::Type::Date : TQXField::Type::Text;
}

} // namespace

namespace {

// Whether SQLite's plan for `sql` sorts the whole result before its first row.
bool sortsWholeResult(sqlite3 *handle, const QString &sql)
{
    sqlite3_stmt *plan = nullptr;
    const QByteArray utf8 = QStringLiteral("EXPLAIN QUERY PLAN ").append(sql).toUtf8();
    bool sorts = false;
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &plan, nullptr) == SQLITE_OK) {
        while (!sorts && sqlite3_step(plan) == SQLITE_ROW) {
            const auto *detail = reinterpret_cast<const char *>(sqlite3_column_text(plan, 3));
            sorts = detail && std::strstr(detail, "B-TREE FOR ORDER BY");
        }
    }
    sqlite3_finalize(plan);
    return sorts;
}

// The columns of server statements, per connection and statement, so that a list opened
// again with the same statement (each search, each refresh) learns its columns without a
// read of its own. A connection made again after a break has another handle, and so
// learns them anew.
class ServerLayouts
{
public:
    static QString keyOf(const QSqlDatabase &connection, const QString &statement)
    {
        const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
        const quintptr address = handle.isValid() ? *static_cast<const quintptr *>(handle.constData()) : 0;
        return connection.connectionName() + QLatin1Char('\x1f') + QString::number(address, 16) + QLatin1Char('\x1f') + statement;
    }
    static std::optional<QSqlRecord> find(const QString &key)
    {
        QMutexLocker lock(&mutex());
        const auto found = layouts().constFind(key);
        return found == layouts().cend() ? std::nullopt : std::optional<QSqlRecord>(*found);
    }
    static void store(const QString &key, const QSqlRecord &record)
    {
        QMutexLocker lock(&mutex());
        if (layouts().size() > 512)
            layouts().clear();
        layouts().insert(key, record);
    }
    static void forget(const QString &key)
    {
        QMutexLocker lock(&mutex());
        layouts().remove(key);
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QHash<QString, QSqlRecord> &layouts()
    {
        static QHash<QString, QSqlRecord> all;
        return all;
    }
};

bool sameColumns(const QSqlRecord &a, const QSqlRecord &b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a.fieldName(i) != b.fieldName(i) || a.field(i).metaType() != b.field(i).metaType())
            return false;
    }
    return true;
}

} // namespace

// ---- Opening and closing -------------------------------------------------------------------

void TQXDataset::forgetRows()
{
    m_rows.clear();
    m_decodedRow = -1;
    m_rowCount = 0;
    m_addedKeys.clear();
    m_insertRow = -1;
    if (m_counter)
        m_counter->cancel();
}

void TQXDataset::open()
{
    if (m_state != State::Inactive)
        return;
    emit resetStarted();
    forgetRows();
    m_fields.clear();
    m_keyIndexes.clear();
    keepLookupNames();
    m_calculated.clear();
    m_declaredBuilt = false;
    const StatementOrder order = StatementOrder::of(m_sql);
    m_statements[Forward] = order.statement;
    m_statements[Reversed] = order.reversed();
    m_limited = order.limited;
    m_ordered = order.orderAt >= 0;
    m_paging[Forward] = m_paging[Reversed] = Paging::Unchosen;
    m_countKnown = false;
    m_countPromised = false;
    m_holdsEveryRow = false;
    try {
        int read = 0;
        const int first = m_readsWhole ? INT_MAX : FirstPageSize;
        QList<QByteArray> rows = readStatement(Forward, 0, first, &read);
        m_rowCount = int(rows.size());
        m_rows.store(0, std::move(rows));
        if (read < first)
            m_countKnown = m_holdsEveryRow = true;
    } catch (...) {
        forgetRows();
        m_fields.clear();
        m_countKnown = true;
        m_current = -1;
        emit resetFinished();
        throw;
    }
    m_state = State::Browse;
    m_current = m_rowCount > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rowCount == 0;
    emit resetFinished();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    // The count starts once the first rows are shown, unless a footer grid brings it.
    if (!m_countKnown)
        countLater();
}

void TQXDataset::countLater()
{
    QTimer::singleShot(0, this, [this] {
        if (m_state != State::Inactive && !m_countKnown && !m_countPromised && !(m_counter && m_counter->isRunning()))
            startCount();
    });
}

void TQXDataset::close()
{
    if (m_state == State::Inactive)
        return;
    emit resetStarted();
    forgetRows();
    m_fields.clear();
    m_keyIndexes.clear();
    m_buffer.clear();
    m_old.clear();
    keepLookupNames();
    m_calculated.clear();
    m_declaredBuilt = false;
    m_countKnown = true;
    m_holdsEveryRow = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    emit resetFinished();
    emit stateChanged(m_state);
}

void TQXDataset::buildFields(const QStringList &names, const QList<TQXField::Type> &types)
{
    for (int i = 0; i < names.size(); ++i)
        m_fields.push_back(std::make_unique<TQXField>(*this, i, names.at(i), types.at(i)));
    m_statementColumns = int(names.size());
    for (const QString &column : m_keyColumns) {
        const TQXField *key = findField(column);
        if (!key) {
            m_keyIndexes.clear();
            break;
        }
        m_keyIndexes << key->index();
    }
}

QByteArray TQXDataset::keyOf(const QByteArray &record) const
{
    QByteArray key;
    for (int index : m_keyIndexes)
        key += RowStore::cellText(record, index) + '\x1f';
    return key;
}

// ---- The row count -------------------------------------------------------------------------

void TQXDataset::startCount()
{
    if (!m_counter) {
        m_counter = new BackgroundAggregate(this);
        connect(m_counter, &BackgroundAggregate::resultReady, this,
                [this](quint64, const QVariantList &values) { countArrived(values.value(0).toLongLong()); });
    }
    try {
        ++m_countQueries;
        m_counter->start(m_databaseName, countStatement());
    } catch (const std::exception &) {
        // Counted when the count is needed (learnRowCount).
    }
}

QString TQXDataset::countStatement() const
{
    const StatementOrder order = StatementOrder::of(m_sql);
    return QStringLiteral("SELECT COUNT(*) FROM (") + order.unordered() + QStringLiteral(") AS QX_COUNT");
}

void TQXDataset::countArrived(qint64 count)
{
    if (m_state == State::Inactive || m_countKnown)
        return;
    m_countKnown = true;
    const int total = int(qMin<qint64>(INT_MAX, count + (m_insertRow >= 0 ? 1 : 0)));
    if (total <= m_rowCount)
        return;
    emit rowsInsertStarted(m_rowCount, total - 1);
    m_rowCount = total;
    emit rowsInsertFinished();
}

void TQXDataset::promiseCount()
{
    if (m_state == State::Inactive || m_countKnown)
        return;
    m_countPromised = true;
    if (m_counter)
        m_counter->cancel();
}

void TQXDataset::releaseCount()
{
    if (!m_countPromised)
        return;
    m_countPromised = false;
    if (m_state != State::Inactive && !m_countKnown)
        countLater();
}

void TQXDataset::offerCount(qint64 count)
{
    m_countPromised = false;
    if (m_state == State::Inactive || m_countKnown)
        return;
    if (m_counter)
        m_counter->cancel();
    countArrived(count);
}

void TQXDataset::recountIfCounting()
{
    if (!m_countKnown && m_counter && m_counter->isRunning())
        startCount();
}

void TQXDataset::learnRowCount()
{
    if (m_state == State::Inactive || m_countKnown)
        return;
    if (m_counter && m_counter->isRunning())
        m_counter->wait();
    if (m_countKnown)
        return;
    if (m_counter)
        m_counter->cancel();
    ++m_countQueries;
    QSqlQuery query = engine().run(countStatement());
    countArrived(query.next() ? query.value(0).toLongLong() : 0);
}

// ---- Reading rows --------------------------------------------------------------------------

int TQXDataset::databaseRow(int row) const
{
    return m_insertRow >= 0 && row > m_insertRow ? row - 1 : row;
}

const QByteArray *TQXDataset::recordAt(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    if (const QByteArray *record = m_rows.find(row))
        return record;
    try {
        const_cast<TQXDataset *>(this)->readAround(row);
    } catch (const std::exception &failure) {
        // A view painting the row cannot take a failure; the row shows empty.
        qWarning("%s: row %d not read: %s", qPrintable(objectName()), row, failure.what());
        return nullptr;
    }
    return m_rows.find(row);
}

const QVariantList &TQXDataset::rowValues(int row) const
{
    if (row != m_decodedRow) {
        const QByteArray *record = recordAt(row);
        m_decoded = record ? RowStore::decode(*record) : QVariantList();
        m_decodedRow = record ? row : -1;
    }
    return m_decoded;
}

int TQXDataset::runLength(int distance) const
{
    return qBound(PageSize, distance / 2, qMax(PageSize, qMin(MaxPageSize, m_heldRowsLimit / 2)));
}

void TQXDataset::readAround(int row)
{
    // The rows not held around `row`: a page of them, or, when `row` continues rows just
    // read, a longer run (half as many rows as lie between it and the end it is read from),
    // so that reading on through the result costs a few skips rather than one per page.
    const int gapStart = m_rows.heldEndBefore(row);
    const int gapEnd = m_rows.heldStartAfter(row, m_rowCount);
    // Rows of the second half are read from the end. SQLite's reversed plan gives rows that
    // tie on every sort column in the mirrored order; on the server the order ends in the
    // record key (serverStatement), so the reversed statement is the exact mirror there too.
    const bool fromEnd = !m_statements[Reversed].isEmpty() && m_countKnown && row >= m_rowCount / 2;
    int first = 0;
    int end = 0;
    if (!fromEnd) {
        if (gapStart == row && row > 0) {
            first = row;
            end = qMin(gapEnd, row + runLength(row));
        } else {
            first = qMax(gapStart, row - row % PageSize);
            end = qMin(gapEnd, row - row % PageSize + PageSize);
        }
    } else {
        const int behind = m_rowCount - 1 - row;
        if (gapEnd == row + 1 && gapEnd < m_rowCount) {
            end = row + 1;
            first = qMax(gapStart, end - runLength(behind));
        } else {
            end = qMin(gapEnd, m_rowCount - behind / PageSize * PageSize);
            first = qMax(gapStart, m_rowCount - behind / PageSize * PageSize - PageSize);
        }
    }
    const int count = end - first;
    if (!m_addedKeys.isEmpty()) {
        // Beside a held record, on the side the read would go from.
        for (const Direction direction : {fromEnd ? Reversed : Forward, fromEnd ? Forward : Reversed}) {
            const std::optional<int> anchor = anchorFor(direction, direction == Forward ? first : end);
            std::optional<QList<QByteArray>> beside;
            if (anchor)
                beside = readBeside(direction, *anchor, count, nullptr);
            if (!beside)
                continue;
            if (direction == Reversed)
                std::reverse(beside->begin(), beside->end());
            const int stored = int(beside->size());
            m_rows.store(direction == Forward ? first : end - stored, std::move(*beside));
            m_decodedRow = -1;
            evictAround(row);
            return;
        }
    }
    const int databaseFirst = databaseRow(first);
    QList<QByteArray> rows;
    if (!fromEnd) {
        rows = readStatement(Forward, databaseFirst, count);
        m_rows.store(first, std::move(rows));
    } else {
        const int databaseRows = m_rowCount - (m_insertRow >= 0 ? 1 : 0);
        rows = readStatement(Reversed, qMax(0, databaseRows - databaseFirst - count), count);
        std::reverse(rows.begin(), rows.end());
        const int stored = int(rows.size());
        m_rows.store(end - stored, std::move(rows));
    }
    m_decodedRow = -1;
    evictAround(row);
}

void TQXDataset::evictAround(int row)
{
    if (m_addedKeys.isEmpty()) {
        m_rows.evict(row, m_current, m_heldRowsLimit);
        return;
    }
    // Records placed here are not where the statement gives them: read again they would be
    // lost, so their pages stay.
    m_rows.evict(row, m_current, m_heldRowsLimit, [this](const QByteArray &record) { return m_addedKeys.contains(keyOf(record)); });
}

bool TQXDataset::placedHere(int row) const
{
    if (row == m_insertRow)
        return true;
    const QByteArray *record = m_rows.find(row);
    return record && !m_keyIndexes.isEmpty() && m_addedKeys.contains(keyOf(*record));
}

std::optional<int> TQXDataset::anchorFor(Direction direction, int row) const
{
    if (direction == Forward) {
        for (int k = row - 1; k >= 0; --k) {
            if (!m_rows.find(k))
                return std::nullopt;
            if (!placedHere(k))
                return k;
        }
        return -1;
    }
    if (m_statements[Reversed].isEmpty())
        return std::nullopt;
    for (int k = row; k < m_rowCount; ++k) {
        if (!m_rows.find(k))
            return std::nullopt;
        if (!placedHere(k))
            return k;
    }
    return m_countKnown ? std::optional<int>(-1) : std::nullopt;
}

std::optional<QList<QByteArray>> TQXDataset::readBeside(Direction direction, int anchor, int limit, bool *exhausted)
{
    const int extra = int(m_addedKeys.size());
    int read = 0;
    if (anchor < 0) {
        QList<QByteArray> rows = readStatement(direction, 0, limit, &read);
        if (exhausted)
            *exhausted = read < limit + extra;
        return rows;
    }
    // The anchor's place in reading order, were no record placed here: each placed record
    // (and one being inserted) moves it by at most one either way.
    const QByteArray key = keyOf(*m_rows.find(anchor));
    const int shown = direction == Forward ? databaseRow(anchor)
                                           : m_rowCount - (m_insertRow >= 0 ? 1 : 0) - 1 - databaseRow(anchor);
    const int margin = 2 * (extra + 1);
    const int offset = qMax(0, shown - margin);
    const int window = shown + margin - offset + 1 + limit;
    QList<QByteArray> page = readStatement(direction, offset, window, &read);
    qsizetype at = 0;
    while (at < page.size() && keyOf(page.at(at)) != key)
        ++at;
    if (at == page.size())
        return std::nullopt;
    if (exhausted)
        *exhausted = read < window + extra;
    return page.mid(at + 1, limit);
}

QList<QByteArray> TQXDataset::readStatement(Direction direction, int offset, int limit, int *read)
{
    // Records added here since the opening are shown where they were added; read again
    // where the statement now gives them they are left out, and as many rows more are read.
    const int extra = m_keyIndexes.isEmpty() ? 0 : int(m_addedKeys.size());
    const int asked = limit > INT_MAX - extra ? INT_MAX : limit + extra;
    QList<QByteArray> page;
    DatabaseEngine &db = engine();
    QSqlDatabase connection = db.database();
    int got = 0;
    if (!readSqlitePage(connection, direction, offset, asked, page, got)) {
        // The first rows from either end are read on every opening and every Ctrl+End: their
        // statements stay prepared on the server, which then skips parsing and planning them.
        const bool kept = offset == 0;
        got = readDriverPage(connection, StatementOrder::paged(serverStatement(connection, direction), m_limited, asked, offset), page, kept);
        // Columns known from an earlier opening that no longer hold: learnt again and read again.
        if (got < 0)
            got = readDriverPage(connection, StatementOrder::paged(serverStatement(connection, direction), m_limited, asked, offset), page, kept);
    }
    if (read)
        *read = got;
    if (!m_declaredBuilt) {
        buildDeclaredFields();
        m_declaredBuilt = true;
    }
    if (extra > 0) {
        page.removeIf([this](const QByteArray &record) { return m_addedKeys.contains(keyOf(record)); });
    }
    if (page.size() > limit)
        page.resize(limit);
    completePage(page);
    return page;
}

bool TQXDataset::readSqlitePage(const QSqlDatabase &connection, Direction direction, int offset, int limit,
                                QList<QByteArray> &page, int &read)
{
    // SQLite directly: text stays UTF-8 from the file to the row store, with no QVariant
    // per cell and no UTF-16 round trip.
    sqlite3 *handle = sqliteHandleOf(connection);
    if (!handle)
        return false;

    // The page clause goes on the statement itself. Should SQLite then choose to sort the
    // whole result where the statement alone reads an index in order, the statement is
    // stepped past the earlier rows instead; where both sort, the LIMIT (a top-N sort) is
    // the cheaper.
    const QString &statement = m_statements[direction];
    if (m_paging[direction] == Paging::Unchosen) {
        // The plans are asked once per connection and statement: a list reopened with the
        // same statement (each search, each refresh) does not pay for them again.
        // Either choice reads the right rows; only the speed depends on it.
        static QMutex mutex;
        static QHash<QPair<const void *, QString>, bool> stepped;
        const QPair<const void *, QString> key(handle, statement);
        QMutexLocker lock(&mutex);
        auto known = stepped.constFind(key);
        if (known == stepped.cend()) {
            const bool step = m_ordered && sortsWholeResult(handle, StatementOrder::paged(statement, m_limited, FirstPageSize, 0))
                && !sortsWholeResult(handle, statement);
            if (stepped.size() > 512)
                stepped.clear();
            known = stepped.insert(key, step);
        }
        m_paging[direction] = *known ? Paging::Step : Paging::Limit;
    }
    const bool step = m_paging[direction] == Paging::Step;
    const QString sql = step ? statement : StatementOrder::paged(statement, m_limited, limit, offset);
    // The first rows from either end are read on every opening and every Ctrl+End: their
    // statements stay prepared on the connection, reset after each read.
    DatabaseEngine &db = engine();
    const bool keep = offset == 0;
    auto *prepared = keep ? static_cast<sqlite3_stmt *>(db.keptStatement(sql)) : nullptr;
    bool inCache = prepared != nullptr;
    // However the read ends, a kept statement is reset (it holds no read of the file) and any
    // other is finalised.
    const auto done = qScopeGuard([&] {
        if (inCache)
            sqlite3_reset(prepared);
        else
            sqlite3_finalize(prepared);
    });
    const auto fail = [&] {
        const int code = sqlite3_extended_errcode(handle);
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        if (inCache) {
            db.forgetStatement(sql);
            prepared = nullptr;
            inCache = false;
        }
        db.raise(QSqlError(message, message, QSqlError::StatementError, QString::number(code)));
    };
    if (!prepared) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &prepared, nullptr) != SQLITE_OK)
            fail();
    }

    const int columns = sqlite3_column_count(prepared);
    int result = sqlite3_step(prepared);
    for (int skipped = 0; step && result == SQLITE_ROW && skipped < offset; ++skipped)
        result = sqlite3_step(prepared);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        fail();
    if (m_fields.empty()) {
        QStringList names;
        QList<TQXField::Type> types;
        for (int i = 0; i < columns; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(prepared, i));
            const char *declared = sqlite3_column_decltype(prepared, i);
            const int stored = result == SQLITE_ROW ? sqlite3_column_type(prepared, i) : SQLITE_NULL;
            types << typeOfDeclared(names.last(), declared ? QString::fromUtf8(declared) : QString(), stored);
        }
        buildFields(names, types);
    }

    read = 0;
    RowStore::Writer writer;
    for (; result == SQLITE_ROW && read < limit; result = read < limit ? sqlite3_step(prepared) : result) {
        ++read;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(prepared, i)) {
            case SQLITE_INTEGER: writer.addInteger(sqlite3_column_int64(prepared, i)); break;
            case SQLITE_FLOAT: writer.addDouble(sqlite3_column_double(prepared, i)); break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, i));
                writer.addUtf8(text, sqlite3_column_bytes(prepared, i));
                break;
            }
            case SQLITE_BLOB: {
                const auto *data = static_cast<const char *>(sqlite3_column_blob(prepared, i));
                writer.addBytes(QByteArray(data, sqlite3_column_bytes(prepared, i)));
                break;
            }
            default: writer.addNull(); break;
            }
        }
        page.append(writer.take());
    }
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        fail();
    if (keep && !inCache) {
        db.keepStatement(sql, prepared, finalizeSqliteStatement);
        inCache = true;
    }
    return true;
}

QString TQXDataset::serverStatement(const QSqlDatabase &connection, Direction direction)
{
    // The server gives rows that tie on every sort term in any order, and in another order
    // for each page: read a page at a time they would repeat or go missing. The record key
    // (or, without one, every column) ends the order, by position in the result. The
    // columns are learnt from an empty read when no row was read yet, unless this
    // connection gave them for the same statement before.
    const QString &statement = m_statements[direction];
    if (!m_ordered || m_limited || statement.isEmpty())
        return statement;
    if (m_fields.empty()) {
        if (const std::optional<QSqlRecord> known = ServerLayouts::find(ServerLayouts::keyOf(connection, m_statements[Forward]))) {
            buildDriverFields(*known);
        } else {
            QList<QByteArray> none;
            readDriverPage(connection, StatementOrder::paged(statement, m_limited, 0, 0), none);
        }
    }
    QList<int> positions;
    for (int index : std::as_const(m_keyIndexes))
        positions << index + 1;
    if (positions.isEmpty()) {
        for (int column = 0; column < m_statementColumns; ++column)
            positions << column + 1;
    }
    QString ordered = statement;
    for (int position : std::as_const(positions))
        ordered += QLatin1Char(',') + QString::number(position) + (direction == Reversed ? QStringLiteral(" DESC") : QString());
    return ordered;
}

int TQXDataset::readDriverPage(const QSqlDatabase &connection, const QString &sql, QList<QByteArray> &page, bool kept)
{
    // A page read after the server restarted is read again on a new connection.
    std::optional<QSqlQuery> own;
    if (!kept) {
        own.emplace(connection);
        own->setForwardOnly(true);
        engine().runIn(*own, sql);
    }
    QSqlQuery &query = kept ? engine().runPrepared(sql) : *own;
    const QString layoutKey = ServerLayouts::keyOf(connection, m_statements[Forward]);
    if (m_fields.empty()) {
        buildDriverFields(query.record());
        if (m_ordered && !m_limited)
            ServerLayouts::store(layoutKey, query.record());
    } else if (const std::optional<QSqlRecord> known = ServerLayouts::find(layoutKey);
               known && !sameColumns(*known, query.record())) {
        // The statement's columns changed since this connection last gave them (a table was
        // altered): the rows would land in the wrong fields. On the opening's first read the
        // columns are learnt again (-1: read again); later the list must be opened again.
        ServerLayouts::forget(layoutKey);
        query.finish();
        if (!m_declaredBuilt) {
            m_fields.clear();
            m_keyIndexes.clear();
            return -1;
        }
        const QString message = QStringLiteral("数据表的结构在读取过程中已改变，请重新打开");
        engine().raise(QSqlError(message, message, QSqlError::StatementError));
    }
    const int columns = m_statementColumns;
    RowStore::Writer writer;
    int read = 0;
    while (query.next()) {
        ++read;
        for (int i = 0; i < columns; ++i)
            writer.add(query.value(i));
        page.append(writer.take());
    }
    query.finish();
    return read;
}

void TQXDataset::buildDriverFields(const QSqlRecord &record)
{
    QStringList names;
    QList<TQXField::Type> types;
    for (int i = 0; i < record.count(); ++i) {
        // The server folds unquoted identifiers to lower case; the program's names are
        // upper case, as SQLite gives them back.
        const QString name = record.fieldName(i);
        names << (name == name.toLower() ? name.toUpper() : name);
        types << typeOf(record.field(i));
    }
    buildFields(names, types);
}

int TQXDataset::fetchMore()
{
    if (!canFetchMore())
        return 0;
    // Runs grow with the rows shown, so reading far down costs a few skips rather than
    // one per page.
    const int first = m_rowCount;
    const int limit = runLength(first);
    int read = 0;
    bool exhausted = false;
    std::optional<QList<QByteArray>> beside;
    if (!m_addedKeys.isEmpty()) {
        if (const std::optional<int> anchor = anchorFor(Forward, first))
            beside = readBeside(Forward, *anchor, limit, &exhausted);
    }
    QList<QByteArray> rows;
    if (beside) {
        rows = std::move(*beside);
    } else {
        rows = readStatement(Forward, databaseRow(first), limit, &read);
        exhausted = read < limit + (m_keyIndexes.isEmpty() ? 0 : int(m_addedKeys.size()));
    }
    if (exhausted) {
        m_countKnown = true;
        if (m_counter)
            m_counter->cancel();
    }
    const int added = int(rows.size());
    if (added > 0) {
        emit rowsInsertStarted(first, first + added - 1);
        m_rows.store(first, std::move(rows));
        m_rowCount += added;
        m_decodedRow = -1;
        emit rowsInsertFinished();
        evictAround(first);
    }
    return added;
}

void TQXDataset::fetchAll()
{
    learnRowCount();
}
