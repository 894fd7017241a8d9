#pragma once

#include "tqxreportitem.h"

#include <memory>
#include <vector>

// A band of a report: page header, detail, summary, page footer, or the appendix (printed once
// after the summary on a page of its own, without the page header). Height in millimetres;
// a band with no height and no items prints nothing.
class TQXReportBand
{
public:
    enum class Kind { PageHeader, Detail, Summary, PageFooter, Appendix };

    explicit TQXReportBand(Kind bandKind) : kind(bandKind) {}
    TQXReportBand(const TQXReportBand &) = delete;
    TQXReportBand &operator=(const TQXReportBand &) = delete;

    const Kind kind;
    qreal height = 0;
    bool enabled = true;
    // The font new items start with.
    QFont font;
    // A stretching band grows to hold its word-wrapped texts: each is broken into lines that
    // fit its item's width, and the items that reach the band's bottom edge (cell frames,
    // rules) grow with the band.
    bool stretches = false;
    // Printed only where the bands of the next records that keep with theirs fit under it
    // too (a section's title above its first row); otherwise it starts a new page.
    bool keepsWithNext = false;

    TQXReportItem *addLabel(const QRectF &rect, const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TQXReportItem *addDataText(const QRectF &rect, const QString &fieldName, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TQXReportItem *addSystemData(const QRectF &rect, TQXReportItem::SystemKind kind, const QString &prefix = QString(),
                                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    TQXReportItem *addShape(const QRectF &rect, TQXReportItem::ShapeKind kind, qreal penWidth = 0.2);
    TQXReportItem *addPicture(const QRectF &rect, const QImage &picture = QImage());
    TQXReportItem *addHorizontalLine(qreal x1, qreal x2, qreal y, qreal penWidth = 0.2);
    TQXReportItem *addVerticalLine(qreal x, qreal y1, qreal y2, qreal penWidth = 0.2);

    const std::vector<std::unique_ptr<TQXReportItem>> &items() const { return m_items; }
    bool isEmpty() const { return !enabled || (height <= 0 && m_items.empty()); }

private:
    TQXReportItem *add(TQXReportItem::Kind kind, const QRectF &rect);

    std::vector<std::unique_ptr<TQXReportItem>> m_items;
};
