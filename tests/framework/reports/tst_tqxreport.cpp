/*
 * Tests how TQXReport pages a model. prepare() counts the pages, and produce() lays out the
 * printed bands of every page. A Fixture builds the model and the header, detail, summary and
 * footer bands. Hooks change the output: OnStartPage sets a row target that blank ruled rows fill
 * up to, BeforePrint runs at the start of each pass, and an item's OnPrint edits only its printed
 * text and font. Several detail bands can share one model, chosen per record, with an optional
 * band repeated where records carry on onto a new page.
 */
#include "cjkfont.h"
#include "dbhelpers.h"
#include "modelfields.h"
#include "testdatabase.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "texthelpers.h"
#include "tqxreport.h"
#include "tqxreportcolumns.h"

#include <QStandardItemModel>
#include <QTest>

namespace {

// A4 portrait, 10 mm margins: 277 mm of height; header 20 and footer 10 leave 247 mm,
// room for 35 detail rows of 7 mm.
constexpr qreal RowHeight = 7;

// model is declared before report, so it outlives the report that holds a pointer to it.
struct Fixture
{
    QStandardItemModel model;
    TQXReport report{QStringLiteral("RepTest")};
    // The footer's page-count item, kept so tests can find its printed text on each page.
    TQXReportItem *pageCount = nullptr;

    explicit Fixture(int rows, qreal rowHeight = RowHeight, bool withSummary = true)
    {
        model.setHorizontalHeaderLabels({QStringLiteral("WORK_ID"), QStringLiteral("WORK_MONEY")});
        for (int row = 0; row < rows; ++row) {
            // Ids are zero-padded to four digits and amounts are row + 1 with ".5", so row 0 gives
            // "W0001" and "1.5".
            model.appendRow({new QStandardItem(QStringLiteral("W%1").arg(row + 1, 4, 10, QLatin1Char('0'))),
                             new QStandardItem(QString::number(row + 1) + QStringLiteral(".5"))});
        }
        report.setDataSet(&model);
        for (TQXReportBand *band : {&report.pageHeader(), &report.detail(), &report.summary(), &report.pageFooter()})
            band->font = CjkFont(QStringLiteral("宋体"), 9);
        report.pageHeader().height = 20;
        report.pageHeader().addSystemData(QRectF(0, 0, 190, 10), TQXReportItem::SystemKind::Title);
        // Builds the column headings and the ruled detail cells for a sequence column, the id and
        // the money field, with each detail row rowHeight tall.
        LayOutColumns(report,
                      {{QString(), QStringLiteral("序号"), 4},
                       {QStringLiteral("WORK_ID"), QStringLiteral("工作编号"), 12},
                       {QStringLiteral("WORK_MONEY"), QStringLiteral("收费金额"), 10, QStringLiteral("N")}},
                      12, 8, rowHeight);
        if (withSummary) {
            report.summary().height = RowHeight;
            report.summary().addLabel(QRectF(0, 0, 40, RowHeight), QStringLiteral("合计："));
        }
        report.pageFooter().height = 10;
        pageCount = report.pageFooter().addSystemData(QRectF(0, 0, 30, 10), TQXReportItem::SystemKind::PageCount,
                                                      QStringLiteral("共"));
        report.pageFooter().addLabel(QRectF(30, 0, 10, 10), QStringLiteral("页"));
    }
};

// Counts bands of one kind on a page, either data rows only or blank rows only.
int countBands(const std::vector<TQXPrintedBand> &page, TQXReportBand::Kind kind, bool blankRow = false)
{
    int count = 0;
    for (const TQXPrintedBand &band : page)
        count += band.band->kind == kind && band.blankRow == blankRow ? 1 : 0;
    return count;
}

// Returns the first printed copy of a design item on the page, or nullptr when it did not print
// there.
const TQXPrintedItem *printedItem(const std::vector<TQXPrintedBand> &page, const TQXReportItem *item)
{
    for (const TQXPrintedBand &band : page) {
        for (const TQXPrintedItem &printed : band.items) {
            if (printed.item == item)
                return &printed;
        }
    }
    return nullptr;
}

} // namespace

class TestTQXReport : public QObject
{
    Q_OBJECT

private slots:
    void pageCounting_data();
    void pageCounting();
    void pageCountPassesThroughItsPrintHook();
    void blankRowsPrintOnlyShapes();
    void hooksTotalsAndReplacedTexts();
    void printsTheQueryModelByFieldName();
    void recordsOfSeveralKinds();
};

void TestTQXReport::pageCounting_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowTarget");
    QTest::addColumn<bool>("summany");
    QTest::addColumn<bool>("withSummary");
    QTest::addColumn<qreal>("rowHeight");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageDataRows");
    QTest::addColumn<int>("lastPageBlankRows");

    QTest::newRow("no target: rows end the detail band") << 10 << 0 << false << true << RowHeight << 1 << 10 << 0;
    // With IsSummany the summary takes one of the target rows: 34 − 10 − 1 = 23 blank rows,
    // against 24 without it.
    QTest::newRow("target 34 with IsSummany: 23 blank rows") << 10 << 34 << true << true << RowHeight << 1 << 10 << 23;
    QTest::newRow("target 34 without IsSummany: 24 blank rows") << 10 << 34 << false << true << RowHeight << 1 << 10 << 24;
    QTest::newRow("33 rows and IsSummany: no blank row") << 33 << 34 << true << true << RowHeight << 1 << 33 << 0;
    QTest::newRow("no data: one page of blank rows") << 0 << 34 << false << false << RowHeight << 1 << 0 << 34;
    // Page 1 holds 35 rows (245 of 247 mm). The one row left then fills to 34 − 1 − 1 = 32 blank
    // rows before the summary.
    QTest::newRow("a full page breaks, the last page is filled") << 36 << 34 << true << true << RowHeight << 2 << 1 << 32;
    // 70 rows fill two pages of 35 exactly, so the 7 mm summary has no room and starts page 3 with
    // no rows.
    QTest::newRow("two full pages: the summary starts a third") << 70 << 0 << false << true << RowHeight << 3 << 0 << 0;
    QTest::newRow("no summary band: two pages") << 70 << 0 << false << false << RowHeight << 2 << 35 << 0;
    // A target of 50 is cut to the 35 rows that fit: 10 data rows and 25 blank ones.
    QTest::newRow("blank rows stop where the page is full") << 10 << 50 << false << false << RowHeight << 1 << 10 << 25;
    // A 300 mm row is larger than the 247 mm body, yet each row still gets a page, so there are 3
    // pages with 1 row on the last.
    QTest::newRow("a row taller than the page still prints") << 3 << 5 << false << false << qreal(300) << 3 << 1 << 0;
}

void TestTQXReport::pageCounting()
{
    QFETCH(int, rows);
    QFETCH(int, rowTarget);
    QFETCH(bool, summany);
    QFETCH(bool, withSummary);
    QFETCH(qreal, rowHeight);
    QFETCH(int, pages);
    QFETCH(int, lastPageDataRows);
    QFETCH(int, lastPageBlankRows);

    Fixture fixture(rows, rowHeight, withSummary);
    fixture.report.setIsSummany(summany);
    // The screens set the target at the start of every page.
    fixture.report.OnStartPage = [rowTarget](TQXReport &report) { report.setRowTarget(rowTarget); };

    // prepare() returns the page count it also stores, and produce() must lay out the same number
    // of pages.
    QCOMPARE(fixture.report.prepare(), pages);
    QCOMPARE(fixture.report.pageCount(), pages);
    const TQXReportPages produced = fixture.report.produce();
    QCOMPARE(produced.pageCount(), pages);
    const auto &last = produced.pages.back();
    QCOMPARE(countBands(last, TQXReportBand::Kind::Detail), lastPageDataRows);
    QCOMPARE(countBands(last, TQXReportBand::Kind::Detail, true), lastPageBlankRows);
    QCOMPARE(countBands(last, TQXReportBand::Kind::Summary), withSummary ? 1 : 0);
    int dataRows = 0;
    for (const auto &page : produced.pages) {
        QCOMPARE(countBands(page, TQXReportBand::Kind::PageHeader), 1);
        QCOMPARE(countBands(page, TQXReportBand::Kind::PageFooter), 1);
        // Every page shows the final total, so the count is known before page 1 is laid out.
        QCOMPARE(printedItem(page, fixture.pageCount)->text, QStringLiteral("共%1").arg(pages));
        dataRows += countBands(page, TQXReportBand::Kind::Detail);
    }
    QCOMPARE(dataRows, rows);
}

// A footer "共" n "页" written by the page count's print hook, on every page, after the
// count is known; a page-number hook runs as the page prints.
void TestTQXReport::pageCountPassesThroughItsPrintHook()
{
    Fixture fixture(80);
    // The hook changes only what this item prints, here adding the last character and bolding the
    // font.
    fixture.pageCount->OnPrint = [](QString &text, QFont &font) {
        text += QStringLiteral("页");
        font.setBold(true);
    };
    const TQXReportPages produced = fixture.report.produce();
    QVERIFY(produced.pageCount() > 1);
    for (const auto &page : produced.pages) {
        const TQXPrintedItem *printed = printedItem(page, fixture.pageCount);
        QCOMPARE(printed->text, QStringLiteral("共%1页").arg(produced.pageCount()));
        QVERIFY(printed->font.bold());
    }
}

void TestTQXReport::blankRowsPrintOnlyShapes()
{
    Fixture fixture(2);
    // A target set directly, without OnStartPage, still pads the first page.
    fixture.report.setRowTarget(4);
    const TQXReportPages produced = fixture.report.produce();
    QStringList numbers;
    for (const TQXPrintedBand &band : produced.pages.front()) {
        if (band.band->kind != TQXReportBand::Kind::Detail)
            continue;
        QString texts;
        int shapes = 0;
        for (const TQXPrintedItem &printed : band.items) {
            if (printed.item->isShape())
                ++shapes;
            else
                texts += printed.text + QLatin1Char('|');
        }
        QCOMPARE(shapes, 3);  // every cell keeps its rule
        numbers << (band.blankRow ? QStringLiteral("blank") : texts);
    }
    // Blank rows carry no text at all, only the three cell rules.
    QCOMPARE(numbers, QStringList({QStringLiteral("1|W0001|1.5|"), QStringLiteral("2|W0002|2.5|"),
                                   QStringLiteral("blank"), QStringLiteral("blank")}));
}

void TestTQXReport::hooksTotalsAndReplacedTexts()
{
    Fixture fixture(3);
    // An 11-character id, long enough to trigger the wrapping hook below.
    fixture.model.item(1, 0)->setText(QStringLiteral("一二三四五六七八九十一"));
    fixture.report.setRowTarget(6);
    double total = 0;
    int passes = 0;
    // BeforePrint runs once for prepare() and once for produce(). Resetting the total here stops
    // it from doubling to 15.
    fixture.report.BeforePrint = [&](TQXReport &) {
        ++passes;
        total = 0;
    };
    TQXReportItem *money = nullptr;
    TQXReportItem *workId = nullptr;
    for (const auto &item : fixture.report.detail().items()) {
        if (item->fieldName == QLatin1String("WORK_MONEY"))
            money = item.get();
        if (item->fieldName == QLatin1String("WORK_ID"))
            workId = item.get();
    }
    // Blank rows never call this hook, so only the three amounts are added.
    money->OnPrint = [&](QString &text, QFont &) { total += ParseMoney(text); };
    workId->OnPrint = [&](QString &text, QFont &font) {
        // Looks at the current record's field text, not the printed text passed in, to decide
        // whether to wrap.
        if (fixture.report.fieldText(QStringLiteral("WORK_ID")).size() > 10) {
            text = WrapText(text, 20);
            font.setPointSize(8);
        }
    };
    TQXReportItem *sum = fixture.report.summary().addLabel(QRectF(100, 0, 40, RowHeight), QString());
    // The summary prints after every detail row, so the total is complete by then and formats 7.5
    // as "7.5".
    sum->OnPrint = [&](QString &text, QFont &) { text = FormatMoney(10, false, total); };

    fixture.report.prepare();
    const TQXReportPages produced = fixture.report.produce();
    QCOMPARE(passes, 2);
    QCOMPARE(total, 1.5 + 2.5 + 3.5);  // blank rows add nothing, each pass starts at 0
    const auto &page = produced.pages.front();
    QCOMPARE(printedItem(page, sum)->text, QStringLiteral("7.5"));
    QStringList ids;
    QList<int> sizes;
    for (const TQXPrintedBand &band : page) {
        for (const TQXPrintedItem &printed : band.items) {
            if (printed.item == workId) {
                ids << printed.text;
                sizes << printed.font.pointSize();
            }
        }
    }
    QCOMPARE(ids, QStringList({QStringLiteral("W0001"), QStringLiteral("一二三四五六七八九十\r\n一"), QStringLiteral("W0003")}));
    QCOMPARE(sizes.at(1), 8);
    QCOMPARE(sizes.at(0), 9);
    // The point size changed in the hook applies only to the printed copy.
    QCOMPARE(workId->font.pointSize(), sizes.at(0));  // the design font is left alone
}


// A screen prints its own query: the model's header shows captions, the report names fields.
void TestTQXReport::printsTheQueryModelByFieldName()
{
    TestDatabase db;
    QVERIFY(ExecuteSQL(MainDatabaseName, QStringLiteral("INSERT INTO QX_CAR_WORK_TABLE(CAR_WORK_ID,WORK_ID,WORK_MONEY) "
                                                         "VALUES('C1','W0001',1.5)")));
    TQXQuery query;
    query.setSql(QStringLiteral("SELECT * FROM QX_CAR_WORK_TABLE"));
    // Captions go to the model's header while the report still has to find the columns by field
    // name.
    query.FieldsData = {TFieldsData{.FieldName = QStringLiteral("WORK_ID"), .Caption = QStringLiteral("工作编号")},
                        TFieldsData{.FieldName = QStringLiteral("WORK_MONEY"), .Caption = QStringLiteral("收费金额")}};
    query.OpenQuery();
    TQXQueryModel model(&query);
    QCOMPARE(model.headerData(FieldColumn(model, QStringLiteral("WORK_ID")), Qt::Horizontal).toString(),
             QStringLiteral("工作编号"));

    TQXReport report(QStringLiteral("RepTest"));
    report.setDataSet(&model);
    // Columns are laid out by field name, although the header labels here are the captions.
    LayOutColumns(report, {{QStringLiteral("WORK_ID"), QStringLiteral("工作编号"), 12},
                           {QStringLiteral("WORK_MONEY"), QStringLiteral("收费金额"), 10, QStringLiteral("N")}},
                  12, 8, RowHeight);
    const TQXReportPages produced = report.produce();
    QStringList texts;
    for (const TQXPrintedBand &band : produced.pages.front()) {
        if (band.band->kind != TQXReportBand::Kind::Detail || band.blankRow)
            continue;
        for (const TQXPrintedItem &printed : band.items) {
            if (!printed.item->isShape())
                texts << printed.text;
        }
    }
    QCOMPARE(texts, QStringList({QStringLiteral("W0001"), QStringLiteral("1.5")}));
}

// Records of two kinds, each printed by its own band: a title kept with the row under it,
// rows that grow to hold their wrapped text, and the table's heading again on every page
// the rows go on to.
void TestTQXReport::recordsOfSeveralKinds()
{
    // 34 short rows fill 238 of the 247 mm; a title of 5 mm would fit under them but not
    // with its row, so both start page 2. Then a long text and 60 rows that run onto page 3.
    QStandardItemModel model;
    // Records marked "T" print with the title band and all others with the row band.
    model.setHorizontalHeaderLabels({QStringLiteral("KIND"), QStringLiteral("TEXT")});
    const auto add = [&model](const QString &kind, const QString &text) {
        model.appendRow({new QStandardItem(kind), new QStandardItem(text)});
    };
    for (int row = 0; row < 34; ++row)
        add(QStringLiteral("R"), QStringLiteral("短"));
    add(QStringLiteral("T"), QStringLiteral("标题"));
    add(QStringLiteral("R"), QStringLiteral("车辆年检合格，保险齐全").repeated(4));
    for (int row = 0; row < 60; ++row)
        add(QStringLiteral("R"), QStringLiteral("短"));

    TQXReport report(QStringLiteral("RepKinds"));
    report.setDataSet(&model);
    report.pageHeader().height = 20;
    report.pageFooter().height = 10;
    // Bands are looked up below by their addresses: title, row, then heading.
    TQXReportBand &title = report.addDetailBand();
    title.height = 5;
    // keepsWithNext moves the title to a new page whenever the record after it would not fit
    // alongside it.
    title.keepsWithNext = true;
    title.addDataText(QRectF(0, 0, 190, 5), QStringLiteral("TEXT"));
    TQXReportBand &row = report.addDetailBand();
    row.height = RowHeight;
    // stretches lets the row grow taller than 7 mm to hold its wrapped text.
    row.stretches = true;
    row.font = CjkFont(QStringLiteral("宋体"), 9);
    row.addShape(QRectF(0, 0, 40, RowHeight), TQXReportItem::ShapeKind::Rectangle);
    row.addDataText(QRectF(0, 0, 40, RowHeight), QStringLiteral("TEXT"))->wordWrap = true;
    TQXReportBand &heading = report.addDetailBand();
    heading.height = 6;
    heading.addLabel(QRectF(0, 0, 40, 6), QStringLiteral("内容"));
    const auto isTitle = [&model](int record) { return model.item(record, 0)->text() == QLatin1String("T"); };
    // DetailBandOf picks the band for each record. ContinuationBandOf names the band reprinted at
    // the top of a page where that record carries on, and nullptr means none.
    report.DetailBandOf = [&](const TQXReport &, int record) { return isTitle(record) ? &title : &row; };
    report.ContinuationBandOf = [&](const TQXReport &, int record) -> const TQXReportBand * {
        return isTitle(record) ? nullptr : &heading;
    };

    const TQXReportPages pages = report.produce();
    QCOMPARE(pages.pageCount(), 3);
    std::vector<int> printed;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const std::vector<TQXPrintedBand> &bands = pages.pages.at(size_t(page));
        // Header, body, footer: the body opens with the heading again only where rows go on.
        QCOMPARE(bands.at(1).band, page == 2 ? &heading : page == 1 ? &title : &row);
        qreal bottom = 0;
        for (const TQXPrintedBand &band : bands) {
            // Every record band must start where the band before it ended. The heading is left out
            // of the record list, and the footer is left out of the running bottom.
            if (band.band->kind == TQXReportBand::Kind::Detail && band.band != &heading) {
                printed.push_back(band.row);
                QCOMPARE(band.top, bottom);
            }
            if (band.band->kind != TQXReportBand::Kind::PageFooter)
                bottom = band.top + band.height;
        }
        // The body must end above the footer: 277 mm less the 10 mm footer is 267 mm.
        QVERIFY(bottom <= 267 + 0.001);
    }
    // Every record once, in order; only the long text's row grew, its text broken into lines.
    QCOMPARE(int(printed.size()), model.rowCount());
    for (int record = 0; record < model.rowCount(); ++record)
        QCOMPARE(printed.at(size_t(record)), record);
    // Records 0 to 33 are short rows and record 34 is the title, so the long text is record 35,
    // printed just after the title at index 2.
    const TQXPrintedBand &grown = pages.pages.at(1).at(2);
    QCOMPARE(grown.row, 35);
    QVERIFY(grown.height > RowHeight);
    QVERIFY(grown.items.at(1).text.count(QLatin1Char('\n')) >= 2);
    // The next row keeps its design height of 7 mm; only the long text's row grew.
    QCOMPARE(pages.pages.at(1).at(3).height, RowHeight);
}

QTEST_MAIN(TestTQXReport)
#include "tst_tqxreport.moc"
