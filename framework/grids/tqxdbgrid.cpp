/*
 * A record grid that marks some fields as memo or picture columns and opens a floating TFormMemo
 * when such a cell is clicked. The cell delegate reaches kindOf and pictureOf through callbacks
 * set in the constructor, both keyed by the field name the query model gives a column.
 * SetupColumns applies the dataset's field visibility and widths, then the field rules, once per
 * open; the dataset turning inactive resets that flag and closes the window. Edit triggers follow
 * EditState and the dataset's editing state on each state change.
 */
#include "tqxdbgrid.h"

#include "tagproperty.h"
#include "tformmemo.h"
#include "tqxdatasource.h"
#include "tqxdataset.h"
#include "tqxquerymodel.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>

TQXDBGrid::TQXDBGrid(QWidget *parent) : DataGridView(parent)
{
    // The delegate reaches the grid's memo and picture sets only through these callbacks.
    cellDelegate()->kindOf = [this](int column) { return kindOf(column); };
    cellDelegate()->pictureOf = [this](const QModelIndex &index) { return pictureOf(index); };
    connect(this, &QAbstractItemView::clicked, this, &TQXDBGrid::OpenCell);
}

TQXDBGrid::~TQXDBGrid()
{
    // The QPointer is null when the window was already closed and deleted.
    if (m_memo)
        m_memo->close();
}

void TQXDBGrid::setMemoField(const QString &fieldName, bool memo)
{
    // Names are stored upper-cased and looked up the same way, so the sets ignore case.
    if (memo)
        m_memoFields.insert(fieldName.toUpper());
    else
        m_memoFields.remove(fieldName.toUpper());
}

void TQXDBGrid::setPictureField(const QString &fieldName, bool picture)
{
    if (picture)
        m_pictureFields.insert(fieldName.toUpper());
    else
        m_pictureFields.remove(fieldName.toUpper());
}

bool TQXDBGrid::isMemoField(const QString &fieldName) const
{
    return m_memoFields.contains(fieldName.toUpper());
}

bool TQXDBGrid::isPictureField(const QString &fieldName) const
{
    return m_pictureFields.contains(fieldName.toUpper());
}

QString TQXDBGrid::fieldAt(int column) const
{
    // The field name the query model gives the column; empty without a query model.
    return queryModel() ? queryModel()->headerData(column, Qt::Horizontal, TQXQueryModel::FieldNameRole).toString()
                        : QString();
}

CellAttrDelegate::CellKind TQXDBGrid::kindOf(int column) const
{
    const QString field = fieldAt(column);
    // A field registered as both is shown as a picture.
    if (isPictureField(field))
        return CellAttrDelegate::CellKind::Picture;
    if (isMemoField(field))
        return CellAttrDelegate::CellKind::Memo;
    return CellAttrDelegate::CellKind::Plain;
}

QImage TQXDBGrid::pictureOf(const QModelIndex &index) const
{
    // The raw value: bytes are decoded as an image, any other value is taken as a file name and
    // loaded only when that file exists; otherwise the image is null.
    const QVariant value = index.data(TQXQueryModel::ValueRole);
    if (value.typeId() == QMetaType::QByteArray)
        return QImage::fromData(value.toByteArray());
    const QString name = value.toString();
    return !name.isEmpty() && QFile::exists(name) ? QImage(name) : QImage();
}

void TQXDBGrid::dataSetReplaced()
{
    // A new dataset needs its columns set up again, and the old state link is dropped first so the
    // previous dataset's changes no longer reach this grid.
    m_columnsSetUp = false;
    disconnect(m_stateLink);
    if (TQXDataset *ds = dataSet()) {
        m_stateLink = connect(ds, &TQXDataset::stateChanged, this, [this](TQXDataset::State state) {
            if (state == TQXDataset::State::Inactive) {
                m_columnsSetUp = false;
                if (m_memo)
                    m_memo->close();
            }
            // Runs on every state change, so entering or leaving edit state switches in-place
            // editing on or off.
            updateEditTriggers();
        });
    }
    if (m_memo)
        m_memo->close();
}

void TQXDBGrid::updateEditTriggers()
{
    const TQXDataset *ds = dataSet();
    setEditTriggers(EditState && ds && ds->isEditing() ? QAbstractItemView::AllEditTriggers
                                                       : QAbstractItemView::NoEditTriggers);
}

void TQXDBGrid::SetupColumns()
{
    TQXDataset *ds = dataSet();
    // Skipped once done for this open, and while there is no active dataset or no model.
    if (m_columnsSetUp || !ds || ds->state() == TQXDataset::State::Inactive || !queryModel())
        return;
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < ds->fieldCount(); ++column) {
        setColumnHidden(column, !ds->field(column).isVisible());
        // The dataset's own field width is in characters and becomes pixels here.
        header->resizeSection(column, pixelsForCharacters(ds->field(column).displayWidth()));
    }
    // The field rules are applied only when the model has more than one column.
    if (queryModel()->columnCount() > 1) {
        for (const TFieldsData &entry : FieldsData()) {
            const int column = columnOf(entry.FieldName);
            if (column < 0)
                continue;
            if (!entry.Caption.isEmpty())
                ds->field(column).setDisplayLabel(entry.Caption);
            if (entry.Visible && entry.Width > 0)
                header->resizeSection(column, pixelsForCharacters(entry.Width));
            else if (entry.Visible && entry.Width == -1 && TagOf(this) == 100)
                header->resizeSection(column, screenPixels(200));
            setColumnHidden(column, !entry.Visible);
        }
        // Emitted by hand so the header shows the captions just set through setDisplayLabel.
        emit queryModel()->headerDataChanged(Qt::Horizontal, 0, queryModel()->columnCount() - 1);
    }
    keepCurrentShown();
    m_columnsSetUp = true;
}

void TQXDBGrid::OpenCell(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString field = fieldAt(index.column());
    const bool picture = isPictureField(field);
    // Clicks on plain columns do nothing.
    if (!picture && !isMemoField(field))
        return;
    // One window serves every cell; a new one is made after the last one closed and deleted
    // itself.
    if (!m_memo)
        m_memo = new TFormMemo(this);
    const QString caption = queryModel()->headerData(index.column(), Qt::Horizontal).toString();
    if (picture) {
        m_memo->ShowPicture(caption, pictureOf(index));
        return;
    }
    TQXDataSource *source = dataSource();
    // The memo needs a data source; without one the grid makes one over its dataset and keeps it
    // as its own.
    if (!source) {
        source = new TQXDataSource(this);
        source->setDataSet(dataSet());
        setDataSource(source);
    }
    m_memo->ShowMemo(caption, source, field, MemoEditable);
}

void TQXDBGrid::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down hands the current field to PopWindowClick instead of moving the cursor.
    if (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier) && PopWindowClick) {
        PopWindowClick(fieldAt(currentIndex().column()));
        return;
    }
    // Down on the last row calls IntoDown only when the model can fetch no more rows; otherwise
    // the key goes to the base view.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && IntoDown && queryModel()
        && currentIndex().row() == queryModel()->rowCount() - 1 && !queryModel()->canFetchMore(QModelIndex())) {
        IntoDown();
        return;
    }
    DataGridView::keyPressEvent(event);
}
