#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The statement without its trailing ORDER BY at the outermost level (quoted text and
// parenthesised parts are skipped); unchanged when a LIMIT, OFFSET or FETCH follows it,
// since the order then decides which rows count.
QString WithoutTrailingOrder(const QString &sql);

// One statement for a grid's whole footer, over every row of `sql` (never the rows loaded
// so far): "SELECT COUNT(*),COALESCE(SUM(f1),0),... FROM (sql) AS QX_FOOTER". Ordering is
// dropped, as it changes neither counts nor sums.
QString FooterAggregateSql(const QString &sql, const QStringList &sumFields);

// True when a statement gives each row of its tables on its own, so that writing one row
// changes no other row's presence in it: no grouping, DISTINCT, set operation or LIMIT at
// its outermost level. Footers over such a statement are adjusted by a written row's
// values; any other statement is aggregated again.
bool FooterFollowsSingleRows(const QString &sql);

// A footer's figures held exactly: the count, and each sum in ten-thousandths (the summed
// columns are quantities and money of at most four decimals), so that adding a record's
// new values and taking its old ones away gives what a new aggregate gives, with no
// rounding drift however many saves follow.
struct FooterTotals
{
    qint64 count = 0;
    QList<qint64> sums;

    // A value in ten-thousandths; NULL, empty text and non-numbers count as 0.
    static qint64 scaled(const QVariant &value);
    // An aggregate row: COUNT(*) and then `sumCount` sums.
    static FooterTotals fromRow(const QVariantList &row, int sumCount);
    double sum(int index) const { return double(sums.value(index)) / 10000.0; }
    // Adds (sign 1) or takes away (sign -1) other totals.
    void add(const FooterTotals &other, int sign);
    bool operator==(const FooterTotals &) const = default;
};
