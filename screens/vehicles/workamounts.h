#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class TQXQuery;

// The charge of a work task: unit price × count = amount, amount − received = outstanding.
// Texts are read leniently (commas dropped, empty or not a number counting as 0) and the
// results are exact decimal arithmetic rounded to cents, halves away from zero, written
// with two decimals ("37.50").
namespace WorkAmounts {

// price × count.
QString Amount(const QString &price, const QString &count);
// amount ÷ count; `price` unchanged when the count is 0.
QString UnitPrice(const QString &amount, const QString &count, const QString &price);
// amount − received.
QString Outstanding(const QString &amount, const QString &received);
// first + second, rounded once after the sum.
QString Sum(const QString &first, const QString &second);

} // namespace WorkAmounts

// The amount rules of a task's four number boxes while the task is added or edited:
// - unit price typed (while its box has the focus) or count changed: amount := price × count;
// - amount changed: unit price := amount ÷ count while the amount box has the focus and the
//   count is not 0; then outstanding := amount − received;
// - received changed: outstanding := amount − received.
// The focus flags keep the price and amount rules from feeding each other when one writes
// the other's field. The boxes' texts are read (a typed text reaches its field only when
// the box is left); the results are written into the query's fields.
class WorkAmountRules final : public QObject
{
    Q_OBJECT

public:
    WorkAmountRules(TQXQuery &tasks, QLineEdit *price, QLineEdit *count, QLineEdit *amount, QLineEdit *received);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editing() const;
    void set(const char *field, const QString &value);
    void priceChanged();
    void countChanged();
    void amountChanged();
    void receivedChanged();

    QPointer<TQXQuery> m_tasks;
    QLineEdit *m_price;
    QLineEdit *m_count;
    QLineEdit *m_amount;
    QLineEdit *m_received;
    bool m_priceFocused = false;
    bool m_amountFocused = false;
};
