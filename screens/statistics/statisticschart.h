#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractItemModel;
class QChart;
class QChartView;
class QCheckBox;
class QPushButton;
class QTabWidget;

// One month of a trend: its figures in the order of the trend's captions.
struct StatisticsChartMonth
{
    int year = 0;
    int month = 0;
    QList<double> values;
};

// The chart pane of a statistics screen: "分组图", bars per group (the rows of the grouping
// shown, in their order) for each charted amount column, and "月度趋势", a line per charted
// amount over the months. "存为图片" saves the chart on view as PNG; "连图打印" prints both
// charts after the report. Labels use the screens' CJK font.
class StatisticsChart : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsChart(QWidget *parent = nullptr);

    QTabWidget *const Pages;
    QChartView *const GroupView;
    QChartView *const TrendView;
    QCheckBox *const PrintWithReport;
    QPushButton *const SaveButton;

    // Bars for every row of `rows`: named by `nameField` (an empty name reads "无"), one bar
    // set per field of `fields` captioned by `captions`.
    void ShowGroups(QAbstractItemModel &rows, const QString &nameField, const QStringList &fields, const QStringList &captions);
    // A line per caption over `months`, every month from the first to the last given (months
    // without figures at 0); `first`/`last` widen that span when valid.
    void ShowTrend(const QList<StatisticsChartMonth> &months, const QStringList &captions, int firstYear = 0, int firstMonth = 0,
                   int lastYear = 0, int lastMonth = 0);
    void Clear();

    bool TrendShown() const;
    // What the charts show, for the screens and their tests: groups and their bar values,
    // months and their points.
    QStringList GroupNames() const;
    QList<double> GroupValues(int set) const;
    QStringList MonthNames() const;
    QList<double> MonthValues(int line) const;

    // Both charts laid out at `size` and drawn at twice its pixels, for printing.
    QList<QImage> Pictures(const QSize &size = QSize(1000, 400));
    // The chart on view as PNG; false when it could not be written.
    bool SavePicture(const QString &fileName);

signals:
    // The trend page came into view.
    void trendShown();

private:
    QImage picture(QChartView *view, const QSize &size);
    void save();
    void resetChart(QChart *chart);

    QStringList m_groupNames;
    QList<QList<double>> m_groupValues;
    QStringList m_monthNames;
    QList<QList<double>> m_monthValues;
};
