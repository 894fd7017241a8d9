/*
 * A tab widget that, once hooked, vets page changes made by the user. Mouse presses, wheel turns
 * and keys on the tab bar reach eventFilter, keys on the widget itself reach keyPressEvent; both
 * work out the target page and swallow the event when CanChangePage refuses. CanChangePage checks
 * in order: a data source being edited, an empty master query, then the screen's OnChanging.
 * Changes made through setCurrentIndex bypass all of this.
 */
#include "tqxpagecontrol.h"

#include "messageservice.h"
#include "recordstep.h"
#include "tqxdatasource.h"
#include "tqxquery.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

TQXPageControl::TQXPageControl(QWidget *parent) : QTabWidget(parent)
{
}

void TQXPageControl::Hook()
{
    // Repeated calls do nothing, so the filter is installed once.
    if (m_hooked)
        return;
    m_hooked = true;
    tabBar()->setCursor(Qt::PointingHandCursor);
    tabBar()->installEventFilter(this);
}

bool TQXPageControl::CanChangePage(int target)
{
    // Unset data sources and those without a dataset are skipped; the first one in edit or insert
    // refuses with a warning.
    for (const TQXDataSource *source :
         {DataSource1.data(), DataSource2.data(), DataSource3.data(), DataSource4.data(), DataSource5.data(),
          DataSource6.data(), DataSource7.data()}) {
        if (source && source->dataSet() && source->dataSet()->isEditing()) {
            ShowWarningFor(this, UnsavedRecordRefusal);
            return false;
        }
    }
    // With an empty master only a change away from page 0 is refused; from any other page it is
    // allowed without asking OnChanging.
    if (QyMaster && QyMaster->isEmpty()) {
        if (currentIndex() == 0) {
            ShowWarningFor(this, QStringLiteral("没有主档数据记录，不能改变页面"));
            return false;
        }
        return true;
    }
    // Without OnChanging every change passes.
    return !OnChanging || OnChanging(target);
}

int TQXPageControl::keyTarget(const QKeyEvent *event, bool onTabBar) const
{
    const int current = currentIndex();
    const int last = count() - 1;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        // Ctrl+Tab wraps: with three pages, from page 2 it goes to 0. Plain Tab returns -1, so
        // focus handling is left alone.
        return control ? (current < last ? current + 1 : 0) : -1;
    case Qt::Key_Backtab:
        return control ? (current > 0 ? current - 1 : last) : -1;
    case Qt::Key_PageDown:
        // Ctrl+PageDown and Ctrl+PageUp stop at the ends instead of wrapping.
        return control ? qMin(current + 1, last) : -1;
    case Qt::Key_PageUp:
        return control ? qMax(current - 1, 0) : -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Arrow, Home and End keys count only on the tab bar.
        return onTabBar ? qMin(current + 1, last) : -1;
    case Qt::Key_Left:
    case Qt::Key_Up:
        return onTabBar ? qMax(current - 1, 0) : -1;
    case Qt::Key_Home:
        return onTabBar ? 0 : -1;
    case Qt::Key_End:
        return onTabBar ? last : -1;
    default:
        return -1;
    }
}

bool TQXPageControl::eventFilter(QObject *watched, QEvent *event)
{
    // Other watched objects, and the tab bar before Hook, pass through unchecked.
    if (watched != tabBar() || !m_hooked)
        return QTabWidget::eventFilter(watched, event);
    int target = -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // tabAt gives -1 for a press outside any tab, so no check is made.
        target = tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Wheel: {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        // A positive delta (wheel turned away from the user) moves back one page; at page 0 the
        // clamped target equals the current page and passes unchecked.
        const int step = (delta.y() != 0 ? delta.y() : delta.x()) > 0 ? -1 : 1;
        target = qBound(0, currentIndex() + step, count() - 1);
        break;
    }
    case QEvent::KeyPress:
        target = keyTarget(static_cast<QKeyEvent *>(event), true);
        break;
    default:
        break;
    }
    // Returning true swallows the event, so the tab bar never changes the page; a target equal to
    // the current page needs no check.
    if (target >= 0 && target != currentIndex() && !CanChangePage(target))
        return true;
    return QTabWidget::eventFilter(watched, event);
}

void TQXPageControl::keyPressEvent(QKeyEvent *event)
{
    // Before Hook no key is checked.
    const int target = m_hooked ? keyTarget(event, false) : -1;
    if (target >= 0 && target != currentIndex() && !CanChangePage(target)) {
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
