#pragma once

#include "sheetcell.h"

#include <QByteArray>
#include <QString>

// Reads a comma-separated file by RFC 4180 - fields in double quotes may hold commas, line
// breaks and doubled quotes; records end with CRLF, LF or CR - one record at a time from
// blocks of the file, so memory does not grow with the file. A UTF-8 byte-order mark is
// skipped; without one the encoding is detected from the file's head (valid UTF-8, else
// GBK) unless the caller names it.
class CsvReader
{
public:
    explicit CsvReader(QString fileName, TextEncoding encoding = TextEncoding::Detect);

    // Reads every record; false with errorText() when the file cannot be read, is not text
    // (it holds NUL bytes) or ends inside a quoted field.
    bool read(const SheetRowHandler &handler);
    // The encoding read (after detection).
    TextEncoding encoding() const { return m_encoding; }
    QString errorText() const { return m_error; }

    // The encoding of a file that starts with `head`: UTF-8 with a byte-order mark or when
    // the bytes are valid UTF-8, otherwise GBK.
    static TextEncoding detect(const QByteArray &head);

private:
    QString m_fileName;
    TextEncoding m_encoding;
    QString m_error;
};
