#pragma once

#include "texcelfieldname.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QWidget;
class TPrevForm;
class TQXReport;

// One column of a list report.
struct ListReportColumn
{
    QString FieldName;                        // empty: the running row number
    QString Caption;                          // the ruled heading
    int Width = 10;                           // characters; columns share the width in proportion
    QString DataKind = QStringLiteral("C");   // "N" prints right-aligned
    Qt::Alignment Alignment = {};             // empty: by DataKind
    bool Wrap = false;                        // long texts break onto further lines of the cell
    bool Total = false;                       // summed under the column after the last row
    // Above 0: a text wider than this many GBK units is broken there (WrapText) and printed
    // in WrappedPointSize (0: a point smaller than the row's font), so that its lines fit
    // the row; narrower texts print as they are.
    int WrapWidth = 0;
    int WrappedPointSize = 0;
};

// The page footer: "共" n "页" at the left, "第" n "页" in the middle and "打印日期:" with the
// date at the right; WithColons writes "共:" and "第:" in three equal thirds.
enum class ListReportFooter { Standard, WithColons };

// What a list report prints and exports. Only Title, Columns and, for the export,
// ExportFields are needed; the rest has the look of the program's list reports.
struct ListReportLayout
{
    QString ReportName = QStringLiteral("RepList");  // names the report's stored margins
    QString Title;
    QStringList HeadingLines;   // under the title: organisation, search caption...
    QList<ListReportColumn> Columns;
    int RowsPerPage = 0;        // detail rows on every page, blank ruled rows filling up; 0: as many as fit
    // Rows lower than the usual 7 mm where RowsPerPage rows (the summary taking the last one's
    // place) would not fit on the page between header and footer.
    bool FitRowsPerPage = false;
    QStringList FooterLines;    // above the page footer line, on every page
    // The totals row's text left of "合计：" (which then stands in the cell just before the
    // first totalled column), worked out from the column totals in whole cents (by column
    // index) as the totals row prints: a balance, say. Empty: "合计：" spans that part.
    std::function<QString(const std::vector<qint64> &totals)> SummaryLead;
    ListReportFooter Footer = ListReportFooter::Standard;

    QFont Font;                 // default: "宋体" 10
    QFont TitleFont;            // default: "宋体" 16 bold
    qreal TitleHeight = 10;     // millimetres
    qreal HeadingTop = -1;      // top of the column headings; below 0: 1 mm under the lines

    QPageSize PageSize{QPageSize::A4};
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;

    // Pictures (charts) printed after the list on a page of their own, one under another
    // across the page width, without the column headings.
    QList<QImage> Pictures;

    // The preview's "导到Excel": the columns (each with its DataKind, so "N" amounts stay
    // numbers), the totals row, the running-number column and the sheet's name (default: Title).
    // No columns: the export is not offered.
    TExcelFieldArray ExportFields;
    TExcelFieldArray ExportFooter;
    bool ExportNumbered = false;
    QString ExportName;

    // Paper choices ("A4;A5横向打印;..."): "打印设置" then offers these instead of the margins
    // and stores the choice in the setting LayoutSetting; LayoutIndex is the current one.
    QString LayoutChoices;
    QString LayoutSetting;
    int LayoutIndex = 0;
};

// Lays the report out over `rows` (the caller keeps both); its page count is not yet known.
std::unique_ptr<TQXReport> BuildListReport(const ListReportLayout &layout, QAbstractItemModel *rows);

// Previews the list: copies the rows of `rows` as they are shown (reading every row of a lazy
// model), lays out the report over the copy, counts its pages and shows the preview window
// as a window of `owner`. The preview owns the report and the copy, so the call returns at
// once and the preview stays sound when `owner` or `rows` go away first.
TPrevForm *PreviewListReport(const ListReportLayout &layout, QAbstractItemModel &rows, QWidget *owner);
