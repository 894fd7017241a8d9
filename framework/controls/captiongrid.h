#pragma once

#include <QMargins>

class QGridLayout;
class QLabel;
class QString;
class QWidget;

// The data-entry boxes of a screen in a grid of captioned pairs: each box beside its caption
// (whose buddy it is), `pairsPerRow` pairs a row, placed in the order Enter and Tab move
// through them. A box may take the room of several pairs, or share its cell with a second
// box (a date and its time).
class CaptionGrid
{
public:
    // A grid layout on `panel`; `verticalSpacing` -1 leaves the style's spacing.
    CaptionGrid(QWidget *panel, int pairsPerRow, const QMargins &margins = QMargins(4, 4, 4, 4), int verticalSpacing = 3);

    // The caption and `box` in the next free pair; the box stretches over the room of `span`
    // pairs (its own and the following ones of the row).
    QLabel *place(const QString &caption, QWidget *box, int span = 1);
    // The caption and two boxes sharing one cell, the first wider (3:2).
    QLabel *place(const QString &caption, QWidget *box, QWidget *second);
    // A caption and a value label named `name` (blue, at least 110 wide) for a figure the
    // window shows; returns the value label.
    QLabel *placeValue(const QString &caption, const QString &name);
    // `box` in the cell of the box placed last, with no caption of its own (one of the two is
    // shown at a time).
    void placeOver(QWidget *box);
    // The next box starts a row (nothing when the current row is still empty).
    void nextRow();

    QGridLayout *layout() const { return m_grid; }

private:
    QLabel *caption(const QString &text, QWidget *box);
    int row() const { return m_slot / m_pairsPerRow; }
    int boxColumn() const { return 2 * (m_slot % m_pairsPerRow) + 1; }

    QWidget *m_panel;
    QGridLayout *m_grid;
    int m_pairsPerRow;
    int m_slot = 0;
    int m_lastRow = 0;     // the cell of the box placed last
    int m_lastColumn = 1;
    int m_lastColumns = 1;
};
