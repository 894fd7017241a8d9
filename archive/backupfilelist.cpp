/*
 * Collects the files a backup archives, keyed by a path identity so that each file is listed once.
 * AddFiles splits off an optional recursive switch and the directory part of the pattern, then
 * addMatching lists matching files of a directory in name order and, when recursive, descends into
 * its subdirectories depth first with the same pattern. Every candidate goes through add, which
 * drops non-files, the excluded archive and files already seen, and stores the rest under names
 * relative to the pattern's directory. exclude only affects files listed after it is called.
 */
#include "backupfilelist.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QDir::Filters FileFilter = QDir::Files | QDir::Hidden | QDir::System;
const QDir::Filters DirectoryFilter = QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks;
const QString RecursiveSwitch = QStringLiteral(" /s");

bool hasWildcard(const QString &pattern)
{
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

} // namespace

QString BackupFileList::identity(const QFileInfo &file)
{
    // A canonical path resolves links and . or .. parts, so two routes to one file give one key;
    // it is empty when the file does not exist, hence the cleaned absolute path instead.
    QString path = file.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(file.absoluteFilePath());
#ifdef Q_OS_WIN
    // Windows paths ignore case, so the key is lowercased there while the stored name keeps its
    // case.
    path = path.toLower();
#endif
    return path;
}

void BackupFileList::exclude(const QString &path)
{
    m_excluded = identity(QFileInfo(path));
}

void BackupFileList::ListFiles(const QString &directory)
{
    const QDir dir(directory);
    addMatching(dir, QStringLiteral("*"), dir, false);
}

void BackupFileList::AddFiles(const QString &filePattern)
{
    QString spec = filePattern.trimmed();
    // The switch is matched without case, so "*.txt /S" also recurses.
    const bool recursive = spec.endsWith(RecursiveSwitch, Qt::CaseInsensitive);
    if (recursive)
        spec = spec.left(spec.size() - RecursiveSwitch.size()).trimmed();
    if (spec.isEmpty())
        return;

    const QFileInfo info(spec);
    const QDir base = info.absoluteDir();
    QString pattern = info.fileName();
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    // Without a wildcard or switch the pattern names a single file; a directory or missing path
    // adds nothing.
    if (!recursive && !hasWildcard(pattern)) {
        if (info.isFile())
            add(info, base);
        return;
    }
    addMatching(base, pattern, base, recursive);
}

void BackupFileList::addMatching(const QDir &directory, const QString &pattern, const QDir &base, bool recursive)
{
    const QFileInfoList files = directory.entryInfoList({pattern}, FileFilter, QDir::Name);
    for (const QFileInfo &file : files)
        add(file, base);
    if (!recursive)
        return;
    // NoSymLinks keeps the walk from following links to directories, which could revisit a tree or
    // loop.
    const QFileInfoList subdirectories = directory.entryInfoList(DirectoryFilter, QDir::Name);
    for (const QFileInfo &subdirectory : subdirectories)
        addMatching(QDir(subdirectory.absoluteFilePath()), pattern, base, true);
}

void BackupFileList::add(const QFileInfo &file, const QDir &base)
{
    if (!file.isFile())
        return;
    const QString key = identity(file);
    if (key == m_excluded || m_known.contains(key))
        return;
    m_known.insert(key);
    m_entries.append({file.absoluteFilePath(), base.relativeFilePath(file.absoluteFilePath())});
}
