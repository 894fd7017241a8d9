/*
 * Checks the frame TQXMain that attaches to a main window. The frame allows one instance per
 * window and keeps a registry of open screens by name, which fills an open-windows menu. It hides
 * the tool bars and panel in step with the ScreenMessages signals and keeps a background picture
 * path in settings. Each test builds a MainWindow, which lays out the menus and tool bars before
 * creating the frame. The test then registers plain widgets as screens and drives the frame by
 * emitting signals or calling it directly. init points the settings at a fresh temporary directory
 * before every test.
 */
#include "scriptedmessages.h"
#include "screenmessages.h"
#include "settingsstore.h"
#include "tqxmain.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// A main window as the frame expects it: five menus and the open-windows menu at index 5,
// two tool bars and the big panel.
class MainWindow : public QMainWindow
{
public:
    // Adds five ordinary menus and a sixth with no title whose action is hidden; the frame later
    // gives that menu a title and shows it as the open-windows menu. The tool bars and the panel
    // exist before the frame is built, and BackgroundPanel is set right after.
    MainWindow()
    {
        for (int i = 0; i < 5; ++i)
            menuBar()->addMenu(QStringLiteral("菜单%1").arg(i))->addAction(QStringLiteral("项目"));
        menuBar()->addMenu(QString())->menuAction()->setVisible(false);
        addToolBar(QStringLiteral("一"));
        addToolBar(QStringLiteral("二"));
        panel = new QWidget(this);
        setCentralWidget(panel);
        frame = new TQXMain(this);
        frame->BackgroundPanel = panel;
        show();
    }

    // Both checks cover every tool bar in the window, so one bar out of step fails them;
    // barsHidden is not the same as not barsVisible.
    bool barsVisible() const
    {
        const QList<QToolBar *> bars = findChildren<QToolBar *>();
        return std::all_of(bars.begin(), bars.end(), [](const QToolBar *bar) { return bar->isVisible(); });
    }
    bool barsHidden() const
    {
        const QList<QToolBar *> bars = findChildren<QToolBar *>();
        return std::none_of(bars.begin(), bars.end(), [](const QToolBar *bar) { return bar->isVisible(); });
    }
    // Returns the menu captions in menu order, which is registration order rather than the
    // newest-first order of ScreenNames.
    QStringList openWindowEntries() const
    {
        QStringList captions;
        for (const QAction *action : frame->OpenWindowsMenu()->actions())
            captions << action->text();
        return captions;
    }
    bool openWindowsMenuVisible() const { return frame->OpenWindowsMenu()->menuAction()->isVisible(); }

    TQXMain *frame = nullptr;
    QWidget *panel = nullptr;
};

// A child screen as the main window's commands register it.
QWidget *newScreen(QWidget *owner)
{
    // A top-level window owned by owner and shown at once, so it is already visible when it is
    // registered.
    auto *screen = new QWidget(owner, Qt::Window);
    screen->resize(200, 150);
    screen->show();
    return screen;
}

} // namespace

class TestTQXMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondFrameOnOneWindowFails();
    void registerListsScreensNewestFirst();
    void barsFollowVisibleScreens();
    void closeNotification();
    void isScreenOpen();
    void backgroundImage();

private:
    std::unique_ptr<QTemporaryDir> m_settingsDir;
};

void TestTQXMain::init()
{
    // Replacing the unique_ptr deletes the previous directory, so stored settings such as the
    // background path never carry over into the next test.
    m_settingsDir = std::make_unique<QTemporaryDir>();
    // Sets the settings file path through the environment before any frame is built.
    qputenv("RUVELO_SETTINGS", m_settingsDir->filePath(QStringLiteral("settings.ini")).toUtf8());
}

// A second TQXMain on the same window throws InvalidOperationError, whose message is the class
// name. The count and find afterwards show that the failed frame did not stay attached.
void TestTQXMain::secondFrameOnOneWindowFails()
{
    MainWindow window;
    try {
        TQXMain second(&window);
        QFAIL("a second frame was created");
    } catch (const InvalidOperationError &error) {
        QCOMPARE(error.message(), QStringLiteral("TQXMain"));
    }
    QCOMPARE(window.findChildren<TQXMain *>().size(), 1);
    QCOMPARE(TQXMain::find(&window), window.frame);

    QMainWindow other;
    TQXMain own(&other);  // another window may have its own
    QCOMPARE(TQXMain::find(&other), &own);
}

// ScreenNames puts the newest registration first, while the menu keeps registration order. An
// entry runs the command given at registration, and removing the last screen hides the menu again.
void TestTQXMain::registerListsScreensNewestFirst()
{
    MainWindow window;
    QVERIFY(!window.openWindowsMenuVisible());
    int carRuns = 0;
    // The command counts its runs; DeptForm passes an empty command.
    window.frame->RegisterScreen(QStringLiteral("CarForm"), newScreen(&window), [&carRuns] { ++carRuns; },
                                 QStringLiteral("车辆资料录入编辑"));
    window.frame->RegisterScreen(QStringLiteral("DeptForm"), newScreen(&window), {}, QStringLiteral("单位部门资料录入编辑"));

    QCOMPARE(window.frame->ScreenNames(), (QStringList{"DeptForm", "CarForm"}));
    QVERIFY(window.openWindowsMenuVisible());
    QCOMPARE(window.frame->OpenWindowsMenu()->title(), QStringLiteral("打开的窗口"));
    QCOMPARE(window.openWindowEntries(), (QStringList{"车辆资料录入编辑", "单位部门资料录入编辑"}));

    window.frame->OpenWindowsMenu()->actions().first()->trigger();
    QCOMPARE(carRuns, 1);  // the entry runs the command that opened the screen

    window.frame->RemoveScreen(QStringLiteral("CarForm"));
    QCOMPARE(window.frame->ScreenNames(), QStringList{"DeptForm"});
    QCOMPARE(window.openWindowEntries(), QStringList{"单位部门资料录入编辑"});
    window.frame->RemoveScreen(QStringLiteral("DeptForm"));
    QVERIFY(!window.openWindowsMenuVisible());
}

// Registering a visible screen hides every tool bar and the background panel. The bars return only
// when no registered screen is left visible, and the panel stays hidden.
void TestTQXMain::barsFollowVisibleScreens()
{
    MainWindow window;
    ScreenMessages &messages = ScreenMessages::instance();
    QWidget *panel = window.panel;
    QWidget *first = newScreen(&window);
    QWidget *second = newScreen(&window);
    QVERIFY(window.barsVisible());

    window.frame->RegisterScreen(QStringLiteral("CarForm"), first, {}, QStringLiteral("一"));
    QVERIFY(window.barsHidden());
    QVERIFY(!panel->isVisible());
    window.frame->RegisterScreen(QStringLiteral("DeptForm"), second, {}, QStringLiteral("二"));

    // The frame follows the signals, not the widgets' real visibility: both windows stay shown
    // throughout, yet the bars return after two screenHidden signals.
    emit messages.screenHidden(first);
    QVERIFY(window.barsHidden());  // the other screen is still visible
    emit messages.screenHidden(second);
    QVERIFY(window.barsVisible());
    QVERIFY(!panel->isVisible());  // the panel stays hidden

    emit messages.screenShown(second);
    QVERIFY(window.barsHidden());
    emit messages.screenClosed(second);
    QVERIFY(window.barsVisible());  // the last visible one went

    // A screen the frame does not know changes nothing when shown.
    QWidget stranger;
    emit messages.screenShown(&stranger);
    QVERIFY(window.barsVisible());

    // Hidden bars stay when the frame is told not to touch them.
    window.frame->HideToolBar = false;
    emit messages.screenShown(first);
    QVERIFY(window.barsVisible());
}

// Closing a registered screen drops it from the names and the menu, brings the bars back and
// clears ExclusiveOpen. A close for an unknown widget changes none of this.
void TestTQXMain::closeNotification()
{
    MainWindow window;
    ScreenMessages &messages = ScreenMessages::instance();
    QWidget *deletion = newScreen(&window);
    QWidget *other = newScreen(&window);
    window.frame->RegisterScreen(QStringLiteral("DeleteDataForm"), deletion, {}, QStringLiteral("过时数据删除"));
    window.frame->ExclusiveOpen = true;

    QWidget stranger;
    emit messages.screenClosed(&stranger);
    QVERIFY(window.frame->ExclusiveOpen);  // only a listed screen clears the flag
    QCOMPARE(window.frame->ScreenNames(), QStringList{"DeleteDataForm"});

    emit messages.screenClosed(deletion);
    QVERIFY(!window.frame->ExclusiveOpen);
    QVERIFY(window.frame->ScreenNames().isEmpty());
    QVERIFY(!window.openWindowsMenuVisible());
    QVERIFY(window.barsVisible());
    delete other;
}

// IsScreenOpen tells whether a name is registered and brings a minimized screen back to normal;
// Screen returns the widget registered under a name.
void TestTQXMain::isScreenOpen()
{
    MainWindow window;
    QWidget *car = newScreen(&window);
    QWidget *dept = newScreen(&window);
    window.frame->RegisterScreen(QStringLiteral("CarForm"), car, {}, QStringLiteral("一"));
    window.frame->RegisterScreen(QStringLiteral("DeptForm"), dept, {}, QStringLiteral("二"));
    car->showMinimized();

    QVERIFY(!window.frame->IsScreenOpen(QStringLiteral("UserForm")));
    QVERIFY(window.frame->IsScreenOpen(QStringLiteral("CarForm")));
    QVERIFY(!car->isMinimized());
    QCOMPARE(window.frame->Screen(QStringLiteral("CarForm")), car);

    delete dept;  // gone without telling the frame
    // A screen deleted without notice reads as null, and its entry is dropped from the names and
    // from the menu.
    QVERIFY(window.frame->Screen(QStringLiteral("DeptForm")) == nullptr);
    QVERIFY(!window.frame->IsScreenOpen(QStringLiteral("DeptForm")));
    QCOMPARE(window.frame->ScreenNames(), QStringList{"CarForm"});
    QCOMPARE(window.openWindowEntries(), QStringList{"一"});

    delete car;
    QVERIFY(!window.frame->HasOpenScreens());  // stale entries are dropped on the way
    QVERIFY(!window.openWindowsMenuVisible());
}

// ChooseBackgroundImage takes its path from the scripted file answers. A path to a missing file
// warns and stores nothing; an existing file is stored under QXBank and returned.
// GetBackgroundImage checks on each call that the file exists, and ClearBackgroundImage removes
// the setting without warning.
void TestTQXMain::backgroundImage()
{
    MainWindow window;
    ScriptedMessages messages;
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("背景.JPG"));
    // An empty file is enough, because only its existence matters to these calls.
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(window.frame->GetBackgroundImage().isEmpty());
    messages.fileAnswers << pictures.filePath(QStringLiteral("没有.jpg"));
    QVERIFY(window.frame->ChooseBackgroundImage().isEmpty());
    QCOMPARE(messages.warnings, QStringList{"图像文件不存在"});
    QVERIFY(!SettingsStore::contains(QStringLiteral("QXBank")));

    messages.fileAnswers << picture;
    QCOMPARE(window.frame->ChooseBackgroundImage(), picture);
    QCOMPARE(SettingsStore::read(QStringLiteral("QXBank")), picture);
    QCOMPARE(window.frame->GetBackgroundImage(), picture);

    QFile::remove(picture);  // a stored name whose file went
    QVERIFY(window.frame->GetBackgroundImage().isEmpty());

    window.frame->ClearBackgroundImage();
    QVERIFY(!SettingsStore::contains(QStringLiteral("QXBank")));
    QCOMPARE(messages.warnings.size(), 1);
}

QTEST_MAIN(TestTQXMain)
#include "tst_tqxmain.moc"
