/*
 * Lays out TQXReport pages and paints them. produce resets the pass state and resolves each data
 * item's column once. It then walks the dataset rows, picks each row's band through bandOfRow and
 * lays it out with layOutBand, which gets its texts from itemText. Each band goes onto the current
 * page until the next one, together with the records it keeps with it, no longer fits above the
 * page footer. Page-count items are filled in after all pages exist. paint and paintPages then
 * draw the finished pages on any QPagedPaintDevice through paintItem, turning millimetres into
 * device units, and preview waits in a local event loop until the attached window is destroyed.
 */
#include "tqxreport.h"

#include "modelfields.h"
#include "tprevform.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <optional>

namespace {

// Text keeps clear of the rules drawn along its cell's edges.
constexpr qreal TextPadding = 0.6;
// Rounding slack when deciding whether a band still fits on the page.
constexpr qreal FitTolerance = 0.001;
// Line distance of text broken into lines, in em.
constexpr qreal LineSpacing = 1.15;
// A stretched text keeps this much clear above and below its lines.
constexpr qreal StretchPadding = 0.8;
// Texts of stretching bands are measured at the PDF writer's resolution and broken a little
// short of their width, so that a device laying text out slightly wider (screen hinting)
// still shows every line whole.
constexpr qreal MeasureDpi = 600;
constexpr qreal WidthReserve = 0.96;

const QImage &measureDevice()
{
    // Built once, on first use; 600 dpi becomes about 23622 dots per metre, so fonts are measured
    // the same way whatever the printer or screen is.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return image;
    }();
    return device;
}

// `text` broken into lines no wider than `widthMm` in `font` (line breaks of the text kept).
QStringList breakLines(const QString &text, const QFont &font, qreal widthMm)
{
    const QImage &device = measureDevice();
    // For a 40 mm item the caller passes 38.8 mm (40 minus 2 × 0.6 padding), so width = 38.8 /
    // 25.4 × 600 × 0.96 ≈ 880 measuring pixels; qMax keeps the width at least 1 mm.
    const qreal width = qMax(widthMm, 1.0) / 25.4 * MeasureDpi * WidthReserve;
    const QFontMetricsF metrics(font, &device);
    QString normalized = text;
    // CR LF and a lone CR both become LF before the split, so each paragraph yields at least one
    // line and empty paragraphs stay as blank lines.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &paragraph : normalized.split(QLatin1Char('\n'))) {
        // A paragraph that fits is kept whole without running a text layout.
        if (metrics.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font, &device);
        layout.beginLayout();
        // Lines are created until the paragraph's text runs out; trailing spaces are dropped so
        // they do not count as part of the painted line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

// Height of `lines` lines of `font`, in millimetres, as the painter sets broken lines.
qreal linesHeight(const QFont &font, int lines)
{
    // The em is the point size converted to millimetres (12 pt gives 4.233 mm); a font sized in
    // pixels falls back to its height measured at 600 dpi. Three lines of 12 pt therefore take
    // 4.233 × 1.15 × 3 ≈ 14.6 mm.
    const qreal em = font.pointSizeF() > 0 ? font.pointSizeF() / 72 * 25.4
                                           : QFontMetricsF(font, &measureDevice()).height() / MeasureDpi * 25.4;
    return em * LineSpacing * lines;
}

} // namespace

TQXReport::TQXReport(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

TQXReport::~TQXReport() = default;

TQXReportBand &TQXReport::addDetailBand()
{
    // Each band sits behind a unique_ptr, so the returned reference and the pointers DetailBandOf
    // hands back stay valid as the vector grows.
    m_rowBands.push_back(std::make_unique<TQXReportBand>(TQXReportBand::Kind::Detail));
    return *m_rowBands.back();
}

const TQXReportBand &TQXReport::bandOfRow(int row) const
{
    // A hook that returns nullptr falls back to the main detail band.
    if (DetailBandOf) {
        if (const TQXReportBand *band = DetailBandOf(*this, row))
            return *band;
    }
    return m_detail;
}

QPageLayout TQXReport::pageLayout() const
{
    // The minimum margins are empty, so the report's own margins are used as given.
    return QPageLayout(m_pageSize, m_orientation, m_margins, QPageLayout::Millimeter, QMarginsF());
}

QSizeF TQXReport::bandArea() const
{
    // This is the page less its margins: A4 portrait with 10 mm margins gives 190 × 277 mm.
    return pageLayout().paintRect(QPageLayout::Millimeter).size();
}

void TQXReport::setRowTarget(int rows)
{
    m_rowTarget = rows;
    m_pageRows = 0;
}

int TQXReport::prepare()
{
    // The pages are thrown away, but produce has already stored their count in m_pageCount.
    return produce().pageCount();
}

bool TQXReport::render(QPagedPaintDevice &device)
{
    return paint(produce(), device);
}

bool TQXReport::paint(const TQXReportPages &pages, QPagedPaintDevice &device) const
{
    // The layout is set before the painter begins, so the first page already has the report's size
    // and orientation.
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paintPages(pages, painter, device, false);
    painter.end();
    return true;
}

void TQXReport::paintPages(const TQXReportPages &pages, QPainter &painter, QPagedPaintDevice &device, bool newPageFirst) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Device units per millimetre, taken from the vertical dpi for both axes; a 600 dpi writer
    // gives about 23.6.
    const qreal scale = device.logicalDpiY() / 25.4;
    // Without newPageFirst the first page uses the page the painter began on, and every later page
    // calls newPage.
    bool newPage = newPageFirst;
    for (const auto &page : pages.pages) {
        if (newPage)
            device.newPage();
        newPage = true;
        for (const TQXPrintedBand &band : page) {
            for (const TQXPrintedItem &printed : band.items)
                paintItem(painter, scale, band, printed);
        }
    }
}

bool TQXReport::exportPdf(const QString &fileName)
{
    {
        QPdfWriter writer(fileName);
        writer.setTitle(m_title);
        writer.setResolution(600);
        if (!render(writer))
            return false;
    }
    return QFileInfo(fileName).size() > 0;
}

void TQXReport::preview()
{
    // Cleared so that a window left from an earlier preview is not waited for; only a window
    // attached during this call, through attachPreview, is.
    m_previewWindow.clear();
    if (OnPreview) {
        OnPreview(*this);
    } else {
        auto *window = new TPrevForm;
        window->attachReport(this);
        window->show();
    }
    const QPointer<QWidget> window = m_previewWindow;
    if (!window)
        return;
    QEventLoop loop;
    // The loop ends only when the window is destroyed; merely hiding it keeps preview() waiting.
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void TQXReport::attachPreview(QWidget *window)
{
    m_previewWindow = window;
}

QString TQXReport::fieldText(const QString &fieldName) const
{
    if (!m_dataSet)
        return QString();
    const int column = FieldColumn(*m_dataSet, fieldName);
    const int row = m_currentRow;
    // Empty when there is no dataset, the field is unknown, or there is no current row (-1 outside
    // detail bands and in blank rows).
    if (column < 0 || row < 0 || row >= m_dataSet->rowCount())
        return QString();
    return FieldText(*m_dataSet, row, column);
}

TQXReportPages TQXReport::produce()
{
    TQXReportPages pages;
    // Resets the pass state before BeforePrint, so the hook sees page 0, detail number 0 and no
    // current row.
    m_pageNumber = 0;
    m_detailNumber = 0;
    m_pageRows = 0;
    m_currentRow = -1;
    if (BeforePrint)
        BeforePrint(*this);

    int rows = 0;
    if (m_dataSet) {
        FetchAllRows(*m_dataSet);
        rows = m_dataSet->rowCount();
    }
    // Rebuilt on every pass: each data item's column is resolved once, in its own dataset if it
    // has one and otherwise in the report's, and is -1 when there is no model or the field is
    // unknown.
    m_columns.clear();
    std::vector<const TQXReportBand *> bands{&m_pageHeader, &m_detail, &m_summary, &m_pageFooter};
    for (const auto &band : m_rowBands)
        bands.push_back(band.get());
    for (const TQXReportBand *band : bands) {
        for (const auto &item : band->items()) {
            if (item->kind != TQXReportItem::Kind::DataText)
                continue;
            QAbstractItemModel *model = item->dataSet ? item->dataSet.data() : m_dataSet.data();
            m_columns.insert(item.get(), model ? FieldColumn(*model, item->fieldName) : -1);
        }
    }

    // The lowest point the body may reach: with a 277 mm band area and a 15 mm footer that is 262
    // mm; an empty footer leaves the whole height.
    const qreal footerTop = bandArea().height() - (m_pageFooter.isEmpty() ? 0 : m_pageFooter.height);
    qreal y = 0;
    // False while the page holds only its header: a band taller than the page then still
    // prints instead of starting page after page.
    bool pageHasBody = false;
    const auto roomFor = [&](qreal height) { return y + height <= footerTop + FitTolerance; };
    const auto place = [&](TQXPrintedBand printed) {
        printed.top = y;
        y += printed.height;
        pages.pages.back().push_back(std::move(printed));
    };
    // OnStartPage runs before the header is laid out, so the header items already see the new page
    // number.
    const auto startPage = [&](bool withHeader = true) {
        pages.pages.emplace_back();
        ++m_pageNumber;
        m_pageRows = 0;
        y = 0;
        pageHasBody = false;
        if (OnStartPage)
            OnStartPage(*this);
        if (withHeader && !m_pageHeader.isEmpty())
            place(layOutBand(m_pageHeader, false));
    };
    // The footer is placed at footerTop, not where the body ended, so footers line up at the
    // bottom of every page.
    const auto endPage = [&] {
        if (!m_pageFooter.isEmpty()) {
            TQXPrintedBand footer = layOutBand(m_pageFooter, false);
            y = footerTop;
            place(std::move(footer));
        }
    };
    // The height of the records after `row` that its band keeps with it. Their texts are
    // measured without their print hooks, which run once, when the record prints.
    const auto keptHeight = [&](int row) {
        qreal kept = 0;
        // Looks ahead at most 8 records and goes on only while the previous record's band keeps
        // with the next. If A keeps with B and B keeps with C, A's kept height is the height of B
        // plus that of C.
        for (int next = row + 1; next < rows && next - row <= 8 && bandOfRow(next - 1).keepsWithNext; ++next) {
            const TQXReportBand &band = bandOfRow(next);
            // The current row moves for the measurement so that itemText reads the later records;
            // it is set back to `row` afterwards.
            m_currentRow = next;
            kept += band.stretches ? layOutBand(band, false, false).height : band.height;
        }
        m_currentRow = row;
        return kept;
    };

    startPage();
    if (!m_detail.isEmpty() || DetailBandOf) {
        for (int row = 0; row < rows; ++row) {
            const TQXReportBand &band = bandOfRow(row);
            if (band.isEmpty())
                continue;
            m_currentRow = row;
            // A stretching band's height is known only from its texts, so they are worked out
            // before its page is known; a fixed band's after.
            std::optional<TQXPrintedBand> printed;
            if (band.stretches) {
                // The detail number is raised for the measurement so that detail-number text
                // already shows the number this row will print with, then lowered again because it
                // is raised once more below.
                ++m_detailNumber;
                printed = layOutBand(band, false);
                --m_detailNumber;
            }
            const qreal height = printed ? printed->height : band.height;
            const qreal needed = height + (band.keepsWithNext ? keptHeight(row) : 0);
            // `needed` includes the kept records, so a record and the records it keeps with it
            // move to the next page together.
            if (pageHasBody && !roomFor(needed)) {
                endPage();
                startPage();
                // Record 0 never continues a page before it, so it gets no continuation band.
                if (ContinuationBandOf && row > 0) {
                    const TQXReportBand *continued = ContinuationBandOf(*this, row);
                    if (continued && !continued->isEmpty()) {
                        // Printed for the record, but no print of it.
                        TQXPrintedBand heading = layOutBand(*continued, false);
                        heading.row = -1;
                        place(std::move(heading));
                    }
                }
                // Set back after the continuation band's layout, whose hooks may have run against
                // this row.
                m_currentRow = row;
            }
            ++m_detailNumber;
            // A fixed band is laid out only here, after any page break, so its page-number items
            // show the page it actually lands on.
            if (!printed)
                printed = layOutBand(band, false);
            place(std::move(*printed));
            pageHasBody = true;
            ++m_pageRows;
        }
        m_currentRow = -1;
        // With a row target of 20 and IsSummany on, blank rows fill the page to 19 detail rows, so
        // the summary becomes the 20th.
        const int target = m_isSummany ? m_rowTarget - 1 : m_rowTarget;
        // m_pageRows counts only the last page's rows; a last page holding 5 records with a target
        // of 20 gets up to 15 blank rows, as many as fit. The height check stops a zero-height
        // band from looping forever, and running out of room ends the filling rather than starting
        // a page.
        while (m_rowTarget > 0 && m_detail.height > 0 && m_pageRows < target && roomFor(m_detail.height)) {
            place(layOutBand(m_detail, true));
            pageHasBody = true;
            ++m_pageRows;
        }
    }
    if (!m_summary.isEmpty()) {
        // The summary starts a new page only when it does not fit; it prints with the last record
        // as its current row.
        if (pageHasBody && !roomFor(m_summary.height)) {
            endPage();
            startPage();
        }
        m_currentRow = rows - 1;
        place(layOutBand(m_summary, false));
        m_currentRow = -1;
    }
    // The appendix gets a page of its own without the page header; the current page is closed with
    // its footer first, and the final endPage gives the appendix page its footer.
    if (!m_appendix.isEmpty()) {
        endPage();
        startPage(false);
        place(layOutBand(m_appendix, false));
    }
    endPage();

    // The count is stored before the fix-up below, so itemText prints this pass's own count.
    m_pageCount = pages.pageCount();
    for (auto &page : pages.pages) {
        for (TQXPrintedBand &band : page) {
            for (TQXPrintedItem &printed : band.items) {
                if (printed.item->kind == TQXReportItem::Kind::SystemData
                    && printed.item->systemKind == TQXReportItem::SystemKind::PageCount) {
                    // The count is known only now: the item's print hook sees the final text.
                    printed.text = itemText(*printed.item);
                    printed.font = printed.item->font;
                    if (printed.item->OnPrint)
                        printed.item->OnPrint(printed.text, printed.font);
                }
            }
        }
    }
    return pages;
}

TQXPrintedBand TQXReport::layOutBand(const TQXReportBand &band, bool blankRow, bool withHooks)
{
    TQXPrintedBand printed;
    printed.band = &band;
    printed.height = band.height;
    printed.blankRow = blankRow;
    // A row number is recorded only for a detail-kind band printing a real record.
    printed.row = band.kind == TQXReportBand::Kind::Detail && !blankRow ? m_currentRow : -1;
    printed.items.reserve(band.items().size());
    for (const auto &item : band.items()) {
        // Disabled items are skipped, and blank rows keep only their shapes, which draws the lines
        // and boxes of an empty grid.
        if (!item->enabled || (blankRow && !item->isShape()))
            continue;
        TQXPrintedItem entry{item.get(), QString(), item->font};
        if (!item->isShape() && item->kind != TQXReportItem::Kind::Picture) {
            entry.text = itemText(*item);
            if (withHooks && item->OnPrint)
                item->OnPrint(entry.text, entry.font);
            // Only word-wrapped, non-empty texts in a stretching band are broken here. The text is
            // stored with '\n' between its lines, so paintItem draws exactly these lines.
            if (band.stretches && item->wordWrap && !entry.text.isEmpty()) {
                const QStringList lines = breakLines(entry.text, entry.font, item->geometry.width() - 2 * TextPadding);
                entry.text = lines.join(QLatin1Char('\n'));
                // An item at y = 2 mm with three lines of 12 pt needs 2 + 14.6 + 1.6 = 18.2 mm,
                // and the band grows to that if its design height is smaller; a single line never
                // grows the band.
                if (lines.size() > 1)
                    printed.height = qMax(printed.height,
                                          item->geometry.y() + linesHeight(entry.font, int(lines.size())) + 2 * StretchPadding);
            }
        }
        printed.items.push_back(std::move(entry));
    }
    return printed;
}

QString TQXReport::itemText(const TQXReportItem &item) const
{
    switch (item.kind) {
    case TQXReportItem::Kind::Label:
        return item.text;
    case TQXReportItem::Kind::DataText: {
        QAbstractItemModel *model = item.dataSet ? item.dataSet.data() : m_dataSet.data();
        const int column = m_columns.value(&item, -1);
        if (!model || column < 0)
            return QString();
        // Items on the report's dataset follow the current row, with -1 read as row 0, so a page
        // header shows the first record; items on another model always read its row 0.
        const int row = model == m_dataSet.data() ? qMax(m_currentRow, 0) : 0;
        return row < model->rowCount() ? FieldText(*model, row, column) : QString();
    }
    case TQXReportItem::Kind::SystemData:
        switch (item.systemKind) {
        case TQXReportItem::SystemKind::DetailNumber:
            return item.text + QString::number(m_detailNumber);
        case TQXReportItem::SystemKind::PageNumber:
            return item.text + QString::number(m_pageNumber);
        case TQXReportItem::SystemKind::PageCount:
            // Until the pass knows the count (m_pageCount is -1) only the prefix is printed;
            // produce's fix-up later replaces the text.
            return item.text + (m_pageCount < 0 ? QString() : QString::number(m_pageCount));
        case TQXReportItem::SystemKind::Date:
            return item.text + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        case TQXReportItem::SystemKind::Title:
            return item.text + m_title;
        }
        break;
    case TQXReportItem::Kind::Shape:
    case TQXReportItem::Kind::Picture:
        break;
    }
    return QString();
}

void TQXReport::paintItem(QPainter &painter, qreal scale, const TQXPrintedBand &band, const TQXPrintedItem &printed)
{
    const TQXReportItem &item = *printed.item;
    const qreal designHeight = band.band ? band.band->height : band.height;
    // Items reaching the bottom of a grown band grow with it; those on its bottom edge move.
    const qreal extra = qMax(band.height - designHeight, 0.0);
    // With a design height of 8 mm and a printed height of 18.2 mm, extra is 10.2: an item
    // spanning 0 to 8 mm grows to 18.2 mm, an item whose top is at 8 mm moves down 10.2 mm, and an
    // item spanning 2 to 6 mm stays as it is.
    const bool onBottom = item.geometry.top() >= designHeight - FitTolerance;
    const qreal grown = !onBottom && item.geometry.bottom() >= designHeight - FitTolerance ? extra : 0;
    const qreal moved = onBottom ? extra : 0;
    const QRectF rect(item.geometry.x() * scale, (band.top + item.geometry.y() + moved) * scale, item.geometry.width() * scale,
                      (item.geometry.height() + grown) * scale);
    if (item.kind == TQXReportItem::Kind::Picture) {
        if (item.picture.isNull() || rect.isEmpty())
            return;
        // The picture keeps its aspect ratio and is centred: a 200 × 100 image in a 40 × 40
        // rectangle is drawn 40 × 20.
        const QSizeF size = QSizeF(item.picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                                 size.height()),
                          item.picture);
        painter.restore();
        return;
    }
    if (item.isShape()) {
        QPen pen(Qt::black);
        // penWidth is in millimetres; the pen is at least one device unit wide, so thin rules do
        // not disappear.
        pen.setWidthF(qMax(item.penWidth * scale, 1.0));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (item.shapeKind) {
        case TQXReportItem::ShapeKind::HorizontalLine:
            painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
            break;
        case TQXReportItem::ShapeKind::VerticalLine:
            painter.drawLine(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
            break;
        case TQXReportItem::ShapeKind::Rectangle:
            painter.drawRect(rect);
            break;
        }
        return;
    }
    if (printed.text.isEmpty())
        return;
    QString lines = printed.text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int flags = int(item.alignment);
    // Text with no vertical alignment set is centred vertically.
    if (!(item.alignment & Qt::AlignVertical_Mask))
        flags |= Qt::AlignVCenter;
    // A stretching band's texts come broken into lines already.
    const bool preBroken = band.band && band.band->stretches;
    if (item.wordWrap && !preBroken)
        flags |= Qt::TextWordWrap;
    const QRectF textRect = rect.adjusted(TextPadding * scale, 0, -TextPadding * scale, 0);
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(printed.font);
    painter.setPen(Qt::black);
    const QStringList parts = lines.split(QLatin1Char('\n'));
    // A single line, or text left for the painter to wrap, is drawn with one drawText; pre-broken
    // lines are each drawn in a rectangle of their own.
    if (parts.size() == 1 || (item.wordWrap && !preBroken)) {
        painter.drawText(textRect, flags, lines);
    } else {
        // Broken lines stand at 1.15 em, as in a Song typeface: the CJK fallbacks have
        // taller line spacing, which would push the second line out of its cell.
        const qreal em = printed.font.pointSizeF() > 0 ? printed.font.pointSizeF() / 72 * 25.4 * scale
                                                       : QFontMetricsF(printed.font, painter.device()).ascent();
        const qreal lineHeight = em * LineSpacing;
        const qreal block = lineHeight * parts.size();
        qreal y = textRect.top();
        // The block of lines is placed by the item's alignment: bottom-aligned it ends at the text
        // bottom, top-aligned it starts at the text top, and otherwise it is centred.
        if (item.alignment & Qt::AlignBottom)
            y = textRect.bottom() - block;
        else if (!(item.alignment & Qt::AlignTop))
            y = textRect.center().y() - block / 2;
        // Each line is centred vertically within its own line height, whatever the item's vertical
        // alignment is.
        const int lineFlags = (flags & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
        for (const QString &part : parts) {
            painter.drawText(QRectF(textRect.left(), y, textRect.width(), lineHeight), lineFlags, part);
            y += lineHeight;
        }
    }
    painter.restore();
}
