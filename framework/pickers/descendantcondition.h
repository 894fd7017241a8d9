#pragma once

#include <QString>

struct TreeTable;

// Conditions that stand for a node's whole subtree in searches, one member per tree table.
// The descendants are listed depth first from the table's parent links (read in one
// statement), each child followed by its own descendants before its next sibling. With an alias every term
// is alias.X = 'c' and terms are joined by " OR "; without one the first term has one
// leading blank. A node without children gives an empty text. Identifiers are written as
// quoted literals; a parent link that loops back is followed only once. More than 200
// descendants are written as one list, "alias.X IN ('c1','c2',...)", which the engines
// take at any length where a chain of ORs that long is refused.
class DescendantCondition
{
public:
    static QString WorkType(const QString &id, const QString &alias = QString());
    static QString MoneyType(const QString &id, const QString &alias = QString());
    static QString RepairType(const QString &id, const QString &alias = QString());
    static QString CarType(const QString &id, const QString &alias = QString());
    static QString Dept(const QString &id, const QString &alias = QString());
    static QString Of(const TreeTable &table, const QString &id, const QString &alias);

    // The node and its subtree: "(A.X = 's' OR d)" or "A.X = 's'" when d is empty (without
    // an alias: "(X = 's' OR d)" or "X = 's'").
    static QString Subtree(const TreeTable &table, const QString &id, const QString &alias);

    // The node and its subtree as one condition on `column` that the database works out in
    // a single recursive statement, whatever the depth (the same text on both engines):
    // "(column = 's' OR column IN (WITH RECURSIVE ...))". A loop of parent links ends.
    static QString SubtreeInOne(const TreeTable &table, const QString &id, const QString &column);
};
