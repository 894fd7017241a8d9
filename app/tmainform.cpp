/*
 * Builds the main window and runs every command of the MainCommands() table. The menus and the
 * tool bar are generated from that table, and each item ends in RunCommand, which dispatches on
 * the command's action. Screen commands share one sequence: the exclusive gate, bringing an open
 * screen forward, the access check, then creating the screen from the registry that
 * RegisterProgramScreens fills, and showing and registering it with the TQXMain frame. The frame's
 * ExclusiveOpen flag and its set of open screens are the shared state that the delete, repair,
 * number-settings and close paths consult. FormCreate is a separate step after construction, and
 * the first show posts the start-up offers.
 */
#include "tmainform.h"

#include "appvalues.h"
#include "bgrcolor.h"
#include "chooseone.h"
#include "databaseengine.h"
#include "mainpanel.h"
#include "messageservice.h"
#include "producttitle.h"
#include "programparameters.h"
#include "programrights.h"
#include "programswitches.h"
#include "reminderrange.h"
#include "screenmessages.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "startupvalues.h"
#include "taboutbox.h"
#include "tqxmain.h"
#include "tselectimesform.h"
#include "tsetautoidform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace {

// Shown by the delete, repair and number-settings paths when other screens block them.
const QString CloseOthers = QStringLiteral("请先关闭其它的窗口");
// Caption of the reminder command, used both as the rights item checked at start-up and to look
// the command up with commandOf.
const QString ReminderCaption = QStringLiteral("事务提醒资料管理");
// A command whose screen or procedure this version does not have yet.
const QString NotProvided = QStringLiteral("该功能尚未提供");

// Precondition: the caption is in MainCommands(); only the debug-build Q_ASSERT checks it.
const MainCommand &commandOf(const QString &caption)
{
    const QList<MainCommand> &commands = MainCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&caption](const MainCommand &command) { return command.caption == caption; });
    Q_ASSERT(found != commands.end());
    return *found;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setMinimumSize(600, 460);
    // The title is set again on every show and whenever ScreenMessages reports a new company name.
    setWindowTitle(App().CompanyName + ProductTitle);
    // The whole screen even where no window manager maximises it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    m_panel = new MainPanel(this);
    setCentralWidget(m_panel);
    createMenus();
    createToolBar();
    createStatusBar();

    // The frame gets the main database name before the registry is filled, and every rights check
    // later reads it from m_frame->DataBaseName.
    m_frame = new TQXMain(this);
    m_frame->DataBaseName = MainDatabaseName;
    // Fills the registry that OpenNewScreen, RunModal, RunBackup and RunRestore consult.
    RegisterProgramScreens(m_screens);
    connect(&ScreenMessages::instance(), &ScreenMessages::companyNameChanged, this,
            [this] { setWindowTitle(App().CompanyName + ProductTitle); });
}

TMainForm::~TMainForm()
{
    // find may return null when the main database was never registered, and then nothing is
    // disconnected.
    if (DatabaseEngine *database = DatabaseEngine::find(MainDatabaseName))
        database->disconnect();
}

bool TMainForm::FormCreate(const QString &instanceDirectory)
{
    SetUpApplicationValues();
    m_instance = new SingleInstance(instanceDirectory, this);
    // A false return means another copy is running, and the caller must not go on with this
    // window.
    if (!m_instance->CheckSingleInstance(QGuiApplication::applicationDisplayName()))
        return false;
    // A second launch's activation request raises this window, or the sign-on dialog while the
    // window is hidden.
    connect(m_instance, &SingleInstance::activationRequested, this, &TMainForm::BringForward);
    ReadCompanyValues();

    // An empty path from the frame means no picture is stored, and the panel keeps its default.
    if (const QString picture = m_frame->GetBackgroundImage(); !picture.isEmpty())
        m_panel->loadPicture(picture);
    bool isNumber = false;
    // The colour is stored as decimal text in BGR order. Text such as "abc" fails the parse and
    // "-1" is rejected by the sign test, and both leave the panel's colour unchanged.
    const qint64 colour = ReadIntSetting(SettingName::BackgroundColour).toLongLong(&isNumber);
    if (isNumber && colour >= 0)
        m_panel->setColor(fromBgr(quint32(colour)));
    return true;
}

void TMainForm::createMenus()
{
    QMenu *menu = nullptr;
    // Consecutive commands with the same menu title share one menu, with separators between their
    // items. For example, commands A and B under one title and C under another give a menu of A, a
    // separator and B, then a second menu with C. A title that comes back later, after another
    // title, gets a second menu.
    for (const MainCommand &command : MainCommands()) {
        if (!menu || menu->title() != command.menu)
            menu = menuBar()->addMenu(command.menu);
        else
            menu->addSeparator();
        QAction *action = menu->addAction(command.caption);
        // Hidden commands still get an action, so commandAction finds them.
        action->setVisible(!command.hidden);
        if (!command.shortcut.isEmpty())
            action->setShortcut(command.shortcut);
        connect(action, &QAction::triggered, this, [this, &command] { RunCommand(command); });
        // Keyed by caption; QHash::insert replaces the action of an earlier command with the same
        // caption.
        m_actions.insert(command.caption, action);
    }
    // The open-windows menu, shown once a screen is registered.
    QMenu *openWindows = menuBar()->addMenu(QString());
    openWindows->setObjectName(QStringLiteral("OpenWindowsMenu"));
    openWindows->menuAction()->setVisible(false);
}

void TMainForm::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    // Disabling the toggle action keeps the user from hiding the tool bar through the context
    // menu.
    m_toolBar->toggleViewAction()->setEnabled(false);
    for (const MainToolButton &button : MainToolButtons()) {
        // Each tool button must name an existing command caption; see commandOf.
        const MainCommand &command = commandOf(button.command);
        QAction *action = m_toolBar->addAction(style()->standardIcon(button.icon), button.hint);
        action->setToolTip(button.hint);
        connect(action, &QAction::triggered, this, [this, &command] { RunCommand(command); });
        if (QWidget *widget = m_toolBar->widgetForAction(action))
            widget->setCursor(Qt::PointingHandCursor);
    }
}

void TMainForm::createStatusBar()
{
    m_makerPanel = new QLabel(TAboutBox::MakerText, this);
    m_makerPanel->setObjectName(QStringLiteral("MakerPanel"));
    m_datePanel = new QLabel(this);
    m_datePanel->setObjectName(QStringLiteral("DatePanel"));
    for (QLabel *panel : {m_makerPanel, m_datePanel}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
    }
    // Three fifths of the screen width, rounded. For example, a ScreenWidth of 1366 gives 819.6,
    // so the panel is 820 pixels wide.
    m_makerPanel->setFixedWidth(int(std::nearbyint(App().ScreenWidth * 3 / 5.0)));
    statusBar()->addWidget(m_makerPanel);
    // Stretch 1 lets the date panel take the remaining width.
    statusBar()->addWidget(m_datePanel, 1);
    showDate();

    m_statusTimer = new QTimer(this);
    // Every 100 000 ms, that is 100 s, so a date change at midnight appears within 100 seconds.
    // The timer only starts in showEvent.
    m_statusTimer->setInterval(100000);
    connect(m_statusTimer, &QTimer::timeout, this, &TMainForm::showDate);
}

void TMainForm::showDate()
{
    m_datePanel->setText(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
}

QAction *TMainForm::commandAction(const QString &caption) const
{
    return m_actions.value(caption);
}

void TMainForm::BringForward()
{
    // While the main window is hidden during sign-on, the open modal dialog is raised instead, and
    // if there is none nothing happens.
    QWidget *window = isVisible() ? this : QApplication::activeModalWidget();
    if (!window)
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void TMainForm::showEvent(QShowEvent *event)
{
    // Title and date are refreshed on every show, because either may have changed while the window
    // was hidden.
    setWindowTitle(App().CompanyName + ProductTitle);
    showDate();
    m_statusTimer->start();
    QMainWindow::showEvent(event);
    // The offers come once, after the window is on the screen.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // A zero-delay single shot queues the offers until after this show event has finished.
        // m_shownOnce keeps later shows from repeating them.
        QTimer::singleShot(0, this, &TMainForm::StartUpOffers);
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Closing, including the Exit command's close(), is refused while any screen is open; ignore()
    // keeps the window.
    if (m_frame->HasOpenScreens()) {
        ShowWarningFor(this, QStringLiteral("请先关闭打开的全部子程序后,才能退出系统"));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::StartUpOffers()
{
    // The backup offer is made unless the NoBackupAtStartUp switch is on, and it runs only on a
    // yes answer.
    if (!ReadSwitch(ParameterName::NoBackupAtStartUp) && AskYesNo(QStringLiteral("是否备份数据")))
        RunBackup(true);
    // Reminders need both the start-up switch and the user's right to the reminder command;
    // otherwise nothing more is offered.
    if (!ReadSwitch(ParameterName::RemindersAtStartUp)
        || !CheckRight(m_frame->DataBaseName, QStringLiteral("车辆管理"), ReminderCaption, App().UserID, this))
        return;
    const int rangeCode = ChooseReminderRange();
    // -1 means the user declined to choose a range.
    if (rangeCode == -1)
        return;
    ScreenRequest request;
    request.owner = this;
    request.filter = QStringLiteral("STATUS = '有效提醒'");
    request.rangeCode = rangeCode;
    request.atStartUp = true;
    // Goes straight to OpenNewScreen, skipping the gate, bring-forward and access steps, because
    // the right was checked above.
    OpenNewScreen(commandOf(ReminderCaption), request);
}

void TMainForm::RunBackup(bool atStartUp)
{
    // Backup is an optional procedure in the registry; when it is unset, the user gets the
    // not-provided warning instead.
    if (m_screens.Backup)
        m_screens.Backup(this, atStartUp);
    else
        ShowWarningFor(this, NotProvided);
}

void TMainForm::RunRestore()
{
    if (m_screens.Restore)
        m_screens.Restore(this);
    else
        ShowWarningFor(this, NotProvided);
}

void TMainForm::RunCommand(const MainCommand &command)
{
    using Action = MainCommand::Action;
    // Backup and Restore check Allowed here because they do not pass through OpenScreen. The other
    // screen actions do their own checks.
    switch (command.action) {
    case Action::OpenScreen: OpenScreen(command); break;
    case Action::DeleteData: OpenDeleteData(command); break;
    case Action::Backup:
        if (Allowed(command))
            RunBackup(false);
        break;
    case Action::Restore:
        if (Allowed(command))
            RunRestore();
        break;
    case Action::Repair: OpenRepair(command); break;
    case Action::NumberSettings: OpenNumberSettings(command); break;
    case Action::InputMethod: ChooseInputMethod(); break;
    case Action::Picture: ChoosePicture(); break;
    case Action::Colour: ChooseColour(); break;
    case Action::Exit: close(); break;
    // m_helpOpener defaults to OpenHelpFile and can be replaced through setHelpOpener.
    case Action::Help: m_helpOpener(App().HelpFile); break;
    case Action::About: {
        TAboutBox about(this);
        about.exec();
        break;
    }
    }
}

bool TMainForm::CanOpenScreen()
{
    // ExclusiveOpen is set by OpenDeleteData for as long as the deletion screen is open, and while
    // it is set no ordinary screen may open.
    if (!m_frame->ExclusiveOpen)
        return true;
    ShowWarningFor(this, QStringLiteral("当数据备份与恢复窗口打开时,不能打开其它的窗口"));
    return false;
}

// An open screen is shown again; when that fails its entry goes and a new copy opens.
bool TMainForm::BringScreenForward(const QString &name)
{
    if (!m_frame->IsScreenOpen(name))
        return false;
    // When showing fails, the stale registration is dropped and false tells the caller to open a
    // new copy.
    if (m_frame->ShowScreen(m_frame->Screen(name), AppValues::ChildMaxTop))
        return true;
    m_frame->RemoveScreen(name);
    return false;
}

bool TMainForm::Allowed(const MainCommand &command)
{
    bool allowed = true;
    // Rights checks the user's right to the command's group and caption in the main database.
    // SystemUser admits only the system user, and Everyone passes without a check.
    switch (command.access) {
    case MainCommand::Access::Rights:
        allowed = CheckRight(m_frame->DataBaseName, command.group, command.caption, App().UserID, this);
        break;
    case MainCommand::Access::SystemUser: allowed = App().IsSystemUser; break;
    case MainCommand::Access::Everyone: break;
    }
    if (!allowed)
        ShowWarningFor(this, command.refusalText());
    return allowed;
}

bool TMainForm::OpenNewScreen(const MainCommand &command, const ScreenRequest &request)
{
    // A command whose screen was never registered gets the not-provided warning.
    if (!m_screens.contains(command.screenName)) {
        ShowWarningFor(this, NotProvided);
        return false;
    }
    QWidget *screen = m_screens.create(command.screenName, request);
    // A null from the registry's create is a silent failure; the factory decided not to open.
    if (!screen)
        return false;
    // Forces a top-level window, so the screen is shown apart from the main window.
    if (!screen->isWindow())
        screen->setWindowFlag(Qt::Window);
    // A screen the frame cannot show is deleted later and is never registered.
    if (!m_frame->ShowScreen(screen, AppValues::ChildMaxTop)) {
        screen->deleteLater();
        return false;
    }
    const MainCommand *handler = &command;
    // The frame keeps a callback that reruns the command through RunCommand, so choosing the entry
    // in the open-windows menu brings the screen forward.
    m_frame->RegisterScreen(command.screenName, screen, [this, handler] { RunCommand(*handler); }, command.caption);
    return true;
}

bool TMainForm::RunModal(const QString &name)
{
    ScreenRequest request;
    request.owner = this;
    if (!m_screens.contains(name)) {
        ShowWarningFor(this, NotProvided);
        return false;
    }
    // The unique_ptr destroys the screen on return, including when it turns out not to be a
    // QDialog.
    const std::unique_ptr<QWidget> screen(m_screens.create(name, request));
    auto *dialog = qobject_cast<QDialog *>(screen.get());
    if (!dialog)
        return false;
    dialog->exec();
    return true;
}

void TMainForm::OpenScreen(const MainCommand &command)
{
    // The order matters: an open screen is raised before the access check, so raising it asks for
    // no rights again.
    if (!CanOpenScreen() || BringScreenForward(command.screenName) || !Allowed(command))
        return;
    ScreenRequest request;
    request.owner = this;
    OpenNewScreen(command, request);
}

// The deletion screen opens only alone and holds the exclusive flag while open.
void TMainForm::OpenDeleteData(const MainCommand &command)
{
    // While the flag is already set, the deletion screen is the open one, so the check falls
    // through to bring it forward.
    if (!m_frame->ExclusiveOpen && m_frame->HasOpenScreens()) {
        ShowWarningFor(this, CloseOthers);
        return;
    }
    if (BringScreenForward(command.screenName) || !Allowed(command))
        return;
    // The flag is set before the screen is created and shown, so it is in place during the whole
    // opening.
    m_frame->ExclusiveOpen = true;
    bool opened = false;
    // The guard clears the flag on every exit where opening did not succeed, including an
    // exception from OpenNewScreen. After a successful opening the flag stays set.
    const auto keepFlagOnlyWhenOpened = qScopeGuard([this, &opened] {
        if (!opened)
            m_frame->ExclusiveOpen = false;
    });
    ScreenRequest request;
    request.owner = this;
    opened = OpenNewScreen(command, request);
}

// The repair closes and rebuilds every table, so no screen may be open, not even the
// deletion screen.
void TMainForm::OpenRepair(const MainCommand &command)
{
    if (m_frame->HasOpenScreens()) {
        ShowWarningFor(this, CloseOthers);
        return;
    }
    // Runs as a modal dialog, so nothing else can open while the repair runs.
    if (Allowed(command))
        RunModal(command.screenName);
}

void TMainForm::OpenNumberSettings(const MainCommand &command)
{
    // The system-user check comes before the open-screens check, and this refusal uses ShowWarning
    // without a parent window.
    if (!App().IsSystemUser) {
        ShowWarning(command.refusalText());
        return;
    }
    if (m_frame->HasOpenScreens()) {
        ShowWarningFor(this, CloseOthers);
        return;
    }
    TSetAutoIDForm settings(this);
    settings.exec();
}

void TMainForm::ChoosePicture()
{
    const int choice = ChooseOneQuery(QStringLiteral("操作选择窗口"), QStringLiteral("设置新的窗口背景图像"),
                                      QStringLiteral("清除窗口背景图像"));
    // 2 clears both the frame's stored image and the panel picture, and 1 lets the frame choose a
    // file. Any other value changes nothing.
    if (choice == 2) {
        m_frame->ClearBackgroundImage();
        m_panel->clearPicture();
    } else if (choice == 1) {
        // An empty file name leaves the current picture as it is.
        if (const QString file = m_frame->ChooseBackgroundImage(); !file.isEmpty())
            m_panel->loadPicture(file);
    }
}

void TMainForm::ChooseColour()
{
    QColorDialog dialog(m_panel->color(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Shown on every accepted choice, before the colour is applied, because a background picture
    // covers the colour.
    ShowWarning(QStringLiteral("如果有主窗口图像，只有在") + QStringLiteral("\"改变主窗口图像\"")
                + QStringLiteral("菜单里清除窗口背景图像，才能看到主窗口颜色"));
    const QColor colour = dialog.selectedColor();
    m_panel->setColor(colour);
    // Saved as a decimal BGR number, the form that FormCreate reads back.
    WriteSetting(SettingName::BackgroundColour, QString::number(toBgr(colour)));
}

void TMainForm::ChooseInputMethod()
{
    TSelectImesForm form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The input method changes, and is saved, only when the form is accepted.
    App().ImeName = form.imeName();
    WriteSetting(SettingName::InputMethod, App().ImeName);
}
