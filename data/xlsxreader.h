#pragma once

#include "sheetcell.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class ZipArchive;

// Reads the worksheets of an .xlsx workbook (the zip container through ZipArchive; the
// workbook, shared strings and cell formats with QXmlStreamReader, the worksheet's cells with
// a scanner of their own). A worksheet is streamed row by row from the compressed part, so
// memory holds the shared strings, the cell formats and one row, whatever the number of
// rows. Cells give shared and inline strings, numbers as written, the cached value of a
// formula, dates (numbers in a date format) as YYYY-MM-DD; a cell inside a merged range
// takes the value of the range's first cell.
class XlsxReader
{
public:
    explicit XlsxReader(QString fileName);
    ~XlsxReader();
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    // Opens the container and reads the workbook, its shared strings and cell formats;
    // false with errorText() for a file that is not a workbook or is damaged.
    bool open();
    QStringList sheetNames() const;
    // Streams the rows of sheet `index` (from 0) to `handler`; false with errorText() when
    // the sheet is missing or damaged (rows before the damage have been handed on).
    bool readSheet(int index, const SheetRowHandler &handler);
    QString errorText() const { return m_error; }

    // The day a serial number stands for in the 1900 date system (serial 60 is the
    // spreadsheet's 29 February 1900; the fraction is the time of day) or the 1904 one.
    // Invalid when the number is out of the range of dates.
    static QDate serialDate(double serial, bool date1904 = false);
    // Whether a number format code shows a date.
    static bool isDateFormat(const QString &code);

private:
    struct Sheet
    {
        QString name;
        QString member;
    };
    struct Merge
    {
        int firstRow, firstColumn, lastRow, lastColumn;
    };

    bool readMember(const QString &member, QByteArray &data, bool required);
    bool readWorkbook();
    bool readSharedStrings();
    bool readStyles();
    bool readMerges(const QString &member, QList<Merge> &merges);
    bool fail(const QString &text);

    QString m_fileName;
    std::unique_ptr<ZipArchive> m_zip;
    QList<Sheet> m_sheets;
    QStringList m_sharedStrings;
    QList<bool> m_dateStyles;  // per cell format index: a date format
    bool m_date1904 = false;
    QString m_error;
};
