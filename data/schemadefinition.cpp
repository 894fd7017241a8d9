/*
 * Turns a line-by-line schema description into tables, columns, keys and indexes, and turns those
 * into CREATE statements for SQLite or the server. parse reads the text once and keeps a pointer
 * to the table being filled. Lines starting with table, layout, category or picklist open a new
 * table; the last three also add fixed columns. Column, audit and index lines extend the current
 * table. indexName is the one source of index names for parse's length check, indexesOf and
 * createStatements, so the name checked while parsing is the name that is later emitted.
 */
#include "schemadefinition.h"

#include "apperror.h"

#include <QFile>

namespace {

// Reads a resource or file whole as UTF-8. A file that cannot be opened raises AppError naming the
// path, so shipped() and shippedRows() raise rather than go on with empty text.
QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Width 0 stands for a column with no text width, which is how DATE, FLOAT and INTEGER columns are
// added.
void addColumn(SchemaTable &table, const QString &name, const QString &type, int width = 0)
{
    table.columns.append({name, type, width});
}

void addAudit(SchemaTable &table)
{
    // These receive the signed-on user's name, as wide as SYS_USER_TABLE.USE_NAME.
    addColumn(table, QStringLiteral("CREATE_NAME"), QStringLiteral("TEXT"), 20);
    addColumn(table, QStringLiteral("CREATE_DATE"), QStringLiteral("DATE"));
    addColumn(table, QStringLiteral("EDIT_NAME"), QStringLiteral("TEXT"), 20);
    addColumn(table, QStringLiteral("EDIT_DATE"), QStringLiteral("DATE"));
}

} // namespace

const SchemaDefinition &SchemaDefinition::shipped()
{
    // A function-local static is parsed on the first call only. If readResource or parse throws,
    // the static stays uninitialised and the next call tries again.
    static const SchemaDefinition definition = parse(readResource(QStringLiteral(":/schema/schema.txt")));
    return definition;
}

// A linear search that ignores case and returns the first table with that name. The pointer points
// into m_tables and lives as long as this definition.
const SchemaTable *SchemaDefinition::table(const QString &name) const
{
    for (const SchemaTable &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

SchemaDefinition SchemaDefinition::parse(const QString &text)
{
    SchemaDefinition definition;
    // Points into definition.m_tables. Every line that opens a table appends first and then takes
    // last() again, so the pointer is never held across an append.
    SchemaTable *current = nullptr;
    // Counts every line, blank and comment lines included, so an error names the line as it stands
    // in the file.
    int lineNumber = 0;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Runs of spaces between words are allowed, but a tab inside a line stays part of a word.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The trimmed line is non-empty, so the split gives at least one word.
        const QString &word = words.first();
        auto fail = [&] { throw AppError(QStringLiteral("schema line %1: %2").arg(lineNumber).arg(line)); };

        // Format is "table NAME key COLS [unique COLS]". For example, "table T key A,B unique C"
        // gives key [A,B] and unique [C]. Its columns follow on later lines.
        if (word == QLatin1String("table")) {
            if (words.size() < 4 || words[2] != QLatin1String("key"))
                fail();
            definition.m_tables.append(SchemaTable{});
            current = &definition.m_tables.last();
            current->name = words[1];
            current->key = words[3].split(QLatin1Char(','));
            if (words.size() == 6 && words[4] == QLatin1String("unique"))
                current->unique = words[5].split(QLatin1Char(','));
        } else if (word == QLatin1String("layout")) {
            if (words.size() != 2)
                fail();
            definition.m_tables.append(SchemaTable{});
            current = &definition.m_tables.last();
            current->name = words[1];
            // A layout table has a fixed shape: a four-part key and six columns, with no audit
            // columns. Only its name comes from the line.
            current->key = QStringList{QStringLiteral("USE_ID"), QStringLiteral("FORM_NAME"),
                                       QStringLiteral("DBGRID_NAME"), QStringLiteral("FIELD_NAME")};
            addColumn(*current, QStringLiteral("USE_ID"), QStringLiteral("TEXT"), 6);
            addColumn(*current, QStringLiteral("FORM_NAME"), QStringLiteral("TEXT"), 40);
            addColumn(*current, QStringLiteral("DBGRID_NAME"), QStringLiteral("TEXT"), 40);
            addColumn(*current, QStringLiteral("FIELD_NAME"), QStringLiteral("TEXT"), 40);
            addColumn(*current, QStringLiteral("FIELD_WIDTH"), QStringLiteral("INTEGER"));
            addColumn(*current, QStringLiteral("FIELD_ORDER"), QStringLiteral("INTEGER"));
        } else if (word == QLatin1String("category")) {
            if (words.size() != 4)
                fail();
            definition.m_tables.append(SchemaTable{});
            current = &definition.m_tables.last();
            current->name = words[1];
            // Format is "category NAME IDCOL TEXTCOL". The id column is the key, followed by fixed
            // parent, order and note columns, the audit columns, and an index on PRIOR_ID with the
            // default name.
            current->key = QStringList{words[2]};
            addColumn(*current, words[2], QStringLiteral("TEXT"), 16);
            addColumn(*current, words[3], QStringLiteral("TEXT"), 20);
            addColumn(*current, QStringLiteral("PRIOR_ID"), QStringLiteral("TEXT"), 16);
            addColumn(*current, QStringLiteral("ORDER_ID"), QStringLiteral("INTEGER"));
            addColumn(*current, QStringLiteral("NOTE"), QStringLiteral("TEXT"), 40);
            addAudit(*current);
            current->indexes.append(QStringList{QStringLiteral("PRIOR_ID")});
            // indexNames must stay parallel to indexes, so every plain index gets an entry; an
            // empty entry means the default name.
            current->indexNames.append(QString());
        } else if (word == QLatin1String("picklist")) {
            if (words.size() != 4)
                fail();
            definition.m_tables.append(SchemaTable{});
            current = &definition.m_tables.last();
            current->name = words[1];
            current->key = QStringList{words[2]};
            // Format is "picklist NAME COL WIDTH", with a single key column. toInt gives 0 for a
            // word that is not a number.
            addColumn(*current, words[2], QStringLiteral("TEXT"), words[3].toInt());
            addAudit(*current);
        } else if (!current) {
            fail();
        } else if (word == QLatin1String("audit")) {
            addAudit(*current);
        } else if (word == QLatin1String("index")) {
            // "index COLS", "index COLS unique", or "index COLS name NAME" for an index whose
            // columns make too long a name.
            const bool unique = words.size() == 3 && words[2] == QLatin1String("unique");
            const bool named = words.size() == 4 && words[2] == QLatin1String("name");
            if (words.size() != 2 && !unique && !named)
                fail();
            const QStringList columns = words[1].split(QLatin1Char(','));
            if (unique) {
                // Unique indexes are not given an entry in indexNames.
                current->uniqueIndexes.append(columns);
            } else {
                current->indexes.append(columns);
                current->indexNames.append(named ? words[3] : QString());
            }
            // The server cuts names longer than this, and would not find the index again.
            const QString name = indexName(*current, columns) + (unique ? QStringLiteral("_UNIQUE") : QString());
            // Checked after the index is added, with the _UNIQUE suffix counted. For example,
            // table T with columns A,B gives T_A_B, which is 5 characters; a unique index adds 7
            // more, giving 12.
            if (name.size() > MaxIndexName)
                fail();
        } else {
            // Any other line is a column, written "NAME TYPE [WIDTH]". The type is matched without
            // regard to case and stored in upper case. "PLATE text 12" adds PLATE as TEXT with
            // width 12. "PLATE TEXT" with no width, or with width 0, fails because a missing word
            // reads as empty and does not convert.
            const QString type = words.value(1).toUpper();
            if (type == QLatin1String("TEXT")) {
                bool ok = false;
                const int width = words.value(2).toInt(&ok);
                if (!ok || width <= 0)
                    fail();
                addColumn(*current, word, type, width);
            } else if (type == QLatin1String("DATE") || type == QLatin1String("FLOAT") || type == QLatin1String("INTEGER")) {
                // These types take no width; a third word, if given, is ignored.
                addColumn(*current, word, type);
            } else {
                fail();
            }
        }
    }
    return definition;
}

// For each table, in description order, emits one CREATE TABLE followed by that table's index
// statements, so every index comes after the table it refers to.
QStringList SchemaDefinition::createStatements(Engine engine) const
{
    const bool sqlite = engine == Engine::Sqlite;
    QStringList statements;
    for (const SchemaTable &table : m_tables) {
        QStringList parts;
        // INTEGER on both engines, DATE on the server and FLOAT on SQLite keep the description's
        // type name. The SQLite date check relies on date(x, '+0 days') returning the text
        // unchanged only when it is a valid date in normal form, and NULL otherwise. coalesce
        // turns that NULL into 0 so the check fails, since a CHECK passes on NULL.
        for (const SchemaColumn &column : table.columns) {
            if (column.type == QLatin1String("TEXT") && sqlite)
                // The file names no function of the program's own, so SQLite's tools can
                // check, recover and edit it; the declared width is the program's limit.
                parts << QStringLiteral("%1 VARCHAR(%2)").arg(column.name).arg(column.width);
            else if (column.type == QLatin1String("TEXT"))
                // On the server text compares and sorts by code point, as on the file,
                // whatever the database's locale; every client has gbk_width() there.
                parts << QStringLiteral("%1 VARCHAR COLLATE \"C\" ").arg(column.name) + widthCheck(column);
            else if (column.type == QLatin1String("DATE") && sqlite)
                parts << QStringLiteral("%1 DATE CONSTRAINT date_%1 CHECK (%1 IS NULL OR coalesce(date(%1, '+0 days') = %1, 0))").arg(column.name);
            else if (column.type == QLatin1String("FLOAT") && !sqlite)
                parts << column.name + QStringLiteral(" DOUBLE PRECISION");
            else
                parts << column.name + QLatin1Char(' ') + column.type;
        }
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.key.join(QLatin1Char(',')));
        // A UNIQUE clause appears only when the table line named unique columns.
        if (!table.unique.isEmpty())
            parts << QStringLiteral("UNIQUE (%1)").arg(table.unique.join(QLatin1Char(',')));
        statements << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name, parts.join(QLatin1String(",\n  ")));
        for (const SchemaIndex &index : indexesOf(table))
            statements << index.statement;
    }
    return statements;
}

QString SchemaDefinition::widthCheck(const SchemaColumn &column)
{
    // For PLATE with width 12 this gives "CONSTRAINT width_PLATE CHECK (gbk_width(PLATE) <= 12)".
    // gbk_width must already exist on the server.
    return QStringLiteral("CONSTRAINT width_%1 CHECK (gbk_width(%1) <= %2)").arg(column.name).arg(column.width);
}

// Both lookups ignore case. Returns null when either the table or the column is missing.
const SchemaColumn *SchemaDefinition::column(const QString &tableName, const QString &columnName) const
{
    const SchemaTable *found = table(tableName);
    if (!found)
        return nullptr;
    for (const SchemaColumn &candidate : found->columns) {
        if (candidate.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

QString SchemaDefinition::indexName(const SchemaTable &table, const QStringList &columns)
{
    // indexOf matches the whole column list, in order, against the plain indexes only. A unique
    // index therefore gets a given name only when a plain index has the same columns. For table
    // QX_CAR_TABLE and columns [CAR_ID] with no given name, the result is QX_CAR_TABLE_CAR_ID.
    const qsizetype at = table.indexes.indexOf(columns);
    if (at >= 0 && !table.indexNames.value(at).isEmpty())
        return table.indexNames.at(at);
    return table.name + QLatin1Char('_') + columns.join(QLatin1Char('_'));
}

QString SchemaDefinition::createIndexStatement(const SchemaTable &table, const QStringList &columns)
{
    return QStringLiteral("CREATE INDEX %1 ON %2(%3)").arg(indexName(table, columns), table.name, columns.join(QLatin1Char(',')));
}

QList<SchemaIndex> SchemaDefinition::indexesOf(const SchemaTable &table)
{
    QList<SchemaIndex> indexes;
    // Plain indexes come first, in description order, each paired with its name.
    for (const QStringList &columns : table.indexes)
        indexes.append({indexName(table, columns), createIndexStatement(table, columns)});
    for (const QStringList &columns : table.uniqueIndexes) {
        // The suffix matches the one parse counted in its length check.
        const QString name = indexName(table, columns) + QStringLiteral("_UNIQUE");
        indexes.append({name, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)").arg(name, table.name, columns.join(QLatin1Char(',')))});
    }
    return indexes;
}

QStringList SchemaDefinition::shippedRows()
{
    QStringList statements;
    // Each statement must fit on one line. Blank lines and lines starting with -- are skipped, and
    // one trailing semicolon is removed.
    for (const QString &line : readResource(QStringLiteral(":/schema/shipped.sql")).split(QLatin1Char('\n'))) {
        const QString statement = line.trimmed();
        if (statement.isEmpty() || statement.startsWith(QLatin1String("--")))
            continue;
        statements << (statement.endsWith(QLatin1Char(';')) ? statement.chopped(1) : statement);
    }
    return statements;
}
