/*
 * Forwards an editable query's grid requests to the grids registered with addGrid, and focuses or
 * colours the form's controls by name. Footer grids (TQXNDBGrid) and plain grids (TQXDBGrid) are
 * kept in two lists of guarded pointers, so a registered grid that has since been destroyed is
 * skipped rather than called. Each query request walks the lists and acts only on the grids whose
 * dataSet is that very query object. Footer refresh and the open notifications reach footer grids
 * only, while enabling and forgetting the setup reach both kinds.
 */
#include "gridscreenhook.h"

#include "controlkind.h"
#include "focuscolorkeeper.h"
#include "tqxdbgrid.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"

#include <QWidget>

GridScreenHook::GridScreenHook(QWidget *form) : m_form(form)
{
}

void GridScreenHook::addGrid(TQXNDBGrid *grid)
{
    m_footerGrids << grid;
}

void GridScreenHook::addGrid(TQXDBGrid *grid)
{
    m_plainGrids << grid;
}

void GridScreenHook::focusControl(const QString &name)
{
    if (!m_form)
        return;
    // Only an enabled control takes the focus; an unknown name or a disabled control is ignored
    // without notice.
    if (auto *control = m_form->findChild<QWidget *>(name); control && control->isEnabled())
        control->setFocus();
}

void GridScreenHook::colorControl(const QString &name, quint32 color)
{
    if (!m_form)
        return;
    if (auto *control = m_form->findChild<QWidget *>(name)) {
        // A control without a colour keeper keeps its colour; the value is an RGB number set as
        // the control's normal colour.
        if (FocusColorKeeper *colors = ColorsOf(control))
            colors->setNormalColor(QColor::fromRgb(color));
    }
}

void GridScreenHook::setGridsEnabled(const TQXQuery &query, bool enabled)
{
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->SetQueryEnabled(enabled);
    }
    for (const auto &grid : std::as_const(m_plainGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->SetQueryEnabled(enabled);
    }
}

void GridScreenHook::refreshFooters(const TQXQuery &query)
{
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->RefreshFooters();
    }
}

void GridScreenHook::beforeOpen(const TQXQuery &query)
{
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->BeforeOpen();
    }
}

void GridScreenHook::afterOpen(const TQXQuery &query)
{
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->AfterOpen();
    }
}

// The plain grid sets its columns up only when the query has no footer grid.
void GridScreenHook::setupGridColumns(const TQXQuery &query)
{
    bool footerGrid = false;
    // The flag can only turn true, so one matching footer grid anywhere in the list is enough to
    // skip the plain grids below.
    for (const auto &grid : std::as_const(m_footerGrids))
        footerGrid = footerGrid || (grid && grid->dataSet() == &query);
    if (!footerGrid) {
        for (const auto &grid : std::as_const(m_plainGrids)) {
            if (grid && grid->dataSet() == &query)
                grid->SetupColumns();
        }
    }
    // The footer grids of the query always set up their columns, whether or not a plain grid did
    // so first.
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->SetupColumns();
    }
}

void GridScreenHook::afterClose(const TQXQuery &query)
{
    for (const auto &grid : std::as_const(m_footerGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->ForgetSetup();
    }
    for (const auto &grid : std::as_const(m_plainGrids)) {
        if (grid && grid->dataSet() == &query)
            grid->ForgetSetup();
    }
}
