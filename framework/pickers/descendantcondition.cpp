#include "descendantcondition.h"

#include "databaseengine.h"
#include "dbhelpers.h"
#include "sqldialect.h"
#include "treetable.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Beyond this many descendants the terms are written as one IN list: SQLite refuses an
// expression nested deeper than 1000 levels, which a chain of ORs is, and a server plans a
// list faster than as many alternatives.
constexpr qsizetype MostOrTerms = 200;

// The tree table's parent links read in one statement (category and department tables are
// small): every identifier, and each parent's children in the order the table gives them.
struct ParentLinks
{
    QStringList ids;
    QHash<QString, QList<int>> children;

    explicit ParentLinks(const TreeTable &table)
    {
        const auto rows = OpenSQL(MainDatabaseName, QStringLiteral("SELECT ") + table.idColumn + QStringLiteral(",PRIOR_ID FROM ")
                                                        + table.table + QStringLiteral(" WHERE PRIOR_ID IS NOT NULL"));
        for (; !rows->eof(); rows->next()) {
            children[rows->text(1)] << int(ids.size());
            ids << rows->text(0);
        }
    }

    // Depth first below `id`, each child before its own descendants; a child already met
    // is listed again but not followed, so a loop ends.
    QList<int> listBelow(const QString &id) const
    {
        QList<int> found;
        std::vector<bool> followed(size_t(ids.size()), false);
        // The node's own row, when it has one, counts as followed: a link back to it ends there.
        const qsizetype own = ids.indexOf(id);
        if (own >= 0)
            followed[size_t(own)] = true;
        listBelow(children.value(id), found, followed);
        return found;
    }

private:
    void listBelow(const QList<int> &below, QList<int> &found, std::vector<bool> &followed) const
    {
        for (int child : below) {
            found << child;
            if (followed[size_t(child)])
                continue;
            followed[size_t(child)] = true;
            const auto at = children.constFind(ids.at(child));
            if (at != children.cend())
                listBelow(*at, found, followed);
        }
    }
};

// The text for the descendants of `id` in `links`.
QString describe(const ParentLinks &links, const TreeTable &table, const QString &id, const QString &alias)
{
    const QList<int> found = links.listBelow(id);
    if (found.isEmpty())
        return QString();
    const QString column = alias.isEmpty() ? table.idColumn : alias + QLatin1Char('.') + table.idColumn;
    QString text = alias.isEmpty() ? QStringLiteral(" ") : QString();
    const bool inList = found.size() > MostOrTerms;
    text.reserve(found.size() * (inList ? 16 : column.size() + 20));
    if (inList)
        text += column + QStringLiteral(" IN (");
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (i > 0)
            text += inList ? QStringLiteral(",") : QStringLiteral(" OR ");
        if (!inList)
            text += column + QStringLiteral(" = ");
        text += sqlText(links.ids.at(found.at(i)));
    }
    return inList ? text + QLatin1Char(')') : text;
}

// A tree table's links and the texts written from them, kept while the database is not
// written (where the engine can tell; otherwise read every time): a search by category
// reads its whole tree, which rarely changes between two searches.
struct KeptTree
{
    DataStamp stamp;
    std::shared_ptr<const ParentLinks> links;
    QHash<QPair<QString, QString>, QString> texts;  // by node and alias
};

} // namespace

QString DescendantCondition::Of(const TreeTable &table, const QString &id, const QString &alias)
{
    static QMutex mutex;
    static QHash<QString, KeptTree> kept;
    // The stamp is taken before the read: a write after it moves the stamp, and the links
    // are then read again.
    const std::optional<DataStamp> stamp = DatabaseEngine::byName(MainDatabaseName).dataStamp();
    const QPair<QString, QString> key(id, alias);
    std::shared_ptr<const ParentLinks> links;
    if (stamp) {
        QMutexLocker lock(&mutex);
        const auto found = kept.constFind(table.table);
        if (found != kept.cend() && found->stamp == *stamp) {
            const auto text = found->texts.constFind(key);
            if (text != found->texts.cend())
                return *text;
            links = found->links;
        }
    }
    if (!links)
        links = std::make_shared<const ParentLinks>(table);
    const QString text = describe(*links, table, id, alias);
    if (stamp) {
        QMutexLocker lock(&mutex);
        KeptTree &entry = kept[table.table];
        if (!entry.links || entry.stamp != *stamp)
            entry = KeptTree{*stamp, links, {}};
        if (entry.texts.size() >= 64)
            entry.texts.clear();
        entry.texts.insert(key, text);
    }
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
