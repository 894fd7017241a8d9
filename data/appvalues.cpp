#include "appvalues.h"

#include <QDate>

AppValues &App()
{
    static AppValues values;
    return values;
}

void RefreshWorkingDate()
{
    App().TodayText = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
