/*
 * Decides from the first 64 KiB of a file whether an XlsxReader or a CsvReader streams its rows.
 * open keeps the workbook reader for later reads, whereas a text file keeps only its encoding and
 * each read builds a new CsvReader. read opens the file itself when open was not called.
 */
#include "spreadsheetfile.h"

#include "csvreader.h"
#include "xlsxreader.h"

#include <QFile>

SpreadsheetFile::SpreadsheetFile(QString fileName, TextEncoding encoding)
    : m_fileName(std::move(fileName)), m_encoding(encoding)
{
}

SpreadsheetFile::~SpreadsheetFile() = default;

bool SpreadsheetFile::open()
{
    m_error.clear();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("文件无法打开：%1").arg(file.errorString());
        return false;
    }
    const QByteArray head = file.read(64 * 1024);
    file.close();
    // The zip signature sends a file to the workbook reader whatever its extension.
    if (head.startsWith("PK")) {
        m_workbook = std::make_unique<XlsxReader>(m_fileName);
        if (!m_workbook->open()) {
            m_error = m_workbook->errorText();
            m_workbook.reset();
            return false;
        }
    } else {
        // A NUL byte in a file that is not zip-signed marks it as binary, not text.
        if (head.contains('\0')) {
            m_error = QStringLiteral("该文件不是 .xlsx 工作簿，也不是 .csv 文本文件");
            return false;
        }
        if (m_encoding == TextEncoding::Detect)
            m_encoding = CsvReader::detect(head);
    }
    m_opened = true;
    return true;
}

QStringList SpreadsheetFile::sheetNames() const
{
    if (m_workbook)
        return m_workbook->sheetNames();
    // A text file has one sheet, and read ignores the sheet index for it.
    return {QString()};
}

bool SpreadsheetFile::read(int sheet, const SheetRowHandler &handler)
{
    m_error.clear();
    if (!m_opened && !open())
        return false;
    if (m_workbook) {
        const bool read = m_workbook->readSheet(sheet, handler);
        m_error = m_workbook->errorText();
        return read;
    }
    CsvReader reader(m_fileName, m_encoding);
    const bool read = reader.read(handler);
    m_error = reader.errorText();
    return read;
}
