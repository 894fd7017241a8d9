/*
 * Helpers for statistics setups: the SQL select term of a summed column, and find-field entries.
 */
#include "statisticssetup.h"

QString StatisticsAmount::selectTerm() const
{
    // With no expression, WORK_MONEY becomes "COALESCE(SUM(A.WORK_MONEY),0) AS WORK_MONEY". A
    // given expression is used as is and aliased to the field.
    const QString sum = expression.isEmpty() ? QStringLiteral("COALESCE(SUM(A.%1),0)").arg(field) : expression;
    return sum + QStringLiteral(" AS ") + field;
}

TFieldsData StatisticsFindField(const QString &caption, const QString &column, const QString &findKind,
                                const QString &dataKind, const QString &choices)
{
    TFieldsData entry;
    entry.FieldName = column;
    entry.Caption = caption;
    entry.DataKind = dataKind;
    entry.KeyField = choices;
    entry.TableAlias = QStringLiteral("A");
    entry.FindKind = findKind;
    return entry;
}

TFieldsData StatisticsPlateFindField()
{
    TFieldsData entry = StatisticsFindField(QStringLiteral("车辆牌号"),
                                            QStringLiteral("A.CAR_RECORD_ID IN(SELECT CAR_RECORD_ID FROM QX_CAR_TABLE WHERE CAR_ID "),
                                            QStringLiteral("LS"));
    // The plate column already holds a whole condition text naming A, so no alias is put in front
    // of it.
    entry.TableAlias.clear();
    return entry;
}
