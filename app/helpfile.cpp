/*
 * Opens a help file after checking that it is a regular file, warning on each failure.
 */
#include "helpfile.h"

#include "messageservice.h"

#include <QFileInfo>

void OpenHelpFile(const QString &file)
{
    if (!QFileInfo(file).isFile()) {
        ShowWarning(QStringLiteral("帮助文件不存在"));
        return;
    }
    if (!MessageService::current().openWithDefaultApplication(file, nullptr))
        ShowWarning(QStringLiteral("帮助文件不能打开"));
}
