#include "xlsxreader.h"

#include "ziparchive.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace {

const QString Damaged = QStringLiteral("该文件不是有效的 .xlsx 工作簿，或文件不完整");

// Whether there is more to read: a part read from the compressed stream that breaks off is
// an error to stop at, not a document still waiting for data.
bool more(const QXmlStreamReader &xml)
{
    return !xml.atEnd() && !xml.hasError();
}

// Column index (from 0) and row number of a reference such as "AB12"; -1 when absent.
void parseReference(QStringView reference, int &column, int &row)
{
    column = -1;
    row = -1;
    int letters = 0;
    int value = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        value = value * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        ++letters;
    }
    if (letters > 0)
        column = value - 1;
    bool ok = false;
    const int number = reference.mid(i).toInt(&ok);
    if (ok)
        row = number;
}

// The text of a shared or inline string: its <t> elements, runs included, without the
// phonetic runs (<rPh>). The reader stands on the opening element and ends on its close.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (more(xml)) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// A number as a cell shows it without format: up to 15 significant digits.
QString numberText(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return stored.trimmed();
    return QString::number(value, 'g', 15);
}

} // namespace

XlsxReader::XlsxReader(QString fileName) : m_fileName(std::move(fileName)) {}

XlsxReader::~XlsxReader() = default;

bool XlsxReader::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool XlsxReader::open()
{
    m_error.clear();
    m_zip = std::make_unique<ZipArchive>(m_fileName);
    if (!m_zip->open()) {
        m_zip.reset();
        return fail(Damaged);
    }
    return readWorkbook() && readSharedStrings() && readStyles();
}

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

bool XlsxReader::readMember(const QString &member, QByteArray &data, bool required)
{
    data.clear();
    if (!m_zip->contains(member))
        return required ? fail(Damaged) : true;
    const std::unique_ptr<QIODevice> file = m_zip->member(member);
    if (!file)
        return fail(Damaged);
    data = file->readAll();
    if (ZipArchive::failed(*file))
        return fail(Damaged);
    return true;
}

bool XlsxReader::readWorkbook()
{
    QByteArray data;
    if (!readMember(QStringLiteral("xl/workbook.xml"), data, true))
        return false;
    QList<QPair<QString, QString>> sheets;  // name, relation id
    QXmlStreamReader xml(data);
    while (more(xml)) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
            sheets.append({xml.attributes().value(QLatin1String("name")).toString(), id});
        } else if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView value = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = value == QLatin1String("1") || value == QLatin1String("true");
        }
    }
    if (xml.hasError())
        return fail(Damaged);

    QHash<QString, QString> targets;
    if (!readMember(QStringLiteral("xl/_rels/workbook.xml.rels"), data, true))
        return false;
    QXmlStreamReader rels(data);
    while (more(rels)) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    if (rels.hasError())
        return fail(Damaged);
    for (const auto &[name, id] : sheets)
        m_sheets.append(Sheet{name, targets.value(id)});
    if (m_sheets.isEmpty())
        return fail(Damaged);
    return true;
}

bool XlsxReader::readSharedStrings()
{
    QByteArray data;
    if (!readMember(QStringLiteral("xl/sharedStrings.xml"), data, false))
        return false;
    if (data.isEmpty())
        return true;
    QXmlStreamReader xml(data);
    while (more(xml)) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            m_sharedStrings.append(stringItem(xml));
    }
    return xml.hasError() ? fail(Damaged) : true;
}

bool XlsxReader::isDateFormat(const QString &code)
{
    // Quoted literals, bracketed parts (colours, conditions, locales) and escaped characters
    // say nothing about the value's kind.
    QString plain;
    bool inQuote = false;
    bool inBracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (inQuote) {
            inQuote = c != QLatin1Char('"');
        } else if (inBracket) {
            inBracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
        } else if (c == QLatin1Char('[')) {
            inBracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1String("general")))
        return false;
    return plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))
        || (plain.contains(QLatin1Char('m')) && !plain.contains(QLatin1Char('h')) && !plain.contains(QLatin1Char('s')));
}

bool XlsxReader::readStyles()
{
    QByteArray data;
    if (!readMember(QStringLiteral("xl/styles.xml"), data, false))
        return false;
    if (data.isEmpty())
        return true;
    QHash<int, bool> customDates;
    bool inCellFormats = false;
    QXmlStreamReader xml(data);
    while (more(xml)) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                customDates.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   isDateFormat(xml.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellFormats = true;
            } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                // The built-in date formats, the East Asian ones included.
                const bool builtIn = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
                    || (id >= 50 && id <= 58);
                m_dateStyles.append(customDates.contains(id) ? customDates.value(id) : builtIn);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = false;
        }
    }
    return xml.hasError() ? fail(Damaged) : true;
}

QDate XlsxReader::serialDate(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return {};
    const qint64 days = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    if (days == 0)
        return {};
    // Serial 60 is the 29 February 1900 the spreadsheet counts although there was none.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    if (days == 60)
        return QDate(1900, 2, 28);
    return QDate(1899, 12, 30).addDays(days);
}

bool XlsxReader::readMerges(const QString &member, QList<Merge> &merges)
{
    // The merged ranges follow the cells; find them by scanning the bytes for the end of the
    // cells, keeping only what comes after.
    const std::unique_ptr<QIODevice> file = m_zip->member(member);
    if (!file)
        return fail(Damaged);
    static const QByteArray end("</sheetData>");
    QByteArray carry;
    QByteArray tail;
    bool found = false;
    for (;;) {
        const QByteArray block = file->read(256 * 1024);
        if (block.isEmpty())
            break;
        if (found) {
            tail += block;
            continue;
        }
        const QByteArray window = carry + block;
        const qsizetype at = window.indexOf(end);
        if (at >= 0) {
            found = true;
            tail = window.mid(at);
        } else {
            carry = window.right(end.size());
        }
    }
    if (ZipArchive::failed(*file))
        return fail(Damaged);
    static const QRegularExpression mergeCell(QStringLiteral("<mergeCell\\b[^>]*\\bref=\"([A-Za-z]+\\d+):([A-Za-z]+\\d+)\""));
    const QString text = QString::fromUtf8(tail);
    for (auto match = mergeCell.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        Merge merge{};
        parseReference(m.capturedView(1), merge.firstColumn, merge.firstRow);
        parseReference(m.capturedView(2), merge.lastColumn, merge.lastRow);
        if (merge.firstRow > 0 && merge.firstColumn >= 0)
            merges.append(merge);
    }
    return true;
}

bool XlsxReader::readSheet(int index, const SheetRowHandler &handler)
{
    m_error.clear();
    if (!m_zip || index < 0 || index >= m_sheets.size())
        return fail(QStringLiteral("工作簿中没有这个工作表"));
    const QString member = m_sheets.at(index).member;
    QList<Merge> merges;
    if (!readMerges(member, merges))
        return false;
    // The first cell's value of each merged range, once its row has been read.
    QHash<int, SheetCell> mergeValues;

    const std::unique_ptr<QIODevice> file = m_zip->member(member);
    if (!file)
        return fail(Damaged);
    QXmlStreamReader xml(file.get());
    SheetRow row;
    int rowNumber = 0;
    bool inRow = false;
    int nextColumn = 0;
    bool stopped = false;
    while (more(xml) && !stopped) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                rowNumber = ok ? number : rowNumber + 1;
                row.clear();
                inRow = true;
                nextColumn = 0;
            } else if (inRow && name == QLatin1String("c")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                int column = -1;
                int unusedRow = -1;
                parseReference(attributes.value(QLatin1String("r")), column, unusedRow);
                if (column < 0)
                    column = nextColumn;
                nextColumn = column + 1;
                const QString type = attributes.value(QLatin1String("t")).toString();
                const int style = attributes.value(QLatin1String("s")).toInt();
                QString value;
                bool hasValue = false;
                while (more(xml)) {
                    xml.readNext();
                    if (xml.isStartElement()) {
                        if (xml.name() == QLatin1String("v")) {
                            value = xml.readElementText();
                            hasValue = true;
                        } else if (xml.name() == QLatin1String("is")) {
                            value = stringItem(xml);
                            hasValue = true;
                        } else {
                            xml.skipCurrentElement();  // the formula: its cached value is <v>
                        }
                    } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                        break;
                    }
                }
                if (!hasValue)
                    continue;
                SheetCell cell;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int item = value.toInt(&ok);
                    if (!ok || item < 0 || item >= m_sharedStrings.size())
                        return fail(Damaged);
                    cell.text = m_sharedStrings.at(item);
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")
                           || type == QLatin1String("e")) {
                    cell.text = value;
                } else if (type == QLatin1String("b")) {
                    cell.text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type == QLatin1String("d")) {
                    cell.text = value.left(10);
                } else if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style)) {
                    const QDate date = serialDate(value.toDouble(), m_date1904);
                    cell.text = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : numberText(value);
                    cell.number = !date.isValid();
                } else {
                    cell.text = numberText(value);
                    cell.number = true;
                }
                if (column >= row.size())
                    row.resize(column + 1);
                row[column] = cell;
            }
        } else if (xml.isEndElement() && inRow && xml.name() == QLatin1String("row")) {
            inRow = false;
            for (int m = 0; m < merges.size(); ++m) {
                const Merge &merge = merges.at(m);
                if (rowNumber < merge.firstRow || rowNumber > merge.lastRow)
                    continue;
                if (rowNumber == merge.firstRow)
                    mergeValues.insert(m, merge.firstColumn < row.size() ? row.at(merge.firstColumn) : SheetCell{});
                const SheetCell first = mergeValues.value(m);
                if (row.size() <= merge.lastColumn)
                    row.resize(merge.lastColumn + 1);
                for (int column = merge.firstColumn; column <= merge.lastColumn; ++column)
                    row[column] = first;
            }
            if (!handler(rowNumber, row))
                stopped = true;
        }
    }
    if (stopped)
        return true;
    if (xml.hasError() || ZipArchive::failed(*file))
        return fail(Damaged);
    return true;
}
