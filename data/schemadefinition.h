#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The program's tables as the schema description lists them, independent of any engine.
struct SchemaColumn
{
    QString name;
    QString type;   // "TEXT", "DATE", "FLOAT" or "INTEGER"
    int width = 0;  // text width in GBK bytes
};

struct SchemaTable
{
    QString name;
    QStringList key;
    QStringList unique;
    QList<SchemaColumn> columns;
    QList<QStringList> indexes;
    QList<QStringList> uniqueIndexes;  // "index COL[,COL...] unique"
    // The name each index of `indexes` is given, parallel to it (empty: TABLE_COL_COL...).
    QStringList indexNames;
};

// An index of the schema: its name and the statement that creates it.
struct SchemaIndex
{
    QString name;
    QString statement;
};

class SchemaDefinition
{
public:
    // The shipped description (the resource :/schema/schema.txt); raises on a malformed line.
    static const SchemaDefinition &shipped();
    static SchemaDefinition parse(const QString &text);

    const QList<SchemaTable> &tables() const { return m_tables; }
    const SchemaTable *table(const QString &name) const;
    const SchemaColumn *column(const QString &table, const QString &column) const;

    // CREATE TABLE and CREATE INDEX statements. On the server widths are enforced by CHECK
    // constraints named width_<column> over gbk_width(); on SQLite the file declares them
    // as VARCHAR(n) only and the program enforces them on its own connections (no stored
    // statement may call a function that only the program registers). On SQLite, which has
    // no date type, dates are checked by constraints named date_<column> over date().
    enum class Engine { Sqlite, Postgres };
    QStringList createStatements(Engine engine) const;
    // The server's width constraint of a text column.
    static QString widthCheck(const SchemaColumn &column);
    // The name and statement of one of a table's indexes: the name the description gives
    // it, else the table's name and the columns joined by "_".
    static QString indexName(const SchemaTable &table, const QStringList &columns);
    // The longest index name the description accepts (PostgreSQL's identifier limit).
    static constexpr int MaxIndexName = 63;
    static QString createIndexStatement(const SchemaTable &table, const QStringList &columns);
    // Every index of a table, plain and unique (a unique index is named <table>_<columns>_UNIQUE).
    static QList<SchemaIndex> indexesOf(const SchemaTable &table);
    QStringList sqliteStatements() const { return createStatements(Engine::Sqlite); }

    // The shipped rows as statements.
    static QStringList shippedRows();

private:
    QList<SchemaTable> m_tables;
};
