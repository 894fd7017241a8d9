/*
 * Builds quoted SQL text literals by doubling single quotes, and LIKE patterns whose wildcards are
 * escaped with a backslash.
 */
#include "sqldialect.h"

QString sqlTextBody(const QString &value)
{
    QString body = value;
    return body.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString sqlText(const QString &value)
{
    return QLatin1Char('\'') + sqlTextBody(value) + QLatin1Char('\'');
}

QString sqlLikeText(const QString &value, const QString &prefix, const QString &suffix)
{
    QString escaped;
    escaped.reserve(value.size() + 4);
    for (const QChar c : value) {
        // "a_b" becomes "a\_b"; the prefix and suffix are left unescaped, so they keep their
        // wildcard meaning.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return sqlText(prefix + escaped + suffix) + QLatin1String(" ESCAPE '\\'");
}
