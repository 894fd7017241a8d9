/*
 * Moves a dataset one record back or forward and warns on the given screen when the move reaches
 * the start or the end.
 */
#include "recordstep.h"

#include <QWidget>

#include "messageservice.h"
#include "tqxdataset.h"

#include <QWidget>

void StepToPrior(QWidget *screen, TQXDataset &data)
{
    data.prior();
    if (data.bof())
        ShowWarningFor(screen, QStringLiteral("已到第一个纪录"));
}

void StepToNext(QWidget *screen, TQXDataset &data)
{
    data.next();
    if (data.eof())
        ShowWarningFor(screen, QStringLiteral("已到最后一个纪录"));
}
