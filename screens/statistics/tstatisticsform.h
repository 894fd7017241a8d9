#pragma once

#include "statisticssetup.h"
#include "tqxanalyzeform.h"

#include <array>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class StatisticsChart;
class QTreeWidgetItem;
class TFindFormDialog;
class TQXDataSource;
class TQXNDBGrid;
class TQXTreeView;

// A statistics screen: the entries of one table totalled per category, per department or
// per vehicle (the three groupings, one grid each, chosen with the radio buttons below the
// grids), within the category selected in the tree (the category and every one below it)
// and the last search. Each grouping is one GROUP BY statement; its grid shows one row per
// group with the sums in the footer. The screens differ only by their StatisticsSetup.
//
// A grouping runs when it is shown and its result is stale: never run, closed, run for
// another category, or run before the last search; each search (and a first run) asks its
// sort order. Navigation and printing act on the grouping shown. Nothing is written.
class TStatisticsForm : public TQXAnalyzeForm
{
    Q_OBJECT

public:
    enum Grouping { ByCategory = 0, ByDepartment = 1, ByVehicle = 2 };

    TStatisticsForm(const StatisticsSetup &setup, QWidget *owner = nullptr);
    ~TStatisticsForm() override;

    const StatisticsSetup &Setup() const { return m_setup; }

    QWidget *const TreePanel;
    TQXTreeView *const QXTreeView;
    QLabel *const FindLine;
    TFindFormDialog *const FindFormDialog;
    TQXQuery *const QySum2;
    TQXQuery *const QySum3;
    TQXDataSource *const DSSum2;
    TQXDataSource *const DSSum3;
    TQXNDBGrid *DBGrid1 = nullptr;
    TQXNDBGrid *DBGrid2 = nullptr;
    TQXNDBGrid *DBGrid3 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QPushButton *ButtonClose = nullptr;
    StatisticsChart *Chart = nullptr;

    // The grouping whose radio button is checked, its query and grid.
    Grouping Shown() const;
    TQXQuery *GroupingQuery(Grouping grouping) const;
    TQXNDBGrid *GroupingGrid(Grouping grouping) const;
    // The grouping's statement for the selected category and the last search, without its
    // sort tail; and the sort tail chosen (empty until chosen).
    QString Statement(Grouping grouping) const;
    QString SortTail(Grouping grouping) const { return m_groupings[grouping].sortTail; }
    // The grouping's statement that lists no group (its columns only).
    QString EmptyStatement(Grouping grouping) const;

    QString SelectedId() const { return m_selectedId; }
    QString SelectedName() const { return m_selectedName; }
    QString FindCondition() const { return m_findCondition; }
    // The condition on the selected category and its subtree (empty for the root).
    QString CategoryCondition() const;

    // What a confirmed search sets: the find condition (the lines concatenated in
    // parentheses; none for all data) and the condition label "查找条件：" + `conditionText`.
    // Every grouping's result is stale then: each runs, and asks its order, when shown next.
    void TakeFindResult(const QStringList &conditions, bool allData, const QString &conditionText);

    // The summed columns the chart draws, and their captions.
    QStringList ChartFields() const;
    QStringList ChartCaptions() const;
    // The monthly trend of the chart's columns under the selected category and the last
    // search: year, month, then the columns (empty when the screen has no trend).
    virtual QString TrendStatement() const;
    // Draws the bars of the grouping shown and, when its page is on view, the trend.
    void RedrawChart();
    // Reads the trend again (it is otherwise read when its page comes into view).
    void RefreshTrend();

    // The report totals of the last printing, one per summed column, in whole cents.
    const std::vector<qint64> &ReportTotals() const { return m_reportTotals; }

    // A picker of the find pop-ups, created on first use as a child of the screen.
    template <class Picker>
    Picker &FindPicker()
    {
        auto *picker = findChild<Picker *>(QString(), Qt::FindDirectChildrenOnly);
        return picker ? *picker : *new Picker(this);
    }

protected:
    // The rows the statements total, read as alias A: the entry table, or a statement in
    // parentheses. The placeholder source may be a cheaper one holding the same columns.
    virtual QString EntrySource() const { return m_setup.table; }
    virtual QString PlaceholderSource() const { return EntrySource(); }
    // The months the trend spans at least (0: only the months with entries).
    virtual void TrendSpan(int &firstYear, int &firstMonth, int &lastYear, int &lastMonth) const;
    // The conditions of the statements joined (find, then category); empty for none.
    QString Conditions() const;
    // Every grouping's result and the trend are stale: each runs again when shown (keeping
    // its sort order).
    void Invalidate();
    // Runs the grouping shown (the others wait until they are shown).
    void RunGroupings();
    // The bar below the grids: the grouping buttons, then room, then ButtonClose.
    QHBoxLayout *ButtonBar() const { return m_buttonBar; }

    void FormShow() override;
    QAbstractButton *FunctionKeyButton(int key) const override;
    void button_findClick() override;
    void button_printClick() override;

private:
    struct GroupingState
    {
        TQXQuery *query = nullptr;
        TQXNDBGrid *grid = nullptr;
        QRadioButton *radio = nullptr;
        QString column;         // the grouped column: A.WORK_TYPE_ID, A.COMPANY_ID, B.CAR_ID
        QString nameField;      // the first column shown
        QString nameCaption;
        QString sortCaption;    // the first sort option
        QString select;         // SELECT with the grouped column and the sums
        bool joinsVehicles = false;
        QString sortTail;
        QString ranFor;         // the category it last ran for
        bool stale = true;      // a search came after its last run
    };

    void layOut();
    void setUpGroupings();
    TFieldsDataArray gridFields(const GroupingState &grouping) const;
    void setUpTree();
    void QXTreeViewChange(QTreeWidgetItem *node);
    void RunGrouping(Grouping grouping);
    void AskSort(Grouping grouping);
    bool RunFindDialog();
    void OpeningSearch();
    QString head(const GroupingState &state, const QString &source) const;
    int FindFormDialogPopupWindow(QString &value, QString &result, const QString &fieldName);

    const StatisticsSetup m_setup;
    std::array<GroupingState, 3> m_groupings;
    QStackedWidget *m_grids = nullptr;
    QSplitter *m_splitter = nullptr;
    QHBoxLayout *m_buttonBar = nullptr;
    bool m_trendStale = true;
    QTreeWidgetItem *m_selectedNode = nullptr;
    QString m_selectedId;
    QString m_selectedName;
    QString m_findCondition;
    std::vector<qint64> m_reportTotals;
};
