/*
 * Builds the SQL of the profit report: per-vehicle sums of work, repairs and other spending joined
 * onto the vehicle table, and a monthly union of the same three sources. The constructor turns the
 * range into dialect date literals once, and inRange writes column bounds from them. workSums,
 * repairSums and otherSums each yield a subquery grouped by CAR_RECORD_ID, which PerVehicle
 * left-joins under the aliases W, R and M. Columns() fixes the order of the output fields, and
 * ForVehicle depends on that order to map each field onto a ProfitFigures member. Only ForVehicle
 * runs a statement; the other methods return SQL text.
 */
#include "profitstatement.h"

#include "databaseengine.h"
#include "dbhelpers.h"
#include "sqldialect.h"

#include <QtMath>

namespace {

// The vehicle's sum of `field`, or 0 when it has no rows (a float, as the amounts are).
QString zeroFor(const QString &alias, const QString &field)
{
    return QStringLiteral("COALESCE(%1.%2,0.0)").arg(alias, field);
}

// Wraps a key list or a one-column subquery in CAR_RECORD_ID IN (...); an empty argument gives an
// empty condition, which whereAll then drops.
QString vehicleFilterFor(const QString &keys)
{
    return keys.isEmpty() ? QString() : QStringLiteral("CAR_RECORD_ID IN (") + keys + QLatin1Char(')');
}

// " WHERE " and the conditions that are not empty, joined by AND (empty when none is left).
QString whereAll(QStringList conditions)
{
    // Open sides of the range and an absent vehicle filter arrive as empty strings, so
    // whereAll({"", "X"}) gives " WHERE X" and whereAll({"", ""}) gives nothing.
    conditions.removeAll(QString());
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Scales to cents and rounds to the nearest one rather than truncating, so a sum read as
// 19.989999… becomes 1999, not 1998.
qint64 centsOf(const QVariant &value)
{
    return qRound64(value.toDouble() * 100);
}

} // namespace

// An invalid date leaves its literal empty, which every later statement reads as an open side. The
// dialect is held by reference and must outlive the statement.
ProfitStatement::ProfitStatement(const QDate &from, const QDate &to, const SqlDialect &dialect)
    : m_from(from.isValid() ? dialect.date(from) : QString()), m_to(to.isValid() ? dialect.date(to) : QString()), m_dialect(dialect)
{
}

// With both sides open this returns an empty string. With only a first day it returns just "column
// >= first".
QString ProfitStatement::inRange(const QString &column) const
{
    QStringList bounds;
    if (!m_from.isEmpty())
        bounds << column + QStringLiteral(" >= ") + m_from;
    if (!m_to.isEmpty())
        bounds << column + QStringLiteral(" <= ") + m_to;
    return bounds.join(QStringLiteral(" AND "));
}

// Built once on first use. ForVehicle maps column i to the i-th amount of ProfitFigures, so the
// order here must match that list. WORK_DAYS stays last and is the only entry flagged as days.
const QList<ProfitColumn> &ProfitStatement::Columns()
{
    static const QList<ProfitColumn> columns{
        {QStringLiteral("WORK_MONEY"), QStringLiteral("收费金额")},
        {QStringLiteral("WORK_PAY_MONEY"), QStringLiteral("已收金额")},
        {QStringLiteral("WORK_OWE_MONEY"), QStringLiteral("未收金额")},
        {QStringLiteral("CAR_HARDWARE_MONEY"), QStringLiteral("材料费用")},
        {QStringLiteral("CAR_SERVER_MONEY"), QStringLiteral("人工费用")},
        {QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("维修费用")},
        {QStringLiteral("CAR_REPAIR_PAY_MONEY"), QStringLiteral("已付金额")},
        {QStringLiteral("CAR_REPAIR_OWE_MONEY"), QStringLiteral("未付金额")},
        {QStringLiteral("OTHER_OUT_MONEY"), QStringLiteral("其他支出")},
        {QStringLiteral("PROFIT_MONEY"), QStringLiteral("收益金额")},
        {QStringLiteral("WORK_DAYS"), QStringLiteral("工作天数"), true},
    };
    return columns;
}

// The tasks that run on some day of the range, each once: those that start in it (their
// amounts count) and those that started before and still run on its first day. Their days
// are clipped to the range. Ordered by first day within the vehicle, a task adds the days
// after the last day covered by the tasks before it (which all started no later, so they
// cover every day from its first day up to that last day). The vehicle key is grouped as an
// expression, so that the engine reads the tasks by date and sorts them, rather than visiting
// the rows vehicle by vehicle through an index.
QString ProfitStatement::workSums(const QString &vehicleFilter) const
{
    // The extra WHEN branch is needed only when the range has a last day: end dates past it are
    // cut back to it.
    const QString clipped = m_to.isEmpty() ? QString() : QStringLiteral("WHEN WORK_END_DATE > %1 THEN %1 ").arg(m_to);
    // A missing end, or an end before the start, makes the task occupy only its start day. Day
    // numbers come from the dialect so that subtracting two of them counts days.
    const QString lastDay = m_dialect.dayNumber(QStringLiteral("CASE WHEN WORK_END_DATE IS NULL OR WORK_END_DATE < WORK_START_DATE "
                                                               "THEN WORK_START_DATE ") + clipped
                                                + QStringLiteral("ELSE WORK_END_DATE END"));
    // %1 becomes the IN_RANGE flag and %2 the FIRST_DAY expression of each branch of the union.
    const QString columns = QStringLiteral("SELECT CAR_RECORD_ID,CAR_RECORD_ID || '' AS CAR_KEY,WORK_MONEY,WORK_PAY_MONEY,WORK_OWE_MONEY,"
                                           "%1 AS IN_RANGE,%2 AS FIRST_DAY,") + lastDay
        + QStringLiteral(" AS LAST_DAY FROM QX_CAR_WORK_TABLE");
    // Tasks that start in the range carry IN_RANGE 1. The carried-over branch below uses the
    // range's first day as FIRST_DAY and IN_RANGE 0, so its days are clipped to the range and its
    // amounts stay out of the sums.
    QString tasks = columns.arg(QStringLiteral("1"), m_dialect.dayNumber(QStringLiteral("WORK_START_DATE")))
        + whereAll({inRange(QStringLiteral("WORK_START_DATE")), vehicleFilter});
    // Without a first day no task started before the range.
    if (!m_from.isEmpty())
        tasks += QStringLiteral(" UNION ALL ") + columns.arg(QStringLiteral("0"), m_dialect.dayNumber(m_from))
            + whereAll({QStringLiteral("WORK_START_DATE < %1 AND WORK_END_DATE >= %1").arg(m_from), vehicleFilter});
    // One row per vehicle and first day first: the latest end of the tasks starting that day
    // and their amounts. The day ordering then sorts far fewer rows.
    const QString days = QStringLiteral(
        "SELECT MIN(S.CAR_RECORD_ID) AS CAR_RECORD_ID,S.CAR_KEY,S.FIRST_DAY,MAX(S.LAST_DAY) AS LAST_DAY,"
        "SUM(CASE WHEN S.IN_RANGE = 1 THEN S.WORK_MONEY END) AS WORK_MONEY,"
        "SUM(CASE WHEN S.IN_RANGE = 1 THEN S.WORK_PAY_MONEY END) AS WORK_PAY_MONEY,"
        "SUM(CASE WHEN S.IN_RANGE = 1 THEN S.WORK_OWE_MONEY END) AS WORK_OWE_MONEY "
        "FROM (%1) S GROUP BY S.CAR_KEY,S.FIRST_DAY").arg(tasks);
    // For each row, this is the latest last day among the earlier first days of the same vehicle,
    // or NULL on the vehicle's first row.
    const QString covered = QStringLiteral(
        "SELECT G.*,MAX(G.LAST_DAY) OVER (PARTITION BY G.CAR_KEY ORDER BY G.FIRST_DAY "
        "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS COVERED_DAY FROM (%1) G").arg(days);
    // Amounts of carried-over rows are NULL and SUM skips them. Worked example: rows with days
    // 10–14, 12–20 and 25–26 add 5 (no earlier coverage), then 20−14=6, then 2 (covered to 20,
    // which is before 25), giving 13 days. A row whose covered day reaches its last day adds 0.
    return QStringLiteral("SELECT T.CAR_RECORD_ID,SUM(T.WORK_MONEY) AS WORK_MONEY,SUM(T.WORK_PAY_MONEY) AS WORK_PAY_MONEY,"
                          "SUM(T.WORK_OWE_MONEY) AS WORK_OWE_MONEY,"
                          "SUM(CASE WHEN T.COVERED_DAY IS NULL OR T.COVERED_DAY < T.FIRST_DAY THEN T.LAST_DAY - T.FIRST_DAY + 1 "
                          "WHEN T.COVERED_DAY < T.LAST_DAY THEN T.LAST_DAY - T.COVERED_DAY ELSE 0 END) AS WORK_DAYS "
                          "FROM (%1) T GROUP BY T.CAR_RECORD_ID")
        .arg(covered);
}

// Counts the repairs dated in the range, per vehicle. whereAll drops any bound or filter that is
// absent.
QString ProfitStatement::repairSums(const QString &vehicleFilter) const
{
    return QStringLiteral("SELECT CAR_RECORD_ID,SUM(CAR_HARDWARE_MONEY) AS CAR_HARDWARE_MONEY,SUM(CAR_SERVER_MONEY) AS CAR_SERVER_MONEY,"
                          "SUM(CAR_REPAIR_MONEY) AS CAR_REPAIR_MONEY,SUM(CAR_REPAIR_PAY_MONEY) AS CAR_REPAIR_PAY_MONEY,"
                          "SUM(CAR_REPAIR_OWE_MONEY) AS CAR_REPAIR_OWE_MONEY FROM QX_CAR_REPAIR_TABLE")
        + whereAll({inRange(QStringLiteral("CAR_REPAIR_DATE")), vehicleFilter}) + QStringLiteral(" GROUP BY CAR_RECORD_ID");
}

// Both NULL and '' are tested because in SQL an empty string is not NULL, and either one marks an
// entry that names no task.
QString ProfitStatement::otherSums(const QString &vehicleFilter) const
{
    return QStringLiteral("SELECT CAR_RECORD_ID,SUM(MONEY_OUT_NUMBER) AS OTHER_OUT_MONEY FROM QX_INTO_OUT_MONEY_TABLE")
        + whereAll({inRange(QStringLiteral("MONEY_DATE")), QStringLiteral("(CAR_WORK_ID IS NULL OR CAR_WORK_ID = '')"), vehicleFilter})
        + QStringLiteral(" GROUP BY CAR_RECORD_ID");
}

// The condition goes inside a subquery aliased C as well as into the outer WHERE, so it must refer
// to the vehicle table only through C.
QString ProfitStatement::PerVehicle(const QString &vehicleCondition) const
{
    // A chosen part of the fleet: the sums read only its rows.
    const QString filter = vehicleCondition.isEmpty()
        ? QString()
        : vehicleFilterFor(QStringLiteral("SELECT C.CAR_RECORD_ID FROM QX_CAR_TABLE C WHERE ") + vehicleCondition);
    // The vehicle's own columns come first, followed by Columns() in its order.
    QStringList columns{QStringLiteral("C.CAR_RECORD_ID"), QStringLiteral("C.CAR_ID"),    QStringLiteral("C.CAR_NAME"),
                        QStringLiteral("C.CAR_TYPE_ID"),   QStringLiteral("C.COMPANY_ID"), QStringLiteral("C.CAR_STATUS")};
    for (const ProfitColumn &column : Columns()) {
        // The source alias is chosen by field name: WORK_DAYS starts with WORK_ and so reads from
        // W. PROFIT_MONEY gets no alias and is built below.
        const QString alias = column.field == QLatin1String("OTHER_OUT_MONEY")        ? QStringLiteral("M")
                              : column.field.startsWith(QLatin1String("WORK_"))       ? QStringLiteral("W")
                              : column.field.startsWith(QLatin1String("CAR_"))        ? QStringLiteral("R")
                                                                                      : QString();
        // Profit comes from the coalesced sums, so a vehicle missing a source counts zero for it.
        // For example, 1000 charged, no repairs and 200 other spending give 800.
        if (column.field == QLatin1String("PROFIT_MONEY"))
            columns << QStringLiteral("%1 - %2 - %3 AS PROFIT_MONEY")
                           .arg(zeroFor(QStringLiteral("W"), QStringLiteral("WORK_MONEY")),
                                zeroFor(QStringLiteral("R"), QStringLiteral("CAR_REPAIR_MONEY")),
                                zeroFor(QStringLiteral("M"), QStringLiteral("OTHER_OUT_MONEY")));
        else
            columns << zeroFor(alias, column.field) + QStringLiteral(" AS ") + column.field;
    }
    // LEFT JOIN keeps every vehicle, including one with no rows in any source.
    QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))
        + QStringLiteral(" FROM QX_CAR_TABLE C LEFT JOIN (%1) W ON W.CAR_RECORD_ID = C.CAR_RECORD_ID"
                         " LEFT JOIN (%2) R ON R.CAR_RECORD_ID = C.CAR_RECORD_ID"
                         " LEFT JOIN (%3) M ON M.CAR_RECORD_ID = C.CAR_RECORD_ID")
              .arg(workSums(filter), repairSums(filter), otherSums(filter));
    // The subquery filter only narrows the sums; this outer WHERE is what limits the result to the
    // chosen vehicles.
    if (!vehicleCondition.isEmpty())
        sql += QStringLiteral(" WHERE ") + vehicleCondition;
    return sql;
}

QString ProfitStatement::Monthly(const QString &vehicleKeys) const
{
    // The vehicles' own entries only, as in PerVehicle().
    const QString filter =
        vehicleFilterFor(vehicleKeys.isEmpty() ? QStringLiteral("SELECT C.CAR_RECORD_ID FROM QX_CAR_TABLE C") : vehicleKeys);
    // UNION ALL takes its column names from the first SELECT, so the later parts only supply
    // values by position. Their three amounts must follow the order WORK_MONEY, CAR_REPAIR_MONEY,
    // OTHER_OUT_MONEY.
    const auto month = [this, &filter](const QString &date, const QString &amounts, const QString &table, const QString &condition) {
        return QStringLiteral("SELECT %1 AS PROFIT_YEAR,%2 AS PROFIT_MONTH,%3 FROM %4")
                   .arg(m_dialect.extract(DatePart::Year, date), m_dialect.extract(DatePart::Month, date), amounts, table)
            + whereAll({inRange(date), filter, condition});
    };
    // Tasks are placed by start date, repairs by repair date, and money entries by their own date,
    // counting only entries that settle no task.
    const QStringList parts{
        month(QStringLiteral("WORK_START_DATE"), QStringLiteral("WORK_MONEY,0 AS CAR_REPAIR_MONEY,0 AS OTHER_OUT_MONEY"),
              QStringLiteral("QX_CAR_WORK_TABLE"), QString()),
        month(QStringLiteral("CAR_REPAIR_DATE"), QStringLiteral("0,CAR_REPAIR_MONEY,0"), QStringLiteral("QX_CAR_REPAIR_TABLE"), QString()),
        month(QStringLiteral("MONEY_DATE"), QStringLiteral("0,0,MONEY_OUT_NUMBER"), QStringLiteral("QX_INTO_OUT_MONEY_TABLE"),
              QStringLiteral("(CAR_WORK_ID IS NULL OR CAR_WORK_ID = '')")),
    };
    // Months with no entries in any source produce no row. COALESCE gives 0 for a source whose
    // amounts in that month are all NULL.
    return QStringLiteral("SELECT P.PROFIT_YEAR,P.PROFIT_MONTH,COALESCE(SUM(P.WORK_MONEY),0) AS WORK_MONEY,"
                          "COALESCE(SUM(P.CAR_REPAIR_MONEY),0) AS CAR_REPAIR_MONEY,COALESCE(SUM(P.OTHER_OUT_MONEY),0) AS OTHER_OUT_MONEY,"
                          "COALESCE(SUM(P.WORK_MONEY),0) - COALESCE(SUM(P.CAR_REPAIR_MONEY),0) - COALESCE(SUM(P.OTHER_OUT_MONEY),0) "
                          "AS PROFIT_MONEY FROM (%1) P GROUP BY P.PROFIT_YEAR,P.PROFIT_MONTH ORDER BY P.PROFIT_YEAR,P.PROFIT_MONTH")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

// Uses the dialect of the named database, so the date literals match the engine that runs the
// statement. The key is quoted with sqlText. When no vehicle matches, all figures stay zero.
ProfitFigures ProfitStatement::ForVehicle(const QString &carRecordId, const QDate &from, const QDate &to, const QString &database)
{
    const ProfitStatement statement(from, to, DatabaseEngine::byName(database).dialect());
    const std::unique_ptr<Dataset> row =
        OpenSQL(database, statement.PerVehicle(QStringLiteral("C.CAR_RECORD_ID = ") + sqlText(carRecordId)));
    ProfitFigures figures;
    if (row->eof())
        return figures;
    // Ten amount slots in Columns() order. WORK_DAYS, the eleventh column, is caught by its days
    // flag and never indexes this array.
    qint64 *const amounts[] = {&figures.charged,    &figures.received,   &figures.outstanding,  &figures.materials,
                               &figures.labour,     &figures.repairCost, &figures.repairPaid,   &figures.repairUnpaid,
                               &figures.otherOut,   &figures.profit};
    const QList<ProfitColumn> &columns = Columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant value = row->value(columns.at(i).field);
        if (columns.at(i).days)
            figures.workDays = value.toInt();
        else
            *amounts[i] = centsOf(value);
    }
    return figures;
}
