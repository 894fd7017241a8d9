#include "attachmentstore.h"
#include "databaseengine.h"
#include "installation.h"
#include "settingsstore.h"
#include "sqliteengine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

// The permission bits of `path` (with setgid), or -1 when it does not exist.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Under `mask`: the data folder, the database and its journals while in use, an attached
// file and the settings file, as the program leaves them; in `dir`, created as `folderMode`
// when not 0.
QMap<QString, int> modesAfterUse(const QString &dir, mode_t mask, int folderMode)
{
    const mode_t old = ::umask(mask);
    if (folderMode) {
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), mode_t(folderMode));
    }
    QMap<QString, int> modes;
    if (Installation::install(dir)) {
        SqliteEngine engine("modes", dir);
        engine.run("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('x','1')");
        const QString path = SqliteEngine::filePath(dir);
        modes.insert("folder", modeOf(dir));
        modes.insert("database", modeOf(path));
        modes.insert("wal", modeOf(path + "-wal"));
        modes.insert("shm", modeOf(path + "-shm"));
        const QString picked = QFileInfo(dir).absolutePath() + "/picked.pdf";
        QFile pickedFile(picked);
        if (pickedFile.open(QIODevice::WriteOnly))
            pickedFile.write("%PDF-1.4");
        pickedFile.close();
        AttachmentStore store(dir);
        if (store.Stage(picked) == AttachmentStore::Outcome::Done && store.Commit("B001"))
            modes.insert("attachment", modeOf(store.StoredPath("B001")));
        modes.insert("settings", modeOf(SettingsStore::fileName()));
        engine.disconnect();
    }
    ::umask(old);
    return modes;
}

} // namespace

// The books are private to their user whatever the umask; a folder shared with a group on
// purpose shares its files with that group.
class tst_FileModes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("RUVELO_SETTINGS", m_dir->filePath(QStringLiteral("config/RADARUREDA.ini")).toUtf8());
    }

    void modes_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("folderMode");  // 0: the installer makes the folder
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("files");
        QTest::newRow("umask 022") << 0022 << 0 << 0700 << 0600;
        QTest::newRow("umask 077") << 0077 << 0 << 0700 << 0600;
        QTest::newRow("umask 000") << 0000 << 0 << 0700 << 0600;
        QTest::newRow("group-shared folder, umask 022") << 0022 << 02770 << 02770 << 0660;
        QTest::newRow("group-writable folder, umask 077") << 0077 << 0770 << 0770 << 0660;
    }
    void modes()
    {
        QFETCH(int, mask);
        QFETCH(int, folderMode);
        QFETCH(int, folder);
        QFETCH(int, files);
        const QString dir = m_dir->filePath(QStringLiteral("home/data"));
        const QMap<QString, int> modes = modesAfterUse(dir, mode_t(mask), folderMode);
        QCOMPARE(modes.value("folder"), folder);
        for (const char *file : {"database", "wal", "shm", "attachment"})
            QVERIFY2(modes.value(file) == files, qPrintable(QStringLiteral("%1 %2").arg(file).arg(modes.value(file), 0, 8)));
        // The settings file is the user's alone, and so are the folders made for it.
        QCOMPARE(modes.value("settings"), 0600);
        QCOMPARE(modeOf(m_dir->filePath("config")), 0700);
        if (!folderMode)
            QCOMPARE(modeOf(m_dir->filePath("home")), 0700);
    }

    // A data folder made open by an earlier version is tightened when it is opened; a
    // read-only file stays read-only.
    void existingInstallIsTightened()
    {
        const QString dir = m_dir->filePath(QStringLiteral("data"));
        QVERIFY(Installation::install(dir));
        const QString path = SqliteEngine::filePath(dir);
        QFile::copy(path, dir + "/B002");
        QFile::copy(path, dir + "/B003");
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        ::chmod(QFile::encodeName(dir + "/B002").constData(), 0664);
        ::chmod(QFile::encodeName(dir + "/B003").constData(), 0444);
        SqliteEngine engine("tighten", dir);
        engine.connect();
        QCOMPARE(modeOf(dir), 0700);
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(dir + "/B002"), 0600);
        QCOMPARE(modeOf(dir + "/B003"), 0400);
        engine.disconnect();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(tst_FileModes)
#include "tst_filemodes.moc"
