/*
 * Holds the rows of one SQL statement as encoded byte records, with a cursor, an edit buffer, and
 * declared look-up and calculated fields that follow the statement's columns. Look-up names are
 * read in batches for each page of records and cached by key. The cache survives a reopening while
 * the database's data stamp stays the same. Calculations see a row through TQXRowValues, which
 * gives typed values by field name. Edits run through m_buffer: startInsert() or startEdit() fills
 * it, setFieldValue() converts a value and refreshes the look-ups and calculations that depend on
 * it, and commitBuffer() or discardBuffer() ends the edit. Signals report state, current-row, row
 * and field changes.
 */
#include "tqxdataset.h"

#include "apperror.h"
#include "schemadefinition.h"
#include "sqliteapi.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>
#include <cstring>
#include <sqlite3.h>

// The main database is used until m_databaseName is changed.
TQXDataset::TQXDataset(QObject *parent) : QObject(parent), m_databaseName(MainDatabaseName) {}

TQXDataset::~TQXDataset() = default;

DatabaseEngine &TQXDataset::engine() const
{
    return DatabaseEngine::byName(m_databaseName);
}

void TQXDataset::setSql(const QString &sql)
{
    // An open dataset is closed first, so no rows of the old statement are kept under the new
    // text. The statement is not run here.
    if (m_state != State::Inactive)
        close();
    m_sql = sql;
}

void TQXDataset::setState(State state)
{
    // Emits stateChanged only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

QString TQXDataset::subquery() const
{
    // Trailing semicolons are dropped so the statement can be nested. "SELECT * FROM t;;" becomes
    // "(SELECT * FROM t) AS QX_RESULT".
    QString statement = m_sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    return QStringLiteral("(") + statement + QLatin1Char(')') + QStringLiteral(" AS QX_RESULT");
}

QVariant TQXDataset::storedForm(TQXField::Type type, const QVariant &value)
{
    // Rows keep dates as the ISO text the database gives ('2006-08-31'); a field reads it
    // as a QDate. Text that is no such date stays as it is.
    if (type != TQXField::Type::Date)
        return value;
    // Only Date fields are converted: a QDateTime loses its time part. Only a ten-character text
    // with dashes at positions 4 and 7 and digits elsewhere can become a QDate. A month or day out
    // of range gives an invalid date, and the text is returned unchanged.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return value;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return value;
            parts[part] = parts[part] * 10 + (c.unicode() - '0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? QVariant(date) : value;
}

// ---- Look-up and calculated fields ----------------------------------------------------------

void TQXDataset::addLookupField(const QString &fieldName, const QString &keyField, const QString &table,
                                const QString &keyColumn, const QString &nameColumn)
{
    // Only recorded here; the field itself is created by buildDeclaredFields().
    m_lookupDefinitions.push_back({fieldName, keyField, table, keyColumn, nameColumn});
}

void TQXDataset::addCalculatedField(const QString &fieldName, TQXField::Type type, Calculation calculate)
{
    m_calculatedDefinitions.push_back({fieldName, type, std::move(calculate)});
}

// Moves each live look-up's name cache into the slot of its definition, so the next build can hand
// it back. The resize covers definitions added since the last build.
void TQXDataset::keepLookupNames()
{
    if (m_keptNames.size() < m_lookupDefinitions.size())
        m_keptNames.resize(m_lookupDefinitions.size());
    for (Lookup &lookup : m_lookups)
        m_keptNames[lookup.definition] = std::move(lookup.names);
    m_lookups.clear();
}

void TQXDataset::buildDeclaredFields()
{
    // The caches are parked before m_lookups is rebuilt below.
    keepLookupNames();
    m_calculated.clear();
    // Names read before the database was last written are read again; a list opened again
    // over an unchanged database (each refresh, each search) reads only keys not met yet.
    const std::optional<DataStamp> stamp = m_lookupDefinitions.empty() ? std::nullopt : engine().dataStamp();
    if (!stamp || stamp != m_keptNamesStamp)
        m_keptNames.clear();
    m_keptNames.resize(m_lookupDefinitions.size());
    m_keptNamesStamp = stamp;
    // The field a declaration names: the statement's column of that name, or a new field.
    const auto declaredField = [this](const QString &name, TQXField::Type type, TQXField::Kind kind, bool &fromStatement) {
        TQXField *own = findField(name);
        fromStatement = own && own->index() < m_statementColumns;
        if (!own) {
            m_fields.push_back(std::make_unique<TQXField>(*this, fieldCount(), name, type));
            own = m_fields.back().get();
        }
        own->setKind(kind);
        return own->index();
    };
    for (size_t i = 0; i < m_lookupDefinitions.size(); ++i) {
        const LookupDefinition &definition = m_lookupDefinitions[i];
        const TQXField *key = findField(definition.keyField);
        // The key of a look-up must be one of the statement's columns; a declared field is
        // refused.
        if (!key || key->index() >= m_statementColumns)
            throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), definition.keyField));
        bool fromStatement = false;
        const int field = declaredField(definition.fieldName, TQXField::Type::Text, TQXField::Kind::Lookup, fromStatement);
        m_lookups.push_back(Lookup{i, field, key->index(), fromStatement, std::move(m_keptNames[i])});
    }
    for (size_t i = 0; i < m_calculatedDefinitions.size(); ++i) {
        const CalculatedDefinition &definition = m_calculatedDefinitions[i];
        bool fromStatement = false;
        const int field = declaredField(definition.fieldName, definition.type, TQXField::Kind::Calculated, fromStatement);
        m_calculated.push_back(Calculated{i, field, fromStatement});
    }
}

// Reads names for up to 500 keys per statement. Each key of a chunk is first cached as a null
// name, so a key without a record is not asked for again; the rows found then replace those
// entries.
void TQXDataset::readNames(Lookup &lookup, const QList<QByteArray> &keys)
{
    // One statement for the keys of a page; a key without a row is remembered as such.
    const LookupDefinition &definition = m_lookupDefinitions[lookup.definition];
    constexpr qsizetype Chunk = 500;
    RowStore::Writer writer;
    for (qsizetype start = 0; start < keys.size(); start += Chunk) {
        const QList<QByteArray> chunk = keys.mid(start, Chunk);
        QStringList markers(chunk.size(), QStringLiteral("?"));
        const QString sql = QStringLiteral("SELECT ") + definition.keyColumn + QLatin1Char(',') + definition.nameColumn
            + QStringLiteral(" FROM ") + definition.table + QStringLiteral(" WHERE ") + definition.keyColumn
            + QStringLiteral(" IN (") + markers.join(QLatin1Char(',')) + QLatin1Char(')');
        for (const QByteArray &key : chunk) {
            writer.addNull();
            lookup.names.insert(key, writer.take());
        }
        if (sqlite3 *handle = sqliteHandleOf(engine().database())) {
            // SQLite directly: keys and names stay UTF-8.
            sqlite3_stmt *statement = nullptr;
            const QByteArray utf8 = sql.toUtf8();
            if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
                const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
                engine().raise(QSqlError(message, message, QSqlError::StatementError));
            }
            for (int i = 0; i < chunk.size(); ++i)
                sqlite3_bind_text(statement, i + 1, chunk.at(i).constData(), int(chunk.at(i).size()), SQLITE_STATIC);
            int step = sqlite3_step(statement);
            for (; step == SQLITE_ROW; step = sqlite3_step(statement)) {
                const auto *key = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
                if (name)
                    writer.addUtf8(name, sqlite3_column_bytes(statement, 1));
                else
                    writer.addNull();
                // A null key column is cached under an empty key.
                lookup.names.insert(QByteArray(key ? key : "", sqlite3_column_bytes(statement, 0)), writer.take());
            }
            sqlite3_finalize(statement);
            // The step loop ends on SQLITE_DONE or an error code. The statement is finalized
            // before any error is raised.
            if (step != SQLITE_DONE) {
                const QString message = QString::fromUtf8(sqlite3_errstr(step));
                engine().raise(QSqlError(message, message, QSqlError::StatementError, QString::number(step)));
            }
        } else {
            // Other drivers get the keys as text. The names are converted to Text cells, and the
            // keys are turned back to UTF-8 to match the cache.
            QVariantList values;
            for (const QByteArray &key : chunk)
                values << QString::fromUtf8(key);
            QSqlQuery query = engine().run(sql, values);
            while (query.next()) {
                writer.add(TQXField::convert(TQXField::Type::Text, query.value(1)));
                lookup.names.insert(TQXField::text(query.value(0)).toUtf8(), writer.take());
            }
        }
    }
}

QByteArray TQXDataset::lookupCell(Lookup &lookup, const QByteArray &key, bool fresh)
{
    // An empty key gives a null name without a query or a cache entry. fresh drops the cached
    // entry so the name is read again.
    if (key.isEmpty()) {
        RowStore::Writer writer;
        writer.addNull();
        return writer.take();
    }
    if (fresh)
        lookup.names.remove(key);
    if (!lookup.names.contains(key))
        readNames(lookup, {key});
    return lookup.names.value(key);
}

QVariant TQXDataset::lookupName(Lookup &lookup, const QVariant &key, bool fresh)
{
    return RowStore::cell(lookupCell(lookup, TQXField::text(key).toUtf8(), fresh), 0);
}

// Evaluates each calculated definition over the row, converts the result to its declared type, and
// writes it only when the type or the value differs. Returns the indexes that changed, which
// refreshBuffer() turns into fieldChanged signals.
QList<int> TQXDataset::calculate(QVariantList &values, bool statementOnes) const
{
    QList<int> changed;
    const TQXRowValues row(*this, values);
    for (const Calculated &calculated : m_calculated) {
        if (calculated.fromStatement && !statementOnes)
            continue;
        const CalculatedDefinition &definition = m_calculatedDefinitions[calculated.definition];
        const QVariant value = TQXField::convert(definition.type, definition.calculate(row));
        QVariant &held = values[calculated.field];
        if (held.typeId() == value.typeId() && held == value)
            continue;
        held = value;
        changed << calculated.field;
    }
    return changed;
}

// First collects every row's key for each look-up, including empty keys, so that keys[i][row]
// lines up with the page. The distinct uncached keys are then read in one readNames() call. Next,
// each record gets the declared fields from m_statementColumns onward appended.
void TQXDataset::completePage(QList<QByteArray> &page)
{
    if (m_lookups.empty() && m_calculated.empty())
        return;
    // The keys of the page each look-up has no name for yet, read in one statement.
    QList<QList<QByteArray>> keys(qsizetype(m_lookups.size()));
    for (size_t i = 0; i < m_lookups.size(); ++i) {
        Lookup &lookup = m_lookups[i];
        QList<QByteArray> missing;
        QSet<QByteArray> asked;
        for (const QByteArray &record : std::as_const(page)) {
            const QByteArray key = RowStore::cellText(record, lookup.keyField);
            keys[qsizetype(i)] << key;
            if (!key.isEmpty() && !lookup.names.contains(key) && !asked.contains(key)) {
                asked.insert(key);
                missing << key;
            }
        }
        if (!missing.isEmpty())
            readNames(lookup, missing);
    }
    RowStore::Writer writer;
    for (qsizetype row = 0; row < page.size(); ++row) {
        QByteArray &record = page[row];
        // Without calculated fields, the declared fields are only the look-ups, created in
        // m_lookups order. Their cached encoded cells can therefore be appended without decoding
        // the record.
        if (m_calculated.empty()) {
            // Look-ups alone: their names are kept encoded and appended as they are.
            for (size_t i = 0; i < m_lookups.size(); ++i) {
                if (!m_lookups[i].fromStatement)
                    record.append(lookupCell(m_lookups[i], keys.at(qsizetype(i)).at(row), false));
            }
            continue;
        }
        QVariantList values = RowStore::decode(record);
        values.resize(fieldCount());
        for (size_t i = 0; i < m_lookups.size(); ++i) {
            if (!m_lookups[i].fromStatement)
                values[m_lookups[i].field] = RowStore::cell(lookupCell(m_lookups[i], keys.at(qsizetype(i)).at(row), false), 0);
        }
        // Calculated fields taken from the statement keep the statement's value on pages.
        calculate(values, false);
        for (int i = m_statementColumns; i < fieldCount(); ++i)
            writer.add(values.at(i));
        record.append(writer.take());
    }
}

// After a buffer field changes, re-reads the name of each look-up keyed on it, bypassing the
// cache, and signals a name that differs. Then every calculated field is recomputed, including
// those from the statement.
void TQXDataset::refreshBuffer(int changedField)
{
    for (Lookup &lookup : m_lookups) {
        if (lookup.keyField != changedField)
            continue;
        const QVariant name = lookupName(lookup, m_buffer.at(changedField), true);
        QVariant &held = m_buffer[lookup.field];
        if (held.typeId() == name.typeId() && held == name)
            continue;
        held = name;
        emit fieldChanged(field(lookup.field).fieldName());
    }
    // A calculated field written directly keeps its value until another value changes.
    if (field(changedField).kind() == TQXField::Kind::Calculated)
        return;
    for (int index : calculate(m_buffer, true))
        emit fieldChanged(field(index).fieldName());
}

QVariant TQXRowValues::value(const QString &fieldName) const
{
    const TQXField *field = m_dataset.findField(fieldName);
    // An unknown field gives an invalid QVariant. Date fields read as QDate through storedForm.
    return field ? TQXDataset::storedForm(field->dataType(), m_values.value(field->index())) : QVariant();
}

QString TQXRowValues::text(const QString &fieldName) const
{
    return TQXField::text(value(fieldName));
}

double TQXRowValues::number(const QString &fieldName) const
{
    const QVariant held = value(fieldName);
    double number = 0;
    if (held.typeId() == QMetaType::QString)
        return TQXField::parseNumber(held.toString(), &number) ? number : 0.0;
    return held.toDouble();
}

// ---- Fields, rows and cursor -------------------------------------------------------------

TQXField *TQXDataset::findField(const QString &name) const
{
    // A linear search ignoring case; the first field of the name wins.
    for (const auto &field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

TQXField &TQXDataset::fieldByName(const QString &name) const
{
    if (TQXField *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QVariant TQXDataset::fieldValue(int index) const
{
    // The buffer already holds typed values (startEdit converts them); a stored row is converted
    // here. Without a current row the result is invalid.
    if (isEditing())
        return m_buffer.value(index);
    return m_current >= 0 ? storedForm(field(index).dataType(), rowValues(m_current).value(index)) : QVariant();
}

void TQXDataset::setFieldValue(int index, const QVariant &value)
{
    if (!isEditing())
        throw DatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const QVariant converted = TQXField::convert(field(index).dataType(), value);
    if (m_buffer[index].typeId() == converted.typeId() && m_buffer[index] == converted)
        return;
    m_buffer[index] = converted;
    emit fieldChanged(field(index).fieldName());
    refreshBuffer(index);
    emit rowChanged(m_current);
}

QVariant TQXDataset::value(int row, int column) const
{
    // Values in stored form; the buffer stands in for the current row during an edit.
    if (isEditing() && row == m_current)
        return m_buffer.value(column);
    if (row < 0 || row >= m_rowCount)
        return QVariant();
    return rowValues(row).value(column);
}

QVariant TQXDataset::typedValue(int row, int column) const
{
    if (column < 0 || column >= fieldCount())
        return QVariant();
    return storedForm(field(column).dataType(), value(row, column));
}

QVariantList TQXDataset::currentValues() const
{
    if (isEditing())
        return m_buffer;
    // Padded to fieldCount; all nulls when there is no current row.
    if (m_current < 0)
        return QVariantList(fieldCount());
    QVariantList values = rowValues(m_current);
    values.resize(fieldCount());
    return values;
}

bool TQXDataset::isEmpty()
{
    if (m_state == State::Inactive)
        return true;
    // Reads the first page when nothing is loaded yet. The placeholder row of an insert does not
    // count.
    if (m_rowCount == 0 && canFetchMore())
        fetchMore();
    return m_rowCount - (m_state == State::Insert ? 1 : 0) == 0;
}

void TQXDataset::setCurrent(int row, bool notify)
{
    m_current = row;
    m_bof = m_eof = false;
    emit currentRowChanged(row);
    // AfterScroll is skipped while the dataset opens or when notify is false. Moving clears both
    // ends.
    if (notify && !m_opening && AfterScroll)
        AfterScroll();
}

void TQXDataset::moveTo(int row)
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
    if (isEditing())
        throw DatabaseError(QStringLiteral("%1: Cannot move while a record is being edited").arg(objectName()));
    // A row just past those shown reads on; one farther away waits for the row count.
    if (row >= m_rowCount && canFetchMore() && row < m_rowCount + PageSize)
        fetchMore();
    if (row >= m_rowCount && canFetchMore())
        learnRowCount();
    if (m_rowCount == 0) {
        m_bof = m_eof = true;
        return;
    }
    row = qBound(0, row, m_rowCount - 1);
    recordAt(row);
    if (row != m_current)
        setCurrent(row, true);
    else
        m_bof = m_eof = false;
}

void TQXDataset::first()
{
    moveTo(0);
    // Set after moveTo(), which clears both ends.
    m_bof = true;
}

void TQXDataset::last()
{
    learnRowCount();
    moveTo(m_rowCount - 1);
    m_eof = true;
}

void TQXDataset::next()
{
    const int before = m_current;
    // When the clamped move stays on the last row, the cursor is at the end.
    moveTo(m_current + 1);
    if (m_current == before)
        m_eof = true;
}

void TQXDataset::prior()
{
    const int before = m_current;
    // Never moves below row 0. Staying on row 0 sets bof.
    moveTo(qMax(0, m_current - 1));
    if (m_current == before)
        m_bof = true;
}

int TQXDataset::recordCount()
{
    if (m_state == State::Inactive)
        return 0;
    learnRowCount();
    // Learns the full count; the placeholder row of an insert is left out.
    return m_rowCount - (m_state == State::Insert ? 1 : 0);
}

QList<double> TQXDataset::sums(const QStringList &fieldNames)
{
    if (m_state == State::Inactive || fieldNames.isEmpty())
        return QList<double>(fieldNames.size(), 0.0);
    QStringList parts;
    for (const QString &name : fieldNames)
        parts << QStringLiteral("COALESCE(SUM(%1),0)").arg(fieldByName(name).fieldName());
    QSqlQuery query = engine().run(QStringLiteral("SELECT ") + parts.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + subquery());
    const bool found = query.next();
    QList<double> result;
    for (int i = 0; i < fieldNames.size(); ++i)
        result << (found ? query.value(i).toDouble() : 0.0);
    return result;
}

QStringList TQXDataset::oldValues() const
{
    QStringList texts;
    for (const QVariant &value : m_old)
        texts << TQXField::text(value);
    return texts;
}

// ---- Edit buffer ---------------------------------------------------------------------------

void TQXDataset::startInsert()
{
    // Inserts after the current row, or at row 0 when there are none. The buffer starts as nulls
    // with the calculated values applied, and m_old matches it. A placeholder record is encoded
    // into the row list so views show it, and m_insertRow remembers it.
    const int row = m_rowCount == 0 ? 0 : m_current + 1;
    m_buffer = QVariantList(fieldCount());
    calculate(m_buffer, true);
    m_old = m_buffer;
    emit rowsInsertStarted(row, row);
    m_rows.insert(row, RowStore::encode(m_buffer));
    // Row indexes shift, so the cached decoded row is dropped.
    m_decodedRow = -1;
    ++m_rowCount;
    m_insertRow = row;
    emit rowsInsertFinished();
    m_current = row;
    m_bof = m_eof = false;
    setState(State::Insert);
    emit currentRowChanged(row);
}

void TQXDataset::startEdit()
{
    // m_old keeps the values as stored, and the buffer takes the typed forms.
    m_old = currentValues();
    m_buffer = m_old;
    for (int i = 0; i < m_buffer.size() && i < fieldCount(); ++i)
        m_buffer[i] = storedForm(field(i).dataType(), m_buffer[i]);
    setState(State::Edit);
}

// Writes the values the database stored into the current row. A look-up whose key text differs
// from the buffer's key text has its name read again, and the calculated fields are recomputed. An
// insert ends its placeholder and refreshes the row count.
void TQXDataset::commitBuffer(const QVariantList &stored)
{
    const bool inserted = m_state == State::Insert;
    // Names follow a key the write changed (a generated or normalised one).
    QVariantList values = stored;
    for (Lookup &lookup : m_lookups) {
        if (TQXField::text(values.value(lookup.keyField)) != TQXField::text(m_buffer.value(lookup.keyField)))
            values[lookup.field] = lookupName(lookup, values.at(lookup.keyField), true);
    }
    calculate(values, true);
    const QByteArray record = RowStore::encode(values);
    m_rows.replace(m_current, record);
    m_decodedRow = -1;
    if (inserted) {
        m_insertRow = -1;
        recountIfCounting();
    }
    // The database gives the record now, where its values sort it; it stays shown where it
    // was, and pages read later leave it out. A changed record of a list wholly held is
    // never read again.
    if (!m_keyIndexes.isEmpty() && (inserted || !m_holdsEveryRow))
        m_addedKeys.insert(keyOf(record));
    m_buffer.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
}

void TQXDataset::discardBuffer()
{
    // An insert drops its placeholder row and moves the cursor to the row before it (row 0, or -1
    // when the list is empty). An edit only drops the buffer, and in Browse state nothing happens.
    if (m_state == State::Insert) {
        const int row = m_current;
        emit rowsRemoveStarted(row, row);
        m_rows.remove(row);
        m_decodedRow = -1;
        --m_rowCount;
        m_insertRow = -1;
        emit rowsRemoveFinished();
        m_buffer.clear();
        // The current row is valid again before anyone hears of the state change.
        m_current = m_rowCount == 0 ? -1 : qMax(0, row - 1);
        setState(State::Browse);
        setCurrent(m_current, true);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        setState(State::Browse);
        emit rowChanged(m_current);
    }
}

void TQXDataset::removeCurrentRow()
{
    const int row = m_current;
    if (row < 0)
        return;
    // Forgets the record's key, so pages read later no longer leave out a record with that key.
    if (!m_keyIndexes.isEmpty()) {
        if (const QByteArray *record = m_rows.find(row))
            m_addedKeys.remove(keyOf(*record));
    }
    emit rowsRemoveStarted(row, row);
    m_rows.remove(row);
    m_decodedRow = -1;
    --m_rowCount;
    emit rowsRemoveFinished();
    recountIfCounting();
    // Reads on when the last loaded row is gone. The cursor keeps its index, or moves to the new
    // last row.
    if (m_rowCount == 0 && canFetchMore())
        fetchMore();
    setCurrent(m_rowCount == 0 ? -1 : qMin(row, m_rowCount - 1), true);
    if (m_rowCount == 0)
        m_bof = m_eof = true;
}
