/*
 * Implements the child-screen controller, a QObject child of its screen that becomes an
 * application-wide event filter once attached. A key press reaches screenKey only on its first
 * delivery inside this screen; there Enter and the arrows move the focus before the screen's
 * OnKeyDown runs. The screen's Show, Close and WindowStateChange events drive the first-show look
 * and OnShow, the close check, and the minimise and restore notifications. closeQuery and
 * ScreenDestroying emit the closed notification only while m_handle is set, and they clear it, so
 * it goes out once between them.
 */
#include "tqxchild.h"

#include "apperror.h"
#include "appvalues.h"
#include "cjkfont.h"
#include "controlkind.h"
#include "exceptionhandler.h"
#include "focuscolorkeeper.h"
#include "messageservice.h"
#include "recordstep.h"
#include "screenmessages.h"
#include "tagproperty.h"
#include "tqxcomboedit.h"
#include "tqxdatasource.h"
#include "tqxedit.h"
#include "tqxmain.h"
#include "tqxmedit.h"
#include "tqxquery.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace {

// This runs in the base initialiser, before the new controller becomes a child of the screen, so
// only earlier controllers are found. The throw aborts construction.
QWidget *checkedScreen(QWidget *screen)
{
    if (screen && TQXChild::find(screen))
        throw AppError(QStringLiteral("TQXChild控件只能有一个"));
    return screen;
}

QColor rgb(quint32 value)
{
    return QColor::fromRgb(QRgb(value));
}

void paintBase(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

// Grids and memos keep Enter and the arrow keys for themselves.
bool keepsMoveKeys(const QWidget *widget)
{
    return KindOf(widget) == ControlKind::Grid || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

// An empty function is returned for other controls, and it tests false where it is used.
std::function<void(bool &)> selectHandlerOf(QWidget *widget)
{
    if (auto *edit = qobject_cast<TQXEdit *>(widget))
        return edit->OnSelect;
    if (auto *comboEdit = qobject_cast<TQXComboEdit *>(widget))
        return comboEdit->OnSelect;
    if (auto *masked = qobject_cast<TQXMEdit *>(widget))
        return masked->OnSelect;
    return {};
}

// Either way the cells cannot be edited. A rows-only grid hides its lines and both headers and
// selects whole rows. Otherwise columns can be resized and Tab moves between cells.
void setGridOptions(QTableView *grid, bool rowsOnly)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(!rowsOnly);
    grid->horizontalHeader()->setVisible(!rowsOnly);
    grid->verticalHeader()->setVisible(!rowsOnly);
    if (rowsOnly) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        grid->setTabKeyNavigation(true);
    }
}

} // namespace

TQXChild::TQXChild(QWidget *screen) : QObject(checkedScreen(screen)), m_screen(screen)
{
    setObjectName(QStringLiteral("QXChild"));
}

TQXChild *TQXChild::find(const QWidget *screen)
{
    // Only direct children are searched, so a controller of a nested widget does not count as the
    // screen's controller.
    return screen ? screen->findChild<TQXChild *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TQXChild::TakeProgramValues()
{
    const AppValues &app = App();
    DataBaseName = MainDatabaseName;
    Language = app.Language;
    Color = app.Color;
    LabelColor = app.LabelColor;
    EditColor = app.EditColor;
    ColorOnFocus = app.ColorOnFocus;
    SqlType = app.SqlType;
}

void TQXChild::Attach()
{
    // Repeated calls do nothing, so the filter is installed at most once.
    if (m_attached || !m_screen)
        return;
    m_attached = true;
    // Setting the handle here lets a screen that was never shown through ShowScreen still send its
    // closed notification.
    m_handle = m_screen;
    // One application-wide filter: key preview (the screen sees every key before the
    // control that has the focus) and the screen's own show, close and state events.
    qApp->installEventFilter(this);
}

QFont TQXChild::LanguageFont() const
{
    // The match is exact: "gb" or an empty string gets the traditional-Chinese family list.
    if (Language == QLatin1String("GB"))
        return CjkFont(QStringLiteral("宋体"), 9);
    QFont font;
    font.setFamilies({QStringLiteral("PMingLiU"), QStringLiteral("MingLiU"), QStringLiteral("Noto Serif CJK TC"),
                      QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(10);
    return font;
}

void TQXChild::ApplyLook()
{
    // The flag is set first, so the first Show event skips the look when a screen applied it
    // earlier.
    m_lookApplied = true;
    for (QObject *object : m_screen->findChildren<QObject *>()) {
        if (auto *query = qobject_cast<TQXQuery *>(object)) {
            query->SqlType = SqlType;
            query->ColorOnFocus = Color;
        }
        // An empty DataBaseName leaves each dataset on its own database.
        if (auto *dataset = qobject_cast<TQXDataset *>(object); dataset && !DataBaseName.isEmpty())
            dataset->setDatabaseName(DataBaseName);
        if (auto *source = qobject_cast<TQXDataSource *>(object)) {
            source->BrowseColor = Color;
            source->EditColor = EditColor;
        }
    }

    const QFont font = LanguageFont();
    for (QWidget *widget : m_screen->findChildren<QWidget *>()) {
        const ControlKind kind = KindOf(widget);
        const int tag = TagOf(widget);
        // Grids are tested before tree views and labels. Tag-100 grids of the TQXDBGrid class
        // become rows-only and keep their own font.
        if (kind == ControlKind::Grid) {
            paintBase(widget, rgb(Color));
            widget->setCursor(Qt::PointingHandCursor);
            if (auto *table = qobject_cast<QTableView *>(widget); table && widget->inherits("TQXDBGrid"))
                setGridOptions(table, tag == 100);
            if (tag != 100)
                widget->setFont(font);
        } else if (qobject_cast<QTreeView *>(widget)) {
            paintBase(widget, rgb(Color));
            widget->setFont(font);
        } else if (qobject_cast<QLabel *>(widget)) {
            // Labels with any non-zero tag keep their font.
            if (tag == 0)
                widget->setFont(font);
        } else if (IsInputKind(kind)) {
            // Both states default to Color. Tag 3 on an Edit, DBEdit or DBMemo uses LabelColor for
            // both; tag 100 uses EditColor with ColorOnFocus. Tag 3 on another input kind stays on
            // Color.
            QColor normal = rgb(Color);
            QColor focus = rgb(Color);
            const bool labelKind = kind == ControlKind::Edit || kind == ControlKind::DBEdit || kind == ControlKind::DBMemo;
            if (tag == 3 && labelKind) {
                normal = focus = rgb(LabelColor);
            } else if (tag == 100) {
                normal = rgb(EditColor);
                focus = rgb(ColorOnFocus);
            }
            if (FocusColorKeeper *colors = ColorsOf(widget)) {
                colors->setNormalColor(normal);
                colors->setColorOnFocus(focus);
            }
            // Tag 10 takes the language font's family but keeps the control's own size; a tag-10
            // DBMemo keeps its font entirely.
            if (tag == 10) {
                if (kind != ControlKind::DBMemo) {
                    QFont sized = font;
                    sized.setPointSizeF(widget->font().pointSizeF());
                    widget->setFont(sized);
                }
            } else {
                widget->setFont(font);
            }
        }
    }
}

QPoint TQXChild::ScreenPosition(const QRect &client, const QSize &size, int maxTop)
{
    // Halves round to even, as the placement always has.
    const int top = std::min(int(std::nearbyint((client.height() - size.height()) / 2.0 + 5)), maxTop);
    const int left = std::max(int(std::nearbyint((client.width() - size.width()) / 2.0 - 1)), 2);
    return client.topLeft() + QPoint(left, top);
}

bool TQXChild::ShowScreen(int mode)
{
    Q_UNUSED(mode)  // stays-on-top modes: a child screen is transient for the main window instead
    try {
        // Without a parent window the primary display's available area is used instead.
        const QWidget *main = m_screen->parentWidget() ? m_screen->parentWidget()->window() : nullptr;
        QRect client;
        if (main)
            client = main->geometry();
        else if (const QScreen *display = QGuiApplication::primaryScreen())
            client = display->availableGeometry();
        QPoint position = ScreenPosition(client, m_screen->frameGeometry().size(), AppValues::ChildMaxTop);
        // The handle is set before the shown notification, so a later close sends the matching
        // closed notification.
        m_handle = m_screen;
        emit ScreenMessages::instance().screenShown(m_screen);
        if (!m_screen->isWindow())
            m_screen->setWindowFlag(Qt::Window);
        // Screens meant to fill the main window start at its top left.
        if (TagOf(m_screen) == 10)
            position = client.topLeft();
        m_screen->move(position);
        // The minimised state is cleared before show so the screen comes back restored rather than
        // staying iconified.
        if (m_screen->isMinimized())
            m_screen->setWindowState(m_screen->windowState() & ~Qt::WindowMinimized);
        m_screen->show();
        m_screen->raise();
        m_screen->activateWindow();
        return true;
    } catch (...) {
        // The shown notification may already have gone out, so closed undoes it. The error goes to
        // the handler and the caller gets false.
        emit ScreenMessages::instance().screenClosed(m_screen);
        m_handle = nullptr;
        HandleCurrentException(m_screen);
        return false;
    }
}

void TQXChild::ScreenDestroying()
{
    for (QWidget *widget : m_screen->findChildren<QWidget *>()) {
        // Only grids that declare a SaveLayout() slot or invokable method are called, directly and
        // by name.
        if (KindOf(widget) == ControlKind::Grid && widget->metaObject()->indexOfMethod("SaveLayout()") >= 0)
            QMetaObject::invokeMethod(widget, "SaveLayout", Qt::DirectConnection);
    }
    for (TQXDataset *dataset : m_screen->findChildren<TQXDataset *>()) {
        // Each dataset has its own try, so one failing close neither stops the others nor lets an
        // exception leave the destructor.
        try {
            dataset->close();
        } catch (...) {
            HandleCurrentException(m_screen);
        }
    }
    // A screen freed without closing still leaves the main window's list.
    if (m_handle) {
        m_handle = nullptr;
        emit ScreenMessages::instance().screenClosed(m_screen);
    }
    // Clearing the live flag stops window-state handling while the screen is torn down.
    m_live = false;
}

TRights TQXChild::LoadRights(const QString &group, const QString &program, const QString &user) const
{
    return ::LoadRights(DataBaseName, group, program, user);
}

QString TQXChild::ReadRight(const QString &user, int group, int index, int program) const
{
    return ::ReadRight(DataBaseName, user, group, index, program);
}

bool TQXChild::WriteRight(const QString &user, int group, const QString &value, int index, int program) const
{
    // The warning is shown and nothing is written when no database is named.
    if (DataBaseName.isEmpty()) {
        ShowWarningFor(m_screen, QStringLiteral("DataBaseName必须有一个值"));
        return false;
    }
    return ::WriteRight(DataBaseName, user, group, value, index, program);
}

bool TQXChild::isFirstDelivery(const QObject *receiver) const
{
    // A key the focused control ignores travels on to its parents; only the first delivery
    // counts.
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    // Keys of other windows are ignored. When a focused line edit ignores a key, the key travels
    // on to its parent frame; that second delivery does not match the focus, so screenKey runs
    // once per press.
    if (!widget || widget->window() != m_screen)
        return false;
    const QWidget *focus = m_screen->focusWidget();
    return focus ? widget == focus : widget == m_screen;
}

bool TQXChild::moveFocus(QWidget *from, bool forward)
{
    QWidget *candidate = from;
    for (;;) {
        // The focus chain is circular, so the walk ends on reaching `from` again or null. It skips
        // widgets of other windows, hidden, disabled or untabbable widgets, and widgets with a
        // focus proxy.
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return false;
        if (candidate->window() == m_screen && candidate->isVisible() && candidate->isEnabled()
            && (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy()) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

bool TQXChild::screenKey(QKeyEvent *event)
{
    QWidget *focus = m_screen->focusWidget();
    // The keypad modifier is dropped so keypad Enter and arrows count as unmodified keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (EnterMove && Options && focus && modifiers == Qt::NoModifier && !keepsMoveKeys(focus)) {
        const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Options.testFlag(moEnter);
        const bool down = event->key() == Qt::Key_Down && Options.testFlag(moUpDn);
        const bool up = event->key() == Qt::Key_Up && Options.testFlag(moUpDn);
        if (enter) {
            if (const auto select = selectHandlerOf(focus)) {
                bool keepFocus = false;
                // A select handler that sets keepFocus consumes Enter without moving the focus.
                select(keepFocus);
                if (keepFocus)
                    return true;
            }
        }
        // The key is consumed even when no widget could take the focus.
        if (enter || down) {
            moveFocus(focus, true);
            return true;
        }
        if (up) {
            moveFocus(focus, false);
            return true;
        }
    }
    // Any other key goes to the screen's handler; false lets the control receive it.
    return OnKeyDown && OnKeyDown(event);
}

bool TQXChild::closeQuery()
{
    for (const TQXDataset *dataset : m_screen->findChildren<TQXDataset *>()) {
        // Only datasets tagged 0 block the close, and this check runs before the screen's own
        // OnCloseQuery.
        if (TagOf(dataset) == 0 && dataset->isEditing()) {
            ShowWarningFor(m_screen, UnsavedRecordRefusal);
            return false;
        }
    }
    if (OnCloseQuery && !OnCloseQuery())
        return false;
    if (m_handle) {
        m_handle = nullptr;
        emit ScreenMessages::instance().screenClosed(m_screen);
    }
    return true;
}

void TQXChild::showMainBars()
{
    QWidget *main = m_screen->parentWidget() ? m_screen->parentWidget()->window() : nullptr;
    if (!main)
        return;
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        bar->show();
    // The background panel is shown only when the main window is a TQXMain that has one.
    if (TQXMain *frame = TQXMain::find(main); frame && frame->BackgroundPanel)
        frame->BackgroundPanel->show();
}

void TQXChild::windowStateChanged(Qt::WindowStates oldState)
{
    const Qt::WindowStates state = m_screen->windowState();
    // Only transitions are handled. Minimising hides; leaving the minimised state shows, even
    // straight into maximised. Maximising from normal also shows.
    if (state.testFlag(Qt::WindowMinimized) && !oldState.testFlag(Qt::WindowMinimized)) {
        if (MainMenuChange)
            showMainBars();
        emit ScreenMessages::instance().screenHidden(m_screen);
        m_minimized = true;
    } else if (oldState.testFlag(Qt::WindowMinimized) && !state.testFlag(Qt::WindowMinimized)) {
        emit ScreenMessages::instance().screenShown(m_screen);
        m_minimized = false;
    } else if (state.testFlag(Qt::WindowMaximized) && !oldState.testFlag(Qt::WindowMaximized)) {
        emit ScreenMessages::instance().screenShown(m_screen);
    }
}

bool TQXChild::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            // Because the filter is application-wide, every key press in the program passes here.
            // Returning true eats the key before the control sees it.
            if (isFirstDelivery(watched))
                return screenKey(static_cast<QKeyEvent *>(event));
            return false;
        }
        if (watched != m_screen)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Later Show events, such as those after a restore, do not rerun the look or OnShow.
            if (!m_shownOnce) {
                m_shownOnce = true;
                if (!m_lookApplied)
                    ApplyLook();
                if (OnShow)
                    OnShow();
            }
            break;
        case QEvent::Close:
            // Application filters see the event before the screen does, so a refusal here keeps
            // the screen's closeEvent and FormClose from running.
            if (!closeQuery()) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::WindowStateChange:
            // State changes are ignored before the screen is live and after it has closed.
            if (m_live)
                windowStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
            break;
        default:
            break;
        }
    } catch (...) {
        HandleCurrentException(m_screen);
        // After a handler throws, the key is consumed and the close is refused; other events pass
        // on normally.
        if (event->type() == QEvent::KeyPress)
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
    }
    return false;
}
