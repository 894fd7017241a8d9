/*
 * Defines the five tree tables as function-local statics, built once on first use so the returned
 * references stay valid for the whole program, and writes the statements that load and count a
 * node's children. SetLevelStatements hands these statements to a TQXTreeView before each level
 * loads, while ChildCount and HasChildren ask the database directly.
 */
#include "treetable.h"

#include "sqldialect.h"
#include "tqxtreeview.h"

#include <QSqlQuery>

const TreeTable &TreeTable::WorkType()
{
    static const TreeTable table{QStringLiteral("QX_WORK_TYPE_TABLE"), QStringLiteral("WORK_TYPE_ID"),
                                 QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("工作类别")};
    return table;
}

const TreeTable &TreeTable::MoneyType()
{
    static const TreeTable table{QStringLiteral("QX_MONEY_INTO_OUT_TYPE_TABLE"), QStringLiteral("MONEY_TYPE_ID"),
                                 QStringLiteral("MONEY_TYPE_NAME"), QStringLiteral("帐款类别")};
    return table;
}

const TreeTable &TreeTable::RepairType()
{
    static const TreeTable table{QStringLiteral("QX_REPAIR_TYPE_TABLE"), QStringLiteral("REPAIR_TYPE_ID"),
                                 QStringLiteral("REPAIR_TYPE_NAME"), QStringLiteral("维修类别")};
    return table;
}

const TreeTable &TreeTable::CarType()
{
    static const TreeTable table{QStringLiteral("QX_CAR_TYPE_TABLE"), QStringLiteral("CAR_TYPE_ID"),
                                 QStringLiteral("CAR_TYPE_NAME"), QStringLiteral("车辆类别")};
    return table;
}

const TreeTable &TreeTable::Dept()
{
    static const TreeTable table{QStringLiteral("SYS_COMPANY_TABLE"), QStringLiteral("COMPANY_ID"),
                                 QStringLiteral("COMPANY_NAME"), QString()};
    return table;
}

QString TreeTable::childrenStatement() const
{
    // ORDER_ID is selected as a third column, but the tree reads only the first two.
    return QStringLiteral("SELECT ") + idColumn + QLatin1Char(',') + nameColumn + QStringLiteral(",ORDER_ID FROM ") + table
        + QStringLiteral(" WHERE PRIOR_ID = ");
}

QString TreeTable::childCountStatement() const
{
    return QStringLiteral("SELECT Count(") + idColumn + QStringLiteral(") FROM ") + table
        + QStringLiteral(" WHERE PRIOR_ID = ");
}

void TreeTable::SetLevelStatements(TQXTreeView &tree, int level, const QString &rootId, int lastCountedLevel) const
{
    const QString tail = QStringLiteral(" ORDER BY ORDER_ID");
    tree.ClearNodeSql();
    // The root level has its parent written into the statement, so the kind stays empty and no
    // identifier is appended; deeper levels take each node's identifier through kind "C".
    if (level == 0)
        tree.SetNodeSql(TQXTreeView::NodeSqlSet::Children, childrenStatement() + sqlText(rootId), 0, QString(), QString(), tail);
    else
        tree.SetNodeSql(TQXTreeView::NodeSqlSet::Children, childrenStatement(), 0, QString(), QStringLiteral("C"), tail);
    // Example: with lastCountedLevel 3, expanding a level-4 node leaves the count set empty, so
    // its children are added without placeholders and show as leaves.
    if (lastCountedLevel < 0 || level <= lastCountedLevel)
        tree.SetNodeSql(TQXTreeView::NodeSqlSet::ChildCount, childCountStatement(), 0, QString(), QStringLiteral("C"),
                        QString());
}

int TreeTable::ChildCount(const QString &id, const QString &database) const
{
    // The identifier is bound as a parameter rather than written into the text; no row gives 0.
    QSqlQuery query = DatabaseEngine::byName(database).run(
        QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE PRIOR_ID = ?"), {id});
    return query.next() ? query.value(0).toInt() : 0;
}

bool TreeTable::HasChildren(const TQXTreeView &tree, const QTreeWidgetItem *node, const QString &database) const
{
    if (!node)
        return false;
    // Loaded or placeholder children answer without a query; only a node with no children in the
    // tree is counted in the database.
    return node->childCount() > 0 || ChildCount(tree.NodeId(node), database) > 0;
}
