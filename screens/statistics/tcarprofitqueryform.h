#pragma once

#include "tstatisticsform.h"

#include <QDate>

class QDateEdit;

// "车辆收益统计报表窗口": what each vehicle earned and cost within a date range (ProfitStatement)
// totalled per vehicle category, department or vehicle, within the vehicle category selected
// in the tree and the last search over the vehicles' figures. The range is given below the
// grids; a new range runs the grouping shown again with its sort order kept.
class TCarProfitQueryForm final : public TStatisticsForm
{
    Q_OBJECT

public:
    explicit TCarProfitQueryForm(QWidget *owner = nullptr);

    static StatisticsSetup Configuration();

    QDateEdit *const DateFrom;
    QDateEdit *const DateTo;

    // The range the results are for (both days included).
    QDate From() const { return m_from; }
    QDate To() const { return m_to; }

    QString TrendStatement() const override;

protected:
    QString EntrySource() const override;
    QString PlaceholderSource() const override;
    void TrendSpan(int &firstYear, int &firstMonth, int &lastYear, int &lastMonth) const override;

private:
    // Takes the dates typed when they differ from the range shown.
    void TakeRange();
    QString vehicleCondition() const;

    QDate m_from;
    QDate m_to;
};
