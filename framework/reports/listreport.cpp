/*
 * Builds a printable list report from a layout and an item model, and opens it in a preview
 * window. BuildListReport sets the page and fonts, then a header of title and heading lines, and
 * lays the columns out through LayOutColumns. It then adds optional wrapping of long cells, a
 * totals row, the page footer, a page of pictures and a fixed row count per page. Totals are kept
 * in whole cents in a vector that the detail cells' OnPrint hooks add to and the summary cells
 * read. PreviewListReport copies the rows first, so the preview owns everything it draws.
 */
#include "listreport.h"

#include "cjkfont.h"
#include "gbkwidth.h"
#include "modelfields.h"
#include "moneycents.h"
#include "printmargins.h"
#include "texthelpers.h"
#include "tprevform.h"
#include "tqxexcel.h"
#include "tqxreport.h"
#include "tqxreportcolumns.h"

#include <QAction>
#include <QStandardItemModel>
#include <QtMath>
#include <cmath>
#include <memory>

namespace {

// Heights in millimetres: each heading or footer text line, the ruled column-heading row, and a
// detail row unless FitRowsPerPage lowers it.
constexpr qreal LineHeight = 6;
constexpr qreal HeadingHeight = 8;
constexpr qreal RowHeight = 7;

// Whole cents of a printed amount (0 when it is none): decimal sums, whatever the binary
// form of the values.
qint64 centsOf(const QString &text)
{
    // A text that does not parse as money counts as 0 cents, so blank or non-numeric cells leave a
    // total unchanged.
    return MoneyCents::parse(text).value_or(MoneyCents()).cents();
}

// Stacks FooterLines from the band's top, then the page line beneath them. The band is the lines
// plus 8 mm (WithColons) or 10 mm (Standard). BuildListReport repeats these two numbers when it
// fits rows per page, so they must change together.
void addFooter(TQXReport &report, const ListReportLayout &layout)
{
    TQXReportBand &footer = report.pageFooter();
    const qreal width = report.bandArea().width();
    qreal top = 0;
    for (const QString &line : layout.FooterLines) {
        footer.addLabel(QRectF(0, top, width, LineHeight), line);
        top += LineHeight;
    }
    // Appends "页" to whatever text the item prints, at print time.
    const auto appendPageWord = [](TQXReportItem *item) {
        item->OnPrint = [](QString &text, QFont &) { text += QStringLiteral("页"); };
    };
    // WithColons: three equal thirds of the width, with page count left, page number centred and
    // date right, each 6 mm high and 1 mm under the lines.
    if (layout.Footer == ListReportFooter::WithColons) {
        footer.height = top + 8;
        const qreal third = width / 3;
        appendPageWord(footer.addSystemData(QRectF(0, top + 1, third, 6), TQXReportItem::SystemKind::PageCount,
                                            QStringLiteral("共:")));
        appendPageWord(footer.addSystemData(QRectF(third, top + 1, third, 6), TQXReportItem::SystemKind::PageNumber,
                                            QStringLiteral("第:"), Qt::AlignCenter));
        footer.addSystemData(QRectF(2 * third, top + 1, third, 6), TQXReportItem::SystemKind::Date,
                             QStringLiteral("打印日期:"), Qt::AlignRight | Qt::AlignVCenter);
        return;
    }
    // Standard: fixed boxes 7 mm high and 2 mm under the lines. The page count is a 40 mm box at
    // the left. The page number sits in a 30 mm box starting 20 mm left of centre, followed by a
    // separate "页" label. The date is a 60 mm box flush right.
    footer.height = top + 10;
    appendPageWord(footer.addSystemData(QRectF(0, top + 2, 40, 7), TQXReportItem::SystemKind::PageCount, QStringLiteral("共")));
    footer.addSystemData(QRectF(width / 2 - 20, top + 2, 30, 7), TQXReportItem::SystemKind::PageNumber, QStringLiteral("第"));
    footer.addLabel(QRectF(width / 2 + 10, top + 2, 10, 7), QStringLiteral("页"));
    footer.addSystemData(QRectF(width - 60, top + 2, 60, 7), TQXReportItem::SystemKind::Date, QStringLiteral("打印日期:"),
                         Qt::AlignRight | Qt::AlignVCenter);
}

// "合计：" over the columns before the first totalled one, each total under its column.
void addTotals(TQXReport &report, const ListReportLayout &layout, const TQXColumnTable &table)
{
    // Index of the first column that is both marked Total and bound to a field. A Total column
    // with an empty FieldName (the row number) is ignored here and below. With no such column
    // there is no totals row at all.
    qsizetype first = -1;
    for (qsizetype i = 0; i < layout.Columns.size(); ++i) {
        if (layout.Columns.at(i).Total && !layout.Columns.at(i).FieldName.isEmpty()) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    // One running total per column index, shared by the detail hooks and the summary labels. The
    // shared_ptr keeps it alive as long as any lambda that captured it.
    auto totals = std::make_shared<std::vector<qint64>>(size_t(layout.Columns.size()), 0);
    // Zeroes the totals whenever the report runs BeforePrint, so sums from an earlier pass are not
    // carried into the next.
    report.BeforePrint = [totals](TQXReport &) { std::fill(totals->begin(), totals->end(), 0); };

    TQXReportBand &summary = report.summary();
    // The summary row takes the detail row's height, so it lines up with the ruled rows above.
    const qreal rowHeight = report.detail().height;
    summary.height = rowHeight;
    // With SummaryLead and at least two columns before the first totalled one, the lead spans
    // columns 0..first-2 and "合计：" sits in column first-1. For example, with first = 3 the lead
    // covers columns 0–1 (width table.left[2]) and the caption sits in column 2. With first = 1
    // the lead is skipped and the else branch puts "合计：" over column 0. With first = 0 there is no
    // caption.
    if (layout.SummaryLead && first > 1) {
        const size_t caption = size_t(first - 1);
        const QRectF lead(0, 0, table.left.at(caption), rowHeight);
        summary.addShape(lead, TQXReportItem::ShapeKind::Rectangle);
        // The lead's text is computed when the summary prints, from the totals the detail rows
        // have added by then.
        summary.addLabel(lead.adjusted(1, 0, 0, 0), QString(), Qt::AlignLeft | Qt::AlignVCenter)->OnPrint =
            [totals, lead = layout.SummaryLead](QString &text, QFont &) { text = lead(*totals); };
        const QRectF label(table.left.at(caption), 0, table.width.at(caption), rowHeight);
        summary.addShape(label, TQXReportItem::ShapeKind::Rectangle);
        summary.addLabel(label, QStringLiteral("合计："), Qt::AlignCenter);
    } else if (first > 0) {
        const QRectF label(0, 0, table.left.at(size_t(first)), rowHeight);
        summary.addShape(label, TQXReportItem::ShapeKind::Rectangle);
        summary.addLabel(label, QStringLiteral("合计："), Qt::AlignCenter);
    }
    // Every column from the first totalled one onward gets a ruled cell, so the row's borders
    // continue. Only Total columns that have a field get a hook and a value.
    for (qsizetype i = first; i < layout.Columns.size(); ++i) {
        const size_t at = size_t(i);
        const QRectF cell(table.left.at(at), 0, table.width.at(at), rowHeight);
        summary.addShape(cell, TQXReportItem::ShapeKind::Rectangle);
        if (!layout.Columns.at(i).Total || layout.Columns.at(i).FieldName.isEmpty())
            continue;
        // Chains onto the cell's existing OnPrint (such as the wrapping hook set in
        // BuildListReport), so the amount is added after any rewrite of the text. For this reason
        // addTotals must run after that loop.
        table.cells.at(at)->OnPrint = [totals, at, before = table.cells.at(at)->OnPrint](QString &text, QFont &font) {
            if (before)
                before(text, font);
            (*totals)[at] += centsOf(text);
        };
        // Turns cents back into an amount: 123456 cents is passed to FormatMoney as 1234.56.
        summary.addLabel(cell, QString(), Qt::AlignRight | Qt::AlignVCenter)->OnPrint = [totals, at](QString &text, QFont &) {
            text = FormatMoney(10, false, double((*totals)[at]) / 100);
        };
    }
    // Only with a fixed row count is the report flagged for its summary.
    if (layout.RowsPerPage > 0)
        report.setIsSummany(true);
}

// The rows as shown, in a model of their own: the same field names and texts.
QStandardItemModel *copyRows(QAbstractItemModel &rows, QObject *owner)
{
    // Reads every row of a lazily fetched model first, so rowCount below is the full count.
    FetchAllRows(rows);
    const int columns = rows.columnCount();
    auto *copy = new QStandardItemModel(rows.rowCount(), columns, owner);
    for (int column = 0; column < columns; ++column) {
        // Falls back to the display heading when the source column has no field name, so each
        // column of the copy still carries a name.
        QVariant name = rows.headerData(column, Qt::Horizontal, FieldNameRole);
        if (!name.isValid())
            name = rows.headerData(column, Qt::Horizontal, Qt::DisplayRole);
        copy->setHeaderData(column, Qt::Horizontal, name, FieldNameRole);
        copy->setHeaderData(column, Qt::Horizontal, rows.headerData(column, Qt::Horizontal, Qt::DisplayRole), Qt::DisplayRole);
    }
    for (int row = 0; row < copy->rowCount(); ++row) {
        // Only DisplayRole is copied, so the copy holds the texts as shown rather than the
        // underlying values.
        for (int column = 0; column < columns; ++column)
            copy->setData(copy->index(row, column), rows.data(rows.index(row, column), Qt::DisplayRole), Qt::DisplayRole);
    }
    return copy;
}

} // namespace

std::unique_ptr<TQXReport> BuildListReport(const ListReportLayout &layout, QAbstractItemModel *rows)
{
    // ReportName is the key ApplyStoredMargins looks up, so it is set at construction, before the
    // margins are read.
    auto report = std::make_unique<TQXReport>(layout.ReportName);
    report->setTitle(layout.Title);
    report->setDataSet(rows);
    report->setPageSize(layout.PageSize);
    report->setOrientation(layout.Orientation);
    // Stored margins are applied before bandArea is read below for widths and heights.
    ApplyStoredMargins(*report);

    // A default-constructed QFont means none was chosen. The same test picks the title font.
    const QFont font = layout.Font == QFont() ? CjkFont(QStringLiteral("宋体"), 10) : layout.Font;
    for (TQXReportBand *band : {&report->pageHeader(), &report->detail(), &report->summary(), &report->pageFooter()})
        band->font = font;
    const qreal width = report->bandArea().width();
    TQXReportBand &header = report->pageHeader();
    TQXReportItem *title =
        header.addSystemData(QRectF(0, 0, width, layout.TitleHeight), TQXReportItem::SystemKind::Title, QString(), Qt::AlignCenter);
    title->font = layout.TitleFont == QFont() ? CjkFont(QStringLiteral("宋体"), 16, true) : layout.TitleFont;
    // Heading lines stack under the title, 6 mm each. For example, a 10 mm title and two lines put
    // the next top at 22.
    qreal top = layout.TitleHeight;
    for (const QString &line : layout.HeadingLines) {
        header.addLabel(QRectF(0, top, width, LineHeight), line);
        top += LineHeight;
    }

    QList<TQXReportColumn> columns;
    for (const ListReportColumn &column : layout.Columns)
        columns.append({column.FieldName, column.Caption, column.Width, column.DataKind});
    // By default the column headings start 1 mm below the last heading line.
    const qreal headingTop = layout.HeadingTop < 0 ? top + 1 : layout.HeadingTop;
    qreal rowHeight = RowHeight;
    // For example, 236 mm of room for 40 rows gives 5.9 mm; floor(590 − 1) / 100 = 5.89, which is
    // below 7 and so is used. For 30 rows, 7.866… becomes floor(785.67) / 100 = 7.85, and qMin
    // keeps 7.
    if (layout.FitRowsPerPage && layout.RowsPerPage > 0) {
        const qreal footerHeight = layout.FooterLines.size() * LineHeight + (layout.Footer == ListReportFooter::WithColons ? 8 : 10);
        const qreal room = report->bandArea().height() - headingTop - HeadingHeight - footerHeight;
        // A hundredth of a millimetre to spare, so that rounding never pushes the last row over.
        rowHeight = qMin(RowHeight, std::floor(room / layout.RowsPerPage * 100 - 1) / 100);
    }
    const TQXColumnTable table = LayOutColumns(*report, columns, headingTop, HeadingHeight, rowHeight);
    // Per-column overrides on the cells LayOutColumns made, indexed in the order of
    // layout.Columns.
    for (qsizetype i = 0; i < layout.Columns.size(); ++i) {
        TQXReportItem *cell = table.cells.at(size_t(i));
        if (layout.Columns.at(i).Alignment)
            cell->alignment = layout.Columns.at(i).Alignment;
        cell->wordWrap = layout.Columns.at(i).Wrap;
        if (const int wrapWidth = layout.Columns.at(i).WrapWidth; wrapWidth > 0) {
            const int pointSize = layout.Columns.at(i).WrappedPointSize;
            cell->wordWrap = true;
            // Texts whose gbkWidth is at most WrapWidth print untouched. Only wider ones are
            // broken by WrapText and get the smaller font.
            cell->OnPrint = [wrapWidth, pointSize](QString &text, QFont &font) {
                if (gbkWidth(text) <= wrapWidth)
                    return;
                // Any CRLF breaks become plain newlines before the cell prints.
                text = WrapText(text, wrapWidth).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                if (pointSize > 0)
                    font.setPointSize(pointSize);
                else
                    font.setPointSizeF(font.pointSizeF() - 1);
            };
        }
    }
    // Order matters here. addTotals chains onto the OnPrint hooks set just above, and the picture
    // room below needs the footer height set by addFooter.
    addTotals(*report, layout, table);
    addFooter(*report, layout);
    if (!layout.Pictures.isEmpty()) {
        // Each picture gets an equal share of the page above the footer, 2 mm apart.
        const qreal room = report->bandArea().height() - report->pageFooter().height;
        const qreal share = room / layout.Pictures.size();
        TQXReportBand &appendix = report->appendix();
        appendix.height = room;
        for (qsizetype i = 0; i < layout.Pictures.size(); ++i)
            appendix.addPicture(QRectF(0, share * i, width, share - 2), layout.Pictures.at(i));
    }
    if (layout.RowsPerPage > 0) {
        const int rowsPerPage = layout.RowsPerPage;
        // Each page start sets the row target to rowsPerPage.
        report->OnStartPage = [rowsPerPage](TQXReport &pass) { pass.setRowTarget(rowsPerPage); };
    }
    return report;
}

TPrevForm *PreviewListReport(const ListReportLayout &layout, QAbstractItemModel &rows, QWidget *owner)
{
    auto *window = new TPrevForm(owner);
    // The copy is parented to the window, so it lives as long as the preview and not as long as
    // `rows`.
    QStandardItemModel *copy = copyRows(rows, window);
    TQXReport *report = BuildListReport(layout, copy).release();
    // Parenting the released report to the window ties its lifetime to the preview, which deletes
    // itself on close.
    report->setParent(window);
    // Prepared only after every hook is installed, and before the preview shows.
    report->prepare();

    // The export reads the same copy the report prints.
    window->QXExcel->DataSet = copy;
    window->QXExcel->ReportName = layout.ExportName.isEmpty() ? layout.Title : layout.ExportName;
    window->ExcelFields = layout.ExportFields;
    window->ExcelFooter = layout.ExportFooter;
    window->ExportID = layout.ExportNumbered;
    window->exportAction()->setVisible(!layout.ExportFields.isEmpty());
    // Layout mode makes the settings command offer paper choices instead of margins.
    if (!layout.LayoutChoices.isEmpty()) {
        window->LayoutMode = true;
        window->LayoutChoices = layout.LayoutChoices;
        window->LayoutSetting = layout.LayoutSetting;
        window->LayoutIndex = layout.LayoutIndex;
    }
    // Stores the report for the margin dialog and shows the settings command. The two values are
    // passed on as VerticalTotal and HorizontalTotal.
    window->LoadPrintSettings(report, 20, 20);
    // Attached last, so the printer takes its page layout from the finished report.
    window->attachReport(report);
    window->show();
    return window;
}
