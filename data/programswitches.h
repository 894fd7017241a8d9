#pragma once

#include <QString>

// The names of the program's parameters (rows of SYS_ID_TABLE, read with ReadParameter and
// ReadSwitch) and of its settings (the settings store, read with ReadSetting), named once so
// that screens never spell them.
namespace ParameterName {
inline const QString CarNumbering = QStringLiteral("车辆编号");        // vehicle numbers drawn
inline const QString WorkNumbering = QStringLiteral("任务编号");       // task numbers drawn
inline const QString RepairNumbering = QStringLiteral("维修编号");     // repair numbers drawn
inline const QString EmployeeNumbering = QStringLiteral("员工编号");   // employee numbers drawn
inline const QString RemindersAtStartUp = QStringLiteral("启动事务提醒");
inline const QString NoBackupAtStartUp = QStringLiteral("不自动数据备份");
inline const QString CarDisplayMode = QStringLiteral("车辆显示方式");   // "2": by department
} // namespace ParameterName

namespace SettingName {
inline const QString InputMethod = QStringLiteral("RuveloImes");
inline const QString BackgroundColour = QStringLiteral("RuveloColor");
inline const QString BackgroundPicture = QStringLiteral("QXBank");
inline const QString WorkPayLayout = QStringLiteral("RepWorkPay");    // receipts/payments paper
} // namespace SettingName
