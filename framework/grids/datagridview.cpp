/*
 * A table view over a TQXDataset, read through a TQXQueryModel that the view creates and owns. It
 * has one-row selection, no editing and no input method. setDataSet replaces the model and its
 * selection model and links the view's current row with the dataset's current record. It also
 * stops live scroll-bar tracking when the dataset does not hold every row. setDataSource passes a
 * data source's dataset changes on to setDataSet. Widths are converted between characters, design
 * pixels and screen pixels by one scale factor.
 */
#include "datagridview.h"

#include <QScrollBar>

#include "exceptionhandler.h"
#include "gridheaderview.h"
#include "tagproperty.h"
#include "tqxdatasource.h"
#include "tqxdataset.h"
#include "tqxquerymodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

DataGridView::DataGridView(QWidget *parent) : QTableView(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font's height plus 6 pixels, with a fixed resize mode.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    m_delegate = new CellAttrDelegate(this);
    // The lambda returns the member's current value, so assigning OnApplyCellAttr later needs no
    // rewiring.
    m_delegate->attrEvent = [this] { return OnApplyCellAttr; };
    m_delegate->dataSet = [this] { return dataSet(); };
    setItemDelegate(m_delegate);
}

DataGridView::~DataGridView() = default;

TQXDataset *DataGridView::dataSet() const
{
    return m_model ? m_model->dataset() : nullptr;
}

void DataGridView::setDataSet(TQXDataset *dataset)
{
    // Returns early when nothing changes. A null dataset while a model still exists passes the
    // test, so a model whose dataset is gone is still removed.
    if (dataset == dataSet() && (dataset || !m_model))
        return;
    QItemSelectionModel *oldSelection = selectionModel();
    TQXQueryModel *oldModel = m_model;
    m_model = dataset ? new TQXQueryModel(dataset, this) : nullptr;
    setModel(m_model);
    // The old selection model and model are deleted only after setModel has installed the new
    // ones. setModel does not delete the selection model it replaces.
    delete oldSelection;
    delete oldModel;
    if (m_model) {
        m_model->followCurrentRow(selectionModel());
        // After an open the dataset stands on its first record without saying so.
        const auto showCurrent = [this] {
            TQXDataset *ds = dataSet();
            // Nothing is selected when the dataset has no current record, when that record lies
            // beyond the rows loaded so far, or when the view already has a current cell.
            if (!ds || ds->currentRow() < 0 || ds->currentRow() >= m_model->rowCount() || currentIndex().isValid())
                return;
            selectionModel()->setCurrentIndex(m_model->index(ds->currentRow(), firstShownColumn()),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        connect(m_model, &QAbstractItemModel::modelReset, this, showCurrent);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, showCurrent);
        // Over a list read a page at a time, dragging the scroll bar moves the rows where it
        // is let go: each place passed over would be read while the clerk waits.
        const auto trackWhenHeld = [this] {
            const TQXDataset *ds = dataSet();
            // Without a dataset, or when every row is held, the scroll bar tracks as usual.
            verticalScrollBar()->setTracking(!ds || ds->holdsEveryRow());
        };
        connect(m_model, &QAbstractItemModel::modelReset, this, trackWhenHeld);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, trackWhenHeld);
        // Run once right away, so tracking matches the dataset before its first reset or insert.
        trackWhenHeld();
    }
    dataSetReplaced();
    emit dataSetChanged();
}

void DataGridView::setDataSource(TQXDataSource *source)
{
    // The previous source's connection is dropped first, so only the latest source can replace the
    // dataset.
    disconnect(m_sourceLink);
    m_source = source;
    if (source) {
        m_sourceLink = connect(source, &TQXDataSource::dataSetChanged, this, [this] {
            // m_source is a guarded pointer, so this check covers a source that has been
            // destroyed.
            if (m_source)
                setDataSet(m_source->dataSet());
        });
    }
    setDataSet(source ? source->dataSet() : nullptr);
}

void DataGridView::setFocusColorChange(bool on)
{
    m_focusColorChange = on;
    // The focus colour is painted now only if the grid already has focus. Turning the option off
    // restores the saved base colour.
    paintFocusColour(on && hasFocus());
}

void DataGridView::SetQueryEnabled(bool enabled)
{
    // A grid whose tag is 1 keeps its enabled state whatever the query does.
    if (TagOf(this) != 1)
        setEnabled(enabled);
}

void DataGridView::keepCurrentShown()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && isColumnHidden(current.column()))
        selectionModel()->setCurrentIndex(m_model->index(current.row(), firstShownColumn()),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int DataGridView::firstShownColumn() const
{
    const QHeaderView *header = horizontalHeader();
    // Walks the sections in the order they are shown, not model order, so a moved column counts
    // where it appears.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            return column;
    }
    // Also 0 when there are no columns.
    return 0;
}

int DataGridView::columnOf(const QString &fieldName) const
{
    return m_model ? m_model->columnOf(fieldName) : -1;
}

// Widths were designed for a 9-point font whose digits are 6 pixels wide in cells of 6.25
// pixels per character; a larger font or resolution widens every column alike, so the
// widths saved in design pixels fit on every screen.
double DataGridView::scale() const
{
    // Example: at 144 dpi the resolution factor is 1.5. If '0' is 6 pixels wide, the font factor
    // is (6+1)/6.25 = 1.12, so the scale is 1.5.
    const double resolution = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    const double font = (fontMetrics().horizontalAdvance(QLatin1Char('0')) + 1) / 6.25;
    return std::max({1.0, resolution, font});
}

int DataGridView::pixelsForCharacters(int characters) const
{
    // Example: 10 characters at scale 1 give lround(62.5) = 63 pixels.
    return int(std::lround(characters * 6.25 * scale()));
}

int DataGridView::designPixels(int screenPixels) const
{
    // designPixels and screenPixels undo each other only up to rounding. At scale 1.5, 100 screen
    // pixels become 67 design pixels, which map back to 101.
    return int(std::lround(screenPixels / scale()));
}

int DataGridView::screenPixels(int designPixels) const
{
    return int(std::lround(designPixels * scale()));
}

void DataGridView::GoLast()
{
    TQXDataset *ds = dataSet();
    // Nothing moves while the dataset is closed or a record is being edited.
    if (!ds || !ds->isActive() || ds->isEditing())
        return;
    try {
        ds->last();
    } catch (...) {
        // A failure while reading is reported through the handler and leaves the view where it
        // was.
        HandleCurrentException(this);
        return;
    }
    // The rows just read must be laid out before the view can scroll to the last one.
    executeDelayedItemsLayout();
    // Keeps the current column if it is shown, otherwise uses the first shown column.
    const int column = currentIndex().isValid() && !isColumnHidden(currentIndex().column()) ? currentIndex().column()
                                                                                          : firstShownColumn();
    // Scrolls only when the dataset's record is among the rows the model has.
    if (ds->currentRow() >= 0 && ds->currentRow() < m_model->rowCount())
        scrollTo(m_model->index(ds->currentRow(), column), QAbstractItemView::PositionAtBottom);
}

void DataGridView::GoFirst()
{
    TQXDataset *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEditing())
        return;
    ds->first();
    scrollToTop();
}

void DataGridView::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+End and Ctrl+Home are taken before QTableView sees them, so they go through the dataset
    // instead of the view's own navigation.
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() == Qt::Key_End) {
        GoLast();
        return;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() == Qt::Key_Home) {
        GoFirst();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGridView::paintFocusColour(bool focused)
{
    QPalette colours = palette();
    if (focused) {
        // The normal base is saved only on the first focus paint, so repeated calls never store
        // the focus colour as the normal one.
        if (!m_focusPainted)
            m_normalBase = colours.color(QPalette::Base);
        colours.setColor(QPalette::Base, ColorOnFocus);
        m_focusPainted = true;
    } else if (m_focusPainted) {
        colours.setColor(QPalette::Base, m_normalBase);
        m_focusPainted = false;
    } else {
        // No focus colour is painted, so the palette is left untouched.
        return;
    }
    setPalette(colours);
}

void DataGridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (m_focusColorChange)
        paintFocusColour(true);
}

void DataGridView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Restores the base colour on leaving focus, whether or not the option is still on.
    paintFocusColour(false);
}
