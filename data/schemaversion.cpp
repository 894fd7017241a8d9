#include "schemaversion.h"

namespace SchemaVersion {

QList<Step> StepStatements(int version)
{
    if (version == 3)
        return {{QStringLiteral("QX_CAR_TABLE"), QStringLiteral("DROP INDEX IF EXISTS QX_CAR_TABLE_CAR_ID")},
                {QStringLiteral("SYS_PROGRAM_TABLE"),
                 QStringLiteral("UPDATE SYS_PROGRAM_TABLE SET VERIFY_RIGHT = '是' WHERE COMPOSE_ID = 1 AND "
                                "PROGRAM_NAME = '车辆资料录入编辑'")}};
    if (version == 4)
        // The date index gives way to one on date and number: the reminder lists' order, and
        // their counts, come from it alone.
        return {{QStringLiteral("QX_CAR_AWAKE_TABLE"), QStringLiteral("DROP INDEX IF EXISTS QX_CAR_AWAKE_TABLE_AWAKE_DATE")}};
    return {};
}

QString BlockingRowsSql(int version)
{
    if (version == 3)
        // Vehicles are named by their number, or by their record key when they have none.
        return QStringLiteral("SELECT CAR_ID, COALESCE(CAR_ORDER_ID, CAR_RECORD_ID) FROM QX_CAR_TABLE WHERE CAR_ID IN "
                              "(SELECT CAR_ID FROM QX_CAR_TABLE WHERE CAR_ID IS NOT NULL GROUP BY CAR_ID HAVING COUNT(*) > 1) "
                              "ORDER BY 1, 2");
    if (version == 4)
        // Reminders are named by their vehicle's plate, or by their vehicle key when the
        // vehicle is gone (or the reminder was made without one).
        return QStringLiteral("SELECT A.AWAKE_ID, COALESCE(C.CAR_ID, A.CAR_RECORD_ID, '') FROM QX_CAR_AWAKE_TABLE A "
                              "LEFT JOIN QX_CAR_TABLE C ON C.CAR_RECORD_ID = A.CAR_RECORD_ID WHERE A.AWAKE_ID IN "
                              "(SELECT AWAKE_ID FROM QX_CAR_AWAKE_TABLE GROUP BY AWAKE_ID HAVING COUNT(*) > 1) "
                              "ORDER BY 1, 2");
    return QString();
}

QString BlockingTable(int version)
{
    if (version == 3)
        return QStringLiteral("QX_CAR_TABLE");
    if (version == 4)
        return QStringLiteral("QX_CAR_AWAKE_TABLE");
    return QString();
}

QString BlockedNotice(int version, const QList<QPair<QString, QString>> &rows)
{
    QStringList lines;
    QString value;
    for (const auto &[conflict, row] : rows) {
        if (lines.isEmpty() || conflict != value) {
            value = conflict;
            lines << conflict + QStringLiteral(": ") + row;
        } else {
            lines.last() += QStringLiteral(", ") + row;
        }
    }
    if (version == 4)
        return QStringLiteral("数据文件中有提醒编号重复的事务提醒,数据文件不能升级到本程序的版本,数据文件没有改变。"
                              "请修改或删除下列事务提醒(提醒编号: 车辆牌号)后重新打开:\n")
            + lines.join(QLatin1Char('\n'));
    return QStringLiteral("数据文件中有车辆牌号重复的车辆,数据文件不能升级到本程序的版本,数据文件没有改变。"
                          "请修改下列车辆的牌号(牌号: 车辆编号)后重新打开:\n")
        + lines.join(QLatin1Char('\n'));
}

QString NewerRefusal(int found)
{
    return QStringLiteral("数据文件的版本(%1)比本程序的版本(%2)新,本程序不能打开,请使用新版本的程序").arg(found).arg(Current);
}

} // namespace SchemaVersion
