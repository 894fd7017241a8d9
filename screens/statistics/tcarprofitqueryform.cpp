/*
 * Vehicle profit statistics screen. Its rows come from a ProfitStatement subquery over the chosen
 * date range, not from a table. The setup's amounts, sorts and find fields come from
 * ProfitStatement's columns. Two date edits sit in the button bar. A changed valid range updates
 * m_from/m_to, invalidates the screen and runs the groupings again. The trend gets its monthly SQL
 * from the same statement, narrowed to the vehicles that the search or the category selects.
 */
#include "tcarprofitqueryform.h"

#include "appvalues.h"
#include "databaseengine.h"
#include "descendantcondition.h"
#include "findpopups.h"
#include "messageservice.h"
#include "profitstatement.h"
#include "tfindformdialog.h"
#include "tselectdeptform.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The accessible name carries the caption, and the calendar pops up from the edit.
QDateEdit *newDateEdit(const QString &name, const QString &caption, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

// The main database's dialect, passed to ProfitStatement so the SQL suits that engine.
const SqlDialect &dialect()
{
    return DatabaseEngine::byName(MainDatabaseName).dialect();
}

} // namespace

TCarProfitQueryForm::TCarProfitQueryForm(QWidget *owner)
    : TStatisticsForm(Configuration(), owner), DateFrom(newDateEdit(QStringLiteral("DateFrom"), QStringLiteral("起始日期"), this)),
      DateTo(newDateEdit(QStringLiteral("DateTo"), QStringLiteral("截止日期"), this))
{
    // This year up to today until the user gives another range.
    const QDate today = WorkingDate();
    m_from = QDate(today.year(), 1, 1);
    m_to = today;
    DateFrom->setDate(m_from);
    DateTo->setDate(m_to);

    auto *range = new QHBoxLayout;
    range->setSpacing(2);
    range->addSpacing(12);
    range->addWidget(new QLabel(QStringLiteral("统计日期"), this));
    range->addWidget(DateFrom);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(DateTo);
    // The range goes into the button bar at index 3.
    ButtonBar()->insertLayout(3, range);
    for (QDateEdit *edit : {DateFrom, DateTo}) {
        // Both finishing a typed date and clicking a calendar day take the range. TakeRange
        // returns early when nothing changed, so the two firing together rerun the groupings only
        // once.
        connect(edit, &QDateEdit::editingFinished, this, [this] { RunCommand([this] { TakeRange(); }); });
        connect(edit->calendarWidget(), &QCalendarWidget::clicked, this, [this] { RunCommand([this] { TakeRange(); }); });
    }
}

StatisticsSetup TCarProfitQueryForm::Configuration()
{
    StatisticsSetup setup;
    setup.objectName = QStringLiteral("CarProfitQueryForm");
    setup.windowCaption = QStringLiteral("车辆收益统计报表窗口");
    setup.programName = QStringLiteral("车辆收益统计报表");
    setup.tree = TreeTable::CarType();
    setup.categoryWord = QStringLiteral("车辆类别");
    setup.categorySortCaption = QStringLiteral("按车辆类别排序");
    setup.categoryRadioCaption = QStringLiteral("按车辆类别统计");
    // Each profit column is summed with the default COALESCE(SUM(A.field),0), since the expression
    // is left empty.
    for (const ProfitColumn &column : ProfitStatement::Columns())
        setup.amounts.append({column.field, column.caption, QString()});
    // The first order sorts by the grouping, then puts the highest profit first within it.
    setup.sorts = {{QString(), QStringLiteral(" ORDER BY %1,PROFIT_MONEY DESC")},
                   {QStringLiteral("按收益金额排序"), QStringLiteral(" ORDER BY PROFIT_MONEY DESC,%1")},
                   {QStringLiteral("按收费金额排序"), QStringLiteral(" ORDER BY WORK_MONEY DESC,%1")},
                   {QStringLiteral("按维修费用排序"), QStringLiteral(" ORDER BY CAR_REPAIR_MONEY DESC,%1")},
                   {QStringLiteral("按工作天数排序"), QStringLiteral(" ORDER BY WORK_DAYS DESC,%1")}};
    setup.emptyCondition = QStringLiteral("A.CAR_RECORD_ID = 'CAR_RECORD_ID'");
    setup.findCaption = QStringLiteral("车辆收益");
    setup.findFields = {
        StatisticsPlateFindField(),
        StatisticsFindField(QStringLiteral("车辆名称"), QStringLiteral("CAR_NAME"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("车辆状态"), QStringLiteral("CAR_STATUS"), QStringLiteral("T")),
        StatisticsFindField(QStringLiteral("部门名称"), QStringLiteral("COMPANY_NAME"), QStringLiteral("BS")),
    };
    // The two owing columns are left out of the search; every other profit column can be searched
    // as a number.
    for (const ProfitColumn &column : ProfitStatement::Columns()) {
        if (column.field != QLatin1String("WORK_OWE_MONEY") && column.field != QLatin1String("CAR_REPAIR_OWE_MONEY"))
            setup.findFields.append(StatisticsFindField(column.caption, column.field, QStringLiteral("T"), QStringLiteral("N")));
    }
    setup.noNodeMessage = QStringLiteral("必须选择一个车辆类别(节点)");
    setup.reportTitle = QStringLiteral("车辆收益数据统计报表");
    setup.reportLandscape = true;
    setup.chartFields = {QStringLiteral("WORK_MONEY"), QStringLiteral("CAR_REPAIR_MONEY"), QStringLiteral("OTHER_OUT_MONEY"),
                         QStringLiteral("PROFIT_MONEY")};
    // Only the department field has a pop-up; the other fields are typed.
    setup.findPopup = [](TStatisticsForm &screen, QString &value, QString &result, const QString &fieldName) {
        if (fieldName == QLatin1String("COMPANY_NAME")) {
            PickCompanyDeptForFind(screen.FindPicker<TSelectDeptForm>(), QStringLiteral("A"), value, result);
        }
    };
    return setup;
}

// The vehicles of the selected category's subtree: the sums then read only their rows.
QString TCarProfitQueryForm::vehicleCondition() const
{
    // With no category condition the sums are not restricted to any vehicle type.
    if (CategoryCondition().isEmpty())
        return QString();
    // Limits C.CAR_TYPE_ID to the selected node and its descendants in the vehicle-type tree.
    return DescendantCondition::SubtreeInOne(Setup().tree, SelectedId(), QStringLiteral("C.CAR_TYPE_ID"));
}

QString TCarProfitQueryForm::EntrySource() const
{
    // Parenthesised so it can stand as a derived table, read as alias A.
    return QLatin1Char('(') + ProfitStatement(m_from, m_to, dialect()).PerVehicle(vehicleCondition()) + QLatin1Char(')');
}

QString TCarProfitQueryForm::PlaceholderSource() const
{
    // Same shape as EntrySource, with a condition that matches no vehicle.
    return QLatin1Char('(') + ProfitStatement(m_from, m_to, dialect()).PerVehicle(QStringLiteral("C.CAR_RECORD_ID = 'CAR_RECORD_ID'"))
        + QLatin1Char(')');
}

QString TCarProfitQueryForm::TrendStatement() const
{
    const ProfitStatement statement(m_from, m_to, dialect());
    QString vehicles;
    // When a search is set, the trend counts the vehicles whose per-vehicle figures meet all the
    // screen's conditions. Otherwise it counts only the category's subtree. With neither, the
    // vehicle list passed to Monthly stays empty.
    if (const QString conditions = Conditions(); !FindCondition().isEmpty())
        vehicles = QStringLiteral("SELECT A.CAR_RECORD_ID FROM ") + EntrySource() + QStringLiteral(" A WHERE ") + conditions;
    else if (const QString subtree = vehicleCondition(); !subtree.isEmpty())
        vehicles = QStringLiteral("SELECT C.CAR_RECORD_ID FROM QX_CAR_TABLE C WHERE ") + subtree;
    return statement.Monthly(vehicles);
}

void TCarProfitQueryForm::TrendSpan(int &firstYear, int &firstMonth, int &lastYear, int &lastMonth) const
{
    // The span comes from the date range, so months without figures still appear as 0.
    firstYear = m_from.year();
    firstMonth = m_from.month();
    lastYear = m_to.year();
    lastMonth = m_to.month();
}

void TCarProfitQueryForm::TakeRange()
{
    const QDate from = DateFrom->date();
    const QDate to = DateTo->date();
    if (from == m_from && to == m_to)
        return;
    // A start after the end is refused: both edits go back to the range in force, and nothing
    // reruns.
    if (from > to) {
        ShowWarning(QStringLiteral("起始日期不能晚于截止日期"));
        DateFrom->setDate(m_from);
        DateTo->setDate(m_to);
        return;
    }
    m_from = from;
    m_to = to;
    Invalidate();
    RunGroupings();
}
