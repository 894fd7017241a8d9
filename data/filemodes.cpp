/*
 * Sets POSIX permission bits on data folders and their files. Folders made here get 0700, and
 * files get 0600, or 0660 when their folder is group-writable or setgid. isGroupShared makes that
 * choice for fileModeIn, which both applyTo overloads use; tightenFolder tests the same bits on
 * the stat it already holds. Results of chmod are not checked in makeFolder or tightenFolder.
 */
#include "filemodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString &path, struct stat &info)
{
    // stat follows symbolic links, so a linked folder is judged by its target.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

bool FileModes::isGroupShared(const QString &folder)
{
    struct stat info {};
    // A folder that cannot be stat'ed counts as not shared, so its files get 0600.
    return statOf(folder, info) && (info.st_mode & (S_IWGRP | S_ISGID)) != 0;
}

bool FileModes::makeFolder(const QString &folder)
{
    // Each missing folder from the top down is made private as it is made.
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    // Walks up until a path exists, prepending each one so the list runs top-down. For example,
    // with /a existing, asking for /a/b/c gives [/a/b, /a/b/c].
    for (QString path = absolute; !QFileInfo::exists(path); path = QFileInfo(path).absolutePath()) {
        missing.prepend(path);
        // At the root, absolutePath returns the path itself, and the break ends the walk.
        if (QFileInfo(path).absolutePath() == path)
            break;
    }
    for (const QString &path : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(path);
        // A failed mkdir is accepted when the path is a directory anyway, for example one made
        // meanwhile by another process.
        if (::mkdir(name.constData(), S_IRWXU) != 0 && !QFileInfo(path).isDir())
            return false;
        ::chmod(name.constData(), S_IRWXU);  // the umask may have taken rights away
    }
    return QFileInfo(absolute).isDir();
}

unsigned FileModes::fileModeIn(const QString &folder)
{
    // 0660 for a shared folder, else 0600.
    return isGroupShared(folder) ? (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) : (S_IRUSR | S_IWUSR);
}

bool FileModes::applyTo(const QString &path)
{
    // The mode comes from the folder the file itself is in.
    const unsigned mode = fileModeIn(QFileInfo(path).absolutePath());
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool FileModes::applyTo(int fileDescriptor, const QString &folder)
{
    return ::fchmod(fileDescriptor, fileModeIn(folder)) == 0;
}

void FileModes::tightenFolder(const QString &folder)
{
    struct stat info {};
    // Only directories owned by the effective user are changed.
    if (!statOf(folder, info) || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    const bool shared = (info.st_mode & (S_IWGRP | S_ISGID)) != 0;
    if (!shared && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(QFile::encodeName(folder).constData(), info.st_mode & 07700);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        struct stat fileInfo {};
        const QByteArray name = QFile::encodeName(file.absoluteFilePath());
        // lstat skips symbolic links instead of following them. Files of other owners are skipped
        // as well.
        if (::lstat(name.constData(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode) || fileInfo.st_uid != ::geteuid())
            continue;
        // Rights are only taken away (or, in a shared folder, given to the group as the
        // owner has them): a read-only file stays read-only.
        const unsigned owner = fileInfo.st_mode & S_IRWXU;
        // For example, in a shared folder an owner with rw (0600) gives 0600|0060 = 0660, and an
        // owner with r only gives 0440. The execute bit is never given to the group.
        const unsigned mode = shared ? owner | ((owner & (S_IRUSR | S_IWUSR)) >> 3) : owner;
        // chmod is called only when the permission bits differ.
        if ((fileInfo.st_mode & 0777) != mode)
            ::chmod(name.constData(), mode);
    }
}
