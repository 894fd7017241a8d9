#pragma once

// The work-task list as its screen opens and uses it: the list statement joined to the
// vehicles with the screen's default sort, the look-up names and the footer grid. The
// steps a clerk takes on it are timed here on whichever engine is the main database, so
// that the SQLite file and the server are measured by the same code.

#include "databaseengine.h"
#include "descendantcondition.h"
#include "findcondition.h"
#include "fleetgenerator.h"
#include "gridfooter.h"
#include "gridscreenhook.h"
#include "tqxndbgrid.h"
#include "tqxquery.h"
#include "treetable.h"

#include "benchsupport.h"

#include <QVBoxLayout>
#include <QWidget>

namespace ListPath {

inline const QString Join = QStringLiteral(
    "SELECT A.*,B.CAR_ID FROM QX_CAR_WORK_TABLE A,QX_CAR_TABLE B WHERE A.CAR_RECORD_ID = B.CAR_RECORD_ID");
inline const QString SortTail = QStringLiteral(" ORDER BY A.WORK_ID");
inline const QString ListSort = QStringLiteral(" ORDER BY A.WORK_START_DATE,B.CAR_ID");
inline const QStringList SumFields{QStringLiteral("WORK_NUMBER"), QStringLiteral("WORK_MONEY"), QStringLiteral("WORK_PAY_MONEY"),
                                   QStringLiteral("WORK_OWE_MONEY")};

inline TFieldsDataArray workFields()
{
    const auto field = [](const char *name, const char *caption, int width, const char *footer, const char *kind,
                          const char *findKind) {
        return TFieldsData{.FieldName = QString::fromLatin1(name), .Caption = QString::fromUtf8(caption), .Width = width,
                           .Footer = QString::fromUtf8(footer), .DataKind = QString::fromLatin1(kind),
                           .TableAlias = QStringLiteral("A"), .FindKind = QString::fromLatin1(findKind)};
    };
    TFieldsDataArray fields{
        field("WORK_ID", "工作编号", 10, "@Count", "C", "T"),
        field("CAR_ID", "车辆牌号", 9, "", "C", "T"),
        field("STATUS", "工作状态", 8, "", "C", "B"),
        field("WORK_START_DATE", "起始日期", 10, "", "D", "D"),
        field("WORK_END_DATE", "结束日期", 10, "", "D", "D"),
        field("WORK_PLACE", "工作地点", 12, "", "C", "DT"),
        field("WORK_CONTENT", "工作内容", 14, "", "C", "T"),
        field("WORK_COMPANY", "工作单位", 16, "", "C", "DT"),
        field("WORK_NUMBER", "工作次数", 8, "@Sum", "N", "T"),
        field("WORK_MONEY", "收费金额", 14, "@Sum", "N", "T"),
        field("WORK_PAY_MONEY", "已收金额", 14, "@Sum", "N", "T"),
        field("WORK_OWE_MONEY", "未收金额", 14, "@Sum", "N", "T"),
        field("NOTE", "备注", 30, "", "C", "T"),
    };
    fields[0].FooterFormat = QStringLiteral("共#,##0条");
    fields[1].TableAlias = QStringLiteral("B");
    fields[2].KeyField = QStringLiteral("未完工;已完工");
    return fields;
}

// The work-task list as a screen shows it: the query, its grid and the screen hook.
struct WorkList
{
    QWidget window;
    TQXQuery query;
    GridScreenHook hook{&window};
    TQXNDBGrid *grid = new TQXNDBGrid(&window);

    WorkList()
    {
        window.setWindowTitle(QStringLiteral("车辆工作任务管理"));
        window.resize(1000, 560);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(grid);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        FleetGenerator::configureWorkQuery(query);
        query.FieldsData = workFields();
        const auto add = [this](const char *name, const char *caption) {
            TFieldsData entry;
            entry.FieldName = QString::fromLatin1(name);
            entry.Caption = QString::fromUtf8(caption);
            entry.Width = 12;
            entry.DataKind = QStringLiteral("C");
            query.FieldsData.append(entry);
        };
        add("COMPANY_NAME", "部门名称");
        add("WORK_TYPE_NAME", "工作类别");
        query.addLookupField(QStringLiteral("COMPANY_NAME"), QStringLiteral("COMPANY_ID"), QStringLiteral("SYS_COMPANY_TABLE"),
                             QStringLiteral("COMPANY_ID"), QStringLiteral("COMPANY_NAME"));
        query.addLookupField(QStringLiteral("WORK_TYPE_NAME"), QStringLiteral("WORK_TYPE_ID"), QStringLiteral("QX_WORK_TYPE_TABLE"),
                             QStringLiteral("WORK_TYPE_ID"), QStringLiteral("WORK_TYPE_NAME"));
        query.setScreenHook(&hook);
        grid->SetFieldsData(query.FieldsData);
        grid->setDataSet(&query);
        hook.addGrid(grid);
    }
    void open(const QString &sql)
    {
        query.CloseQuery();
        query.setSql(sql);
        query.OpenQuery();
    }
    void paint()
    {
        grid->viewport()->repaint();
        grid->footer()->repaint();
    }
};

// A category subtree to search: two sub-categories (and one below them) under W1, added
// for the run and removed afterwards.
inline void addFindCategories(DatabaseEngine &engine)
{
    const QString addCategory = QStringLiteral("INSERT INTO QX_WORK_TYPE_TABLE(WORK_TYPE_ID,WORK_TYPE_NAME,PRIOR_ID,ORDER_ID) "
                                               "VALUES(?,?,?,?)");
    engine.run(QStringLiteral("DELETE FROM QX_WORK_TYPE_TABLE WHERE WORK_TYPE_ID LIKE 'BENCH%'"));
    engine.run(addCategory, {"BENCH1", "市内运输", "W1", 90});
    engine.run(addCategory, {"BENCH2", "长途运输", "W1", 91});
    engine.run(addCategory, {"BENCH11", "零担运输", "BENCH1", 1});
}

inline void removeFindCategories(DatabaseEngine &engine)
{
    engine.run(QStringLiteral("DELETE FROM QX_WORK_TYPE_TABLE WHERE WORK_TYPE_ID LIKE 'BENCH%'"));
}

// A find by category subtree and date range as a screen builds it (find lines in the
// engine's dialect, the subtree read from the category table), ending in `sort`.
inline QString findStatement(const DatabaseEngine &engine, const QString &sort, QString *treeCondition = nullptr)
{
    const TFieldsDataArray fields = workFields();
    const FindCondition find(urStandard, &engine.dialect());
    const QString tree = DescendantCondition::Subtree(TreeTable::WorkType(), QStringLiteral("W1"), QStringLiteral("A"));
    if (treeCondition)
        *treeCondition = tree;
    const QStringList lines{find.build(fields[3], QStringLiteral(">= "), QStringLiteral("2005-01-01")),
                            QStringLiteral(" and ") + find.build(fields[3], QStringLiteral("<= "), QStringLiteral("2005-12-31"))};
    return Join + QStringLiteral(" AND ") + tree + QStringLiteral(" AND (") + lines.join(QString()) + QLatin1Char(')') + sort;
}

// The steps, each until what the clerk waits for is painted.

// Open until the first rows are painted; `whileComputing` gets the money footer as then shown.
inline std::function<void()> openList(WorkList &list, const QString &sql, QString *whileComputing = nullptr)
{
    return [&list, sql, whileComputing] {
        list.open(sql);
        list.paint();
        if (whileComputing)
            *whileComputing = list.grid->shownFooterText(QStringLiteral("WORK_MONEY"));
    };
}

// What a clerk's pause between two opens lets finish: the footer of the first.
inline std::function<void()> footerFinished(WorkList &list)
{
    return [&list] { list.grid->waitForFooters(); };
}

// The open's median, each open after the footer of the one before was let finish (unless
// `settle` is false: the opens then follow each other at once).
inline double firstRows(WorkList &list, const QString &sql, QString *whileComputing = nullptr, bool settle = true)
{
    return median(openList(list, sql, whileComputing), 5, settle ? footerFinished(list) : std::function<void()>());
}

// The same, run in turn with `reference` (the engine reading the same page on its own), each
// after the footer was let finish, so that both find the machine and its caches alike.
// Returns the medians of the open and of the reference.
inline std::pair<double, double> firstRowsBeside(WorkList &list, const QString &sql, const std::function<void()> &reference,
                                                 QString *whileComputing = nullptr)
{
    return pairedMedians(openList(list, sql, whileComputing), reference, 7, footerFinished(list));
}

// Open until the footer's figures are painted.
inline double footerReady(WorkList &list, const QString &sql)
{
    return median([&] {
        list.open(sql);
        list.paint();
        list.grid->waitForFooters();
        list.paint();
    }, 3);
}

// Edit the current task's money and save it; `step` makes each saved value new.
inline double saveTask(WorkList &list, int &step)
{
    return median([&] {
        list.query.EditRecord();
        list.query.fieldByName(QStringLiteral("WORK_MONEY")).setValue(1000.25 + ++step);
        list.query.SaveRecord();
        list.paint();
    }, 9);
}

inline double cancelEdit(WorkList &list)
{
    return median([&] {
        list.query.EditRecord();
        list.query.fieldByName(QStringLiteral("WORK_MONEY")).setValue(5.5);
        list.query.CancelRecord();
        list.paint();
    }, 9);
}

// Add a task, save it and delete it again (the delete confirmation is answered yes).
inline double addDelete(WorkList &list)
{
    return median([&] {
        FleetGenerator::addBenchTask(list.query);
        list.query.DeleteRecord();
        list.paint();
    }, 5);
}

// Ctrl+End until the last row is painted (once: the rows read stay held).
inline double ctrlEnd(WorkList &list)
{
    return milliseconds([&] {
        list.grid->GoLast();
        list.paint();
    });
}

// The find with the screen's sort (its condition built as a screen builds it), until its
// first rows are painted.
inline std::function<void()> openFind(WorkList &list, const DatabaseEngine &engine)
{
    return [&list, &engine] {
        list.open(findStatement(engine, ListSort));
        list.grid->viewport()->repaint();
    };
}

inline double findFirstRows(WorkList &list, const DatabaseEngine &engine, bool settle = true)
{
    return median(openFind(list, engine), 5, settle ? footerFinished(list) : std::function<void()>());
}

// The same, run in turn with `reference`, as firstRowsBeside does.
inline std::pair<double, double> findFirstRowsBeside(WorkList &list, const DatabaseEngine &engine,
                                                     const std::function<void()> &reference)
{
    return pairedMedians(openFind(list, engine), reference, 7, footerFinished(list));
}

} // namespace ListPath
