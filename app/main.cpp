/*
 * Starts the main program: answers --help and --version, installs the Chinese Qt translation and
 * the widget message service, and runs the sign-on through ProgramStart, entering the event loop
 * only when a user signed on.
 */
#include "commandline.h"
#include "guardedapplication.h"
#include "lockwaitindicator.h"
#include "programstart.h"
#include "widgetmessageservice.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char Usage[] =
    "用法: ruvelo [选项]\n"
    "路威车辆管理系统: 车辆资料、工作任务、维修、收支、事务提醒与统计报表。\n"
    "\n"
    "选项:\n"
    "  -h, --help       显示本帮助并退出\n"
    "  -v, --version    显示版本并退出\n"
    "\n"
    "环境变量:\n"
    "  RUVELO_SETTINGS  使用另一个设置文件 (默认 ~/.config/RADARUREDA/RADARUREDA.ini)\n"
    "\n"
    "数据目录由 ruvelo-install 建立; 第一次启动时程序也会建立它。\n";

} // namespace

int main(int argc, char *argv[])
{
    // Checked before GuardedApplication is made, so help and version need no display.
    if (const auto answered = AnswerCommandLine(argc, argv, "ruvelo", Usage))
        return *answered;

    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVELO_VERSION));

    // The standard dialogs and context menus in Chinese, when Qt's translation is installed.
    QTranslator qtTranslation;
    // Looks for qtbase plus "_" plus the Chinese (China) locale name in Qt's translation
    // directory; without that file the standard texts stay untranslated.
    if (qtTranslation.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslation);

    // Installed before ProgramStart runs and removed before main returns, so the service pointer
    // never outlives the object.
    WidgetMessageService messages;
    MessageService::install(&messages);
    LockWaitIndicator lockWait;

    ProgramStart start;
    int result = 0;
    switch (start.run()) {
    // Only a signed-on start enters the event loop; Ended exits with 0 and Failed with 1.
    case ProgramStart::Outcome::SignedOn: result = QCoreApplication::exec(); break;
    case ProgramStart::Outcome::Ended: result = 0; break;
    case ProgramStart::Outcome::Failed: result = 1; break;
    }
    MessageService::install(nullptr);
    return result;
}
