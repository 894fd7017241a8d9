/*
 * Reads the file in 64 KiB blocks and decodes each block with one stateful decoder, so a character
 * split between two blocks is joined again. A character-by-character state machine then builds
 * fields and records, and passes each record to the handler with the file line it starts on.
 * Detection sees only the first block. A handler that returns false stops the read, and that still
 * counts as success. A NUL byte in any block ends the read with an error.
 */
#include "csvreader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr qint64 BlockSize = 64 * 1024;
const QByteArray Utf8Bom("\xEF\xBB\xBF");

} // namespace

CsvReader::CsvReader(QString fileName, TextEncoding encoding)
    : m_fileName(std::move(fileName)), m_encoding(encoding)
{
}

TextEncoding CsvReader::detect(const QByteArray &head)
{
    // A byte-order mark decides at once, before the validity test runs.
    if (head.startsWith(Utf8Bom))
        return TextEncoding::Utf8;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A block may end inside a character: leave out an incomplete sequence at its end.
    qsizetype length = head.size();
    // Walks back over at most three trailing bytes, looking for the lead byte of the last
    // sequence. For example, a block ending 0xE4 0xB8 finds a three-byte lead at back = 2, so
    // those two bytes are cut and the block is not wrongly judged invalid.
    for (qsizetype back = 1; back <= 3 && back <= length; ++back) {
        const uchar byte = uchar(head.at(length - back));
        if ((byte & 0xC0) == 0xC0) {  // a lead byte: is its sequence complete?
            const int needed = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
            if (needed > back)
                length -= back;
            break;
        }
        // An ASCII byte means the block ends on a whole character, so nothing is cut; continuation
        // bytes keep the walk going.
        if ((byte & 0x80) == 0)
            break;
    }
    const QString decoded = decoder.decode(QByteArrayView(head).first(length));
    Q_UNUSED(decoded)
    return decoder.hasError() ? TextEncoding::Gbk : TextEncoding::Utf8;
}

bool CsvReader::read(const SheetRowHandler &handler)
{
    m_error.clear();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("文件无法打开：%1").arg(file.errorString());
        return false;
    }
    // The first block serves both encoding detection and parsing.
    QByteArray block = file.read(BlockSize);
    if (block.contains('\0')) {
        m_error = QStringLiteral("该文件不是文本文件");
        return false;
    }
    // Detection overwrites m_encoding, so encoding() afterwards reports what was chosen.
    if (m_encoding == TextEncoding::Detect)
        m_encoding = detect(block);
    // Only the first block can start with the mark, so only it is trimmed.
    if (block.startsWith(Utf8Bom))
        block.remove(0, Utf8Bom.size());
    // GBK files are decoded as GB18030, which contains GBK.
    QStringDecoder decoder = m_encoding == TextEncoding::Gbk ? QStringDecoder("GB18030")
                                                             : QStringDecoder(QStringDecoder::Utf8);

    SheetRow row;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool quoteSeen = false;   // a quote inside a quoted field: the end, or the first of a pair
    bool fieldStarted = false;
    bool lastWasCr = false;
    int rowNumber = 1;
    int linesInRecord = 0;
    const auto endField = [&] {
        row.append(SheetCell{field, false});
        field.clear();
        fieldStarted = false;
    };
    bool stopped = false;
    const auto endRecord = [&] {
        endField();
        // A blank line is a record of one empty field; it is passed on as an empty row.
        if (row.size() == 1 && row.first().text.isEmpty())
            row.clear();
        if (!handler(rowNumber, row))
            stopped = true;
        row.clear();
        rowNumber += 1 + linesInRecord;
        linesInRecord = 0;
    };

    while (!block.isEmpty() && !stopped) {
        const QString text = decoder.decode(block);
        for (qsizetype i = 0; i < text.size() && !stopped; ++i) {
            const QChar c = text.at(i);
            // Makes CRLF one break, both inside and outside quotes: the LF after a CR is dropped.
            if (lastWasCr) {
                lastWasCr = false;
                if (c == QLatin1Char('\n'))
                    continue;
            }
            if (quoted) {
                // After a quote inside a quoted field, a second quote adds one literal quote. Any
                // other character closes the field and falls through, so a comma or line break
                // after it acts as usual.
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c == QLatin1Char('"')) {
                        field += c;
                        continue;
                    }
                    quoted = false;  // the closing quote; c is handled below
                } else if (c == QLatin1Char('"')) {
                    quoteSeen = true;
                    continue;
                } else {
                    if (c == QLatin1Char('\n') || (c == QLatin1Char('\r')))
                        ++linesInRecord;
                    // A CR inside quotes is stored as LF, and a following LF is skipped, so CRLF
                    // in a field becomes one '\n'.
                    if (c == QLatin1Char('\r')) {
                        lastWasCr = true;
                        field += QLatin1Char('\n');
                    } else {
                        field += c;
                    }
                    continue;
                }
            }
            if (c == QLatin1Char(',')) {
                endField();
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                lastWasCr = c == QLatin1Char('\r');
                endRecord();
            } else if (c == QLatin1Char('"') && !fieldStarted && field.isEmpty()) {
                quoted = true;
                fieldStarted = true;
            } else {
                field += c;
                fieldStarted = true;
            }
        }
        if (stopped)
            break;
        block = file.read(BlockSize);
        if (block.contains('\0')) {
            m_error = QStringLiteral("该文件不是文本文件");
            return false;
        }
    }
    if (stopped)
        return true;
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("文件读取失败：%1").arg(file.errorString());
        return false;
    }
    // A file that ends right after a closing quote still has quoteSeen set; that is a finished
    // field, not an error.
    if (quoted && !quoteSeen) {
        m_error = QStringLiteral("第%1行的引号没有结束").arg(rowNumber);
        return false;
    }
    // Emits a last record that has no line break after it; after a trailing break everything is
    // empty, so no extra row appears.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRecord();
    return true;
}
