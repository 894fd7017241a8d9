#include "descendantcondition.h"

#include "databaseengine.h"
#include "dbhelpers.h"
#include "sqldialect.h"
#include "treetable.h"

#include <QHash>
#include <QSet>

namespace {

// Beyond this many descendants the terms are written as one IN list: SQLite refuses an
// expression nested deeper than 1000 levels, which a chain of ORs is, and a server plans a
// list faster than as many alternatives.
constexpr qsizetype MostOrTerms = 200;

// The tree table's parent links read in one statement (category and department tables are
// small), each parent's children in the order the table gives them.
QHash<QString, QStringList> childrenOf(const TreeTable &table)
{
    QHash<QString, QStringList> children;
    const auto rows = OpenSQL(MainDatabaseName, QStringLiteral("SELECT ") + table.idColumn + QStringLiteral(",PRIOR_ID FROM ")
                                                    + table.table + QStringLiteral(" WHERE PRIOR_ID IS NOT NULL"));
    for (; !rows->eof(); rows->next())
        children[rows->text(1)] << rows->text(0);
    return children;
}

void appendDescendants(const QHash<QString, QStringList> &children, const QString &id, QStringList &ids,
                       QSet<QString> &visited)
{
    if (visited.contains(id))
        return;
    visited.insert(id);
    for (const QString &child : children.value(id)) {
        ids << child;
        appendDescendants(children, child, ids, visited);
    }
}

} // namespace

QString DescendantCondition::Of(const TreeTable &table, const QString &id, const QString &alias)
{
    QStringList ids;
    QSet<QString> visited;
    appendDescendants(childrenOf(table), id, ids, visited);
    if (ids.isEmpty())
        return QString();
    const QString column = alias.isEmpty() ? table.idColumn : alias + QLatin1Char('.') + table.idColumn;
    const QString lead = alias.isEmpty() ? QStringLiteral(" ") : QString();
    if (ids.size() > MostOrTerms) {
        QStringList literals;
        literals.reserve(ids.size());
        for (const QString &child : std::as_const(ids))
            literals << sqlText(child);
        return lead + column + QStringLiteral(" IN (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QString text = lead;
    for (qsizetype i = 0; i < ids.size(); ++i)
        text += (i == 0 ? QString() : QStringLiteral(" OR ")) + column + QStringLiteral(" = ") + sqlText(ids.at(i));
    return text;
}

QString DescendantCondition::WorkType(const QString &id, const QString &alias)
{
    return Of(TreeTable::WorkType(), id, alias);
}

QString DescendantCondition::MoneyType(const QString &id, const QString &alias)
{
    return Of(TreeTable::MoneyType(), id, alias);
}

QString DescendantCondition::RepairType(const QString &id, const QString &alias)
{
    return Of(TreeTable::RepairType(), id, alias);
}

QString DescendantCondition::CarType(const QString &id, const QString &alias)
{
    return Of(TreeTable::CarType(), id, alias);
}

QString DescendantCondition::Dept(const QString &id, const QString &alias)
{
    return Of(TreeTable::Dept(), id, alias);
}

QString DescendantCondition::Subtree(const TreeTable &table, const QString &id, const QString &alias)
{
    const QString column = alias.isEmpty() ? table.idColumn : alias + QLatin1Char('.') + table.idColumn;
    const QString own = column + QStringLiteral(" = ") + sqlText(id);
    const QString descendants = Of(table, id, alias);
    return descendants.isEmpty() ? own : QStringLiteral("(") + own + QStringLiteral(" OR ") + descendants + QLatin1Char(')');
}

QString DescendantCondition::SubtreeInOne(const TreeTable &table, const QString &id, const QString &column)
{
    // The children of the node, then the children of every row found; UNION drops a row met
    // again, so a loop ends.
    const QString descendants = QStringLiteral("WITH RECURSIVE QX_SUBTREE(ID) AS (SELECT %1 FROM %2 WHERE PRIOR_ID = %3 "
                                               "UNION SELECT %2.%1 FROM %2, QX_SUBTREE WHERE %2.PRIOR_ID = QX_SUBTREE.ID) "
                                               "SELECT ID FROM QX_SUBTREE")
                                    .arg(table.idColumn, table.table, sqlText(id));
    return QStringLiteral("(") + column + QStringLiteral(" = ") + sqlText(id) + QStringLiteral(" OR ") + column
        + QStringLiteral(" IN (") + descendants + QStringLiteral("))");
}
