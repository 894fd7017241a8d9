/*
 * Places captions and boxes by a running slot count. Slot s sits in row s / pairsPerRow, with its
 * caption in column 2*(s % pairsPerRow) and its box one column to the right.
 */
#include "captiongrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

CaptionGrid::CaptionGrid(QWidget *panel, int pairsPerRow, const QMargins &margins, int verticalSpacing)
    : m_panel(panel), m_grid(new QGridLayout(panel)), m_pairsPerRow(pairsPerRow)
{
    m_grid->setContentsMargins(margins);
    if (verticalSpacing >= 0)
        m_grid->setVerticalSpacing(verticalSpacing);
}

QLabel *CaptionGrid::caption(const QString &text, QWidget *box)
{
    auto *label = new QLabel(text, m_panel);
    label->setBuddy(box);
    m_grid->addWidget(label, row(), boxColumn() - 1);
    return label;
}

QLabel *CaptionGrid::place(const QString &text, QWidget *box, int span)
{
    QLabel *label = caption(text, box);
    m_lastRow = row();
    m_lastColumn = boxColumn();
    // A box spanning 2 pairs takes 3 columns: its own, the next caption's and the next box's.
    m_lastColumns = 2 * span - 1;
    m_grid->addWidget(box, m_lastRow, m_lastColumn, 1, m_lastColumns);
    // Nothing stops the span from running past the end of the row.
    m_slot += span;
    return label;
}

QLabel *CaptionGrid::place(const QString &text, QWidget *box, QWidget *second)
{
    QLabel *label = caption(text, box);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(box, 3);
    pair->addWidget(second, 2);
    m_lastRow = row();
    m_lastColumn = boxColumn();
    m_lastColumns = 1;
    // The two boxes take one ordinary box cell.
    m_grid->addLayout(pair, m_lastRow, m_lastColumn);
    ++m_slot;
    return label;
}

QLabel *CaptionGrid::placeValue(const QString &text, const QString &name)
{
    auto *value = new QLabel(m_panel);
    value->setObjectName(name);
    value->setStyleSheet(QStringLiteral("color: blue"));
    value->setMinimumWidth(110);
    place(text, value);
    return value;
}

void CaptionGrid::placeOver(QWidget *box)
{
    // The last placed cell is recorded by place(), so this needs a place() call before it.
    m_grid->addWidget(box, m_lastRow, m_lastColumn, 1, m_lastColumns);
}

void CaptionGrid::nextRow()
{
    // With 3 pairs a row and slot 4, the slot moves to 6. Slot 3 is already at a row start and is
    // left alone.
    if (m_slot % m_pairsPerRow != 0)
        m_slot += m_pairsPerRow - m_slot % m_pairsPerRow;
}
