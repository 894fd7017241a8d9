#pragma once

#include "tfieldsdata.h"
#include "treetable.h"

#include <QList>
#include <QString>
#include <functional>

class TStatisticsForm;

// One summed column of a statistics screen: its field (the output alias the sort orders
// name), grid caption and the SQL that sums it. Every sum is COALESCE(SUM(...),0), so that a
// group whose rows leave a column empty shows 0, never NULL.
struct StatisticsAmount
{
    QString field;
    QString caption;
    QString expression;  // empty: COALESCE(SUM(A.field),0)

    QString selectTerm() const;
};

// A sort order of the chooser: its caption and tail, where %1 stands for the grouping's
// column (A.WORK_TYPE_ID, A.COMPANY_ID, B.CAR_ID...).
struct StatisticsSort
{
    QString caption;  // empty for the first option: it names the grouping
    QString tail;
};

// What makes one statistics screen: its subject table and category tree, the summed columns,
// the sort orders, the find fields and pop-ups and the printed report.
struct StatisticsSetup
{
    QString objectName;      // "CarWorkQueryForm"
    QString windowCaption;   // "车辆工作任务统计报表窗口"
    QString programName;     // "车辆工作任务统计报表"
    QString table;           // entries, read as alias A
    TreeTable tree;          // the category tree; its name column is the category grouping's first column
    QString categoryWord;    // the root's caption, the category column's heading
    QString categorySortCaption;  // "按任务类别排序"
    QList<StatisticsAmount> amounts;
    QList<StatisticsSort> sorts;  // the first with an empty caption
    QString emptyCondition;  // matches no entry: the groupings' empty placeholders
    QString vehicleCondition;  // added to the vehicle grouping's join (empty: none)
    QString findCaption;
    TFieldsDataArray findFields;
    QString noNodeMessage;   // find without a selected category
    QString reportTitle;
    bool reportLandscape = false;  // many summed columns: the report goes across the page
    QString categoryRadioCaption = QStringLiteral("按帐款类别统计");
    // The chart: the summed columns drawn (empty: all) and the entry's date column that the
    // monthly trend counts by (empty: no trend from the entries).
    QStringList chartFields;
    QString dateColumn;
    // The find dialog's pop-ups by field name (Caption/FindKind as in the find fields).
    std::function<void(TStatisticsForm &screen, QString &value, QString &result, const QString &fieldName)> findPopup;
};

// A find field: written with the alias "A" (unless `column` is a whole column text, as the
// plate's sub-select), DataKind `dataKind`, FindKind `findKind`; `choices` ("已完工;未完工")
// for the kind "B".
TFieldsData StatisticsFindField(const QString &caption, const QString &column, const QString &findKind,
                                const QString &dataKind = QStringLiteral("C"), const QString &choices = QString());
// The plate entry "车辆牌号" (kind "LS"): a sub-select on the vehicles by plate.
TFieldsData StatisticsPlateFindField();
