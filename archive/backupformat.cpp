/*
 * Derives the three-digit suffix and the file name of each volume of a multi-volume archive.
 */
#include "backupformat.h"

#include <algorithm>

namespace BackupFormat {

QString volumeSuffix(int number)
{
    return (QStringLiteral("00") + QString::number(number)).right(3);
}

QString volumeFileName(const QString &archive, int number)
{
    // A dot inside a directory name is ignored: "a.b/backup" with volume 2 gives "a.b/backup.002".
    const qsizetype nameStart = std::max(archive.lastIndexOf(QLatin1Char('/')), archive.lastIndexOf(QLatin1Char('\\'))) + 1;
    qsizetype dot = archive.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart)
        dot = archive.size();
    return archive.left(dot) + QLatin1Char('.') + volumeSuffix(number);
}

} // namespace BackupFormat
