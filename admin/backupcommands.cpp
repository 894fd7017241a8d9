/*
 * Runs the backup and restore commands of the main window. Each command first refuses while other
 * screens are open (a backup made at startup skips this check) and then asks for a location or an
 * archive. It then wires the archive component to the shared message functions and a TQXThread
 * progress window through setUp, and shows that window. The work itself goes to DatabaseBackup or
 * DatabaseRestore over the main database. A failure raised during the work is reported by
 * ShowFailureDetail, and each command ends with a success or failure warning and returns whether
 * it succeeded.
 */
#include "backupcommands.h"

#include "appvalues.h"
#include "backupdirectory.h"
#include "databasebackup.h"
#include "databaseengine.h"
#include "databaserestore.h"
#include "failuredetail.h"
#include "messageservice.h"
#include "tqxbackupfile.h"
#include "tqxmain.h"
#include "tqxthread.h"
#include "tthreadform.h"

#include <QDir>
#include <QProgressBar>
#include <QWidget>

namespace {

const QString BackupValueName = QStringLiteral("RuveloData");
const QString CloseOthers = QStringLiteral("请先关闭其它的窗口");

// False when no TQXMain frame is found for the window, so a missing frame never blocks a command.
bool screensOpen(QWidget *mainWindow)
{
    TQXMain *frame = TQXMain::find(mainWindow);
    return frame && frame->HasOpenScreens();
}

// The archive component as the main window sets it up, reporting into `progress`.
void setUp(TQXBackupFile &component, TQXThread &progress)
{
    component.setBackupMode(bmAll);
    component.setCompressionLevel(clFastest);
    component.setRestoreMode(rmAll);
    component.setRestoreFullPath(true);
    component.setOnError([](int, const QString &text) { ShowError(text); });
    component.setOnWarning([](const QString &text) { ShowWarning(text); });
    // The lambda keeps a reference to `progress`. Both commands declare the TQXThread before the
    // component, so the component is destroyed first and cannot report into a dead window. When no
    // window is showing, the percentage is dropped, and the flag argument is left untouched.
    component.setOnProgress([&progress](const QString &, int percent, bool &) {
        if (TThreadForm *window = progress.window())
            window->progressBar(1)->setValue(percent);
    });
}

// Only the first progress bar is turned on, and it is the bar that the setUp lambda fills.
void showProgress(TQXThread &progress, const QString &caption)
{
    progress.setCaption(caption);
    progress.setKind(crCopy);
    progress.setProgressBar1(true);
    progress.ShowProgress();
}

} // namespace

// The time is formatted to the minute with dots in place of colons, so two backups made in the
// same minute get the same name. ValidFileName is applied to the name part only, never to the
// directory.
QString BackupFileName(const QString &directory, const QString &companyName, const QDateTime &time)
{
    return WithTrailingSeparator(directory)
           + ValidFileName(companyName + QStringLiteral("工程车辆") + time.toString(QStringLiteral("yyyy-MM-dd hh.mm"))
                           + QStringLiteral("备份文件"));
}

void PackAllTables(DatabaseEngine &engine)
{
    engine.pack();
}

bool RunBackup(QWidget *mainWindow, bool atStartUp)
{
    if (!atStartUp && screensOpen(mainWindow)) {
        ShowWarning(CloseOthers);
        return false;
    }
    // An empty result means no location was given or found, and the command stops with a warning.
    QString dir = GetBackupDir(BackupValueName, !atStartUp, mainWindow);
    if (dir.isEmpty()) {
        ShowWarning(QStringLiteral("没有指定保存备份文件的位置,不能备份数据"));
        return false;
    }
    // A backup is never written into the data directory.
    if (!App().DataDir.isEmpty() && SameDirectory(dir, App().DataDir))
        dir = WithTrailingSeparator(App().BaseDir);
    // An empty result here means the checked directory was refused. The command returns false with
    // no further message of its own.
    dir = CheckBackupDir(BackupValueName, dir, atStartUp, mainWindow);
    if (dir.isEmpty())
        return false;

    TQXThread progress;
    TQXBackupFile component;
    setUp(component, progress);
    const QString file = BackupFileName(dir, App().CompanyName, QDateTime::currentDateTime());
    bool written = false;
    try {
        showProgress(progress, QStringLiteral("正在备份数据....."));
        // The main database is snapshotted together with the attachment files of the application's
        // data directory. A raised snapshot failure skips the assignment, so `written` stays
        // false.
        DatabaseBackup backup(DatabaseEngine::byName(MainDatabaseName), App().DataDir);
        written = backup.backup(file, component);
    } catch (...) {
        progress.HideProgress();
        ShowFailureDetail(mainWindow);
    }
    progress.HideProgress();
    // The archive path is shown with native separators.
    ShowWarning(written ? QStringLiteral("数据库成功备份到：") + QDir::toNativeSeparators(file)
                        : QStringLiteral("数据备份失败"));
    return written;
}

bool RunRestore(QWidget *mainWindow)
{
    if (screensOpen(mainWindow)) {
        ShowWarning(CloseOthers);
        return false;
    }
    // An empty name means the file dialog was cancelled, and no message is shown.
    const QString archive = MessageService::current().openFileName(QString(), QString(), mainWindow);
    if (archive.isEmpty())
        return false;
    // Declining the confirmation returns false without any message.
    if (!AskYesNo(QStringLiteral("如果进行恢复操作，该备份文件以后进行的数据库操作的数据会丢失，\r\n是否用文件：\"")
                  + QDir::toNativeSeparators(archive) + QStringLiteral("\" 恢复数据库")))
        return false;

    TQXThread progress;
    TQXBackupFile component;
    setUp(component, progress);
    bool restored = false;
    try {
        showProgress(progress, QStringLiteral("提示窗口"));
        // A failed or refused restore either returns false after showing its own error, or raises
        // into the catch below.
        DatabaseRestore restore(DatabaseEngine::byName(MainDatabaseName), App().DataDir);
        restored = restore.restore(archive, component);
    } catch (...) {
        progress.HideProgress();
        ShowFailureDetail(mainWindow);
    }
    progress.HideProgress();
    ShowWarning(restored ? QStringLiteral("备份的数据库文件已成功恢复") : QStringLiteral("备份的数据库文件恢复失败"));
    return restored;
}
