#include "commandline.h"
#include "installation.h"
#include "databaseengine.h"
#include "passwordfile.h"
#include "postgresengine.h"
#include "serverlink.h"
#include "settingsstore.h"
#include "sqliteengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from standard input; the typed characters are not shown when it is a
// terminal.
QString readHidden()
{
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    return QString::fromLocal8Bit(line.c_str());
}

// What an alias may be shown as: a server link never with its password.
QString shown(const QString &alias)
{
    return PostgresEngine::isServerAlias(alias) ? ServerLink(alias).withoutPassword() : alias;
}

} // namespace

// Sets up the data directory with its database and records the alias RuveloLink.
// Usage: ruvelo-install [--password] [DATA_DIRECTORY | postgresql://user@host:port/database?...].
// Without an argument an alias that already points at a database is kept; otherwise the
// user's data location is set up. A server database gets its tables when it has none.
int main(int argc, char *argv[])
{
    if (const auto answered = AnswerCommandLine(argc, argv, "ruvelo-install",
            "用法: ruvelo-install [--password] [数据目录 | postgresql://用户@主机:端口/数据库[?参数=值&...]]\n"
            "建立路威车辆管理系统的数据库 (含初始数据), 并把它记为 RuveloLink。\n"
            "不给参数时: 已有的数据库保持不变, 否则建立在用户的数据目录中。\n"
            "服务器的口令不能写在命令行上: 它从 libpq 的口令文件 (~/.pgpass)、环境变量 PGPASSWORD\n"
            "或服务文件中取得。\n"
            "\n"
            "  --password       询问数据库用户的口令 (不显示), 把它登记在口令文件中\n"
            "  -h, --help       显示本帮助并退出\n"
            "  -v, --version    显示版本并退出\n"))
        return *answered;

    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool askPassword = arguments.removeAll(QStringLiteral("--password")) > 0;
    QString dataDir = arguments.value(0);
    const bool server = PostgresEngine::isServerAlias(dataDir);
    if (server) {
        const ServerLink link(dataDir);
        if (!link.isValid()) {
            std::fprintf(stderr, "ruvelo-install: %s\n", qPrintable(link.problem()));
            return 2;
        }
        // Every account on the machine can read a command line.
        if (link.hasPassword()) {
            std::fprintf(stderr, "ruvelo-install: 命令行上不能给出口令 (其它用户用 ps 能看到): %s\n"
                                 "请去掉链接中的口令, 用 --password 输入, 或者把它登记在口令文件 ~/.pgpass 中。\n",
                         qPrintable(link.withoutPassword()));
            return 2;
        }
        if (askPassword) {
            std::fprintf(stderr, "用户 %s 在数据库 %s 上的口令: ", qPrintable(link.user()), qPrintable(link.place()));
            std::fflush(stderr);
            QString error;
            if (!PasswordFile::store(link, readHidden(), &error)) {
                std::fprintf(stderr, "ruvelo-install: %s\n", qPrintable(error));
                return 1;
            }
            std::printf("口令已登记在 %s\n", qPrintable(PasswordFile::path(link)));
        }
    } else if (askPassword) {
        std::fprintf(stderr, "ruvelo-install: --password 只用于数据库服务器的链接 (postgresql://...)\n");
        return 2;
    }
    const QString current = GetAliasPath(MainAliasName);
    if (dataDir.isEmpty() && AliasExists(MainAliasName)
        && (PostgresEngine::isServerAlias(current) || QFileInfo::exists(SqliteEngine::filePath(current)))) {
        std::printf("RuveloLink -> %s\n", qPrintable(shown(current)));
        return 0;
    }
    if (dataDir.isEmpty())
        dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("ruvelo/data"));
    QString error;
    if (!Installation::install(dataDir, &error)) {
        std::fprintf(stderr, "ruvelo-install: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("RuveloLink -> %s (settings: %s)\n", qPrintable(shown(GetAliasPath(MainAliasName))), qPrintable(SettingsStore::fileName()));
    return 0;
}
