/*
 * Tests the workbook export. A TQXExcel is given an output directory, an OpenWorkbook hook, a
 * DataSet model and a ReportName, then ExportData writes one sheet from a list of fields plus an
 * optional totals row. WorksheetCells reads the written file back so cells can be checked by
 * address. Each refusal returns false and shows exactly one warning, and a file is left behind
 * only when opening it fails. Without a hook of its own, opening goes through the message service,
 * whose scripted answers decide the result.
 */
#include "scriptedmessages.h"
#include "tqxexcel.h"
#include "worksheetcells.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Model row 1 has a null amount, so its cell should stay empty. Rows past the third reuse "00020".
// The padded name checks trimming, and the digit-only codes check that text columns stay text.
QStandardItemModel *moneyModel(QObject *parent, int rows)
{
    auto *model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels({QStringLiteral("CAR_ORDER_ID"), QStringLiteral("MONEY_DATE"), QStringLiteral("MONEY_NAME"),
                                      QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("MONEY_ID")});
    const QStringList orderIds{QStringLiteral("00017"), QStringLiteral("00018"), QStringLiteral("00019")};
    for (int row = 0; row < rows; ++row) {
        auto *amount = new QStandardItem;
        amount->setData(row == 1 ? QVariant() : QVariant(1234.5 + row), Qt::DisplayRole);
        model->appendRow({new QStandardItem(orderIds.value(row, QStringLiteral("00020"))), new QStandardItem(QStringLiteral("2024-05-06")),
                          new QStandardItem(QStringLiteral("  加油费  ")), amount, new QStandardItem(QStringLiteral("123456789"))});
    }
    return model;
}

// Only the amount carries the "N" type, so it is the only field written as numbers; every other
// field stays text even when it holds digits.
TExcelFieldArray moneyFields()
{
    return {{QStringLiteral("CAR_ORDER_ID"), QString(), QStringLiteral("车辆编号")},
            {QStringLiteral("MONEY_DATE"), QString(), QStringLiteral("帐款日期")},
            {QStringLiteral("MONEY_NAME"), QString(), QStringLiteral("帐款名称")},
            {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("N"), QStringLiteral("进帐金额")},
            {QStringLiteral("MONEY_ID"), QString(), QStringLiteral("票据编号")}};
}

} // namespace

class TestTQXExcel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip();
    void withoutSequenceNumbers();
    void lazyModelExportsEveryRow();
    void refusals_data();
    void refusals();
    void workbookOpensThroughTheMessageService_data();
    void workbookOpensThroughTheMessageService();

private:
    // The directory is shared by all tests in the run, while init only resets the list of opened
    // files.
    QTemporaryDir m_dir;
    QStringList m_opened;
};

void TestTQXExcel::init()
{
    m_opened.clear();
}

void TestTQXExcel::roundTrip()
{
    ScriptedMessages messages;
    TQXExcel excel;
    excel.OutputDirectory = m_dir.path();
    // The hook records the file and reports success, so ExportData completes without launching any
    // application.
    excel.OpenWorkbook = [this](const QString &fileName) {
        m_opened << fileName;
        return true;
    };
    excel.DataSet = moneyModel(&excel, 3);
    excel.ReportName = QStringLiteral("单位资金收支资料报表");
    // ID adds a sequence column at A and shifts every field one column to the right, so the fields
    // fill B to F.
    excel.ID = true;
    // With ID on, footer entry 0 sits under B, so entry 2 lands in D and the total in E, written
    // as text rather than as a number.
    const TExcelFieldArray footer{{QString(), {}, {}}, {QString(), {}, {}}, {QStringLiteral("合计"), {}, {}},
                                  {QStringLiteral("￥3,706.50"), {}, {}}};
    QVERIFY(excel.ExportData(moneyFields(), footer));
    QCOMPARE(messages.all, QStringList());
    QCOMPARE(m_opened, QStringList{excel.fileName()});

    const WorksheetCells sheet = WorksheetCells::read(excel.fileName());
    QCOMPARE(sheet.name, QStringLiteral("单位资金收支资料报表"));
    QCOMPARE(sheet.text(QStringLiteral("A1")), QStringLiteral("序号"));
    QCOMPARE(sheet.text(QStringLiteral("B1")), QStringLiteral("车辆编号"));
    QCOMPARE(sheet.text(QStringLiteral("F1")), QStringLiteral("票据编号"));
    for (int row = 2; row <= 4; ++row) {
        const QString n = QString::number(row);
        QVERIFY(sheet.isNumber(QStringLiteral("A") + n));
        QCOMPARE(sheet.text(QStringLiteral("A") + n), QString::number(row - 1));
        // "00017" stays text, which keeps its leading zeros.
        QVERIFY(!sheet.isNumber(QStringLiteral("B") + n));
        QVERIFY(!sheet.isNumber(QStringLiteral("C") + n));
        QVERIFY(!sheet.isNumber(QStringLiteral("F") + n));
    }
    QCOMPARE(sheet.text(QStringLiteral("B2")), QStringLiteral("00017"));
    QCOMPARE(sheet.text(QStringLiteral("C2")), QStringLiteral("2024-05-06"));
    // The name's surrounding spaces are trimmed.
    QCOMPARE(sheet.text(QStringLiteral("D2")), QStringLiteral("加油费"));
    QVERIFY(sheet.isNumber(QStringLiteral("E2")));
    QCOMPARE(sheet.text(QStringLiteral("E2")).toDouble(), 1234.5);
    QVERIFY(!sheet.cells.contains(QStringLiteral("E3")));  // an empty amount stays empty
    // Model row 2 holds 1234.5 + 2 = 1236.5.
    QCOMPARE(sheet.text(QStringLiteral("E4")).toDouble(), 1236.5);
    QCOMPARE(sheet.text(QStringLiteral("F2")), QStringLiteral("123456789"));
    // Totals row: footer entry k under export column k.
    QCOMPARE(sheet.text(QStringLiteral("D5")), QStringLiteral("合计"));
    QCOMPARE(sheet.text(QStringLiteral("E5")), QStringLiteral("￥3,706.50"));
    QVERIFY(!sheet.isNumber(QStringLiteral("E5")));
    // Five rows: the headings, three records and the totals row.
    QCOMPARE(sheet.lastRow, 5);
}

void TestTQXExcel::withoutSequenceNumbers()
{
    ScriptedMessages messages;
    TQXExcel excel;
    excel.OutputDirectory = m_dir.path();
    excel.OpenWorkbook = [](const QString &) { return true; };
    excel.DataSet = moneyModel(&excel, 1);
    // Each of '[', ']' and ':' becomes '_' in the sheet name.
    excel.ReportName = QStringLiteral("车辆[资料]:报表");
    TExcelFieldArray fields = moneyFields();
    // An entry with no field name at position 1; without ID the first field starts at column A.
    fields.insert(1, TExcelFieldName{QString(), QString(), QStringLiteral("空列")});
    QVERIFY(excel.ExportData(fields, {}));
    const WorksheetCells sheet = WorksheetCells::read(excel.fileName());
    QCOMPARE(sheet.name, QStringLiteral("车辆_资料__报表"));
    QCOMPARE(sheet.text(QStringLiteral("A1")), QStringLiteral("车辆编号"));
    QCOMPARE(sheet.text(QStringLiteral("A2")), QStringLiteral("00017"));
    // An entry without a field keeps its heading and leaves its column empty.
    QCOMPARE(sheet.text(QStringLiteral("B1")), QStringLiteral("空列"));
    QVERIFY(!sheet.cells.contains(QStringLiteral("B2")));
    QCOMPARE(sheet.text(QStringLiteral("C2")), QStringLiteral("2024-05-06"));
    QCOMPARE(sheet.lastRow, 2);
}

void TestTQXExcel::lazyModelExportsEveryRow()
{
    ScriptedMessages messages;
    {
        // A named connection lets it be removed once the model and database handle have left
        // scope. The field is asked for as "code" while the query column is CODE, so field lookup
        // ignores case.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lazyexport"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                      "SELECT printf('%05d', i) AS CODE, i * 1.5 AS AMOUNT FROM n"),
                       db);
        // The export has to fetch past the first block to write all 1000 rows: 1000 × 1.5 gives
        // 1500 in the last row.
        QVERIFY(model.canFetchMore());  // the model holds only its first block

        TQXExcel excel;
        excel.OutputDirectory = m_dir.path();
        excel.OpenWorkbook = [](const QString &) { return true; };
        excel.DataSet = &model;
        excel.ReportName = QStringLiteral("lazy");
        QVERIFY(excel.ExportData({{QStringLiteral("code"), QString(), QStringLiteral("编号")},
                                  {QStringLiteral("AMOUNT"), QStringLiteral("N"), QStringLiteral("金额")}},
                                 {}));
        const WorksheetCells sheet = WorksheetCells::read(excel.fileName());
        QCOMPARE(sheet.lastRow, 1001);
        QCOMPARE(sheet.text(QStringLiteral("A1001")), QStringLiteral("01000"));
        QCOMPARE(sheet.text(QStringLiteral("B1001")).toDouble(), 1500.0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lazyexport"));
}

void TestTQXExcel::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fileKept");

    // The trailing space is part of the expected warning.
    const QString noExcel = QStringLiteral("必须安装Microsoft Excel才能将数据导出到Excel中 ");
    QTest::newRow("no dataset") << "no dataset" << QStringLiteral("没有数据源") << false;
    QTest::newRow("closed dataset") << "closed" << QStringLiteral("没有数据源") << false;
    QTest::newRow("blank report name") << "blank name" << QStringLiteral("没有报表名称") << false;
    QTest::newRow("no records") << "no rows" << QStringLiteral("没有数据") << false;
    // An unknown field fails before any file is written.
    QTest::newRow("unknown field") << "unknown field" << QStringLiteral("Excel打开过程发生错误") << false;
    // An unwritable directory and a failed open share the same message, but only a failed open
    // leaves the file in place.
    QTest::newRow("file cannot be written") << "bad directory" << noExcel << false;
    QTest::newRow("workbook cannot be opened") << "open fails" << noExcel << true;
}

void TestTQXExcel::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QFETCH(bool, fileKept);

    ScriptedMessages messages;
    QTemporaryDir dir;
    TQXExcel excel;
    // The "missing" subdirectory is never created, so writing there fails.
    excel.OutputDirectory = situation == QLatin1String("bad directory") ? dir.filePath(QStringLiteral("missing")) : dir.path();
    excel.OpenWorkbook = [&situation](const QString &) { return situation != QLatin1String("open fails"); };
    // A name made only of spaces counts as blank.
    excel.ReportName = situation == QLatin1String("blank name") ? QStringLiteral("  ") : QStringLiteral("报表");
    if (situation == QLatin1String("closed"))
        excel.DataSet = new QStandardItemModel(&excel);
    else if (situation != QLatin1String("no dataset"))
        excel.DataSet = moneyModel(&excel, situation == QLatin1String("no rows") ? 0 : 2);
    TExcelFieldArray fields = moneyFields();
    if (situation == QLatin1String("unknown field"))
        fields.append({QStringLiteral("NO_SUCH_FIELD"), QString(), QStringLiteral("无")});

    QVERIFY(!excel.ExportData(fields, {}));
    QCOMPARE(messages.all, QStringList{QStringLiteral("W:") + message});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), fileKept ? 1 : 0);
}

// Without an opener of its own the workbook goes to the message service, which opens it
// with the desktop's application; a failure there is reported.
void TestTQXExcel::workbookOpensThroughTheMessageService_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("not opened") << false;
}

void TestTQXExcel::workbookOpensThroughTheMessageService()
{
    QFETCH(bool, opens);
    ScriptedMessages messages;
    // The queued answer is what the message service returns when asked to open the file.
    messages.openAnswers.enqueue(opens);
    QTemporaryDir dir;
    TQXExcel excel;
    excel.OutputDirectory = dir.path();
    excel.ReportName = QStringLiteral("报表");
    excel.DataSet = moneyModel(&excel, 1);
    // The export's result follows the open answer, and the file exists either way; a failed open
    // adds the warning.
    QCOMPARE(excel.ExportData(moneyFields(), {}), opens);
    QCOMPARE(messages.openedFiles, QStringList{excel.fileName()});
    QVERIFY(QFileInfo::exists(excel.fileName()));
    QCOMPARE(messages.warnings, opens ? QStringList{} : QStringList{QStringLiteral("必须安装Microsoft Excel才能将数据导出到Excel中 ")});
}

QTEST_MAIN(TestTQXExcel)
#include "tst_tqxexcel.moc"
