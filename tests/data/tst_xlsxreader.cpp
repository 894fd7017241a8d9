/*
 * Builds small .xlsx workbooks in a temporary directory from literal XML parts, packs them with
 * zipOf and checks what XlsxReader returns for them. The workbook helper always adds the content
 * types, the workbook with two sheets named 车辆 and Other, their relations and a fixed second
 * sheet, then adds whichever sheet, shared-string and style parts the test passes. The rows helper
 * drives readSheet with a callback that collects each row's texts, the row numbers reported and
 * the cells flagged as numbers. Each test opens a reader before reading its sheets. The
 * serial-date and date-format helpers are also called directly, and damaged or non-zip files must
 * fail with error text.
 */
#include "xlsxreader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

namespace {

// Appends the low `bytes` bytes of value, least significant first, as zip header fields are
// stored; for example 0x1234 with 2 bytes gives 0x34 then 0x12. Callers here pass only 2 or 4.
void putLittle(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip container of deflated members, as a spreadsheet program writes one.
QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>> &members)
{
    // out gathers each member's local header and compressed data in order; directory gathers the
    // matching central directory entries, which are appended after the last member.
    QByteArray out;
    QByteArray directory;
    for (const auto &[name, data] : members) {
        // Sized to zlib's compressBound plus slack so that a single deflate call with Z_FINISH has
        // room to finish; afterwards packed is cut to total_out.
        QByteArray packed(int(compressBound(uLong(data.size()))) + 64, Qt::Uninitialized);
        z_stream stream{};
        // Negative window bits give raw deflate data with no zlib header or checksum, which is
        // what zip compression method 8 stores.
        deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        stream.next_out = reinterpret_cast<Bytef *>(packed.data());
        stream.avail_out = uInt(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(qsizetype(stream.total_out));
        deflateEnd(&stream);
        // CRC-32 of the uncompressed bytes, seeded with crc32's own initial value; the zip format
        // stores it in both headers.
        const quint32 crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
        // Position of this member's local header, recorded in its central directory entry so a
        // reader can find the data.
        const quint32 offset = quint32(out.size());
        // Fields from version-needed through extra-length that the local header and the central
        // directory entry share byte for byte, so they are built once and used in both.
        QByteArray common;
        putLittle(common, 20, 2);  // version needed
        putLittle(common, 0, 2);   // flags
        putLittle(common, 8, 2);   // deflated
        putLittle(common, 0, 4);   // time and date
        putLittle(common, crc, 4);
        putLittle(common, quint32(packed.size()), 4);
        putLittle(common, quint32(data.size()), 4);
        putLittle(common, quint32(name.size()), 2);
        putLittle(common, 0, 2);  // extra
        // Local file header signature, the shared fields, the name, then the compressed bytes.
        out += QByteArray("PK\x03\x04", 4) + common + name + packed;
        // Central directory entry: signature, made-by version, the same shared fields, then
        // comment length, disk, attributes, the local header's offset and the name.
        directory += QByteArray("PK\x01\x02", 4);
        putLittle(directory, 20, 2);  // made by
        directory += common;
        putLittle(directory, 0, 2);  // comment
        putLittle(directory, 0, 2);  // disk
        putLittle(directory, 0, 2);  // internal attributes
        putLittle(directory, 0, 4);  // external attributes
        putLittle(directory, offset, 4);
        directory += name;
    }
    // Offset where the central directory begins; the end record below points to it.
    const quint32 start = quint32(out.size());
    out += directory;
    // End of central directory record: two zero disk numbers as one 4-byte zero, entry counts on
    // this disk and in total, directory size, directory offset and a zero comment length.
    out += QByteArray("PK\x05\x06", 4);
    putLittle(out, 0, 4);
    putLittle(out, quint32(members.size()), 2);
    putLittle(out, quint32(members.size()), 2);
    putLittle(out, quint32(directory.size()), 4);
    putLittle(out, start, 4);
    putLittle(out, 0, 2);
    return out;
}

} // namespace

// Worksheets read from the .xlsx container: every kind of cell value, merged ranges and
// files that are not, or no longer, workbooks.
class tst_XlsxReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A workbook of the given parts; the workbook, its relations and content types are added.
    QString workbook(const QString &name, const QByteArray &sheet, const QByteArray &sharedStrings,
                     const QByteArray &styles, const QByteArray &workbookPr = {})
    {
        // The file goes into the temporary directory; an empty name is returned if it cannot be
        // written.
        const QString fileName = m_dir.filePath(name);
        QList<QPair<QByteArray, QByteArray>> members;
        // Parts with empty data are left out, so passing {} for shared strings or styles builds a
        // workbook without that part, as the 1904 test does.
        const auto add = [&](const char *member, const QByteArray &data) {
            if (!data.isEmpty())
                members.append({QByteArray(member), data});
        };
        add("[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>");
        // workbookPr is spliced in before the sheet list, letting a test set workbook properties
        // such as date1904.
        add("xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                + workbookPr
                + "<sheets><sheet name=\"车辆\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Other\" sheetId=\"2\" "
                  "r:id=\"rId2\"/></sheets></workbook>");
        // rId1 gives a target relative to xl/ and rId2 an absolute one from the zip root; the
        // cells test reads both sheets, so both forms are exercised.
        add("xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>");
        add("xl/worksheets/sheet1.xml", sheet);
        // The second sheet is always this one inline string, read back as sheet index 1.
        add("xl/worksheets/sheet2.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>two</t>"
                                        "</is></c></row></sheetData></worksheet>");
        add("xl/sharedStrings.xml", sharedStrings);
        add("xl/styles.xml", styles);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(zipOf(members));
        return fileName;
    }

    // Returns the cell texts of each row the reader reports. ok receives readSheet's result;
    // numbers, if given, gets each reported row number; numberCells gets "row,column " for every
    // cell whose number flag is set. The callback returns true so reading continues to the end.
    static QList<QStringList> rows(XlsxReader &reader, int sheet, bool *ok, QList<int> *numbers = nullptr,
                                   QString *numberCells = nullptr)
    {
        QList<QStringList> out;
        *ok = reader.readSheet(sheet, [&](int row, const SheetRow &cells) {
            QStringList texts;
            for (int c = 0; c < cells.size(); ++c) {
                texts.append(cells.at(c).text);
                if (numberCells && cells.at(c).number)
                    *numberCells += QStringLiteral("%1,%2 ").arg(row).arg(c);
            }
            out.append(texts);
            if (numbers)
                numbers->append(row);
            return true;
        });
        return out;
    }

    // Index 0 is a plain string; index 1 is rich text of two runs plus a phonetic rPh run that
    // must not appear, its preserved trailing blank giving 京A1 "2"; index 2 is plain.
    const QByteArray m_shared = "<sst><si><t>车辆牌号</t></si><si><r><t>京A</t></r><r><t xml:space=\"preserve\">1 \"2\"</t>"
                                "</r><rPh><t>ジン</t></rPh></si><si><t>车队</t></si></sst>";
    // A cell's s attribute indexes cellXfs: 0 general, 1 built-in format 14 (a date), 2 custom 176
    // whose quoted parts are Chinese text around y, m and d, 3 custom 177, a number format with a
    // colour section.
    const QByteArray m_styles = "<styleSheet><numFmts><numFmt numFmtId=\"176\" formatCode=\"yyyy&quot;年&quot;m&quot;月"
                                "&quot;d&quot;日&quot;\"/><numFmt numFmtId=\"177\" formatCode=\"0.00_);[Red]\\(0.00\\)\"/>"
                                "</numFmts><cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                "<xf numFmtId=\"176\"/><xf numFmtId=\"177\"/></cellXfs></styleSheet>";

private slots:
    void cells()
    {
        // Rows 1, 2, 4, 5, 6 and 7 are present and row 3 is absent; B1 is missing between A1 and
        // C1. Merges cover A5:A6 and B7:C7.
        const QByteArray sheet =
            "<worksheet><sheetData>"
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>内联</t></is></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>12.50</v></c>"
            "<c r=\"C2\" s=\"1\"><v>45292</v></c><c r=\"D2\" s=\"2\"><v>61</v></c><c r=\"E2\" s=\"3\"><v>7</v></c></row>"
            "<row r=\"4\"><c r=\"A4\"><f>B2*2</f><v>25</v></c><c r=\"B4\" t=\"str\"><f>A1</f><v>车辆牌号</v></c>"
            "<c r=\"C4\"><f>1/0</f></c><c r=\"D4\" t=\"b\"><v>1</v></c><c r=\"E4\" t=\"e\"><v>#DIV/0!</v></c></row>"
            "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>2</v></c><c r=\"B5\"><v>0.30000000000000004</v></c></row>"
            "<row r=\"6\"><c r=\"B6\"><v>1</v></c></row>"
            "<row r=\"7\"><c r=\"B7\" t=\"inlineStr\"><is><t>合并</t></is></c></row>"
            "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A5:A6\"/><mergeCell ref=\"B7:C7\"/></mergeCells>"
            "</worksheet>";
        XlsxReader reader(workbook("cells.xlsx", sheet, m_shared, m_styles));
        QVERIFY2(reader.open(), qPrintable(reader.errorText()));
        // Names come back in the workbook's sheet order.
        QCOMPARE(reader.sheetNames(), QStringList({"车辆", "Other"}));
        bool ok = false;
        QList<int> numbers;
        QString numberCells;
        const QList<QStringList> read = rows(reader, 0, &ok, &numbers, &numberCells);
        QVERIFY2(ok, qPrintable(reader.errorText()));
        // Row numbers are the sheet's 1-based r values; the absent row 3 is never reported.
        QCOMPARE(numbers, QList<int>({1, 2, 4, 5, 6, 7}));
        // The missing B1 shows as an empty text, keeping C1 in its column.
        QCOMPARE(read.at(0), QStringList({"车辆牌号", "", "内联"}));
        // Rich text without its phonetic run; 45292 in a built-in date format is 2024-01-01;
        // 61 in a custom Chinese date format is 1 March 1900 (past the phantom 29 February).
        QCOMPARE(read.at(1), QStringList({"京A1 \"2\"", "12.5", "2024-01-01", "1900-03-01", "7"}));
        // Cached formula values; a formula without one is an empty cell.
        QCOMPARE(read.at(2), QStringList({"25", "车辆牌号", "", "TRUE", "#DIV/0!"}));
        // Number texts are shortened: 0.30000000000000004 reads as 0.3, as 12.50 read as 12.5.
        QCOMPARE(read.at(3), QStringList({"车队", "0.3"}));
        QCOMPARE(read.at(4), QStringList({"车队", "1"}));  // the merged A5:A6
        // The merged value of B7 is repeated in C7; A7 is empty because the row starts at B.
        QCOMPARE(read.at(5), QStringList({"", "合并", "合并"}));
        // Columns here are 0-based and rows 1-based: B2 (12.50) and E2 (7 in format 177) are
        // flagged as numbers, while the dated C2 and the shared string A1 are not.
        QVERIFY(numberCells.contains("2,1 ") && numberCells.contains("2,4 ") && !numberCells.contains("2,2 ")
                && !numberCells.contains("1,0 "));

        // Sheet index 1 is reached through rId2's absolute target.
        QCOMPARE(rows(reader, 1, &ok), QList<QStringList>({{"two"}}));

        // Elements with a namespace prefix, as some writers give them.
        XlsxReader prefixed(workbook("prefixed.xlsx",
                                     "<x:worksheet xmlns:x=\"urn:x\"><x:sheetData><x:row r=\"3\"><x:c r=\"B3\" t=\"inlineStr\">"
                                     "<x:is><x:t>前缀 &amp; &#x4E2D;</x:t></x:is></x:c><x:c r=\"C3\"><x:v>2</x:v></x:c></x:row>"
                                     "</x:sheetData></x:worksheet>",
                                     m_shared, m_styles));
        QVERIFY(prefixed.open());
        QList<int> prefixedRows;
        // The x: prefix is ignored, &amp; and the numeric reference are decoded, and the row
        // starting at B3 leaves column A empty.
        QCOMPARE(rows(prefixed, 0, &ok, &prefixedRows), QList<QStringList>({{"", "前缀 & 中", "2"}}));
        QCOMPARE(prefixedRows, QList<int>({3}));
        // Index 2 is past the workbook's two sheets, so readSheet returns false.
        QVERIFY(!reader.readSheet(2, [](int, const SheetRow &) { return true; }));
    }

    void dates()
    {
        // In the 1900 system serial 1 is 1 January 1900 and serial 60 is the nonexistent 29
        // February, so 59 is 28 February and 61 is 1 March; the fraction of 61.75 is dropped. In
        // the 1904 system serial 0 is 1 January 1904.
        QCOMPARE(XlsxReader::serialDate(1), QDate(1900, 1, 1));
        QCOMPARE(XlsxReader::serialDate(59), QDate(1900, 2, 28));
        QCOMPARE(XlsxReader::serialDate(61.75), QDate(1900, 3, 1));
        QCOMPARE(XlsxReader::serialDate(38960), QDate(2006, 8, 31));
        QCOMPARE(XlsxReader::serialDate(0, true), QDate(1904, 1, 1));
        QVERIFY(!XlsxReader::serialDate(-1).isValid());
        QVERIFY(!XlsxReader::serialDate(3e6).isValid());
        // A format counts as a date when it has date codes outside quoted text: the [$-F800]
        // prefix does not hide them, a number format has none, a time-only format is not a date,
        // and the d and y inside "day" are ignored.
        QVERIFY(XlsxReader::isDateFormat("yyyy\"年\"m\"月\"d\"日\""));
        QVERIFY(XlsxReader::isDateFormat("[$-F800]dddd, mmmm dd, yyyy"));
        QVERIFY(!XlsxReader::isDateFormat("0.00_);[Red]\\(0.00\\)"));
        QVERIFY(!XlsxReader::isDateFormat("h:mm:ss"));
        QVERIFY(!XlsxReader::isDateFormat("\"day\" 0"));

        // The 1904 date system of the workbook applies to its dated cells.
        const QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row></sheetData>"
                                 "</worksheet>";
        // No shared-strings part; date1904 makes serial 0 in the built-in date style 1 read as
        // 1904-01-01.
        XlsxReader reader(workbook("1904.xlsx", sheet, {}, m_styles, "<workbookPr date1904=\"1\"/>"));
        QVERIFY2(reader.open(), qPrintable(reader.errorText()));
        bool ok = false;
        QCOMPARE(rows(reader, 0, &ok), QList<QStringList>({{"1904-01-01"}}));
    }

    void damagedFiles()
    {
        // True when open fails with error text, or when open succeeds but reading sheet 0 fails
        // with error text; a file that reads cleanly gives false.
        const auto refused = [](const QString &fileName) {
            XlsxReader reader(fileName);
            if (!reader.open())
                return !reader.errorText().isEmpty();
            const bool read = reader.readSheet(0, [](int, const SheetRow &) { return true; });
            return !read && !reader.errorText().isEmpty();
        };
        // Not a workbook at all.
        QFile text(m_dir.filePath("text.xlsx"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain comma-separated text, which is not a zip container.
        text.write("车辆牌号,车辆型号\n京A1,解放\n");
        text.close();
        QVERIFY(refused(text.fileName()));

        // A zip without a workbook part.
        QString zipOnly = m_dir.filePath("zip.xlsx");
        {
            QFile zip(zipOnly);
            QVERIFY(zip.open(QIODevice::WriteOnly));
            // A valid zip holding none of the workbook parts.
            zip.write(zipOf({{"readme.txt", "x"}}));
        }
        QVERIFY(refused(zipOnly));

        // A workbook cut short, and one whose sheet's compressed bytes are damaged.
        QByteArray rowsXml = "<worksheet><sheetData>";
        // 2000 rows make sheet1's compressed data long enough that the damaged range below, 200 to
        // 260 bytes past the sheet's name, lies inside it.
        for (int r = 1; r <= 2000; ++r)
            rowsXml += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c><c r=\"B%1\" t=\"inlineStr\"><is><t>第%1行</t>"
                                      "</is></c></row>").arg(r).toUtf8();
        rowsXml += "</sheetData></worksheet>";
        const QString whole = workbook("whole.xlsx", rowsXml, m_shared, m_styles);
        QFile wholeFile(whole);
        QVERIFY(wholeFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = wholeFile.readAll();
        {
            XlsxReader reader(whole);
            QVERIFY(reader.open());
            int count = 0;
            // ++count > 0 is always true, so reading runs to the end; all 2000 rows from the
            // intact file show the later failures come from the damage alone.
            QVERIFY(reader.readSheet(0, [&](int, const SheetRow &) { return ++count > 0; }));
            QCOMPARE(count, 2000);
        }
        QFile cut(m_dir.filePath("cut.xlsx"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Keeping the first two thirds loses the central directory and end record at the file's
        // tail.
        cut.write(bytes.left(bytes.size() * 2 / 3));
        cut.close();
        QVERIFY(refused(cut.fileName()));

        QByteArray damaged = bytes;
        // The first occurrence of the name is in the sheet's local header, since every local
        // header is written before the directory.
        const qsizetype sheetAt = damaged.indexOf("xl/worksheets/sheet1.xml");
        QVERIFY(sheetAt > 0);
        // Flipping 60 bytes with a fixed mask damages the deflate data while leaving the directory
        // intact, so the failure may come only when the sheet is read.
        for (qsizetype i = sheetAt + 200; i < sheetAt + 260; ++i)
            damaged[i] = char(damaged.at(i) ^ 0x5A);
        QFile broken(m_dir.filePath("broken.xlsx"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(damaged);
        broken.close();
        QVERIFY(refused(broken.fileName()));
    }
};

// No widgets are created, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_XlsxReader)
#include "tst_xlsxreader.moc"
