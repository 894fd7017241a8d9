/*
 * Opens a workbook in open(), which reads the workbook part and its relationships to pair each
 * sheet name with a member path, then reads the shared strings and the cell formats, keeping one
 * date flag per format. open() fills m_zip, m_sheets, m_sharedStrings, m_dateStyles and
 * m_date1904, and readSheet depends on all of them; readSheet refuses to run when m_zip is unset.
 * readSheet passes over a sheet member twice: first for the merged ranges, which follow the cells,
 * then to stream rows through SheetScanner. Each scanned cell is turned into text by its type and
 * style, merged ranges are filled in, and the finished row goes to the handler. Every failure
 * stores its message through fail, and errorText reads it back.
 */
#include "xlsxreader.h"

#include "ziparchive.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// One message for every structural error: a missing part, an unreadable member, malformed XML or a
// row that cannot be parsed.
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
        // Letters are read in base 26 with A as 1, so "AB" gives 1*26 + 2 = 28, and column 27
        // after the -1 below. toUpper makes lower case letters count the same as upper case.
        value = value * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        ++letters;
    }
    if (letters > 0)
        column = value - 1;
    bool ok = false;
    // Whatever follows the letters must be a whole number, so "B" alone or "B1x" leaves row at -1.
    const int number = reference.mid(i).toInt(&ok);
    if (ok)
        row = number;
}

// The text of a shared or inline string: its <t> elements, runs included, without the
// phonetic runs (<rPh>). The reader stands on the opening element and ends on its close.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // The name of the starting element, such as si; only its end element stops the loop.
    const QString end = xml.name().toString();
    // Depth of open <rPh> elements; a <t> inside one holds phonetic reading text and is left out.
    int phonetic = 0;
    while (more(xml)) {
        xml.readNext();
        if (xml.isStartElement()) {
            // readElementText consumes the <t> through its own end element, so the loop only ever
            // sees the end elements of other elements.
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
    // Non-numbers come back trimmed. Numbers are rewritten with 15 significant digits, so a stored
    // "0.30000000000000004" shows as "0.3", and whole numbers get no decimal point.
    return QString::number(value, 'g', 15);
}

} // namespace

XlsxReader::XlsxReader(QString fileName) : m_fileName(std::move(fileName)) {}

// Defined here, where ZipArchive is a complete type, because unique_ptr needs the complete type to
// delete the container.
XlsxReader::~XlsxReader() = default;

bool XlsxReader::fail(const QString &text)
{
    // Records the message and returns false, so callers can write return fail(...).
    m_error = text;
    return false;
}

bool XlsxReader::open()
{
    m_error.clear();
    // Each call replaces any earlier container.
    m_zip = std::make_unique<ZipArchive>(m_fileName);
    if (!m_zip->open()) {
        // Drops the container so that readSheet, which checks m_zip, refuses to run.
        m_zip.reset();
        return fail(Damaged);
    }
    // Short-circuit: the shared strings and styles are read only after the workbook succeeds, and
    // the first failure's message is the one kept.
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
    // An optional member that is absent is not an error. data stays empty, and readSharedStrings
    // and readStyles take that as no part.
    if (!m_zip->contains(member))
        return required ? fail(Damaged) : true;
    const std::unique_ptr<QIODevice> file = m_zip->member(member);
    if (!file)
        return fail(Damaged);
    data = file->readAll();
    // The whole member is read into memory. If ZipArchive::failed reports the read as failed, the
    // member counts as damaged even when bytes came back.
    if (ZipArchive::failed(*file))
        return fail(Damaged);
    return true;
}

bool XlsxReader::readWorkbook()
{
    QByteArray data;
    if (!readMember(QStringLiteral("xl/workbook.xml"), data, true))
        return false;
    // Kept in workbook order, so the indexes of sheetNames and readSheet follow the order of the
    // <sheet> elements.
    QList<QPair<QString, QString>> sheets;  // name, relation id
    QXmlStreamReader xml(data);
    while (more(xml)) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("sheet")) {
            QString id;
            // The relation id is matched by its local name, so it is found whatever namespace
            // prefix the attribute carries.
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
            sheets.append({xml.attributes().value(QLatin1String("name")).toString(), id});
        } else if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView value = xml.attributes().value(QLatin1String("date1904"));
            // Any other value, or no attribute at all, selects the 1900 date system.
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
            // Relative targets are resolved against xl/: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml". An absolute "/xl/worksheets/sheet1.xml" only loses its
            // leading slash.
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(), target);
        }
    }
    if (rels.hasError())
        return fail(Damaged);
    for (const auto &[name, id] : sheets)
        m_sheets.append(Sheet{name, targets.value(id)});
    // A workbook without sheets is treated as damaged.
    if (m_sheets.isEmpty())
        return fail(Damaged);
    return true;
}

bool XlsxReader::readSharedStrings()
{
    QByteArray data;
    if (!readMember(QStringLiteral("xl/sharedStrings.xml"), data, false))
        return false;
    // An absent part leaves m_sharedStrings empty, so any cell of type "s" then fails in
    // readSheet.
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
            // Characters are dropped up to and including the closing quote.
            inQuote = c != QLatin1Char('"');
        } else if (inBracket) {
            inBracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            inQuote = true;
        } else if (c == QLatin1Char('[')) {
            inBracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // Also skips the next character: after a backslash it is a literal, after _ a padding
            // width, after * a fill character. None of these are format letters.
            ++i;
        } else {
            plain += c.toLower();
        }
    }
    if (plain.contains(QLatin1String("general")))
        return false;
    // y or d means a date. m alone is a month, but with h or s it means minutes. So "yyyy-mm-dd"
    // and "mmm" are dates, while "h:mm" and "[Red]0.00" (plain text "0.00") are not.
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
    // Maps a custom format id to whether its code shows a date. It is filled from <numFmt> as
    // elements are met, so a custom format only counts for <xf> elements that come after it.
    QHash<int, bool> customDates;
    // True only between <cellXfs> and </cellXfs>, so <xf> elements of other lists do not shift the
    // indexes.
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
                // The index in m_dateStyles is the position of the <xf> within <cellXfs>, which is
                // the number a cell's s attribute gives. A custom format with the same id
                // overrides the built-in ranges.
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
    // Negative, infinite, NaN or too large serials give an invalid date. floor then drops the time
    // of day.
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
    // After serial 60 the base moves back one day, so serial 61 gives 1899-12-30 plus 61 days,
    // which is 1 March 1900.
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
    // Holds the last bytes of the previous window, so an end tag split across two blocks is still
    // found.
    QByteArray carry;
    QByteArray tail;
    bool found = false;
    for (;;) {
        // Reading in 256 KiB blocks means memory holds one block plus the tail, never the whole of
        // the cells.
        const QByteArray block = file->read(256 * 1024);
        if (block.isEmpty())
            break;
        if (found) {
            // Once the end tag has been found, every later block is kept.
            tail += block;
            continue;
        }
        const QByteArray window = carry + block;
        const qsizetype at = window.indexOf(end);
        if (at >= 0) {
            found = true;
            // The tail starts at the end tag, and everything before it is discarded.
            tail = window.mid(at);
        } else {
            carry = window.right(end.size());
        }
    }
    // The member is read to its end even after the tag is found, so a read failure anywhere is
    // caught. With no end tag the tail stays empty and the sheet has no merges.
    if (ZipArchive::failed(*file))
        return fail(Damaged);
    // Captures both corners of a ref such as "A1:C3"; a single-cell ref without a colon does not
    // match.
    static const QRegularExpression mergeCell(QStringLiteral("<mergeCell\\b[^>]*\\bref=\"([A-Za-z]+\\d+):([A-Za-z]+\\d+)\""));
    const QString text = QString::fromUtf8(tail);
    for (auto match = mergeCell.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        Merge merge{};
        parseReference(m.capturedView(1), merge.firstColumn, merge.firstRow);
        parseReference(m.capturedView(2), merge.lastColumn, merge.lastRow);
        // parseReference turns "A1:C3" into first row 1, column 0 and last row 3, column 2. A
        // range whose first corner lacks a row or a column is dropped.
        if (merge.firstRow > 0 && merge.firstColumn >= 0)
            merges.append(merge);
    }
    return true;
}

namespace {

// The worksheet's cells are scanned from the bytes rather than through QXmlStreamReader: a
// sheet of 100 000 rows is some 80 MB of markup, and a general XML reader spends most of an
// import there. The scanner knows the few elements of sheet data - row, c, v, f, is, t, r,
// rPh - with or without a namespace prefix, and the five named entities and character
// references; anything it cannot read is a damaged sheet.
class SheetScanner
{
public:
    // Builds each tag once with the sheet's namespace prefix, so "x:" gives "<x:c" and "</x:c>",
    // and every later search is a plain byte search.
    explicit SheetScanner(const QByteArray &prefix)
        : m_cellOpen("<" + prefix + "c"), m_cellClose("</" + prefix + "c>"), m_vOpen("<" + prefix + "v"),
          m_vClose("</" + prefix + "v>"), m_isOpen("<" + prefix + "is"), m_tOpen("<" + prefix + "t"),
          m_tClose("</" + prefix + "t>"), m_phoneticOpen("<" + prefix + "rPh"), m_phoneticClose("</" + prefix + "rPh>")
    {
    }

    // One scanned cell: its column from 0, the t attribute as written, the s style index (0 when
    // absent) and the raw value text. hasValue is what separates an empty <v/> from a cell with no
    // value element at all.
    struct Cell
    {
        int column = -1;
        QByteArray type;
        int style = 0;
        QString value;
        bool hasValue = false;
    };

    // Parses one <row ...>...</row> (or <row .../>) element; false when it is malformed.
    bool row(QByteArrayView text, int &rowNumber, QList<Cell> &cells) const
    {
        cells.clear();
        // The first '>' ends the row's own start tag, and the row's attributes are searched only
        // inside it.
        const qsizetype tagEnd = text.indexOf('>');
        if (tagEnd < 0)
            return false;
        const QByteArrayView rowTag = text.first(tagEnd);
        const QByteArrayView r = attribute(rowTag, " r=\"");
        bool ok = false;
        const int number = r.isEmpty() ? 0 : r.toByteArray().toInt(&ok);
        // A row without a usable r attribute takes the number after the previous row, so rows
        // after row 5 that lack r become 6, 7 and so on. This is why rowNumber is both input and
        // output.
        rowNumber = ok ? number : rowNumber + 1;
        // <row .../> has no cells.
        if (rowTag.endsWith('/'))
            return true;
        qsizetype at = tagEnd + 1;
        int nextColumn = 0;
        for (;;) {
            // When no further <c> is found, the row is complete; the row's end tag itself is never
            // searched for.
            const qsizetype open = find(text, m_cellOpen, at);
            if (open < 0)
                return true;
            const qsizetype close = text.indexOf('>', open);
            if (close < 0)
                return false;
            const QByteArrayView tag = text.sliced(open, close - open);
            Cell cell;
            int unusedRow = -1;
            const QByteArrayView reference = attribute(tag, " r=\"");
            if (!reference.isEmpty())
                parseReference(QString::fromLatin1(reference), cell.column, unusedRow);
            if (cell.column < 0)
                cell.column = nextColumn;
            nextColumn = cell.column + 1;
            cell.type = attribute(tag, " t=\"").toByteArray();
            // A missing or non-numeric s gives style 0.
            cell.style = attribute(tag, " s=\"").toByteArray().toInt();
            // A self-closing <c .../> has no value and is kept with hasValue false.
            if (tag.endsWith('/')) {
                at = close + 1;
                cells.append(cell);
                continue;
            }
            // The content runs from after the start tag up to the first end tag of a cell.
            const qsizetype end = text.indexOf(m_cellClose, close);
            if (end < 0)
                return false;
            const QByteArrayView content = text.sliced(close + 1, end - close - 1);
            if (!readContent(content, cell))
                return false;
            cells.append(cell);
            at = end + m_cellClose.size();
        }
    }

    // `key` is the attribute's name with a blank before and `="` after (" r=\"").
    static QByteArrayView attribute(QByteArrayView tag, QByteArrayView key)
    {
        // The leading blank in the key stops " r=\"" from matching inside a longer name that ends
        // in r. The value must be in double quotes with no blanks around '='; otherwise an empty
        // view comes back.
        qsizetype at = tag.indexOf(key);
        if (at < 0)
            return {};
        at += key.size();
        const qsizetype end = tag.indexOf('"', at);
        return end < 0 ? QByteArrayView() : tag.sliced(at, end - at);
    }

    // Element text with its entities resolved.
    static bool decode(QByteArrayView raw, QString &out)
    {
        // Fast path: text without '&' is converted in one step.
        if (!raw.contains('&')) {
            out += QString::fromUtf8(raw);
            return true;
        }
        // Resolved bytes are collected as UTF-8 and converted once at the end, so multibyte
        // characters in the raw text pass through whole.
        QByteArray plain;
        plain.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                plain += raw[i];
                continue;
            }
            // An '&' with no later ';' makes the text damaged.
            const qsizetype semicolon = raw.indexOf(';', i);
            if (semicolon < 0)
                return false;
            const QByteArrayView entity = raw.sliced(i + 1, semicolon - i - 1);
            if (entity == "lt")
                plain += '<';
            else if (entity == "gt")
                plain += '>';
            else if (entity == "amp")
                plain += '&';
            else if (entity == "quot")
                plain += '"';
            else if (entity == "apos")
                plain += '\'';
            else if (entity.startsWith('#')) {
                bool ok = false;
                // "&#x41;" and "&#65;" both give 'A'; the code point is encoded to UTF-8 before it
                // is appended.
                const uint code = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X')
                    ? entity.sliced(2).toByteArray().toUInt(&ok, 16)
                    : entity.sliced(1).toByteArray().toUInt(&ok, 10);
                if (!ok)
                    return false;
                const char32_t character = char32_t(code);
                plain += QString::fromUcs4(&character, 1).toUtf8();
            } else {
                // Any other named entity makes the text damaged.
                return false;
            }
            // The loop goes on after the ';'.
            i = semicolon;
        }
        out += QString::fromUtf8(plain);
        return true;
    }

private:
    static qsizetype find(QByteArrayView text, const QByteArray &open, qsizetype from)
    {
        // "<c" must be the whole name: followed by a blank, ">" or "/".
        for (qsizetype at = text.indexOf(open, from); at >= 0; at = text.indexOf(open, at + 1)) {
            const qsizetype next = at + open.size();
            // Without this check, "<c" would also match an element whose name only begins with c,
            // and "<t" one that begins with t.
            if (next < text.size() && (text[next] == ' ' || text[next] == '>' || text[next] == '/'))
                return at;
        }
        return -1;
    }

    // The value of a cell: <v> (a formula's cached value included), or the <t> parts of an
    // inline string outside its phonetic runs.
    bool readContent(QByteArrayView content, Cell &cell) const
    {
        // <v> is looked for first, so a formula's <f> is passed over and only its cached value is
        // kept.
        qsizetype v = find(content, m_vOpen, 0);
        if (v >= 0) {
            const qsizetype close = content.indexOf('>', v);
            if (close < 0)
                return false;
            // <v/> counts as a value of empty text.
            if (content[close - 1] == '/') {
                cell.hasValue = true;
                return true;
            }
            const qsizetype end = content.indexOf(m_vClose, close);
            if (end < 0)
                return false;
            cell.hasValue = true;
            return decode(content.sliced(close + 1, end - close - 1), cell.value);
        }
        // With neither <v> nor <is> the cell has no value, and that is not an error.
        const qsizetype is = find(content, m_isOpen, 0);
        if (is < 0)
            return true;
        cell.hasValue = true;
        // The text from <is> to the end of the cell is searched, so the <t> of every run is joined
        // in order.
        return strings(content.sliced(is), cell.value);
    }

    bool strings(QByteArrayView text, QString &out) const
    {
        qsizetype at = 0;
        for (;;) {
            const qsizetype t = find(text, m_tOpen, at);
            if (t < 0)
                return true;
            // A phonetic run that starts before the next <t> is skipped whole, its own <t> with
            // it.
            const qsizetype phonetic = find(text, m_phoneticOpen, at);
            if (phonetic >= 0 && phonetic < t) {
                const qsizetype end = text.indexOf(m_phoneticClose, phonetic);
                if (end < 0)
                    return false;
                at = end + m_phoneticClose.size();
                continue;
            }
            const qsizetype close = text.indexOf('>', t);
            if (close < 0)
                return false;
            // A self-closing <t/> adds nothing.
            if (text[close - 1] == '/') {
                at = close + 1;
                continue;
            }
            const qsizetype end = text.indexOf(m_tClose, close);
            if (end < 0 || !decode(text.sliced(close + 1, end - close - 1), out))
                return false;
            at = end + m_tClose.size();
        }
    }

    // The prefixed start and end tags, set once by the constructor.
    const QByteArray m_cellOpen, m_cellClose, m_vOpen, m_vClose, m_isOpen, m_tOpen, m_tClose, m_phoneticOpen,
        m_phoneticClose;
};

} // namespace

bool XlsxReader::readSheet(int index, const SheetRowHandler &handler)
{
    m_error.clear();
    // Needs a successful open(); a sheet index outside the list gets its own message.
    if (!m_zip || index < 0 || index >= m_sheets.size())
        return fail(QStringLiteral("工作簿中没有这个工作表"));
    const QString member = m_sheets.at(index).member;
    QList<Merge> merges;
    // The merged ranges come from a first full pass over the member, so every range is known
    // before the first row is handed on.
    if (!readMerges(member, merges))
        return false;
    // The first cell's value of each merged range, once its row has been read.
    QHash<int, SheetCell> mergeValues;

    // The member is opened a second time for the pass over the cells.
    const std::unique_ptr<QIODevice> file = m_zip->member(member);
    if (!file)
        return fail(Damaged);
    QByteArray buffer;
    bool atEnd = false;
    // Appends the next 256 KiB block to buffer. atEnd records that the member has no more bytes,
    // and the return value says whether anything was added.
    const auto more = [&] {
        const QByteArray block = file->read(256 * 1024);
        if (block.isEmpty())
            atEnd = true;
        buffer += block;
        return !block.isEmpty();
    };
    // The cells start after <sheetData> (or <x:sheetData>, whose prefix every element shares).
    qsizetype start = -1;
    // Reads blocks until the word sheetData appears in the buffer.
    while ((start = buffer.indexOf("sheetData")) < 0 && more()) {
    }
    // Fails when the word is not found, or is found at the very first byte with nothing before it.
    if (start < 1)
        return fail(Damaged);
    QByteArray prefix;
    // For "<x:sheetData>", start points at the s and the byte before it is ':'. The prefix then
    // becomes "x:", taken from after the '<' up to the name.
    if (buffer.at(start - 1) == ':') {
        const qsizetype open = buffer.lastIndexOf('<', start);
        prefix = buffer.mid(open + 1, start - open - 1);
    }
    {
        const qsizetype close = buffer.indexOf('>', start);
        // The start tag's '>' may not have arrived yet, so blocks are read until it has.
        while (buffer.indexOf('>', start) < 0 && more()) {
        }
        const qsizetype tagEnd = close >= 0 ? close : buffer.indexOf('>', start);
        if (tagEnd < 0)
            return fail(Damaged);
        // Even an empty sheet is checked for a read failure; the || yields true when
        // ZipArchive::failed reports none.
        if (buffer.at(tagEnd - 1) == '/')  // <sheetData/>: no rows
            return !ZipArchive::failed(*file) || fail(Damaged);
        // Drops everything up to and including the start tag, so buffer begins at the first row.
        buffer.remove(0, tagEnd + 1);
    }
    const SheetScanner scanner(prefix);
    const QByteArray rowOpen = "<" + prefix + "row";
    const QByteArray rowClose = "</" + prefix + "row>";
    const QByteArray dataEnd = "</" + prefix + "sheetData>";
    QList<SheetScanner::Cell> cells;
    SheetRow row;
    // The number of the last row read, used as the base for rows without an r attribute.
    int rowNumber = 0;
    // The offset in buffer where the next search begins; bytes before it are already consumed.
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = buffer.indexOf(rowOpen, at);
        // The end of the cells is looked for only before the next row, never through the rest.
        const qsizetype finish = open < 0 ? buffer.indexOf(dataEnd, at)
                                          : QByteArrayView(buffer).first(open).indexOf(dataEnd, at);
        // The end of the cells stops the loop, and nothing after it is parsed as rows.
        if (finish >= 0)
            break;
        qsizetype end = -1;
        if (open >= 0) {
            const qsizetype tagEnd = buffer.indexOf('>', open);
            // A self-closing <row .../> ends at its own '>'.
            if (tagEnd >= 0 && buffer.at(tagEnd - 1) == '/')
                end = tagEnd + 1;
            else if (tagEnd >= 0) {
                // Otherwise the row ends after the first </row> that follows its start tag.
                end = buffer.indexOf(rowClose, tagEnd);
                if (end >= 0)
                    end += rowClose.size();
            }
        }
        if (end < 0) {
            // The row (or the end of the cells) lies past the bytes read so far.
            buffer.remove(0, open >= 0 ? open : at);
            at = 0;
            // A member that ends before the row, or before the end of the cells, is complete is
            // damaged.
            if (!more())
                return fail(Damaged);
            continue;
        }
        // The scanner is given exactly the bytes of one row.
        if (!scanner.row(QByteArrayView(buffer).sliced(open, end - open), rowNumber, cells))
            return fail(Damaged);
        at = end;
        // row is reused from one row to the next, so it is cleared and no cell of the previous row
        // stays behind.
        row.clear();
        for (const SheetScanner::Cell &scanned : cells) {
            // Cells without a value leave their column empty.
            if (!scanned.hasValue)
                continue;
            SheetCell cell;
            const QByteArray &type = scanned.type;
            if (type == "s") {
                bool ok = false;
                const int item = scanned.value.toInt(&ok);
                // An index that is not a number, or lies outside the shared strings, makes the
                // sheet damaged.
                if (!ok || item < 0 || item >= m_sharedStrings.size())
                    return fail(Damaged);
                cell.text = m_sharedStrings.at(item);
            } else if (type == "inlineStr" || type == "str" || type == "e") {
                cell.text = scanned.value;
            } else if (type == "b") {
                // Only "1" reads as TRUE; any other value, empty included, gives FALSE.
                cell.text = scanned.value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == "d") {
                // The first ten characters are kept, so with ISO 8601 text only the date part
                // remains and any time is cut off.
                cell.text = scanned.value.left(10);
            } else if (scanned.style >= 0 && scanned.style < m_dateStyles.size() && m_dateStyles.at(scanned.style)) {
                const QDate date = serialDate(scanned.value.toDouble(), m_date1904);
                cell.text = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : numberText(scanned.value);
                // A number in a date format that gives no valid date falls back to the number's
                // text and is marked as a number.
                cell.number = !date.isValid();
            } else {
                cell.text = numberText(scanned.value);
                cell.number = true;
            }
            if (scanned.column >= row.size())
                row.resize(scanned.column + 1);
            row[scanned.column] = cell;
        }
        for (int m = 0; m < merges.size(); ++m) {
            const Merge &merge = merges.at(m);
            if (rowNumber < merge.firstRow || rowNumber > merge.lastRow)
                continue;
            // A range's value is taken when the row of its first cell is read. A range whose first
            // row has no <row> element gives default cells, and rows of a range that have no <row>
            // element are never handed on.
            if (rowNumber == merge.firstRow)
                mergeValues.insert(m, merge.firstColumn < row.size() ? row.at(merge.firstColumn) : SheetCell{});
            const SheetCell first = mergeValues.value(m);
            if (row.size() <= merge.lastColumn)
                row.resize(merge.lastColumn + 1);
            // Every column of the range is written in each of its rows. Range A1:C2, for example,
            // makes columns 0 to 2 of rows 1 and 2 all equal the value of A1, overwriting anything
            // those cells held.
            for (int column = merge.firstColumn; column <= merge.lastColumn; ++column)
                row[column] = first;
        }
        // A handler that returns false stops the import without an error, and the rest of the
        // member is then not read.
        if (!handler(rowNumber, row))
            return true;
        // The consumed front is removed only after 1 MiB, so the buffer is not shifted on every
        // row.
        if (at > 1024 * 1024) {
            buffer.remove(0, at);
            at = 0;
        }
    }
    // Read to the end, so that the member's CRC is checked.
    while (!atEnd && more()) {
        // Drained bytes are not needed; clearing the buffer past 1 MiB keeps memory bounded.
        if (buffer.size() > 1024 * 1024)
            buffer.clear();
    }
    // A failure found only during this drain still fails the sheet, even though every row has
    // already been handed on.
    if (ZipArchive::failed(*file))
        return fail(Damaged);
    return true;
}
