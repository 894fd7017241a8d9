/*
 * Keeps, for one main window, the list of open child screens, newest first; each entry holds its
 * name, the address it was registered with, a guarded pointer that goes null when the screen is
 * destroyed, its action in the open-windows menu and a visible flag. Visibility changes arrive as
 * ScreenMessages notifications: the tool bars are hidden when a screen becomes visible while none
 * was, and shown again once no entry is visible. Entries are removed on close, on RemoveScreen, or
 * when their screen is found destroyed; their menu actions go with them, and the menu is hidden
 * once it is empty. Also reads, chooses and clears the background-picture setting through
 * SettingsStore.
 */
#include "tqxmain.h"

#include "messageservice.h"
#include "screenmessages.h"
#include "settingsstore.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace {

// The one warning shown for every failed read, write or removal of the picture setting.
const QString KeyError = QStringLiteral("RADARUREDA键打开或建立错误");

// Halves to even, as the screen placement rounds.
int roundEven(double value)
{
    // nearbyint follows the current rounding mode, round-half-to-even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(value));
}

} // namespace

const QString TQXMain::PictureFilter = QStringLiteral("图片 (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)");

// Runs before the QObject base is constructed, so a second frame throws before it is parented; a
// null owner is accepted and leaves the frame without a parent.
QMainWindow *TQXMain::checkedOwner(QMainWindow *owner)
{
    if (owner && find(owner))
        throw InvalidOperationError(QStringLiteral("TQXMain"));
    return owner;
}

TQXMain::TQXMain(QMainWindow *owner) : QObject(checkedOwner(owner))
{
    setObjectName(QStringLiteral("QXMain"));
    // QMainWindow::menuBar creates an empty menu bar when the window has none.
    MainMenu = owner ? owner->menuBar() : nullptr;
    ShowScreen = [this](QWidget *screen, int topLimit) { return defaultShowScreen(screen, topLimit); };
    const ScreenMessages &messages = ScreenMessages::instance();
    connect(&messages, &ScreenMessages::screenHidden, this, &TQXMain::screenHidden);
    connect(&messages, &ScreenMessages::screenShown, this, &TQXMain::screenShown);
    connect(&messages, &ScreenMessages::screenClosed, this, &TQXMain::screenClosed);
}

TQXMain::~TQXMain() = default;

TQXMain *TQXMain::find(const QWidget *window)
{
    // Only direct children are searched, so only a frame parented to that window is found.
    return window ? window->findChild<TQXMain *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QMainWindow *TQXMain::owner() const
{
    return qobject_cast<QMainWindow *>(parent());
}

// Centred in the main window, the top at most `topLimit`, the left at least 2.
bool TQXMain::defaultShowScreen(QWidget *screen, int topLimit) const
{
    if (!screen)
        return false;
    QPoint position(2, 0);
    if (const QMainWindow *main = owner()) {
        const QRect client = main->geometry();
        // Example: a 1000×700 window and a 600×400 screen frame give top = min(155, topLimit) and
        // left = max(199, 2); with topLimit 100 the screen goes to the window's top-left plus
        // (199, 100). Without an owner the position stays (2, 0).
        const int top = std::min(roundEven((client.height() - screen->frameGeometry().height()) / 2.0 + 5), topLimit);
        const int left = std::max(roundEven((client.width() - screen->frameGeometry().width()) / 2.0 - 1), 2);
        position = client.topLeft() + QPoint(left, top);
    }
    // Emitted before showing so screenShown hides the bars and marks the entry visible; a screen
    // not in the list only gets moved and shown.
    emit ScreenMessages::instance().screenShown(screen);
    screen->move(position);
    if (screen->isMinimized())
        screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
    screen->show();
    screen->raise();
    screen->activateWindow();
    return true;
}

int TQXMain::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name)
            return i;
    }
    return -1;
}

int TQXMain::indexOfScreen(const QWidget *screen) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        // Matched on the raw registered address, because the guarded pointer may already be null
        // when a close notification arrives.
        if (m_entries[i].id == screen)
            return i;
    }
    return -1;
}

bool TQXMain::anyVisible() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) { return entry.visible; });
}

QMenu *TQXMain::OpenWindowsMenu() const
{
    if (!MainMenu)
        return nullptr;
    // value() yields null for an index beyond the menu bar's actions, so there is then no
    // open-windows menu.
    const QAction *item = MainMenu->actions().value(MainMenuIndex);
    return item ? item->menu() : nullptr;
}

// The menu entry may be the one being clicked, so it goes later.
void TQXMain::removeAt(int index)
{
    const Entry entry = m_entries.takeAt(index);
    if (QAction *menuEntry = entry.menuEntry.data()) {
        if (QMenu *menu = OpenWindowsMenu())
            menu->removeAction(menuEntry);
        menuEntry->deleteLater();
    }
    // Once its last action is removed, the menu's title is hidden from the menu bar until the next
    // registration shows it again.
    if (QMenu *menu = OpenWindowsMenu(); menu && menu->actions().isEmpty())
        menu->menuAction()->setVisible(false);
}

bool TQXMain::IsScreenOpen(const QString &name)
{
    // Names are not checked for duplicates on registration; with prepending, the newest entry of a
    // name is found.
    const int index = indexOfName(name);
    if (index < 0)
        return false;
    QWidget *screen = m_entries[index].screen.data();
    if (!screen) {
        removeAt(index);
        return false;
    }
    if (screen->isMinimized())
        screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
    screen->raise();
    screen->activateWindow();
    return true;
}

void TQXMain::RegisterScreen(const QString &name, QWidget *screen, std::function<void()> handler, const QString &caption)
{
    HideBars();
    Entry entry;
    entry.id = screen;
    entry.screen = screen;
    entry.name = name;
    if (QMenu *menu = OpenWindowsMenu()) {
        menu->setTitle(QStringLiteral("打开的窗口"));
        menu->menuAction()->setVisible(true);
        QAction *menuEntry = menu->addAction(caption);
        // The handler is moved into the action's slot; an empty handler makes the action do
        // nothing.
        connect(menuEntry, &QAction::triggered, this, [handler = std::move(handler)] {
            if (handler)
                handler();
        });
        entry.menuEntry = menuEntry;
    }
    // Entries start with visible set, since the screen is about to be shown.
    m_entries.prepend(entry);
}

void TQXMain::RemoveScreen(const QString &name)
{
    const int index = indexOfName(name);
    if (index >= 0)
        removeAt(index);
}

QWidget *TQXMain::Screen(const QString &name) const
{
    const int index = indexOfName(name);
    return index < 0 ? nullptr : m_entries[index].screen.data();
}

bool TQXMain::HasOpenScreens()
{
    // Walks backwards so removing an entry does not shift the entries still to be visited.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (!m_entries[i].screen)
            removeAt(i);
    }
    return !m_entries.isEmpty();
}

QStringList TQXMain::ScreenNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names << entry.name;
    return names;
}

void TQXMain::HideBars()
{
    QMainWindow *main = owner();
    if (!HideToolBar || !main)
        return;
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        bar->hide();
    if (BackgroundPanel)
        BackgroundPanel->hide();
}

void TQXMain::ShowBars()
{
    QMainWindow *main = owner();
    if (!HideToolBar || !main)
        return;
    for (QToolBar *bar : main->findChildren<QToolBar *>())
        bar->show();
}

void TQXMain::screenHidden(QWidget *screen)
{
    // An unknown screen changes no entry, but the bars are still shown when no entry is visible.
    if (const int index = indexOfScreen(screen); index >= 0)
        m_entries[index].visible = false;
    if (!anyVisible())
        ShowBars();
}

void TQXMain::screenShown(QWidget *screen)
{
    const int index = indexOfScreen(screen);
    if (index < 0)
        return;
    // The bars are hidden only on the change from no visible entry to one.
    if (!anyVisible())
        HideBars();
    m_entries[index].visible = true;
}

void TQXMain::screenClosed(QWidget *screen)
{
    const int index = indexOfScreen(screen);
    if (index < 0)
        return;
    // Closing any registered screen clears the exclusive flag.
    ExclusiveOpen = false;
    // Cleared before the check so the closing screen does not count as visible.
    m_entries[index].visible = false;
    if (!anyVisible())
        ShowBars();
    removeAt(index);
}

QString TQXMain::GetBackgroundImage() const
{
    bool readable = false;
    const QString file = SettingsStore::read(ImageFile, &readable);
    if (!readable) {
        ShowWarningFor(owner(), KeyError);
        return QString();
    }
    // A stored name counts only when it names an existing regular file.
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

QString TQXMain::ChooseBackgroundImage() const
{
    const QString file =
        MessageService::current().openFileName(QStringLiteral("设置新的窗口背景图像"), PictureFilter, owner());
    // A cancelled dialog returns empty without a warning.
    if (file.isEmpty())
        return QString();
    if (!QFileInfo(file).isFile()) {
        ShowWarningFor(owner(), QStringLiteral("图像文件不存在"));
        return QString();
    }
    // A failed write warns but the chosen file is still returned for this session.
    if (!SettingsStore::write(ImageFile, file))
        ShowWarningFor(owner(), KeyError);
    return file;
}

void TQXMain::ClearBackgroundImage() const
{
    if (!SettingsStore::remove(ImageFile))
        ShowWarningFor(owner(), KeyError);
}
