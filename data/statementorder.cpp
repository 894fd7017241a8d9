/*
 * Scans a SELECT statement's text at its outermost level, outside quotes and parentheses, to find
 * where its last ORDER BY starts and whether a LIMIT, OFFSET or FETCH follows it; of() records
 * these, and the other methods rewrite the statement from them by dropping the ORDER BY, flipping
 * each term's direction or appending a page clause.
 */
#include "statementorder.h"

#include <QStringList>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Matches only when neither neighbour is a letter, digit or underscore, so ORDER inside REORDER or
// ORDER_NO is not found.
bool wordAt(const QString &text, qsizetype at, QLatin1String word)
{
    if (at + word.size() > text.size() || text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (at > 0 && isWordChar(text[at - 1]))
        return false;
    const qsizetype end = at + word.size();
    return end == text.size() || !isWordChar(text[end]);
}

// Calls visit(position) for every position outside quoted text and parentheses.
template<typename Visit>
void forOuterLevel(const QString &text, qsizetype from, Visit visit)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote runs to the next same character; a doubled quote closes and reopens it at once,
        // so escaped quotes stay inside the text and parentheses there do not change the depth.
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

} // namespace

StatementOrder StatementOrder::of(const QString &sql)
{
    StatementOrder order;
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    order.statement = statement.trimmed();
    const QString &text = order.statement;
    forOuterLevel(text, 0, [&](qsizetype i) {
        if (wordAt(text, i, QLatin1String("ORDER"))) {
            // At least one blank must separate ORDER from BY; a later outer ORDER BY replaces an
            // earlier one and clears limited, so limited reports only a clause after the last one.
            qsizetype next = i + 5;
            while (next < text.size() && text[next].isSpace())
                ++next;
            if (next > i + 5 && wordAt(text, next, QLatin1String("BY"))) {
                order.orderAt = i;
                order.limited = false;
            }
        } else if (wordAt(text, i, QLatin1String("LIMIT")) || wordAt(text, i, QLatin1String("OFFSET"))
                   || wordAt(text, i, QLatin1String("FETCH"))) {
            order.limited = true;
        }
    });
    return order;
}

QString StatementOrder::unordered() const
{
    // Dropping the order of a statement that limits itself would change which rows its limit
    // picks, so it stays whole.
    if (orderAt < 0 || limited)
        return statement;
    return statement.left(orderAt).trimmed();
}

QString StatementOrder::reversed() const
{
    if (orderAt < 0 || limited)
        return QString();
    const qsizetype termsAt = statement.indexOf(QLatin1String("BY"), orderAt, Qt::CaseInsensitive) + 2;
    QStringList terms;
    qsizetype start = termsAt;
    // Terms are split on commas at the outer level only, so a comma inside a function call or
    // quoted text stays within its term.
    forOuterLevel(statement, termsAt, [&](qsizetype i) {
        if (statement[i] == QLatin1Char(',')) {
            terms << statement.mid(start, i - start).trimmed();
            start = i + 1;
        }
    });
    terms << statement.mid(start).trimmed();
    for (QString &term : terms) {
        // An empty term or one that places its NULLs makes reversed() return an empty text, so the
        // caller cannot read that statement backwards.
        if (term.isEmpty() || term.contains(QLatin1String("NULLS"), Qt::CaseInsensitive))
            return QString();
        // The direction is the term's last word, when it is one.
        const qsizetype blank = term.lastIndexOf(QLatin1Char(' '));
        const QString last = term.mid(blank + 1);
        if (blank > 0 && last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            term = term.left(blank).trimmed();
        else if (blank > 0 && last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
            term = term.left(blank).trimmed() + QStringLiteral(" DESC");
        else
            term += QStringLiteral(" DESC");
    }
    // The text before orderAt keeps its blank before ORDER; the terms are joined with bare commas.
    return statement.left(orderAt) + QStringLiteral("ORDER BY ") + terms.join(QLatin1Char(','));
}

QString StatementOrder::paged(const QString &statement, bool limited, qint64 limit, qint64 offset)
{
    const QString clause = QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
    // A statement with its own LIMIT cannot take a second one, so it becomes a sub-select named
    // QX_RESULT and the page applies to its rows.
    if (limited)
        return QStringLiteral("SELECT * FROM (") + statement + QStringLiteral(") AS QX_RESULT") + clause;
    return statement + clause;
}
