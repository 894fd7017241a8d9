/*
 * A record grid with a footer row of fixed texts and count or sum aggregates, and a column layout
 * kept per user through GridLayoutStore. BeforeOpen loads the saved layout and applies it to the
 * field rules; SetupColumns then lays out captions, widths, visibility and order once per open,
 * reapplies the saved widths and fills the footer. Totals come from the rows already held, from
 * one aggregate statement on the screen's connection, or from BackgroundAggregate, whose count is
 * also offered to the dataset. After a single stored change the totals are adjusted rather than
 * computed again. User resizes and moves are recorded only after setup and while SetColWidthChange
 * is set.
 */
#include "tqxndbgrid.h"

#include "backgroundaggregate.h"
#include "databaseengine.h"
#include "exceptionhandler.h"
#include "footeraggregate.h"
#include "gridfooter.h"
#include "texthelpers.h"
#include "tqxdataset.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSqlQuery>

namespace {

bool isAggregateFooter(const TFieldsData &entry)
{
    // The same test the layout store uses: count and sum footers are the aggregate cells.
    return entry.Footer == QLatin1String("@Count") || entry.Footer == QLatin1String("@Sum");
}

// A count written with a display format of the original platform's number formatting:
// "0" and "#" digits, "," thousands, "." decimals, anything else (or quoted) literally;
// only the first of ";"-separated sections is used.
QString formatCount(const QString &format, qint64 count)
{
    // Only the first section counts; an empty format writes the plain number, e.g. 1234.
    const QString section = format.section(QLatin1Char(';'), 0, 0);
    if (section.isEmpty())
        return QString::number(count);
    QString prefix;
    QString suffix;
    QString pattern;
    QChar quote;
    bool inNumber = false;
    bool afterNumber = false;
    for (const QChar c : section) {
        // Inside quotes every character is literal and goes to the suffix once digits have begun,
        // else to the prefix.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (afterNumber || inNumber ? suffix : prefix) += c;
            continue;
        }
        // A quote opened after digits ends the digit pattern, so later 0, #, comma and point are
        // literal suffix text.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inNumber) {
                inNumber = false;
                afterNumber = true;
            }
        } else if (!afterNumber && QStringLiteral("0#,.").contains(c)) {
            inNumber = true;
            pattern += c;
        } else {
            if (inNumber) {
                inNumber = false;
                afterNumber = true;
            }
            (afterNumber ? suffix : prefix) += c;
        }
    }
    // A format without digit characters shows only its literal text, not the count.
    if (pattern.isEmpty())
        return prefix + suffix;
    // Example: "#,##0.00 rows" on 1234567 gives pattern "#,##0.00", one required digit and two
    // decimals; grouping makes 1,234,567 and the result is "1,234,567.00 rows".
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integral = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : int(pattern.mid(point + 1).count(QLatin1Char('0')));
    const int minimumDigits = int(integral.count(QLatin1Char('0')));
    QString digits = QString::number(qAbs(count)).rightJustified(minimumDigits, QLatin1Char('0'));
    // With only # digits a zero count shows no digits, e.g. "#" gives an empty number.
    if (minimumDigits == 0 && count == 0)
        digits.clear();
    // Grouping is by threes from the right whenever the integral part holds any comma, wherever it
    // stands.
    if (integral.contains(QLatin1Char(','))) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(','));
    }
    // The sign goes before the grouped digits, so grouping never splits it.
    QString number = (count < 0 ? QStringLiteral("-") : QString()) + digits;
    // Decimals are always zeros, a count being whole; # after the point adds none.
    if (decimals > 0)
        number += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return prefix + number + suffix;
}

} // namespace

TQXNDBGrid::TQXNDBGrid(QWidget *parent) : DataGridView(parent)
{
    m_footer = new GridFooter(this);
    // The footer is a child laid over the table, raised so it paints above the viewport.
    m_footer->raise();
    m_aggregate = new BackgroundAggregate(this);
    // Worker results are checked against the current statement and shown by totalsArrived.
    connect(m_aggregate, &BackgroundAggregate::resultReady, this, &TQXNDBGrid::totalsArrived);
    connect(m_aggregate, &BackgroundAggregate::failed, this, [this](quint64, const QString &) {
        // The worker's connection failed or was stopped: the screen's own connection gives
        // the figures (and reports a failure of the statement itself).
        TQXDataset *ds = dataSet();
        // A failure for a closed dataset or a changed statement is dropped.
        if (!ds || ds->state() == TQXDataset::State::Inactive || ds->sql() != m_totalsSql)
            return;
        try {
            // Runs the same aggregate on the screen's connection; the row gives one value per sum
            // field plus one for the count, hence the inclusive bound.
            QSqlQuery result = DatabaseEngine::byName(ds->databaseName()).run(FooterAggregateSql(ds->sql(), m_totalsFields));
            QVariantList values;
            if (result.next()) {
                for (int i = 0; i <= m_totalsFields.size(); ++i)
                    values << result.value(i);
            }
            // Goes through totalsArrived so the count reaches the dataset as a worker result
            // would.
            totalsArrived(m_aggregate->ticket(), values);
        } catch (...) {
            // On failure the promised count is released back to the dataset.
            if (m_countFor)
                m_countFor->releaseCount();
            m_countFor = nullptr;
            HandleCurrentException(this);
        }
    });
    // The range set in updateGeometries is in pixels, which needs per-pixel scrolling.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // User resizes and moves feed the layout store, filtered by recording().
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TQXNDBGrid::columnResized);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TQXNDBGrid::columnMoved);
}

TQXNDBGrid::~TQXNDBGrid() = default;

void TQXNDBGrid::SetLayoutOwner(const QString &formName, const QString &userId, const QString &layoutTable,
                                const QString &databaseName)
{
    // An empty form name or table leaves the store disabled, so no layout is read, recorded or
    // saved.
    m_layout.FormName = formName;
    m_layout.UserID = userId;
    m_layout.TableName = layoutTable;
    m_layout.DataBaseName = databaseName;
}

void TQXNDBGrid::dataSetReplaced()
{
    m_columnsSetUp = false;
    // Cancels a running aggregate and releases a count promised by the previous dataset before the
    // footer is cleared.
    forgetTotals();
    m_footer->clearCells();
    disconnect(m_stateLink);
    if (TQXDataset *ds = dataSet()) {
        // Figures of a closed statement are no longer anyone's.
        m_stateLink = connect(ds, &TQXDataset::stateChanged, this, [this](TQXDataset::State state) {
            if (state == TQXDataset::State::Inactive)
                forgetTotals();
        });
    }
}

// ---- Layout -------------------------------------------------------------------------------

void TQXNDBGrid::LoadLayout()
{
    // The grid name is refreshed from the object name before every store call, since it is part of
    // each owner condition.
    m_layout.GridName = objectName();
    try {
        m_layout.Load();
    } catch (...) {
        // A failed read is reported here instead of stopping the open.
        HandleCurrentException(this);
    }
}

void TQXNDBGrid::ApplyLayoutToFields()
{
    m_layout.ApplyTo(FieldsData());
}

void TQXNDBGrid::BeforeOpen()
{
    LoadLayout();
    ApplyLayoutToFields();
    // Recording is off until AfterOpen, so column changes made while the query opens are not taken
    // as the user's.
    SetColWidthChange = false;
}

void TQXNDBGrid::AfterOpen()
{
    SetColWidthChange = true;
}

bool TQXNDBGrid::recording() const
{
    const TQXDataset *ds = dataSet();
    // Every condition must hold: between BeforeOpen and AfterOpen, during setup, before the first
    // setup or without a layout owner, nothing is recorded.
    return SetColWidthChange && !m_settingUp && m_columnsSetUp && m_layout.isEnabled() && ds && ds->isActive();
}

void TQXNDBGrid::columnResized()
{
    if (recording())
        RecordWidths();
}

void TQXNDBGrid::columnMoved()
{
    // Positions are kept only with KeepOrder; then every column's visual index is recorded, not
    // only the moved one.
    if (!recording() || !m_layout.KeepOrder)
        return;
    const QHeaderView *header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        // Widths are stored after designPixels; SetupColumns turns saved widths back with
        // screenPixels.
        m_layout.RecordPosition(queryModel()->headerData(column, Qt::Horizontal, TQXQueryModel::FieldNameRole).toString(),
                                designPixels(header->sectionSize(column)), header->visualIndex(column));
    }
}

void TQXNDBGrid::RecordWidths()
{
    if (!queryModel())
        return;
    m_layout.GridName = objectName();
    const QHeaderView *header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        // Hidden columns are not recorded, so a hidden column keeps its saved width.
        if (header->isSectionHidden(column))
            continue;
        m_layout.RecordWidth(queryModel()->headerData(column, Qt::Horizontal, TQXQueryModel::FieldNameRole).toString(),
                             designPixels(header->sectionSize(column)), header->visualIndex(column));
    }
}

void TQXNDBGrid::SaveLayout()
{
    m_layout.GridName = objectName();
    m_layout.Save();
}

bool TQXNDBGrid::DeleteColumnRow(const QString &fieldName)
{
    m_layout.GridName = objectName();
    return m_layout.DeleteColumnRow(fieldName);
}

bool TQXNDBGrid::RestoreDefaults()
{
    m_layout.GridName = objectName();
    return m_layout.RestoreDefaults();
}

// ---- Columns --------------------------------------------------------------------------------

void TQXNDBGrid::applyWidthRule(int column, const TFieldsData &entry)
{
    // Width -1 hides the column and sets its section to zero; -2 only hides it, its width
    // unchanged.
    if (entry.Width == -1) {
        setColumnHidden(column, true);
        horizontalHeader()->resizeSection(column, 0);
    } else if (entry.Width == -2) {
        setColumnHidden(column, true);
    }
}

void TQXNDBGrid::SetupColumns()
{
    TQXDataset *ds = dataSet();
    if (m_columnsSetUp || !ds || ds->state() == TQXDataset::State::Inactive || !queryModel())
        return;
    // While m_settingUp is set nothing is recorded, and while m_footersActive is clear
    // RefreshFooters does nothing.
    m_settingUp = true;
    m_footersActive = false;
    QHeaderView *header = horizontalHeader();
    // Every resize, hide and move would lay the view out again on its own; the view is
    // laid out once when the columns are set.
    QSignalBlocker quietHeader(header);

    // Fields the rules do not name stay as the query left them (hidden when it has rules).
    for (int column = 0; column < ds->fieldCount(); ++column) {
        const TQXField &field = ds->field(column);
        setColumnHidden(column, !field.isVisible());
        if (field.isVisible())
            header->resizeSection(column, pixelsForCharacters(field.displayWidth()));
    }
    // Then the field rules: caption, visibility and width in characters, the field's display width
    // when the rule gives none; -1 and -2 rules are applied and nothing more.
    for (const TFieldsData &entry : FieldsData()) {
        const int column = columnOf(entry.FieldName);
        if (column < 0)
            continue;
        if (!entry.Caption.isEmpty())
            ds->field(column).setDisplayLabel(entry.Caption);
        if (entry.Width == -1 || entry.Width == -2) {
            applyWidthRule(column, entry);
            continue;
        }
        setColumnHidden(column, !entry.Visible);
        const int characters = entry.Width > 0 ? entry.Width : ds->field(column).displayWidth();
        header->resizeSection(column, pixelsForCharacters(characters));
    }
    // With OrderByFieldsData each found column moves to the next visual position, in the order of
    // the rules.
    if (OrderByFieldsData) {
        int position = 0;
        for (const TFieldsData &entry : FieldsData()) {
            const int column = columnOf(entry.FieldName);
            if (column >= 0)
                header->moveSection(header->visualIndex(column), position++);
        }
    }
    // std::max keeps the last section at 0 for a model without columns instead of -1.
    emit queryModel()->headerDataChanged(Qt::Horizontal, 0, std::max(0, queryModel()->columnCount() - 1));

    // Saved widths come after the rules and override them; a single-column model keeps its rules.
    if (m_layout.isEnabled() && queryModel()->columnCount() > 1) {
        LoadLayout();
        for (const TFieldsData &entry : FieldsData()) {
            const int column = columnOf(entry.FieldName);
            const GridLayoutColumn *saved = m_layout.find(entry.FieldName);
            if (column < 0 || !entry.Visible || !saved)
                continue;
            // A saved width over 10 pixels shows the column at that width scaled to the screen; at
            // 10 or less an aggregate column stays visible at zero width and any other is hidden.
            if (saved->width > 10) {
                setColumnHidden(column, false);
                header->resizeSection(column, screenPixels(saved->width));
            } else if (isAggregateFooter(entry)) {
                setColumnHidden(column, false);
                header->resizeSection(column, 0);
            } else {
                header->resizeSection(column, 0);
                setColumnHidden(column, true);
            }
        }
        if (m_layout.KeepOrder) {
            for (const GridLayoutColumn &saved : m_layout.columns()) {
                const int column = columnOf(saved.fieldName);
                // Saved positions outside the header's range are skipped.
                if (column >= 0 && saved.order >= 0 && saved.order < header->count())
                    header->moveSection(header->visualIndex(column), saved.order);
            }
        }
    }
    // The -1 and -2 rules are applied again last, so a saved width cannot show a column they hide.
    for (const TFieldsData &entry : FieldsData()) {
        const int column = columnOf(entry.FieldName);
        if (column >= 0)
            applyWidthRule(column, entry);
    }
    // Header signals resume only after every change; the view is then laid out once and repainted.
    quietHeader.unblock();
    updateGeometries();
    viewport()->update();
    setFooters();
    keepCurrentShown();
    // The flags are set before RefreshFooters, which does nothing unless footers are active and
    // setup is done.
    m_settingUp = false;
    m_footersActive = true;
    m_columnsSetUp = true;
    RefreshFooters();
}

void TQXNDBGrid::ForgetSetup()
{
    m_columnsSetUp = false;
}

// ---- Footer ---------------------------------------------------------------------------------

// The fixed texts; the aggregates are filled in by RefreshFooters.
void TQXNDBGrid::setFooters()
{
    // Aggregate cells start empty and right-aligned; a fixed text is right-aligned only for a
    // numeric field (DataKind "N").
    m_footer->clearCells();
    for (const TFieldsData &entry : FieldsData()) {
        const int column = columnOf(entry.FieldName);
        if (column < 0 || entry.Footer.isEmpty())
            continue;
        if (isAggregateFooter(entry))
            m_footer->setCell(column, QString(), Qt::AlignRight);
        else
            m_footer->setCell(column, entry.Footer, entry.DataKind == QLatin1String("N") ? Qt::AlignRight : Qt::AlignLeft);
    }
}

QString TQXNDBGrid::computingText()
{
    return QStringLiteral("计算中…");
}

TQXNDBGrid::FooterPlan TQXNDBGrid::footerPlan() const
{
    // A count cell gets sum index -1; a sum cell gets the index of its field in sumFields, added
    // in rule order. A sum adds FooterField when set, else the column's own field; a field the
    // dataset lacks gives no cell.
    FooterPlan plan;
    const TQXDataset *ds = dataSet();
    for (const TFieldsData &entry : FieldsData()) {
        const int column = columnOf(entry.FieldName);
        if (column < 0)
            continue;
        if (entry.Footer == QLatin1String("@Count")) {
            plan.cells << FooterPlan::Cell{column, -1, entry.FooterFormat};
        } else if (entry.Footer == QLatin1String("@Sum")) {
            const QString name = entry.FooterField.isEmpty() ? entry.FieldName : entry.FooterField;
            if (const TQXField *field = ds->findField(name)) {
                plan.cells << FooterPlan::Cell{column, int(plan.sumFields.size()), QString()};
                plan.sumFields << field->fieldName();
            }
        }
    }
    return plan;
}

void TQXNDBGrid::RefreshFooters()
{
    TQXDataset *ds = dataSet();
    // Nothing happens while the dataset is being edited, before setup or while setup runs.
    if (!m_footersActive || !m_columnsSetUp || !ds || ds->isEditing())
        return;
    // A closed dataset shows only the fixed texts.
    if (ds->state() == TQXDataset::State::Inactive) {
        forgetTotals();
        setFooters();
        return;
    }
    const FooterPlan plan = footerPlan();
    if (plan.cells.isEmpty())
        return;
    const auto *query = qobject_cast<const TQXQuery *>(ds);
    // A stored change not yet seen is first tried as an adjustment, which needs totals for the
    // same statement and sum fields and no worker running. The serial is marked seen either way,
    // and a failed adjustment falls through to a full aggregate.
    if (query && query->lastChange().serial != m_changeSeen) {
        const bool adjusted = m_totals && !m_aggregate->isRunning() && m_totalsSql == ds->sql()
            && m_totalsFields == plan.sumFields && adjustTo(*query, plan);
        m_changeSeen = query->lastChange().serial;
        if (adjusted) {
            showTotals(plan);
            return;
        }
    }
    // Also reached when nothing changed, so such a refresh computes the totals again.
    aggregateAll(plan);
}

void TQXNDBGrid::aggregateAll(const FooterPlan &plan)
{
    TQXDataset *ds = dataSet();
    // The previous totals, worker and promised count are dropped first; the serial is marked seen
    // so the change already covered is not adjusted later.
    forgetTotals();
    if (const auto *query = qobject_cast<const TQXQuery *>(ds))
        m_changeSeen = query->lastChange().serial;
    m_totalsSql = ds->sql();
    m_totalsFields = plan.sumFields;
    const QString sql = FooterAggregateSql(ds->sql(), plan.sumFields);
    try {
        // With every row in memory the sums come from the rows when every sum field exists;
        // otherwise the aggregate runs on the screen's connection right away.
        if (ds->holdsEveryRow() && totalsFromRows(plan)) {
            showTotals(plan);
            return;
        }
        if (ds->holdsEveryRow()) {
            // Every row was read already: the aggregate costs no more than that read did.
            QSqlQuery result = DatabaseEngine::byName(ds->databaseName()).run(sql);
            ++m_footerQueries;
            QVariantList values;
            if (result.next()) {
                for (int i = 0; i <= plan.sumFields.size(); ++i)
                    values << result.value(i);
            }
            m_totals = FooterTotals::fromRow(values, int(plan.sumFields.size()));
            showTotals(plan);
            return;
        }
        // Otherwise the worker runs it and each aggregate cell shows the text of computingText
        // until the result arrives.
        m_aggregate->start(ds->databaseName(), sql);
        ++m_footerQueries;
        // The footer's count is the statement's row count: the dataset waits for it.
        ds->promiseCount();
        // Remembered so totalsArrived offers the count to this dataset and forgetTotals releases
        // it.
        m_countFor = ds;
        for (const FooterPlan::Cell &cell : plan.cells)
            m_footer->setCell(cell.column, computingText(), Qt::AlignRight);
    } catch (...) {
        HandleCurrentException(this);
    }
}

bool TQXNDBGrid::totalsFromRows(const FooterPlan &plan)
{
    TQXDataset *ds = dataSet();
    QList<int> columns;
    for (const QString &name : plan.sumFields) {
        const TQXField *field = ds->findField(name);
        // A sum field missing from the dataset makes the caller run the aggregate statement
        // instead.
        if (!field)
            return false;
        columns << field->index();
    }
    FooterTotals totals;
    // The count is the loaded row count; each value is turned into an integer by
    // FooterTotals::scaled and added in qint64.
    totals.count = ds->loadedRowCount();
    totals.sums = QList<qint64>(columns.size(), 0);
    for (int row = 0; row < ds->loadedRowCount(); ++row) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            totals.sums[i] += FooterTotals::scaled(ds->value(row, columns.at(i)));
    }
    m_totals = totals;
    return true;
}

void TQXNDBGrid::totalsArrived(quint64, const QVariantList &values)
{
    // Only the latest statement's result arrives (see BackgroundAggregate).
    if (!dataSet() || dataSet()->state() == TQXDataset::State::Inactive || dataSet()->sql() != m_totalsSql)
        return;
    m_totals = FooterTotals::fromRow(values, int(m_totalsFields.size()));
    // The count is offered only to the dataset it was promised to, and only once.
    if (m_countFor == dataSet()) {
        m_countFor = nullptr;
        dataSet()->offerCount(m_totals->count);
    }
    const FooterPlan plan = footerPlan();
    // Shown only when the footer rules still ask for the same sum fields.
    if (plan.sumFields == m_totalsFields)
        showTotals(plan);
}

bool TQXNDBGrid::adjustTo(const TQXQuery &query, const FooterPlan &plan)
{
    using Kind = TQXQuery::StoredChange::Kind;
    const TQXQuery::StoredChange &change = query.lastChange();
    // A cancelled edit stored nothing, so the totals stand as they are.
    if (change.kind == Kind::Cancelled)
        return true;
    // Adjustment is tried only for statements FooterFollowsSingleRows accepts.
    if (change.kind == Kind::None || !FooterFollowsSingleRows(query.sql()))
        return false;
    FooterTotals totals = *m_totals;
    if (change.kind == Kind::Edited || change.kind == Kind::Deleted) {
        // The record as read was one of the statement's rows, unless it was saved earlier
        // and the statement did not give it.
        if (!m_rowsOutside.remove(change.beforeKey)) {
            FooterTotals before;
            before.count = 1;
            for (const QString &name : plan.sumFields)
                before.sums << FooterTotals::scaled(change.before.value(query.fieldByName(name).index()));
            // Subtracts the record as read: count 10 with sum 500, less a deleted row of 30 (in
            // scaled units), gives count 9 with sum 470.
            totals.add(before, -1);
        }
    }
    if (change.kind == Kind::Inserted || change.kind == Kind::Edited) {
        // Without a key the stored record cannot be found, so the totals are computed again.
        if (change.afterKey.isEmpty())
            return false;
        // The stored record as the statement gives it: its values, or no row at all.
        try {
            QSqlQuery result = DatabaseEngine::byName(query.databaseName())
                                   .run(FooterAggregateSql(query.sql(), plan.sumFields) + QStringLiteral(" WHERE ") + change.afterKey);
            ++m_footerQueries;
            QVariantList values;
            if (result.next()) {
                for (int i = 0; i <= plan.sumFields.size(); ++i)
                    values << result.value(i);
            }
            const FooterTotals after = FooterTotals::fromRow(values, int(plan.sumFields.size()));
            // More than one matching row means the key is not unique in the statement, so the
            // adjustment is given up.
            if (after.count > 1)
                return false;
            // A stored record the statement does not give adds nothing; its key is kept so a later
            // edit or delete of it subtracts nothing.
            if (after.count == 0)
                m_rowsOutside.insert(change.afterKey);
            totals.add(after, 1);
        } catch (const std::exception &) {
            return false;
        }
    }
    // The totals are replaced only after every step succeeded.
    m_totals = totals;
    return true;
}

void TQXNDBGrid::showTotals(const FooterPlan &plan)
{
    if (!m_totals)
        return;
    for (const FooterPlan::Cell &cell : plan.cells) {
        // Counts use the rule's display format; sums go through FormatMoney(2, false, …).
        const QString text = cell.sum < 0 ? formatCount(cell.format, m_totals->count) : FormatMoney(2, false, m_totals->sum(cell.sum));
        m_footer->setCell(cell.column, text, Qt::AlignRight);
    }
}

void TQXNDBGrid::forgetTotals()
{
    m_aggregate->cancel();
    // A count promised to the dataset is its own again (a new aggregate promises anew).
    if (m_countFor)
        m_countFor->releaseCount();
    m_countFor = nullptr;
    m_totals.reset();
    // Keys of stored rows outside the statement hold only for the totals just dropped.
    m_rowsOutside.clear();
}

bool TQXNDBGrid::footersComputing() const
{
    return m_aggregate->isRunning();
}

void TQXNDBGrid::waitForFooters()
{
    m_aggregate->wait();
}

QString TQXNDBGrid::shownFooterText(const QString &fieldName) const
{
    return m_footer->text(columnOf(fieldName));
}

QString TQXNDBGrid::footerText(const QString &fieldName) const
{
    // Waits for a running aggregate before reading the cell, unlike shownFooterText, which reads
    // the cell as it is now.
    m_aggregate->wait();
    return m_footer->text(columnOf(fieldName));
}

Qt::Alignment TQXNDBGrid::footerAlignment(const QString &fieldName) const
{
    return m_footer->alignment(columnOf(fieldName));
}

// ---- Geometry and mouse -------------------------------------------------------------------

void TQXNDBGrid::updateGeometries()
{
    // The table view sets a range without the footer and clamps the position to it; the
    // position is kept once the range includes the footer again.
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    DataGridView::updateGeometries();
    if (!m_footer)
        return;
    const int height = m_footer->preferredHeight();
    // The range gains the footer's height so the last row can scroll above the footer. Example:
    // rows 600 px in all, viewport 400 px, footer 24 px give a maximum of 224.
    bar->setRange(0, std::max(0, verticalHeader()->length() - viewport()->height() + height));
    if (position > bar->value())
        bar->setValue(std::min(position, bar->maximum()));
    placeFooter();
}

void TQXNDBGrid::placeFooter()
{
    const int height = m_footer->preferredHeight();
    const QRect area = viewport()->geometry();
    // The footer covers the lowest preferredHeight pixels of the viewport, over its full width.
    m_footer->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
    m_footer->raise();
}

void TQXNDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    DataGridView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    const QRect cell = visualRect(index);
    const int limit = viewport()->height() - m_footer->preferredHeight();
    // A cell reaching under the footer is scrolled until its bottom sits just above it, unless the
    // cell is taller than the space left. Example: viewport 400 and footer 24 give a limit of 376;
    // a cell ending at 390 scrolls by 15.
    if (cell.isValid() && cell.bottom() >= limit && cell.height() < limit)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - limit + 1);
}

void TQXNDBGrid::mousePressEvent(QMouseEvent *event)
{
    // A right click on a grid with a layout owner offers to restore the default layout and is not
    // passed to the view.
    if (event->button() == Qt::RightButton && m_layout.isEnabled()) {
        RestoreDefaults();
        return;
    }
    DataGridView::mousePressEvent(event);
}
