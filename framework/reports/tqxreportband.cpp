/*
 * Builds the printable items of one report band. Each public add method goes through the private
 * add, which creates an item of the given kind, gives it the rectangle and a copy of the band's
 * current font, and stores it in the band's owning vector. The methods then fill in their kind's
 * own fields and return the raw pointer so callers can keep adjusting it. The line helpers turn
 * two end points into a zero-height or zero-width rectangle for addShape.
 */
#include "tqxreportband.h"

TQXReportItem *TQXReportBand::add(TQXReportItem::Kind kind, const QRectF &rect)
{
    auto item = std::make_unique<TQXReportItem>(kind);
    item->geometry = rect;
    // The font is taken at creation, so changing the band's font later does not affect items
    // already added.
    item->font = font;
    m_items.push_back(std::move(item));
    // The pointer stays valid when the vector grows, because only the unique_ptr moves and the
    // item itself stays on the heap.
    return m_items.back().get();
}

TQXReportItem *TQXReportBand::addLabel(const QRectF &rect, const QString &text, Qt::Alignment alignment)
{
    TQXReportItem *item = add(TQXReportItem::Kind::Label, rect);
    item->text = text;
    item->alignment = alignment;
    return item;
}

TQXReportItem *TQXReportBand::addDataText(const QRectF &rect, const QString &fieldName, Qt::Alignment alignment)
{
    TQXReportItem *item = add(TQXReportItem::Kind::DataText, rect);
    item->fieldName = fieldName;
    item->alignment = alignment;
    return item;
}

TQXReportItem *TQXReportBand::addSystemData(const QRectF &rect, TQXReportItem::SystemKind kind, const QString &prefix,
                                            Qt::Alignment alignment)
{
    TQXReportItem *item = add(TQXReportItem::Kind::SystemData, rect);
    item->systemKind = kind;
    item->text = prefix;
    item->alignment = alignment;
    return item;
}

TQXReportItem *TQXReportBand::addShape(const QRectF &rect, TQXReportItem::ShapeKind kind, qreal penWidth)
{
    TQXReportItem *item = add(TQXReportItem::Kind::Shape, rect);
    item->shapeKind = kind;
    item->penWidth = penWidth;
    return item;
}

TQXReportItem *TQXReportBand::addHorizontalLine(qreal x1, qreal x2, qreal y, qreal penWidth)
{
    // For example, addHorizontalLine(10, 60, 5) gives QRectF(10, 5, 50, 0), a zero-height
    // rectangle at y = 5 running 50 mm to the right.
    return addShape(QRectF(x1, y, x2 - x1, 0), TQXReportItem::ShapeKind::HorizontalLine, penWidth);
}

TQXReportItem *TQXReportBand::addVerticalLine(qreal x, qreal y1, qreal y2, qreal penWidth)
{
    // For example, addVerticalLine(30, 0, 8) gives QRectF(30, 0, 0, 8).
    return addShape(QRectF(x, y1, 0, y2 - y1), TQXReportItem::ShapeKind::VerticalLine, penWidth);
}

TQXReportItem *TQXReportBand::addPicture(const QRectF &rect, const QImage &picture)
{
    TQXReportItem *item = add(TQXReportItem::Kind::Picture, rect);
    item->picture = picture;
    return item;
}
