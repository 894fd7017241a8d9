#pragma once

#include <QHash>
#include <QHeaderView>

// The column header of the grids. It remembers the size each caption needs: a reopened
// list resets the header, and measuring every caption again (text shaping) cost more than
// reading the list's first page. The sizes are forgotten when the font or style changes.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    mutable QHash<QString, QSize> m_sizes;
};
