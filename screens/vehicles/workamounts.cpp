/*
 * Reads money and count texts into exact scaled integers, derives a work task's amount, unit price
 * and outstanding from them, and keeps a query's money fields in step with four line edits. The
 * helpers turn text into digits plus a decimal count, rescale to cents with halves rounded away
 * from zero, and format cents with two decimals. WorkAmountRules hears each box's textChanged
 * signal and the price and amount boxes' focus changes, and while the query is editing writes
 * WORK_MONEY, WORK_PRICE or WORK_OWE_MONEY.
 */
#include "workamounts.h"

#include "moneycents.h"
#include "tqxquery.h"

#include <QEvent>
#include <algorithm>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// A decimal number as digits and a count of decimals: 12.5 is {125, 1}.
struct Decimal
{
    // At most 15 whole and 12 fractional digits are read, so one read value has at most 27 digits.
    __int128 digits = 0;
    int scale = 0;
};

// Decimals past the twelfth are cut off, not rounded.
constexpr int MaxDecimals = 12;

// 10^n by repeated multiplication; n of 0 or below gives 1.
__int128 power10(int n)
{
    __int128 value = 1;
    while (n-- > 0)
        value *= 10;
    return value;
}

// "-1,234.5" becomes "-1234.5", whole "1234", fraction "5", so {-12345, 1}. Empty text, ".", text
// that does not match, and more than 15 whole digits all give {0, 0}.
Decimal read(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    QString plain = text.trimmed();
    // Commas anywhere are dropped, so "1,2,3" reads as 123.
    plain.remove(QLatin1Char(','));
    const QRegularExpressionMatch match = number.match(plain);
    if (!match.hasMatch())
        return {};
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3).left(MaxDecimals);
    if (whole.size() > 15)
        return {};
    Decimal value;
    // Whole "12" and fraction "05" give 1205 with scale 2.
    for (const QChar c : whole + fraction)
        value.digits = value.digits * 10 + c.digitValue();
    value.scale = int(fraction.size());
    if (match.captured(1) == QLatin1String("-"))
        value.digits = -value.digits;
    return value;
}

// numerator / denominator rounded to a whole number, halves away from zero.
__int128 divideRounded(__int128 numerator, __int128 denominator)
{
    // A positive denominator lets the halving formula below work on magnitudes only.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    // (2m + d) / 2d is m/d plus one half, floored: m 125, d 10 gives 260 / 20 = 13; m 124 gives
    // 258 / 20 = 12.
    const __int128 rounded = (magnitude * 2 + denominator) / (denominator * 2);
    return negative ? -rounded : rounded;
}

// -5 gives "5", padded to "005", then "0.05" and "-0.05"; 0 gives "0.00".
QString centsText(__int128 cents)
{
    const bool negative = cents < 0;
    __int128 magnitude = negative ? -cents : cents;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    digits.insert(digits.size() - 2, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + digits;
}

// A decimal in whole cents.
__int128 cents(const Decimal &value)
{
    // {125, 1} is multiplied to 1250; {1005, 3} gives divideRounded(1005, 10) = 2020 / 20 = 101,
    // that is 1.01.
    return value.scale <= 2 ? value.digits * power10(2 - value.scale) : divideRounded(value.digits, power10(value.scale - 2));
}

} // namespace

namespace WorkAmounts {

// "12.5" × "3": product 375 with scale 1, times 10 is 3750, "37.50". Rounding happens once, on the
// exact product.
QString Amount(const QString &price, const QString &count)
{
    const Decimal p = read(price);
    const Decimal c = read(count);
    // p × c has p.scale + c.scale decimals; cents keep two of them.
    const __int128 product = p.digits * c.digits;
    const int scale = p.scale + c.scale;
    return centsText(scale <= 2 ? product * power10(2 - scale) : divideRounded(product, power10(scale - 2)));
}

// "37.50" ÷ "3": 3750 × 100 / (3 × 100) = 1250, "12.50".
QString UnitPrice(const QString &amount, const QString &count, const QString &price)
{
    const Decimal a = read(amount);
    const Decimal c = read(count);
    // An empty or unreadable count also reads as 0; the price text then comes back as given, not
    // reformatted.
    if (c.digits == 0)
        return price;
    // (a.digits / 10^a.scale) / (c.digits / 10^c.scale) in cents.
    return centsText(divideRounded(a.digits * power10(c.scale + 2), c.digits * power10(a.scale)));
}

// Each side is rounded to cents first: "10.005" − "0.004" is 1001 − 0 cents, "10.01".
QString Outstanding(const QString &amount, const QString &received)
{
    return centsText(cents(read(amount)) - cents(read(received)));
}

QString Sum(const QString &first, const QString &second)
{
    const Decimal a = read(first);
    const Decimal b = read(second);
    const int scale = std::max(a.scale, b.scale);
    // Unlike Outstanding, "0.005" + "0.005" adds to 10 at scale 3 and rounds to 0.01, not 0.02.
    return centsText(cents(Decimal{a.digits * power10(scale - a.scale) + b.digits * power10(scale - b.scale), scale}));
}

} // namespace WorkAmounts

// Parented to the price box, so the rules are deleted with it; only the price and amount boxes are
// watched for focus because only their rules depend on it.
WorkAmountRules::WorkAmountRules(TQXQuery &tasks, QLineEdit *price, QLineEdit *count, QLineEdit *amount, QLineEdit *received)
    : QObject(price), m_tasks(&tasks), m_price(price), m_count(count), m_amount(amount), m_received(received)
{
    price->installEventFilter(this);
    amount->installEventFilter(this);
    connect(price, &QLineEdit::textChanged, this, &WorkAmountRules::priceChanged);
    connect(count, &QLineEdit::textChanged, this, &WorkAmountRules::countChanged);
    connect(amount, &QLineEdit::textChanged, this, &WorkAmountRules::amountChanged);
    connect(received, &QLineEdit::textChanged, this, &WorkAmountRules::receivedChanged);
}

bool WorkAmountRules::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == m_price)
            m_priceFocused = in;
        else if (watched == m_amount)
            m_amountFocused = in;
    }
    // The flags only record focus; every event still goes on to the box.
    return QObject::eventFilter(watched, event);
}

bool WorkAmountRules::editing() const
{
    // False once the query has been destroyed, as the QPointer is then null.
    return m_tasks && m_tasks->isEditing();
}

void WorkAmountRules::set(const char *field, const QString &value)
{
    TQXField &target = m_tasks->fieldByName(QLatin1String(field));
    // The same amount written otherwise ("37.5" for "37.50") is left as it is.
    if (MoneyCents::parse(target.asText()) != MoneyCents::parse(value))
        target.setAsText(value);
}

void WorkAmountRules::priceChanged()
{
    if (editing() && m_priceFocused)
        set("WORK_MONEY", WorkAmounts::Amount(m_price->text(), m_count->text()));
}

void WorkAmountRules::countChanged()
{
    // Count has no focus gate, so any count change replaces a typed amount with price × count.
    if (editing())
        set("WORK_MONEY", WorkAmounts::Amount(m_price->text(), m_count->text()));
}

void WorkAmountRules::amountChanged()
{
    if (!editing())
        return;
    if (m_amountFocused)
        set("WORK_PRICE", WorkAmounts::UnitPrice(m_amount->text(), m_count->text(), m_price->text()));
    set("WORK_OWE_MONEY", WorkAmounts::Outstanding(m_amount->text(), m_received->text()));
}

void WorkAmountRules::receivedChanged()
{
    if (editing())
        set("WORK_OWE_MONEY", WorkAmounts::Outstanding(m_amount->text(), m_received->text()));
}
