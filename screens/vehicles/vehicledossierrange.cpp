/*
 * Turns the optional date ends into an SQL filter and into printed text.
 */
#include "vehicledossierrange.h"

#include "sqldialect.h"

QString VehicleDossierRange::condition(const QString &column, const SqlDialect &dialect) const
{
    QString sql;
    // Each end adds its own clause. With only from set the result is " AND col >= <date>", and
    // with neither set it is empty, which leaves the caller's WHERE unchanged.
    if (from.isValid())
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ") + dialect.date(from);
    if (to.isValid())
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + dialect.date(to);
    return sql;
}

QString VehicleDossierRange::text() const
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    if (coversAll())
        return QStringLiteral("全部日期");
    if (to.isNull())
        return from.toString(format) + QStringLiteral(" 起");
    if (from.isNull())
        return QStringLiteral("至 ") + to.toString(format);
    return from.toString(format) + QStringLiteral(" 至 ") + to.toString(format);
}
