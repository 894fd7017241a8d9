/*
 * Turns one find entry, an operator and a typed value into a SQL condition text for the target
 * server type. build picks the shape from the entry's FindKind: a direct comparison, a closing
 * sub-select, a date comparison, a look-up IN sub-select, or a condition already built by a popup.
 * compare, dateCompare, likePattern and numberLiteral make the operands, and relation turns Like
 * into ILIKE for a standard-type Postgres dialect. CleanFindValue, ParseFindDate and LikeContains
 * prepare values outside a FindCondition.
 */
#include "findcondition.h"

#include "databaseengine.h"
#include "postgresdialect.h"
#include "sqldialect.h"
#include "tqxfield.h"

#include <QRegularExpression>

namespace {

bool needsLikeEscape(const QString &value)
{
    return value.contains(QLatin1Char('%')) || value.contains(QLatin1Char('_')) || value.contains(QLatin1Char('\\'));
}

// Access has no ESCAPE clause; wildcards are taken literally inside brackets.
QString accessLikeText(const QString &value)
{
    // Each %, _ and [ is wrapped in brackets: "50%_" becomes "50[%][_]".
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            escaped += QLatin1Char('[') + c + QLatin1Char(']');
        else
            escaped += c;
    }
    return escaped;
}

bool isPostgres(const SqlDialect *dialect)
{
    // A null dialect counts as not Postgres.
    return dynamic_cast<const PostgresDialect *>(dialect) != nullptr;
}

QString takeAfter(const QString &text, const QString &mark, int limit)
{
    const qsizetype at = text.indexOf(mark);
    // Without the mark, the whole text is kept. Otherwise the result is up to `limit` characters
    // after the mark's first occurrence, or all of them when limit is -1.
    if (at < 0)
        return text;
    return text.mid(at + mark.size(), limit);
}

} // namespace

const TFindConnectNamearray &FindConnectNames()
{
    static const TFindConnectNamearray names{
        {QStringLiteral("Like"), QStringLiteral("相似")},     {QStringLiteral("="), QStringLiteral("等于")},
        {QStringLiteral("<>"), QStringLiteral("不等于")},     {QStringLiteral("<="), QStringLiteral("小于等于")},
        {QStringLiteral(">="), QStringLiteral("大于等于")},
    };
    return names;
}

QString FindConnectDisplay(const QString &sql)
{
    for (const TFindConnectTypeName &name : FindConnectNames()) {
        // The operator is trimmed, so "Like " finds the same display as "Like"; an unknown
        // operator gives an empty string.
        if (name.Sql == sql.trimmed())
            return name.Display;
    }
    return {};
}

FindCondition::FindCondition(TSqlType type, const SqlDialect *dialect, bool simple)
    : m_type(type), m_dialect(dialect), m_simple(simple), m_caseFoldLike(type == urStandard && isPostgres(dialect))
{
}

QString FindCondition::column(const TFieldsData &entry)
{
    return entry.TableAlias.isEmpty() ? entry.FieldName : entry.TableAlias + QLatin1Char('.') + entry.FieldName;
}

QString FindCondition::keyColumn(const TFieldsData &entry)
{
    return entry.TableAlias.isEmpty() ? entry.KeyField : entry.TableAlias + QLatin1Char('.') + entry.KeyField;
}

bool FindCondition::isLike(const QString &op)
{
    return op.trimmed().compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0;
}

QString FindCondition::relation(const QString &op) const
{
    // A trailing space in the operator is kept in the replacement.
    if (m_caseFoldLike && isLike(op))
        return op.endsWith(QLatin1Char(' ')) ? QStringLiteral("ILIKE ") : QStringLiteral("ILIKE");
    return op;
}

QString FindCondition::likeColumn(const QString &column) const
{
    // Only the standard type with a dialect lets the dialect wrap the column for LIKE.
    return m_type == urStandard && m_dialect ? m_dialect->likeOperand(column) : column;
}

QString FindCondition::likePattern(const QString &value, const QString &prefix, const QString &suffix) const
{
    if (m_type == urAccess)
        return sqlText(prefix + accessLikeText(value) + suffix);
    if (!needsLikeEscape(value))
        return sqlText(prefix + value + suffix);
    return sqlLikeText(value, prefix, suffix);
}

QString FindCondition::numberLiteral(const QString &value)
{
    static const QRegularExpression plainNumber(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = value.trimmed();
    // Plain numbers pass as written: "-12.5", ".5" and "3." all match.
    if (plainNumber.match(trimmed).hasMatch())
        return trimmed;
    double number = 0;
    // Other text that parseNumber reads is rewritten with 15 significant digits; anything else
    // goes through sqlText as text.
    if (!trimmed.isEmpty() && TQXField::parseNumber(trimmed, &number))
        return QString::number(number, 'g', 15);
    return sqlText(value);
}

QString FindCondition::compare(const QString &column, const TFieldsData &entry, const QString &op, const QString &value,
                               bool serverNullForm) const
{
    const QString rel = relation(op);
    if (isLike(op))
        return likeColumn(column) + QLatin1Char(' ') + rel + QLatin1Char(' ')
            + likePattern(value, QStringLiteral("%"), QStringLiteral("%"));
    // Simple mode and character columns compare against sqlText text.
    if (m_simple || entry.DataKind == QLatin1String("C"))
        return column + QLatin1Char(' ') + rel + QLatin1Char(' ') + sqlText(value);
    // For SQL Server with the null form, NULL counts as 0, as in "ISNULL(a.qty,0) >= 5".
    if (serverNullForm && m_type == urSql_Server)
        return QStringLiteral("ISNULL(") + column + QStringLiteral(",0)") + QLatin1Char(' ') + rel + QLatin1Char(' ')
            + numberLiteral(value);
    return column + QLatin1Char(' ') + rel + QLatin1Char(' ') + numberLiteral(value);
}

QString FindCondition::dateCompare(const QString &column, const QString &op, const QDate &date) const
{
    // year * 10000 + month * 100 + day keeps the month and the day at two digits each, so the
    // number orders like the date: month 3 and day 5 contribute 305.
    const QString number = QString::number(date.year() * 10000 + date.month() * 100 + date.day());
    switch (m_type) {
    case urSql_Server:
        return column + QLatin1Char(' ') + op + QLatin1Char(' ') + sqlText(date.toString(QStringLiteral("yyyy-MM-dd")));
    case urAccess:
        // Access builds the same number from the column's YEAR, MONTH and DAY, so it compares
        // numerically with `number`.
        return QStringLiteral("(10000 * YEAR(") + column + QStringLiteral(")") + QStringLiteral(" +100 * MONTH(") + column
            + QStringLiteral("))") + QStringLiteral(" + DAY(") + column + QStringLiteral(")") + QLatin1Char(' ') + op
            + QLatin1Char(' ') + number;
    case urStandard:
        break;
    }
    // Without a dialect, the standard type falls back to yyyy-MM-dd text.
    const QString literal = m_dialect ? m_dialect->date(date) : sqlText(date.toString(QStringLiteral("yyyy-MM-dd")));
    return column + QLatin1Char(' ') + op + QLatin1Char(' ') + literal;
}

QString FindCondition::build(const TFieldsData &entry, const QString &op, const QString &value,
                             const QString &popupResult) const
{
    const QString kind = entry.FindKind.trimmed();
    const QString col = column(entry);
    // T and B entries use the SQL Server null form unless simple mode is on.
    if (kind == QLatin1String("T") || kind == QLatin1String("B"))
        return compare(col, entry, op, value, !m_simple);
    if (kind == QLatin1String("LS")) {
        // The column text opens a sub-select ("X IN(SELECT X FROM T WHERE C "): its own
        // column is compared as it is, since nothing may wrap the open text.
        if (isLike(op))
            return col + QLatin1Char(' ') + relation(op) + QLatin1Char(' ')
                + likePattern(value, QStringLiteral("%"), QStringLiteral("%")) + QStringLiteral(") ");
        return compare(col, entry, op, value, !m_simple) + QStringLiteral(") ");
    }
    // A "DS" entry without a look-up table names the column itself (a value chosen from a
    // list): it compares as "DT".
    if (kind == QLatin1String("DT") || (kind == QLatin1String("DS") && entry.LookupTable.isEmpty()))
        return compare(col, entry, op, value, false);
    if (kind == QLatin1String("D")) {
        // A character date column compares the text as given, with op unchanged, so no ILIKE
        // applies.
        if (entry.DataKind == QLatin1String("C"))
            return col + QLatin1Char(' ') + op + QLatin1Char(' ') + sqlText(value);
        // Other date columns need yyyy-MM-dd text of exactly that form to parse.
        return dateCompare(col, op, ParseFindDate(value));
    }
    // The value is matched against the look-up name, and the entry's key column must be among the
    // keys found: key IN (SELECT LookupKey FROM LookupTable WHERE LookupName rel value).
    if (kind == QLatin1String("DS")) {
        // w is a like pattern for Like, text for character and date kinds, and a number otherwise.
        QString w;
        if (isLike(op))
            w = likePattern(value, QStringLiteral("%"), QStringLiteral("%"));
        else if (entry.DataKind == QLatin1String("C") || entry.DataKind == QLatin1String("D"))
            w = sqlText(value);
        else
            w = numberLiteral(value);
        const QString name = isLike(op) ? likeColumn(entry.LookupName) : entry.LookupName;
        return keyColumn(entry) + QStringLiteral(" IN (SELECT ") + entry.LookupKey + QStringLiteral(" FROM ")
            + entry.LookupTable + QStringLiteral(" WHERE ") + name + QLatin1Char(' ') + relation(op)
            + QLatin1Char(' ') + w + QStringLiteral(") ");
    }
    // The popup has already built the whole condition, so it is returned as is.
    if (kind == QLatin1String("BS"))
        return popupResult;
    if (kind == QLatin1String("ES")) {
        const QString kcol = keyColumn(entry);
        // The popup's key value is matched as a prefix, with % only at its end: "A01" matches
        // "A01x".
        if (isLike(op))
            return likeColumn(kcol) + QLatin1Char(' ') + relation(op) + QLatin1Char(' ')
                + likePattern(popupResult, QString(), QStringLiteral("%"));
        if (entry.DataKind == QLatin1String("C"))
            return kcol + QLatin1Char(' ') + op + QLatin1Char(' ') + sqlText(popupResult);
        return kcol + QLatin1Char(' ') + op + QLatin1Char(' ') + numberLiteral(popupResult);
    }
    // Unknown kinds give an empty string.
    return {};
}

QString CleanFindValue(const QString &text, bool simple)
{
    // The steps run in order. Twice, it keeps the text after a full-width "；" (at most 200
    // characters). It then cuts at the first "?" (and at a full-width "？" in simple mode).
    // Finally, up to three times, it keeps the text after ";". "code；name?x" becomes "name".
    QString value = text.trimmed();
    for (int i = 0; i < 2; ++i)
        value = takeAfter(value, QStringLiteral("；"), 200);
    for (const QString &mark : simple ? QStringList{QStringLiteral("?"), QStringLiteral("？")} : QStringList{QStringLiteral("?")}) {
        const qsizetype at = value.indexOf(mark);
        if (at >= 0)
            value = value.left(at);
    }
    for (int i = 0; i < 3; ++i)
        value = takeAfter(value, QStringLiteral(";"), -1);
    return value;
}

QDate ParseFindDate(const QString &text)
{
    // Only exactly 10 characters parse, so months or days without a leading zero give an invalid
    // date.
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString LikeContains(const QString &text)
{
    const DatabaseEngine *engine = DatabaseEngine::find(MainDatabaseName);
    // Postgres is judged from the main database's engine; without an engine, the text uses LIKE.
    const bool postgres = engine && isPostgres(&engine->dialect());
    const QString pattern = needsLikeEscape(text) ? sqlLikeText(text, QStringLiteral("%"), QStringLiteral("%"))
                                                  : sqlText(QLatin1Char('%') + text + QLatin1Char('%'));
    return (postgres ? QStringLiteral("ILIKE ") : QStringLiteral("LIKE ")) + pattern;
}
