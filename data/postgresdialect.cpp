/*
 * Writes SQL fragments for PostgreSQL; each method returns text to place in a statement and runs
 * nothing.
 */
#include "postgresdialect.h"

QString PostgresDialect::date(const QDate &value) const
{
    // An invalid or null date becomes the NULL literal.
    if (!value.isValid())
        return QStringLiteral("NULL");
    return QStringLiteral("DATE '%1'").arg(value.toString(QStringLiteral("yyyy-MM-dd")));
}

QString PostgresDialect::extract(DatePart part, const QString &column) const
{
    // Any part other than Year or Month gives DAY.
    const char *name = part == DatePart::Year ? "YEAR" : part == DatePart::Month ? "MONTH" : "DAY";
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(name), column);
}

QString PostgresDialect::substring(const QString &column, int from, int count) const
{
    return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(column).arg(from).arg(count);
}

// The server has LIKE for text only; numbers and dates are cast.
QString PostgresDialect::likeOperand(const QString &column) const
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(column);
}

QString PostgresDialect::dayNumber(const QString &date) const
{
    // Subtracting dates gives whole days in PostgreSQL: 2000-01-02 gives 1, and 1999-12-31 gives
    // -1.
    return QStringLiteral("(%1 - DATE '2000-01-01')").arg(date);
}
