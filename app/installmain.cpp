#include "commandline.h"
#include "installation.h"
#include "databaseengine.h"
#include "postgresengine.h"
#include "settingsstore.h"
#include "sqliteengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

// Sets up the data directory with its database and records the alias RuveloLink.
// Usage: ruvelo-install [DATA_DIRECTORY | postgresql://user:password@host:port/database].
// Without an argument an alias that already points at a database is kept; otherwise the
// user's data location is set up. A server database gets its tables when it has none.
int main(int argc, char *argv[])
{
    if (const auto answered = AnswerCommandLine(argc, argv, "ruvelo-install",
            "用法: ruvelo-install [数据目录 | postgresql://用户:密码@主机:端口/数据库]\n"
            "建立路威车辆管理系统的数据库 (含初始数据), 并把它记为 RuveloLink。\n"
            "不给参数时: 已有的数据库保持不变, 否则建立在用户的数据目录中。\n"
            "\n"
            "  -h, --help       显示本帮助并退出\n"
            "  -v, --version    显示版本并退出\n"))
        return *answered;

    QCoreApplication app(argc, argv);
    QString dataDir = app.arguments().value(1);
    const QString current = GetAliasPath(MainAliasName);
    if (dataDir.isEmpty() && AliasExists(MainAliasName)
        && (PostgresEngine::isServerAlias(current) || QFileInfo::exists(SqliteEngine::filePath(current)))) {
        std::printf("RuveloLink -> %s\n", qPrintable(GetAliasPath(MainAliasName)));
        return 0;
    }
    if (dataDir.isEmpty())
        dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("ruvelo/data"));
    QString error;
    if (!Installation::install(dataDir, &error)) {
        std::fprintf(stderr, "ruvelo-install: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("RuveloLink -> %s (settings: %s)\n", qPrintable(GetAliasPath(MainAliasName)), qPrintable(SettingsStore::fileName()));
    return 0;
}
