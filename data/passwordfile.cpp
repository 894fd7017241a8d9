/*
 * Builds and rewrites entries in the libpq password file. path picks the file. store reads the
 * existing lines, drops the one with the same four escaped key fields and puts the new entry
 * first. It then replaces the file through a private file written beside it and renamed over it.
 * moveOutOfAlias calls store, then writes the alias back without its password.
 */
#include "passwordfile.h"

#include "serverlink.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString escaped(const QString &field)
{
    QString text = field;
    // Backslashes are doubled before colons are escaped, so the backslashes added for colons are
    // not doubled again: "a:b\c" becomes "a\:b\\c".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return text;
}

// The first four fields of an entry, as written (escapes kept), to find the line to replace.
QString keyOf(const QString &line)
{
    int fields = 0;
    for (int i = 0; i < line.size(); ++i) {
        // The character after a backslash is skipped, so an escaped colon is not a separator.
        // "h:5432:db:u:pw" gives "h:5432:db:u"; a line with fewer than four separators gives an
        // empty key.
        if (line.at(i) == QLatin1Char('\\')) {
            ++i;
        } else if (line.at(i) == QLatin1Char(':') && ++fields == 4) {
            return line.left(i);
        }
    }
    return QString();
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        // An interrupted write is retried and a short write continues where it stopped. A write of
        // nothing counts as failure, so the loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString PasswordFile::path(const ServerLink &link)
{
    QString found = link.value(QStringLiteral("passfile"));
    if (found.isEmpty())
        found = qEnvironmentVariable("PGPASSFILE");
    if (found.isEmpty())
        found = QDir::home().filePath(QStringLiteral(".pgpass"));
    return found;
}

bool PasswordFile::store(const ServerLink &link, const QString &password, QString *error)
{
    const QString file = path(link);
    // Built with the same escaping as the file lines, so it equals keyOf of the entry written for
    // the same link.
    const QString key = QStringList{escaped(link.host()), escaped(link.port()), escaped(link.database()), escaped(link.user())}
                            .join(QLatin1Char(':'));
    QStringList lines;
    QFile existing(file);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("不能读口令文件 %1: %2").arg(file, existing.errorString());
            return false;
        }
        for (const QString &line : QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'))) {
            // Empty lines are dropped; every other line keeps its place.
            if (!line.isEmpty() && keyOf(line) != key)
                lines << line;
        }
    }
    // libpq takes the first line that matches: this one goes before any wildcard line.
    lines.prepend(key + QLatin1Char(':') + escaped(password));
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();

    // Written aside, private from the start, and renamed over the old file.
    const QString aside = file + QStringLiteral(".new");
    const QByteArray asideName = QFile::encodeName(aside);
    ::unlink(asideName.constData());
    QDir().mkpath(QFileInfo(file).absolutePath());
    const int descriptor = ::open(asideName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // fchmod sets exactly 0600 whatever the umask. fsync puts the bytes on disk before the rename
    // makes them the file.
    bool written = descriptor >= 0 && ::fchmod(descriptor, 0600) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // Taken before close, which may change errno.
    const int cause = errno;
    if (descriptor >= 0)
        ::close(descriptor);
    // The rename replaces the old file in one step, so a reader sees either all the old lines or
    // all the new ones.
    written = written && ::rename(asideName.constData(), QFile::encodeName(file).constData()) == 0;
    if (!written) {
        ::unlink(asideName.constData());
        if (error)
            *error = QStringLiteral("不能写口令文件 %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(cause ? cause : errno)));
        return false;
    }
    return true;
}

QString PasswordFile::moveOutOfAlias(const QString &aliasName, const QString &aliasValue)
{
    const ServerLink link(aliasValue);
    if (!link.isValid() || !link.hasPassword())
        return aliasValue;
    if (!store(link, link.password()))
        return aliasValue;
    const QString stripped = link.withoutPassword();
    // The password is already in the password file before the alias loses it. A failure at either
    // step returns the link as it was, which still connects.
    if (!SettingsStore::write(aliasName, stripped))
        return aliasValue;
    return stripped;
}
