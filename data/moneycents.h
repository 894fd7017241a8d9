#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// An amount of money in whole cents, so that sums and differences are exact decimal
// arithmetic (0.1 + 0.2 is 0.30), whatever binary form the stored values have.
class MoneyCents
{
public:
    MoneyCents() = default;
    static MoneyCents fromCents(qint64 cents) { return MoneyCents(cents); }

    // A typed amount: optional sign, digits with at most one ".", "," separators and a
    // leading "￥" allowed; rounded to cents (halves away from zero). Empty or anything else
    // gives no value.
    static std::optional<MoneyCents> parse(const QString &text);
    // The digits after the decimal point of a typed amount (0 for none).
    static int decimals(const QString &text);
    // A sum of whole cents as a statement returns it ("1234", "1234.0", empty for none).
    static MoneyCents fromSum(const QVariant &value);

    qint64 cents() const { return m_cents; }
    bool isZero() const { return m_cents == 0; }
    // "-1234.50": two decimals, no separators.
    QString text() const;

    MoneyCents operator+(MoneyCents other) const { return MoneyCents(m_cents + other.m_cents); }
    MoneyCents operator-(MoneyCents other) const { return MoneyCents(m_cents - other.m_cents); }
    bool operator==(const MoneyCents &) const = default;

private:
    explicit MoneyCents(qint64 cents) : m_cents(cents) {}

    qint64 m_cents = 0;
};
