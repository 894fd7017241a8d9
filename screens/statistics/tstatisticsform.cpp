/*
 * Drives a statistics screen entirely from a StatisticsSetup. Entries are summed three ways: by
 * tree category (Query/DS), by department (QySum2/DSSum2) and by vehicle plate (QySum3/DSSum3).
 * Each way has its own grid in a stack, chosen by a radio button. FormShow defers an opening find;
 * the accepted find becomes m_findCondition, and the selected tree node becomes a subtree
 * condition. RunGroupings then re-queries only the checked grouping. Each grouping remembers its
 * sort, the node it last ran for and a stale flag, so switching back reuses results until a new
 * find or node changes them. A chart, with an optional monthly trend, follows the shown grid and
 * can be printed with it.
 */
#include "tstatisticsform.h"

#include "appvalues.h"
#include "chooseone.h"
#include "databaseengine.h"
#include "cjkfont.h"
#include "dbhelpers.h"
#include "descendantcondition.h"
#include "listreport.h"
#include "sqldialect.h"
#include "messageservice.h"
#include "statisticschart.h"
#include "statisticsreport.h"
#include "tfindformdialog.h"
#include "tqxdatasource.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "tqxquerymodel.h"
#include "tqxtreeview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// FindLine shows this caption followed by the find's text. Printing treats a line holding only the
// caption as "no condition".
const QString FindLineCaption = QStringLiteral("查找条件：");
// While m_selectedId holds this id, CategoryCondition adds no filter, so every category is
// counted.
const QString RootId = QStringLiteral("G001");

} // namespace

// m_setup is copied and kept, and every later step reads it.
TStatisticsForm::TStatisticsForm(const StatisticsSetup &setup, QWidget *owner)
    : TQXAnalyzeForm(owner),
      TreePanel(new QWidget(this)),
      QXTreeView(new TQXTreeView(TreePanel)),
      FindLine(new QLabel(FindLineCaption, this)),
      FindFormDialog(new TFindFormDialog(this)),
      QySum2(new TQXQuery(this)),
      QySum3(new TQXQuery(this)),
      DSSum2(new TQXDataSource(this)),
      DSSum3(new TQXDataSource(this)),
      m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.windowCaption);
    ComposeName = QStringLiteral("数据统计报表");
    ProgramName = setup.programName;
    // These are the same values QXTreeViewChange restores when the selection is cleared.
    m_selectedId = RootId;
    m_selectedName = setup.categoryWord;

    // The screens close with their own button; the statistics command is not offered.
    button_analyze->hide();
    button_close->setEnabled(false);
    button_close->hide();

    // The order matters. layOut copies each grouping's FieldsData built here into its grid, and
    // setUpTree may select the root, which reaches code using the radios, grids and chart that
    // layOut creates.
    setUpGroupings();
    layOut();
    setUpTree();

    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Caption = setup.findCaption;
    FindFormDialog->SqlType = urStandard;
    FindFormDialog->SetFieldsData(setup.findFields);
    // Any text: it makes the dialog offer "全部数据".
    FindFormDialog->BaseSQL = QStringLiteral("ALLSQLStr");
    // Forwards to FindFormDialogPopupWindow, which hands the field to the screen's own findPopup.
    FindFormDialog->PopupWindow = [this](QString &value, QString &result, const QString &fieldName) {
        return FindFormDialogPopupWindow(value, result, fieldName);
    };
}

TStatisticsForm::~TStatisticsForm()
{
    // The tree's callback captures this form. Clearing it stops a change raised while the tree is
    // destroyed from reaching QXTreeViewChange.
    QXTreeView->OnChange = nullptr;
}

// m_groupings is indexed by Grouping, and layOut pairs index 0, 1 and 2 with Query, QySum2 and
// QySum3. Each select holds only the grouped column and the amount terms, so names come from
// lookups. For example, the department grouping starts "SELECT  A.COMPANY_ID," followed by the
// sums.
void TStatisticsForm::setUpGroupings()
{
    const TreeTable &tree = m_setup.tree;
    QStringList sums;
    for (const StatisticsAmount &amount : m_setup.amounts)
        sums << amount.selectTerm();
    GroupingState &category = m_groupings[ByCategory];
    category.query = Query;
    category.column = QStringLiteral("A.") + tree.idColumn;
    category.nameField = tree.nameColumn;
    category.nameCaption = m_setup.categoryWord;
    category.sortCaption = m_setup.categorySortCaption;
    GroupingState &department = m_groupings[ByDepartment];
    department.query = QySum2;
    department.column = QStringLiteral("A.COMPANY_ID");
    department.nameField = QStringLiteral("COMPANY_NAME");
    department.nameCaption = QStringLiteral("部门名称");
    department.sortCaption = QStringLiteral("按部门名称排序");
    GroupingState &vehicle = m_groupings[ByVehicle];
    vehicle.query = QySum3;
    vehicle.column = QStringLiteral("B.CAR_ID");
    // The vehicle plate is selected directly from the joined car table, so this grouping needs no
    // lookup.
    vehicle.nameField = QStringLiteral("CAR_ID");
    vehicle.nameCaption = QStringLiteral("车辆牌号");
    vehicle.sortCaption = QStringLiteral("按车辆牌号排序");
    vehicle.joinsVehicles = true;
    for (GroupingState &grouping : m_groupings)
        grouping.select = QStringLiteral("SELECT  ") + grouping.column + QLatin1Char(',') + sums.join(QLatin1Char(','));

    // The category grouping shows the tree's name column, looked up in the tree table by the
    // grouped id.
    Query->addLookupField(tree.nameColumn, tree.idColumn, tree.table, tree.idColumn, tree.nameColumn);
    QySum2->setObjectName(QStringLiteral("QySum2"));
    QySum2->addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                           QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
    QySum3->setObjectName(QStringLiteral("QySum3"));
    // Query is already a member of the base form; only the two added queries are pointed at the
    // main database here.
    for (TQXQuery *query : {QySum2, QySum3}) {
        query->SqlType = urStandard;
        query->setDatabaseName(MainDatabaseName);
    }
    DSSum2->setObjectName(QStringLiteral("DSSum2"));
    DSSum2->setDataSet(QySum2);
    DSSum3->setObjectName(QStringLiteral("DSSum3"));
    DSSum3->setDataSet(QySum3);
    for (GroupingState &grouping : m_groupings) {
        // Must be set before layOut, which hands these definitions to the grids.
        grouping.query->FieldsData = gridFields(grouping);
        // A group per category, department or vehicle: few rows, and every page of a
        // grouping would run the whole grouping again. Held whole, the grid's footer sums
        // the rows held instead of running it once more.
        grouping.query->setReadsWholeResult(true);
    }
}

// Builds a name column with a "合计" footer, then one numeric column per amount with a summed
// footer, in setup order. Last comes the grouped id as a hidden column.
TFieldsDataArray TStatisticsForm::gridFields(const GroupingState &grouping) const
{
    TFieldsDataArray fields;
    TFieldsData name;
    name.FieldName = grouping.nameField;
    name.Caption = grouping.nameCaption;
    name.Width = 20;
    name.Footer = QStringLiteral("合计");
    fields.append(name);
    for (const StatisticsAmount &amount : m_setup.amounts) {
        TFieldsData sum;
        sum.FieldName = amount.field;
        sum.Caption = amount.caption;
        sum.Width = 14;
        sum.DataKind = QStringLiteral("N");
        sum.Footer = QStringLiteral("@Sum");
        fields.append(sum);
    }
    // The grouped identifier stays hidden (the vehicle grouping shows its plate itself).
    const QString id = grouping.column.mid(2);
    if (id != grouping.nameField) {
        TFieldsData key;
        key.FieldName = id;
        key.Caption = id;
        key.Visible = false;
        fields.append(key);
    }
    return fields;
}

void TStatisticsForm::layOut()
{
    setFixedSize(1017, App().ScreenWidth > 695 ? 670 : 646);

    FindLine->setObjectName(QStringLiteral("FindLine"));
    FindLine->setAlignment(Qt::AlignCenter);
    FindLine->setFrameShape(QFrame::Panel);
    FindLine->setFrameShadow(QFrame::Sunken);
    FindLine->setFixedWidth(998);
    FormLayout()->addWidget(FindLine, 0, Qt::AlignHCenter);

    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    TreePanel->setFixedWidth(253);
    QXTreeView->setObjectName(QStringLiteral("QXTreeView"));
    QXTreeView->setCursor(Qt::PointingHandCursor);
    auto *treeLayout = new QVBoxLayout(TreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(QXTreeView);

    m_grids = new QStackedWidget(this);
    DBGrid1 = new TQXNDBGrid(m_grids);
    DBGrid2 = new TQXNDBGrid(m_grids);
    DBGrid3 = new TQXNDBGrid(m_grids);
    // These arrays are in grouping order, so grid i shows grouping i's data source and the stack
    // index matches the Grouping value.
    const std::array<TQXDataSource *, 3> sources{DS, DSSum2, DSSum3};
    const std::array<TQXNDBGrid *, 3> grids{DBGrid1, DBGrid2, DBGrid3};
    for (size_t i = 0; i < grids.size(); ++i) {
        TQXNDBGrid *grid = grids[i];
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        grid->SetFieldsData(m_groupings[i].query->FieldsData);
        grid->OrderByFieldsData = true;
        grid->setDataSource(sources[i]);
        m_grids->addWidget(grid);
        m_groupings[i].grid = grid;
    }

    auto *bottom = new QHBoxLayout;
    m_buttonBar = bottom;
    RadioButton1 = new QRadioButton(m_setup.categoryRadioCaption, this);
    RadioButton2 = new QRadioButton(QStringLiteral("按部门名称统计"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("按车辆牌号统计"), this);
    RadioButton1->setChecked(true);
    const std::array<QRadioButton *, 3> radios{RadioButton1, RadioButton2, RadioButton3};
    for (size_t i = 0; i < radios.size(); ++i) {
        radios[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        m_groupings[i].radio = radios[i];
        bottom->addWidget(radios[i]);
        // Fires after the button is checked, so RunGrouping sees its own radio checked and
        // switches the stack to that grid.
        connect(radios[i], &QRadioButton::clicked, this, [this, i] { RunCommand([this, i] { RunGrouping(Grouping(i)); }); });
    }
    bottom->addStretch();
    ButtonClose = new QPushButton(QStringLiteral("关闭F12"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setFocusPolicy(Qt::NoFocus);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(ButtonClose);

    // The chart beside the groupings, below the grid.
    Chart = new StatisticsChart(this);
    // Showing the trend redraws the chart. The trend itself is queried only when it is marked
    // stale.
    connect(Chart, &StatisticsChart::trendShown, this, [this] { RunCommand([this] { RedrawChart(); }); });
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("ChartSplitter"));
    m_splitter->setChildrenCollapsible(true);
    m_splitter->addWidget(m_grids);
    m_splitter->addWidget(Chart);
    m_splitter->setSizes({320, 240});
    auto *right = new QVBoxLayout;
    right->addWidget(m_splitter, 1);
    right->addLayout(bottom);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(TreePanel);
    body->addLayout(right, 1);
    FormLayout()->addLayout(body, 1);
}

// ---- Tree ------------------------------------------------------------------------------------

void TStatisticsForm::setUpTree()
{
    QXTreeView->DataBaseName = MainDatabaseName;
    // Tree levels are read from the setup's tree table.
    QXTreeView->ShowLevelsOf(m_setup.tree, 3);
    QXTreeView->OnChange = [this](QTreeWidgetItem *node) { QXTreeViewChange(node); };
    QXTreeView->HookEvents();
    QXTreeView->RootId = RootId;
    QXTreeView->RootCaption = m_setup.categoryWord;
    QXTreeView->SetRootOnlyNodeSql();
    QXTreeView->BuildRoot();
    // Without a root item, m_selectedNode is not set here, so the opening search returns without
    // asking.
    if (QTreeWidgetItem *root = QXTreeView->topLevelItem(0)) {
        // The tree swallows this first selection: nothing runs before the opening search.
        QXTreeView->SetColor = true;
        QXTreeView->setCurrentItem(root);
        m_selectedNode = root;
    }
}

// A null node closes all three groupings and returns to the root defaults. Any other node records
// its id and caption, then reruns the checked grouping. The others rerun when their radio is
// clicked, because their ranFor no longer matches.
void TStatisticsForm::QXTreeViewChange(QTreeWidgetItem *node)
{
    if (!node) {
        for (GroupingState &grouping : m_groupings)
            grouping.query->CloseQuery();
        m_selectedNode = nullptr;
        Chart->Clear();
        m_selectedId = RootId;
        m_selectedName = m_setup.categoryWord;
        return;
    }
    m_selectedNode = node;
    m_selectedId = QXTreeView->NodeId(node);
    m_selectedName = QXTreeView->NodeCaption(node);
    RunCommand([this] { RunGroupings(); });
}

// Returns the selected node's subtree condition on the grouped id column, padded with spaces. With
// no node, or with the root selected, it returns an empty string, which Conditions then skips.
QString TStatisticsForm::CategoryCondition() const
{
    if (!m_selectedNode || m_selectedId == RootId)
        return QString();
    return QLatin1Char(' ')
        + DescendantCondition::SubtreeInOne(m_setup.tree, m_selectedId, QStringLiteral("A.") + m_setup.tree.idColumn)
        + QLatin1Char(' ');
}

// ---- Groupings -------------------------------------------------------------------------------

TStatisticsForm::Grouping TStatisticsForm::Shown() const
{
    // When neither of the other radios is checked, the category grouping counts as shown.
    if (RadioButton2->isChecked())
        return ByDepartment;
    if (RadioButton3->isChecked())
        return ByVehicle;
    return ByCategory;
}

TQXQuery *TStatisticsForm::GroupingQuery(Grouping grouping) const
{
    return m_groupings[grouping].query;
}

TQXNDBGrid *TStatisticsForm::GroupingGrid(Grouping grouping) const
{
    return m_groupings[grouping].grid;
}

// Only the vehicle grouping has a WHERE at this point, from its join plus any vehicleCondition.
// Callers therefore continue with " AND " for it and with " WHERE " for the other two.
QString TStatisticsForm::head(const GroupingState &state, const QString &source) const
{
    QString sql = state.select + QStringLiteral(" FROM ") + source + QStringLiteral(" A");
    if (state.joinsVehicles) {
        sql += QStringLiteral(",QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
        if (!m_setup.vehicleCondition.isEmpty())
            sql += QStringLiteral(" AND ") + m_setup.vehicleCondition;
    }
    return sql;
}

// Keeps the find condition first and the category condition second, joining them with AND. A part
// that is blank after trimming is dropped, so the result is empty when neither applies.
QString TStatisticsForm::Conditions() const
{
    QStringList conditions;
    for (const QString &condition : {m_findCondition, CategoryCondition()}) {
        if (!condition.trimmed().isEmpty())
            conditions << condition;
    }
    return conditions.join(QStringLiteral(" AND "));
}

// For example, the department grouping with a find condition "(X)" and the root selected gives
// "... FROM <entries> A WHERE (X) GROUP BY A.COMPANY_ID".
QString TStatisticsForm::Statement(Grouping grouping) const
{
    const GroupingState &state = m_groupings[grouping];
    QString sql = head(state, EntrySource());
    if (const QString conditions = Conditions(); !conditions.isEmpty())
        sql += (state.joinsVehicles ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + conditions;
    return sql + QStringLiteral(" GROUP BY ") + state.column;
}

// Uses the same head as Statement, but over the placeholder source with emptyCondition. It is used
// only to give a grid its columns.
QString TStatisticsForm::EmptyStatement(Grouping grouping) const
{
    const GroupingState &state = m_groupings[grouping];
    return head(state, PlaceholderSource()) + (state.joinsVehicles ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
        + m_setup.emptyCondition + QStringLiteral(" GROUP BY ") + state.column;
}

// Each call returns at once unless its radio is checked, so this refreshes only the grouping on
// view.
void TStatisticsForm::RunGroupings()
{
    for (Grouping grouping : {ByCategory, ByDepartment, ByVehicle})
        RunGrouping(grouping);
}

// The stack and NavDataSet follow the checked grouping even with no node selected. A query runs
// only when the grouping has no result yet, has no sort, was marked stale, or last ran for another
// node; otherwise only the chart is redrawn.
void TStatisticsForm::RunGrouping(Grouping grouping)
{
    GroupingState &state = m_groupings[grouping];
    if (!state.radio->isChecked())
        return;
    m_grids->setCurrentWidget(state.grid);
    NavDataSet = state.query;
    if (!m_selectedNode)
        return;
    if (state.query->isActive() && !state.sortTail.isEmpty() && !state.stale && state.ranFor == m_selectedId) {
        RedrawChart();
        return;
    }
    // Recorded before running, so the cache test above matches on the next call for the same node.
    state.ranFor = m_selectedId;
    state.stale = false;
    const QString sql = Statement(grouping);
    // The first run after a new find asks for the order. If ChooseOne returns below 1, sortTail
    // stays empty, the query runs unsorted, and the next run asks again.
    if (state.sortTail.isEmpty()) {
        // The grid shows its columns while the order is asked.
        if (!state.query->isActive()) {
            state.query->setSql(EmptyStatement(grouping));
            state.query->OpenQuery();
        }
        AskSort(grouping);
    }
    state.query->CloseQuery();
    state.query->setSql(sql + state.sortTail);
    state.query->OpenQuery();
    // Every rerun marks the trend stale, so a shown trend is queried again by RedrawChart.
    m_trendStale = true;
    RedrawChart();
}

// ---- Chart -----------------------------------------------------------------------------------

QStringList TStatisticsForm::ChartFields() const
{
    // Falls back to every amount, in setup order, when the setup lists no chart fields.
    if (!m_setup.chartFields.isEmpty())
        return m_setup.chartFields;
    QStringList fields;
    for (const StatisticsAmount &amount : m_setup.amounts)
        fields << amount.field;
    return fields;
}

// Captions follow ChartFields order, one for each amount whose field matches. A chart field with
// no such amount adds no caption.
QStringList TStatisticsForm::ChartCaptions() const
{
    QStringList captions;
    for (const QString &field : ChartFields()) {
        for (const StatisticsAmount &amount : m_setup.amounts) {
            if (amount.field == field)
                captions << amount.caption;
        }
    }
    return captions;
}

// Returns an empty string when the setup has no date column. Otherwise it sums the chart fields
// per year and month, in ChartFields order, over the entry source with the current conditions,
// leaving out rows with a null date. It uses no grouping's head, so the vehicle join and
// vehicleCondition never apply. For example: "SELECT <year> AS TREND_YEAR,<month> AS
// TREND_MONTH,<sums> FROM <entries> A WHERE A.WORK_START_DATE IS NOT NULL ... GROUP BY
// <year>,<month> ORDER BY <year>,<month>".
QString TStatisticsForm::TrendStatement() const
{
    if (m_setup.dateColumn.isEmpty())
        return QString();
    // The year and month expressions come from the main database's own SQL dialect.
    const SqlDialect &dialect = DatabaseEngine::byName(MainDatabaseName).dialect();
    const QString date = QStringLiteral("A.") + m_setup.dateColumn;
    const QString year = dialect.extract(DatePart::Year, date);
    const QString month = dialect.extract(DatePart::Month, date);
    QStringList sums;
    for (const QString &field : ChartFields()) {
        for (const StatisticsAmount &amount : m_setup.amounts) {
            if (amount.field == field)
                sums << amount.selectTerm();
        }
    }
    QString sql = QStringLiteral("SELECT %1 AS TREND_YEAR,%2 AS TREND_MONTH,%3 FROM %4 A WHERE %5 IS NOT NULL")
                      .arg(year, month, sums.join(QLatin1Char(',')), EntrySource(), date);
    if (const QString conditions = Conditions(); !conditions.isEmpty())
        sql += QStringLiteral(" AND ") + conditions;
    return sql + QStringLiteral(" GROUP BY %1,%2 ORDER BY %1,%2").arg(year, month);
}

// Every bound comes back as 0, and RefreshTrend passes them to ShowTrend as they are.
void TStatisticsForm::TrendSpan(int &firstYear, int &firstMonth, int &lastYear, int &lastMonth) const
{
    firstYear = firstMonth = lastYear = lastMonth = 0;
}

// The chart follows the grid on view and labels its groups by that grouping's name field. If that
// grouping has no open result, the chart is cleared.
void TStatisticsForm::RedrawChart()
{
    TQXQuery *query = m_groupings[Shown()].query;
    if (!query->isActive()) {
        Chart->Clear();
        return;
    }
    const GroupingState &state = m_groupings[Shown()];
    TQXQueryModel model(query);
    Chart->ShowGroups(model, state.nameField, ChartFields(), ChartCaptions());
    if (Chart->TrendShown() && m_trendStale)
        RefreshTrend();
}

// The flag is cleared first, so the trend is not queried twice when nothing changed. With no
// statement or no node selected, the chart gets an empty month list.
void TStatisticsForm::RefreshTrend()
{
    m_trendStale = false;
    QList<StatisticsChartMonth> months;
    if (const QString sql = TrendStatement(); !sql.isEmpty() && m_selectedNode) {
        const std::unique_ptr<Dataset> rows = OpenSQL(MainDatabaseName, sql);
        for (; !rows->eof(); rows->next()) {
            // Columns 0 and 1 are TREND_YEAR and TREND_MONTH. The rest are the sums in ChartFields
            // order, matching ChartCaptions.
            StatisticsChartMonth month{rows->value(0).toInt(), rows->value(1).toInt(), {}};
            for (int column = 2; column < rows->fieldCount(); ++column)
                month.values << rows->value(column).toDouble();
            months << month;
        }
    }
    int firstYear = 0;
    int firstMonth = 0;
    int lastYear = 0;
    int lastMonth = 0;
    TrendSpan(firstYear, firstMonth, lastYear, lastMonth);
    Chart->ShowTrend(months, ChartCaptions(), firstYear, firstMonth, lastYear, lastMonth);
}

// After a new find, every grouping reruns on its next RunGrouping, even for the node it last ran
// for.
void TStatisticsForm::Invalidate()
{
    for (GroupingState &grouping : m_groupings)
        grouping.stale = true;
    m_trendStale = true;
}

// Sort choices are 1-based in the dialog, with 1 offered first. Empty captions take the grouping's
// own sort caption, and %1 becomes its column. For example, choice 2 in the category grouping
// picks sorts[1] with %1 set to "A." plus the tree's id column.
void TStatisticsForm::AskSort(Grouping grouping)
{
    GroupingState &state = m_groupings[grouping];
    QStringList captions;
    for (const StatisticsSort &sort : m_setup.sorts)
        captions << (sort.caption.isEmpty() ? state.sortCaption : sort.caption);
    const int chosen = ChooseOne(QStringLiteral("排序选择窗口"), captions, 1);
    if (chosen >= 1)
        state.sortTail = m_setup.sorts.at(chosen - 1).tail.arg(state.column);
}

// ---- Find ------------------------------------------------------------------------------------

bool TStatisticsForm::RunFindDialog()
{
    // Colours and input method are taken again before each run, so current application settings
    // apply.
    FindFormDialog->Color = QColor::fromRgb(AppValues::Color);
    FindFormDialog->ColorNotOnFocus = QColor::fromRgb(AppValues::EditColor);
    FindFormDialog->ColorOnFocus = QColor::fromRgb(AppValues::ColorOnFocus);
    FindFormDialog->ImeName = App().ImeName;
    // On cancel, the previous find condition, line text and sorts stay as they were.
    if (!FindFormDialog->Execute())
        return false;
    TakeFindResult(FindFormDialog->Conditions(), FindFormDialog->AllData(), FindFormDialog->ConditionText());
    return true;
}

void TStatisticsForm::TakeFindResult(const QStringList &conditions, bool allData, const QString &conditionText)
{
    // "全部数据" gives no find condition. Otherwise the dialog's parts are joined with no separator
    // and wrapped in parentheses, so that the whole find can be joined by AND with the category
    // condition.
    m_findCondition = allData ? QString() : QStringLiteral("(") + conditions.join(QString()) + QLatin1Char(')');
    FindLine->setText(FindLineCaption + conditionText);
    Invalidate();
    // Clearing every sort makes each grouping ask for its order again on its next run.
    for (GroupingState &grouping : m_groupings)
        grouping.sortTail.clear();
}

// Runs once from FormShow. If the find is cancelled, the category grid opens on the placeholder
// statement, so its columns show with no data. Its sortTail stays empty, so the first later run
// still asks for the order.
void TStatisticsForm::OpeningSearch()
{
    if (!m_selectedNode)
        return;
    if (RunFindDialog()) {
        RunGroupings();
        return;
    }
    Query->CloseQuery();
    Query->setSql(EmptyStatement(ByCategory));
    Query->OpenQuery();
}

// A find needs a selected node, so the command is refused with the setup's message when there is
// none.
void TStatisticsForm::button_findClick()
{
    if (!m_selectedNode) {
        ShowWarning(m_setup.noNodeMessage);
        return;
    }
    if (RunFindDialog())
        RunGroupings();
}

// Returns 0 whether or not the setup has a pop-up for the field.
int TStatisticsForm::FindFormDialogPopupWindow(QString &value, QString &result, const QString &fieldName)
{
    if (m_setup.findPopup)
        m_setup.findPopup(*this, value, result, fieldName);
    return 0;
}

// ---- Showing, keys, printing -----------------------------------------------------------------

void TStatisticsForm::FormShow()
{
    TQXAnalyzeForm::FormShow();
    // The base FormShow prepares only its own query and source, so the two added pairs are set up
    // here.
    SetupQuery(*QySum2);
    SetupQuery(*QySum3);
    SetupDataSource(*DSSum2);
    SetupDataSource(*DSSum3);
    // The search is asked once the screen is on view.
    QTimer::singleShot(0, this, [this] { RunCommand([this] { OpeningSearch(); }); });
    QXTreeView->setFocus();
}

QAbstractButton *TStatisticsForm::FunctionKeyButton(int key) const
{
    // F12 presses the screen's own close button, matching its "关闭F12" caption.
    if (key == Qt::Key_F12)
        return ButtonClose;
    return TQXAnalyzeForm::FunctionKeyButton(key);
}

// Nothing is printed unless the grouping on view has an open, non-empty result. Totals are summed
// from the rows held and kept in m_reportTotals for the layout. If the chart is to be printed, a
// stale trend is queried first, so the pictures match the current find and node.
void TStatisticsForm::button_printClick()
{
    const GroupingState &state = m_groupings[Shown()];
    if (!state.query->isActive() || state.query->isEmpty())
        return;
    TQXQueryModel model(state.query);
    m_reportTotals = StatisticsTotals(model, m_setup.amounts);
    const QString condition = FindLine->text() == FindLineCaption ? QString() : FindLine->text();
    const StatisticsReportColumns columns{state.nameField, state.nameCaption, m_setup.amounts};
    ListReportLayout layout = StatisticsReportLayout(m_setup.reportTitle, condition, columns, m_reportTotals);
    if (m_setup.reportLandscape) {
        layout.Orientation = QPageLayout::Landscape;
        layout.Font = CjkFont(QStringLiteral("宋体"), 9);
    }
    if (Chart->PrintWithReport->isChecked()) {
        if (m_trendStale)
            RefreshTrend();
        layout.Pictures = Chart->Pictures();
    }
    PreviewListReport(layout, model, this);
}
