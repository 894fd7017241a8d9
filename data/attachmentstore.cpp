/*
 * Copies attachment files into a staged file beside their destination and then renames them into
 * place, so a reader sees either the old file or the complete new one. copyToStaged does the
 * checked copy, applies the folder's file mode and syncs to disk. Stage keeps one staged path per
 * store; Commit renames it over a key's file, and Discard or the destructor deletes it. StoredPath
 * is the one gate from a record key to a path. RemoveLeftovers clears staged files that an earlier
 * run left behind.
 */
#include "attachmentstore.h"

#include "filemodes.h"
#include "sqliteengine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString StagedPrefix = QStringLiteral(".ruvelo-attach-");

// These errors mean the destination could not take the data; copyToStaged blames any other copy
// error on the source.
bool writeFailure(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT || error == EROFS;
}

// Copies everything from `from` to `to` (both open descriptors, at their offsets): in the
// kernel where the file systems allow it, else in blocks. On failure `error` is errno.
bool copyContents(int from, int to, int &error)
{
    for (;;) {
        // No offsets are passed, so each call moves both descriptors' own offsets; a return of 0
        // means the source is exhausted.
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        // The kernel copy is unavailable for this pair of files, so the block loop below carries
        // on from the current offsets.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break;
        error = errno;
        return false;
    }
    std::vector<char> block(size_t(1) << 20);
    for (;;) {
        const ssize_t read = ::read(from, block.data(), block.size());
        if (read == 0)
            return true;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        // A write may take fewer bytes than asked, so the rest of the block is written until all
        // of it is out.
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::write(to, block.data() + done, size_t(read - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                return false;
            }
            done += written;
        }
    }
}

// Copies `source` to a new staged file in `directory`, with the mode of the folder's files
// (FileModes: owner read/write, or the group's too in a shared folder); its path in
// `staged`. An empty source is refused unless `emptyAllowed`.
AttachmentStore::Outcome copyToStaged(const QString &source, const QString &directory, QString &staged, bool emptyAllowed)
{
    using Outcome = AttachmentStore::Outcome;
    const QFileInfo info(source);
    if (!info.exists())
        return Outcome::SourceMissing;
    if (!info.isFile())
        return Outcome::SourceUnreadable;
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return info.exists() ? Outcome::SourceUnreadable : Outcome::SourceMissing;
    if (from.size() == 0 && !emptyAllowed)
        return Outcome::SourceEmpty;
    // The temporary file lives in the target directory, so the later rename stays on one file
    // system.
    QTemporaryFile to(QDir(directory).filePath(StagedPrefix + QStringLiteral("XXXXXX")));
    if (!to.open())
        return Outcome::WriteFailed;
    int error = 0;
    if (!copyContents(from.handle(), to.handle(), error))
        return writeFailure(error) ? Outcome::WriteFailed : Outcome::SourceUnreadable;
    if (!FileModes::applyTo(to.handle(), directory))
        return Outcome::WriteFailed;
    // On disk before the row names it: a full disk or quota on a shared folder may show
    // only when the data is flushed.
    if (::fsync(to.handle()) != 0)
        return Outcome::WriteFailed;
    staged = to.fileName();
    // On any earlier return, QTemporaryFile deletes the partial copy; from here on, the caller
    // owns the file.
    to.setAutoRemove(false);
    return Outcome::Done;
}

bool replaceWith(const QString &staged, const QString &target)
{
    // POSIX rename replaces an existing target in one step.
    return ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace

AttachmentStore::AttachmentStore(QString directory) : m_directory(std::move(directory))
{
}

AttachmentStore::~AttachmentStore()
{
    Discard();
}

QString AttachmentStore::SafeName(const QString &name)
{
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no slash, lastIndexOf gives -1, so mid(0) keeps the whole name.
    const QString last = normal.mid(normal.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..") || last.contains(QChar(0)))
        return QString();
    return last;
}

QString AttachmentStore::StoredPath(const QString &key) const
{
    // A key is refused if it is not already a bare file name, if it carries the staged prefix, or
    // if it starts with the database file's name.
    if (m_directory.isEmpty() || key.isEmpty() || SafeName(key) != key || IsStagedName(key)
        || key.startsWith(SqliteEngine::fileName(), Qt::CaseInsensitive))
        return QString();
    return QDir(m_directory).filePath(key);
}

bool AttachmentStore::Exists(const QString &key) const
{
    const QString path = StoredPath(key);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

AttachmentStore::Outcome AttachmentStore::Stage(const QString &source)
{
    QString staged;
    const Outcome outcome = copyToStaged(source, m_directory, staged, false);
    if (outcome == Outcome::Done) {
        // The earlier staged file is deleted only after the new copy succeeded, so a failed Stage
        // keeps it.
        Discard();
        m_staged = staged;
    }
    return outcome;
}

bool AttachmentStore::Commit(const QString &key)
{
    const QString target = StoredPath(key);
    if (m_staged.isEmpty() || target.isEmpty() || !replaceWith(m_staged, target))
        return false;
    m_staged.clear();
    return true;
}

void AttachmentStore::Discard()
{
    if (!m_staged.isEmpty())
        QFile::remove(m_staged);
    m_staged.clear();
}

bool AttachmentStore::Remove(const QString &key)
{
    const QString path = StoredPath(key);
    if (path.isEmpty())
        return false;
    // A file that is already absent counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

AttachmentStore::Outcome AttachmentStore::Copy(const QString &source, const QString &target)
{
    const QFileInfo info(target);
    QString staged;
    // Unlike Stage, an empty source is allowed here.
    const Outcome outcome = copyToStaged(source, info.absolutePath(), staged, true);
    if (outcome != Outcome::Done)
        return outcome;
    if (!replaceWith(staged, info.absoluteFilePath())) {
        QFile::remove(staged);
        return Outcome::WriteFailed;
    }
    return Outcome::Done;
}

bool AttachmentStore::IsStagedName(const QString &fileName)
{
    return fileName.startsWith(StagedPrefix);
}

void AttachmentStore::RemoveLeftovers(int hours) const
{
    if (m_directory.isEmpty())
        return;
    // For example, hours = 24 removes staged files last modified more than 86400 seconds ago.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-qint64(hours) * 3600);
    const QDir dir(m_directory);
    // QDir::Hidden is needed because the staged prefix starts with a dot.
    for (const QFileInfo &file : dir.entryInfoList({StagedPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (file.lastModified() < before)
            QFile::remove(file.absoluteFilePath());
    }
}
