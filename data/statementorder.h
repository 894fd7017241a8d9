#pragma once

#include <QString>

// The outermost ORDER BY of a SELECT statement, for reading its rows from either end.
struct StatementOrder
{
    // The statement without trailing blanks and semicolons.
    QString statement;
    // Where its outermost ORDER BY starts (-1: none).
    qsizetype orderAt = -1;
    // The statement ends in a LIMIT, OFFSET or FETCH of its own.
    bool limited = false;

    static StatementOrder of(const QString &sql);
    // The statement with its ORDER BY terms in the opposite direction (so its rows come
    // last first); empty when there is no ORDER BY, the statement limits itself or a term
    // names where its NULLs go.
    QString reversed() const;
    // The statement without its ORDER BY (as it is when it limits itself).
    QString unordered() const;
    // The statement with a page clause of its own appended: its order keeps the engine's
    // plan, as a sub-select around it might not. A statement that limits itself is wrapped.
    static QString paged(const QString &statement, bool limited, qint64 limit, qint64 offset);
};
