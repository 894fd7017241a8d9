#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class TQXQuery;

// The amount rules of a repair's boxes while the repair is added or edited, on every change
// of a box's text (no focus condition):
// - material or labour cost changed: total := material + labour;
// - total or paid changed: unpaid := total − paid.
// Texts are read leniently (empty or not a number counting as 0); the results are exact
// decimal arithmetic rounded once to cents ("200.00") and written into the query's fields.
// The unpaid box itself may be typed over; the next change of a cost puts the rule back.
class RepairAmountRules final : public QObject
{
    Q_OBJECT

public:
    RepairAmountRules(TQXQuery &repairs, QLineEdit *material, QLineEdit *labour, QLineEdit *total, QLineEdit *paid);

private:
    bool editing() const;
    void set(const char *field, const QString &value);
    void costChanged();
    void totalOrPaidChanged();

    QPointer<TQXQuery> m_repairs;
    QLineEdit *m_material;
    QLineEdit *m_labour;
    QLineEdit *m_total;
    QLineEdit *m_paid;
};
