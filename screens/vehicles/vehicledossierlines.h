#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// The lines of a vehicle dossier in print order, each of a kind (a section title, a row of
// one of its tables, ...) with up to CellCount texts. The report reads them as fields
// "KIND" and "C0" ... "C9"; the kind picks the band that prints the line.
class VehicleDossierLines final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Kind {
        SectionTitle,
        Fields,       // caption, value, caption, value
        WideField,    // caption, value across the page
        Picture,
        Empty,        // a section without rows: one line saying so
        DocumentHead,
        DocumentRow,
        TaskHead,
        TaskRow,
        ReceiptRow,
        RepairHead,
        RepairRow,
        PaymentRow,
        ReminderHead,
        ReminderRow,
        Totals,       // caption, amount, caption, amount
        KindCount
    };
    static constexpr int CellCount = 11;

    explicit VehicleDossierLines(QObject *parent = nullptr);

    void append(Kind kind, const QStringList &cells);
    Kind kind(int row) const { return m_lines.at(size_t(row)).kind; }
    const QStringList &cells(int row) const { return m_lines.at(size_t(row)).cells; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Line
    {
        Kind kind;
        QStringList cells;
    };
    std::vector<Line> m_lines;
};
