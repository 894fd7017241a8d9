/*
 * Paints grid cells and lets a screen's hook restyle each cell before it is drawn. initStyleOption
 * builds a GridCell from the index and view state and hands it, with the default colours and font,
 * to the hook fetched through attrEvent. It then writes the hook's choices back into the style
 * option. paint draws plain columns the standard way. For memo and picture columns it draws the
 * styled background itself and then adds the cut text or the scaled image. The hook, dataset,
 * column kind and picture all come from function members that the owning grid sets, and any of
 * them may be empty.
 */
#include "cellattrdelegate.h"

#include "tqxdataset.h"
#include "tqxquerymodel.h"

#include <QApplication>
#include <QPainter>

CellAttrDelegate::CellAttrDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QString CellAttrDelegate::cutText(const QString &text, const QFontMetrics &metrics, int width)
{
    QString line = text;
    // Line breaks become spaces, so a multi-line memo shows as a single line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    qsizetype keep = line.size();
    // Drops one character at a time from the end until the text plus the dots fit. If even the
    // dots alone are too wide, keep reaches 0 and only "..." is returned.
    while (keep > 0 && metrics.horizontalAdvance(line.left(keep) + dots) > width)
        --keep;
    return line.left(keep) + dots;
}

void CellAttrDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The hook is fetched on every draw, so a hook assigned later takes effect at once.
    const TApplyCellAttrEvent event = attrEvent ? attrEvent() : TApplyCellAttrEvent();
    if (!event)
        return;
    GridCell cell;
    cell.dataSet = dataSet ? dataSet() : nullptr;
    cell.row = index.row();
    cell.column = index.column();
    cell.fieldName = index.model()->headerData(index.column(), Qt::Horizontal, TQXQueryModel::FieldNameRole).toString();
    cell.selected = option->state.testFlag(QStyle::State_Selected);
    cell.focused = option->state.testFlag(QStyle::State_HasFocus);
    // The colours start invalid, which means the grid keeps its own. The font starts as the
    // option's font, so a hook that leaves it alone changes nothing.
    TCellAttr attr{QColor(), QColor(), option->font};
    event(cell, attr);
    if (attr.Background.isValid()) {
        option->backgroundBrush = attr.Background;
        // Highlight also takes the chosen background, so a selected row shows the hook's colour
        // instead of the selection colour.
        option->palette.setColor(QPalette::Highlight, attr.Background);
    }
    if (attr.FontColor.isValid()) {
        option->palette.setColor(QPalette::Text, attr.FontColor);
        option->palette.setColor(QPalette::HighlightedText, attr.FontColor);
    }
    option->font = attr.Font;
}

void CellAttrDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CellKind kind = kindOf ? kindOf(index.column()) : CellKind::Plain;
    if (kind == CellKind::Plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The text is cleared so the standard item draws only the background, selection and focus. The
    // text is drawn afterwards in its cut form.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    painter->save();
    if (kind == CellKind::Picture) {
        const QImage picture = pictureOf ? pictureOf(index) : QImage();
        if (!picture.isNull())
            painter->drawImage(opt.rect.adjusted(1, 1, -1, -1), picture);
    } else {
        // A padding of 3 pixels on the left and right. cutText gets this narrower width.
        const QRect area = opt.rect.adjusted(3, 0, -3, 0);
        painter->setFont(opt.font);
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, cutText(text, QFontMetrics(opt.font), area.width()));
    }
    painter->restore();
}
