/*
 * Sums money columns in whole cents over every model row. It reads all rows first and adds each
 * shown text parsed by MoneyCents, counting an unparsable text as 0.
 */
#include "sumcents.h"

#include "modelfields.h"
#include "moneycents.h"

#include <QAbstractItemModel>

QList<qint64> SumCents(QAbstractItemModel &model, const QStringList &fields)
{
    FetchAllRows(model);
    QList<qint64> sums;
    for (const QString &field : fields) {
        qint64 sum = 0;
        if (const int column = FieldColumn(model, field); column >= 0) {
            for (int row = 0; row < model.rowCount(); ++row)
                sum += MoneyCents::parse(FieldText(model, row, column)).value_or(MoneyCents()).cents();
        }
        sums << sum;
    }
    return sums;
}
