/*
 * Holds the dossier lines as a flat table model. Column 0 gives the kind as an int and columns 1
 * to CellCount give the cells, so the report reads each line by field name.
 */
#include "vehicledossierlines.h"

#include "modelfields.h"

VehicleDossierLines::VehicleDossierLines(QObject *parent) : QAbstractTableModel(parent) {}

void VehicleDossierLines::append(Kind kind, const QStringList &cells)
{
    m_lines.push_back(Line{kind, cells});
}

int VehicleDossierLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int VehicleDossierLines::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CellCount + 1;
}

QVariant VehicleDossierLines::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Line &line = m_lines.at(size_t(index.row()));
    if (index.column() == 0)
        return int(line.kind);
    // QStringList::value returns an empty string past the end, so a line with fewer cells than
    // columns reads blank in the extra columns.
    return line.cells.value(index.column() - 1);
}

QVariant VehicleDossierLines::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != FieldNameRole && role != Qt::DisplayRole))
        return QVariant();
    return section == 0 ? QStringLiteral("KIND") : QStringLiteral("C") + QString::number(section - 1);
}
