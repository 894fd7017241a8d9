/*
 * Keeps named values in an INI file through QSettings, with every key placed under one fixed group
 * by keyOf. Each call opens a fresh QSettings on fileName(), so no state is held between calls,
 * and a set environment variable overrides the standard configuration location. write creates the
 * folder first and tightens the file's mode after syncing. problemWith explains why a value cannot
 * be read by checking, in turn, that the file exists, can be opened, is valid UTF-8 and parses.
 * The free functions wrap the class for screens: ReadSetting and WriteSetting warn on failure,
 * while the alias helpers read silently and trim.
 */
#include "settingsstore.h"

#include "filemodes.h"
#include "messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace {

const QString Group = QStringLiteral("RADARUREDA");

// Prefixes the group, so a name "X" is stored as "RADARUREDA/X".
QString keyOf(const QString &name)
{
    return Group + QLatin1Char('/') + name;
}

} // namespace

QString SettingsStore::fileName()
{
    const QString fromEnvironment = qEnvironmentVariable("RUVELO_SETTINGS");
    // An empty variable counts as unset and falls back to the standard location.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("RADARUREDA/RADARUREDA.ini"));
}

QString SettingsStore::read(const QString &name, bool *ok)
{
    QSettings settings(fileName(), QSettings::IniFormat);
    // `ok` reports only whether the file could be read; a missing key still gives true with empty
    // text.
    const bool readable = settings.status() == QSettings::NoError;
    if (ok)
        *ok = readable;
    return readable ? settings.value(keyOf(name)).toString() : QString();
}

bool SettingsStore::write(const QString &name, const QString &value)
{
    // The folder is made before QSettings opens, so that sync can create the file in a folder that
    // did not exist yet.
    FileModes::makeFolder(QFileInfo(fileName()).absolutePath());
    QSettings settings(fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    settings.setValue(keyOf(name), value);
    settings.sync();
    // Later writes keep the mode of the file they replace.
    tighten();
    // Status is checked after sync so that a failed write to disk returns false.
    return settings.status() == QSettings::NoError;
}

QString SettingsStore::problemWith(const QString &name)
{
    const QString file = fileName();
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("设置文件不存在: %1").arg(file);
    QFile original(file);
    if (!original.open(QIODevice::ReadOnly))
        return QStringLiteral("没有读取设置文件的权限: %1").arg(file);
    // The program writes UTF-8 text; other bytes are damage, even where Qt's reader gets
    // through them.
    const QByteArray bytes = original.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    utf8.decode(bytes);
    // A NUL byte counts as damage even though it is valid UTF-8.
    if (utf8.hasError() || bytes.contains('\0'))
        return QStringLiteral("设置文件已损坏, 不能读取: %1").arg(file);
    // Qt keeps what it parsed of a file per process and tells the format error only once:
    // a private copy is parsed afresh.
    QTemporaryFile copy;
    // The copy must be flushed before QSettings reopens it by name, or it would parse a partly
    // written file.
    if (!copy.open() || copy.write(bytes) < 0 || !copy.flush())
        return QStringLiteral("不能读取设置文件: %1").arg(file);
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    switch (settings.status()) {
    case QSettings::AccessError: return QStringLiteral("没有读取设置文件的权限: %1").arg(file);
    case QSettings::FormatError: return QStringLiteral("设置文件已损坏, 不能读取: %1").arg(file);
    case QSettings::NoError: break;
    }
    // A value of only whitespace counts as missing, the same rule AliasExists uses.
    if (settings.value(keyOf(name)).toString().trimmed().isEmpty())
        return QStringLiteral("设置文件中没有 %1 的设置: %2").arg(name, file);
    return QString();
}

void SettingsStore::tighten()
{
    // Only an existing, writable regular file is passed on, so tightening never creates the file.
    if (QFileInfo(fileName()).isFile() && QFileInfo(fileName()).isWritable())
        FileModes::applyTo(fileName());
}

bool SettingsStore::remove(const QString &name)
{
    QSettings settings(fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    settings.remove(keyOf(name));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsStore::contains(const QString &name)
{
    QSettings settings(fileName(), QSettings::IniFormat);
    // An unreadable file gives false even if the key is in it.
    return settings.status() == QSettings::NoError && settings.contains(keyOf(name));
}

QString ReadSetting(const QString &name)
{
    bool ok = false;
    const QString value = SettingsStore::read(name, &ok);
    if (!ok)
        ShowWarning(QStringLiteral("注册表打开错误"));
    return value;
}

void WriteSetting(const QString &name, const QString &value)
{
    if (!SettingsStore::write(name, value))
        ShowWarning(QStringLiteral("注册表打开错误"));
}

QString ReadIntSetting(const QString &name)
{
    const QString value = ReadSetting(name);
    bool ok = false;
    // " 42 " gives "42", while "4x" gives empty text; a store error has already warned inside
    // ReadSetting.
    value.trimmed().toInt(&ok);
    return ok ? value.trimmed() : QString();
}

bool AliasExists(const QString &alias)
{
    // Reads without a warning; a whitespace-only value means the alias is not configured.
    return !SettingsStore::read(alias).trimmed().isEmpty();
}

QString GetAliasPath(const QString &alias)
{
    const QString path = SettingsStore::read(alias).trimmed();
    // A server link is returned only trimmed, because cleanPath would collapse the "//" after the
    // scheme; a path such as "a/./b/" becomes "a/b".
    if (path.isEmpty() || path.contains(QLatin1String("://")))
        return path;  // empty, or a server URL
    return QDir::cleanPath(path);
}
