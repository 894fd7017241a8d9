/*
 * Qt Test suite for the main window, TMainForm. Each test gets a fresh test database holding a
 * system user and an ordinary user, plus a scripted message sink. It then inserts rights rows with
 * grant and builds a form with newMainForm, whose screen factories record "open:" events and
 * return FakeScreen windows. Commands are run through commandAction(...)->trigger(). The tests
 * compare the event log, the recorded warnings, the frame's open-screen list and its open-windows
 * menu. ModalWatcher handles modal dialogs by recording, answering and closing them. App().UserID
 * must be set with signOn before grant, because grant writes rows for that user.
 */
#include "appvalues.h"
#include "bgrcolor.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "mainpanel.h"
#include "programparameters.h"
#include "scriptedmessages.h"
#include "screenmessages.h"
#include "settingsstore.h"
#include "testdatabase.h"
#include "tmainform.h"
#include "tqxmain.h"
#include "tselectimesform.h"
#include "tselectitemform.h"

#include <QColorDialog>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Menu group names. grant matches them against COMPOSE_NAME when it inserts rights rows, and
// RightsScreen uses them for its group field.
const QString Vehicles = QStringLiteral("车辆管理");
const QString Reports = QStringLiteral("数据统计报表");
const QString BaseData = QStringLiteral("基本数据录入编辑");
const QString System = QStringLiteral("系统管理");
// Gate is the warning every gated command gives while the deletion screen is open. CloseOthers is
// the warning a command gives when it needs every other screen closed first.
const QString Gate = QStringLiteral("当数据备份与恢复窗口打开时,不能打开其它的窗口");
const QString CloseOthers = QStringLiteral("请先关闭其它的窗口");

// Builds the exact rights-refusal warning for a program caption. Warnings are compared as whole
// strings, so this text must match the main window's text character for character.
QString refusal(const QString &program)
{
    return QStringLiteral("您没有在程序\"") + program + QStringLiteral("\"中的权限");
}

// The screens opened through the rights table: caption (= program), group, screen name.
struct RightsScreen
{
    QString caption;
    QString group;
    QString screen;
};

// Built once, on first call, as a function-local static. It holds fifteen screens: five vehicle,
// three report, six base-data and one system. commandTable_data makes two rows from each,
// newMainForm registers a factory for each, and deletionScreenIsExclusive grants all of them.
const QList<RightsScreen> &rightsScreens()
{
    static const QList<RightsScreen> screens = {
        {"车辆资料录入编辑", Vehicles, "CarForm"},
        {"车辆工作任务管理", Vehicles, "CarWorkForm"},
        {"车辆维修资料管理", Vehicles, "CarRepairForm"},
        {"单位收支资料管理", Vehicles, "MoneyIntoOutForm"},
        {"事务提醒资料管理", Vehicles, "CarAwakeForm"},
        {"车辆工作任务统计报表", Reports, "CarWorkQueryForm"},
        {"车辆维修数据统计报表", Reports, "CarRepairQueryForm"},
        {"单位收支数据统计报表", Reports, "MoneyIntoOutQueryForm"},
        {"车辆类别资料录入编辑", BaseData, "CarTypeForm"},
        {"车辆工作任务类别录入编辑", BaseData, "CarWorkTypeForm"},
        {"车辆维修类别资料录入编辑", BaseData, "RepairTypeForm"},
        {"单位帐款类别录入编辑", BaseData, "MoneyIntoOutTypeForm"},
        {"单位部门资料录入编辑", BaseData, "DeptForm"},
        {"单位员工资料录入编辑", BaseData, "OperationManForm"},
        {"过时数据删除", System, "DeleteDataForm"},
    };
    return screens;
}

// A child screen as the child-screen controller will drive it: closing tells the main window.
class FakeScreen final : public QWidget
{
public:
    // The owner is the parent and the Qt::Window flag makes the widget top-level. WA_DeleteOnClose
    // means close() destroys it, which is why the test keeps QPointers to these screens.
    explicit FakeScreen(const ScreenRequest &request) : QWidget(request.owner, Qt::Window), request(request)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(320, 200);
    }
    ScreenRequest request;

protected:
    // screenClosed is emitted before the base handler runs, so the main window hears of the close
    // through the same path a real screen uses. The tests rely on this to drop the screen from
    // ScreenNames, clear ExclusiveOpen and bring the tool bar back.
    void closeEvent(QCloseEvent *event) override
    {
        emit ScreenMessages::instance().screenClosed(this);
        QWidget::closeEvent(event);
    }
};

// Closes every modal dialog as soon as it runs, after `act` (which may end it itself).
class ModalWatcher
{
public:
    // A 5 ms timer polls for the active modal widget. It can fire while a dialog's exec() loop is
    // running, because that nested loop processes timers. Create the watcher before triggering the
    // command, since it only sees dialogs while it is alive.
    explicit ModalWatcher(std::function<void(QDialog *)> act = {}) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // qobject_cast yields null for modal widgets that are not QDialogs, so those are
            // ignored. Hidden dialogs are skipped too, which stops one dialog being recorded again
            // after it closes.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // The class name comes from the meta-object, so a plain QDialog is logged as "QDialog"
            // and a QColorDialog as "QColorDialog". commandTable turns these names into "modal:"
            // events.
            shown << QString::fromLatin1(dialog->metaObject()->className());
            captions << dialog->windowTitle();
            if (m_act)
                m_act(dialog);
            // `act` may already have accepted or confirmed the dialog. Reject only when it is
            // still showing, so no dialog is ended twice.
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    // Entries appear in the order the dialogs were seen, with one entry per dialog for dialogs
    // that are ended on their first tick.
    QStringList shown;
    QStringList captions;

private:
    std::function<void(QDialog *)> m_act;
    QTimer m_timer;
};

} // namespace

// Every slot runs once for each backend row added in initTestCase_data, and init and cleanup run
// around each of those runs.
class TestTMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void menusAndToolBar();
    void commandTable_data();
    void commandTable();
    void toolButtonsRunTheirCommands();
    void unregisteredScreenOpensNothing();
    void unbuiltCommandsSaySo();
    void openScreenIsBroughtForward();
    void deletionScreenIsExclusive();
    void deletionScreenNeedsTheOthersClosed();
    void exitRefusedWhileAScreenIsOpen();
    void backupOfferOnFirstShowOnly_data();
    void backupOfferOnFirstShowOnly();
    void startUpReminders_data();
    void startUpReminders();
    void colourAndPanelSettings();
    void backgroundReturnsWhenTheScreensClose();
    void pictureCommand();
    void inputMethodCommand();
    void helpCommand();

private:
    void signOn(bool systemUser);
    void grant(const QString &group, const QString &program, const QString &browse);
    std::unique_ptr<TMainForm> newMainForm();

    // m_events is written only by the factories and recorders from newMainForm. m_screens keeps
    // QPointers so a screen deleted on close reads as null.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedMessages> m_messages;
    QStringList m_events;
    QList<QPointer<FakeScreen>> m_screens;
};

// Adds one global data row per database backend, so the whole suite repeats against each one.
void TestTMainForm::initTestCase_data()
{
    TestDatabase::addBackendRows();
}

// The database must exist before the users are inserted. ADM is marked as a system user and U1 is
// not. Automatic backup is switched off so that showing a form asks no backup question, except in
// backupOfferOnFirstShowOnly, which overrides it. Every test starts signed on as U1.
void TestTMainForm::init()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::currentBackend());
    m_messages = std::make_unique<ScriptedMessages>();
    m_events.clear();
    m_screens.clear();
    m_db->engine().run(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,SYS_USER,STOP_RIGHT) "
                                      "VALUES('ADM','管理员','x','是','有效'),('U1','张三','x','否','有效')"));
    QVERIFY(WriteParameter(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
    signOn(false);
}

// Releases the message sink first and the database second, the reverse of creation in init.
void TestTMainForm::cleanup()
{
    m_messages.reset();
    m_db.reset();
}

// Sets only the global App() fields and checks nothing against SYS_USER_TABLE.
void TestTMainForm::signOn(bool systemUser)
{
    App().UserID = systemUser ? QStringLiteral("ADM") : QStringLiteral("U1");
    App().IsSystemUser = systemUser;
}

// Inserts one row through a SELECT that joins the program and group tables by name. If either name
// matches nothing, no row is inserted and no error is raised. Every right is '是' except
// BROWSE_RIGHT. For example, grant(Vehicles, "车辆资料录入编辑", "否") yields a row that commandTable
// expects to produce refusal("车辆资料录入编辑").
void TestTMainForm::grant(const QString &group, const QString &program, const QString &browse)
{
    m_db->engine().run(QStringLiteral(
        "INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,EDIT_RIGHT,DElETE_RIGHT,BROWSE_RIGHT,"
        "PRINT_RIGHT,VERIFY_RIGHT,CURRENCY_RIGHT) SELECT ?,P.COMPOSE_ID,P.PROGRAM_ID,'是','是','是',?,'是','是','是' "
        "FROM SYS_PROGRAM_TABLE P JOIN SYS_COMPOSE_TABLE C ON C.COMPOSE_ID = P.COMPOSE_ID "
        "WHERE C.COMPOSE_NAME = ? AND P.PROGRAM_NAME = ?"),
        {App().UserID, browse, group, program});
}

// A main window whose registry holds a fake for every screen and records what runs.
std::unique_ptr<TMainForm> TestTMainForm::newMainForm()
{
    // UserForm and PasswordChangeForm are registered beside the rights screens because the
    // user-management and password commands open them.
    auto form = std::make_unique<TMainForm>();
    QStringList names{"UserForm", "PasswordChangeForm"};
    for (const RightsScreen &screen : rightsScreens())
        names << screen.screen;
    for (const QString &name : names) {
        // `name` is captured by value so each factory logs its own screen. The event is logged
        // before the screen is built, so m_events keeps the order in which screens were opened.
        form->screens().add(name, [this, name](const ScreenRequest &request) {
            m_events << QStringLiteral("open:") + name;
            auto *screen = new FakeScreen(request);
            m_screens << screen;
            return screen;
        });
    }
    // Returns a plain QDialog. The "数据修复" row expects "modal:QDialog" after the open event, so the
    // main window runs this screen modally rather than tracking it as a screen.
    form->screens().add(QStringLiteral("DataRebuildForm"), [this](const ScreenRequest &request) {
        m_events << QStringLiteral("open:DataRebuildForm");
        return new QDialog(request.owner);
    });
    // Backup and Restore are replaced by recorders. The atStartUp flag splits the start-up offer
    // ("backup:start-up") from the command ("backup").
    form->screens().Backup = [this](QWidget *, bool atStartUp) {
        m_events << (atStartUp ? QStringLiteral("backup:start-up") : QStringLiteral("backup"));
    };
    form->screens().Restore = [this](QWidget *) { m_events << QStringLiteral("restore"); };
    return form;
}

void TestTMainForm::menusAndToolBar()
{
    const auto form = newMainForm();
    QStringList titles;
    for (const QAction *item : form->menuBar()->actions())
        titles << item->text();
    QCOMPARE(titles, (QStringList{"车辆管理", "数据统计报表", "基本数据录入编辑", "系统管理", "帮助[F1]", ""}));
    // The sixth menu entry has empty text and starts hidden.
    QVERIFY(!form->menuBar()->actions().at(5)->isVisible());
    QVERIFY(!form->commandAction(QStringLiteral("设置输入法"))->isVisible());
    QCOMPARE(form->commandAction(QStringLiteral("帮助"))->shortcut(), QKeySequence(Qt::Key_F1));

    QStringList hints;
    for (const QAction *button : form->toolBar()->actions())
        hints << button->toolTip();
    QCOMPARE(hints, (QStringList{"车辆资料录入编辑", "车辆工作任务管理", "车辆维修资料管理", "单位收支资料管理",
                                 "单位收支数据统计报表", "事务提醒资料管理", "数据备份", "关闭系统"}));
    QCOMPARE(form->toolBar()->widgetForAction(form->toolBar()->actions().first())->cursor().shape(),
             Qt::PointingHandCursor);
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("DatePanel"))->text(),
             QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    // Three fifths of App().ScreenWidth, rounded to the nearest integer. For example, a width of
    // 1024 gives 614.4, which rounds to 614.
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("MakerPanel"))->width(),
             int(std::nearbyint(App().ScreenWidth * 3 / 5.0)));
}

// Two rows per rights screen: browse '是' opens the screen, browse '否' is refused. Special rows
// then show that a system user without a rights row is refused too, and that a system user with
// browse '否' cannot back up. User management, repair and numbering need a system user and no row.
// Restore refuses a non-system user with its own message, even when that user has a row.
void TestTMainForm::commandTable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("systemUser");
    QTest::addColumn<QString>("group");   // a rights row for the program; empty: none
    QTest::addColumn<QString>("browse");  // its BROWSE_RIGHT (the other rights are '是')
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("warnings");

    for (const RightsScreen &screen : rightsScreens()) {
        const QByteArray name = screen.caption.toUtf8();
        QTest::newRow(name + " with browse right") << screen.caption << false << screen.group << "是"
                                                   << QStringList{"open:" + screen.screen} << QStringList{};
        QTest::newRow(name + " without browse right") << screen.caption << false << screen.group << "否"
                                                      << QStringList{} << QStringList{refusal(screen.caption)};
    }
    QTest::newRow("system user without a rights row") << "车辆工作任务管理" << true << "" << ""
                                                      << QStringList{} << QStringList{refusal("车辆工作任务管理")};
    QTest::newRow("数据备份 with right") << "数据备份" << false << System << "是" << QStringList{"backup"} << QStringList{};
    QTest::newRow("数据备份 without right") << "数据备份" << true << System << "否" << QStringList{}
                                        << QStringList{refusal("数据备份")};
    QTest::newRow("用户管理, system user") << "用户管理" << true << "" << "" << QStringList{"open:UserForm"} << QStringList{};
    QTest::newRow("用户管理, other user") << "用户管理" << false << "" << "" << QStringList{}
                                      << QStringList{refusal("用户管理")};
    QTest::newRow("用户口令修改, any user") << "用户口令修改" << false << "" << ""
                                       << QStringList{"open:PasswordChangeForm"} << QStringList{};
    QTest::newRow("数据恢复, system user") << "数据恢复" << true << "" << "" << QStringList{"restore"} << QStringList{};
    QTest::newRow("数据恢复, other user") << "数据恢复" << false << System << "是" << QStringList{}
                                      << QStringList{"只有系统管理员才能有恢复数据库的权限"};
    QTest::newRow("数据修复, system user") << "数据修复" << true << "" << ""
                                      << QStringList{"open:DataRebuildForm", "modal:QDialog"} << QStringList{};
    QTest::newRow("数据修复, other user") << "数据修复" << false << "" << "" << QStringList{}
                                      << QStringList{refusal("数据修复")};
    QTest::newRow("编号方式设置和修改, system user") << "编号方式设置和修改" << true << "" << ""
                                             << QStringList{"modal:TSetAutoIDForm"} << QStringList{};
    QTest::newRow("编号方式设置和修改, other user") << "编号方式设置和修改" << false << "" << "" << QStringList{}
                                             << QStringList{"只有系统管理员才能有设置修改编号方式的权限"};
}

// Which commands open what for whom, and the refusal each gives.
void TestTMainForm::commandTable()
{
    // The form is never shown here, so the test checks the command's own effects.
    QFETCH(QString, command);
    QFETCH(bool, systemUser);
    QFETCH(QString, group);
    QFETCH(QString, browse);
    QFETCH(QStringList, events);
    QFETCH(QStringList, warnings);
    signOn(systemUser);
    if (!group.isEmpty())
        grant(group, command, browse);
    const auto form = newMainForm();
    ModalWatcher modals;

    form->commandAction(command)->trigger();

    // Modal class names are added after the factory events, so expected lists put "modal:" entries
    // last whatever the real timing.
    for (const QString &dialog : modals.shown)
        m_events << QStringLiteral("modal:") + dialog;
    QCOMPARE(m_events, events);
    QCOMPARE(m_messages->warnings, warnings);
    QCOMPARE(m_messages->errors, QStringList{});
    // A screen counts as opened only when the single event is an "open:" one; the repair row has
    // two events, so it does not count. mid(5) strips the "open:" prefix to get the name that
    // ScreenNames should hold. The open-windows menu is then visible with one entry captioned by
    // the command.
    const bool opensScreen = !events.isEmpty() && events.first().startsWith("open:") && events.size() == 1;
    QCOMPARE(form->frame()->ScreenNames(), opensScreen ? QStringList{events.first().mid(5)} : QStringList{});
    QMenu *openWindows = form->frame()->OpenWindowsMenu();
    QCOMPARE(openWindows->menuAction()->isVisible(), opensScreen);
    if (opensScreen) {
        QCOMPARE(openWindows->title(), QStringLiteral("打开的窗口"));
        QCOMPARE(openWindows->actions().size(), 1);
        QCOMPARE(openWindows->actions().first()->text(), command);
        QVERIFY(m_screens.first()->isVisible());
    }
}

// Indices 0, 6 and 7 follow the tool-tip order checked in menusAndToolBar: car data, backup and
// close. The user is a system user, but each command still needs its rights row.
void TestTMainForm::toolButtonsRunTheirCommands()
{
    signOn(true);
    grant(Vehicles, QStringLiteral("车辆资料录入编辑"), QStringLiteral("是"));
    grant(System, QStringLiteral("数据备份"), QStringLiteral("是"));
    const auto form = newMainForm();
    form->show();
    const QList<QAction *> buttons = form->toolBar()->actions();
    buttons.at(0)->trigger();
    buttons.at(6)->trigger();
    QCOMPARE(m_events, (QStringList{"open:CarForm", "backup"}));
    QCOMPARE(m_messages->warnings, QStringList{});
    // Close is refused because CarForm is still open; the warning text is the same one
    // exitRefusedWhileAScreenIsOpen expects.
    buttons.at(7)->trigger();  // 关闭系统: refused while the screen is open
    QCOMPARE(m_messages->warnings, QStringList{"请先关闭打开的全部子程序后,才能退出系统"});
}

void TestTMainForm::unregisteredScreenOpensNothing()
{
    grant(Reports, QStringLiteral("单位收支数据统计报表"), QStringLiteral("是"));
    grant(Vehicles, QStringLiteral("车辆工作任务管理"), QStringLiteral("否"));
    grant(System, QStringLiteral("过时数据删除"), QStringLiteral("是"));
    // Built without newMainForm, so no factory writes to m_events.
    TMainForm form;  // only the program's own registrations
    // Every screen command has its screen: one taken away stands for a screen the program lacks.
    QVERIFY(form.screens().contains(QStringLiteral("MoneyIntoOutQueryForm")));
    form.screens().remove(QStringLiteral("MoneyIntoOutQueryForm"));
    // The deletion screen is one of them; a factory that makes nothing stands for a missing one.
    form.screens().add(QStringLiteral("DeleteDataForm"), [](const ScreenRequest &) -> QWidget * { return nullptr; });

    // The missing screen says so; the factory that makes nothing has had its say.
    form.commandAction(QStringLiteral("单位收支数据统计报表"))->trigger();
    // The factory that returns null adds no second warning, so exactly one message is expected.
    form.commandAction(QStringLiteral("过时数据删除"))->trigger();
    QCOMPARE(m_messages->warnings, QStringList{QStringLiteral("该功能尚未提供")});
    m_messages->clear();
    // A deletion screen that was never made leaves ExclusiveOpen unset.
    QVERIFY(!form.frame()->ExclusiveOpen);  // no deletion screen, so no exclusive flag
    form.commandAction(QStringLiteral("车辆工作任务管理"))->trigger();
    QCOMPARE(m_messages->warnings, QStringList{refusal("车辆工作任务管理")});
    QVERIFY(form.frame()->ScreenNames().isEmpty());
}

// Every screen command the program has no screen for yet, and the maintenance procedures
// when unset, say so instead of doing nothing.
void TestTMainForm::unbuiltCommandsSaySo()
{
    // Built without newMainForm, so only the program's own registrations are in the registry.
    TMainForm form;  // only the program's own registrations
    for (const MainCommand &command : MainCommands()) {
        // Only OpenScreen commands whose screen is not registered get tested. Each one is granted
        // browse right before its trigger and must give exactly one not-provided warning.
        if (command.action != MainCommand::Action::OpenScreen || form.screens().contains(command.screenName))
            continue;
        grant(command.group, command.caption, QStringLiteral("是"));
        m_messages->clear();
        form.commandAction(command.caption)->trigger();
        QCOMPARE(m_messages->warnings, QStringList{QStringLiteral("该功能尚未提供")});
    }
    QVERIFY(form.frame()->ScreenNames().isEmpty());

    // With both procedures unset, running them gives one not-provided warning each, two in all.
    form.screens().Backup = nullptr;
    form.screens().Restore = nullptr;
    m_messages->clear();
    form.RunBackup(false);
    form.RunRestore();
    QCOMPARE(m_messages->warnings, QStringList(2, QStringLiteral("该功能尚未提供")));
}

void TestTMainForm::openScreenIsBroughtForward()
{
    grant(Vehicles, QStringLiteral("车辆资料录入编辑"), QStringLiteral("是"));
    grant(Vehicles, QStringLiteral("车辆工作任务管理"), QStringLiteral("是"));
    const auto form = newMainForm();
    form->show();
    QAction *cars = form->commandAction(QStringLiteral("车辆资料录入编辑"));
    cars->trigger();
    form->commandAction(QStringLiteral("车辆工作任务管理"))->trigger();
    // The first fake is CarForm, because it was opened first.
    QPointer<FakeScreen> car = m_screens.first();
    car->showMinimized();

    // Triggering an open screen's command again restores the minimized window instead of calling
    // the factory, so m_events keeps two entries. ScreenNames then lists CarForm last.
    cars->trigger();
    QCOMPARE(m_events, (QStringList{"open:CarForm", "open:CarWorkForm"}));
    QVERIFY(car->isVisible() && !car->isMinimized());
    QCOMPARE(form->frame()->ScreenNames(), (QStringList{"CarWorkForm", "CarForm"}));
    QCOMPARE(form->frame()->OpenWindowsMenu()->actions().size(), 2);

    // The open-windows entry runs the same command.
    car->hide();
    // The open-windows entry shows the hidden CarForm again, and the factory is not called.
    form->frame()->OpenWindowsMenu()->actions().first()->trigger();
    QVERIFY(car->isVisible());
    QCOMPARE(m_events.size(), 2);

    // A screen that went without telling is opened afresh.
    delete car;
    cars->trigger();
    QCOMPARE(m_events, (QStringList{"open:CarForm", "open:CarWorkForm", "open:CarForm"}));
    QCOMPARE(form->frame()->ScreenNames(), (QStringList{"CarForm", "CarWorkForm"}));
    QCOMPARE(form->frame()->OpenWindowsMenu()->actions().size(), 2);
    QCOMPARE(m_messages->warnings, QStringList{});
}

// The user is a system user with every rights screen granted, so any warning comes from the
// exclusive gate and not from rights.
void TestTMainForm::deletionScreenIsExclusive()
{
    signOn(true);
    for (const RightsScreen &screen : rightsScreens())
        grant(screen.group, screen.caption, QStringLiteral("是"));
    grant(System, QStringLiteral("数据备份"), QStringLiteral("是"));
    const auto form = newMainForm();
    form->show();
    form->commandAction(QStringLiteral("过时数据删除"))->trigger();
    QVERIFY(form->frame()->ExclusiveOpen);
    QCOMPARE(m_events, QStringList{"open:DeleteDataForm"});

    QStringList refused;
    // Fourteen other rights screens, plus user management and password change, give sixteen Gate
    // warnings in trigger order.
    for (const RightsScreen &screen : rightsScreens()) {
        if (screen.screen != QLatin1String("DeleteDataForm")) {
            form->commandAction(screen.caption)->trigger();
            refused << Gate;
        }
    }
    form->commandAction(QStringLiteral("用户管理"))->trigger();
    form->commandAction(QStringLiteral("用户口令修改"))->trigger();
    refused << Gate << Gate;
    QCOMPARE(m_messages->warnings, refused);

    m_messages->clear();
    form->commandAction(QStringLiteral("过时数据删除"))->trigger();  // brought forward
    QCOMPARE(m_events, QStringList{"open:DeleteDataForm"});
    // Repair and numbering are not refused by the gate; they give CloseOthers because another
    // screen is open.
    form->commandAction(QStringLiteral("数据修复"))->trigger();
    form->commandAction(QStringLiteral("编号方式设置和修改"))->trigger();
    form->commandAction(QStringLiteral("数据备份"))->trigger();  // the backup has no gate; it checks itself
    QCOMPARE(m_messages->warnings, (QStringList{CloseOthers, CloseOthers}));
    QCOMPARE(m_events, (QStringList{"open:DeleteDataForm", "backup"}));

    // close() goes through FakeScreen's closeEvent, whose screenClosed clears ExclusiveOpen; after
    // that, other screens open again without warnings.
    m_screens.first()->close();
    QVERIFY(!form->frame()->ExclusiveOpen);
    m_messages->clear();
    form->commandAction(QStringLiteral("车辆资料录入编辑"))->trigger();
    QCOMPARE(m_messages->warnings, QStringList{});
    QCOMPARE(m_events.last(), QStringLiteral("open:CarForm"));
}

// The deletion right is granted with browse '否', yet the first warning is CloseOthers. This shows
// the open-screen check comes before the rights check. Once CarForm closes, the same trigger gives
// the refusal, and nothing opens.
void TestTMainForm::deletionScreenNeedsTheOthersClosed()
{
    grant(Vehicles, QStringLiteral("车辆资料录入编辑"), QStringLiteral("是"));
    grant(System, QStringLiteral("过时数据删除"), QStringLiteral("否"));
    const auto form = newMainForm();
    form->show();
    form->commandAction(QStringLiteral("车辆资料录入编辑"))->trigger();
    form->commandAction(QStringLiteral("过时数据删除"))->trigger();
    QCOMPARE(m_messages->warnings, QStringList{CloseOthers});

    m_screens.first()->close();
    form->commandAction(QStringLiteral("过时数据删除"))->trigger();  // now only the right is missing
    QCOMPARE(m_messages->warnings, (QStringList{CloseOthers, refusal("过时数据删除")}));
    QVERIFY(!form->frame()->ExclusiveOpen);
    QCOMPARE(m_events, QStringList{"open:CarForm"});
}

void TestTMainForm::exitRefusedWhileAScreenIsOpen()
{
    grant(Vehicles, QStringLiteral("单位收支资料管理"), QStringLiteral("是"));
    const auto form = newMainForm();
    form->show();
    form->commandAction(QStringLiteral("单位收支资料管理"))->trigger();

    // Exit is refused and the form stays visible while a screen is open.
    form->commandAction(QStringLiteral("退出[T]"))->trigger();
    QVERIFY(form->isVisible());
    QCOMPARE(m_messages->warnings, QStringList{"请先关闭打开的全部子程序后,才能退出系统"});

    m_screens.first()->close();
    // With no screen open, close() succeeds and adds no second warning.
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(m_messages->warnings.size(), 1);
}

void TestTMainForm::backupOfferOnFirstShowOnly_data()
{
    QTest::addColumn<QString>("noAutomaticBackup");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("events");
    // With automatic backup on ("否"), the start-up question is asked. A yes runs the backup with
    // atStartUp set; a no runs nothing. With "是", nothing is asked.
    QTest::newRow("offered, yes") << "否" << true << QStringList{"backup:start-up"};
    QTest::newRow("offered, no") << "否" << false << QStringList{};
    QTest::newRow("switched off") << "是" << true << QStringList{};
}

void TestTMainForm::backupOfferOnFirstShowOnly()
{
    QFETCH(QString, noAutomaticBackup);
    QFETCH(bool, answer);
    QFETCH(QStringList, events);
    QVERIFY(WriteParameter(QStringLiteral("不自动数据备份"), noAutomaticBackup));
    // Two answers are queued, so an unexpected second question would still be answered. The test
    // then shows it never comes.
    m_messages->answers << answer << answer;
    const auto form = newMainForm();
    // CompanyName is set after construction but before show, and the title must contain it. So the
    // title is composed when the window is shown, not when it is built.
    App().CompanyName = QStringLiteral("东方运输公司");
    const QStringList questions = noAutomaticBackup == QStringLiteral("否") ? QStringList{"是否备份数据 ?"} : QStringList{};

    form->show();
    QCOMPARE(form->windowTitle(), QStringLiteral("东方运输公司路威车辆管理系统"));
    // QTRY_COMPARE spins the event loop because the question only comes after show(); qWait then
    // lets any backup run.
    QTRY_COMPARE(m_messages->questions, questions);
    QTest::qWait(20);
    QCOMPARE(m_events, events);

    // Hiding and showing again must neither ask again nor back up again: the offer is made on the
    // first show only.
    form->hide();
    form->show();
    QTest::qWait(50);
    QCOMPARE(m_messages->questions, questions);
    QCOMPARE(m_events, events);
}

void TestTMainForm::startUpReminders_data()
{
    // choice is 1-based among the four options. The expected rangeCode is 1 for option 2 and 7 for
    // option 4. Choice 0 confirms nothing, so the watcher rejects the question and no screen
    // opens.
    QTest::addColumn<QString>("browse");      // BROWSE_RIGHT in 事务提醒资料管理
    QTest::addColumn<QString>("status");      // of the one reminder, dated today
    QTest::addColumn<int>("choice");          // 1-based; 0 closes the question
    QTest::addColumn<int>("rangeCode");       // of the opened screen; -1: none opened
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<bool>("asked");

    QTest::newRow("today's reminder, 今日事务") << "是" << "有效提醒" << 2 << 1 << QStringList{} << true;
    QTest::newRow("today's reminder, 本月事务") << "是" << "有效提醒" << 4 << 7 << QStringList{} << true;
    QTest::newRow("void reminder only") << "是" << "作废提醒" << 1 << -1
                                        << QStringList{"没有符合条件的事务提醒记录"} << true;
    QTest::newRow("question closed") << "是" << "有效提醒" << 0 << -1 << QStringList{} << true;
    // Without browse right in the reminders program, the question is never asked.
    QTest::newRow("no right in reminders") << "否" << "有效提醒" << 1 << -1 << QStringList{} << false;
}

void TestTMainForm::startUpReminders()
{
    QFETCH(QString, browse);
    QFETCH(QString, status);
    QFETCH(int, choice);
    QFETCH(int, rangeCode);
    QFETCH(QStringList, warnings);
    QFETCH(bool, asked);
    // Turns on the start-up reminder and inserts one reminder dated today, with the row's status.
    QVERIFY(WriteParameter(QStringLiteral("启动事务提醒"), QStringLiteral("是")));
    grant(Vehicles, QStringLiteral("事务提醒资料管理"), browse);
    m_db->engine().run(QStringLiteral("INSERT INTO QX_CAR_AWAKE_TABLE(AWAKE_ID,CAR_RECORD_ID,STATUS,AWAKE_DATE) VALUES('A1','C1',?,?)"),
                       {status, QDate::currentDate().toString(Qt::ISODate)});
    QStringList options;
    // The watcher collects the radio texts of the question, then selects choice - 1 and confirms.
    // Other dialogs pass through to the watcher's own reject.
    ModalWatcher modals([choice, &options](QDialog *dialog) {
        auto *question = qobject_cast<TSelectItemForm *>(dialog);
        if (!question)
            return;
        for (QAbstractButton *option : question->radioGroup()->findChildren<QAbstractButton *>())
            options << option->text();
        if (choice > 0) {
            question->setItemIndex(choice - 1);
            question->confirm();
        }
    });
    const auto form = newMainForm();

    form->show();
    if (asked) {
        QTRY_COMPARE(modals.captions, QStringList{"事务提醒范围选择"});
        QCOMPARE(options, (QStringList{"到期事务", "今日事务", "本周事务", "本月事务"}));
    }
    QTest::qWait(50);
    QCOMPARE(modals.shown.size(), asked ? 1 : 0);
    QCOMPARE(m_messages->warnings, warnings);
    if (rangeCode < 0) {
        QVERIFY(m_screens.isEmpty());
        QVERIFY(form->frame()->ScreenNames().isEmpty());
        return;
    }
    QCOMPARE(m_events, QStringList{"open:CarAwakeForm"});
    const ScreenRequest &request = m_screens.first()->request;
    QCOMPARE(request.rangeCode, rangeCode);
    // The filter limits the screen to valid reminders, whatever range was chosen.
    QCOMPARE(request.filter, QStringLiteral("STATUS = '有效提醒'"));
    QVERIFY(request.atStartUp);
    // The screen is opened for the main form itself.
    QCOMPARE(request.owner, form.get());
    QCOMPARE(form->frame()->ScreenNames(), QStringList{"CarAwakeForm"});
    QCOMPARE(form->frame()->OpenWindowsMenu()->actions().first()->text(), QStringLiteral("事务提醒资料管理"));
    // Its menu entry runs the reminder command, which finds the screen open.
    form->frame()->OpenWindowsMenu()->actions().first()->trigger();
    QCOMPARE(m_events.size(), 1);
}

// The colour is stored as decimal BGR and read back at creation.
void TestTMainForm::colourAndPanelSettings()
{
    // The temporary directory gives the second form a path to pass to FormCreate. The database
    // alias is written first, before either form is built.
    QTemporaryDir instance;
    SettingsStore::write(MainAliasName, m_db->aliasValue());
    {
        // The scope destroys the first form before the second is constructed.
        const auto form = newMainForm();
        ModalWatcher modals([](QDialog *dialog) {
            if (auto *colours = qobject_cast<QColorDialog *>(dialog)) {
                colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
                colours->accept();
            }
        });
        form->commandAction(QStringLiteral("改变主窗口颜色"))->trigger();
        QCOMPARE(modals.shown, QStringList{"QColorDialog"});
        // This hint is expected even though no picture was set.
        QCOMPARE(m_messages->warnings, QStringList{"如果有主窗口图像，只有在\"改变主窗口图像\"菜单里清除窗口背景图像，才能看到主窗口颜色"});
        QCOMPARE(form->mainPanel()->color(), QColor(0x12, 0x34, 0x56));
        // BGR packs blue, green, red from high byte to low. QColor(0x12, 0x34, 0x56) gives
        // 0x563412, stored as the decimal string "5649426".
        QCOMPARE(SettingsStore::read(QStringLiteral("RuveloColor")), QString::number(0x563412));
    }
    TMainForm next;
    QVERIFY(next.FormCreate(instance.path()));
    QCOMPARE(next.mainPanel()->color(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(toBgr(fromBgr(0x00F1FAFE)), 0x00F1FAFEu);
    // 0x00F1FAFE splits into red 0xFE (254), green 0xFA (250) and blue 0xF1 (241), and converting
    // back gives the same number.
    QCOMPARE(fromBgr(0x00F1FAFE), QColor(254, 250, 241));
}

// The tool bar gives way while a screen shows; the coloured background comes back with it.
void TestTMainForm::backgroundReturnsWhenTheScreensClose()
{
    // A screen being shown hides the tool bar, and closing it shows the tool bar and colour panel
    // again. Waiting for exposure makes the tool bar's visibility meaningful.
    grant(Vehicles, QStringLiteral("车辆资料录入编辑"), QStringLiteral("是"));
    const auto form = newMainForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QToolBar *tools = form->findChild<QToolBar *>();
    QVERIFY(tools && tools->isVisible() && form->mainPanel()->isVisible());
    form->commandAction(QStringLiteral("车辆资料录入编辑"))->trigger();
    QCOMPARE(m_screens.size(), 1);
    QVERIFY(!tools->isVisible());
    m_screens.first()->close();
    QVERIFY(tools->isVisible());
    QVERIFY(form->mainPanel()->isVisible());
}

void TestTMainForm::pictureCommand()
{
    // A 40 × 30 red JPEG in a temporary directory serves as the picture.
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("背景.jpeg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file, "JPEG"));
    const auto form = newMainForm();
    int choice = 1;
    ModalWatcher modals([&choice](QDialog *dialog) {
        auto *question = qobject_cast<TSelectItemForm *>(dialog);
        question->setItemIndex(choice - 1);
        question->confirm();
    });
    QAction *picture = form->commandAction(QStringLiteral("设置窗口图像"));

    // The file name comes from the scripted answers, so no file dialog appears. Only the choice
    // question is seen.
    m_messages->fileAnswers << file;
    picture->trigger();
    // Option 1 loads the picture and stores its path under QXBank.
    QCOMPARE(modals.captions, QStringList{"操作选择窗口"});
    QCOMPARE(form->mainPanel()->picture().size(), QSize(40, 30));
    QCOMPARE(SettingsStore::read(QStringLiteral("QXBank")), file);

    // Option 2 clears the picture and removes the QXBank key.
    choice = 2;
    picture->trigger();
    QVERIFY(form->mainPanel()->picture().isNull());
    QVERIFY(!SettingsStore::contains(QStringLiteral("QXBank")));
    QCOMPARE(m_messages->warnings, QStringList{});
}

void TestTMainForm::inputMethodCommand()
{
    const auto form = newMainForm();
    QString offered;
    // The combo must hold four items with an empty last one. Accepting takes the first item, which
    // is then stored in App().ImeName and under RuveloImes.
    ModalWatcher modals([&offered](QDialog *dialog) {
        auto *imes = qobject_cast<TSelectImesForm *>(dialog);
        QCOMPARE(imes->imeBox()->count(), 4);
        QCOMPARE(imes->imeBox()->itemText(3), QString());
        offered = imes->imeBox()->itemText(0);
        imes->accept();
    });
    form->commandAction(QStringLiteral("设置输入法"))->trigger();
    QCOMPARE(modals.captions, QStringList{"输入法选择窗口"});
    QVERIFY(!offered.isEmpty());
    QCOMPARE(App().ImeName, offered);
    QCOMPARE(SettingsStore::read(QStringLiteral("RuveloImes")), offered);
}

void TestTMainForm::helpCommand()
{
    const auto form = newMainForm();
    QStringList opened;
    // Replaces the opener so the requested file is recorded instead of opened.
    form->setHelpOpener([&opened](const QString &file) { opened << file; });
    App().HelpFile = QStringLiteral("/opt/路威车辆管理系统帮助.html");
    form->show();
    // The window must be active so the F1 key press reaches its shortcut. F1 and the help command
    // each open App().HelpFile once.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QCOMPARE(opened, QStringList{App().HelpFile});
    form->commandAction(QStringLiteral("帮助"))->trigger();
    QCOMPARE(opened.size(), 2);
}

// QTEST_MAIN creates the application object that widgets need. The moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestTMainForm)
#include "tst_tmainform.moc"
