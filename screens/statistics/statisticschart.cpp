/*
 * Builds the statistics chart pane: a tab strip at the bottom with a bar chart of groups and a
 * line chart of months, plus a print check box and a save button. ShowGroups reads every row of a
 * model, names each group and turns each charted field's text into an amount. ShowTrend lays
 * months on a continuous index, year*12+month-1, and fills gaps with 0. Both keep what they plot
 * in members for the accessors, and both empty the chart through resetChart before drawing.
 * picture renders a chart off screen at a requested size; Pictures and SavePicture build on it,
 * and save writes the PNG.
 */
#include "statisticschart.h"

#include "cjkfont.h"
#include "messageservice.h"
#include "modelfields.h"
#include "moneycents.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// Beyond this many groups the names under the bars would overlap: they are left off.
constexpr int MaxNamedGroups = 40;

// Money text to a plotted number through whole cents: text parsing to 1234 cents plots as 12.34.
// Text that does not parse plots as 0, so one bad cell does not stop the chart.
double amountOf(const QString &text)
{
    const std::optional<MoneyCents> value = MoneyCents::parse(text);
    return value ? double(value->cents()) / 100 : 0.0;
}

// Each view gets its own fresh QChart, which the QChartView takes ownership of. The legend sits on
// top, and the corners and margins are kept small so the plot fills the page.
QChartView *newView(QWidget *parent)
{
    auto *chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(CjkFont(QStringLiteral("宋体"), 9));
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// The range always takes in 0, so bars grow from the baseline. For example, low 50 and high 300
// give 0..300, and low -20 and high 80 give -20..80.
QValueAxis *valueAxis(double low, double high)
{
    auto *axis = new QValueAxis;
    axis->setLabelsFont(CjkFont(QStringLiteral("宋体"), 8));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // Nothing but zeros: a scale of 0 to 10 rather than one of fractions.
    axis->setRange(qMin(low, 0.0), qMax(high, 0.0) == qMin(low, 0.0) ? 10.0 : qMax(high, 0.0));
    // Widens the ends to round tick values, so a top of 287 may show as a larger round number.
    axis->applyNiceNumbers();
    return axis;
}

// With labelled false the names are hidden, but one category is still kept per group, so the bars
// stay in their slots.
QBarCategoryAxis *categoryAxis(const QStringList &names, bool labelled)
{
    auto *axis = new QBarCategoryAxis;
    axis->setLabelsFont(CjkFont(QStringLiteral("宋体"), 8));
    axis->append(names);
    axis->setLabelsVisible(labelled);
    axis->setGridLineVisible(false);
    return axis;
}

} // namespace

// The object names let screens and tests find each part. The two buttons take no focus, so
// clicking them leaves the keyboard focus where it was.
StatisticsChart::StatisticsChart(QWidget *parent)
    : QWidget(parent),
      Pages(new QTabWidget(this)),
      GroupView(newView(Pages)),
      TrendView(newView(Pages)),
      PrintWithReport(new QCheckBox(QStringLiteral("连图打印"), this)),
      SaveButton(new QPushButton(QStringLiteral("存为图片"), this))
{
    setObjectName(QStringLiteral("StatisticsChart"));
    Pages->setObjectName(QStringLiteral("ChartPages"));
    GroupView->setObjectName(QStringLiteral("GroupChart"));
    TrendView->setObjectName(QStringLiteral("TrendChart"));
    PrintWithReport->setObjectName(QStringLiteral("PrintWithReport"));
    SaveButton->setObjectName(QStringLiteral("SaveChart"));
    SaveButton->setFocusPolicy(Qt::NoFocus);
    PrintWithReport->setFocusPolicy(Qt::NoFocus);
    Pages->setTabPosition(QTabWidget::South);
    Pages->addTab(GroupView, QStringLiteral("分组图"));
    Pages->addTab(TrendView, QStringLiteral("月度趋势"));
    Pages->setFont(CjkFont(QStringLiteral("宋体"), 9));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrintWithReport);
    buttons->addWidget(SaveButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    connect(SaveButton, &QPushButton::clicked, this, &StatisticsChart::save);
    // Fires only when the page that became current is the trend page; going back to the groups
    // emits nothing.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        if (TrendShown())
            emit trendShown();
    });
}

// removeAllSeries deletes the series. removeAxis only detaches an axis and hands it back, so each
// axis is deleted here; without that, every redraw would leave the old axes behind. axes() returns
// a copy, so removing while looping is fine.
void StatisticsChart::resetChart(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void StatisticsChart::ShowGroups(QAbstractItemModel &rows, const QString &nameField, const QStringList &fields,
                                 const QStringList &captions)
{
    // A name column that is missing (-1) makes every group read "无". There is one value list per
    // field, and a field missing from the model gives a row of zeros.
    FetchAllRows(rows);
    const int nameColumn = FieldColumn(rows, nameField);
    m_groupNames.clear();
    m_groupValues = QList<QList<double>>(fields.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString name = nameColumn < 0 ? QString() : FieldText(rows, row, nameColumn);
        m_groupNames << (name.isEmpty() ? QStringLiteral("无") : name);
    }
    // low and high start at 0 and track the extremes across all bar sets, so every set shares one
    // value axis.
    double low = 0;
    double high = 0;
    for (qsizetype set = 0; set < fields.size(); ++set) {
        const int column = FieldColumn(rows, fields.at(set));
        QList<double> &values = m_groupValues[set];
        values.reserve(rows.rowCount());
        for (int row = 0; row < rows.rowCount(); ++row) {
            const double value = column < 0 ? 0.0 : amountOf(FieldText(rows, row, column));
            values << value;
            low = qMin(low, value);
            high = qMax(high, value);
        }
    }

    QChart *chart = GroupView->chart();
    resetChart(chart);
    auto *series = new QBarSeries;
    for (qsizetype set = 0; set < fields.size(); ++set) {
        // captions.value gives an empty name when there are fewer captions than fields, instead of
        // reading past the end.
        auto *bars = new QBarSet(captions.value(set));
        bars->append(m_groupValues.at(set));
        series->append(bars);
    }
    chart->addSeries(series);
    // Past 40 groups the labels would overlap, so with 41 groups the bars are drawn unnamed.
    QBarCategoryAxis *names = categoryAxis(m_groupNames, m_groupNames.size() <= MaxNamedGroups);
    QValueAxis *amounts = valueAxis(low, high);
    chart->addAxis(names, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(amounts);
}

// Months are numbered as year*12+month-1: year 10, month 3 gives 122, and 122/12=10 with
// 122%12+1=3 reads back as "10-03".
void StatisticsChart::ShowTrend(const QList<StatisticsChartMonth> &months, const QStringList &captions, int firstYear,
                                int firstMonth, int lastYear, int lastMonth)
{
    // The span: every month from the first to the last, whichever bound is further out.
    int first = firstYear > 0 ? firstYear * 12 + firstMonth - 1 : INT_MAX;
    // A bound with year 0 becomes INT_MAX or INT_MIN, so only the given months decide that end.
    // With no months and no bounds, first stays above last and nothing is plotted.
    int last = lastYear > 0 ? lastYear * 12 + lastMonth - 1 : INT_MIN;
    for (const StatisticsChartMonth &month : months) {
        first = qMin(first, month.year * 12 + month.month - 1);
        last = qMax(last, month.year * 12 + month.month - 1);
    }
    m_monthNames.clear();
    m_monthValues = QList<QList<double>>(captions.size());
    if (first <= last) {
        for (int index = first; index <= last; ++index)
            m_monthNames << QStringLiteral("%1-%2").arg(index / 12).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
        for (QList<double> &line : m_monthValues)
            line = QList<double>(last - first + 1, 0.0);
        // Each month lands at its offset from the first month. A caption beyond a month's values
        // reads 0, and a month given twice keeps the later figures.
        for (const StatisticsChartMonth &month : months) {
            const int at = month.year * 12 + month.month - 1 - first;
            for (qsizetype line = 0; line < captions.size(); ++line)
                m_monthValues[line][at] = month.values.value(line);
        }
    }

    QChart *chart = TrendView->chart();
    resetChart(chart);
    // With no months, the trend chart is left empty after the reset.
    if (m_monthNames.isEmpty())
        return;
    QBarCategoryAxis *names = categoryAxis(m_monthNames, true);
    // More than 12 month names are turned upright so they do not overlap.
    names->setLabelsAngle(m_monthNames.size() > 12 ? -90 : 0);
    double low = 0;
    double high = 0;
    for (const QList<double> &line : std::as_const(m_monthValues)) {
        for (double value : line) {
            low = qMin(low, value);
            high = qMax(high, value);
        }
    }
    QValueAxis *amounts = valueAxis(low, high);
    chart->addAxis(names, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    // Axes are added to the chart first. Each series is added before it is attached, because
    // attachAxis works only on a series already in the chart.
    for (qsizetype line = 0; line < captions.size(); ++line) {
        auto *series = new QLineSeries;
        series->setName(captions.at(line));
        // Point markers are shown up to 36 months; beyond that only the line is drawn.
        series->setPointsVisible(m_monthNames.size() <= 36);
        QList<QPointF> points;
        // x is the category index 0..n-1, the position of each month on the category axis.
        for (qsizetype at = 0; at < m_monthValues.at(line).size(); ++at)
            points << QPointF(qreal(at), m_monthValues.at(line).at(at));
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(names);
        series->attachAxis(amounts);
    }
}

void StatisticsChart::Clear()
{
    resetChart(GroupView->chart());
    resetChart(TrendView->chart());
    // Emptying the members too keeps the accessors in step with the blank charts.
    m_groupNames.clear();
    m_groupValues.clear();
    m_monthNames.clear();
    m_monthValues.clear();
}

bool StatisticsChart::TrendShown() const
{
    return Pages->currentWidget() == TrendView;
}

QStringList StatisticsChart::GroupNames() const
{
    return m_groupNames;
}

QList<double> StatisticsChart::GroupValues(int set) const
{
    // An out-of-range set gives an empty list.
    return m_groupValues.value(set);
}

QStringList StatisticsChart::MonthNames() const
{
    return m_monthNames;
}

QList<double> StatisticsChart::MonthValues(int line) const
{
    return m_monthValues.value(line);
}

// The chart is laid out again at the picture's size, drawn, and given back its view's size.
QImage StatisticsChart::picture(QChartView *view, const QSize &size)
{
    // The size shown on screen is saved first and restored after rendering, so the visible view
    // keeps its layout.
    QChart *chart = view->chart();
    const QSizeF shown = chart->size();
    chart->resize(size);
    // Twice the pixels of the layout: sharp on paper, with the labels as large as on screen.
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 the painter works in layout units: a size of 1000x400 fills a 2000x800 image.
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The source rectangle starts at the chart's position in its scene, so only the chart
        // itself is drawn, and it is drawn at the target size.
        chart->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(chart->pos(), QSizeF(size)));
    }
    chart->resize(shown);
    return image;
}

QList<QImage> StatisticsChart::Pictures(const QSize &size)
{
    // The group chart comes first and the trend chart second.
    return {picture(GroupView, size), picture(TrendView, size)};
}

bool StatisticsChart::SavePicture(const QString &fileName)
{
    QChartView *view = TrendShown() ? TrendView : GroupView;
    // The picture is at least 800x450: a view of 600x500 is drawn at 800x500.
    const QSize size = view->size().expandedTo(QSize(800, 450));
    return picture(view, size).save(fileName, "PNG");
}

void StatisticsChart::save()
{
    // The suggested file name follows the page on view.
    const QString name = (TrendShown() ? QStringLiteral("月度趋势") : QStringLiteral("分组图")) + QStringLiteral(".png");
    const QString fileName =
        MessageService::current().saveFileName(QStringLiteral("存为图片"), QStringLiteral("PNG (*.png)"), window(), name);
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    if (!SavePicture(fileName))
        ShowWarningFor(window(), QStringLiteral("图片保存失败"));
}
