/*
 * Helpers that find a named field in any Qt item model and read or load its rows, for callers that
 * hold only a QAbstractItemModel.
 */
#include "modelfields.h"

#include "dataset.h"

#include <QAbstractItemModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

int FieldColumn(const QAbstractItemModel &model, const QString &fieldName)
{
    if (fieldName.isEmpty())
        return -1;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column) {
        // The field-name role wins; a QSqlQueryModel without it answers from its record (indexOf
        // gives -1 when absent), and only other models fall back to the display caption.
        const QVariant name = model.headerData(column, Qt::Horizontal, FieldNameRole);
        if (name.isValid() && name.toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    if (const auto *sqlModel = qobject_cast<const QSqlQueryModel *>(&model))
        return sqlModel->record().indexOf(fieldName);
    for (int column = 0; column < columns; ++column) {
        if (model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

QString FieldText(const QAbstractItemModel &model, int row, int column)
{
    return valueText(model.data(model.index(row, column), Qt::DisplayRole));
}

void FetchAllRows(QAbstractItemModel &model)
{
    // Loops because each fetchMore may add only one batch of rows.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
}

bool ModelIsOpen(const QAbstractItemModel *model)
{
    return model && model->columnCount() > 0;
}
