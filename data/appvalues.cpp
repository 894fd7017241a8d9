/*
 * Keeps one AppValues for the process, built on first use, and reads its working-date text back as
 * a date.
 */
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

QDate WorkingDate()
{
    const QDate date = QDate::fromString(App().TodayText, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date : QDate::currentDate();
}
