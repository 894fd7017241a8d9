#include "vehiclerecordfields.h"

#include "tqxquery.h"

void SetUpVehicleRecordChecks(TQXQuery &query, const QString &keyHead, const QString &keyColumn, const QString &numberColumn,
                              const QString &numberMessage, bool onScreen, QObject *plateBox)
{
    const auto unique = [&keyHead](const QString &column, const QString &message) {
        TCheckData check;
        check.SqlHead = keyHead;
        check.Items = {TCheckItem{.FieldName = column, .ColumnName = column}};
        check.Message = message;
        check.Unique = true;
        // Only a check whose trigger is a field of the query runs; it names the column to
        // focus and, for a drawn number taken meanwhile, to draw anew.
        check.TriggerField = column;
        return check;
    };
    TCheckDataArray checks{unique(keyColumn, QStringLiteral("纪录编号重复"))};
    if (onScreen) {
        TCheckData plate;
        plate.SqlHead = QStringLiteral("SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE ");
        plate.Items = {TCheckItem{.FieldName = QStringLiteral("CAR_ID"), .ColumnName = QStringLiteral("CAR_ID")}};
        plate.TriggerField = QStringLiteral("CAR_ID");
        plate.FillFields = QStringLiteral("CAR_RECORD_ID");
        plate.SkipIfEmpty = true;
        plate.Message = QStringLiteral("错误的车牌号码,车辆数据库里没有该牌号的车辆");
        plate.FocusControl = plateBox;
        checks.append(plate);
        // A typed plate stands for the vehicle: the plate check fills CAR_RECORD_ID.
        for (TFieldsData &field : query.FieldsData) {
            if (field.FieldName == QLatin1String("CAR_RECORD_ID"))
                field.FocusControl = plateBox;
        }
    }
    checks.append(unique(numberColumn, numberMessage));
    query.CheckData = checks;
}
