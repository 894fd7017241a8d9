/*
 * Checks CsvReader by writing byte strings to numbered files in one temporary folder and reading
 * them back through its row callback. Each read is flattened into one string such as
 * "1:a|b/2:c|d", so a single comparison checks both the fields and the row numbers. The cases
 * cover quoting, line breaks inside fields, the byte-order mark, UTF-8 against GBK detection, a
 * forced encoding, refused files, and stopping early when the callback returns false.
 */
#include "csvreader.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

// Delimited text files read record by record: quoting, line breaks inside fields, the
// byte-order mark and the choice between UTF-8 and GBK.
class tst_CsvReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &bytes)
    {
        // The static counter gives each call a new file name across all rows and tests, so no file
        // is overwritten while m_dir lives.
        static int count = 0;
        const QString name = m_dir.filePath(QStringLiteral("f%1.csv").arg(++count));
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return name;
    }

    // Every record as "row: a|b|c", rows joined by "/".
    static QString records(CsvReader &reader, bool *ok)
    {
        QStringList out;
        *ok = reader.read([&](int row, const SheetRow &cells) {
            QStringList texts;
            for (const SheetCell &cell : cells)
                texts.append(cell.text);
            out.append(QStringLiteral("%1:%2").arg(row).arg(texts.join(QLatin1Char('|'))));
            return true;
        });
        return out.join(QLatin1Char('/'));
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain, no final break") << QByteArray("a,b\nc,d") << "1:a|b/2:c|d";
        QTest::newRow("CRLF and empty fields") << QByteArray("a,,\r\n,b,\r\n") << "1:a||/2:|b|";
        QTest::newRow("quoted comma and quotes") << QByteArray("\"x,y\",\"say \"\"hi\"\"\"\n") << "1:x,y|say \"hi\"";
        QTest::newRow("line breaks inside a field keep row numbers")
            << QByteArray("\"one\r\ntwo\nthree\",z\nnext,row\n") << "1:one\ntwo\nthree|z/4:next|row";
        // An empty line still yields a record: row 2 with a single empty field, shown as "2:".
        QTest::newRow("blank line is an empty row") << QByteArray("a\n\nb\n") << "1:a/2:/3:b";
        QTest::newRow("BOM and Chinese") << QByteArray("\xEF\xBB\xBF车辆牌号,车辆型号\n京A12345,\"解放 \"\"J6\"\"\"\n")
                                         << QString("1:车辆牌号|车辆型号/2:京A12345|解放 \"J6\"");
        QTest::newRow("quote inside an unquoted field is text") << QByteArray("ab\"c,d\n") << "1:ab\"c|d";
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        CsvReader reader(write(bytes));
        bool ok = false;
        QCOMPARE(records(reader, &ok), expected);
        QVERIFY2(ok, qPrintable(reader.errorText()));
    }

    void encodings()
    {
        const QString text = QStringLiteral("部门,备注\n车队,\"中文，逗号\"\n");
        // The GB18030 encoder writes these common characters as two-byte codes, which detect()
        // must report as Gbk.
        QStringEncoder gbk("GB18030");
        const QByteArray gbkBytes = gbk.encode(text);
        QCOMPARE(CsvReader::detect(gbkBytes), TextEncoding::Gbk);
        QCOMPARE(CsvReader::detect(text.toUtf8()), TextEncoding::Utf8);
        // A UTF-8 head cut inside a character is still UTF-8.
        QCOMPARE(CsvReader::detect(text.toUtf8().left(2)), TextEncoding::Utf8);

        const QString gbkFile = write(gbkBytes);
        CsvReader detected(gbkFile);
        bool ok = false;
        QCOMPARE(records(detected, &ok), QString("1:部门|备注/2:车队|中文，逗号"));
        QVERIFY(ok);
        QCOMPARE(detected.encoding(), TextEncoding::Gbk);
        // The user's choice wins over the detection.
        CsvReader forced(gbkFile, TextEncoding::Utf8);
        // Decoding the GBK bytes as UTF-8 must give different text. Only the inequality is
        // checked, because the exact result of that decoding is not fixed.
        QVERIFY(records(forced, &ok) != QString("1:部门|备注/2:车队|中文，逗号"));
    }

    void refusals()
    {
        // The quote opened before "never closed" is not closed before the end of the file. read
        // must fail, and its error text must mention the quote.
        CsvReader open(write("a,\"never closed\nb\n"));
        QVERIFY(!open.read([](int, const SheetRow &) { return true; }));
        QVERIFY(open.errorText().contains(QStringLiteral("引号")));

        // The explicit length of 16 is needed because the literal contains NUL bytes, and a plain
        // char pointer would be cut at the first one.
        CsvReader binary(write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
        QVERIFY(!binary.read([](int, const SheetRow &) { return true; }));
        QCOMPARE(binary.errorText(), QStringLiteral("该文件不是文本文件"));

        CsvReader missing(m_dir.filePath("none.csv"));
        QVERIFY(!missing.read([](int, const SheetRow &) { return true; }));
    }

    void stopsWhenTold()
    {
        CsvReader reader(write("1\n2\n3\n"));
        int rows = 0;
        // The second call makes rows 2, and 2 < 2 is false, so reading stops after two of the
        // three lines. read still returns true, because stopping on request is not a failure.
        QVERIFY(reader.read([&](int, const SheetRow &) { return ++rows < 2; }));
        QCOMPARE(rows, 2);
    }
};

QTEST_GUILESS_MAIN(tst_CsvReader)
#include "tst_csvreader.moc"
