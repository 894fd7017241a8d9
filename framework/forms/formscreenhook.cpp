/*
 * Connects a screen's queries to the screen's widgets. SetupQuery fills a query's application
 * values and registers this hook, after which the query calls back to focus or colour controls,
 * enable views, and notify grids around open and close. Every lookup searches the form's
 * descendants at call time, by object name, tag, field binding or dataset, so controls created
 * later are found too. Only the form pointer is held.
 */
#include "formscreenhook.h"

#include "appvalues.h"
#include "controlkind.h"
#include "databaseengine.h"
#include "datagridview.h"
#include "fieldbinding.h"
#include "tagproperty.h"
#include "tqxdatasource.h"
#include "tqxdbgrid.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The dataset a view shows, through any proxy models.
const TQXDataset *datasetOf(const QAbstractItemView *view)
{
    // A DataGridView reports its dataset directly; any other view is traced through its proxy
    // models down to a TQXQueryModel.
    if (const auto *grid = qobject_cast<const DataGridView *>(view))
        return grid->dataSet();
    const QAbstractItemModel *model = view->model();
    // The loop stops at the first model that is not a proxy; a model other than TQXQueryModel
    // gives null.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    const auto *queryModel = qobject_cast<const TQXQueryModel *>(model);
    return queryModel ? queryModel->dataset() : nullptr;
}

} // namespace

FormScreenHook::FormScreenHook(QWidget *form) : m_form(form)
{
}

void FormScreenHook::SetupQuery(TQXQuery &query)
{
    const AppValues &app = App();
    // Takes characters 0–3 and 5–6 of TodayText, skipping the separator at position 4, to form a
    // six-character year and month.
    query.YYYYMM = app.TodayText.left(4) + app.TodayText.mid(5, 2);
    // Unlike YYYYMM, this date comes from the system clock, not from TodayText.
    query.YYYYMMDD = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    query.UserName = app.UserName;
    query.TodayText = app.TodayText;
    query.ColorOnFocus = app.ColorOnFocus;
    query.SqlType = app.SqlType;
    query.setDatabaseName(MainDatabaseName);
    // The hook is registered last, once the query's values are filled.
    query.setScreenHook(this);
}

QList<TQXDataSource *> FormScreenHook::dataSourcesOf(const TQXQuery &query) const
{
    QList<TQXDataSource *> sources;
    for (TQXDataSource *source : m_form->findChildren<TQXDataSource *>()) {
        if (source->dataSet() == &query)
            sources << source;
    }
    return sources;
}

void FormScreenHook::focusControl(const QString &name)
{
    for (QWidget *control : m_form->findChildren<QWidget *>(name)) {
        // Controls tagged 5 are skipped; the first other control with the name takes the focus.
        if (TagOf(control) != 5) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FormScreenHook::colorControl(const QString &name, quint32 color)
{
    for (QWidget *control : m_form->findChildren<QWidget *>(name)) {
        // Only framework input controls and list views qualify, and only the first match is
        // coloured.
        if (IsInputKind(KindOf(control)) || qobject_cast<QListView *>(control)) {
            // Until the control next gains or loses the focus.
            QPalette palette = control->palette();
            // The quint32 is read as a QRgb value.
            palette.setColor(QPalette::Base, QColor::fromRgb(QRgb(color)));
            control->setPalette(palette);
            return;
        }
    }
}

void FormScreenHook::focusField(const TQXQuery &query, const QString &fieldName)
{
    for (QWidget *control : m_form->findChildren<QWidget *>()) {
        const ControlKind kind = KindOf(control);
        const int tag = TagOf(control);
        // Only the bound editable kinds are candidates; DBMemo and the list combo edits are left
        // out.
        if (kind != ControlKind::DBEdit && kind != ControlKind::DBComboBox && kind != ControlKind::DBComboEdit
            && kind != ControlKind::Lookup)
            continue;
        // Only controls tagged 0, 2, 500 or 502 can take the focus here.
        if (tag != 0 && tag != 2 && tag != 500 && tag != 502)
            continue;
        const FieldBinding *binding = FieldBinding::of(control);
        // The field name is compared case-insensitively, and the first match in findChildren order
        // wins.
        if (binding && binding->dataSet() == &query && binding->dataField().compare(fieldName, Qt::CaseInsensitive) == 0) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FormScreenHook::focusObject(QObject *control)
{
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setFocus(Qt::OtherFocusReason);
}

QString FormScreenHook::controlText(QObject *control) const
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentText();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (const auto *text = qobject_cast<const QTextEdit *>(control))
        return text->toPlainText();
    // Any other control gives an empty string.
    return {};
}

template <class Grid>
QList<Grid *> FormScreenHook::gridsOf(const TQXQuery &query) const
{
    QList<Grid *> grids;
    for (Grid *grid : m_form->findChildren<Grid *>()) {
        // Each grid of the class that shows this query is returned, in findChildren order.
        if (grid->dataSet() == &query)
            grids << grid;
    }
    return grids;
}

void FormScreenHook::setGridsEnabled(const TQXQuery &query, bool enabled)
{
    for (QAbstractItemView *view : m_form->findChildren<QAbstractItemView *>()) {
        if (datasetOf(view) != &query)
            continue;
        // A DataGridView is enabled through SetQueryEnabled; any other view tagged 1 keeps its
        // current enabled state.
        if (auto *grid = qobject_cast<DataGridView *>(view))
            grid->SetQueryEnabled(enabled);
        else if (TagOf(view) != 1)
            view->setEnabled(enabled);
    }
}

void FormScreenHook::refreshFooters(const TQXQuery &query)
{
    // Only TQXNDBGrid grids have footers to refresh.
    for (TQXNDBGrid *grid : gridsOf<TQXNDBGrid>(query))
        grid->RefreshFooters();
}

void FormScreenHook::beforeOpen(const TQXQuery &query)
{
    // Only TQXNDBGrid grids are told before and after the query opens.
    for (TQXNDBGrid *grid : gridsOf<TQXNDBGrid>(query))
        grid->BeforeOpen();
}

void FormScreenHook::afterOpen(const TQXQuery &query)
{
    for (TQXNDBGrid *grid : gridsOf<TQXNDBGrid>(query))
        grid->AfterOpen();
}

void FormScreenHook::setupGridColumns(const TQXQuery &query)
{
    // Columns are set up in both grid classes: the TQXNDBGrid grids first, then the TQXDBGrid
    // grids.
    for (TQXNDBGrid *grid : gridsOf<TQXNDBGrid>(query))
        grid->SetupColumns();
    for (TQXDBGrid *grid : gridsOf<TQXDBGrid>(query))
        grid->SetupColumns();
}

void FormScreenHook::afterClose(const TQXQuery &query)
{
    // Once the query closes, both grid classes drop their column setup, so the next open sets the
    // columns up afresh.
    for (TQXNDBGrid *grid : gridsOf<TQXNDBGrid>(query))
        grid->ForgetSetup();
    for (TQXDBGrid *grid : gridsOf<TQXDBGrid>(query))
        grid->ForgetSetup();
}

void FormScreenHook::setColorSwitch(const TQXQuery &query, bool on)
{
    // Switches the focus colouring of every data source over this query.
    for (TQXDataSource *source : dataSourcesOf(query))
        source->ActiveColor = on;
}

void FormScreenHook::setDisplayUpdates(const TQXQuery &query, bool enabled)
{
    // Applies to each data source attached to the query, found anew on every call.
    for (TQXDataSource *source : dataSourcesOf(query))
        source->setDisplayUpdates(enabled);
}
