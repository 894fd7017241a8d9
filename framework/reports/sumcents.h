#pragma once

#include <QList>
#include <QStringList>

class QAbstractItemModel;

// The sums in cents of the amount columns `fields` over every row of `model` (all rows read
// first), in the order of `fields`; a column the model lacks sums to 0. Each value is taken
// as shown and rounded to cents, so the sums are exact decimal sums.
QList<qint64> SumCents(QAbstractItemModel &model, const QStringList &fields);
