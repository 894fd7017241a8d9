#include "installation.h"

#include "apperror.h"
#include "databaseengine.h"
#include "schemadefinition.h"
#include "settingsstore.h"
#include "engineerror.h"
#include "passwordfile.h"
#include "postgresengine.h"
#include "serverlink.h"
#include "sqliteengine.h"
#include "sqlitefilecheck.h"
#include "sqliteschemaupgrade.h"
#include "filemodes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace {

// The folder in the target folder that a database is built in before it is put in place.
const QString BuildFolder = QStringLiteral(".ruvelo-install");

// Gives the built file the database's name unless a file of that name appeared meanwhile:
// a hard link where the file system has them; elsewhere (vfat, some network shares) a rename
// after checking again that the name is free.
bool putInPlace(const QString &built, const QString &path)
{
    const QByteArray from = QFile::encodeName(built);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    return !QFileInfo::exists(path) && ::rename(from.constData(), to.constData()) == 0;
}

bool flushToDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

// Moves a database file that was never made complete (with its journals) out of the way
// under a name of its own; it is kept, never deleted. Returns the new name.
QString moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString aside = path + QStringLiteral(".unfinished-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unfinished-%1-%2").arg(stamp).arg(n);
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    }
    if (!QFile::rename(path, aside))
        throw EngineError(EngineCondition::Other, QStringLiteral("Cannot move %1 aside").arg(path))
            .explain(QStringLiteral("不能把没有建成的数据文件移开: %1").arg(path));
    return aside;
}

} // namespace

void Installation::createDatabase(const QString &dataDir)
{
    const QString path = SqliteEngine::filePath(dataDir);
    if (QFileInfo::exists(path))
        throw EngineError(EngineCondition::Other, QStringLiteral("The database file already exists: %1").arg(path));
    if (!FileModes::makeFolder(dataDir))
        throw EngineError(EngineCondition::OpenFailed, QStringLiteral("Cannot create the directory %1").arg(dataDir))
            .explain(QStringLiteral("不能建立数据目录: %1").arg(dataDir));
    // The database is built in a folder of its own and appears under its name only once
    // every table and shipped row is in: an install that is stopped leaves no file that
    // passes for a database. What an earlier stopped install left there is its own.
    QDir build(QDir(dataDir).filePath(BuildFolder));
    build.removeRecursively();
    try {
        SqliteEngine::createFile(build.path());
        {
            SqliteEngine engine(QStringLiteral("install:") + dataDir, build.path());
            engine.openCreated();
            {
                DatabaseEngine::Transaction transaction(engine);
                for (const QString &statement : SchemaDefinition::shipped().sqliteStatements())
                    engine.run(statement);
                engine.run(QStringLiteral("PRAGMA user_version=%1").arg(SqliteSchemaUpgrade::CurrentVersion));
                for (const QString &statement : SchemaDefinition::shippedRows())
                    engine.run(statement);
                transaction.commit();
            }
            engine.disconnect();
        }
        const SqliteFileCheck::Result made = SqliteFileCheck::check(build.path());
        if (!made.usable())
            throw EngineError(EngineCondition::Other, made.detail).explain(made.explanation);
        const QString built = SqliteEngine::filePath(build.path());
        // A link cannot replace a file that appeared meanwhile; the built file is complete
        // on disk before its name is.
        if (!flushToDisk(built) || !putInPlace(built, path))
            throw EngineError(EngineCondition::Other, QStringLiteral("Cannot put the database in place: %1").arg(path))
                .explain(QStringLiteral("不能把建好的数据库放到数据目录中: %1").arg(path));
        FileModes::applyTo(path);
        flushToDisk(dataDir);
    } catch (...) {
        build.removeRecursively();
        throw;
    }
    build.removeRecursively();
}

Installation::ServerSetUp Installation::setUpServerDatabase(const QString &url)
{
    PostgresEngine engine(QStringLiteral("install:") + url, url, PostgresEngine::Use::Administration);
    ServerSetUp outcome = ServerSetUp::Made;
    {
        // Installers that run at once take turns: the second one finds the first one's tables.
        DatabaseEngine::Transaction transaction(engine);
        engine.run(QStringLiteral("SELECT pg_advisory_xact_lock(727273)"));
        QStringList foreign = engine.tableNames();
        if (!foreign.isEmpty()) {
            // A database of the program (of this or an earlier version, which the program
            // upgrades) holds nothing but the program's tables.
            for (const SchemaTable &table : SchemaDefinition::shipped().tables())
                foreign.removeAll(table.name.toUpper());
            if (!foreign.isEmpty()) {
                const ServerLink link(url);
                const QString named = foreign.mid(0, 5).join(QStringLiteral(", "))
                        + (foreign.size() > 5 ? QStringLiteral(" 等 %1 个表").arg(foreign.size()) : QString());
                throw EngineError(EngineCondition::Other, QStringLiteral("The database already has tables: %1").arg(link.database()))
                    .explain(QStringLiteral("数据库 %1 (服务器 %2 端口 %3) 中已经有不是本系统建立的数据表 (%4), 没有改动它: "
                                            "请给本系统一个空的数据库。")
                                 .arg(link.database(), link.host(), link.port(), named));
            }
            outcome = ServerSetUp::AlreadyThere;
        } else {
            for (const QString &statement : PostgresEngine::schemaStatements())
                engine.run(statement);
            for (const QString &statement : SchemaDefinition::shippedRows())
                engine.run(statement);
        }
        transaction.commit();
    }
    engine.disconnect();
    return outcome;
}

void Installation::createServerDatabase(const QString &url)
{
    if (setUpServerDatabase(url) == ServerSetUp::AlreadyThere)
        throw EngineError(EngineCondition::Other, QStringLiteral("The database already has tables: %1").arg(ServerLink(url).database()));
}

bool Installation::install(const QString &dataDir, QString *error)
{
    const bool server = PostgresEngine::isServerAlias(dataDir);
    QString dir = server ? dataDir : QDir(dataDir).absolutePath();
    try {
        if (server) {
            const ServerLink link(dir);
            if (!link.isValid()) {
                if (error)
                    *error = link.problem();
                return false;
            }
            // The password goes to the user's password file, never into the settings file.
            if (link.hasPassword() && !PasswordFile::store(link, link.password(), error))
                return false;
            dir = link.withoutPassword();
            setUpServerDatabase(dir);
        } else {
            const SqliteFileCheck::Result found = SqliteFileCheck::check(dir);
            switch (found.finding) {
            case SqliteFileCheck::Finding::Usable:
                break;
            case SqliteFileCheck::Finding::Empty:
            case SqliteFileCheck::Finding::NoTables:
                // Made by an install that did not finish: finish the job.
                moveAside(SqliteEngine::filePath(dir));
                createDatabase(dir);
                break;
            case SqliteFileCheck::Finding::FolderMissing:
            case SqliteFileCheck::Finding::FileMissing:
                createDatabase(dir);
                break;
            default:
                if (error)
                    *error = found.explanation;
                return false;
            }
            FileModes::tightenFolder(dir);
        }
    } catch (const AppError &failure) {
        const auto *engine = dynamic_cast<const EngineError *>(&failure);
        if (error)
            *error = engine && !engine->explanation().isEmpty() ? engine->explanation() : failure.message();
        return false;
    }
    if (!SettingsStore::write(MainAliasName, dir)) {
        if (error)
            *error = QStringLiteral("Cannot write %1").arg(SettingsStore::fileName());
        return false;
    }
    return true;
}
