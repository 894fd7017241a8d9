#pragma once

#include "tcheckdata.h"
#include "tfieldsdata.h"

class QObject;
class TQXQuery;

// One column definition of a vehicle's record (work task, repair) as its field table lists
// it: the screen's view joins the vehicle as "B" and names each column's alias, the vehicle
// page's view reads the record's table alone.
struct VehicleRecordColumn
{
    const char *field;
    const char *caption;
    const char *dataKind = "C";
    bool required = false;
    bool visible = true;
    const char *footer = "";
    const char *findKind = "";
    const char *alias = "A";
    const char *keyField = "";
    int width = 0;

    // The column's definition; `withAlias` for the screen's joined statement.
    TFieldsData definition(bool withAlias) const
    {
        TFieldsData data{.FieldName = QLatin1String(field), .Caption = QString::fromUtf8(caption), .Width = width,
                         .Footer = QString::fromUtf8(footer), .DataKind = QLatin1String(dataKind),
                         .KeyField = QString::fromUtf8(keyField), .FindKind = QLatin1String(findKind),
                         .Required = required, .Visible = visible};
        if (withAlias)
            data.TableAlias = QLatin1String(alias);
        return data;
    }
};

// The checks a vehicle's record runs on save: its key (`keyColumn`) unique, with `onScreen`
// the typed plate found in the register (filling CAR_RECORD_ID, the plate box focused on a
// refusal), and its number (`numberColumn`) unique. `keyHead` is the statement the unique
// checks begin with.
void SetUpVehicleRecordChecks(TQXQuery &query, const QString &keyHead, const QString &keyColumn, const QString &numberColumn,
                              const QString &numberMessage, bool onScreen, QObject *plateBox);
