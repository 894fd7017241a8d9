#pragma once

#include <QDate>
#include <QString>

class SqlDialect;

// The dates a vehicle dossier covers, both ends included; a null end leaves that side open,
// two null ends take every date.
struct VehicleDossierRange
{
    QDate from;
    QDate to;

    bool coversAll() const { return from.isNull() && to.isNull(); }
    // " AND column >= ... AND column <= ..." (empty for every date).
    QString condition(const QString &column, const SqlDialect &dialect) const;
    // As printed under the dossier's title: "全部日期", "2024-01-01 至 2024-12-31", ...
    QString text() const;
};
