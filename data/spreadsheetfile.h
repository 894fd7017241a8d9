#pragma once

#include "sheetcell.h"

#include <QString>
#include <QStringList>
#include <memory>

class CsvReader;
class XlsxReader;

// A file of rows to import: an .xlsx workbook (told by its zip signature, whatever its name)
// or a comma-separated text file. Rows are streamed each time the file is read.
class SpreadsheetFile
{
public:
    explicit SpreadsheetFile(QString fileName, TextEncoding encoding = TextEncoding::Detect);
    ~SpreadsheetFile();

    // Opens the file and reads what a workbook lists; false with errorText().
    bool open();
    bool isWorkbook() const { return m_workbook != nullptr; }
    // The worksheets of a workbook; one unnamed sheet for a text file.
    QStringList sheetNames() const;
    // For a text file: the encoding read (detected unless one was named).
    TextEncoding encoding() const { return m_encoding; }
    // Streams the rows of a sheet; false with errorText() when the file fails part way.
    bool read(int sheet, const SheetRowHandler &handler);
    QString errorText() const { return m_error; }

private:
    QString m_fileName;
    TextEncoding m_encoding;
    std::unique_ptr<XlsxReader> m_workbook;
    QString m_error;
    bool m_opened = false;
};
