/*
 * Builds the statement that counts and sums every row of a grid's query and decides whether a
 * footer can follow single written rows. It also keeps footer figures as exact integers. A small
 * scanner walks the SQL at its outermost level, skipping quoted text and parenthesised parts. It
 * matches whole keywords regardless of case, and WithoutTrailingOrder and FooterFollowsSingleRows
 * rely on it. FooterTotals reads an aggregate row into a count and scaled sums, and add lets the
 * totals be adjusted by one row's values.
 */
#include "footeraggregate.h"

#include <cmath>

namespace {

bool wordAt(const QString &text, qsizetype at, QLatin1String word)
{
    // A match needs the whole word, in any case, with no letter, digit or underscore on either
    // side. "BORDER" and "ORDER_NO" do not match ORDER.
    if (at + word.size() > text.size() || text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    if (at > 0 && isWordChar(text[at - 1]))
        return false;
    const qsizetype end = at + word.size();
    return end == text.size() || !isWordChar(text[end]);
}

// Position of "ORDER" when "ORDER BY" starts at `at` (blanks of any length between).
bool orderByAt(const QString &text, qsizetype at)
{
    if (!wordAt(text, at, QLatin1String("ORDER")))
        return false;
    qsizetype next = at + 5;
    while (next < text.size() && text[next].isSpace())
        ++next;
    // At least one blank must separate ORDER from BY.
    return next > at + 5 && wordAt(text, next, QLatin1String("BY"));
}

} // namespace

// Calls `visit(position)` for every position of the statement at its outermost level,
// outside quoted text and parentheses.
template<typename Visit>
void forOuterLevel(const QString &statement, Visit visit)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        // Inside quotes only the matching closing quote matters. A doubled quote closes and
        // reopens, which ends in the same state.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0)
            visit(i);
    }
}

QString WithoutTrailingOrder(const QString &sql)
{
    QString statement = sql.trimmed();
    // Trailing semicolons are removed first, so the statement can be wrapped as a subquery.
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    qsizetype order = -1;
    bool limited = false;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0) {
            if (orderByAt(statement, i)) {
                order = i;
                // A later outer ORDER BY replaces an earlier one and clears the limit flag, so
                // only limits after the last one count.
                limited = false;
            } else if (order >= 0
                       && (wordAt(statement, i, QLatin1String("LIMIT")) || wordAt(statement, i, QLatin1String("OFFSET"))
                           || wordAt(statement, i, QLatin1String("FETCH")))) {
                limited = true;
            }
        }
    }
    if (order < 0 || limited)
        return statement;
    // Example: "SELECT a FROM t ORDER BY a" becomes "SELECT a FROM t", but "SELECT a FROM t ORDER
    // BY a LIMIT 5" is kept whole.
    return statement.left(order).trimmed();
}

QString FooterAggregateSql(const QString &sql, const QStringList &sumFields)
{
    QStringList parts{QStringLiteral("COUNT(*)")};
    for (const QString &field : sumFields)
        parts << QStringLiteral("COALESCE(SUM(%1),0)").arg(field);
    return QStringLiteral("SELECT ") + parts.join(QLatin1Char(',')) + QStringLiteral(" FROM (") + WithoutTrailingOrder(sql)
        + QStringLiteral(") AS QX_FOOTER");
}

bool FooterFollowsSingleRows(const QString &sql)
{
    bool single = true;
    const QString statement = sql.trimmed();
    forOuterLevel(statement, [&](qsizetype i) {
        // Any one of these keywords at the outermost level is enough, while words inside
        // subqueries or strings are ignored. ORDER BY is not listed, because ordering changes no
        // row's presence.
        for (const char *word : {"GROUP", "DISTINCT", "UNION", "INTERSECT", "EXCEPT", "LIMIT", "FETCH", "HAVING"}) {
            if (wordAt(statement, i, QLatin1String(word)))
                single = false;
        }
    });
    return single;
}

qint64 FooterTotals::scaled(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    // Text is trimmed before parsing. Example: "12.34567" gives 123456.7, which rounds to 123457.
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::llround(number * 10000.0) : 0;
}

FooterTotals FooterTotals::fromRow(const QVariantList &row, int sumCount)
{
    FooterTotals totals;
    // Column 0 is the count. Missing columns read as empty values, which give 0.
    totals.count = row.value(0).toLongLong();
    for (int i = 0; i < sumCount; ++i)
        totals.sums << scaled(row.value(i + 1));
    return totals;
}

void FooterTotals::add(const FooterTotals &other, int sign)
{
    count += sign * other.count;
    // sums grows to the longer length, so extra sums in other are added onto zeros. If other is
    // shorter, the remaining sums stay as they are.
    sums.resize(qMax(sums.size(), other.sums.size()));
    for (qsizetype i = 0; i < other.sums.size(); ++i)
        sums[i] += sign * other.sums.at(i);
}
