#pragma once

#include <QString>
#include <functional>

// Opens a help file; the program passes OpenHelpFile, tests pass a recorder.
using HelpOpener = std::function<void(const QString &file)>;

// Opens the file with the desktop's default viewer through the message service; warns
// "帮助文件不存在" when it is missing and "帮助文件不能打开" when it could not be opened.
void OpenHelpFile(const QString &file);
