/*
 * Turns one edited, new or deleted record into SQL against a single table and runs it through the
 * engine. Key conditions are written as literals taken from the modify statement's WHERE part. The
 * SET part and the insert, modify and delete statements are rewritten to positional form and bound
 * with values converted by storedValue. update adds a check on every non-key table column the
 * record read, comparing it with its old value, and reads the stored row first only when a SET
 * parameter is not a field of the record. update, insert and applyModify call checkWidths before
 * their statement runs.
 */
#include "recordwriter.h"

#include "apperror.h"
#include "databaseengine.h"
#include "engineerror.h"
#include "gbkwidth.h"
#include "schemadefinition.h"
#include "sqldialect.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>

namespace {

// Parameter prefix that makes bind take a field's old value instead of its current one. It is
// matched case-insensitively, so a lower-case old_ prefix works too.
const QString OldPrefix = QStringLiteral("OLD_");

bool containsName(const QStringList &names, const QString &name)
{
    // Case-insensitive because record names, catalogue names and the upper-cased key columns may
    // differ in case.
    return names.contains(name, Qt::CaseInsensitive);
}

// The value an old-value condition compares with: exactly what was read.
QVariant comparedValue(const QVariant &value)
{
    // Dates become ISO text, the same form storedValue writes dates in; any other value passes
    // through unchanged.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value;
}

} // namespace

// Linear scan; when a name appears twice, the first position wins.
int RecordValues::indexOf(const QString &name) const
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

RecordWriter::RecordWriter(DatabaseEngine &engine, QString table, UpdateStatements statements)
    : m_engine(engine), m_table(std::move(table)), m_statements(std::move(statements))
{
}

// A null date is handed to the dialect as an invalid QDate. Text that parses as an ISO date
// becomes a dialect date, and other text is quoted. Number and Integer fields holding strings
// become quoted text instead of failing.
QString RecordWriter::literal(const QVariant &value, TQXField::Type type, const SqlDialect &dialect)
{
    const bool textual = value.typeId() == QMetaType::QString;
    switch (type) {
    case TQXField::Type::Date: {
        if (value.typeId() == QMetaType::QDate || value.isNull())
            return dialect.date(value.toDate());
        const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
        return date.isValid() ? dialect.date(date) : sqlText(value.toString());
    }
    case TQXField::Type::Number:
        if (value.isNull())
            return QStringLiteral("NULL");
        if (textual)
            return sqlText(value.toString());
        // Uses the shortest digits that read back to the same double, so 0.1 gives "0.1" rather
        // than seventeen significant digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case TQXField::Type::Integer:
        if (value.isNull())
            return QStringLiteral("NULL");
        if (textual)
            return sqlText(value.toString());
        return QString::number(value.toLongLong());
    case TQXField::Type::Text:
        break;
    }
    // Only Text fields reach this point; they become quoted text of the field's text form.
    return sqlText(TQXField::text(value));
}

namespace {

// The terms of a modify statement's where part, in order: the text up to and including
// each "=" (as written, upper case) and the column before it.
struct KeyTerm
{
    QString head;
    QString column;
};

// Upper-casing makes the WHERE search case-blind, so heads come out upper case. Each term runs to
// the next "=", and the part after it is skipped up to " AND " or, only when no AND follows, " OR
// ". Example: "where Id = :ID and Code=:CODE" gives heads "ID =" and "CODE=" with columns ID and
// CODE.
QList<KeyTerm> keyTerms(const QStringList &modifySql)
{
    QString joined;
    for (const QString &line : modifySql)
        joined += QLatin1Char(' ') + line;
    joined = joined.toUpper();
    const qsizetype where = joined.indexOf(QLatin1String(" WHERE "));
    QList<KeyTerm> terms;
    if (where < 0)
        return terms;
    // Adding 7 skips the " WHERE " marker itself.
    QString rest = joined.mid(where + 7);
    for (;;) {
        const qsizetype equals = rest.indexOf(QLatin1Char('='));
        if (equals < 0)
            break;
        terms.append({rest.left(equals + 1), rest.left(equals).trimmed()});
        const QString after = rest.mid(equals + 1);
        qsizetype next = after.indexOf(QLatin1String(" AND "));
        // These skip lengths are the sizes of " AND " and " OR ".
        qsizetype skip = 5;
        if (next < 0) {
            next = after.indexOf(QLatin1String(" OR "));
            skip = 4;
        }
        if (next < 0)
            break;
        rest = after.mid(next + skip);
    }
    return terms;
}

} // namespace

// Returns upper-case names in term order, or an empty list when the statement has no WHERE.
QStringList RecordWriter::keyColumns(const QStringList &modifySql)
{
    QStringList columns;
    for (const KeyTerm &term : keyTerms(modifySql))
        columns << term.column;
    return columns;
}

// Each head keeps the statement's operator and spacing and is followed by the field's literal.
// Terms are joined by AND even where the statement used OR. Example: head "ID =" and an old
// Integer value 7 give "ID =7". Throws DatabaseError when a key column is not a field of the
// record.
QString RecordWriter::keyCondition(const QStringList &modifySql, const RecordValues &record, bool fromOld,
                                   const SqlDialect &dialect)
{
    QString condition;
    for (const KeyTerm &term : keyTerms(modifySql)) {
        const int index = record.indexOf(term.column);
        if (index < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(term.column));
        const QVariant value = fromOld ? record.old.value(index) : record.current.value(index);
        if (!condition.isEmpty())
            condition += QLatin1String(" AND ");
        condition += term.head + literal(value, record.types.at(index), dialect);
    }
    return condition;
}

// Null values and empty strings turn into NULL before any type check, whatever the field type.
QVariant RecordWriter::storedValue(const QVariant &value, TQXField::Type type, const QString &name)
{
    if (value.isNull())
        return QVariant();
    const bool textual = value.typeId() == QMetaType::QString;
    if (textual && value.toString().isEmpty())
        return QVariant();
    switch (type) {
    case TQXField::Type::Date:
        // A date field must already hold a QDate; any non-empty string raises ConvertError.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        throw ConvertError(QStringLiteral("'%1' is not a valid date (%2)").arg(value.toString(), name));
    case TQXField::Type::Number:
    case TQXField::Type::Integer:
        if (textual)
            throw ConvertError(QStringLiteral("'%1' is not a valid number (%2)").arg(value.toString(), name));
        // Non-string numbers are converted to qint64 for Integer fields and to double otherwise.
        return type == TQXField::Type::Integer ? QVariant::fromValue(value.toLongLong()) : QVariant(value.toDouble());
    case TQXField::Type::Text:
        break;
    }
    return TQXField::text(value);
}

// Fills the cache on the first call: the column names, plus the widths of TEXT columns with a
// positive width, keyed by upper-case name. An empty list marks the cache as unfilled, so a table
// reporting no columns is queried again on every call.
QStringList RecordWriter::tableColumns()
{
    if (m_tableColumns.isEmpty()) {
        for (const ColumnInfo &column : m_engine.columns(m_table)) {
            m_tableColumns << column.name;
            if (column.type == QLatin1String("TEXT") && column.width > 0)
                m_widths.insert(column.name.toUpper(), column.width);
        }
    }
    return m_tableColumns;
}

int RecordWriter::declaredWidth(const QString &column)
{
    // The program's tables carry their widths in the schema; only a table outside it costs
    // a look at the engine's catalogue (once per writer).
    if (SchemaDefinition::shipped().table(m_table)) {
        const SchemaColumn *declared = SchemaDefinition::shipped().column(m_table, column);
        return declared && declared->type == QLatin1String("TEXT") ? declared->width : 0;
    }
    tableColumns();
    // A column missing from m_widths gives 0, which checkWidths treats as no limit.
    return m_widths.value(column.toUpper());
}

// Only Text fields with a positive declared width are measured. Null values are skipped, and with
// changedOnly so are values equal to their old ones. A record without old values counts every
// value as changed.
void RecordWriter::checkWidths(const RecordValues &record, bool changedOnly)
{
    for (int i = 0; i < record.names.size(); ++i) {
        if (record.types.at(i) != TQXField::Type::Text)
            continue;
        const int width = declaredWidth(record.names.at(i));
        if (width <= 0)
            continue;
        const QVariant &value = record.current.at(i);
        if (value.isNull() || (changedOnly && value == record.old.value(i)))
            continue;
        const int used = gbkWidth(TQXField::text(value));
        if (used > width)
            throw EngineError(EngineCondition::TooLarge, QStringLiteral("%1.%2: a value of width %3 does not fit width %4")
                                                             .arg(m_table, record.names.at(i)).arg(used).arg(width));
    }
}

// Parameters are handled in statement order. An OLD_ name that is a field binds its old value.
// Otherwise a field binds its converted current value, a column of the stored row binds what the
// table holds, and anything else binds null. An OLD_ name with no matching field falls through and
// is looked up whole.
QVariantList RecordWriter::bind(const PositionalStatement &statement, const RecordValues &record,
                                const std::optional<QSqlRecord> &stored) const
{
    QVariantList values;
    for (const QString &parameter : statement.parameters) {
        if (parameter.startsWith(OldPrefix, Qt::CaseInsensitive)) {
            const int index = record.indexOf(parameter.mid(OldPrefix.size()));
            if (index >= 0) {
                values << comparedValue(record.old.value(index));
                continue;
            }
        }
        const int index = record.indexOf(parameter);
        if (index >= 0)
            values << storedValue(record.current.value(index), record.types.at(index), record.names.at(index));
        else if (stored && stored->indexOf(parameter) >= 0)
            values << stored->value(parameter);
        else
            values << QVariant();
    }
    return values;
}

int RecordWriter::update(const RecordValues &record, const QString &keyCondition)
{
    checkWidths(record, true);
    const QString modify = m_statements.ModifySQL.join(QLatin1Char('\n'));
    // A negative position means there is no WHERE, and the whole statement is the SET part. The
    // statement's own WHERE is replaced by keyCondition.
    const qsizetype where = wherePosition(modify);
    const PositionalStatement set = toPositional(where < 0 ? modify : modify.left(where));

    // Columns the query did not read keep what the table holds.
    std::optional<QSqlRecord> stored;
    // Reads the row once, and only if some SET parameter is not a field of the record. If the key
    // finds no row, stored stays empty and such parameters bind null.
    for (const QString &parameter : set.parameters) {
        if (record.indexOf(parameter) < 0) {
            stored = read(keyCondition);
            break;
        }
    }

    QVariantList values = bind(set, record, stored);
    QString sql = set.sql.trimmed() + QStringLiteral(" WHERE ") + keyCondition;
    const QStringList keys = keyColumns(m_statements.ModifySQL);
    const QStringList columns = tableColumns();
    // Adds one check per field that is a table column and not a key column. A null old value uses
    // IS NULL, because "= NULL" matches nothing. Otherwise "= ?" binds the old value after the SET
    // values, in marker order.
    for (int i = 0; i < record.names.size(); ++i) {
        const QString &name = record.names.at(i);
        if (!containsName(columns, name) || containsName(keys, name))
            continue;
        const QVariant old = record.old.value(i);
        if (old.isNull()) {
            sql += QStringLiteral(" AND ") + name + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + name + QStringLiteral(" = ?");
            values << comparedValue(old);
        }
    }
    // A result of zero means the key or some checked column no longer matches.
    return m_engine.run(sql, values).numRowsAffected();
}

void RecordWriter::insert(const RecordValues &record)
{
    // Every value is checked, since a new record has nothing old.
    checkWidths(record, false);
    if (!m_statements.InsertSQL.isEmpty()) {
        const PositionalStatement statement = toPositional(m_statements.InsertSQL.join(QLatin1Char('\n')));
        // Binding uses current values only; no stored row is read.
        m_engine.run(statement.sql, bind(statement, record, std::nullopt));
        return;
    }
    QStringList names;
    QStringList markers;
    QVariantList values;
    const QStringList columns = tableColumns();
    // Fields that are not table columns are dropped; each remaining field gets one marker and its
    // converted value.
    for (int i = 0; i < record.names.size(); ++i) {
        if (!containsName(columns, record.names.at(i)))
            continue;
        names << record.names.at(i);
        markers << QStringLiteral("?");
        values << storedValue(record.current.value(i), record.types.at(i), record.names.at(i));
    }
    m_engine.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(QLatin1Char(',')), markers.join(QLatin1Char(','))),
                 values);
}

int RecordWriter::remove(const QString &keyCondition)
{
    // The condition is spliced in as given, with no binding, so it must already be literal SQL
    // such as keyCondition's output.
    return m_engine.run(QStringLiteral("DELETE FROM ") + m_table + QStringLiteral("  WHERE ") + keyCondition).numRowsAffected();
}

bool RecordWriter::exists(const QString &keyCondition)
{
    QSqlQuery query = m_engine.run(QStringLiteral("SELECT COUNT(*) FROM ") + m_table + QStringLiteral("  WHERE ") + keyCondition);
    // Returns false when the count query yields no row.
    return query.next() && query.value(0).toLongLong() > 0;
}

std::optional<QSqlRecord> RecordWriter::read(const QString &condition)
{
    QSqlQuery query = m_engine.run(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral("  WHERE ") + condition);
    if (!query.next())
        return std::nullopt;
    // Only the first matching row is returned.
    return query.record();
}

int RecordWriter::applyModify(const RecordValues &record)
{
    checkWidths(record, true);
    // Unlike update, the whole statement is bound, including its own WHERE. OLD_ parameters
    // therefore carry the key, and no column checks or stored-row reads are added.
    const PositionalStatement statement = toPositional(m_statements.ModifySQL.join(QLatin1Char('\n')));
    return m_engine.run(statement.sql, bind(statement, record, std::nullopt)).numRowsAffected();
}

int RecordWriter::applyDelete(const RecordValues &record)
{
    // There is no width check, since nothing is written; old values reach the WHERE through OLD_
    // parameters.
    const PositionalStatement statement = toPositional(m_statements.DeleteSQL.join(QLatin1Char('\n')));
    return m_engine.run(statement.sql, bind(statement, record, std::nullopt)).numRowsAffected();
}
