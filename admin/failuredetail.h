#pragma once

class QObject;

// Shows why a maintenance command failed, before the command shows its own failure text
// ("数据备份失败", "备份的数据库文件恢复失败", ...). Call inside a catch block. An engine
// failure is shown as the failure handler words it (the engine's own text only among the
// technical details), a failure of the program by its Chinese text alone; a cancelled
// operation shows nothing.
void ShowFailureDetail(QObject *owner);
