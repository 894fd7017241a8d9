/*
 * Runs ProgramStart::run from start to finish on each backend that TestDatabase offers, with
 * ScriptedMessages recording every message and a short splash time. Before the start, each test
 * sets up the stored alias, leaves it out, damages the settings file or holds the single-instance
 * claim. It then checks the Outcome, the windows left visible, the warnings shown, and what
 * reached the database or the disk. While run() blocks, DialogWatcher polls the top-level widgets
 * and acts on the first visible dialog, so a test can close it or sign on through it. main builds
 * a GuardedApplication, which the last test relies on to turn an exception thrown from an event
 * into an error message.
 */
#include "apperror.h"
#include "appvalues.h"
#include "databaseengine.h"
#include "dbhelpers.h"
#include "guardedapplication.h"
#include "passwordhash.h"
#include "programparameters.h"
#include "producttitle.h"
#include "programstart.h"
#include "scriptedmessages.h"
#include "settingsstore.h"
#include "singleinstance.h"
#include "sqliteengine.h"
#include "testdatabase.h"
#include "tenrolform.h"
#include "tlogonform.h"
#include "tmainform.h"
#include "tshowform.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Compared whole, so any change to this text must match the program's warning exactly;
// messagesAfterScreenCheck removes its warning form from recorded lists.
const QString ScreenWarning = QStringLiteral("系统需要1024 × 768的屏幕分辨率才能正常显示,系统要调整分辨率到1024 × 768，"
                                             "您以后在运行本软件前请将屏幕分辨率设定为：1024 × 768,此时屏幕会闪一下出现黑屏");

// Acts on the first start-up dialog as soon as it shows: records its kind and how long
// after the start it came, then runs `action` on it.
class DialogWatcher
{
public:
    // The clock and the 5 ms timer start at construction, so the watcher must exist before run()
    // is called, and shownAfter counts from construction.
    explicit DialogWatcher(std::function<void(QDialog *)> action) : m_action(std::move(action))
    {
        m_clock.start();
        m_timer.setInterval(5);
        // The timer fires inside whatever event loop run() or a modal dialog is spinning, which is
        // how the watcher reaches a dialog before run() has returned.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(widget);
                // Once kind is set, every further dialog is skipped, so only the first dialog ever
                // shown is recorded and acted on.
                if (!dialog || !dialog->isVisible() || !kind.isEmpty())
                    continue;
                kind = QString::fromLatin1(dialog->metaObject()->className());
                shownAfter = m_clock.elapsed();
                // Taken at the moment the dialog is first seen, so it tells whether the splash was
                // still up when the dialog appeared.
                splashVisible = anyVisible<TShowForm>();
                // Stopped before the action runs, so the timer cannot fire again while the action
                // drives the dialog.
                m_timer.stop();
                m_action(dialog);
            }
        });
        m_timer.start();
    }

    // True when at least one visible top-level widget is a T.
    template <typename T>
    static bool anyVisible()
    {
        const QList<QWidget *> widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget *w) { return qobject_cast<T *>(w) && w->isVisible(); });
    }

    QString kind;
    // Stays -1 when no dialog appeared.
    qint64 shownAfter = -1;
    bool splashVisible = false;

private:
    std::function<void(QDialog *)> m_action;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// The messages shown, without the screen size warning a small screen gives first.
QStringList messagesAfterScreenCheck(const ScriptedMessages &messages)
{
    QStringList shown = messages.all;
    // Recorded warnings carry a "W:" prefix in the combined list, so the screen warning is matched
    // with that prefix; removeAll drops every copy.
    shown.removeAll(QStringLiteral("W:") + ScreenWarning);
    return shown;
}

void pressClose(QDialog *dialog)
{
    // F4 closes a start-up dialog; after it, the start is expected to end with Outcome::Ended.
    QTest::keyClick(dialog, Qt::Key_F4);
}

bool anyWindowVisible()
{
    const QList<QWidget *> widgets = QApplication::topLevelWidgets();
    // Used after run() to prove that nothing, splash or dialog, stays on screen.
    return std::any_of(widgets.begin(), widgets.end(), [](QWidget *w) { return w->isVisible(); });
}

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void missingAliasEndsQuietly();
    void databaseThatCannotBeOpened_data();
    void databaseThatCannotBeOpened();
    void damagedSettingsFile();
    void choosesEnrolmentOrSignOn_data();
    void choosesEnrolmentOrSignOn();
    void signOnShowsTheMainWindow();
    void firstShowBacksUp();
    void secondCopyEnds();
    void failuresInEventsReachTheHandler();

private:
    StartOptions options() const;
    static void prepareSignOn(TestDatabase &db);
    static void signOnAsAdministrator(QDialog *dialog);
    // One directory for the whole test object, given both to ProgramStart and to the
    // SingleInstance in secondCopyEnds so that both compete for the same claim.
    QTemporaryDir m_instanceDir;
};

void TestProgramStart::initTestCase_data()
{
    // Each test function then runs once per backend row, and TestDatabase::currentBackend gives
    // that row's backend.
    TestDatabase::addBackendRows();
}

void TestProgramStart::init()
{
    QVERIFY(m_instanceDir.isValid());
}

StartOptions TestProgramStart::options() const
{
    StartOptions options;
    // choosesEnrolmentOrSignOn checks that the first dialog comes no earlier than these 150 ms.
    options.splashTime = 150ms;
    options.instanceDirectory = m_instanceDir.path();
    // A no-op opener, so no help file is opened outside the test.
    options.helpOpener = [](const QString &) {};
    return options;
}

void TestProgramStart::missingAliasEndsQuietly()
{
    TestDatabase db(TestDatabase::currentBackend());  // its settings file names no alias
    ScriptedMessages messages;
    ProgramStart start(options());

    // A missing alias ends the start without an error: only warnings are shown.
    QCOMPARE(start.run(), ProgramStart::Outcome::Ended);
    QVERIFY(!start.mainForm());
    QVERIFY(!anyWindowVisible());
    QVERIFY(messages.errors.isEmpty());
    // Only the start and a middle fragment of the long warning are compared.
    QVERIFY(messages.warnings.last().startsWith(QStringLiteral("1.没有找到软件设置的数据库连接参数")));
    QVERIFY(messages.warnings.last().contains(QStringLiteral("打勾,然后重新打开软件。\n\r2.如果打勾后还提示此信息")));
    // The screen is measured first and left as it is.
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    QCOMPARE(App().ScreenWidth, width);
    // Example: on a 1366-pixel-wide screen one warning is shown; on an 800-pixel one two are
    // shown, the screen warning first, then the alias warning.
    QCOMPARE(messages.warnings.size(), width < 1024 ? 2 : 1);
    if (width < 1024)
        QCOMPARE(messages.warnings.first(), ScreenWarning);
}

void TestProgramStart::databaseThatCannotBeOpened_data()
{
    // The file cases are SQLite's own; the server case runs on PostgreSQL only. Each names
    // what the alias points at, the state made there and the path the message must name.
    QTest::addColumn<bool>("server");     // the alias names a server database
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("named");   // "folder" or "file"
    QTest::newRow("missing folder") << false << "missing folder" << "folder";
    QTest::newRow("file in place of the folder") << false << "file as folder" << "folder";
    QTest::newRow("no database file") << false << "no file" << "file";
    QTest::newRow("0-byte file") << false << "empty" << "file";
    QTest::newRow("text file") << false << "text" << "file";
    QTest::newRow("no tables") << false << "no tables" << "file";
    QTest::newRow("read-only folder") << false << "read-only folder" << "folder";
    QTest::newRow("read-only file") << false << "read-only file" << "file";
    // The server case checks no path, so its "named" value is empty and unused.
    QTest::newRow("no such database on the server") << true << "server" << "";
}

namespace {

// Every file below `dir` with its bytes (the folder itself when it is a file).
QMap<QString, QByteArray> contentsOf(const QString &dir)
{
    QMap<QString, QByteArray> found;
    const QFileInfo top(dir);
    // Hidden files are listed too, so any file the start leaves behind changes the map.
    QFileInfoList files = top.isFile() ? QFileInfoList{top} : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        // A file that cannot be read is kept under a marker rather than dropped, so it still
        // counts in the comparison.
        found.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return found;
}

} // namespace

void TestProgramStart::databaseThatCannotBeOpened()
{
    QFETCH(bool, server);
    QFETCH(QString, state);
    QFETCH(QString, named);
    TestDatabase db(TestDatabase::currentBackend());
    // Every row runs on every backend; this skip keeps the file cases on SQLite and the server
    // case on the server backend.
    if (server != db.isServer())
        QSKIP("a case of the other engine");
    // Root ignores permission bits, so the read-only cases could not fail there.
    if (state.startsWith("read-only") && ::geteuid() == 0)
        QSKIP("root writes to read-only files and folders");
    ScriptedMessages messages;
    QTemporaryDir place;
    QString folder = place.path();
    // The path checks below expect the start to look for this file name inside the alias folder.
    const QString file = QDir(folder).filePath(QStringLiteral("RuveloDataBase.sqlite"));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // The "no file" state matches no branch and leaves the empty temporary folder as the alias.
    if (state == "missing folder") {
        // Neither level exists, so the alias names a folder that is not there.
        folder = place.filePath("absent/data");
    } else if (state == "file as folder") {
        // A regular file stands where the alias expects a folder.
        folder = place.filePath("data");
        write(folder, "data");
    } else if (state == "empty") {
        write(file, QByteArray());
    } else if (state == "text") {
        write(file, "这不是数据库\n");
    } else if (state == "no tables") {
        QSqlDatabase made = QSqlDatabase::addDatabase("QSQLITE", "made");
        made.setDatabaseName(file);
        QVERIFY(made.open());
        QSqlQuery(made).exec("PRAGMA user_version=1");
        made.close();
        // The handle is dropped before removeDatabase, which Qt warns about while a QSqlDatabase
        // copy still refers to the connection.
        made = QSqlDatabase();
        QSqlDatabase::removeDatabase("made");
    } else if (state.startsWith("read-only")) {
        // The test database's connection is closed before its file is copied.
        db.engine().disconnect();
        // A real database with tables, so only the permissions can make the open fail.
        QVERIFY(QFile::copy(SqliteEngine::filePath(db.dataDir()), file));
        // The file case leaves the file readable only; the folder case keeps read and execute, so
        // the folder's entries stay reachable but nothing new can be created in it.
        QVERIFY(QFile::setPermissions(state == "read-only file" ? file : folder,
                                      QFile::ReadOwner | (state == "read-only file" ? QFile::Permissions() : QFile::ExeOwner)));
    }
    QString alias = folder;
    if (server) {
        // The server alias is the test database's URL with "_missing" appended to its path; for
        // example, a path /db becomes /db_missing, a database that is not there.
        QUrl missing(db.aliasValue());
        missing.setPath(missing.path() + QStringLiteral("_missing"));
        alias = missing.toString();
    }
    SettingsStore::write(MainAliasName, alias);
    // A snapshot taken before run() and compared after it shows that a failed start writes
    // nothing, not even an empty database file.
    const QMap<QString, QByteArray> before = contentsOf(folder);
    ProgramStart start(options());

    QCOMPARE(start.run(), ProgramStart::Outcome::Failed);
    QVERIFY(!start.mainForm());
    QVERIFY(!anyWindowVisible());
    QVERIFY(messages.errors.isEmpty());
    // The program's own open-failure text, then the cause with the path on a line of its own.
    const QStringList lines = messages.warnings.last().split('\n');
    QCOMPARE(lines.first(), QStringLiteral("数据库打开过程发生错误"));
    if (!server) {
        QCOMPARE(lines.size(), 2);
        // Folder cases expect the cleaned folder path, file cases the full file path; the message
        // is printed when the check fails.
        QVERIFY2(lines.last().contains(named == "folder" ? QDir::cleanPath(folder) : file), qPrintable(lines.last()));
        // The cause must not be a raw missing-table error from a query against a file without
        // tables.
        QVERIFY(!lines.last().contains("no such table"));
    }
    // Nothing was written: the same files with the same bytes.
    QCOMPARE(contentsOf(folder), before);
    // Deleting the read-only file needs only the folder's write right, so restoring the folder is
    // enough for QTemporaryDir to remove everything.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgramStart::damagedSettingsFile()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    // 4096 random bytes from a fixed seed, so each run writes the same bytes.
    QByteArray garbage(4096, Qt::Uninitialized);
    QRandomGenerator random(20240501);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    {
        // The settings file is overwritten completely before the start reads it.
        QFile settings(SettingsStore::fileName());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(garbage);
    }
    ProgramStart start(options());

    // A damaged settings file is treated like a missing alias: the start ends, and no error is
    // raised.
    QCOMPARE(start.run(), ProgramStart::Outcome::Ended);
    QVERIFY(messages.errors.isEmpty());
    const QStringList lines = messages.warnings.last().split('\n');
    QVERIFY(lines.first().startsWith(QStringLiteral("1.没有找到软件设置的数据库连接参数")));
    // The last line of the alias warning names the damaged settings file.
    QCOMPARE(lines.last(), QStringLiteral("设置文件已损坏, 不能读取: ") + SettingsStore::fileName());
    QFile settings(SettingsStore::fileName());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The start must leave the damaged file byte for byte as it found it, neither repairing nor
    // rewriting it.
    QCOMPARE(settings.readAll(), garbage);
}

void TestProgramStart::choosesEnrolmentOrSignOn_data()
{
    QTest::addColumn<QStringList>("users");  // SYS_USER of each user row
    QTest::addColumn<QString>("dialog");
    QTest::newRow("no users") << QStringList() << "TEnrolForm";
    QTest::newRow("users, none a system user") << QStringList{"否", "否"} << "TEnrolForm";
    // Only a row whose SYS_USER is 是 leads to sign-on; no rows, or only 否 rows, lead to enrolment.
    QTest::newRow("a system user") << QStringList{"否", "是"} << "TLogonForm";
}

void TestProgramStart::choosesEnrolmentOrSignOn()
{
    QFETCH(QStringList, users);
    QFETCH(QString, dialog);
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    // Users U0, U1 and so on get their SYS_USER value from the data row, in order.
    for (int i = 0; i < users.size(); ++i)
        db.engine().run(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,SYS_USER,STOP_RIGHT) VALUES(?,?,'x',?,'有效')"),
                        {QStringLiteral("U%1").arg(i), QStringLiteral("用户%1").arg(i), users[i]});
    SettingsStore::write(MainAliasName, db.aliasValue());
    // Built before ProgramStart, so its clock covers the whole start, splash included.
    DialogWatcher watcher(pressClose);
    ProgramStart start(options());

    QCOMPARE(start.run(), ProgramStart::Outcome::Ended);
    QCOMPARE(watcher.kind, dialog);
    QVERIFY(watcher.shownAfter >= 150);  // the splash stayed up its time first
    // The splash must already be hidden when the dialog appears.
    QVERIFY(!watcher.splashVisible);
    QVERIFY(!start.mainForm());
    QVERIFY(!anyWindowVisible());
    QVERIFY(messages.errors.isEmpty());
}

// The organisation and its system user "ADM" with the password "pw"; the alias names `db`.
void TestProgramStart::prepareSignOn(TestDatabase &db)
{
    // The password is stored hashed, and signOnAsAdministrator types it in plain text.
    db.engine().run(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,SYS_USER,STOP_RIGHT) VALUES('ADM','管理员',?,'是','有效')"),
                    {HashPassword(QStringLiteral("pw"))});
    // This row supplies the window title and the phone, fax and address that
    // signOnShowsTheMainWindow checks.
    ExecuteSQL(MainDatabaseName, QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(COMPANY_ID,PRIOR_ID,ORDER_ID,COMPANY_NAME,COMPANY_PHONE,COMPANY_FAX,COMPANY_ADDRESS) "
                                                "VALUES('G001','G002',1,'东方运输公司','010-1','010-2','北京')"));
    SettingsStore::write(MainAliasName, db.aliasValue());
}

void TestProgramStart::signOnAsAdministrator(QDialog *dialog)
{
    // The user box is set through its edit text rather than by choosing an item.
    dialog->findChild<QComboBox *>(QStringLiteral("UserIDBox"))->setEditText(QStringLiteral("ADM"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("PasswordEdit"));
    password->setText(QStringLiteral("pw"));
    // F3 on the password edit confirms the sign-on.
    QTest::keyClick(password, Qt::Key_F3);
}

void TestProgramStart::signOnShowsTheMainWindow()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    // With this parameter set to 是, no backup question is asked, which the empty message list at
    // the end confirms.
    QVERIFY(WriteParameter(QStringLiteral("不自动数据备份"), QStringLiteral("是")));
    prepareSignOn(db);
    DialogWatcher watcher(signOnAsAdministrator);
    ProgramStart start(options());

    QCOMPARE(start.run(), ProgramStart::Outcome::SignedOn);
    QCOMPARE(watcher.kind, QStringLiteral("TLogonForm"));
    TMainForm *main = start.mainForm();
    QVERIFY(main && main->isVisible());
    QVERIFY(main->isMaximized());
    // The title is the company name from prepareSignOn followed by ProductTitle.
    QCOMPARE(main->windowTitle(), QStringLiteral("东方运输公司") + ProductTitle);
    QCOMPARE(main->minimumSize(), QSize(600, 460));
    QCOMPARE(App().UserID, QStringLiteral("ADM"));
    // A server database has no directory: the program's start directory stands in for it.
    QCOMPARE(App().DataDir, db.isServer() ? QString() : db.dataDir());
    // For a file database, BaseDir is the folder that holds the data directory.
    QCOMPARE(App().BaseDir, db.isServer() ? QDir::currentPath() : QFileInfo(db.dataDir()).absolutePath());
    QCOMPARE(App().HelpFile, QCoreApplication::applicationDirPath() + QStringLiteral("/路威车辆管理系统帮助.html"));
    QCOMPARE(App().TodayText, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE((QStringList{App().CompanyPhone, App().CompanyFax, App().CompanyAddress}),
             (QStringList{"010-1", "010-2", "北京"}));
    // Lets events queued after the main window shows run, so that a late message would still be
    // recorded.
    QTest::qWait(50);
    QCOMPARE(messagesAfterScreenCheck(messages), QStringList{});
}

// The signed-on main window offers the backup once it shows; taken, it archives the
// database into the remembered backup directory.
void TestProgramStart::firstShowBacksUp()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    QTemporaryDir backups;
    // Set to 否, so the main window asks the backup question once it shows.
    QVERIFY(WriteParameter(QStringLiteral("不自动数据备份"), QStringLiteral("否")));
    SettingsStore::write(QStringLiteral("RuveloData"), backups.path() + QLatin1Char('/'));  // stored as the chooser gives it
    prepareSignOn(db);
    // The queued answer accepts the backup question.
    messages.answers << true;
    DialogWatcher watcher(signOnAsAdministrator);
    ProgramStart start(options());

    QCOMPARE(start.run(), ProgramStart::Outcome::SignedOn);
    // Waits up to 20 s for the question and the result warning, since the archive is written after
    // the window shows.
    QTRY_COMPARE_WITH_TIMEOUT(messagesAfterScreenCheck(messages).size(), 2, 20000);
    const QStringList shown = messagesAfterScreenCheck(messages);
    QCOMPARE(shown.first(), QStringLiteral("Q:是否备份数据 ?"));
    QVERIFY2(shown.last().startsWith(QStringLiteral("W:数据库成功备份到：")), qPrintable(shown.last()));
    const QStringList archives = QDir(backups.path()).entryList(QDir::Files);
    QCOMPARE(archives.size(), 1);
    QVERIFY(archives.first().startsWith(QStringLiteral("东方运输公司工程车辆")));
    QVERIFY(QFileInfo(backups.filePath(archives.first())).size() > 0);
}

void TestProgramStart::secondCopyEnds()
{
    TestDatabase db(TestDatabase::currentBackend());
    ScriptedMessages messages;
    SettingsStore::write(MainAliasName, db.aliasValue());
    // This instance takes the claim in the shared directory first and stands in as the copy
    // already running.
    SingleInstance running(m_instanceDir.path());
    QSignalSpy activations(&running, &SingleInstance::activationRequested);
    QVERIFY(running.CheckSingleInstance(ProductTitle));
    DialogWatcher watcher(pressClose);
    ProgramStart start(options());

    QCOMPARE(start.run(), ProgramStart::Outcome::Ended);
    // No start-up dialog appears: the second copy ends before any dialog.
    QVERIFY(watcher.kind.isEmpty());
    QCOMPARE(messages.warnings.last(), QStringLiteral("程序已经运行"));
    QVERIFY(!anyWindowVisible());
    // The running copy is asked to come forward; the request arrives through events, hence the
    // wait.
    QVERIFY(activations.wait(5000));
}

void TestProgramStart::failuresInEventsReachTheHandler()
{
    ScriptedMessages messages;
    // Thrown from a zero-delay timer slot, outside any test code, so only the application's
    // handler can catch it.
    QTimer::singleShot(0, qApp, [] { throw DatabaseError(QStringLiteral("表不存在")); });
    // The expected error joins a type label and the exception's text with a colon.
    QTRY_COMPARE(messages.errors, QStringList{QStringLiteral("EDatabaseError:表不存在")});
}

int main(int argc, char **argv)
{
    // GuardedApplication replaces the application QTEST_MAIN would build;
    // failuresInEventsReachTheHandler depends on it.
    GuardedApplication app(argc, argv);
    TestProgramStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programstart.moc"
