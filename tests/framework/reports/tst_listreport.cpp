#include "listreport.h"
#include "scriptedmessages.h"
#include "testdatabase.h"
#include "tprevform.h"
#include "tqxexcel.h"
#include "tqxreport.h"
#include "worksheetcells.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rows of money: a name and an amount, as a screen's list would hold them.
QStandardItemModel *moneyRows(const QList<QPair<QString, QString>> &rows)
{
    auto *model = new QStandardItemModel(0, 2);
    model->setHorizontalHeaderLabels({QStringLiteral("MONEY_NAME"), QStringLiteral("MONEY_INTO_NUMBER")});
    for (const auto &[name, amount] : rows)
        model->appendRow({new QStandardItem(name), new QStandardItem(amount)});
    return model;
}

ListReportLayout moneyLayout(int rowsPerPage)
{
    ListReportLayout layout;
    layout.Title = QStringLiteral("收款记录");
    layout.HeadingLines = {QStringLiteral("本公司")};
    layout.Columns = {{QString(), QStringLiteral("序号"), 5},
                      {QStringLiteral("MONEY_NAME"), QStringLiteral("帐款名称"), 20, QStringLiteral("C"), {}, true},
                      {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("收款金额"), 12, QStringLiteral("N"), {}, false, true}};
    layout.RowsPerPage = rowsPerPage;
    layout.FooterLines = {QStringLiteral("联系人员:李四")};
    layout.ExportFields = {{QStringLiteral("MONEY_NAME"), QStringLiteral("C"), QStringLiteral("帐款名称")},
                           {QStringLiteral("MONEY_INTO_NUMBER"), QStringLiteral("N"), QStringLiteral("收款金额")}};
    return layout;
}

// The texts of one kind of band on a page, a band per entry, items joined by "|".
QStringList bandTexts(const std::vector<TQXPrintedBand> &page, TQXReportBand::Kind kind)
{
    QStringList texts;
    for (const TQXPrintedBand &band : page) {
        if (band.band->kind != kind)
            continue;
        QStringList items;
        for (const TQXPrintedItem &item : band.items) {
            if (!item.item->isShape())
                items << item.text;
        }
        texts << items.join('|');
    }
    return texts;
}

} // namespace

// The list report: laid out from its declaration, previewed by a window that owns the report
// and a copy of the rows, with totals summed in cents and the standard footer.
class tst_ListReport : public QObject
{
    Q_OBJECT

private slots:
    // The call returns with the preview shown; the rows and the window that asked may go
    // first: the preview still pages, prints and exports the rows as they were.
    void previewOwnsItsReportAndRows()
    {
        TestDatabase database;
        ScriptedMessages messages;
        auto *owner = new QWidget;
        QPointer<QStandardItemModel> rows = moneyRows({{"运费", "0.1"}, {"装卸费", "0.2"}, {"押金", "-1000.05"}});
        QPointer<TPrevForm> preview = PreviewListReport(moneyLayout(10), *rows, owner);
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->pageCount(), 1);
        QVERIFY(preview->exportAction()->isVisible());
        delete rows;

        QVERIFY(preview->report);
        const TQXReportPages pages = preview->report->produce();
        const auto &page = pages.pages.front();
        QCOMPARE(bandTexts(page, TQXReportBand::Kind::Detail).mid(0, 4),
                 (QStringList{"1|运费|0.1", "2|装卸费|0.2", "3|押金|-1000.05", ""}));
        // Ten rows on the page, blank ones ruled only: the summary takes the tenth.
        QCOMPARE(bandTexts(page, TQXReportBand::Kind::Detail).size(), 9);
        QCOMPARE(bandTexts(page, TQXReportBand::Kind::Summary), QStringList{"合计：|-999.75"});
        QCOMPARE(bandTexts(page, TQXReportBand::Kind::PageHeader).first().section('|', 0, 1), QString("收款记录|本公司"));
        const QStringList footer = bandTexts(page, TQXReportBand::Kind::PageFooter).first().split('|');
        QCOMPARE(footer.mid(0, 4), (QStringList{"联系人员:李四", "共1页", "第1", "页"}));
        QVERIFY(footer.value(4).startsWith("打印日期:"));

        QTemporaryDir out;
        preview->QXExcel->OutputDirectory = out.path();
        preview->QXExcel->OpenWorkbook = [](const QString &) { return true; };
        preview->exportAction()->trigger();
        const WorksheetCells cells = WorksheetCells::read(preview->QXExcel->fileName());
        QCOMPARE(cells.name, QString("收款记录"));
        QCOMPARE(cells.row(2), (QStringList{"运费", "0.1"}));
        QCOMPARE(cells.lastRow, 4);

        delete owner;
        QVERIFY(preview.isNull());
    }

    // Rows beyond the rows per page are no blank rows; wrapped and aligned cells keep their
    // settings; the colon footer counts "共:" n "页" once the count is known.
    void pagesAndColumns()
    {
        TestDatabase database;
        QList<QPair<QString, QString>> list;
        for (int i = 1; i <= 7; ++i)
            list.append({QStringLiteral("帐款%1").arg(i), QString::number(i)});
        std::unique_ptr<QStandardItemModel> rows(moneyRows(list));
        ListReportLayout layout = moneyLayout(4);
        layout.Footer = ListReportFooter::WithColons;
        layout.Columns[0].Alignment = Qt::AlignRight | Qt::AlignVCenter;
        const std::unique_ptr<TQXReport> report = BuildListReport(layout, rows.get());
        const TQXReportPages pages = report->produce();
        QCOMPARE(pages.pageCount(), 1);
        QCOMPARE(bandTexts(pages.pages.back(), TQXReportBand::Kind::Detail).size(), 7);
        QCOMPARE(bandTexts(pages.pages.back(), TQXReportBand::Kind::Summary), QStringList{"合计：|28"});
        QCOMPARE(bandTexts(pages.pages.back(), TQXReportBand::Kind::PageFooter).first().section('|', 1, 2), QString("共:1页|第:1页"));
        bool wrapped = false;
        for (const auto &item : report->detail().items()) {
            if (item->fieldName == QLatin1String("MONEY_NAME"))
                wrapped = item->wordWrap;
            if (item->kind == TQXReportItem::Kind::SystemData)
                QCOMPARE(item->alignment, Qt::AlignRight | Qt::AlignVCenter);
        }
        QVERIFY(wrapped);
    }

    // Pictures follow the list on a page of their own: no column headings there, the page
    // footer counts that page, and painting draws the picture's own pixels.
    void picturesAfterTheList()
    {
        TestDatabase database;
        std::unique_ptr<QStandardItemModel> rows(moneyRows({{QStringLiteral("运费"), QStringLiteral("1")}}));
        ListReportLayout layout = moneyLayout(4);
        QImage red(400, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        layout.Pictures = {red, red};
        const std::unique_ptr<TQXReport> report = BuildListReport(layout, rows.get());
        const TQXReportPages pages = report->produce();
        QCOMPARE(pages.pageCount(), 2);
        QCOMPARE(bandTexts(pages.pages.front(), TQXReportBand::Kind::Summary), QStringList{"合计：|1"});
        const std::vector<TQXPrintedBand> &last = pages.pages.back();
        QVERIFY(bandTexts(last, TQXReportBand::Kind::PageHeader).isEmpty());
        QVERIFY(bandTexts(last, TQXReportBand::Kind::Detail).isEmpty());
        const QString footer = bandTexts(last, TQXReportBand::Kind::PageFooter).first();
        QVERIFY2(footer.contains("共2页") && footer.contains("第2"), qPrintable(footer));
        QCOMPARE(bandTexts(last, TQXReportBand::Kind::Appendix).size(), 1);

        QTemporaryDir out;
        const QString pdf = out.filePath("pictures.pdf");
        QVERIFY(report->exportPdf(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("/Image"));
    }
};

QTEST_MAIN(tst_ListReport)
#include "tst_listreport.moc"
