/*
 * Converts between amount text and a whole number of cents held in a qint64. Both parse and
 * decimals first strip surrounding spaces, commas and one leading ￥. parse rounds half up on the
 * third decimal, and text() always writes two decimals.
 */
#include "moneycents.h"

#include <QRegularExpression>
#include <QVariant>
#include <QtMath>

namespace {

QString plainAmount(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.startsWith(QStringLiteral("￥")))
        plain = plain.mid(1).trimmed();
    return plain;
}

} // namespace

std::optional<MoneyCents> MoneyCents::parse(const QString &text)
{
    // Matches a sign, digits, and an optional point with digits. Either part may be empty, but not
    // both, which is checked below.
    static const QRegularExpression amount(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = amount.match(plainAmount(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Capping the whole part at 15 digits keeps whole*100 well inside qint64.
    if (whole.size() > 15)
        return std::nullopt;
    // For "12.345", 12*100 + "34" gives 1234, and the third digit 5 makes it 1235. For "5", the
    // fraction padded to "00" gives 500.
    qint64 cents = whole.toLongLong() * 100 + (fraction + QStringLiteral("00")).left(2).toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5'))
        ++cents;
    // The sign is applied after rounding, so "-0.005" gives -1.
    return MoneyCents(match.captured(1) == QLatin1String("-") ? -cents : cents);
}

int MoneyCents::decimals(const QString &text)
{
    const QString plain = plainAmount(text);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    // Counts every character after the point; for example, "1,234.50" gives 2.
    return point < 0 ? 0 : int(plain.size() - point - 1);
}

MoneyCents MoneyCents::fromSum(const QVariant &value)
{
    // The value is taken as a number of cents and rounded to the nearest whole cent.
    return MoneyCents(qRound64(value.toDouble()));
}

QString MoneyCents::text() const
{
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    // For example, -1205 gives "-12.05".
    return (m_cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
