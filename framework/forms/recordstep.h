#pragma once

#include <QString>

class QWidget;
class TQXDataset;

// What a screen says when a page change, a close or another command would lose the record
// being added or edited.
inline const QString UnsavedRecordRefusal = QStringLiteral("必须先保存或取消新增的数据或修改后的数据");

// The prior or next record of a screen's list, with the warning at either end
// ("已到第一个纪录", "已到最后一个纪录").
void StepToPrior(QWidget *screen, TQXDataset &data);
void StepToNext(QWidget *screen, TQXDataset &data);
