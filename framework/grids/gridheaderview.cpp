#include "gridheaderview.h"

#include <QEvent>

GridHeaderView::GridHeaderView(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // As the table view sets up its own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize GridHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    if (!model())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // The caption, and whether the sort indicator stands beside it, decide the size.
    QString key = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    key += isSortIndicatorShown() && sortIndicatorSection() == logicalIndex ? QChar(u'\x01') : QChar(u'\x02');
    if (const auto known = m_sizes.constFind(key); known != m_sizes.cend())
        return *known;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_sizes.insert(key, size);
    return size;
}

void GridHeaderView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_sizes.clear();
    QHeaderView::changeEvent(event);
}
