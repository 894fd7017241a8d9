#pragma once

#include "databaseengine.h"

#include <QDate>
#include <QList>
#include <QString>

class SqlDialect;

// One column of the profit rows: its field (the output name), caption and whether it is a
// day count rather than an amount.
struct ProfitColumn
{
    QString field;
    QString caption;
    bool days = false;
};

// The figures of one vehicle over a range, amounts in whole cents.
struct ProfitFigures
{
    qint64 charged = 0;       // WORK_MONEY
    qint64 received = 0;      // WORK_PAY_MONEY
    qint64 outstanding = 0;   // WORK_OWE_MONEY
    qint64 materials = 0;     // CAR_HARDWARE_MONEY
    qint64 labour = 0;        // CAR_SERVER_MONEY
    qint64 repairCost = 0;    // CAR_REPAIR_MONEY
    qint64 repairPaid = 0;    // CAR_REPAIR_PAY_MONEY
    qint64 repairUnpaid = 0;  // CAR_REPAIR_OWE_MONEY
    qint64 otherOut = 0;      // OTHER_OUT_MONEY
    qint64 profit = 0;        // PROFIT_MONEY
    int workDays = 0;         // WORK_DAYS

    bool operator==(const ProfitFigures &) const = default;
};

// What each vehicle earned and cost within a date range (both days included; a null day
// leaves that side open, two null days take every date):
// - work revenue over the tasks that start in the range: charged, received, outstanding;
// - repair cost over the repairs dated in the range: materials, labour, cost, paid, unpaid;
// - other expenditure: the money entries of the vehicle dated in the range that settle no task
//   and no repair (CAR_WORK_ID empty or NULL). Receipts of tasks, payments of repairs and the
//   entry a repair books when verified name their task or repair there and are already part
//   of its figures;
// - profit = charged - repair cost - other expenditure;
// - work days: the days of the range on which at least one task of the vehicle runs (from its
//   start to its end date, a missing or earlier end meaning its start day).
// Every vehicle chosen appears, with zeros where it has nothing. The statements run on both
// engines; the dialect gives the dates and the day numbers.
class ProfitStatement
{
public:
    ProfitStatement(const QDate &from, const QDate &to, const SqlDialect &dialect);

    // The columns of PerVehicle() after the vehicle's own (CAR_RECORD_ID, CAR_ID, CAR_NAME,
    // CAR_TYPE_ID, COMPANY_ID, CAR_STATUS), in the order shown.
    static const QList<ProfitColumn> &Columns();

    // One row per vehicle of QX_CAR_TABLE (alias C) meeting `vehicleCondition` (empty: all).
    QString PerVehicle(const QString &vehicleCondition = QString()) const;

    // One row per month of the range that has entries (PROFIT_YEAR, PROFIT_MONTH, WORK_MONEY,
    // CAR_REPAIR_MONEY, OTHER_OUT_MONEY, PROFIT_MONEY), in month order, over the vehicles whose
    // CAR_RECORD_ID `vehicleKeys` selects (a statement of one column; empty: every vehicle of
    // QX_CAR_TABLE; entries of no vehicle never count).
    QString Monthly(const QString &vehicleKeys = QString()) const;

    // The figures of one vehicle, read from `database` (the statistics and the vehicle dossier).
    static ProfitFigures ForVehicle(const QString &carRecordId, const QDate &from, const QDate &to,
                                    const QString &database = MainDatabaseName);

private:
    // "column >= first AND column <= last" for the days the range has (empty: every date).
    QString inRange(const QString &column) const;
    QString workSums(const QString &vehicleFilter) const;
    QString repairSums(const QString &vehicleFilter) const;
    QString otherSums(const QString &vehicleFilter) const;

    QString m_from;  // date literals, empty for an open side
    QString m_to;
    const SqlDialect &m_dialect;
};
