/*
 * Builds the SQL texts that insert, modify and delete one row of a table through named parameters,
 * and lists the columns the shipped schema declares for a table.
 */
#include "tablestatements.h"

#include "schemadefinition.h"

// For example, table T, columns A and B and key A give the lines "update T", "set", "  A = :A,\n
// B = :B", "where", "  A = :OLD_A". Insert lists "(A, B)" and "(:A, :B)", and delete reuses the
// where lines. Empty keys leave a bare "where".
UpdateStatements TableStatements(const QString &table, const QStringList &columns, const QStringList &keyColumns)
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments << QStringLiteral("  ") + column + QStringLiteral(" = :") + column;
    QStringList where{QStringLiteral("where")};
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        where << QStringLiteral("  ") + keyColumns[i] + QStringLiteral(" = :OLD_") + keyColumns[i]
                + (i + 1 < keyColumns.size() ? QStringLiteral(" and") : QString());
    }
    UpdateStatements statements;
    statements.ModifySQL << QStringLiteral("update ") + table << QStringLiteral("set") << assignments.join(QStringLiteral(",\n"))
                         << where;
    statements.InsertSQL << QStringLiteral("insert into ") + table
                         << QStringLiteral("  (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")") << QStringLiteral("values")
                         << QStringLiteral("  (:") + columns.join(QStringLiteral(", :")) + QStringLiteral(")");
    statements.DeleteSQL << QStringLiteral("delete from ") + table << where;
    return statements;
}

QStringList ShippedColumns(const QString &table)
{
    QStringList columns;
    if (const SchemaTable *schema = SchemaDefinition::shipped().table(table)) {
        for (const SchemaColumn &column : schema->columns)
            columns << column.name;
    }
    return columns;
}
