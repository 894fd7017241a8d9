#pragma once

#include "importtarget.h"
#include "sheetcell.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class DatabaseEngine;
class SpreadsheetFile;

// Which column of the file (from 0; -1: none) each field of the target reads, and the row
// that holds the captions (rows up to it are not data).
struct ImportMapping
{
    int HeaderRow = 1;
    QList<int> Columns;
    // A text every row takes for a field no column gives (the file lacks it), by field index.
    QHash<int, QString> Fixed;

    // Each field mapped to the header cell that reads as its caption or column name.
    static ImportMapping byCaptions(const ImportTarget &target, const SheetRow &header, int headerRow);
};

// A cell (or a whole row, with an empty caption) that stops a row from being imported.
struct ImportRejection
{
    int Row = 0;
    QString Caption;
    QString Value;
    QString Reason;
};

// Checks the rows of a file against a target's rules - required fields, widths in GBK
// bytes, dates, numbers and amounts, look-ups, choices, numbers unique in the table and in
// the file - and imports the rows that pass, all in one transaction or none. Memory holds
// the look-ups, the unique values and the rejections, never the rows.
class TableImporter
{
public:
    static constexpr int KeptRejections = 10000;

    TableImporter(DatabaseEngine &engine, ImportTarget target, ImportMapping mapping);
    ~TableImporter();

    // Reads every row and checks it; false with errorText() when the file cannot be read.
    // Raises the engine's failures.
    bool check(SpreadsheetFile &file, int sheet);
    int acceptedRows() const { return m_accepted; }
    int rejectedRows() const { return m_rejectedRows; }
    // The first KeptRejections reasons, in row order.
    const QList<ImportRejection> &rejections() const { return m_rejections; }

    // Reads and checks the file again inside one transaction and writes the rows that pass;
    // commits only when the same rows pass as in check(). Returns the rows written; false
    // (errorText) without writing anything when the file or the database changed since the
    // check or the file cannot be read. Raises the engine's failures, after a rollback.
    bool import(SpreadsheetFile &file, int sheet);
    int importedRows() const { return m_imported; }
    QString errorText() const { return m_error; }

    // The reading of a cell for a field kind: a date from YYYY-MM-DD, YYYY/M/D, YYYY.M.D,
    // YYYY年M月D日, YYYYMMDD or a serial number; a number with "," separators and a leading
    // "￥". An invalid variant when the text does not read.
    static QVariant readDate(const SheetCell &cell);
    static QVariant readNumber(const QString &text);

private:
    struct Pass;

    bool run(SpreadsheetFile &file, int sheet, Pass &pass);
    void loadRules();
    // Checks one row: values by column, or the rejections.
    bool checkRow(int rowNumber, const SheetRow &cells, ImportValues &values, QList<ImportRejection> &reasons,
                  Pass &pass);
    void fillAutomatic(ImportValues &values, Pass &pass);

    DatabaseEngine &m_engine;
    ImportTarget m_target;
    ImportMapping m_mapping;
    QHash<QString, int> m_widths;          // column -> GBK width
    QStringList m_columns;                 // the table's columns, in order
    QSet<QString> m_columnSet;
    QSet<QString> m_automatic;             // columns the target fills in (InsertData)
    QSet<QString> m_dateColumns, m_numberColumns;
    struct LookupRows;
    QHash<int, std::shared_ptr<LookupRows>> m_lookups;  // field index -> its table's rows
    QHash<int, QSet<QString>> m_stored;    // unique field index -> values the table has
    QSet<QString> m_typedNumbers;          // numbers the file gives for a generated field

    int m_accepted = 0;
    int m_rejectedRows = 0;
    QList<int> m_rejectedRowNumbers;
    QList<ImportRejection> m_rejections;
    int m_imported = 0;
    QString m_error;
};
